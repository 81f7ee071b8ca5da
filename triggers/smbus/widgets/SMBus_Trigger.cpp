/*
 * Runs the SMBus trigger dialog as the front end of one SMBus_ClauseStruct model, which the dialog
 * owns. syncBlock carries the settings both ways: toward the block it gathers the controls into
 * the model and then encodes, and in the other direction it decodes first and then fills the
 * controls. A change in either protocol box is passed to the conditions, whose editors rebuild
 * their command entry. The constructor depends on its order: form, editor factory, model, clause
 * view, then the block's contents.
 */
#include "triggers/smbus/widgets/SMBus_Trigger.h"

#include "resources/MainIcons.h"
#include "triggers/smbus/SMBus_ClauseStruct.h"
#include "triggers/smbus/SMBus_TrigObj.h"
#include "triggers/smbus/widgets/SMBus_TrigObjWidget.h"
#include "triggers/widgets/cSetClkStretchingDlg.h"
#include "triggers/widgets/TriggerButtonRow.h"

#include <QCheckBox>
#include <QComboBox>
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

std::function<int(QDialog*)> SMBus_Trigger::runSubDialog;

namespace {
constexpr int kMainSPD = 2;
constexpr int kSMBusClkDialogMode = 1;

ClauseTriggerEditor* makeSMBusTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    // A parent that is not a widget becomes null here, which gives a dialog without a parent.
    return new SMBus_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}
} // namespace

void SMBus_Trigger::install() {
    registerClauseTriggerEditor(kSMBusTriggerType, &makeSMBusTrigger);
}

// The count is raised to at least 1 so that the spin boxes get a valid range: 0 gives 0 to 0, and
// 34 gives 0 to 33. The second argument is ignored.
SMBus_Trigger::SMBus_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    // Conditions ask for their editor in their constructor, so the factory has to be in place
    // before the model is made.
    SMBus_TrigObjWidget::install();
    m_pModel = new SMBus_ClauseStruct(block);
    setClauseModel(m_pModel);
    // Every condition editor starts with the plain SMBus command entry.
    on_cbMainProtocols_currentIndexChanged(cbMainProtocols->currentIndex());
    // Called by hand because the boxes took index 0 before their slots were connected, so no
    // signal will report it.
    on_cbSubProtocols_currentIndexChanged(cbSubProtocols->currentIndex());
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    // A spin box clamps what it is given, so the ranges come before syncBlock puts the block's
    // channels in.
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    syncBlock(false);
    if (!m_pModel->isClauseSet()) {
        clearStretchOptions();
        on_bnDefault_clicked();
    }
    // setChecked in syncBlock emits no clicked signal, so the effects of
    // on_ckClkStretching_clicked are applied here for the loaded state.
    bnClkStretching->setEnabled(m_pModel->fClkStretching);
    if (!m_pModel->fClkStretching)
        clearStretchOptions();
    setOkButton(bnOK);
}

