#include "widgets/triggers/lin/LIN_Trigger.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"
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
constexpr int kLINTriggerType = 11;

ClauseTriggerEditor* makeLINTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new LIN_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}
} // namespace

void LIN_Trigger::install() {
    registerClauseTriggerEditor(kLINTriggerType, &makeLINTrigger);
}

LIN_Trigger::LIN_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    LIN_TrigObjWidget::install();
    m_pModel = new LIN_ClauseStruct(block);
    setClauseModel(m_pModel);
    spCH->setRange(0, m_iChannelCount - 1);
    for (int rate : {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000})
        cbDataRate->addItem(QString::number(rate));
    // The first item runs the version slot: every condition starts as LIN 1.3.
    cbLinVersion->addItems({QStringLiteral("LIN 1.3"), QStringLiteral("LIN 2.2/2.1")});
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this,
            [this] { UART_Trigger::checkBaudRate(this, cbDataRate); });
    setOkButton(bnOK);
    UART_Trigger::checkBaudRate(this, cbDataRate);
}

LIN_Trigger::~LIN_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

LIN_TrigObjWidget* LIN_Trigger::conditionEditor(int i) const {
    LIN_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<LIN_TrigObjWidget*>(o->editor()) : nullptr;
}

void LIN_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("LIN_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(810, 620);
    const QFont controls(QStringLiteral("Arial"), 10);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QHBoxLayout(groupBox_3);
    lbCH = new QLabel(QStringLiteral("CH"), groupBox_3);
    spCH = new QSpinBox(groupBox_3);
    gc->addWidget(lbCH);
    gc->addWidget(spCH, 1);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    auto* gr = new QHBoxLayout(groupBox);
    gr->setSpacing(5);
    cbDataRate = new QComboBox(groupBox);
    cbDataRate->setEditable(true);
    cbDataRate->setMaxCount(10);
    cbDataRate->setMinimumContentsLength(8);
    auto* bps = new QLabel(QStringLiteral("bps"), groupBox);
    bps->setAlignment(Qt::AlignCenter);
    bps->setObjectName(QStringLiteral("label"));
    gr->addWidget(cbDataRate);
    gr->addWidget(bps);
    left->addWidget(groupBox);

    cbLinVersion = new QComboBox(this);
    left->addWidget(cbLinVersion);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStartFrame = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckEndFrame = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    ckDataFrame = new QCheckBox(QStringLiteral("Data frame"), gbSimpleTrig);
    ckWakeUpFrame = new QCheckBox(QStringLiteral("Wake up frame"), gbSimpleTrig);
    ckSyncFrame = new QCheckBox(QStringLiteral("Sync frame"), gbSimpleTrig);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckWakeUpFrame, ckSyncFrame})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);

    groupBox_4 = new QGroupBox(QStringLiteral("Error Trigger"), this);
    auto* ge = new QVBoxLayout(groupBox_4);
    ckSyncError = new QCheckBox(QStringLiteral("Sync error"), groupBox_4);
    ckParityError = new QCheckBox(QStringLiteral("Parity error"), groupBox_4);
    ckStopError = new QCheckBox(QStringLiteral("Stop bit error"), groupBox_4);
    ckChkSumError = new QCheckBox(QStringLiteral("Checksum error"), groupBox_4);
    for (QCheckBox* c : {ckSyncError, ckParityError, ckStopError, ckChkSumError})
        ge->addWidget(c);
    groupBox_2 = new QGroupBox(QStringLiteral("Checksum mode"), groupBox_4);
    auto* gk = new QHBoxLayout(groupBox_2);
    raClassic = new QRadioButton(QStringLiteral("Classic"), groupBox_2);
    raEnhanced = new QRadioButton(QStringLiteral("Enhanced"), groupBox_2);
    gk->addWidget(raClassic);
    gk->addWidget(raEnhanced);
    ge->addWidget(groupBox_2);
    left->addWidget(groupBox_4);
    left->addStretch();
    body->addLayout(left);
    for (QWidget* w : std::initializer_list<QWidget*>{
             groupBox_3, lbCH, groupBox, bps, gbSimpleTrig, ckStartFrame, ckEndFrame, ckDataFrame,
             ckWakeUpFrame, ckSyncFrame, groupBox_4, ckSyncError, ckParityError, ckStopError, ckChkSumError,
             groupBox_2, raClassic, raEnhanced})
        w->setFont(controls);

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
        {lbCH, "lbCH"},
        {spCH, "spCH"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {cbLinVersion, "cbLinVersion"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStartFrame, "ckStartFrame"},
        {ckEndFrame, "ckEndFrame"},
        {ckDataFrame, "ckDataFrame"},
        {ckWakeUpFrame, "ckWakeUpFrame"},
        {ckSyncFrame, "ckSyncFrame"},
        {groupBox_4, "groupBox_4"},
        {ckSyncError, "ckSyncError"},
        {ckParityError, "ckParityError"},
        {ckStopError, "ckStopError"},
        {ckChkSumError, "ckChkSumError"},
        {groupBox_2, "groupBox_2"},
        {raClassic, "raClassic"},
        {raEnhanced, "raEnhanced"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int LIN_Trigger::commandSize() {
    return LIN_ClauseStruct::commandSize();
}

quint8* LIN_Trigger::buildCommand() {
    return LIN_ClauseStruct::buildCommand(callerBlock(), &m_channels);
}

bool LIN_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    LIN_ClauseStruct& m = *m_pModel;
    using L = LIN_ClauseStruct;
    const std::pair<QCheckBox*, quint8> events[] = {
        {ckStartFrame, L::StartOfFrame}, {ckEndFrame, L::EndOfFrame},       {ckSyncFrame, L::SyncFrame},
        {ckDataFrame, L::DataFrame},     {ckWakeUpFrame, L::WakeUpFrame},   {ckSyncError, L::SyncError},
        {ckParityError, L::ParityError}, {ckChkSumError, L::ChecksumError},
    };
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spCH->value());
        m.bitRate = UART_Trigger::parseBaudRate(cbDataRate->currentText());
        quint8 flags = 0;
        for (const auto& e : events)
            flags |= e.first->isChecked() ? e.second : 0;
        m.eventFlags = flags;
        m.optionFlags = quint8((ckStopError->isChecked() ? L::StopBitError : 0) |
                               (raEnhanced->isChecked() ? L::EnhancedChecksum : 0));
        m.fLin2x = cbLinVersion->currentIndex() == 1;
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    spCH->setValue(m.channel(0));
    for (const auto& e : events)
        e.first->setChecked(m.eventFlags & e.second);
    ckStopError->setChecked(m.optionFlags & L::StopBitError);
    const bool enhanced = m.optionFlags & L::EnhancedChecksum;
    raEnhanced->setChecked(enhanced);
    raClassic->setChecked(!enhanced);
    // The editors follow the block's version even where the index does not
    // change.
    const int version = m.fLin2x ? 1 : 0;
    {
        const QSignalBlocker block(cbLinVersion);
        cbLinVersion->setCurrentIndex(version);
    }
    on_cbLinVersion_currentIndexChanged(version);
    cbDataRate->setEditText(QString::number(m.bitRate));
    copySampleClock(true, callerBlock());
    return true;
}

