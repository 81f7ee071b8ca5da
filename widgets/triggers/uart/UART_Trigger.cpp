/*
 * Builds the UART trigger dialog and moves its line settings between the controls and a
 * UART_ClauseStruct. The form is built before the model is opened, because opening fills the
 * controls. The combo boxes carry their settings as list indices, so the order of their entries is
 * part of the stored format. A change of the data-bits box goes out as setDataWidth, counted in
 * bits rather than as an index.
 */
#include "widgets/triggers/uart/UART_Trigger.h"

#include "engine/protocols/uart/UartVocabulary.h"
#include "engine/triggers/uart/UART_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultDataBits = 4; // code of 8 data bits
constexpr int kDataBitsBase = 4;    // code 0 = 4 data bits

} // namespace

void UART_Trigger::install() {
    installAs<UART_Trigger>(kUARTTriggerType);
}

UART_Trigger::UART_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : UARTFamilyTrigOf(block, channelCount, hasDedicatedPort, parent) {
    buildForm();
    openSerialModel();
    openFrom(*m_pModel);
    finishSerialOpen();
}

void UART_Trigger::buildForm() {
    QVBoxLayout* left = nullptr;
    QGridLayout* options = beginSerialForm("UART_Trigger", 813, &left, "raLaPort_3");
    raLaPort_3 = m_pLaPort;
    cbDataBit = new QComboBox(groupBox_2);
    // The entry's index is the stored data-bits code: index 0 is 4 bits, index 4 is 8 bits and
    // index 12 is 16 bits.
    for (int n = 4; n <= 16; ++n)
        cbDataBit->addItem(QStringLiteral("%1 bit").arg(n) + QLatin1Char('s'));
    cbStopBit = new QComboBox(groupBox_2);
    // Halves are exact in a double, so the loop reaches 4.5 and gives eight entries, from index 0
    // for 1 to index 7 for 4.5.
    for (double s = 1.0; s <= 4.5; s += 0.5)
        cbStopBit->addItem(QString::number(s));
    cbParity = new QComboBox(groupBox_2);
    for (const char* name : uart::kParityNames)
        cbParity->addItem(QString::fromLatin1(name));
    addOptionRows(options, {{"label_2", "Data Bits", cbDataBit},
                            {"label_3", "Stop Bits", cbStopBit},
                            {"label_4", "Parity", cbParity}});

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {startFrame(),
                                  endFrame(),
                                  breakFrame(),
                                  parityError(),
                                  {&ckStopBitError, "ckStopBitError", "Stop bit Error"}});
    // Only the left and right margins change; the top and bottom ones are read back and kept.
    QLayout* gs = gbSimpleTrig->layout();
    gs->setContentsMargins(9, gs->contentsMargins().top(), 9, gs->contentsMargins().bottom());

    const std::pair<QObject*, const char*> names[] = {
        {cbDataBit, "cbDataBit"},
        {cbStopBit, "cbStopBit"},
        {cbParity, "cbParity"},
    };
    endForm(left, QSize(650, 560), true, names);
}

bool UART_Trigger::baudRateValid() const {
    return parseBaudRate(cbDataRate->currentText()) != 0;
}

// Copies one way per call: controls to m when toModel is set, otherwise m to controls, followed by
// a refresh of the dependent controls.
void UART_Trigger::syncControls(bool toModel, UART_ClauseStruct& m) {
    if (toModel) {
        storeLine(m);
        m.iDataBits = cbDataBit->currentIndex();
        m.iParity = cbParity->currentIndex();
        m.iStopBits = cbStopBit->currentIndex();
        m.fStopBitError = ckStopBitError->isChecked();
        return;
    }
    loadLine(m);
    cbParity->setCurrentIndex(m.iParity);
    cbStopBit->setCurrentIndex(m.iStopBits);
    cbDataBit->setCurrentIndex(m.iDataBits);
    ckStopBitError->setChecked(m.fStopBitError);
    updateControls();
}

void UART_Trigger::prepareConditions(UART_ClauseStruct& m) {
    // The patterns are shown at the block's data width.
    showAtDataWidth(m.iDataBits + kDataBitsBase);
}

void UART_Trigger::on_bnDefault_clicked() {
    defaultLine();
    cbDataBit->setCurrentIndex(kDefaultDataBits);
    cbStopBit->setCurrentIndex(0);
    ckStopBitError->setChecked(false);
    updateControls();
    // Qt signals no index change when the box already shows 8 bits, so the width 4 + 4 = 8 is sent
    // here in any case.
    emit setDataWidth(kDefaultDataBits + kDataBitsBase);
    resetClause();
}

void UART_Trigger::on_cbDataBit_currentIndexChanged(int index) {
    emit setDataWidth(index + kDataBitsBase);
}

void UART_Trigger::on_cbParity_currentIndexChanged(int) {
    // The parity bit is not part of a data item's width.
}
