/*
 * Builds the form the family's dialogs share, moves its values between controls and model, and
 * runs the clock-stretching row. The model must be created and m_fields bound before
 * finishConstruction, which loads the block and dereferences both. From then on syncFamilyControls
 * carries port, channels and events in either direction and leaves the rest to the protocol hooks.
 * Setting a button from code emits no clicked signal, so code that does so also refreshes the
 * controls that depend on it.
 */
#include "widgets/triggers/i2c/I2CFamilyTrigger.h"

#include "widgets/resources/MainIcons.h"
#include "engine/protocols/i2c/ClkStretchSettings.h"
#include "widgets/triggers/ObjectNames.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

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

std::function<int(QDialog*)> I2CFamilyTrigger::runSubDialog;

int I2CFamilyTrigger::runSub(QDialog* dlg) {
    return runSubDialog ? runSubDialog(dlg) : dlg->exec();
}

I2CFamilyTrigger::I2CFamilyTrigger(TRIG* block, int channelCount, QWidget* parent, const Form& form)
    : ProtocolClauseTrig_UI(block, channelCount, parent), m_iClkStretchMode(form.clkStretchMode) {
    setWindowTitle(tr("Dialog"));
    m_pLeft = beginFrame();

    groupBox_3 = new QGroupBox(tr("Channel"), this);
    m_pChannelGrid = new QGridLayout(groupBox_3);
    QGridLayout* gc = m_pChannelGrid;
    raI2CPort = new QRadioButton(tr("I2C Port"), groupBox_3);
    raLaPort = new QRadioButton(tr("LA Port"), groupBox_3);
    lbSCK = new QLabel(form.clockName, groupBox_3);
    spSCK = new QSpinBox(groupBox_3);
    lbSDA = new QLabel(form.dataName, groupBox_3);
    spSDA = new QSpinBox(groupBox_3);
    gc->addWidget(raI2CPort, 0, 0, 1, 3);
    gc->addWidget(raLaPort, 1, 0, 1, 3);
    gc->setColumnMinimumWidth(0, 20);
    gc->addWidget(lbSCK, 2, 1);
    gc->addWidget(spSCK, 2, 2);
    gc->addWidget(lbSDA, 3, 1);
    gc->addWidget(spSDA, 3, 2);
    m_pLeft->addWidget(groupBox_3);

    // Without the row both pointers stay null, so the names table below carries two null entries
    // and later uses of the pointers are guarded.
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
    finishFrame(m_pLeft, form.clauseSize, form.smallIcons);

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
    };
    setObjectNames(names);

    // Connected here rather than by name: a form without the clock-stretching
    // row would leave two of these slots without their controls.
    connect(bnOK, &QPushButton::clicked, this, &I2CFamilyTrigger::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &I2CFamilyTrigger::on_bnCancel_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &I2CFamilyTrigger::on_bnDefault_clicked);
    connect(raI2CPort, &QRadioButton::clicked, this, &I2CFamilyTrigger::on_raI2CPort_clicked);
    connect(raLaPort, &QRadioButton::clicked, this, &I2CFamilyTrigger::on_raLaPort_clicked);
    if (hasClkStretching()) {
        connect(ckClkStretching, &QCheckBox::clicked, this, &I2CFamilyTrigger::on_ckClkStretching_clicked);
        connect(bnClkStretching, &QToolButton::clicked, this, &I2CFamilyTrigger::on_bnClkStretching_clicked);
    }
}

void I2CFamilyTrigger::finishConstruction() {
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    // The ranges come before syncBlock so that a loaded channel is clamped to the lines that
    // exist: with 16 channels the range is 0 to 15, and setValue(20) would give 15.
    spSCK->setRange(0, m_iChannelCount - 1);
    spSDA->setRange(0, m_iChannelCount - 1);
    syncBlock(false);
    // A block without an encoded clause starts from the Default button's state. The stretch flags
    // are cleared separately because on_bnDefault_clicked leaves them to protocolDefaults, which a
    // dialog may implement without touching them.
    if (!clauseModel()->isClauseSet()) {
        clearStretchOptions();
        on_bnDefault_clicked();
    }
    if (hasClkStretching()) {
        // The flag is read from the model, not from the checkbox. When it is off, check flags left
        // in the settings are cleared too, which gives the same state as unticking the box by
        // hand.
        const bool on = *m_fields.clkStretching;
        bnClkStretching->setEnabled(on);
        if (!on)
            clearStretchOptions();
    }
    setOkButton(bnOK);
}

