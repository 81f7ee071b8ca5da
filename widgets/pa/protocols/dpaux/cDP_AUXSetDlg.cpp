/*
 * Carries the DP AUX settings between the parameter blob and the form, with the DP/eDP version
 * handled by an embedded DpVerDlg. The constructor sets up the channel rows and then shows the
 * stored values; doSettingOK writes everything back. Channel row 0 is AUX and row 1 is HPD
 * throughout. When the dedicated port is chosen, the AUX channel is fixed and the picked one is
 * not stored.
 */
#include "widgets/pa/protocols/dpaux/cDP_AUXSetDlg.h"

#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/dpaux/DpVerDlg.h"
#include "ui_cDP_AUXSetDlg.h"

#include <QCheckBox>

namespace {
constexpr int kDPAUXPortPicture = 5;
constexpr int kDataRateUnitMode = 5;
constexpr int kDPAUXSetupCode = 6;
constexpr quint64 kDPAUXSampleRate = 200000000;
constexpr int kDefaultThreshold = 1600;
// The AUX line of the dedicated port: input 15 in the channel mask.
constexpr int kPortAuxChannel = 15;
} // namespace

cDP_AUXSetDlg::cDP_AUXSetDlg(cDP_AUXParam* param, QWidget* parent)
    : cPASetPage(param, parent, kDPAUXDevicePortBit) {
    m_ui->setupUi(this);
    const DPAUXSettingsBlob& s = m_param->blob();
    const QString portName = tr("DP Aux port");
    m_channelWidget->rateDetectKind = 12;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(kDPAUXProtocolCode, 12), 2, kDPAUXPortPicture,
                  portName);
    if (hasProtocolPort())
        m_channelWidget->setExtPortName(portName, true, true);
    const DpVersionBlock version = s.version;
    // The chooser copies the block, so passing a local is enough. The page is its parent and
    // deletes it.
    m_version = new DpVerDlg(&version, false, this);
    m_ui->m_VerGridLayout->addWidget(m_version);

    m_channelWidget->setChannelName(0, tr("Aux"));
    m_channelWidget->setChannelName(1, tr("HPD"));
    m_channelWidget->setOptionalRowCount(1);
    m_channelWidget->UpdateUI(); // the HPD switch shown
    // A port choice stored on an instrument without the port shows the LA input.
    m_channelWidget->setChannel(0, hasProtocolPort() && portChosen() ? 0 : s.auxChannel);
    m_channelWidget->setChannel(1, s.hpdChannel);
    m_channelWidget->showDataRate(QStringLiteral("Data Rate:"), true, kDataRateUnitMode);
    m_channelWidget->setDataRate(s.header.dataRate);

    placeThreshold(m_ui->m_ThresGridLayout);
    m_ui->ckDeatil->setChecked(s.showDetailInMain != 0);
    m_channelWidget->setChannelChecked(1, s.hpdEnabled != 0);
    watchWidgets(this);
}

void cDP_AUXSetDlg::doSettingOK() {
    DPAUXSettingsBlob& s = m_param->blob();
    // Taken first because it decides which AUX input and channel mask are stored below.
    s.header.extPort = quint8(takeProtocolPortChoice());
    s.auxChannel = m_channelWidget->channel(0);
    s.hpdChannel = m_channelWidget->channel(1);
    // 0x8000 is bit 15, matching kPortAuxChannel. That channel number replaces the picked one,
    // which is why the constructor shows channel 0 instead of the stored 15 when the port is in
    // use.
    if (s.header.extPort) {
        s.header.channelMask = quint16(paChannelBit(s.hpdChannel) | 0x8000);
        s.auxChannel = kPortAuxChannel;
    } else {
        // In both branches the HPD bit enters the mask whatever the HPD switch says; hpdEnabled
        // records the switch separately.
        s.header.channelMask = quint16(paChannelBit(s.hpdChannel) | paChannelBit(s.auxChannel));
    }
    s.dpAuxSetupCode = kDPAUXSetupCode;
    takeThreshold(s.header);
    m_param->setDataRate(m_channelWidget->dataRate());
    // The sample rate is fixed and does not follow the data rate.
    m_param->setSampleRate(kDPAUXSampleRate);
    s.showDetailInMain = m_ui->ckDeatil->isChecked() ? 1 : 0;
    m_version->storeBlock(&s.version);
    // HPD is the one optional row set up in the constructor, so this answers for its switch.
    s.hpdEnabled = m_channelWidget->optionalChannelsChecked() ? 1 : 0;
}

// The data rate and the version chooser keep what they show.
void cDP_AUXSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->ckDeatil->setChecked(true);
    m_channelWidget->setChannelChecked(1, false);
}
