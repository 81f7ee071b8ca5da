/*
 * Common dialog for the SMBus family of triggers: channel or port choice, simple trigger flags,
 * optional clock stretching and the clause view. Construction takes two stages. The constructor
 * only builds and connects the form; a model must then be handed over with setFamilyModel before
 * finishConstruction loads the block into the controls. After that syncBlock carries settings both
 * ways between controls, model and caller's block, calling protocolToModel or protocolFromModel
 * for the protocol's own part. The clock-stretching controls may be absent, so code that runs
 * later tests their pointers first.
 */
#include "triggers/smbus/widgets/SMBusFamilyTrigger.h"

#include "resources/MainIcons.h"
#include "triggers/smbus/SMBusFamilyClause.h"
#include "triggers/widgets/TriggerButtonRow.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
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

std::function<int(QDialog*)> SMBusFamilyTrigger::runSubDialog;

// Needs no model yet: nothing here reads the block or sets a value. The clock and data captions
// come from the caller, and the stretch mode is kept for the sub-dialog. A channel count below 1
// is raised to 1 to keep the spin box ranges valid.
SMBusFamilyTrigger::SMBusFamilyTrigger(TRIG* block, int channelCount, QWidget* parent,
                                       const QString& clockName, const QString& dataName, int clkStretchMode)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)),
      m_iClkStretchMode(clkStretchMode) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    initMainIconResources();
    setWindowTitle(tr("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    m_pLeft = new QVBoxLayout;

    groupBox_3 = new QGroupBox(tr("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    raI2CPort = new QRadioButton(tr("I2C Port"), groupBox_3);
    raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
    lbSCK = new QLabel(clockName, groupBox_3);
    spSCK = new QSpinBox(groupBox_3);
    lbSDA = new QLabel(dataName, groupBox_3);
    spSDA = new QSpinBox(groupBox_3);
    gc->addWidget(raI2CPort, 0, 0, 1, 3);
    gc->addWidget(raLaPort, 1, 0, 1, 3);
    gc->setColumnMinimumWidth(0, 20);
    gc->addWidget(lbSCK, 2, 1);
    gc->addWidget(spSCK, 2, 2);
    gc->addWidget(lbSDA, 3, 1);
    gc->addWidget(spSDA, 3, 2);
    m_pLeft->addWidget(groupBox_3);

    // When this row is left out, syncBlock and finishConstruction find null pointers here and skip
    // the controls, so both pointers must be null unless they are created in this block.
    if (hasClkStretching()) {
        auto* stretch = new QHBoxLayout;
        ckClkStretching = new QCheckBox(tr("Clock Stretching"), this);
        bnClkStretching = new QToolButton(this);
        bnClkStretching->setText(QStringLiteral("..."));
        bnClkStretching->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BN_ADV.png")));
        stretch->addWidget(ckClkStretching);
        stretch->addWidget(bnClkStretching);
        m_pLeft->addLayout(stretch);
    }

    gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStart = new QCheckBox(tr("Start of frame"), gbSimpleTrig);
    ckRStart = new QCheckBox(tr("Repeat Start"), gbSimpleTrig);
    ckStop = new QCheckBox(tr("Stop of frame"), gbSimpleTrig);
    ckACK = new QCheckBox(tr("ACK"), gbSimpleTrig);
    ckNACK = new QCheckBox(tr("NACK"), gbSimpleTrig);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        gs->addWidget(c);
    m_pLeft->addWidget(gbSimpleTrig);
    m_pLeft->addStretch();
    body->addLayout(m_pLeft);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(631, 560);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    // Sets the three button pointers, which the name table and the connections below both use.
    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    // The table copies the pointers, so it has to stand after the last control is created. Without
    // the clock-stretching row two of its entries hold no widget.
    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raI2CPort, "raI2CPort"},
        {raLaPort, "raLaPort"},
        {lbSCK, "lbSCK"},
        {spSCK, "spSCK"},
        {lbSDA, "lbSDA"},
        {spSDA, "spSDA"},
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

    // Connected here rather than by name: a form without the clock-stretching
    // row would leave two of these slots without their controls.
    connect(bnOK, &QPushButton::clicked, this, &SMBusFamilyTrigger::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &SMBusFamilyTrigger::on_bnCancel_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &SMBusFamilyTrigger::on_bnDefault_clicked);
    connect(raI2CPort, &QRadioButton::clicked, this, &SMBusFamilyTrigger::on_raI2CPort_clicked);
    connect(raLaPort, &QRadioButton::clicked, this, &SMBusFamilyTrigger::on_raLaPort_clicked);
    if (hasClkStretching()) {
        connect(ckClkStretching, &QCheckBox::clicked, this, &SMBusFamilyTrigger::on_ckClkStretching_clicked);
        connect(bnClkStretching, &QToolButton::clicked, this,
                &SMBusFamilyTrigger::on_bnClkStretching_clicked);
    }
}

SMBusFamilyTrigger::~SMBusFamilyTrigger() {
    // Detaches the base class first, since its destructor runs after this one and must not find a
    // pointer to a deleted model.
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pFamily;
}

// Takes ownership, as the destructor deletes the model. Call it once and before
// finishConstruction: a model set earlier is not freed here. The base class gets the same object
// as its clause model, so both pointers have to change together.
void SMBusFamilyTrigger::setFamilyModel(SMBusFamilyClause* model) {
    m_pFamily = model;
    setClauseModel(model);
}

// Second stage of construction; it uses the model without a null test, so setFamilyModel must have
// run. The spin box ranges come before the load because setValue clamps to them: with 16 channels
// a stored 20 would show as 15.
void SMBusFamilyTrigger::finishConstruction() {
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    syncBlock(false);
    // A block without a clause gives no usable settings, so what syncBlock just loaded is replaced
    // by the defaults.
    if (!m_pFamily->isClauseSet()) {
        clearStretchOptions();
        on_bnDefault_clicked();
    }
    // Loading ticks the box with setChecked, which emits no clicked signal, so the button's state
    // is set here from the model.
    if (bnClkStretching)
        bnClkStretching->setEnabled(m_pFamily->fClkStretching);
    // With clock stretching off, option flags left over in the block are dropped so that a later
    // encode does not carry them along. Unticking the box by hand does the same.
    if (!m_pFamily->fClkStretching)
        clearStretchOptions();
    setOkButton(bnOK);
}

int SMBusFamilyTrigger::commandSize() {
    return SMBusFamilyClause::commandSize();
}

// Builds from the model and the caller's block, not from the controls, so edits on the form count
// only after syncBlock(true). Returns null while no model is set.
quint8* SMBusFamilyTrigger::buildCommand() {
    return m_pFamily ? m_pFamily->buildCommand(callerBlock(), &m_channels) : nullptr;
}

// Storing reads the controls into the model and encodes at the end; loading decodes first and then
// fills the controls. Each flag must appear in both halves, or it is lost on one of the two ways.
// Returns false without a model.
bool SMBusFamilyTrigger::syncBlock(bool toBlock) {
    if (!m_pFamily)
        return false;
    SMBusFamilyClause& m = *m_pFamily;
    if (toBlock) {
        applyClauseView(true);
        m.fI2cPort = raI2CPort->isChecked();
        m.setChannel(0, spSCK->value());
        m.setChannel(1, spSDA->value());
        m.fStart = ckStart->isChecked();
        m.fRepeatStart = ckRStart->isChecked();
        m.fStop = ckStop->isChecked();
        m.fAck = ckACK->isChecked();
        m.fNack = ckNACK->isChecked();
        // The protocol's own settings have to reach the model before encodeProtocol below; on
        // loading, protocolFromModel is called only after the decode for the same reason.
        protocolToModel();
        // The pointer test comes first, so a form without the clock-stretching row always stores
        // false here.
        m.fClkStretching = ckClkStretching && ckClkStretching->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    raI2CPort->setChecked(m.fI2cPort);
    // Needed besides the line above: Qt does not let the checked button of an exclusive group be
    // unchecked directly, so a change from I2C port to LA port takes effect through this call.
    raLaPort->setChecked(!m.fI2cPort);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    ckStart->setChecked(m.fStart);
    ckRStart->setChecked(m.fRepeatStart);
    ckStop->setChecked(m.fStop);
    ckACK->setChecked(m.fAck);
    ckNACK->setChecked(m.fNack);
    protocolFromModel();
    if (ckClkStretching)
        ckClkStretching->setChecked(m.fClkStretching);
    copySampleClock(true, callerBlock());
    // The calls to setChecked above do not trigger the radio button slots, so the channel controls
    // are enabled or disabled here.
    updatePortControls();
    return true;
}

void SMBusFamilyTrigger::writeDefaults(TRIG* block, bool port) {
    SMBusFamilyClause::writeDefaults(block, port);
}

// Takes up to two channels from the list and stops at the first negative entry, keeping 0 and 1
// for the rest: {5, -1} gives 5 and 1, {-1, 7} gives 0 and 1, and a null list gives 0 and 1.
// Because it stops there, a list closed by a negative entry is never read past its end.
void SMBusFamilyTrigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                           const quint8*, int) {
    quint16 channels[2] = {0, 1};
    for (int s = 0; channelList && s < 2 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    SMBusFamilyClause::writeProtocolDefaults(block, channels, portFlag);
}

bool SMBusFamilyTrigger::mappingEnabled() {
    return m_pFamily && m_pFamily->isPortMapping();
}

QStringList SMBusFamilyTrigger::portNames() {
    return SMBusFamilyClause::portNames();
}

int SMBusFamilyTrigger::mappingBegin() {
    return SMBusFamilyClause::channelMapBegin();
}

// Greys out the channel choice while the dedicated port is selected, without changing the numbers.
// It reads the LA button, so call it after the radio buttons are set.
void SMBusFamilyTrigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
}

// Switches off only these three flags; whatever else clkStretch holds stays as it is. It works on
// the model directly and touches no control.
void SMBusFamilyTrigger::clearStretchOptions() {
    if (!m_pFamily)
        return;
    m_pFamily->clkStretch.fClkStretchTrig = false;
    m_pFamily->clkStretch.fTimeoutCheck = false;
    m_pFamily->clkStretch.fViolationCheck = false;
}

// Checking the LA button also clears the I2C one, as the two are exclusive. With only one channel
// the data line's 1 is clamped to 0. The slots do not fire for these changes, hence the explicit
// updatePortControls.
void SMBusFamilyTrigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        c->setChecked(false);
    protocolDefaults();
    updatePortControls();
    resetClause();
}

void SMBusFamilyTrigger::on_bnOK_clicked() {
    // A disabled button emits no clicks, so this guards against the slot being called directly
    // while OK is not allowed.
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void SMBusFamilyTrigger::on_bnCancel_clicked() {
    reject();
}

void SMBusFamilyTrigger::on_raI2CPort_clicked() {
    updatePortControls();
}

void SMBusFamilyTrigger::on_raLaPort_clicked() {
    updatePortControls();
}

// Unticking clears the option flags in the model at once, whereas fClkStretching itself follows
// only at the next syncBlock(true). Ticking the box again does not bring the flags back; they have
// to be set anew in the sub-dialog.
void SMBusFamilyTrigger::on_ckClkStretching_clicked(bool checked) {
    if (bnClkStretching)
        bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void SMBusFamilyTrigger::on_bnClkStretching_clicked() {
    if (!m_pFamily || !hasClkStretching())
        return;
    // The sub-dialog gets a pointer to the model's own clkStretch, not a copy, so the model must
    // outlive it. That holds because the dialog is run modally and deleted before this slot
    // returns.
    auto* dlg = new cSetClkStretchingDlg(&m_pFamily->clkStretch, m_iClkStretchMode, this);
    dlg->setWindowTitle(tr("Clock Stretching Settings"));
    if (runSubDialog)
        runSubDialog(dlg);
    else
        dlg->exec();
    delete dlg;
}
