/*
 * Moves the page's values between the settings blob and the controls. The constructor reads the
 * blob into the channel rows, the address mode list and the threshold, and doSettingOK writes them
 * back along with a fixed sample rate and port kind. doSettingDefault changes the controls only,
 * so defaults reach the blob when doSettingOK next runs. Row 0 is SCK and row 1 is SDA throughout,
 * and the list index of the address mode is the stored value.
 */
#include "widgets/pa/protocols/hid_i2c/cHIDOverI2CSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CParam.h"
#include "ui_cHIDOverI2CSetDlg.h"

namespace {
constexpr quint64 kHIDSampleRate = 50000000;
constexpr int kHIDPortKind = 5;
} // namespace

cHIDOverI2CSetDlg::cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    HIDOverI2CSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    m_channelWidget->setupChannels(protocolChannelsOr(kHIDOverI2CProtocolCode, 12), 2, s.portKind,
                                   m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), false, false);
    m_channelWidget->setVersionText(tr("HID Over I2C Ver. 1.0"));
    m_channelWidget->setChannelName(0, QStringLiteral("SCK"));
    m_channelWidget->setChannelName(1, QStringLiteral("SDA"));
    m_channelWidget->setExtPortSelected(port);
    // While the port is in use the rows show 0 and 1, whatever channels the blob holds.
    m_channelWidget->setChannel(0, port ? 0 : s.sclChannel);
    m_channelWidget->setChannel(1, port ? 1 : s.sdaChannel);

    // The form's own list is replaced: all three modes are offered.
    m_ui->m_CB_AddrMode->clear();
    m_ui->m_CB_AddrMode->addItems(
        {tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)"), tr("10-bit addressing")});
    // A stored mode outside 0 to 2 shows as 7-bit, so a bad value cannot leave the list without a
    // selection.
    m_ui->m_CB_AddrMode->setCurrentIndex(s.addressMode >= 0 && s.addressMode <= 2 ? s.addressMode : 0);

    // The threshold, used only on the LA inputs.
    placeThreshold(m_ui->m_ThresGridLayout, port, s.header.laThreshold);
    watchWidgets(this);
}

void cHIDOverI2CSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    HIDOverI2CSettingsBlob& s = m_param->blob();
    const bool port = m_channelWidget->isExtPortSelected();
    s.header.extPort = port ? 1 : 0;
    s.sclChannel = m_channelWidget->channel(0);
    s.sdaChannel = m_channelWidget->channel(1);
    // The mask has one bit per channel in use: SCK on 2 and SDA on 3 give 0x000C, while the port
    // takes bits 14 and 15. The & 15 keeps each shift inside the 16-bit mask.
    s.header.channelMask = port ? 0xC000 : quint16((1u << (s.sdaChannel & 15)) | (1u << (s.sclChannel & 15)));
    // A combo box with no selection reports -1, which is stored as 0.
    s.addressMode = qBound(0, m_ui->m_CB_AddrMode->currentIndex(), 2);
    m_param->setSampleRate(kHIDSampleRate);
    s.portKind = kHIDPortKind;
    const int mv = m_thresWidget->threshold();
    s.header.laThreshold = quint16(mv);
    s.header.extThreshold = quint16(mv);
}

void cHIDOverI2CSetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_ui->m_CB_AddrMode->setCurrentIndex(0);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
}
