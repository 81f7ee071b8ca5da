#include "widgets/pa/protocols/i2c/cI2CFamilySetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>

QString cI2CFamilySetDlg::pageTr(const char* text) const {
    return QCoreApplication::translate(metaObject()->className(), text);
}

cI2CFamilySetDlg::cI2CFamilySetDlg(cProtocolParam* param, QWidget* parent) : m_pParam(param) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void cI2CFamilySetDlg::setUpPage(const I2CFamilyPageControls& controls, const I2CFamilyPageFields& fields,
                                 const Page& page) {
    m_controls = controls;
    m_fields = fields;
    m_page = page;
    const PAParamHeader& h = *m_pParam->header();
    const bool port = h.extPort != 0;

    m_controls.channelGrid->addWidget(m_channelWidget);
    m_channelWidget->setupChannels(protocolChannelsOr(page.protocolCode, 12), 2, page.portKind, m_thresWidget,
                                   port, false);
    m_channelWidget->setExtPortName(pageTr("I2C Port"), true, true);
    m_channelWidget->setVersionText(page.versionText);
    m_channelWidget->setChannelName(0, pageTr("SCK"));
    m_channelWidget->setChannelName(1, pageTr("SDA"));
    m_channelWidget->setExtPortSelected(port);
    m_channelWidget->setChannel(0, port ? 0 : *m_fields.sckChannel);
    m_channelWidget->setChannel(1, port ? 1 : *m_fields.sdaChannel);

    // The form's own items give way to the list; a stored 2 (or anything
    // else) reads as 7-bit.
    m_controls.addressMode->clear();
    m_controls.addressMode->addItems(
        {pageTr("7-bit addressing"), pageTr("8-bit addressing (Include R/W in Address)")});
    m_controls.addressMode->setCurrentIndex(*m_fields.addressMode == 1 ? 1 : 0);

    // The threshold, used only on the LA inputs.
    m_controls.thresholdGrid->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    m_thresWidget->setThreshold(short(h.laThreshold));

    const bool stretching = *m_fields.clockStretching != 0;
    m_controls.clkStretching->setChecked(stretching);
    m_controls.clkStretchingMore->setEnabled(stretching);
    if (!stretching)
        clearStretchOptions();
    watchWidgets(this);
}

void cI2CFamilySetDlg::clearStretchOptions() {
    *m_fields.stretchCheck = 0;
    *m_fields.timeoutCheck = 0;
    *m_fields.violationCheck = 0;
}

void cI2CFamilySetDlg::storePage(quint64 sampleRate) {
    m_channelWidget->stopRateDetection();
    PAParamHeader& h = *m_pParam->header();
    const bool port = m_channelWidget->isExtPortSelected();
    h.extPort = port ? 1 : 0;
    qint32& sck = *m_fields.sckChannel;
    qint32& sda = *m_fields.sdaChannel;
    if (port && m_page.portChannels) {
        sck = 14;
        sda = 15;
    } else {
        sck = m_channelWidget->channel(0);
        sda = m_channelWidget->channel(1);
    }
    h.channelMask = port ? 0xC000 : quint16((1u << (sda & 15)) | (1u << (sck & 15)));
    *m_fields.addressMode = qMax(0, m_controls.addressMode->currentIndex());
    m_pParam->setSampleRate(sampleRate);
    *m_fields.samplePeriodNs = qint32(blobSamplePeriodNs(h.sampleRate));
    const int mv = m_thresWidget->threshold();
    h.laThreshold = quint16(mv);
    h.extThreshold = quint16(mv);
    *m_fields.clockStretching = m_controls.clkStretching->isChecked() ? 1 : 0;
}

void cI2CFamilySetDlg::defaultPage() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_controls.addressMode->setCurrentIndex(0);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    m_controls.clkStretching->setChecked(false);
    m_controls.clkStretchingMore->setEnabled(false);
    clearStretchOptions();
}

void cI2CFamilySetDlg::on_ckClkStretching_clicked(bool checked) {
    m_controls.clkStretchingMore->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void cI2CFamilySetDlg::on_bnClkStretching_clicked() {
    // The dialog edits a copy; the blob takes the four values only when it
    // is accepted. A negative stored time-out shows as 0.
    ClkStretchSettings clause;
    clause.fClkStretchTrig = *m_fields.stretchCheck != 0;
    clause.fTimeoutCheck = *m_fields.timeoutCheck != 0;
    clause.fViolationCheck = *m_fields.violationCheck != 0;
    clause.uiTimeoutNs = quint32(qMax(0, *m_fields.timeoutNs));
    auto* dlg = new cSetClkStretchingDlg(&clause, m_page.clkDialogMode, this);
    dlg->setWindowTitle(pageTr("Clock Stretching Settings"));
    const int result = runClkDialog ? runClkDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        *m_fields.stretchCheck = clause.fClkStretchTrig ? 1 : 0;
        *m_fields.timeoutCheck = clause.fTimeoutCheck ? 1 : 0;
        *m_fields.violationCheck = clause.fViolationCheck ? 1 : 0;
        *m_fields.timeoutNs = qint32(qMin<quint32>(clause.uiTimeoutNs, cSetClkStretchingDlg::kMaxTimeoutNs));
    }
    delete dlg;
}
