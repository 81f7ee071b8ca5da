/*
 * Shows and edits the timer conditions and reset actions of one trigger state. loadState() decodes
 * the control word and timer lengths from the raw state area into the widgets; choices go back out
 * through emitUpdate(), which reports them by signal and does not write to the area. m_fLoading
 * keeps the two directions apart, so filling the widgets by code sends no update.
 */
#include "widgets/triggers/ClauseAdvSetting.h"

#include "engine/foundation/Formatting.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QtEndian>

namespace {
const QColor kGreen(34, 177, 36);
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

// The item data are two-bit codes of the control word: 2 for at least, 3 for less than. Bit 1
// marks the condition as in use and bit 0 picks the comparison.
void fillConditions(QComboBox* box) {
    box->addItem(QStringLiteral(">="), 2);
    box->setItemData(0, kGreen, Qt::ForegroundRole);
    box->addItem(QStringLiteral("<"), 3);
    box->setItemData(1, kRed, Qt::ForegroundRole);
}

// Codes 0 and 1, a timer not in use, are not in the list and fall back to the first entry.
void selectData(QComboBox* box, int data) {
    const int i = box->findData(data);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

void colourCombo(QComboBox* box) {
    QPalette pal = box->palette();
    const QColor c = !box->isEnabled() ? kGrey : box->currentData().toInt() == 2 ? kGreen : kRed;
    // The Disabled group is set too, so the chosen colour holds in whatever state the box is
    // drawn.
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, c);
    box->setPalette(pal);
}
} // namespace

ClauseAdvSetting::ClauseAdvSetting(const quint8* stateArea, int state, qint64 sampleRate, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ClauseAdvSetting"));
    setWindowTitle(QStringLiteral("Form"));
    auto* top = new QVBoxLayout(this);
    gbTimerCondition = new QGroupBox(QStringLiteral("Timer Condition"), this);
    auto* g1 = new QGridLayout(gbTimerCondition);
    ckTimer1 = new QCheckBox(QStringLiteral("AND Timer 1 "), gbTimerCondition);
    cbTimer1Cond = new QComboBox(gbTimerCondition);
    lbTimer1Time = new QLabel(QStringLiteral("TextLabel"), gbTimerCondition);
    ckTimer2 = new QCheckBox(QStringLiteral("AND Timer 2"), gbTimerCondition);
    cbTimer2Cond = new QComboBox(gbTimerCondition);
    lbTimer2Time = new QLabel(QStringLiteral("TextLabel"), gbTimerCondition);
    g1->addWidget(ckTimer1, 0, 0);
    g1->addWidget(cbTimer1Cond, 0, 1);
    g1->addWidget(lbTimer1Time, 0, 2);
    g1->addWidget(ckTimer2, 1, 0);
    g1->addWidget(cbTimer2Cond, 1, 1);
    g1->addWidget(lbTimer2Time, 1, 2);
    gbConditionFit = new QGroupBox(QStringLiteral("If the condition is true, then..."), this);
    auto* g2 = new QVBoxLayout(gbConditionFit);
    ckRstCnt1 = new QCheckBox(QStringLiteral("Reset Counter 1"), gbConditionFit);
    ckRstCnt2 = new QCheckBox(QStringLiteral("Reset Counter 2"), gbConditionFit);
    ckRstTimer1 = new QCheckBox(QStringLiteral("Start Timer 1 from reset"), gbConditionFit);
    ckRstTimer2 = new QCheckBox(QStringLiteral("Start Timer 2 from reset"), gbConditionFit);
    for (QCheckBox* c : {ckRstCnt1, ckRstCnt2, ckRstTimer1, ckRstTimer2})
        g2->addWidget(c);
    top->addWidget(gbTimerCondition);
    top->addWidget(gbConditionFit);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {gbTimerCondition, "gbTimerCondition"},
        {ckTimer1, "ckTimer1"},
        {cbTimer1Cond, "cbTimer1Cond"},
        {lbTimer1Time, "lbTimer1Time"},
        {ckTimer2, "ckTimer2"},
        {cbTimer2Cond, "cbTimer2Cond"},
        {lbTimer2Time, "lbTimer2Time"},
        {gbConditionFit, "gbConditionFit"},
        {ckRstCnt1, "ckRstCnt1"},
        {ckRstCnt2, "ckRstCnt2"},
        {ckRstTimer1, "ckRstTimer1"},
        {ckRstTimer2, "ckRstTimer2"},
    };
    setObjectNames(names);

    m_fLoading = true;
    fillConditions(cbTimer1Cond);
    fillConditions(cbTimer2Cond);
    m_fLoading = false;
    QMetaObject::connectSlotsByName(this);

    // Must be set before loadState(), which multiplies by it. A trigger clock of 200,000,000 Hz
    // gives 5000 ps per tick; a fraction is cut off.
    m_iPsPerTick = qint64(1000000000000LL / triggerClockFromSampleRate(sampleRate));
    loadState(stateArea, state);
}

