#include "widgets/triggers/profibus/ProfiBus_Trigger.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"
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
#include <climits>

namespace {
constexpr int kProfiBusTriggerType = 13;
constexpr int kPortFlagOffset = 328;

ClauseTriggerEditor* makeProfiBusTrigger(TRIG* block, int channelCount, bool portFlag, QObject* parent) {
    return new ProfiBus_Trigger(block, 0, channelCount, portFlag, qobject_cast<QWidget*>(parent));
}
} // namespace

void ProfiBus_Trigger::install() {
    registerClauseTriggerEditor(kProfiBusTriggerType, &makeProfiBusTrigger);
}

ProfiBus_Trigger::ProfiBus_Trigger(TRIG* block, int, int channelCount, bool hasDedicatedPort, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)),
      m_fHasDedicatedPort(hasDedicatedPort) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    ProfiBus_TrigObjWidget::install();
    m_pModel = new ProfiBus_ClauseStruct(block);
    setClauseModel(m_pModel);
    spCH->setRange(0, m_iChannelCount - 1);
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    cbInput->addItems({QStringLiteral("Start bit is Low"), QStringLiteral("Start bit is High")});
    for (int rate : {9600, 19200, 45450, 93750, 187500, 500000, 1500000, 3000000, 6000000, 12000000})
        cbDataRate->addItem(QString::number(rate));
    cbParitySel->addItems({QStringLiteral("Even"), QStringLiteral("Odd")});
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    if (!m_fHasDedicatedPort) {
        raLaPort->setChecked(true);
        raUART_Port->setEnabled(false);
        // The channel controls follow the port now shown, not the block's.
        updateControls();
    }
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this,
            [this] { UART_Trigger::checkBaudRate(this, cbDataRate); });
    setOkButton(bnOK);
    UART_Trigger::checkBaudRate(this, cbDataRate);
}

ProfiBus_Trigger::~ProfiBus_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

ProfiBus_TrigObjWidget* ProfiBus_Trigger::conditionEditor(int i) const {
    ProfiBus_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<ProfiBus_TrigObjWidget*>(o->editor()) : nullptr;
}

void ProfiBus_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("ProfiBus_Trigger"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(838, 704);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(groupBox_3);
    raUART_Port = new QRadioButton(QStringLiteral("UART TX Port"), groupBox_3);
    raLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    auto* chRow = new QHBoxLayout;
    lbCH = new QLabel(QStringLiteral("CH"), groupBox_3);
    spCH = new QSpinBox(groupBox_3);
    chRow->addWidget(lbCH);
    chRow->addWidget(spCH, 1);
    gc->addWidget(raUART_Port);
    gc->addWidget(raLaPort);
    gc->addLayout(chRow);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Option"), this);
    auto* go = new QVBoxLayout(groupBox);
    cbInput = new QComboBox(groupBox);
    go->addWidget(cbInput);
    groupBox_2 = new QGroupBox(QStringLiteral("Data Rate"), groupBox);
    auto* gr = new QHBoxLayout(groupBox_2);
    cbDataRate = new QComboBox(groupBox_2);
    cbDataRate->setEditable(true);
    cbDataRate->setMaxCount(10);
    cbDataRate->setMinimumContentsLength(8);
    cbDataRate->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    auto* bps = new QLabel(QStringLiteral("bps"), groupBox_2);
    bps->setAlignment(Qt::AlignCenter);
    bps->setObjectName(QStringLiteral("label"));
    gr->addWidget(cbDataRate);
    gr->addWidget(bps);
    go->addWidget(groupBox_2);
    left->addWidget(groupBox);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStartFrame = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckEndFrame = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    ckChkSumErr = new QCheckBox(QStringLiteral("Chksum Error"), gbSimpleTrig);
    ckSDErr = new QCheckBox(QStringLiteral("SD Error"), gbSimpleTrig);
    ckEDErr = new QCheckBox(QStringLiteral("ED Error"), gbSimpleTrig);
    ckLEErr = new QCheckBox(QStringLiteral("LE Error"), gbSimpleTrig);
    ckDASAErr = new QCheckBox(QStringLiteral("DA/SA Error"), gbSimpleTrig);
    ckParityErr = new QCheckBox(QStringLiteral("Parity Error"), gbSimpleTrig);
    for (QCheckBox* c :
         {ckStartFrame, ckEndFrame, ckChkSumErr, ckSDErr, ckEDErr, ckLEErr, ckDASAErr, ckParityErr})
        gs->addWidget(c);
    gbParity = new QGroupBox(QStringLiteral("Parity Setting"), gbSimpleTrig);
    auto* gp = new QHBoxLayout(gbParity);
    cbParitySel = new QComboBox(gbParity);
    gp->addWidget(cbParitySel);
    gs->addWidget(gbParity);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(650, 561);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, false);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raUART_Port, "raUART_Port"},
        {raLaPort, "raLaPort"},
        {lbCH, "lbCH"},
        {spCH, "spCH"},
        {groupBox, "groupBox"},
        {cbInput, "cbInput"},
        {groupBox_2, "groupBox_2"},
        {cbDataRate, "cbDataRate"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStartFrame, "ckStartFrame"},
        {ckEndFrame, "ckEndFrame"},
        {ckChkSumErr, "ckChkSumErr"},
        {ckSDErr, "ckSDErr"},
        {ckEDErr, "ckEDErr"},
        {ckLEErr, "ckLEErr"},
        {ckDASAErr, "ckDASAErr"},
        {ckParityErr, "ckParityErr"},
        {gbParity, "gbParity"},
        {cbParitySel, "cbParitySel"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int ProfiBus_Trigger::commandSize() {
    return ProfiBus_ClauseStruct::commandSize();
}

quint8* ProfiBus_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

bool ProfiBus_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    ProfiBus_ClauseStruct& m = *m_pModel;
    using P = ProfiBus_ClauseStruct;
    const std::pair<QCheckBox*, quint8> frame[] = {
        {ckDASAErr, P::DaSaError},   {ckEDErr, P::EdError},           {ckLEErr, P::LeError},
        {ckSDErr, P::SdError},       {ckChkSumErr, P::ChecksumError}, {ckStartFrame, P::StartOfFrame},
        {ckEndFrame, P::EndOfFrame},
    };
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spCH->value());
        m.fPortMapping = raUART_Port->isChecked();
        quint8 flags = m.frameFlags & P::SpareFrame;
        for (const auto& f : frame)
            flags |= f.first->isChecked() ? f.second : 0;
        m.frameFlags = flags;
        m.lineFlags = quint8((ckParityErr->isChecked() ? P::ParityError : 0) |
                             (cbInput->currentIndex() == 1 ? P::StartBitHigh : 0) |
                             (cbParitySel->currentIndex() != 0 ? P::OddParity : 0));
        m.bitRate = UART_Trigger::parseBaudRate(cbDataRate->currentText());
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    spCH->setValue(m.channel(0));
    for (const auto& f : frame)
        f.first->setChecked(m.frameFlags & f.second);
    ckParityErr->setChecked(m.lineFlags & P::ParityError);
    cbInput->setCurrentIndex((m.lineFlags & P::StartBitHigh) ? 1 : 0);
    cbParitySel->setCurrentIndex((m.lineFlags & P::OddParity) ? 1 : 0);
    cbDataRate->setEditText(QString::number(m.bitRate));
    const bool port = m.isPortMapping() || m.block().bytes()[kPortFlagOffset] != 0;
    raUART_Port->setChecked(port);
    raLaPort->setChecked(!port);
    copySampleClock(true, callerBlock());
    updateControls();
    return true;
}

