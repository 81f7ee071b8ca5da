/*
 * Fills the I2S page from the settings blob and writes the choices back on OK. Each list stores
 * its index, so the order of the items is part of the stored format. The channel rows are CLK, WS
 * and data, in that order, in the constructor, doSettingOK and doSettingDefault alike.
 */
#include "widgets/pa/protocols/i2s/cI2SSetDlg.h"

#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "widgets/pa/framework/PAComboFill.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "ui_cI2SSetDlg.h"

namespace {
constexpr int kI2SModeBit = 6;
constexpr int kDefaultThreshold = 1600;
// The width list starts at 1, so index 15 is 16 bits.
constexpr int kDefaultBitsIndex = 15;
// The sample rates of the clock choices.
constexpr quint64 kRates[] = {20000000, 100000000, 200000000};

// Both ends are included: numbers(0, 15) gives 16 entries, and from above to gives an empty list.
QStringList numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}
} // namespace

cI2SSetDlg::cI2SSetDlg(cI2SParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    const I2SSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 11;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(s.header.protocolCode, 16), 3, 0, false,
                  QString());
    m_channelWidget->setChannelRows(
        {{tr("CLK"), s.clkChannel}, {tr("WS"), s.wsChannel}, {tr("Data"), s.dataChannel}});

    paFillCombo(m_ui->m_CB_Bits, numbers(1, 32), s.dataBitsIndex);
    paFillCombo(m_ui->m_CB_PCM, {tr("I2S"), tr("Left justified"), tr("TDM"), tr("PCM")}, s.i2sMode);
    paFillCombo(m_ui->m_CB_CLK, {tr("Rising Latch"), tr("Falling Latch")}, s.latchEdge);
    // Its choices line up with kRates: "10 MHz" is index 1 and samples at 100,000,000.
    paFillCombo(m_ui->m_CB_Speed, paItemsUntilNull({"2 Mhz", "10 MHz", "50 MHz", "NULL"}), s.clockIndex);
    paFillCombo(m_ui->m_CB_LSB, {tr("MSB"), tr("LSB")}, s.bitOrder);
    // The shift list starts at 0 and doSettingOK does not read it back.
    paFillCombo(m_ui->m_CB_Shift, numbers(0, 15), 0);
    m_ui->m_CB_Shift->hide();
    m_ui->label_7->hide();

    placeThreshold(m_ui->m_ThresGridLayout);
    m_ui->label_3->hide();
    // Though hidden, this box carries the stored bit order to doSettingOK, which reads it, so it
    // still has to be filled.
    m_ui->m_CB_LSB->hide();
    watchWidgets(this);
}

void cI2SSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    I2SSettingsBlob& s = m_param->blob();
    s.header.extPort = 0;
    s.clkChannel = m_channelWidget->channel(0);
    s.wsChannel = m_channelWidget->channel(1);
    s.dataChannel = m_channelWidget->channel(2);
    quint32 mask = 0;
    // Channels 0, 1 and 2 give mask 0x0007, and rows that share a channel share a bit. The & 31
    // keeps the shift within the 32-bit mask even for a negative channel.
    for (qint32 ch : {s.clkChannel, s.wsChannel, s.dataChannel})
        mask |= 1u << (quint32(ch) & 31);
    s.header.channelMask = quint16(mask);
    s.bitOrder = paComboIndex(m_ui->m_CB_LSB);
    s.latchEdge = paComboIndex(m_ui->m_CB_CLK);
    s.always1 = 1;
    s.i2sMode = paComboIndex(m_ui->m_CB_PCM);
    s.dataBitsIndex = paComboIndex(m_ui->m_CB_Bits);
    // kRates has three entries, so an index above 2 is held at the last one.
    s.clockIndex = qMin(paComboIndex(m_ui->m_CB_Speed), 2);
    s.header.sampleRate = kRates[s.clockIndex];
    s.modeBit = kI2SModeBit;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cI2SSetDlg::doSettingDefault() {
    for (int row = 0; row < 3; ++row)
        m_channelWidget->setChannel(row, row);
    for (QComboBox* box :
         {m_ui->m_CB_LSB, m_ui->m_CB_CLK, m_ui->m_CB_PCM, m_ui->m_CB_Shift, m_ui->m_CB_Speed})
        box->setCurrentIndex(0);
    m_ui->m_CB_Bits->setCurrentIndex(kDefaultBitsIndex);
    m_thresWidget->setThreshold(kDefaultThreshold);
}
