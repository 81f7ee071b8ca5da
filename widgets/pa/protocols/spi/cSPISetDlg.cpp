/*
 * Shows the SPI settings blob on the page and writes it back on OK. The constructor fills the
 * controls from the blob, doSettingDefault changes the controls alone, and doSettingOK is where
 * the blob is written. Combo box indexes are stored mostly as they stand, so the order of the
 * items is part of the stored format. The idle time travels as a slider position plus the unit
 * text on its button.
 */
#include "widgets/pa/protocols/spi/cSPISetDlg.h"

#include "engine/pa/protocols/spi/cSPIParam.h"
#include "widgets/pa/framework/PAComboFill.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "ui_cSPISetDlg.h"

namespace {
constexpr int kSPIModeBit = 3;
constexpr int kDefaultThreshold = 1600;
// Index 2 is " 50 MHz" in the speed list.
constexpr int kDefaultRateIndex = 2;
// CS is the second entry given to setChannelRows; the two must stay in step.
constexpr int kCSRow = 1;
// The idle units by index.
const char* const spiIdleUnits[] = {"us", "ns"};
} // namespace

cSPISetDlg::cSPISetDlg(cSPIParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    const SPISettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 19;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(s.header.protocolCode, 9), 4, 0, false,
                  QString());
    // The row order is fixed: doSettingOK reads the channels back by row number, 0 for CLK to 3
    // for SDO.
    m_channelWidget->setChannelRows({{tr("CLK"), s.clkChannel},
                                     {tr("CS"), s.csChannel},
                                     {tr("SDI"), s.sdiChannel},
                                     {tr("SDO"), s.sdoChannel}});

    paFillCombo(m_ui->m_CB_MSB, {tr("MSB"), tr("LSB")}, s.bitOrder);
    paFillCombo(m_ui->m_CB_CS, {tr("Active Low"), tr("Active High")}, s.csPolarity);
    paFillCombo(m_ui->m_CB_CLK, {tr("Rising"), tr("Falling")}, s.clockEdge);
    // Index 0 stands for kSPIMinDataBits, so the minimum is taken off here and added again on OK.
    paFillCombo(m_ui->m_CB_Bits, {"4", "5", "6", "7", "8"}, s.dataBits - kSPIMinDataBits);
    paFillCombo(m_ui->m_CB_Speed,
                paItemsUntilNull({" 10 MHz", " 20 MHz", " 50 MHz", "100 MHz", "200 MHz", "NULL"}),
                s.rateIndex);
    paFillCombo(m_ui->m_CB_RpFmt, paItemsUntilNull({tr("8 data"), tr("All block data"), "NULL"}), s.wordWrap);

    m_ui->m_SL_Idle->setRange(0, 200);
    m_ui->m_SL_Idle->setValue(GetIdleValue(s.idleTime));
    m_ui->m_btnIdleUnit->setText(QLatin1String(spiIdleUnits[GetIdleUnit(s.idleTime)]));
    m_ui->m_edIdleValue->setText(QString::number(m_ui->m_SL_Idle->value() * 5));
    // Hidden with the slider at 0: OK stores no idle time.
    m_ui->m_SL_Idle->setValue(0);
    m_ui->m_txtIdle->hide();
    m_ui->m_edIdleValue->hide();
    m_ui->m_btnIdleUnit->hide();
    m_ui->m_SL_Idle->hide();

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

// Times up to 1000 count in ns, longer ones in whole us, and a slider step is 5 of either: 500
// gives position 100, 20000 gives 20 us and position 4. Remainders are dropped.
int cSPISetDlg::GetIdleValue(int iValue) {
    return (iValue <= 1000 ? iValue : iValue / 1000) / 5;
}

// Must split at the same 1000 as GetIdleValue, or position and unit would not belong together. The
// result indexes spiIdleUnits, where 1 is ns.
int cSPISetDlg::GetIdleUnit(int iValue) {
    return iValue <= 1000 ? 1 : 0;
}

