/*
 * Runs the HID over I2C trigger dialog, keeping three layers in step: the controls, the clause
 * model and the caller's trigger block. The constructor builds the form, creates the model and
 * loads the block through syncBlock(false); syncBlock(true) takes the same route back, from
 * controls to model to block. The command bytes are built by the model, while defaults, port names
 * and sizes come from the shared SMBus family code. The form must exist before the model is
 * synced, because syncBlock() reads and writes the controls directly.
 */
#include "triggers/hid_i2c/widgets/HIDoverI2C_Trigger.h"

#include "resources/MainIcons.h"
#include "triggers/hid_i2c/HIDoverI2C_ClauseStruct.h"
#include "triggers/hid_i2c/widgets/HIDoverI2C_TrigObjWidget.h"
#include "triggers/widgets/TriggerButtonRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A parent that is not a widget casts to null, which leaves the dialog without a parent. The flag
// argument is not used, and the reserved constructor argument is passed as 0.
ClauseTriggerEditor* makeHIDTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new HIDoverI2C_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}
} // namespace

void HIDoverI2C_Trigger::install() {
    registerClauseTriggerEditor(kHIDoverI2CTriggerType, &makeHIDTrigger);
}

// The channel count is raised to at least 1, so the spin box range is never reversed: a count of 0
// gives the range 0 to 0.
HIDoverI2C_Trigger::HIDoverI2C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    // The condition editor has to be registered before the model is created, since only conditions
    // built afterwards get it.
    HIDoverI2C_TrigObjWidget::install();
    m_pModel = new HIDoverI2C_ClauseStruct(block);
    setClauseModel(m_pModel);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    // The ranges come before the sync because a spin box clamps what it is given. With 16 channels
    // the range is 0 to 15, and a stored channel 20 would be shown as 15.
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    syncBlock(false);
    // A block that holds no clause starts from the same state as a press of Default.
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    setOkButton(bnOK);
}

// The base class lets go of the model before it is deleted, because the base destructor runs after
// this one and must not find a dangling pointer.
HIDoverI2C_Trigger::~HIDoverI2C_Trigger() {
    setClauseModel(nullptr);
    delete m_pModel;
}

void HIDoverI2C_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("HIDoverI2C_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(796, 620);
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    raI2CPort = new QRadioButton(QStringLiteral("I2C Port"), groupBox_3);
    raLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    lbSCK = new QLabel(QStringLiteral("SCL"), groupBox_3);
    spSCK = new QSpinBox(groupBox_3);
    lbSDA = new QLabel(QStringLiteral("SDA"), groupBox_3);
    spSDA = new QSpinBox(groupBox_3);
    gc->addWidget(raI2CPort, 0, 0, 1, 2);
    gc->addWidget(raLaPort, 1, 0, 1, 2);
    gc->addWidget(lbSCK, 2, 0);
    gc->addWidget(spSCK, 2, 1);
    gc->addWidget(lbSDA, 3, 0);
    gc->addWidget(spSDA, 3, 1);
    left->addWidget(groupBox_3);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStart = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckRStart = new QCheckBox(QStringLiteral("Repeat Start"), gbSimpleTrig);
    ckStop = new QCheckBox(QStringLiteral("Stop of frame"), gbSimpleTrig);
    ckACK = new QCheckBox(QStringLiteral("ACK"), gbSimpleTrig);
    ckNACK = new QCheckBox(QStringLiteral("NACK"), gbSimpleTrig);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setMinimumSize(600, 540);
    body->addWidget(gbClauseTrig, 1);
    top->addLayout(body, 1);

    // The helper fills the three button pointers through their addresses, so it must run before
    // the name table below copies them.
    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, false);
    top->addLayout(buttons);

    // These names are what connectSlotsByName() matches against, so bnOK here and
    // on_bnOK_clicked() must agree. A renamed entry would silently leave its button without a
    // slot, apart from a runtime warning.
    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"}, {raI2CPort, "raI2CPort"},
        {raLaPort, "raLaPort"},     {lbSCK, "lbSCK"},
        {spSCK, "spSCK"},           {lbSDA, "lbSDA"},
        {spSDA, "spSDA"},           {gbSimpleTrig, "gbSimpleTrig"},
        {ckStart, "ckStart"},       {ckRStart, "ckRStart"},
        {ckStop, "ckStop"},         {ckACK, "ckACK"},
        {ckNACK, "ckNACK"},         {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},   {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    for (const auto& n : names)
        n.first->setObjectName(QString::fromLatin1(n.second));
    QMetaObject::connectSlotsByName(this);
}

