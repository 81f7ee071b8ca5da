#include "widgets/triggers/uart/UART_Trigger.h"

#include "engine/foundation/Formatting.h"
#include "widgets/resources/MainIcons.h"
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "engine/triggers/uart/UART_TrigObj.h"
#include "widgets/triggers/uart/UART_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"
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
#include <cmath>

namespace {
constexpr int kUARTTriggerType = 15;
constexpr int kDefaultDataBits = 4; // code of 8 data bits
constexpr int kDataBitsBase = 4;    // code 0 = 4 data bits

ClauseTriggerEditor* makeUARTTrigger(TRIG* block, int channelCount, bool portFlag, QObject* parent) {
    return new UART_Trigger(block, 0, channelCount, portFlag, qobject_cast<QWidget*>(parent));
}

void setTextColour(QLineEdit* edit, const QColor& colour) {
    QPalette pal = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, colour);
    edit->setPalette(pal);
}
} // namespace

void UART_Trigger::install() {
    registerClauseTriggerEditor(kUARTTriggerType, &makeUARTTrigger);
}

UART_Trigger::UART_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)),
      m_fHasDedicatedPort(hasDedicatedPort) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    UART_TrigObjWidget::install();
    m_pModel = new UART_ClauseStruct(block);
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
        if (UART_TrigObjWidget* e = conditionEditor(i))
            connect(this, &UART_Trigger::setDataWidth, e, &UART_TrigObjWidget::setDataWidth);
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    if (!m_fHasDedicatedPort) {
        raLaPort_3->setChecked(true);
        raUART_Port->setEnabled(false);
        updateControls();
    }
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this, [this] { checkBaudRate(); });
    setOkButton(bnOK);
    checkBaudRate();
}

UART_Trigger::~UART_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

UART_TrigObjWidget* UART_Trigger::conditionEditor(int i) const {
    UART_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<UART_TrigObjWidget*>(o->editor()) : nullptr;
}

UART_Trigger::PortGroups UART_Trigger::buildPortGroups(QWidget* parent) {
    PortGroups g;
    g.channel = new QGroupBox(QStringLiteral("Channel"), parent);
    auto* gc = new QVBoxLayout(g.channel);
    g.dedicatedPort = new QRadioButton(QStringLiteral("UART Port"), g.channel);
    g.laPort = new QRadioButton(QStringLiteral("LA Port"), g.channel);
    gc->addWidget(g.dedicatedPort);
    gc->addWidget(g.laPort);
    auto* indented = new QGridLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->setSpacing(2);
    g.input = new QComboBox(g.channel);
    g.input->addItems({QStringLiteral("Idle High"), QStringLiteral("Idle Low")});
    g.lbTx = new QLabel(QStringLiteral("Tx"), g.channel);
    g.spTx = new QSpinBox(g.channel);
    g.lbRx = new QLabel(QStringLiteral("Rx"), g.channel);
    g.spRx = new QSpinBox(g.channel);
    indented->addWidget(g.input, 0, 0, 1, 2);
    indented->addWidget(g.lbTx, 1, 0);
    indented->addWidget(g.spTx, 1, 1);
    indented->addWidget(g.lbRx, 2, 0);
    indented->addWidget(g.spRx, 2, 1);
    gc->addLayout(indented);

    g.baud = new QGroupBox(QStringLiteral("Baud Rate"), parent);
    auto* gb = new QHBoxLayout(g.baud);
    gb->setSpacing(5);
    g.rate = new QComboBox(g.baud);
    g.rate->setEditable(true);
    g.rate->setMaxCount(20);
    g.rate->setMinimumContentsLength(8);
    g.rate->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    for (int rate :
         {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600})
        g.rate->addItem(QString::number(rate));
    auto* bps = new QLabel(QStringLiteral("bps"), g.baud);
    bps->setAlignment(Qt::AlignCenter);
    bps->setObjectName(QStringLiteral("label"));
    gb->addWidget(g.rate);
    gb->addWidget(bps);
    return g;
}