SMBus_Trigger::~SMBus_Trigger() {
    // The base class must not be left with a pointer to the freed model, as its own destructor
    // runs after this one.
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

SMBus_TrigObjWidget* SMBus_Trigger::conditionEditor(int i) const {
    SMBus_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<SMBus_TrigObjWidget*>(o->editor()) : nullptr;
}

void SMBus_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("SMBus_Trigger"));
    setWindowTitle(tr("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(846, 625);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    groupBox_3 = new QGroupBox(tr("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    raI2CPort = new QRadioButton(tr("I2C Port"), groupBox_3);
    raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
    lbSCK = new QLabel(tr("SMBCLK"), groupBox_3);
    spSCK = new QSpinBox(groupBox_3);
    lbSDA = new QLabel(tr("SMBDAT"), groupBox_3);
    spSDA = new QSpinBox(groupBox_3);
    gc->addWidget(raI2CPort, 0, 0, 1, 3);
    gc->addWidget(raLaPort, 1, 0, 1, 3);
    gc->setColumnMinimumWidth(0, 20);
    gc->addWidget(lbSCK, 2, 1);
    gc->addWidget(spSCK, 2, 2);
    gc->addWidget(lbSDA, 3, 1);
    gc->addWidget(spSDA, 3, 2);
    left->addWidget(groupBox_3);

    gbSelProtocols = new QGroupBox(tr("Protocols Select"), this);
    auto* gp = new QVBoxLayout(gbSelProtocols);
    cbMainProtocols = new QComboBox(gbSelProtocols);
    // The positions of these items, and of the memory types below, are stored in the model as the
    // protocol numbers. Reordering them would change the meaning of blocks already written.
    cbMainProtocols->addItems({QStringLiteral("SMBus"), QStringLiteral("SBS"), QStringLiteral("SPD")});
    cbSubProtocols = new QComboBox(gbSelProtocols);
    cbSubProtocols->addItems({QStringLiteral("DDR4"), QStringLiteral("DDR3"), QStringLiteral("DDR2"),
                              QStringLiteral("DDR"), QStringLiteral("SPD SDRAM")});
    gp->addWidget(cbMainProtocols);
    gp->addWidget(cbSubProtocols);
    left->addWidget(gbSelProtocols);

    auto* stretch = new QHBoxLayout;
    ckClkStretching = new QCheckBox(tr("Clock Stretching"), this);
    bnClkStretching = new QToolButton(this);
    bnClkStretching->setText(QStringLiteral("..."));
    bnClkStretching->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BN_ADV.png")));
    stretch->addWidget(ckClkStretching);
    stretch->addWidget(bnClkStretching);
    left->addLayout(stretch);

    gbSimpleTrig = new QGroupBox(tr("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStart = new QCheckBox(tr("Start of frame"), gbSimpleTrig);
    ckRStart = new QCheckBox(tr("Repeat Start"), gbSimpleTrig);
    ckStop = new QCheckBox(tr("Stop of frame"), gbSimpleTrig);
    ckACK = new QCheckBox(tr("ACK"), gbSimpleTrig);
    ckNACK = new QCheckBox(tr("NACK"), gbSimpleTrig);
    ckPEC = new QCheckBox(tr("Check PEC"), gbSimpleTrig);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK, ckPEC})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(tr("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(631, 560);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    // Fills the three button pointers, so it must run before the name table reads them.
    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raI2CPort, "raI2CPort"},
        {raLaPort, "raLaPort"},
        {lbSCK, "lbSCK"},
        {spSCK, "spSCK"},
        {lbSDA, "lbSDA"},
        {spSDA, "spSDA"},
        {gbSelProtocols, "gbSelProtocols"},
        {cbMainProtocols, "cbMainProtocols"},
        {cbSubProtocols, "cbSubProtocols"},
        {ckClkStretching, "ckClkStretching"},
        {bnClkStretching, "bnClkStretching"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStart, "ckStart"},
        {ckRStart, "ckRStart"},
        {ckStop, "ckStop"},
        {ckACK, "ckACK"},
        {ckNACK, "ckNACK"},
        {ckPEC, "ckPEC"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    for (const auto& n : names)
        n.first->setObjectName(QString::fromLatin1(n.second));
    // Needs the object names set above. As the boxes are already filled, the index change from -1
    // to 0 in addItems reaches no slot.
    QMetaObject::connectSlotsByName(this);
}

int SMBus_Trigger::commandSize() {
    return SMBusFamilyClause::commandSize();
}

quint8* SMBus_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

bool SMBus_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    SMBus_ClauseStruct& m = *m_pModel;
    if (toBlock) {
        // The clause view and the controls have to be in the model before encodeProtocol(true); a
        // setting copied after that call would miss the encoding.
        applyClauseView(true);
        m.fI2cPort = raI2CPort->isChecked();
        m.setChannel(0, spSCK->value());
        m.setChannel(1, spSDA->value());
        m.fStart = ckStart->isChecked();
        m.fRepeatStart = ckRStart->isChecked();
        m.fStop = ckStop->isChecked();
        m.fAck = ckACK->isChecked();
        m.fNack = ckNACK->isChecked();
        m.fCheckPec = ckPEC->isChecked();
        m.ucMainProtocol = quint8(cbMainProtocols->currentIndex());
        m.ucSubProtocol = quint8(cbSubProtocols->currentIndex());
        m.fClkStretching = ckClkStretching->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    raI2CPort->setChecked(m.fI2cPort);
    raLaPort->setChecked(!m.fI2cPort);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    ckStart->setChecked(m.fStart);
    ckRStart->setChecked(m.fRepeatStart);
    ckStop->setChecked(m.fStop);
    ckACK->setChecked(m.fAck);
    ckNACK->setChecked(m.fNack);
    ckPEC->setChecked(m.fCheckPec);
    // A change of either index runs its slot, so the editors follow.
    cbMainProtocols->setCurrentIndex(m.ucMainProtocol < cbMainProtocols->count() ? m.ucMainProtocol : 0);
    // A block can hold a number the box lacks: main protocol 3 or higher and memory type 5 or
    // higher fall back to the first item.
    cbSubProtocols->setCurrentIndex(m.ucSubProtocol < cbSubProtocols->count() ? m.ucSubProtocol : 0);
    ckClkStretching->setChecked(m.fClkStretching);
    copySampleClock(true, callerBlock());
    // The radio buttons' slots listen to clicks, and an unchanged box index emits nothing, so the
    // dependent controls are refreshed explicitly.
    updatePortControls();
    return true;
}

void SMBus_Trigger::writeDefaults(TRIG* block, bool port) {
    SMBusFamilyClause::writeDefaults(block, port);
}

// Takes up to two channels, clock then data, and stops at the first negative entry. A list of 5,
// -1 gives channels 5 and 1; a null list, or one starting with -1, gives 0 and 1. The channel word
// and the settings bytes are not used.
void SMBus_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                      const quint8*, int) {
    quint16 channels[2] = {0, 1};
    for (int s = 0; channelList && s < 2 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    SMBusFamilyClause::writeProtocolDefaults(block, channels, portFlag);
}

bool SMBus_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList SMBus_Trigger::portNames() {
    return SMBusFamilyClause::portNames();
}

int SMBus_Trigger::mappingBegin() {
    return SMBusFamilyClause::channelMapBegin();
}

// Works from the controls alone, so it can run before the model exists. It also shows the memory
// type box for SPD and hides it otherwise.
void SMBus_Trigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
    cbSubProtocols->setVisible(cbMainProtocols->currentIndex() == kMainSPD);
}

// Turns the three options off but leaves fClkStretching, which syncBlock(true) takes from the
// check box.
void SMBus_Trigger::clearStretchOptions() {
    if (!m_pModel)
        return;
    m_pModel->clkStretch.fClkStretchTrig = false;
    m_pModel->clkStretch.fTimeoutCheck = false;
    m_pModel->clkStretch.fViolationCheck = false;
}

// Clock stretching keeps its state here, which is why the constructor clears its options
// separately. The protocol returns to plain SMBus before resetClause, since a blanked condition
// form picks its command entry by protocol.
void SMBus_Trigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK, ckPEC})
        c->setChecked(false);
    cbMainProtocols->setCurrentIndex(0);
    cbSubProtocols->hide();
    cbSubProtocols->setCurrentIndex(0);
    updatePortControls();
    resetClause();
}

