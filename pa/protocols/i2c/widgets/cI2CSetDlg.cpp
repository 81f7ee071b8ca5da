/*
 * Shows the I2C settings blob in a dialog page and writes the choices back. The constructor loads
 * the blob into the widgets, and doSettingOK stores the widgets in the blob together with the
 * values derived from them. The clock-stretching options are the exception: their slots and
 * doSettingDefault change the blob at once, without waiting for doSettingOK.
 */
#include "pa/protocols/i2c/widgets/cI2CSetDlg.h"

#include "pa/framework/PAProtocolOps.h"
#include "pa/framework/widgets/cChannelWidget.h"
#include "pa/framework/widgets/cThresWidget.h"
#include "pa/protocols/i2c/cI2CParam.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
#include "ui_cI2CSetDlg.h"

const quint64 cI2CSetDlg::kRates[8] = {1000000,  2000000,  5000000,   10000000,
                                       20000000, 50000000, 100000000, 200000000};

namespace {
// Must equal the number of entries added to cbSampleRate and may not exceed the size of kRates,
// which it indexes.
constexpr int kOfferedRates = 6;
}

cI2CSetDlg::cI2CSetDlg(cI2CParam* param, QWidget* parent) : m_ui(new Ui::cI2CSetDlg), m_param(param) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    I2CSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    // 1.-3. The channel panel.
    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    int channels = protocolChannelCount(kI2CProtocolCode);
    if (channels <= 0)
        channels = 12;
    m_channelWidget->setupChannels(channels, 2, s.portKind, m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, true);
    m_channelWidget->setVersionText(tr("I2C Ver. 2.1"));
    m_channelWidget->setChannelName(0, QStringLiteral("SCK"));
    m_channelWidget->setChannelName(1, QStringLiteral("SDA"));
    m_channelWidget->setExtPortSelected(port);
    // On the I2C port the lines are shown as channels 0 and 1, whatever channels the blob holds.
    m_channelWidget->setChannel(0, port ? 0 : s.sclChannel);
    m_channelWidget->setChannel(1, port ? 1 : s.sdaChannel);

    // 4.-5. Address mode and sample rate.
    m_ui->m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
    const int mode = s.addressMode == 1 ? 1 : 0; // a stored 2 (or anything else) reads as 7-bit
    m_ui->m_CB_AddrMode->setCurrentIndex(mode);
    m_ui->cbSampleRate->addItems({"1MHz", "2MHz", "5MHz", "10MHz", "20MHz", "50MHz"});
    // A stored index without a list entry, such as 6 or 7, is shown as entry 2, 5MHz.
    m_ui->cbSampleRate->setCurrentIndex(s.rateIndex >= 0 && s.rateIndex < kOfferedRates ? s.rateIndex : 2);

    // 6. The threshold, used only on the LA inputs.
    m_ui->m_ThresGridLayout->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    m_thresWidget->setThreshold(short(s.header.laThreshold));

    // 7. Clock stretching.
    m_ui->ckClkStretching->setChecked(s.clockStretching != 0);
    m_ui->bnClkStretching->setEnabled(s.clockStretching != 0);
    if (!s.clockStretching)
        clearStretchOptions();
    watchWidgets(this);
}

cI2CSetDlg::~cI2CSetDlg() {
    delete m_ui;
}

// timeoutNs is left alone, so the stretching dialog offers the former timeout when it is opened
// again.
void cI2CSetDlg::clearStretchOptions() {
    I2CSettingsBlob& s = m_param->blob();
    s.stretchDetect = 0;
    s.timeoutCheck = 0;
    s.violationCheck = 0;
}

void cI2CSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    I2CSettingsBlob& s = m_param->blob();
    const bool port = m_channelWidget->isExtPortSelected();
    s.header.extPort = port ? 1 : 0;
    s.sclChannel = m_channelWidget->channel(0);
    s.sdaChannel = m_channelWidget->channel(1);
    // One bit per used input: SCK on 2 and SDA on 3 give 0x000C. The "& 15" keeps the shift inside
    // the 16-bit mask. The port uses the two top bits instead.
    s.header.channelMask = port ? 0xC000 : quint16((1u << (s.sdaChannel & 15)) | (1u << (s.sclChannel & 15)));
    s.addressMode = qMax(0, m_ui->m_CB_AddrMode->currentIndex());
    // An empty selection has index -1, which the lower bound turns into 0 before kRates is
    // indexed.
    s.rateIndex = qBound(0, m_ui->cbSampleRate->currentIndex(), kOfferedRates - 1);
    m_param->setSampleRate(kRates[s.rateIndex]);
    // Computed from the header's sample rate, so it has to follow setSampleRate.
    s.samplePeriodNs = qint32(blobSamplePeriodNs(s.header.sampleRate));
    s.portKind = 5;
    const int mv = m_thresWidget->threshold();
    // A negative threshold survives the unsigned field because the constructor casts it back to
    // short: -500 is stored as 65036 and read as -500.
    s.header.laThreshold = quint16(mv);
    s.header.extThreshold = quint16(mv);
    s.clockStretching = m_ui->ckClkStretching->isChecked() ? 1 : 0;
    s.header.layoutSelector = 32;
}

void cI2CSetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_ui->cbSampleRate->setCurrentIndex(2);
    m_ui->m_CB_AddrMode->setCurrentIndex(0);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    // setChecked does not emit clicked, so the slot below does not run; the button and the options
    // are therefore reset by hand.
    m_ui->ckClkStretching->setChecked(false);
    m_ui->bnClkStretching->setEnabled(false);
    clearStretchOptions();
}

// Qt connects this slot by its name in setupUi, so renaming the check box or the slot breaks the
// link without a compile error.
void cI2CSetDlg::on_ckClkStretching_clicked(bool checked) {
    m_ui->bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void cI2CSetDlg::on_bnClkStretching_clicked() {
    I2CSettingsBlob& s = m_param->blob();
    // The dialog works on this local copy, so cancelling leaves the blob unchanged.
    ClkStretchSettings clause;
    clause.fClkStretchTrig = s.stretchDetect != 0;
    clause.fTimeoutCheck = s.timeoutCheck != 0;
    clause.fViolationCheck = s.violationCheck != 0;
    clause.uiTimeoutNs = quint32(s.timeoutNs);
    auto* dlg = new cSetClkStretchingDlg(&clause, 0, this);
    dlg->setWindowTitle(tr("Clock Stretching Settings"));
    const int result = runClkDialog ? runClkDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        s.stretchDetect = clause.fClkStretchTrig ? 1 : 0;
        s.timeoutCheck = clause.fTimeoutCheck ? 1 : 0;
        s.violationCheck = clause.fViolationCheck ? 1 : 0;
        // The cap is applied while the value is still unsigned, before the cast to a signed field.
        s.timeoutNs = qint32(qMin<quint32>(clause.uiTimeoutNs, cSetClkStretchingDlg::kMaxTimeoutNs));
    }
    // The page is the dialog's parent and would otherwise keep it until the page closes, long
    // after the local clause it points to is gone.
    delete dlg;
}
