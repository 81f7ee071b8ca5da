#include "widgets/triggers/modbus/ModBus_Trigger.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggers/modbus/ModBus_ClauseStruct.h"
#include "engine/triggers/modbus/ModBus_TrigObj.h"
#include "widgets/triggers/modbus/ModBus_TrigObjWidget.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kModbusTriggerType = 33;
constexpr int kDataBitsCodeBase = 3; // list index 0 = 7 data bits = code 3
constexpr int kDataBitsBase = 4;     // code + 4 = data bits

ClauseTriggerEditor* makeModbusTrigger(TRIG* block, int channelCount, bool portFlag, QObject* parent) {
    return new ModBus_Trigger(block, 0, channelCount, portFlag, qobject_cast<QWidget*>(parent));
}

// A stored code outside a list selects the list's Default entry.
int listIndex(QComboBox* list, int index) {
    return index >= 0 && index < list->count() ? index : 0;
}
} // namespace

void ModBus_Trigger::install() {
    registerClauseTriggerEditor(kModbusTriggerType, &makeModbusTrigger);
}

ModBus_Trigger::ModBus_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)),
      m_fHasDedicatedPort(hasDedicatedPort) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    ModBus_TrigObjWidget::install();
    m_pModel = new ModBus_ClauseStruct(block);
    setClauseModel(m_pModel);
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, 4, QPoint(0, 0), 0);
    // Conditions 4..7 never reach the instrument: their entries do not hold
    // OK back.
    for (int i = kUARTSentConditions; i < kUARTCondCount; ++i)
        disconnect(m_pModel->condition(i), &cTrigObj::sig_EditValueErr, this,
                   &VirtualClauseTrig_UI::onEditValueErr);
    spTx->setRange(0, m_iChannelCount - 1);
    spRx->setRange(0, m_iChannelCount - 1);
    for (int i = 0; i < kUARTCondCount; ++i)
        if (ModBus_TrigObjWidget* e = conditionEditor(i))
            connect(this, &ModBus_Trigger::setDataWidth, e, &ModBus_TrigObjWidget::setDataWidth);
    syncBlock(false);
    // Entries are checked at the width chosen now, not only at OK: a 9-bit
    // pattern would otherwise be held back as invalid at the old width.
    connect(cbDataBits, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit setDataWidth(index + kDataBitsCodeBase + kDataBitsBase); });
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    if (!m_fHasDedicatedPort) {
        raLaPort->setChecked(true);
        raUART_Port->setEnabled(false);
        updateControls();
    }
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this,
            [this] { UART_Trigger::checkBaudRate(this, cbDataRate); });
    setOkButton(bnOK);
    UART_Trigger::checkBaudRate(this, cbDataRate);
}

ModBus_Trigger::~ModBus_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

ModBus_TrigObjWidget* ModBus_Trigger::conditionEditor(int i) const {
    ModBus_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<ModBus_TrigObjWidget*>(o->editor()) : nullptr;
}