void UART_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("UART_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFocusPolicy(Qt::NoFocus);
    resize(813, 620);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    const PortGroups g = buildPortGroups(this);
    groupBox_3 = g.channel;
    raUART_Port = g.dedicatedPort;
    raLaPort_3 = g.laPort;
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
    cbDataBit = new QComboBox(groupBox_2);
    for (int n = 4; n <= 16; ++n)
        cbDataBit->addItem(QStringLiteral("%1 bit").arg(n) + QLatin1Char('s'));
    cbStopBit = new QComboBox(groupBox_2);
    for (double s = 1.0; s <= 4.5; s += 0.5)
        cbStopBit->addItem(QString::number(s));
    cbParity = new QComboBox(groupBox_2);
    cbParity->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                        QStringLiteral("Mark"), QStringLiteral("Space")});
    const std::pair<const char*, QComboBox*> options[] = {
        {"Data Bits", cbDataBit}, {"Stop Bits", cbStopBit}, {"Parity", cbParity}};
    for (int r = 0; r < 3; ++r) {
        auto* l = new QLabel(QString::fromLatin1(options[r].first), groupBox_2);
        l->setObjectName(QStringLiteral("label_%1").arg(r + 2));
        go->addWidget(l, r, 0);
        go->addWidget(options[r].second, r, 1);
    }
    left->addWidget(groupBox_2);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    gs->setContentsMargins(9, gs->contentsMargins().top(), 9, gs->contentsMargins().bottom());
    ckStartFrame = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckEndFrame = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    ckBreakFrame = new QCheckBox(QStringLiteral("Break/Idle frame"), gbSimpleTrig);
    ckParityError = new QCheckBox(QStringLiteral("Parity Error"), gbSimpleTrig);
    ckStopBitError = new QCheckBox(QStringLiteral("Stop bit Error"), gbSimpleTrig);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckBreakFrame, ckParityError, ckStopBitError})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(650, 560);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raUART_Port, "raUART_Port"},
        {raLaPort_3, "raLaPort_3"},
        {cbChInput, "cbChInput"},
        {lbTx, "lbTx"},
        {spTx, "spTx"},
        {lbRx, "lbRx"},
        {spRx, "spRx"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {groupBox_2, "groupBox_2"},
        {cbDataBit, "cbDataBit"},
        {cbStopBit, "cbStopBit"},
        {cbParity, "cbParity"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStartFrame, "ckStartFrame"},
        {ckEndFrame, "ckEndFrame"},
        {ckBreakFrame, "ckBreakFrame"},
        {ckParityError, "ckParityError"},
        {ckStopBitError, "ckStopBitError"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int UART_Trigger::commandSize() {
    return kUARTCommandSize;
}

quint8* UART_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

quint32 UART_Trigger::parseBaudRate(const QString& text) {
    // Rounded to the nearest whole rate ("2.4k" is 2399.99... as a double);
    // one the 32-bit field cannot hold is no baud rate (OK stays disabled
    // for it) and is not wrapped.
    const double v = std::round(parseValueWithSuffix(text));
    return v >= 1.0 && v <= 4294967295.0 ? quint32(v) : 0;
}

quint32 UART_Trigger::baudRate() const {
    return parseBaudRate(cbDataRate->currentText());
}

bool UART_Trigger::baudRateValid() const {
    return baudRate() != 0;
}

void UART_Trigger::checkBaudRate() {
    checkBaudRate(this, cbDataRate);
}

void UART_Trigger::checkBaudRate(VirtualClauseTrig_UI* dialog, QComboBox* rate) {
    QLineEdit* edit = rate->lineEdit();
    if (!edit)
        return;
    const bool err = parseBaudRate(rate->currentText()) == 0;
    setTextColour(edit, err ? cEditValueChecker::errorColour() : cEditValueChecker::normalColour());
    dialog->onEditValueErr(edit, err);
}

bool UART_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    UART_ClauseStruct& m = *m_pModel;
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spTx->value());
        m.setChannel(1, spRx->value());
        m.fPortMapping = raUART_Port->isChecked();
        m.uBaudRate = baudRate();
        m.iDataBits = cbDataBit->currentIndex();
        m.iParity = cbParity->currentIndex();
        m.iStopBits = cbStopBit->currentIndex();
        m.fIdleLow = cbChInput->currentIndex() != 0;
        m.fStartFrame = ckStartFrame->isChecked();
        m.fEndFrame = ckEndFrame->isChecked();
        m.fBreakFrame = ckBreakFrame->isChecked();
        m.fParityError = ckParityError->isChecked();
        m.fStopBitError = ckStopBitError->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    // The patterns are shown at the block's data width.
    emit setDataWidth(m.iDataBits + kDataBitsBase);
    for (int i = 0; i < kUARTCondCount; ++i)
        if (UART_TrigObj* o = m.condition(i))
            o->refreshEditor();
    applyClauseView(false);
    spTx->setValue(m.channel(0));
    spRx->setValue(m.channel(1));
    cbChInput->setCurrentIndex(m.fIdleLow ? 1 : 0);
    cbParity->setCurrentIndex(m.iParity);
    cbStopBit->setCurrentIndex(m.iStopBits);
    cbDataBit->setCurrentIndex(m.iDataBits);
    ckStartFrame->setChecked(m.fStartFrame);
    ckEndFrame->setChecked(m.fEndFrame);
    ckBreakFrame->setChecked(m.fBreakFrame);
    ckParityError->setChecked(m.fParityError);
    ckStopBitError->setChecked(m.fStopBitError);
    raUART_Port->setChecked(m.fPortMapping);
    raLaPort_3->setChecked(!m.fPortMapping);
    cbDataRate->setEditText(QString::number(m.uBaudRate));
    copySampleClock(true, callerBlock());
    updateControls();
    return true;
}

