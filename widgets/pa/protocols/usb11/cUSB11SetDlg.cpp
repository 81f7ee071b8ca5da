#include "widgets/pa/protocols/usb11/cUSB11SetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "ui_cUSB11SetDlg.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"

namespace {
constexpr int kAllChannelsMask = 0x3FFF;
constexpr int kSetupShift = 6;
} // namespace

cUSB11SetDlg::cUSB11SetDlg(cUSB11Param* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    USB11SettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 14;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelCount(s.header.protocolCode), 2, 0, QString());
    m_channelWidget->setChannelRows({{tr("Dp"), s.dpChannel}, {tr("Dn"), s.dnChannel}});

    m_channelWidget->showDataRate(tr("Data Rate:"), false, 2);
    for (const USB11RatePreset* p = usb11DataRatePresets; p->rate != 0; ++p)
        m_channelWidget->addDataRateItem(QString::fromLatin1(p->text));
    m_channelWidget->setDataRate(s.header.dataRate);

    placeThreshold(m_ui->m_ThresGridLayout);
    s.setupShift = kSetupShift;
    watchWidgets(this);
}

void cUSB11SetDlg::doSettingOK() {
    USB11SettingsBlob& s = m_param->blob();
    s.header.extPort = quint8(takeProtocolPortChoice());
    s.dpChannel = m_channelWidget->channel(0);
    s.dnChannel = m_channelWidget->channel(1);
    s.header.channelMask = kAllChannelsMask;
    m_param->setBusRate(m_channelWidget->dataRate());
    s.setupShift = kSetupShift;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cUSB11SetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_thresWidget->setThresholdEnabled(true);
    m_thresWidget->setThreshold(kDefaultThreshold);
}