void I2CFamilyTrigger::syncFamilyControls(bool toModel, I2CFamilyClause& m) {
    // One table of checkbox and member pointer serves both directions, so an event added here is
    // both stored and loaded.
    const std::pair<QCheckBox*, bool I2CBusEvents::*> events[] = {
        {ckStart, &I2CBusEvents::fStart}, {ckRStart, &I2CBusEvents::fRepeatStart},
        {ckStop, &I2CBusEvents::fStop},   {ckACK, &I2CBusEvents::fAck},
        {ckNACK, &I2CBusEvents::fNack},
    };
    if (toModel) {
        *m_fields.port = raI2CPort->isChecked();
        m.setChannel(0, spSCK->value());
        m.setChannel(1, spSDA->value());
        for (const auto& e : events)
            m.*e.second = e.first->isChecked();
        protocolToModel();
        if (hasClkStretching())
            *m_fields.clkStretching = ckClkStretching->isChecked();
        return;
    }
    // Both buttons are set because the checked one of an auto-exclusive pair cannot be unchecked
    // by itself: with the port flag false and raI2CPort checked, the first call changes nothing,
    // and checking raLaPort then releases it.
    raI2CPort->setChecked(*m_fields.port);
    raLaPort->setChecked(!*m_fields.port);
    spSCK->setValue(m.channel(0));
    spSDA->setValue(m.channel(1));
    for (const auto& e : events)
        e.first->setChecked(m.*e.second);
    protocolFromModel();
    if (hasClkStretching())
        ckClkStretching->setChecked(*m_fields.clkStretching);
    updatePortControls();
}

void I2CFamilyTrigger::updatePortControls() {
    const bool la = raLaPort->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbSCK, spSCK, lbSDA, spSDA})
        w->setEnabled(la);
}

// Does nothing when the fields were bound without settings, as portField does. Only the three
// check flags are dropped; other values in the settings stay for the next time the option is
// turned on.
void I2CFamilyTrigger::clearStretchOptions() {
    if (!m_fields.clkStretch)
        return;
    m_fields.clkStretch->fClkStretchTrig = false;
    m_fields.clkStretch->fTimeoutCheck = false;
    m_fields.clkStretch->fViolationCheck = false;
}

// Sets the controls and resets the clause; it does not itself write the port, channels or events
// to the model, which syncFamilyControls does when it next runs in that direction.
void I2CFamilyTrigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    spSCK->setValue(0);
    spSDA->setValue(1);
    for (QCheckBox* c : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        c->setChecked(false);
    protocolDefaults();
    updatePortControls();
    resetClause();
}

// Unticking clears the model's check flags at once, not at OK, and ticking again does not bring
// them back.
void I2CFamilyTrigger::on_ckClkStretching_clicked(bool checked) {
    if (bnClkStretching)
        bnClkStretching->setEnabled(checked);
    if (!checked)
        clearStretchOptions();
}

void I2CFamilyTrigger::on_bnClkStretching_clicked() {
    if (!m_fields.clkStretch || !hasClkStretching())
        return;
    // The dialog gets a pointer to the model's own settings, so these must outlive runSub. It is
    // deleted by hand since its parent would otherwise keep it until this dialog is destroyed.
    auto* dlg = new cSetClkStretchingDlg(m_fields.clkStretch, m_iClkStretchMode, this);
    dlg->setWindowTitle(tr("Clock Stretching Settings"));
    runSub(dlg);
    delete dlg;
}
