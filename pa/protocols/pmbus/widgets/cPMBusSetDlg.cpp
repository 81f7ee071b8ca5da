#include "pa/protocols/pmbus/widgets/cPMBusSetDlg.h"

#include "pa/framework/PAProtocolOps.h"
#include "pa/framework/widgets/cChannelWidget.h"
#include "pa/framework/widgets/cThresWidget.h"
#include "pa/protocols/i2c/cI2CParam.h"
#include "pa/protocols/pmbus/cPMBusParam.h"
#include "pa/protocols/smbus/widgets/cSMBusSetDlg.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
#include "ui_cPMBusSetDlg.h"

namespace {
constexpr quint64 kPMBusSampleRate = 50000000;
constexpr int kPMBusModeExponent = 5;
// The clock-stretching dialog's PMBus clause.
constexpr int kPMBusClkDialogMode = 2;
} // namespace

cPMBusSetDlg::cPMBusSetDlg(cPMBusParam* param, QWidget* parent) : m_ui(new Ui::cPMBusSetDlg), m_param(param) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    PMBusSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    int channels = protocolChannelCount(s.header.protocolCode);
    if (channels <= 0)
        channels = 12;
    m_channelWidget->setupChannels(channels, 2, 1, m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, true);
    m_channelWidget->setVersionText(tr("PMBus Rev. 1.3.1"));
    m_channelWidget->setChannelName(0, tr("SCK"));
    m_channelWidget->setChannelName(1, tr("SDA"));
    m_channelWidget->setExtPortSelected(port);
    m_channelWidget->setChannel(0, port ? 0 : s.sckChannel);
    m_channelWidget->setChannel(1, port ? 1 : s.sdaChannel);

    m_ui->m_CB_AddrMode->clear();
    m_ui->m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)")});
    m_ui->m_CB_AddrMode->setCurrentIndex(s.addressMode == 1 ? 1 : 0);
    m_ui->m_CK_PEC->setChecked(s.pecEnabled != 0);

    m_ui->m_ThresGridLayout->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    m_thresWidget->setThreshold(short(s.header.laThreshold));

    m_ui->ckClkStretching->setChecked(s.clockStretching != 0);
    m_ui->bnClkStretching->setEnabled(s.clockStretching != 0);
    if (!s.clockStretching)
        clearStretchOptions();
    watchWidgets(this);
}

cPMBusSetDlg::~cPMBusSetDlg() {
    delete m_ui;
}

void cPMBusSetDlg::clearStretchOptions() {
    PMBusSettingsBlob& s = m_param->blob();
    s.reportStretch = 0;
    s.timeoutCheck = 0;
    s.violationCheck = 0;
}

void cPMBusSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    PMBusSettingsBlob& s = m_param->blob();
    const bool port = m_channelWidget->isExtPortSelected();
    s.header.extPort = port ? 1 : 0;
    if (port) {
        s.sckChannel = 14;
        s.sdaChannel = 15;
        s.header.channelMask = 0xC000;
    } else {
        s.sckChannel = m_channelWidget->channel(0);
        s.sdaChannel = m_channelWidget->channel(1);
        s.header.channelMask = quint16((1u << (s.sdaChannel & 15)) | (1u << (s.sckChannel & 15)));
    }
    s.addressMode = qMax(0, m_ui->m_CB_AddrMode->currentIndex());
    s.header.sampleRate = kPMBusSampleRate;
    s.samplePeriodNs = qint32(blobSamplePeriodNs(kPMBusSampleRate));
    s.pecEnabled = m_ui->m_CK_PEC->isChecked() ? 1 : 0;
    s.modeExponent = kPMBusModeExponent;
    const int mv = m_thresWidget->threshold();
    s.header.laThreshold = quint16(mv);
    s.header.extThreshold = quint16(mv);
    s.clockStretching = m_ui->ckClkStretching->isChecked() ? 1 : 0;
}

void cPMBusSetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_ui->m_CB_AddrMode->setCurrentIndex(0);
    m_ui->m_CK_PEC->setChecked(false);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
    m_ui->ckClkStretching->setChecked(false);
    m_ui->bnClkStretching->setEnabled(false);
    clearStretchOptions();
}

void cPMBusSetDlg::on_ckClkStretching_clicked(bool checked) {
    m_ui->bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void cPMBusSetDlg::on_bnClkStretching_clicked() {
    PMBusSettingsBlob& s = m_param->blob();
    runBlobClkStretchDialog(this, kPMBusClkDialogMode, &s.reportStretch, &s.timeoutCheck, &s.violationCheck,
                            &s.timeoutNs, runClkDialog);
}