void ModBus_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("ModBus_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFocusPolicy(Qt::NoFocus);
    resize(819, 620);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    const UART_Trigger::PortGroups g = UART_Trigger::buildPortGroups(this);
    groupBox_3 = g.channel;
    raUART_Port = g.dedicatedPort;
    raLaPort = g.laPort;
    cbChInput = g.input;
    lbTx = g.lbTx;
    spTx = g.spTx;
    lbRx = g.lbRx;
    spRx = g.spRx;
    groupBox = g.baud;
    cbDataRate = g.rate;
    left->addWidget(groupBox_3);
    left->addWidget(groupBox);

    groupBox_2 = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QGridLayout(groupBox_2);
    go->setSpacing(2);
    go->setContentsMargins(5, 5, 5, 5);
    cbDataBits = new QComboBox(groupBox_2);
    cbDataBits->addItems({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    cbParity = new QComboBox(groupBox_2);
    cbParity->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")});
    cbMode = new QComboBox(groupBox_2);
    cbMode->addItems({QStringLiteral("ASCII"), QStringLiteral("RTU")});
    const std::tuple<const char*, const char*, QComboBox*> options[] = {
        {"label_5", "Data Bits", cbDataBits}, {"label_4", "Parity", cbParity}, {"label_2", "Mode", cbMode}};
    for (int r = 0; r < 3; ++r) {
        auto* l = new QLabel(QString::fromLatin1(std::get<1>(options[r])), groupBox_2);
        l->setObjectName(QString::fromLatin1(std::get<0>(options[r])));
        go->addWidget(l, r, 0);
        go->addWidget(std::get<2>(options[r]), r, 1);
    }
    left->addWidget(groupBox_2);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStartFrame = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckEndFrame = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    ckParityError = new QCheckBox(QStringLiteral("Parity Error"), gbSimpleTrig);
    ckBreakFrame = new QCheckBox(QStringLiteral("Break/Idle frame"), gbSimpleTrig);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckParityError, ckBreakFrame})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(651, 560);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raUART_Port, "raUART_Port"},
        {raLaPort, "raLaPort"},
        {cbChInput, "cbChInput"},
        {lbTx, "lbTx"},
        {spTx, "spTx"},
        {lbRx, "lbRx"},
        {spRx, "spRx"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {groupBox_2, "groupBox_2"},
        {cbDataBits, "cbDataBits"},
        {cbParity, "cbParity"},
        {cbMode, "cbMode"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStartFrame, "ckStartFrame"},
        {ckEndFrame, "ckEndFrame"},
        {ckParityError, "ckParityError"},
        {ckBreakFrame, "ckBreakFrame"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int ModBus_Trigger::commandSize() {
    return kUARTCommandSize;
}

quint8* ModBus_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

bool ModBus_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    ModBus_ClauseStruct& m = *m_pModel;
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spTx->value());
        m.setChannel(1, spRx->value());
        m.fPortMapping = raUART_Port->isChecked();
        m.uBaudRate = UART_Trigger::parseBaudRate(cbDataRate->currentText());
        m.iMode = cbMode->currentIndex();
        m.iParity = cbParity->currentIndex();
        m.iDataBits = cbDataBits->currentIndex() + kDataBitsCodeBase;
        // The conditions are collected at the chosen data width.
        emit setDataWidth(m.iDataBits + kDataBitsBase);
        m.iStopBits = m.iParity != 0 ? 1 : 2;
        m.fIdleLow = cbChInput->currentIndex() != 0;
        m.fStartFrame = ckStartFrame->isChecked();
        m.fEndFrame = ckEndFrame->isChecked();
        m.fBreakFrame = ckBreakFrame->isChecked();
        m.fParityError = ckParityError->isChecked();
        if (m.fFixedStopBits)
            m.iStopBits = 1;
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    // The model reads a stored data-bits code as one of 7..9 data bits.
    emit setDataWidth(m.iDataBits + kDataBitsBase);
    for (int i = 0; i < kUARTCondCount; ++i)
        if (ModBus_TrigObj* o = m.condition(i))
            o->refreshEditor();
    applyClauseView(false);
    spTx->setValue(m.channel(0));
    spRx->setValue(m.channel(1));
    cbChInput->setCurrentIndex(m.fIdleLow ? 1 : 0);
    cbDataBits->setCurrentIndex(listIndex(cbDataBits, m.iDataBits - kDataBitsCodeBase));
    cbParity->setCurrentIndex(listIndex(cbParity, m.iParity));
    {
        // The editors follow the mode even when the list already shows it.
        const QSignalBlocker quiet(cbMode);
        cbMode->setCurrentIndex(listIndex(cbMode, m.iMode));
    }
    on_cbMode_currentIndexChanged(cbMode->currentIndex());
    ckStartFrame->setChecked(m.fStartFrame);
    ckEndFrame->setChecked(m.fEndFrame);
    ckBreakFrame->setChecked(m.fBreakFrame);
    ckParityError->setChecked(m.fParityError);
    raUART_Port->setChecked(m.fPortMapping);
    raLaPort->setChecked(!m.fPortMapping);
    cbDataRate->setEditText(QString::number(m.uBaudRate));
    copySampleClock(true, callerBlock());
    updateControls();
    return true;
}

void ModBus_Trigger::writeDefaults(TRIG* block, bool port) {
    ModBus_ClauseStruct::writeDefaults(block, port);
}

bool ModBus_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList ModBus_Trigger::portNames() {
    return ModBus_ClauseStruct::portNames();
}

void ModBus_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord,
                                       bool portFlag, const quint8* paSettings, int paSettingsLength) {
    quint16 channels[2] = {0, 1};
    for (int s = 0; channelList && s < 2 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    ModBus_ClauseStruct::writeProtocolDefaults(block, channels, int(channelWord), portFlag ? 1 : 0,
                                               paSettings, paSettingsLength);
}

void ModBus_Trigger::updateControls() {
    const bool la = !raUART_Port->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{spTx, spRx, lbTx, lbRx, cbChInput})
        w->setEnabled(la);
}

void ModBus_Trigger::on_bnDefault_clicked() {
    cbChInput->setCurrentIndex(0);
    raLaPort->setChecked(true);
    cbMode->setCurrentIndex(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckParityError, ckBreakFrame})
        c->setChecked(false);
    spTx->setValue(0);
    spRx->setValue(1);
    cbDataRate->setEditText(QStringLiteral("9600"));
    cbParity->setCurrentIndex(0);
    cbDataBits->setCurrentIndex(0);
    updateControls();
    emit setDataWidth(kDataBitsCodeBase + kDataBitsBase);
    resetClause();
}

void ModBus_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void ModBus_Trigger::on_bnCancel_clicked() {
    reject();
}

void ModBus_Trigger::on_raUART_Port_clicked() {
    updateControls();
}

void ModBus_Trigger::on_raLaPort_clicked() {
    updateControls();
}

void ModBus_Trigger::on_cbMode_currentIndexChanged(int index) {
    updateControls();
    if (!m_pModel)
        return;
    for (int i = 0; i < kUARTCondCount; ++i)
        if (ModBus_TrigObj* o = m_pModel->condition(i))
            o->setRtuMode(index != 0);
}
