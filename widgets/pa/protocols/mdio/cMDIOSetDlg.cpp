/*
 * Edits the MDIO settings: two channels, threshold, sample rate, preamble length and the
 * turnaround-error bypass. The constructor fills the widgets from the blob and doSettingOK()
 * writes them back, while doSettingDefault() changes widgets only, so defaults take effect with
 * OK.
 */
#include "widgets/pa/protocols/mdio/cMDIOSetDlg.h"

#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "ui_cMDIOSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {
constexpr int kMDIOModeBit = 6;
constexpr int kDefaultThreshold = 1600;
constexpr int kDefaultPreambleBits = 32;
// The sample rates of the combo's items.
constexpr quint64 kRates[] = {50000000, 200000000};
} // namespace

cMDIOSetDlg::cMDIOSetDlg(cMDIOParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    const MDIOSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 12;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(s.header.protocolCode, 16), 2, 0, false,
                  QString());
    // The row order fixes the channel numbers used below: 0 is MDC and 1 is MDIO.
    m_channelWidget->setChannelRows({{tr("MDC"), s.mdcChannel}, {tr("MDIO"), s.mdioChannel}});
    m_ui->m_ckBypassTAErr->setChecked(s.bypassTaError != 0);
    // A length outside the spin box's range shows its nearest end.
    m_ui->spPreambleBits->setValue(s.preambleBits);

    m_ui->m_cbSampleRate->addItems({tr("50 MHz"), tr("200 MHz")});
    // A rate that is neither shows the first.
    m_ui->m_cbSampleRate->setCurrentIndex(s.header.sampleRate == kRates[1] ? 1 : 0);

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

void cMDIOSetDlg::doSettingOK() {
    // Detection is stopped before the channels are read and the settings stored.
    m_channelWidget->stopRateDetection();
    MDIOSettingsBlob& s = m_param->blob();
    s.mdcChannel = m_channelWidget->channel(0);
    s.mdioChannel = m_channelWidget->channel(1);
    // Builds one bit per channel in use: channels 0 and 1 give 0x3, and 2 and 5 give 0x24. An
    // index outside 0..15 is left out, as the stored mask has 16 bits; two equal channels set a
    // single bit.
    quint32 mask = 0;
    for (qint32 ch : {s.mdcChannel, s.mdioChannel})
        if (ch >= 0 && ch < 16)
            mask |= 1u << ch;
    s.header.channelMask = quint16(mask);
    s.bypassTaError = m_ui->m_ckBypassTAErr->isChecked() ? 1 : 0;
    s.preambleBits = m_ui->spPreambleBits->value();
    s.header.extPort = 0;
    s.modeBit = kMDIOModeBit;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
    // Any combo index other than 1, including -1 for no selection, stores 50000000.
    s.header.sampleRate = kRates[m_ui->m_cbSampleRate->currentIndex() == 1 ? 1 : 0];
    s.header.layoutSelector = kMDIOTextLayoutMark;
}

void cMDIOSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->m_ckBypassTAErr->setChecked(true);
    m_ui->spPreambleBits->setValue(kDefaultPreambleBits);
}