void LIN_Trigger::writeDefaults(TRIG* block, bool port) {
    LIN_ClauseStruct::writeDefaults(block, port);
}

void LIN_Trigger::recomputeTiming() {
    LIN_ClauseStruct::recomputeBitTiming(callerBlock());
}

bool LIN_Trigger::mappingEnabled() {
    return LIN_ClauseStruct::isPortMapping();
}

QStringList LIN_Trigger::portNames() {
    return LIN_ClauseStruct::portNames();
}

int LIN_Trigger::mappingBegin() {
    return LIN_ClauseStruct::channelMapBegin();
}

void LIN_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord,
                                    bool portFlag, const quint8* paSettings, int paSettingsLength) {
    quint16 channel = 0;
    if (channelList && channelList[0] >= 0)
        channel = quint16(channelList[0]);
    LIN_ClauseStruct::writeProtocolDefaults(block, &channel, int(qMin<quint32>(channelWord, INT_MAX)),
                                            portFlag ? 1 : 0, paSettings, paSettingsLength);
}

void LIN_Trigger::on_bnDefault_clicked() {
    cbDataRate->setEditText(QStringLiteral("9600"));
    raClassic->setChecked(true);
    spCH->setValue(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckWakeUpFrame, ckSyncFrame, ckSyncError,
                         ckParityError, ckStopError, ckChkSumError})
        c->setChecked(false);
    resetClause();
}

void LIN_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void LIN_Trigger::on_bnCancel_clicked() {
    reject();
}

void LIN_Trigger::on_cbLinVersion_currentIndexChanged(int index) {
    if (!m_pModel)
        return;
    for (int i = 0; i < kLINCondCount; ++i) {
        LIN_TrigObj* o = m_pModel->condition(i);
        if (!o)
            continue;
        o->fLin2x = index == 1;
        if (auto* e = dynamic_cast<LIN_TrigObjWidget*>(o->editor()))
            e->updateEnabled();
    }
}
