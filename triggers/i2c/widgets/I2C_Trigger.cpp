/*
 * Runs the I2C trigger dialog: the controls edit a clause model, and syncBlock() carries the state
 * between controls, model and the caller's trigger block in either direction. Two sub-dialogs, for
 * clock stretching and timing violations, bypass the controls and are handed the model or a part
 * of it directly. Clock stretching is therefore split: its on/off box is copied by syncBlock(),
 * while its detailed options live in the model and are cleared there when the box is switched off.
 */
#include "triggers/i2c/widgets/I2C_Trigger.h"

#include "resources/MainIcons.h"
#include "triggers/i2c/I2C_ClauseStruct.h"
#include "triggers/i2c/widgets/I2C_TrigObjWidget.h"
#include "triggers/i2c/widgets/SetI2CTimingViolationDlg.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
#include "triggers/widgets/TriggerButtonRow.h"
#include "triggers/widgets/ObjectNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// An optional replacement for showing sub-dialogs. While it is empty they run modally through
// exec(); once set, it receives the dialog and supplies the result code.
std::function<int(QDialog*)> I2C_Trigger::runSubDialog;

namespace {
constexpr int kI2CTriggerType = 9;

// A parent that is not a widget casts to null, so the dialog is then created without one.
ClauseTriggerEditor* makeI2CTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new I2C_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}

int runDialog(QDialog* dlg) {
    return I2C_Trigger::runSubDialog ? I2C_Trigger::runSubDialog(dlg) : dlg->exec();
}
} // namespace

void I2C_Trigger::install() {
    registerClauseTriggerEditor(kI2CTriggerType, &makeI2CTrigger);
}

// A channel count below 1 is treated as 1, which keeps the highest selectable channel at 0 or
// above.
I2C_Trigger::I2C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    // Conditions receive their editor when they are built, so the factory is registered before the
    // model is created.
    I2C_TrigObjWidget::install();
    m_pModel = new I2C_ClauseStruct(block);
    setClauseModel(m_pModel);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    // The limits must be in place before syncBlock(false) sets the values, because a spin box
    // clamps to its range. With 8 channels, a stored channel 9 would be shown as 7.
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    syncBlock(false);
    // Defaults are applied only when the loaded block holds no clause, so an existing setup is not
    // overwritten.
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    // syncBlock() checks the box without emitting clicked(), so its slot has not run. The button
    // state and the clearing of unused options are done here instead.
    bnClkStretching->setEnabled(m_pModel->fClkStretching);
    if (!m_pModel->fClkStretching)
        clearStretchOptions();
    setOkButton(bnOK);
}

// The base class must drop its pointer first, as its own destructor runs after the model has been
// deleted.
I2C_Trigger::~I2C_Trigger() {
    setClauseModel(nullptr);
    delete m_pModel;
}

void I2C_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("I2C_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(1010, 680);
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    raI2CPort = new QRadioButton(QStringLiteral("I2C Port"), groupBox_3);
    raLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    lbSCK = new QLabel(QStringLiteral("SCK"), groupBox_3);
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

    bnTimingViolation = new QPushButton(QStringLiteral("Timing Violation"), this);
    left->addWidget(bnTimingViolation);
    auto* stretch = new QHBoxLayout;
    ckClkStretching = new QCheckBox(QStringLiteral("Clock Stretching"), this);
    bnClkStretching = new QToolButton(this);
    bnClkStretching->setText(QStringLiteral("..."));
    bnClkStretching->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BN_ADV.png")));
    stretch->addWidget(ckClkStretching);
    stretch->addWidget(bnClkStretching);
    left->addLayout(stretch);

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
    gbClauseTrig->setMinimumSize(790, 600);
    body->addWidget(gbClauseTrig, 1);
    top->addLayout(body, 1);

    // Fills bnDefault, bnOK and bnCancel through their addresses; the name table below copies
    // those pointers, so the order is fixed.
    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, false);
    top->addLayout(buttons);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raI2CPort, "raI2CPort"},
        {raLaPort, "raLaPort"},
        {lbSCK, "lbSCK"},
        {spSCK, "spSCK"},
        {lbSDA, "lbSDA"},
        {spSDA, "spSDA"},
        {bnTimingViolation, "bnTimingViolation"},
        {ckClkStretching, "ckClkStretching"},
        {bnClkStretching, "bnClkStretching"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStart, "ckStart"},
        {ckRStart, "ckRStart"},
        {ckStop, "ckStop"},
        {ckACK, "ckACK"},
        {ckNACK, "ckNACK"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    // Slots are connected by object name, so this must come after setObjectNames() and after each
    // control has been created.
    QMetaObject::connectSlotsByName(this);
}

int I2C_Trigger::commandSize() {
    return kI2CCommandSize;
}

