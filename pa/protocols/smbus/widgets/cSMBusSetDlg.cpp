/*
 * Shows the SMBus blob in a designer form and stores the form back into it. The constructor loads
 * the controls, doSettingOK writes the blob, and doSettingDefault resets the controls without
 * storing them. The clock-stretching flags bypass that cycle: clearStretchOptions and the dialog
 * change them in the blob directly, with no wait for doSettingOK. The dialog itself runs in a free
 * function that works on four field pointers, so it depends on no particular blob type.
 */
#include "pa/protocols/smbus/widgets/cSMBusSetDlg.h"

#include "pa/framework/PAProtocolOps.h"
#include "pa/framework/widgets/cChannelWidget.h"
#include "pa/framework/widgets/cThresWidget.h"
#include "pa/protocols/i2c/cI2CParam.h"
#include "pa/protocols/smbus/cSMBusParam.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
#include "ui_cSMBusSetDlg.h"

namespace {
constexpr quint64 kSMBusSampleRate = 50000000;
constexpr int kSMBusBusMode = 5;
constexpr int kSMBusClkDialogMode = 1;
} // namespace

// setupUi must come before the first use of an m_ui member, since it creates the controls. The
// blob is read through a reference, so the clearing at the end changes the real settings, even if
// the user only opens the page.
cSMBusSetDlg::cSMBusSetDlg(cSMBusParam* settings, QWidget* parent)
    : m_ui(new Ui::cSMBusSetDlg), m_param(settings) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    SMBusSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    // The fallback of 12 covers a protocol code for which no positive count is returned.
    int channels = protocolChannelCount(s.header.protocolCode);
    if (channels <= 0)
        channels = 12;
    m_channelWidget->setupChannels(channels, 2, 1, m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, true);
    m_channelWidget->setVersionText(tr("SMBus Ver. 3.1"));
    m_channelWidget->setChannelName(0, tr("SCK"));
    m_channelWidget->setChannelName(1, tr("SDA"));
    m_channelWidget->setExtPortSelected(port);
    // Channels 14 and 15 stand in the blob while the port is used; the selectors then show 0 and
    // 1.
    m_channelWidget->setChannel(0, port ? 0 : s.sckChannel);
    m_channelWidget->setChannel(1, port ? 1 : s.sdaChannel);

    m_ui->m_CB_AddrMode->clear();
    m_ui->m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
    // Only a stored 1 selects the 8-bit entry; other values show as 7-bit.
    m_ui->m_CB_AddrMode->setCurrentIndex(s.addressMode == 1 ? 1 : 0);
    m_ui->m_CK_PEC->setChecked(s.pecCheck != 0);

    m_ui->m_ThresGridLayout->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    m_thresWidget->setThreshold(short(s.header.laThreshold));

    m_ui->ckClkStretching->setChecked(s.clockStretching != 0);
    m_ui->bnClkStretching->setEnabled(s.clockStretching != 0);
    if (!s.clockStretching)
        clearStretchOptions();
    // Runs last, when the shared widgets sit in the form and the controls hold their loaded
    // values.
    watchWidgets(this);
}

// Frees only the struct of pointers that setupUi filled; the controls are children of the page and
// go with it.
cSMBusSetDlg::~cSMBusSetDlg() {
    delete m_ui;
}

void cSMBusSetDlg::clearStretchOptions() {
    SMBusSettingsBlob& s = m_param->blob();
    s.stretchCheck = 0;
    s.timeoutCheck = 0;
    s.violationCheck = 0;
}

// Rate detection is stopped before the channels are read. The three option flags and the timeout
// are not written here, as the blob already holds them.
void cSMBusSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    SMBusSettingsBlob& s = m_param->blob();
    const bool port = m_channelWidget->isExtPortSelected();
    s.header.extPort = port ? 1 : 0;
    if (port) {
        s.sckChannel = 14;
        s.sdaChannel = 15;
        // Bits 14 and 15, matching the two channel numbers stored above.
        s.header.channelMask = 0xC000;
    } else {
        s.sckChannel = m_channelWidget->channel(0);
        s.sdaChannel = m_channelWidget->channel(1);
        // Each channel sets one bit: SCK on 0 and SDA on 1 give 0x0003. The & 15 bounds the shift,
        // so channel 17 would count as 1.
        s.header.channelMask = quint16((1u << (s.sdaChannel & 15)) | (1u << (s.sckChannel & 15)));
    }
    // currentIndex() is -1 when nothing is selected; that is stored as 0.
    s.addressMode = qMax(0, m_ui->m_CB_AddrMode->currentIndex());
    // The period on the next line is derived from the header's sample rate, so the rate goes
    // first.
    m_param->setSampleRate(kSMBusSampleRate);
    s.samplePeriodNs = qint32(blobSamplePeriodNs(s.header.sampleRate));
    s.pecCheck = m_ui->m_CK_PEC->isChecked() ? 1 : 0;
    s.busMode = kSMBusBusMode;
    const int mv = m_thresWidget->threshold();
    // One threshold control feeds both header fields, so they are equal after OK.
    s.header.laThreshold = quint16(mv);
    s.header.extThreshold = quint16(mv);
    s.clockStretching = m_ui->ckClkStretching->isChecked() ? 1 : 0;
}

void cSMBusSetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_ui->m_CB_AddrMode->setCurrentIndex(0);
    m_ui->m_CK_PEC->setChecked(false);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    // setChecked emits no clicked signal, so the button and the flags are handled here instead of
    // in the slot.
    m_ui->ckClkStretching->setChecked(false);
    m_ui->bnClkStretching->setEnabled(false);
    clearStretchOptions();
}

// Qt connects this slot by its name, on_<object>_<signal>, during setupUi; renaming the slot or
// the check box breaks the link without a compile error.
void cSMBusSetDlg::on_ckClkStretching_clicked(bool checked) {
    m_ui->bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

// The four pointers must not be null. The dialog edits a local copy, so a cancelled dialog leaves
// the fields untouched. On acceptance the flags are stored as 0 or 1 and the timeout is capped at
// kMaxTimeoutNs.
void runBlobClkStretchDialog(QWidget* parent, int mode, quint8* stretchCheck, quint8* timeoutCheck,
                             quint8* violationCheck, qint32* timeoutNs,
                             const std::function<int(cSetClkStretchingDlg*)>& run) {
    ClkStretchSettings clause;
    clause.fClkStretchTrig = *stretchCheck != 0;
    clause.fTimeoutCheck = *timeoutCheck != 0;
    clause.fViolationCheck = *violationCheck != 0;
    // Clamped before the unsigned cast, so a negative timeout opens as 0 and not as a huge value.
    clause.uiTimeoutNs = quint32(qMax(0, *timeoutNs));
    auto* dlg = new cSetClkStretchingDlg(&clause, mode, parent);
    dlg->setWindowTitle(QObject::tr("Clock Stretching Settings"));
    const int result = run ? run(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        *stretchCheck = clause.fClkStretchTrig ? 1 : 0;
        *timeoutCheck = clause.fTimeoutCheck ? 1 : 0;
        *violationCheck = clause.fViolationCheck ? 1 : 0;
        *timeoutNs = qint32(qMin<quint32>(clause.uiTimeoutNs, cSetClkStretchingDlg::kMaxTimeoutNs));
    }
    delete dlg;
}

void cSMBusSetDlg::on_bnClkStretching_clicked() {
    SMBusSettingsBlob& s = m_param->blob();
    runBlobClkStretchDialog(this, kSMBusClkDialogMode, &s.stretchCheck, &s.timeoutCheck, &s.violationCheck,
                            &s.timeoutNs, runClkDialog);
}
