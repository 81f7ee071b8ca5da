/*
 * Lays out the MDIO trigger dialog and moves its settings between the controls and an
 * MDIO_ClauseStruct. The constructor builds the form, creates the model and fills the ranges and
 * lists before it opens the dialog from that model. syncControls carries the line settings in both
 * directions, while the conditions are left to the base class and the MDIO condition editor.
 */
#include "widgets/triggers/mdio/MDIO_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

void MDIO_Trigger::install() {
    installAs<MDIO_Trigger>(kMDIOTriggerType);
}

// The order matters: openClauseView and openFrom need the form and the model. The second parameter
// is ignored.
MDIO_Trigger::MDIO_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    openClauseView(kMDIOCondCount);
    // Must be set before stored values are shown, as a spin box clamps to its range. The minimum
    // of 1 also keeps the stored length minus one from going below 0. The edge entries come early
    // too, because an empty list cannot select an index.
    spIdleBit->setRange(1, MDIO_ClauseStruct::kMaxPreambleBits);
    cbClockEdge->addItem(QStringLiteral("Rising Edge"));
    cbClockEdge->addItem(QStringLiteral("Falling Edge"));
    openFrom(*m_pModel);
    setOkButton(bnOK);
}

void MDIO_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("MDIO_Trigger", 796, 620);
    setWindowTitle(QStringLiteral("Dialog"));

    groupBox_3 = addChannelGrid(left, {{&label_2, &spMDC, "MDC"}, {&label_3, &spMDIO, "MDIO"}});

    auto* edge = new QHBoxLayout;
    label_4 = new QLabel(QStringLiteral("Clock Latch on"), this);
    cbClockEdge = new QComboBox(this);
    edge->addWidget(label_4);
    edge->addWidget(cbClockEdge);
    left->addLayout(edge);

    groupBox = new QGroupBox(QStringLiteral("Preamble"), this);
    auto* gp = new QHBoxLayout(groupBox);
    spIdleBit = new QSpinBox(groupBox);
    label = new QLabel(QStringLiteral("bit(s)"), groupBox);
    gp->addWidget(spIdleBit);
    gp->addWidget(label);
    left->addWidget(groupBox);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckFrameStart, "ckFrameStart", "Start of frame"},
                                  {&ckFrameStop, "ckFrameStop", "Stop of frame"},
                                  {&ckTAErr, "ckTAErr", "TA Error"}});

    // Lists only the widgets not already named through addCheckGroup.
    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {label_2, "label_2"},
        {spMDC, "spMDC"},
        {label_3, "label_3"},
        {spMDIO, "spMDIO"},
        {label_4, "label_4"},
        {cbClockEdge, "cbClockEdge"},
        {groupBox, "groupBox"},
        {spIdleBit, "spIdleBit"},
        {label, "label"},
    };
    endForm(left, QSize(650, 560), true, names);
}

// With toModel set, reads the controls into m; otherwise shows m in the controls. A new setting
// needs a line in both halves.
void MDIO_Trigger::syncControls(bool toModel, MDIO_ClauseStruct& m) {
    syncChannels(toModel, m, {spMDC, spMDIO});
    if (toModel) {
        m.frameStart = ckFrameStart->isChecked();
        m.frameStop = ckFrameStop->isChecked();
        m.taError = ckTAErr->isChecked();
        m.fallingEdge = cbClockEdge->currentIndex() & 1;
        // The length is stored less one, so 32 bits are kept as 31, and the loading half adds the
        // one back.
        m.preambleMinusOne = quint8(spIdleBit->value() - 1);
        return;
    }
    ckFrameStart->setChecked(m.frameStart);
    ckFrameStop->setChecked(m.frameStop);
    ckTAErr->setChecked(m.taError);
    spIdleBit->setValue(m.preambleMinusOne + 1);
    cbClockEdge->setCurrentIndex(m.fallingEdge ? 1 : 0);
}

// Puts MDC on channel 0 and MDIO on channel 1, with the rising edge and no simple trigger, then
// resets the clause.
void MDIO_Trigger::on_bnDefault_clicked() {
    spMDC->setValue(0);
    spMDIO->setValue(1);
    spIdleBit->setValue(kDefaultPreambleBits);
    cbClockEdge->setCurrentIndex(0);
    for (QCheckBox* c : {ckFrameStart, ckFrameStop, ckTAErr})
        c->setChecked(false);
    resetClause();
}
