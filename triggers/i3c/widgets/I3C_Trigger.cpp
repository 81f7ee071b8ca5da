/*
 * Puts the I3C trigger settings on a form and moves them between the controls, an I3C_ClauseStruct
 * model and the caller's trigger block. One factory serves three trigger types. The constructor
 * builds the form, attaches the model, loads the block through syncBlock(false) and falls back to
 * the defaults if no clause is set. syncBlock(true) runs the other way, from controls to model to
 * block, and buildCommand has the model produce the command. The timing limits are edited in a
 * separate modal dialog that works on the same model.
 */
#include "triggers/i3c/widgets/I3C_Trigger.h"

#include "resources/MainIcons.h"
#include "triggers/i3c/I3C_ClauseStruct.h"
#include "triggers/i3c/widgets/I3C_TrigObjWidget.h"
#include "triggers/i3c/widgets/cSetI3CTimingViolationDlg.h"
#include "triggers/widgets/TriggerButtonRow.h"
#include "triggers/widgets/ObjectNames.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

std::function<int(QDialog*)> I3C_Trigger::runSubDialog;

namespace {
// I3C, MCTP over I3C, MCTP over SMBus/I2C: one dialog, one command.
constexpr int kTriggerTypes[] = {32, 49, 50};

// Factory handed to the editor registry. If the parent is not a widget, qobject_cast yields null
// and the dialog is created without a parent, so nothing but its holder will delete it.
ClauseTriggerEditor* makeI3CTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new I3C_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}
} // namespace

void I3C_Trigger::install() {
    for (int type : kTriggerTypes)
        registerClauseTriggerEditor(type, &makeI3CTrigger);
}

// The order matters: buildForm creates the group box that buildClauseView fills, and the model
// must be attached before syncBlock reads it. A channel count below 1 is raised to 1 so that the
// spin box ranges are never reversed.
I3C_Trigger::I3C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    I3C_TrigObjWidget::install();
    m_pModel = new I3C_ClauseStruct(block);
    setClauseModel(m_pModel);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    // Set before the load, because a spin box clamps setValue to its range: with 8 channels the
    // range is 0 to 7, and a stored channel 12 would show as 7.
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    // Hidden but still live: syncBlock loads and stores both flags, so an ACK or NACK flag already
    // in the block survives a load and store unless Default clears it.
    ckACK->hide();
    ckNACK->hide();
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    setOkButton(bnOK);
}

// The base class destructor runs after this body, so the base must let go of the model before it
// is deleted; otherwise it would be left with a dangling pointer.
I3C_Trigger::~I3C_Trigger() {
    setClauseModel(nullptr);
    delete m_pModel;
}

void I3C_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("I3C_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(799, 611);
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
    bnTimingViolation = new QPushButton(QStringLiteral("Timing Violation"), groupBox_3);
    gc->addWidget(raI2CPort, 0, 0, 1, 2);
    gc->addWidget(raLaPort, 1, 0, 1, 2);
    gc->addWidget(lbSCK, 2, 0);
    gc->addWidget(spSCK, 2, 1);
    gc->addWidget(lbSDA, 3, 0);
    gc->addWidget(spSDA, 3, 1);
    gc->addWidget(bnTimingViolation, 4, 0, 1, 2);
    left->addWidget(groupBox_3);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckStart = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckRStart = new QCheckBox(QStringLiteral("Repeat Start"), gbSimpleTrig);
    ckStop = new QCheckBox(QStringLiteral("Stop of frame"), gbSimpleTrig);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);

    gbErrTrig = new QGroupBox(QStringLiteral("Error Trigger"), this);
    auto* ge = new QGridLayout(gbErrTrig);
    ge->addWidget(new QLabel(QStringLiteral("SDR"), gbErrTrig), 0, 0, 1, 2);
    // Two boxes per row below the SDR caption: TE3 goes to row 2, column 1. The six boxes fill
    // rows 1 to 3, which is why the separator sits in row 4; more boxes would push the DDR rows
    // down.
    for (int k = 0; k < 6; ++k) {
        ckTE[k] = new QCheckBox(QStringLiteral("TE%1").arg(k), gbErrTrig);
        ckTE[k]->setObjectName(QStringLiteral("ckTE%1").arg(k));
        ge->addWidget(ckTE[k], 1 + k / 2, k % 2);
    }
    auto* line = new QFrame(gbErrTrig);
    line->setFrameShape(QFrame::HLine);
    ge->addWidget(line, 4, 0, 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("DDR"), gbErrTrig), 5, 0, 1, 2);
    ckCRCErr = new QCheckBox(QStringLiteral("CRC"), gbErrTrig);
    ckParityErr = new QCheckBox(QStringLiteral("Parity"), gbErrTrig);
    ckPreambleErr = new QCheckBox(QStringLiteral("Preamble"), gbErrTrig);
    ckReadDdrNackErr = new QCheckBox(QStringLiteral("Read DDR NACK"), gbErrTrig);
    ge->addWidget(ckCRCErr, 6, 0);
    ge->addWidget(ckParityErr, 6, 1);
    ge->addWidget(ckPreambleErr, 7, 0);
    ge->addWidget(ckReadDdrNackErr, 7, 1);
    left->addWidget(gbErrTrig);
    left->addStretch();
    body->addLayout(left);

    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(651, 561);
    // These two get no place in a layout; the constructor hides them once the form is built.
    ckNACK = new QCheckBox(QStringLiteral("NACK"), gbClauseTrig);
    ckACK = new QCheckBox(QStringLiteral("ACK"), gbClauseTrig);
    body->addWidget(gbClauseTrig, 1);
    top->addLayout(body, 1);

    // Fills in the three button pointers, so it must run before the name table below copies them.
    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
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
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStart, "ckStart"},
        {ckRStart, "ckRStart"},
        {ckStop, "ckStop"},
        {gbErrTrig, "gbErrTrig"},
        {ckCRCErr, "ckCRCErr"},
        {ckParityErr, "ckParityErr"},
        {ckPreambleErr, "ckPreambleErr"},
        {ckReadDdrNackErr, "ckReadDdrNackErr"},
        {gbClauseTrig, "gbClauseTrig"},
        {ckNACK, "ckNACK"},
        {ckACK, "ckACK"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    // Slots are matched to controls by object name, so this must come after setObjectNames, and a
    // name in the table may change only together with its on_..._clicked slot.
    QMetaObject::connectSlotsByName(this);
}

