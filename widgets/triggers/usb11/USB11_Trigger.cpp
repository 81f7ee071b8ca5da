/*
 * Builds the USB 1.1 trigger dialog and maps its channels, speed and event boxes to and from a
 * USB11_ClauseStruct. The constructor makes the form, the model and the clause view before it
 * loads the controls from the model. The speed and the events share one flag word, which
 * syncControls packs or unpacks through a single table.
 */
#include "widgets/triggers/usb11/USB11_Trigger.h"

#include "widgets/foundation/VqSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

void USB11_Trigger::install() {
    installAs<USB11_Trigger>(kUSB11TriggerType);
}

USB11_Trigger::USB11_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // The loop variable is a reference to the array's pointer, so each new spin box is kept in
    // m_pHiddenSpin for the destructor.
    for (VqSpinBox*& s : m_pHiddenSpin) {
        s = new VqSpinBox(this);
        s->hide();
    }
    openClauseView(kUSB11CondCount);
    // Both speeds must be in the list before openFrom, which selects one by index; an empty combo
    // box would ignore the selection.
    cbSpeed->addItem(QStringLiteral("Full Speed"));
    cbSpeed->addItem(QStringLiteral("Low Speed"));
    openFrom(*m_pModel);
    setOkButton(bnOK);
}

// Deleting a child widget removes it from its parent, so the base destructor doesn't delete these
// spin boxes a second time.
USB11_Trigger::~USB11_Trigger() {
    // The model and its conditions go once, with the base, after the clause
    // view that shows their editors.
    for (VqSpinBox* s : m_pHiddenSpin)
        delete s;
}

void USB11_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("USB11_Trigger", 796, 620);
    setWindowTitle(QStringLiteral("Dialog"));

    groupBox_3 = addChannelGrid(left, {{&lbDp, &spDp, "Dp"}, {&lbDn, &spDn, "Dn"}});

    groupBox = new QGroupBox(QStringLiteral("USB Speed"), this);
    auto* gs = new QVBoxLayout(groupBox);
    cbSpeed = new QComboBox(groupBox);
    cbSpeed->setEditable(false);
    cbSpeed->setMaxCount(10);
    gs->addWidget(cbSpeed);
    left->addWidget(groupBox);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckStartFrame, "ckStartFrame", "Start of frame"},
                                  {&ckEndFrame, "ckEndFrame", "End of frame"},
                                  {&ckSe0Frame, "ckSe0Frame", "SE0"},
                                  {&ckBusIdle, "ckBusIdle", "Bus Idle"},
                                  {&ckIdleState, "ckIdleState", "Idle State"}});
    groupBox_2 = addCheckGroup(left, "groupBox_2", "Error Trigger",
                               {{&ckPidErr, "ckPidErr", "PID Error"},
                                {&ckCRC5Err, "ckCRC5Err", "CRC5 Error"},
                                {&ckCRC16Err, "ckCRC16Err", "CRC16 Error"},
                                {&ckEopError, "ckEopError", "EOP Error"},
                                {&ckBitstuffErr, "ckBitstuffErr", "Bit Stuff Error"}});

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"}, {lbDp, "lbDp"},       {spDp, "spDp"}, {lbDn, "lbDn"}, {spDn, "spDn"},
        {groupBox, "groupBox"},     {cbSpeed, "cbSpeed"},
    };
    endForm(left, QSize(650, 560), true, names);
}

void USB11_Trigger::syncControls(bool toModel, USB11_ClauseStruct& m) {
    using C = USB11_ClauseStruct;
    // Saving and loading both use this table, so a box added here works in both directions.
    // on_bnDefault_clicked has its own list of the boxes and must be extended as well.
    const std::pair<QCheckBox*, quint16> events[] = {
        {ckStartFrame, C::StartOfFrame},   {ckEndFrame, C::EndOfFrame}, {ckSe0Frame, C::SE0},
        {ckBusIdle, C::BusIdle},           {ckIdleState, C::IdleState}, {ckPidErr, C::PIDError},
        {ckCRC5Err, C::CRC5Error},         {ckCRC16Err, C::CRC16Error}, {ckEopError, C::EOPError},
        {ckBitstuffErr, C::BitStuffError},
    };
    // The spin boxes are passed with D+ first and D- second in both directions; swapping them
    // would exchange the two channels.
    syncChannels(toModel, m, {spDp, spDn});
    if (toModel) {
        // Index 0 is full speed and contributes the FullSpeed bit; low speed is the absence of
        // that bit. With only "Start of frame" checked at full speed, the flags are StartOfFrame
        // and FullSpeed.
        m.eventFlags = checkedFlags(events, cbSpeed->currentIndex() == 0 ? C::FullSpeed : 0);
        return;
    }
    showFlags(events, m.eventFlags);
    cbSpeed->setCurrentIndex(m.eventFlags & C::FullSpeed ? 0 : 1);
}

void USB11_Trigger::on_bnDefault_clicked() {
    // The two lines start on different channels, D+ on 0 and D- on 1.
    spDp->setValue(0);
    spDn->setValue(1);
    cbSpeed->setCurrentIndex(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckSe0Frame, ckBusIdle, ckIdleState, ckPidErr, ckCRC5Err,
                         ckCRC16Err, ckEopError, ckBitstuffErr})
        c->setChecked(false);
    resetClause();
}
