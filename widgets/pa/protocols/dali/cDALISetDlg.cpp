/*
 * Moves the DALI settings between the parameter blob and the form. The constructor fills the
 * shared channel and threshold panels from the blob, and doSettingOK writes the form back. Edits
 * stay in the widgets until then, so doSettingDefault changes only what is shown. The channel
 * panel's port signals switch the polarity box on and off.
 */
#include "widgets/pa/protocols/dali/cDALISetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "ui_cDALISetDlg.h"

#include <QComboBox>
#include <QRadioButton>
#include <algorithm>

namespace {
// The device-value bit of the protocol's own port.
constexpr int kPortFeature = 1;
constexpr quint64 kSampleRate = 1000000;
} // namespace

cDALISetDlg::cDALISetDlg(cDALIParam* param, QWidget* parent) : cPASetPage(param, parent, kPortFeature) {
    m_ui->setupUi(this);
    const DALISettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 13;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(kDALIProtocolCode, 13), 1, 4,
                  tr("RS485 Tx Port"));
    m_channelWidget->setChannelRows({{tr("DALI"), s.channel}});
    // The rate in bit/s: DALI rates are not whole kbit/s.
    m_channelWidget->showDataRate(tr("Data Rate:"), true, 1);
    m_channelWidget->setDataRate(s.header.dataRate);

    m_ui->m_CB_Polarity->clear();
    m_ui->m_CB_Polarity->addItems({tr("D+"), tr("D-")});
    // Any stored value other than 1 shows D+, so the box has a valid row whatever the blob holds.
    m_ui->m_CB_Polarity->setCurrentIndex(s.polarity == 1 ? 1 : 0);

    placeThreshold(m_ui->m_ThresGridLayout);

    // The shared panel switches the threshold with the port; this page keeps
    // it as it was opened (connected after the panel's own slots, so it runs last).
    const bool thresholdEnabled = !portChosen();
    for (QRadioButton* b : {m_channelWidget->m_LA_Port_Btn, m_channelWidget->m_ExtnedPort_Btn})
        connect(b, &QRadioButton::clicked, this,
                [this, thresholdEnabled] { m_thresWidget->setThresholdEnabled(thresholdEnabled); });
    connect(m_channelWidget, &cChannelWidget::sig_LAPortSelect, this, &cDALISetDlg::on_ch_widget_la);
    connect(m_channelWidget, &cChannelWidget::sig_ExtPortSelect, this, &cDALISetDlg::on_ch_widget_ext);
    watchWidgets(this);
}

void cDALISetDlg::doSettingOK() {
    DALISettingsBlob& s = m_param->blob();
    // Taken first because the channel mask below depends on it: 0xC000 (bits 14 and 15) for the
    // port, 0x7FFF (bits 0 to 14) for the LA input, whichever channel is picked.
    s.header.extPort = takeProtocolPortChoice();
    s.channel = m_channelWidget->channel(0);
    s.header.channelMask = s.header.extPort ? 0xC000 : 0x7FFF;
    s.polarity = m_ui->m_CB_Polarity->currentIndex();
    // A shown rate of 500 is stored as 1000, and 200000000 as 100000000. The parameter and
    // dataRateCopy get the same clamped value.
    const int rate = std::clamp(m_channelWidget->dataRate(), kMinDataRate, kMaxDataRate);
    m_param->setDataRate(rate);
    s.header.sampleRate = kSampleRate;
    s.dataRateCopy = rate;
    s.portMode = 6;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

// No call here sets the data rate or the port choice.
void cDALISetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_thresWidget->setThresholdEnabled(false);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->m_CB_Polarity->setCurrentIndex(0);
}

void cDALISetDlg::on_ch_widget_ext() {
    m_ui->m_CB_Polarity->setEnabled(false);
}

void cDALISetDlg::on_ch_widget_la() {
    m_ui->m_CB_Polarity->setEnabled(true);
}