void UART_Trigger::writeDefaults(TRIG* block, bool port) {
    UART_ClauseStruct::writeDefaults(block, port);
}

void UART_Trigger::recomputeTiming() {
    UART_ClauseStruct::recomputeBitTiming(callerBlock());
}

bool UART_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList UART_Trigger::portNames() {
    return UART_ClauseStruct::portNames();
}

void UART_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord,
                                     bool portFlag, const quint8* paSettings, int paSettingsLength) {
    quint16 channels[2] = {0, 1};
    for (int s = 0; channelList && s < 2 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    UART_ClauseStruct::writeProtocolDefaults(block, channels, int(channelWord), portFlag ? 1 : 0, paSettings,
                                             paSettingsLength);
}

void UART_Trigger::updateControls() {
    const bool la = !raUART_Port->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{spTx, spRx, lbTx, lbRx, cbChInput})
        w->setEnabled(la);
}

void UART_Trigger::on_bnDefault_clicked() {
    cbChInput->setCurrentIndex(0);
    raLaPort_3->setChecked(true);
    spTx->setValue(0);
    spRx->setValue(1);
    cbDataRate->setEditText(QStringLiteral("9600"));
    cbDataBit->setCurrentIndex(kDefaultDataBits);
    cbParity->setCurrentIndex(0);
    cbStopBit->setCurrentIndex(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckBreakFrame, ckParityError, ckStopBitError})
        c->setChecked(false);
    updateControls();
    emit setDataWidth(kDefaultDataBits + kDataBitsBase);
    resetClause();
}

void UART_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void UART_Trigger::on_bnCancel_clicked() {
    reject();
}

void UART_Trigger::on_cbDataBit_currentIndexChanged(int index) {
    emit setDataWidth(index + kDataBitsBase);
}

void UART_Trigger::on_raUART_Port_clicked() {
    updateControls();
}

void UART_Trigger::on_raLaPort_3_clicked() {
    updateControls();
}

void UART_Trigger::on_cbParity_currentIndexChanged(int) {
    // The parity bit is not part of a data item's width.
}