void ProfiBus_Trigger::writeDefaults(TRIG* block, bool port) {
    ProfiBus_ClauseStruct::writeDefaults(block, port);
}

void ProfiBus_Trigger::recomputeTiming() {
    ProfiBus_ClauseStruct::recomputeBitTiming(callerBlock());
}

bool ProfiBus_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList ProfiBus_Trigger::portNames() {
    return ProfiBus_ClauseStruct::portNames();
}

int ProfiBus_Trigger::mappingBegin() {
    return ProfiBus_ClauseStruct::channelMapBegin();
}

void ProfiBus_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord,
                                         bool portFlag, const quint8* paSettings, int paSettingsLength) {
    quint16 channel = 0;
    if (channelList && channelList[0] >= 0)
        channel = quint16(channelList[0]);
    ProfiBus_ClauseStruct::writeProtocolDefaults(block, &channel, int(qMin<quint32>(channelWord, INT_MAX)),
                                                 portFlag ? 1 : 0, paSettings, paSettingsLength);
}

void ProfiBus_Trigger::updateControls() {
    const bool la = !raUART_Port->isChecked();
    spCH->setEnabled(la);
    lbCH->setEnabled(la);
    // The parity choice is kept while it is not used.
    const bool parity = ckParityErr->isChecked();
    cbParitySel->setEnabled(parity);
    gbParity->setEnabled(parity);
}

void ProfiBus_Trigger::on_bnDefault_clicked() {
    spCH->setValue(0);
    for (QCheckBox* c :
         {ckDASAErr, ckEDErr, ckLEErr, ckParityErr, ckSDErr, ckChkSumErr, ckStartFrame, ckEndFrame})
        c->setChecked(false);
    cbDataRate->setCurrentIndex(0);
    cbInput->setCurrentIndex(0);
    cbParitySel->setCurrentIndex(0);
    resetClause();
    updateControls();
}

void ProfiBus_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void ProfiBus_Trigger::on_bnCancel_clicked() {
    reject();
}

void ProfiBus_Trigger::on_ckParityErr_clicked() {
    updateControls();
}

void ProfiBus_Trigger::on_raUART_Port_clicked() {
    updateControls();
}

void ProfiBus_Trigger::on_raLaPort_clicked() {
    updateControls();
}
