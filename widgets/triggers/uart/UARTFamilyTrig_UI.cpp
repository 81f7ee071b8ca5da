/*
 * Builds the part of the form that the serial dialogs share and copies the line settings between
 * its controls and a UART_ClauseStruct. A dialog calls beginSerialForm first, adds its own option
 * rows, opens the view, loads the block and then calls finishSerialOpen. The parity list and the
 * four frame checks are used here but not created here, so they must exist before storeLine,
 * loadLine or defaultLine runs.
 */
#include "widgets/triggers/uart/UARTFamilyTrig_UI.h"

#include "engine/protocols/uart/UartVocabulary.h"
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "engine/triggers/uart/UART_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

UARTFamilyTrig_UI::UARTFamilyTrig_UI(TRIG* block, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : ProtocolClauseTrig_UI(block, channelCount, parent), m_fHasDedicatedPort(hasDedicatedPort) {}

// Hands back two places to go on building: the left column through leftColumn, and the still empty
// grid of the Option group as the result.
QGridLayout* UARTFamilyTrig_UI::beginSerialForm(const char* objectName, int width, QVBoxLayout** leftColumn,
                                                const char* laPortName) {
    QVBoxLayout* left = beginForm(objectName, width, 620);
    *leftColumn = left;
    setFocusPolicy(Qt::NoFocus);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(groupBox_3);
    raUART_Port = new QRadioButton(QStringLiteral("UART Port"), groupBox_3);
    m_pLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    gc->addWidget(raUART_Port);
    gc->addWidget(m_pLaPort);
    auto* indented = new QGridLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->setSpacing(2);
    cbChInput = new QComboBox(groupBox_3);
    cbChInput->addItems({QStringLiteral("Idle High"), QStringLiteral("Idle Low")});
    lbTx = new QLabel(QStringLiteral("Tx"), groupBox_3);
    spTx = new QSpinBox(groupBox_3);
    lbRx = new QLabel(QStringLiteral("Rx"), groupBox_3);
    spRx = new QSpinBox(groupBox_3);
    indented->addWidget(cbChInput, 0, 0, 1, 2);
    indented->addWidget(lbTx, 1, 0);
    indented->addWidget(spTx, 1, 1);
    indented->addWidget(lbRx, 2, 0);
    indented->addWidget(spRx, 2, 1);
    gc->addLayout(indented);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Baud Rate"), this);
    cbDataRate = addRateRow(groupBox, 20, "label", true);
    // addRateRow gives the group its layout, so the spacing can be set only after that call.
    groupBox->layout()->setSpacing(5);
    // The preset table ends with an entry whose rate is 0; without that entry the loop would run
    // past the array.
    for (const uart::BaudPreset* p = uart::kBaudPresets; p->rate != 0; ++p)
        cbDataRate->addItem(QString::fromLatin1(p->text));
    left->addWidget(groupBox);

    groupBox_2 = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QGridLayout(groupBox_2);
    go->setSpacing(2);
    go->setContentsMargins(5, 5, 5, 5);
    left->addWidget(groupBox_2);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raUART_Port, "raUART_Port"},
        {m_pLaPort, laPortName},
        {cbChInput, "cbChInput"},
        {lbTx, "lbTx"},
        {spTx, "spTx"},
        {lbRx, "lbRx"},
        {spRx, "spRx"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {groupBox_2, "groupBox_2"},
    };
    for (const auto& n : names)
        n.first->setObjectName(QString::fromLatin1(n.second));
    return go;
}

// Needs groupBox_2 from beginSerialForm as the labels' parent. Rows are numbered from 0 on each
// call, so a second call on the same grid would place its rows over the first ones.
void UARTFamilyTrig_UI::addOptionRows(QGridLayout* grid, std::initializer_list<OptionRow> rows) {
    int r = 0;
    for (const OptionRow& row : rows) {
        auto* l = new QLabel(QString::fromLatin1(row.text), groupBox_2);
        l->setObjectName(QString::fromLatin1(row.labelName));
        grid->addWidget(l, r, 0);
        grid->addWidget(row.list, r++, 1);
    }
}

void UARTFamilyTrig_UI::openSerialView() {
    openClauseView(4);
    ignoreConditionsFrom(kUARTSentConditions, kUARTCondCount);
    // The ranges must be set before loadLine, since a spin box clamps a channel above its current
    // maximum.
    spTx->setRange(0, m_iChannelCount - 1);
    spRx->setRange(0, m_iChannelCount - 1);
}

// Has to follow loadLine, which would otherwise select the dedicated port again for a block that
// was stored with it. updateControls is called directly because setChecked emits no clicked
// signal.
void UARTFamilyTrig_UI::finishSerialOpen() {
    if (!m_fHasDedicatedPort) {
        m_pLaPort->setChecked(true);
        raUART_Port->setEnabled(false);
        updateControls();
    }
    watchRate(cbDataRate);
}

void UARTFamilyTrig_UI::storeLine(UART_ClauseStruct& m) const {
    m.setChannel(0, spTx->value());
    m.setChannel(1, spRx->value());
    m.fPortMapping = raUART_Port->isChecked();
    // The rate is read from the text and not from the list index, so a typed rate counts as much
    // as a preset.
    m.uBaudRate = parseBaudRate(cbDataRate->currentText());
    m.fIdleLow = cbChInput->currentIndex() != 0;
    m.fStartFrame = ckStartFrame->isChecked();
    m.fEndFrame = ckEndFrame->isChecked();
    m.fBreakFrame = ckBreakFrame->isChecked();
    m.fParityError = ckParityError->isChecked();
}

void UARTFamilyTrig_UI::loadLine(const UART_ClauseStruct& m) {
    spTx->setValue(m.channel(0));
    spRx->setValue(m.channel(1));
    cbChInput->setCurrentIndex(m.fIdleLow ? 1 : 0);
    ckStartFrame->setChecked(m.fStartFrame);
    ckEndFrame->setChecked(m.fEndFrame);
    ckBreakFrame->setChecked(m.fBreakFrame);
    ckParityError->setChecked(m.fParityError);
    // Both buttons are set, since unchecking the checked one of an exclusive pair does nothing by
    // itself. Enabled states are not changed here; that is the work of updateControls.
    raUART_Port->setChecked(m.fPortMapping);
    m_pLaPort->setChecked(!m.fPortMapping);
    cbDataRate->setEditText(QString::number(m.uBaudRate));
}

// Tx on channel 0 and Rx on channel 1 are the same defaults that writeDefaultsFrom uses for lines
// missing from its channel list. Parity is reset here, although storeLine and loadLine do not
// carry it.
void UARTFamilyTrig_UI::defaultLine() {
    cbChInput->setCurrentIndex(0);
    m_pLaPort->setChecked(true);
    spTx->setValue(0);
    spRx->setValue(1);
    cbDataRate->setEditText(QStringLiteral("9600"));
    cbParity->setCurrentIndex(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckParityError, ckBreakFrame})
        c->setChecked(false);
}

void UARTFamilyTrig_UI::updateControls() {
    // The idle level is disabled together with the channels, so with the dedicated port it keeps
    // its value but cannot be edited.
    const bool la = !raUART_Port->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{spTx, spRx, lbTx, lbRx, cbChInput})
        w->setEnabled(la);
}