// A null area or a state outside 0 to 7 leaves the form as it was.
void ClauseAdvSetting::loadState(const quint8* stateArea, int state) {
    if (!stateArea || state < 0 || state > 7)
        return;
    m_fLoading = true;
    const auto* sm = reinterpret_cast<const TRIG_STATE_MACHINE*>(stateArea);
    const quint16 w = trigControlWord(sm->states[state].controlA);
    // Timer 1 uses bits 0 and 1, timer 2 bits 2 and 3. Low bits 1011 give timer 1 code 3, less
    // than, and timer 2 code 2, at least, with both boxes checked.
    ckTimer1->setChecked(w & 0x2);
    selectData(cbTimer1Cond, w & 0x3);
    ckTimer2->setChecked(w & 0x8);
    selectData(cbTimer2Cond, (w >> 2) & 0x3);
    ckRstTimer1->setChecked(w & kTrigCtlStartTimer1);
    ckRstTimer2->setChecked(w & kTrigCtlStartTimer2);
    ckRstCnt1->setChecked(w & kTrigCtlResetCounter1);
    ckRstCnt2->setChecked(w & kTrigCtlResetCounter2);
    // The lengths belong to the whole state machine, not to one state, and are stored
    // little-endian. 100 ticks of 5000 ps make 500,000 ps; the product is taken in double so long
    // times do not overflow.
    for (int k = 0; k < 2; ++k) {
        const quint64 ticks = qFromLittleEndian(sm->timerTicks[k]);
        const double ps = double(ticks) * double(m_iPsPerTick);
        (k ? lbTimer2Time : lbTimer1Time)->setText(formatTime(ps, 3, false));
    }
    updateEnables();
    m_fLoading = false;
}

void ClauseAdvSetting::updateEnables() {
    cbTimer1Cond->setEnabled(ckTimer1->isChecked());
    lbTimer1Time->setEnabled(ckTimer1->isChecked());
    cbTimer2Cond->setEnabled(ckTimer2->isChecked());
    lbTimer2Time->setEnabled(ckTimer2->isChecked());
    // Colouring follows enabling because colourCombo() picks grey from isEnabled().
    colourCombo(cbTimer1Cond);
    colourCombo(cbTimer2Cond);
}

// Sends a condition code per timer, 0 when its box is off, and a mask of 1, 2, 4 and 8 for the
// resets. Timer 1 on less than, timer 2 off, with counter 2 and timer 1 reset, gives 3, 0 and 6.
void ClauseAdvSetting::emitUpdate() {
    if (m_fLoading)
        return;
    const int t1 = ckTimer1->isChecked() ? cbTimer1Cond->currentData().toInt() : 0;
    const int t2 = ckTimer2->isChecked() ? cbTimer2Cond->currentData().toInt() : 0;
    const int reset = (ckRstCnt1->isChecked() ? 1 : 0) | (ckRstCnt2->isChecked() ? 2 : 0) |
                      (ckRstTimer1->isChecked() ? 4 : 0) | (ckRstTimer2->isChecked() ? 8 : 0);
    emit sigUpdateAdvSetting(t1, t2, reset);
}

// A timer switched or its condition changed: the word and the enables follow.
void ClauseAdvSetting::timerChanged() {
    // During a load this returns at once, while the enables and colours are still refreshed.
    emitUpdate();
    updateEnables();
}