// Gives null without a model; otherwise the model encodes the command from the caller's block and
// the channel mapping.
quint8* I2C_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

bool I2C_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    I2C_ClauseStruct& m = *m_pModel;
    // The model has to be complete before encodeProtocol(true), and encoded before copyTrigOut()
    // hands the result to the caller's block. Channel 0 is the clock and channel 1 the data line.
    if (toBlock) {
        applyClauseView(true);
        m.fI2CPort = raI2CPort->isChecked();
        m.setChannel(0, spSCK->value());
        m.setChannel(1, spSDA->value());
        m.fStart = ckStart->isChecked();
        m.fRepeatStart = ckRStart->isChecked();
        m.fStop = ckStop->isChecked();
        m.fAck = ckACK->isChecked();
        m.fNack = ckNACK->isChecked();
        m.fClkStretching = ckClkStretching->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    // The model is decoded before the controls read it. Spin box values outside the range set in
    // the constructor are clamped on display.
    m.encodeProtocol(false);
    applyClauseView(false);
    // Setting both buttons covers either direction: Qt ignores unchecking the active button of an
    // exclusive group, so the switch happens when the other one is checked.
    raI2CPort->setChecked(m.fI2CPort);
    raLaPort->setChecked(!m.fI2CPort);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    ckStart->setChecked(m.fStart);
    ckRStart->setChecked(m.fRepeatStart);
    ckStop->setChecked(m.fStop);
    ckACK->setChecked(m.fAck);
    ckNACK->setChecked(m.fNack);
    ckClkStretching->setChecked(m.fClkStretching);
    updatePortControls();
    return true;
}

void I2C_Trigger::writeDefaults(TRIG* block, bool port) {
    I2C_ClauseStruct::writeDefaults(block, port);
}

void I2C_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                    const quint8*, int) {
    I2C_ClauseStruct::writeDefaultsFrom(block, channelList, portFlag);
}

// Reads the model, not the radio button, so a click on "I2C Port" counts only after
// syncBlock(true) has copied it.
bool I2C_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->fI2CPort;
}

// The order follows the model's channel indexes: 0 for the clock, 1 for data.
QStringList I2C_Trigger::portNames() {
    return {QStringLiteral("SCL"), QStringLiteral("SDA")};
}

void I2C_Trigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
}

// Switches off the three stretching checks but leaves any other stretching settings in place.
// Without a model it does nothing.
void I2C_Trigger::clearStretchOptions() {
    if (!m_pModel)
        return;
    m_pModel->clkStretch.fClkStretchTrig = false;
    m_pModel->clkStretch.fTimeoutCheck = false;
    m_pModel->clkStretch.fViolationCheck = false;
}

// Returns the form to LA channels 0 and 1 with all events off. The stretching options are cleared
// in the model at once, since no control on this form holds them; the other controls wait for
// syncBlock(true).
void I2C_Trigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    raI2CPort->setChecked(false);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK, ckClkStretching})
        c->setChecked(false);
    bnClkStretching->setEnabled(false);
    clearStretchOptions();
    updatePortControls();
    resetClause();
}

// Collecting comes before accept(), so the states are ready when the dialog closes; Cancel closes
// it without collecting.
void I2C_Trigger::on_bnOK_clicked() {
    collectStates();
    accept();
}

void I2C_Trigger::on_bnCancel_clicked() {
    reject();
}

void I2C_Trigger::on_raLaPort_clicked() {
    updatePortControls();
}

void I2C_Trigger::on_raI2CPort_clicked() {
    updatePortControls();
}

// Only user clicks arrive here, as setChecked() does not emit clicked(). The on/off flag itself
// reaches the model later, through syncBlock(true).
void I2C_Trigger::on_ckClkStretching_clicked(bool checked) {
    bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void I2C_Trigger::on_bnClkStretching_clicked() {
    if (!m_pModel)
        return;
    // The sub-dialog works on the model's own stretching settings through the pointer, so the
    // result code is not needed here. It is deleted explicitly, because as a child it would
    // otherwise stay alive until this dialog is destroyed, one more for each click.
    auto* dlg = new cSetClkStretchingDlg(&m_pModel->clkStretch, 0, this);
    dlg->setWindowTitle(QStringLiteral("Clock Stretching Settings"));
    runDialog(dlg);
    delete dlg;
}

void I2C_Trigger::on_bnTimingViolation_clicked() {
    if (!m_pModel)
        return;
    // This sub-dialog is given the whole model instead of one part, and is likewise deleted as
    // soon as it has run.
    auto* dlg = new SetI2CTimingViolationDlg(m_pModel, this);
    dlg->setWindowTitle(QStringLiteral("Timing Violation Settings"));
    runDialog(dlg);
    delete dlg;
}
