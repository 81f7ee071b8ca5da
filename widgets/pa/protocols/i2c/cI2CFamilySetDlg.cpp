/*
 * Runs the controls that related I2C pages share, working through pointers to the form's controls
 * and to the protocol's blob fields. A subclass builds its form first and then calls setUpPage,
 * which keeps those pointers; storePage, defaultPage and the two slots rely on them. Most edits
 * wait in the controls for storePage, but the clock stretching options are written to the blob as
 * soon as they change.
 */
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

// className() is resolved at run time. Called from a subclass constructor, as through setUpPage,
// it already gives that subclass's name; in this class's own constructor it would give the
// family's.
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
    // These are pointers into the parameter's blob, so the blob must stay in place for as long as
    // the page is open.
    m_fields = fields;
    m_page = page;
    const PAParamHeader& h = *m_pParam->header();
    const bool port = h.extPort != 0;

    m_channelWidget->rateDetectKind = 17;
    m_controls.channelGrid->addWidget(m_channelWidget);
    m_channelWidget->setupChannels(protocolChannelsOr(page.protocolCode, 12), 2, page.portKind, m_thresWidget,
                                   port, false);
    m_channelWidget->setExtPortName(pageTr("I2C Port"), true, true);
    m_channelWidget->setVersionText(page.versionText);
    m_channelWidget->setChannelName(0, pageTr("SCK"));
    m_channelWidget->setChannelName(1, pageTr("SDA"));
    showWirePair(port, *m_fields.sckChannel, *m_fields.sdaChannel);

    // The form's own items give way to the list; a stored 2 (or anything
    // else) reads as 7-bit.
    m_controls.addressMode->clear();
    m_controls.addressMode->addItems(
        {pageTr("7-bit addressing"), pageTr("8-bit addressing (Include R/W in Address)")});
    m_controls.addressMode->setCurrentIndex(*m_fields.addressMode == 1 ? 1 : 0);

    // The threshold, used only on the LA inputs.
    m_controls.thresholdGrid->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    // The cast reads the 16-bit field as signed, so a stored 0xFF38 shows as -200.
    m_thresWidget->setThreshold(short(h.laThreshold));

    const bool stretching = *m_fields.clockStretching != 0;
    m_controls.clkStretching->setChecked(stretching);
    m_controls.clkStretchingMore->setEnabled(stretching);
    // This clears the options in the blob while the page opens, before any OK. The time-out value
    // itself is left alone.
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
    PAParamHeader& h = *m_pParam->header();
    // takeWirePair stands first in the condition because it must run for every page. The fixed 14
    // and 15 then replace the channels it stored, if it returns true and the page asks for them.
    if (takeWirePair(h, *m_fields.sckChannel, *m_fields.sdaChannel) && m_page.portChannels) {
        *m_fields.sckChannel = 14;
        *m_fields.sdaChannel = 15;
    }
    *m_fields.addressMode = qMax(0, m_controls.addressMode->currentIndex());
    // The sample period is computed from h.sampleRate, so the rate has to be set before it.
    m_pParam->setSampleRate(sampleRate);
    *m_fields.samplePeriodNs = qint32(blobSamplePeriodNs(h.sampleRate));
    takeThreshold(h);
    *m_fields.clockStretching = m_controls.clkStretching->isChecked() ? 1 : 0;
}

void cI2CFamilySetDlg::defaultPage() {
    showWirePair(true, 0, 1);
    m_controls.addressMode->setCurrentIndex(0);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    // setChecked does not emit clicked, so on_ckClkStretching_clicked stays silent and its two
    // effects are repeated here.
    m_controls.clkStretching->setChecked(false);
    m_controls.clkStretchingMore->setEnabled(false);
    clearStretchOptions();
}

// The slot's name follows Qt's on_object_signal pattern for automatic connection, so it has to
// match the check box's object name.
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
    // The maximum is taken while the value is still signed; a stored -1 cast directly would become
    // about 4.29 billion.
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
    // The dialog holds a pointer to the local clause, so it is deleted before clause goes out of
    // scope.
    delete dlg;
}
