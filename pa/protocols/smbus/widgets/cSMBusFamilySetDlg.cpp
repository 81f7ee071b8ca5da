/*
 * Loads a settings page from a protocol blob and writes it back, through two sets of pointers: one
 * to the form's controls, one to the blob's fields. setUpPage stores both sets and must run before
 * the other methods, which dereference them. Channels, address mode, PEC and threshold stay in the
 * controls until doSettingOK copies them to the blob. The clock-stretching options have no control
 * of their own on the page, so the slots and the clearing helper write them straight to the blob.
 */
#include "pa/protocols/smbus/widgets/cSMBusFamilySetDlg.h"

#include "pa/framework/PAProtocolOps.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/framework/widgets/cChannelWidget.h"
#include "pa/framework/widgets/cThresWidget.h"
#include "pa/protocols/i2c/cI2CParam.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>

namespace {
constexpr quint64 kFamilySampleRate = 50000000;
constexpr int kFamilyBusMode = 5;
} // namespace

// m_controls and m_fields are still all null here; the subclass has to build its form first and
// then call setUpPage.
cSMBusFamilySetDlg::cSMBusFamilySetDlg(cProtocolParam* param, QWidget* parent, int clkDialogMode)
    : m_pParam(param), m_iClkDialogMode(clkDialogMode) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Keeps copies of the pointers, not of the values, so the form and the blob must outlive their use
// by the page. Opening the page can already change the blob: with clock stretching off, the three
// option flags are cleared.
void cSMBusFamilySetDlg::setUpPage(const SMBusFamilyPageControls& controls,
                                   const SMBusFamilyPageFields& fields, const QString& versionText) {
    m_controls = controls;
    m_fields = fields;
    const PAParamHeader& h = *m_pParam->header();
    const bool port = h.extPort != 0;

    m_controls.channelGrid->addWidget(m_channelWidget);
    // A protocol code without a positive channel count gets 12 channels.
    int channels = protocolChannelCount(h.protocolCode);
    if (channels <= 0)
        channels = 12;
    m_channelWidget->setupChannels(channels, 2, 1, m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, true);
    m_channelWidget->setVersionText(versionText);
    m_channelWidget->setChannelName(0, tr("SCK"));
    m_channelWidget->setChannelName(1, tr("SDA"));
    m_channelWidget->setExtPortSelected(port);
    // With the port in use the blob holds channels 14 and 15, as doSettingOK stores them, so the
    // selectors show 0 and 1 instead.
    m_channelWidget->setChannel(0, port ? 0 : *m_fields.sckChannel);
    m_channelWidget->setChannel(1, port ? 1 : *m_fields.sdaChannel);

    m_controls.addressMode->clear();
    m_controls.addressMode->addItems(
        {tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
    m_controls.addressMode->setCurrentIndex(*m_fields.addressMode == 1 ? 1 : 0);
    m_controls.pec->setChecked(*m_fields.pec != 0);

    m_controls.thresholdGrid->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    // The header field is unsigned; the cast to short brings a negative threshold back, so a
    // stored 65036 shows as -500.
    m_thresWidget->setThreshold(short(h.laThreshold));

    const bool stretching = *m_fields.clockStretching != 0;
    m_controls.clkStretching->setChecked(stretching);
    m_controls.clkStretchingMore->setEnabled(stretching);
    if (!stretching)
        clearStretchOptions();
    watchWidgets(this);
}

// timeoutNs is left alone, so the dialog offers the last timeout again once stretching is turned
// back on.
void cSMBusFamilySetDlg::clearStretchOptions() {
    *m_fields.stretchCheck = 0;
    *m_fields.timeoutCheck = 0;
    *m_fields.violationCheck = 0;
}

void cSMBusFamilySetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    PAParamHeader& h = *m_pParam->header();
    const bool port = m_channelWidget->isExtPortSelected();
    h.extPort = port ? 1 : 0;
    qint32& sck = *m_fields.sckChannel;
    qint32& sda = *m_fields.sdaChannel;
    if (port) {
        sck = 14;
        sda = 15;
        h.channelMask = 0xC000;
    } else {
        sck = m_channelWidget->channel(0);
        sda = m_channelWidget->channel(1);
        // Masking with 15 keeps each shift inside the 16-bit mask. SCK on 2 and SDA on 3 give 0x08
        // | 0x04 = 0x0C.
        h.channelMask = quint16((1u << (sda & 15)) | (1u << (sck & 15)));
    }
    *m_fields.addressMode = qMax(0, m_controls.addressMode->currentIndex());
    // Has to come before the sample period, which is computed from the header's rate.
    m_pParam->setSampleRate(kFamilySampleRate);
    *m_fields.samplePeriodNs = qint32(blobSamplePeriodNs(h.sampleRate));
    *m_fields.pec = m_controls.pec->isChecked() ? 1 : 0;
    *m_fields.busMode = kFamilyBusMode;
    const int mv = m_thresWidget->threshold();
    h.laThreshold = quint16(mv);
    h.extThreshold = quint16(mv);
    *m_fields.clockStretching = m_controls.clkStretching->isChecked() ? 1 : 0;
}

// Changes the controls and leaves the blob to doSettingOK, except for the option flags, which are
// cleared at once. setChecked does not emit clicked, so the slot's work of disabling the button
// and clearing the flags is repeated here.
void cSMBusFamilySetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_controls.addressMode->setCurrentIndex(0);
    m_controls.pec->setChecked(false);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    m_controls.clkStretching->setChecked(false);
    m_controls.clkStretchingMore->setEnabled(false);
    clearStretchOptions();
}

void cSMBusFamilySetDlg::on_ckClkStretching_clicked(bool checked) {
    m_controls.clkStretchingMore->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void cSMBusFamilySetDlg::on_bnClkStretching_clicked() {
    // The dialog edits a copy; the blob takes the four values only when it
    // is accepted.
    ClkStretchSettings clause;
    clause.fClkStretchTrig = *m_fields.stretchCheck != 0;
    clause.fTimeoutCheck = *m_fields.timeoutCheck != 0;
    clause.fViolationCheck = *m_fields.violationCheck != 0;
    // A negative stored timeout becomes 0; cast directly, -1 would turn into 4294967295.
    clause.uiTimeoutNs = quint32(qMax(0, *m_fields.timeoutNs));
    auto* dlg = new cSetClkStretchingDlg(&clause, m_iClkDialogMode, this);
    dlg->setWindowTitle(QObject::tr("Clock Stretching Settings"));
    const int result = runClkDialog ? runClkDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        *m_fields.stretchCheck = clause.fClkStretchTrig ? 1 : 0;
        *m_fields.timeoutCheck = clause.fTimeoutCheck ? 1 : 0;
        *m_fields.violationCheck = clause.fViolationCheck ? 1 : 0;
        *m_fields.timeoutNs = qint32(qMin<quint32>(clause.uiTimeoutNs, cSetClkStretchingDlg::kMaxTimeoutNs));
    }
    // The dialog was given the address of the local clause, so it must not outlive this call as a
    // child of the page.
    delete dlg;
}