void SMBus_Trigger::on_bnOK_clicked() {
    // The slot is public and can be called without a click, so a disabled OK button has to be
    // honoured here too.
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void SMBus_Trigger::on_bnCancel_clicked() {
    reject();
}

void SMBus_Trigger::on_raI2CPort_clicked() {
    updatePortControls();
}

void SMBus_Trigger::on_raLaPort_clicked() {
    updatePortControls();
}

// buildForm connects this slot before the model is created, hence the null test. Each condition
// gets the new protocol, whether or not its editor is on screen.
void SMBus_Trigger::on_cbMainProtocols_currentIndexChanged(int index) {
    updatePortControls();
    if (!m_pModel)
        return;
    for (int i = 0; i < kSMBusCondCount; ++i)
        if (SMBus_TrigObj* o = m_pModel->condition(i))
            o->setMainProtocol(index);
}

void SMBus_Trigger::on_cbSubProtocols_currentIndexChanged(int index) {
    updatePortControls();
    if (!m_pModel)
        return;
    // The number is passed on under every main protocol. Editors refill their list at once only
    // under SPD, but read the stored number if SPD is chosen later.
    for (int i = 0; i < kSMBusCondCount; ++i)
        if (SMBus_TrigObj* o = m_pModel->condition(i))
            o->setSubProtocol(index);
}

// Unticking drops the options at once, so ticking the box again starts with all three off.
void SMBus_Trigger::on_ckClkStretching_clicked(bool checked) {
    bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void SMBus_Trigger::on_bnClkStretching_clicked() {
    if (!m_pModel)
        return;
    // The settings dialog gets a pointer to the model's own clkStretch, not to a copy, so nothing
    // is copied back and the result code is ignored.
    auto* dlg = new cSetClkStretchingDlg(&m_pModel->clkStretch, kSMBusClkDialogMode, this);
    dlg->setWindowTitle(tr("Clock Stretching Settings"));
    if (runSubDialog)
        runSubDialog(dlg);
    else
        dlg->exec();
    // As a child it would otherwise stay allocated until the trigger dialog itself is destroyed,
    // one more for each click.
    delete dlg;
}
