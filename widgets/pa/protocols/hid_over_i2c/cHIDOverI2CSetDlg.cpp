/*
 * Shows the HID over I2C blob in the page's controls and stores it again on OK. The wire pair and
 * the threshold pass through helpers of the base page, while the address mode, sample rate and
 * port kind are handled here. doSettingDefault alters the controls alone, so the blob keeps its
 * old values until doSettingOK runs.
 */
#include "widgets/pa/protocols/hid_over_i2c/cHIDOverI2CSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "ui_cHIDOverI2CSetDlg.h"

namespace {
constexpr quint64 kHIDSampleRate = 50000000;
constexpr int kHIDPortKind = 5;
} // namespace

cHIDOverI2CSetDlg::cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    HIDOverI2CSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_channelWidget->rateDetectKind = 17;
    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    m_channelWidget->setupChannels(protocolChannelsOr(kHIDOverI2CProtocolCode, 12), 2, s.portKind,
                                   m_thresWidget, port, false);
    m_channelWidget->setExtPortName(tr("I2C Port"), false, false);
    m_channelWidget->setVersionText(tr("HID Over I2C Ver. 1.0"));
    m_channelWidget->setChannelName(0, QStringLiteral("SCK"));
    m_channelWidget->setChannelName(1, QStringLiteral("SDA"));
    // The arguments are the port choice, then SCK, then SDA; doSettingDefault passes true, 0 and 1
    // in the same order.
    showWirePair(port, s.sclChannel, s.sdaChannel);

    // The form's own list is replaced: all three modes are offered.
    m_ui->m_CB_AddrMode->clear();
    m_ui->m_CB_AddrMode->addItems(
        {tr("7-bit addressing"), tr("8-bit addressing (Include R/W in Address)"), tr("10-bit addressing")});
    // The list index is the stored mode, so 2 selects 10-bit addressing. A value such as 7 falls
    // back to index 0.
    m_ui->m_CB_AddrMode->setCurrentIndex(s.addressMode >= 0 && s.addressMode <= 2 ? s.addressMode : 0);

    // The threshold, used only on the LA inputs.
    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

void cHIDOverI2CSetDlg::doSettingOK() {
    HIDOverI2CSettingsBlob& s = m_param->blob();
    takeWirePair(s.header, s.sclChannel, s.sdaChannel);
    // With no selection the index is -1, and qBound turns it into 0, the 7-bit mode.
    s.addressMode = qBound(0, m_ui->m_CB_AddrMode->currentIndex(), 2);
    // The rate is not a choice on this page: each OK stores the same 50,000,000.
    m_param->setSampleRate(kHIDSampleRate);
    s.portKind = kHIDPortKind;
    takeThreshold(s.header);
}

void cHIDOverI2CSetDlg::doSettingDefault() {
    showWirePair(true, 0, 1);
    m_ui->m_CB_AddrMode->setCurrentIndex(0);
    m_thresWidget->setThreshold(1600);
    m_thresWidget->setThresholdEnabled(true);
}