int HIDoverI2C_Trigger::commandSize() {
    return SMBusFamilyClause::commandSize();
}

// Returns null when there is no model. Otherwise the model builds the bytes from the caller's
// block and the base class's channel mapping.
quint8* HIDoverI2C_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

// Copies the dialog state in the direction given by toBlock, and returns false only when there is
// no model.
bool HIDoverI2C_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    HIDoverI2C_ClauseStruct& m = *m_pModel;
    if (toBlock) {
        // When storing, the clause view and the controls go into the model first.
        // encodeProtocol(true) and copyTrigOut() must follow, or the block would receive the
        // model's previous values.
        applyClauseView(true);
        m.fI2cPort = raI2CPort->isChecked();
        m.setChannel(0, spSCK->value());
        m.setChannel(1, spSDA->value());
        m.fStart = ckStart->isChecked();
        m.fRepeatStart = ckRStart->isChecked();
        m.fStop = ckStop->isChecked();
        m.fAck = ckACK->isChecked();
        m.fNack = ckNACK->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    // When loading, the order is reversed: the model is decoded first, as the controls below are
    // filled from its fields.
    m.encodeProtocol(false);
    applyClauseView(false);
    // Both radio buttons are set because Qt ignores unchecking the active button of an exclusive
    // group. If the port was active and fI2cPort is false, the first call has no effect and the
    // second one switches.
    raI2CPort->setChecked(m.fI2cPort);
    raLaPort->setChecked(!m.fI2cPort);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    ckStart->setChecked(m.fStart);
    ckRStart->setChecked(m.fRepeatStart);
    ckStop->setChecked(m.fStop);
    ckACK->setChecked(m.fAck);
    ckNACK->setChecked(m.fNack);
    // The direction flag is the opposite of toBlock: true when loading, false when storing.
    copySampleClock(true, callerBlock());
    // setChecked() does not emit clicked(), so the radio button slots have not run and the channel
    // controls must be updated here.
    updatePortControls();
    return true;
}

void HIDoverI2C_Trigger::writeDefaults(TRIG* block, bool port) {
    SMBusFamilyClause::writeDefaults(block, port);
}

// A null channel list falls back to channels 0 and 1; any other list must hold at least two
// entries. Values are converted to unsigned, so -1 would be passed on as 65535.
void HIDoverI2C_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                           const quint8*, int) {
    const quint16 c[2] = {channelList ? quint16(channelList[0]) : quint16(0),
                          channelList ? quint16(channelList[1]) : quint16(1)};
    SMBusFamilyClause::writeProtocolDefaults(block, c, portFlag);
}

bool HIDoverI2C_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList HIDoverI2C_Trigger::portNames() {
    return SMBusFamilyClause::portNames();
}

int HIDoverI2C_Trigger::mappingBegin() {
    return SMBusFamilyClause::channelMapBegin();
}

// The channel numbers matter only for LA channels, so their controls are disabled while the
// dedicated port is chosen.
void HIDoverI2C_Trigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
}

// Channels 0 and 1 match what writeDefaultsFrom() uses without a list. The controls changed here
// reach the model only through the next syncBlock(true).
void HIDoverI2C_Trigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    raI2CPort->setChecked(false);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        c->setChecked(false);
    updatePortControls();
    resetClause();
}

// The states are gathered before accept(), so they are in place when the caller sees the dialog
// close. Cancel skips this step.
void HIDoverI2C_Trigger::on_bnOK_clicked() {
    collectStates();
    accept();
}

void HIDoverI2C_Trigger::on_bnCancel_clicked() {
    reject();
}

void HIDoverI2C_Trigger::on_raLaPort_clicked() {
    updatePortControls();
}

void HIDoverI2C_Trigger::on_raI2CPort_clicked() {
    updatePortControls();
}