// The 15 check boxes that Default clears: five simple flags including the hidden ACK and NACK, TE0
// to TE5, and four DDR errors. A new flag box belongs here and in both halves of syncBlock.
QList<QCheckBox*> I3C_Trigger::flagBoxes() const {
    QList<QCheckBox*> boxes{ckStart, ckRStart, ckStop, ckACK, ckNACK};
    for (QCheckBox* c : ckTE)
        boxes.append(c);
    boxes << ckCRCErr << ckParityErr << ckPreambleErr << ckReadDdrNackErr;
    return boxes;
}

int I3C_Trigger::commandSize() {
    return kI3CCommandSize;
}

quint8* I3C_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

// Storing gathers the controls into the model first and encodes last, so the encoded bytes hold
// the current form. Loading is the mirror image: decode first, then show the fields. Returns
// false, with nothing changed, when there is no model.
bool I3C_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    I3C_ClauseStruct& m = *m_pModel;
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
        for (int k = 0; k < 6; ++k)
            m.fTE[k] = ckTE[k]->isChecked();
        m.fCrcErr = ckCRCErr->isChecked();
        m.fParityErr = ckParityErr->isChecked();
        m.fPreambleErr = ckPreambleErr->isChecked();
        m.fReadDdrNackErr = ckReadDdrNackErr->isChecked();
        // HDR mode has no control of its own; it is derived from the Read DDR NACK box alone, and
        // the CRC, parity and preamble boxes do not affect it. It must be set before
        // encodeProtocol.
        m.fHdrMode = m.fReadDdrNackErr;
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    raI2CPort->setChecked(m.fI2CPort);
    // Both radio buttons are set because Qt refuses to uncheck the checked button of an exclusive
    // group. Going from I2C port to LA port, the line above has no effect and it is checking this
    // button that clears the other.
    raLaPort->setChecked(!m.fI2CPort);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    ckStart->setChecked(m.fStart);
    ckRStart->setChecked(m.fRepeatStart);
    ckStop->setChecked(m.fStop);
    ckACK->setChecked(m.fAck);
    ckNACK->setChecked(m.fNack);
    for (int k = 0; k < 6; ++k)
        ckTE[k]->setChecked(m.fTE[k]);
    ckCRCErr->setChecked(m.fCrcErr);
    ckParityErr->setChecked(m.fParityErr);
    ckPreambleErr->setChecked(m.fPreambleErr);
    ckReadDdrNackErr->setChecked(m.fReadDdrNackErr);
    copySampleClock(true, callerBlock());
    // setChecked does not emit clicked, so the radio slots have not run and the channel controls
    // must be brought into line here.
    updatePortControls();
    return true;
}

void I3C_Trigger::writeDefaults(TRIG* block, bool port) {
    I3C_ClauseStruct::writeDefaults(block, port);
}

// Only the channel list and the port flag matter for this trigger; the channel word and the extra
// settings are ignored.
void I3C_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                    const quint8*, int) {
    I3C_ClauseStruct::writeDefaultsFrom(block, channelList, portFlag);
}

// Port mapping applies only while the model is set to the dedicated port. The answer follows the
// model, so a radio button just clicked counts only after the next syncBlock(true).
bool I3C_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->fI2CPort;
}

QStringList I3C_Trigger::portNames() {
    // Same order as the model's channels: index 0 is the clock, index 1 the data line.
    return {QStringLiteral("SCL"), QStringLiteral("SDA")};
}

// The channel numbers have a meaning only for the LA port, so they are greyed out otherwise; their
// values are kept and still stored by syncBlock.
void I3C_Trigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
}

// Also run by the constructor when the block has no clause set, replacing what was just loaded.
// With a single channel the range is 0 to 0, so the SDA value of 1 is clamped to 0.
void I3C_Trigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    raI2CPort->setChecked(false);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : flagBoxes())
        c->setChecked(false);
    updatePortControls();
    resetClause();
}

void I3C_Trigger::on_bnOK_clicked() {
    // Must come before accept(), so that the states are collected by the time a waiting exec()
    // returns to the caller.
    collectStates();
    accept();
}

void I3C_Trigger::on_bnCancel_clicked() {
    reject();
}

void I3C_Trigger::on_raLaPort_clicked() {
    updatePortControls();
}

void I3C_Trigger::on_raI2CPort_clicked() {
    updatePortControls();
}

void I3C_Trigger::on_bnTimingViolation_clicked() {
    if (!m_pModel)
        return;
    // OK writes into the model, Default into its block copy: the result
    // tells nothing more.
    auto* dlg = new cSetI3CTimingViolationDlg(m_pModel, this);
    // The sub-dialog is modal and is deleted as soon as it returns, not left to its parent, so
    // every click builds a new one from the model's current limits.
    dlg->setWindowTitle(QStringLiteral("Timing Violation Settings"));
    if (runSubDialog)
        runSubDialog(dlg);
    else
        dlg->exec();
    delete dlg;
}