// The button's text is the only record of the unit. Position 4 gives 20000 with "us" and 20 with
// "ns"; the largest, 200 with "us", gives 1000000.
int cSPISetDlg::IdleValue() {
    const int position = m_ui->m_SL_Idle->value();
    return m_ui->m_btnIdleUnit->text() == QLatin1String(spiIdleUnits[0]) ? position * 5000 : position * 5;
}

// Only the unit changes: the slider and the number shown stay, so 20 us becomes 20 ns.
void cSPISetDlg::on_m_btnIdleUnit_clicked() {
    const bool us = m_ui->m_btnIdleUnit->text() == QLatin1String(spiIdleUnits[0]);
    m_ui->m_btnIdleUnit->setText(QLatin1String(spiIdleUnits[us ? 1 : 0]));
}

// Qt calls this when the position really changes. In the constructor a stored idle time first
// disables the CS row, and the later return to 0 enables it again.
void cSPISetDlg::on_m_SL_Idle_valueChanged(int value) {
    m_ui->m_edIdleValue->setText(QString::number(value * 5));
    // An idle time ends frames in place of chip select.
    if (m_channelWidget)
        m_channelWidget->setChannelEnabled(kCSRow, value == 0);
}

void cSPISetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    SPISettingsBlob& s = m_param->blob();
    s.header.extPort = 0;
    s.clkChannel = m_channelWidget->channel(0);
    s.csChannel = m_channelWidget->channel(1);
    s.sdiChannel = m_channelWidget->channel(2);
    s.sdoChannel = m_channelWidget->channel(3);
    // A channel outside 0 to 15 gets no bit, which also keeps the shift valid for a negative one.
    // CLK, CS, SDI and SDO on 0, 1, 2 and 3 give 0x000F.
    quint32 mask = 0;
    for (qint32 ch : {s.clkChannel, s.csChannel, s.sdiChannel, s.sdoChannel})
        if (ch >= 0 && ch < 16)
            mask |= 1u << ch;
    s.header.channelMask = quint16(mask);
    s.clockEdge = paComboIndex(m_ui->m_CB_CLK);
    s.csPolarity = paComboIndex(m_ui->m_CB_CS);
    s.bitOrder = paComboIndex(m_ui->m_CB_MSB);
    // Capped because the stored index picks the entry of spiSampleRates() below.
    s.rateIndex = qMin(paComboIndex(m_ui->m_CB_Speed), kSPISampleRateCount - 1);
    s.wordWrap = paComboIndex(m_ui->m_CB_RpFmt);
    s.dataBits = paComboIndex(m_ui->m_CB_Bits) + kSPIMinDataBits;
    s.header.sampleRate = spiSampleRates()[s.rateIndex];
    s.idleTime = IdleValue();
    s.modeBit = kSPIModeBit;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cSPISetDlg::doSettingDefault() {
    // Row n gets channel n, so CLK, CS, SDI and SDO land on 0, 1, 2 and 3.
    for (int row = 0; row < 4; ++row)
        m_channelWidget->setChannel(row, row);
    m_ui->m_CB_MSB->setCurrentIndex(0);
    m_ui->m_CB_CLK->setCurrentIndex(0);
    // The widest word, as an index counted from kSPIMinDataBits.
    m_ui->m_CB_Bits->setCurrentIndex(kSPIMaxDataBits - kSPIMinDataBits);
    m_ui->m_CB_CS->setCurrentIndex(0);
    m_ui->m_CB_Speed->setCurrentIndex(kDefaultRateIndex);
    m_ui->m_CB_RpFmt->setCurrentIndex(0);
    m_ui->m_SL_Idle->setValue(0);
    m_ui->m_btnIdleUnit->setText(QLatin1String(spiIdleUnits[0]));
    m_thresWidget->setThreshold(kDefaultThreshold);
}
