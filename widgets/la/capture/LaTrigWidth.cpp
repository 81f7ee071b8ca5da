/*
 * Sets up a trigger on how long a label's channels hold a value, compared with one time or two.
 * m_condition is the index in the condition box and steers the rest: the rows shown, the preview
 * text and, through conditionCode(), what the builder receives. While the user edits,
 * collectTimes() keeps the fields and the preview current; OK reads the edits again with a wider
 * limit, saves an LA_WIDTH_STATE if there is a state area, and builds m_setting. rebuildSetting()
 * can later convert the saved times for another sample rate.
 */
#include "widgets/la/capture/LaTrigWidth.h"

#include "widgets/la/capture/LaLabelModelItemDelegate.h"
#include "widgets/la/capture/LaTrigLabelTime.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {

const QString kWidthRed = QStringLiteral("color:red");

} // namespace

void LaTrigWidth::install() {
    installAs<LaTrigWidth>(5);
}

// Turns the condition box index into a comparison code and two times. Indexes 0 and 4 share code
// 2, and 1 and 5 share code 3; they differ in the second time. With t1 = 10000 and t2 = 20000,
// index 0 gives code 2 with 10000 twice, index 4 gives code 2 with 10000 and 20000. An index
// outside 0 to 5, such as -1 for no selection, gives code 0 instead of reading past the table.
quint32 LaTrigWidth::conditionCode(int condition, quint64 t1, quint64 t2, quint64* first, quint64* second) {
    static const quint32 codes[6] = {2, 3, 1, 0, 2, 3};
    const bool oneTime = condition >= 0 && condition <= 3;
    *first = t1;
    *second = oneTime ? t1 : t2;
    return condition >= 0 && condition <= 5 ? codes[condition] : 0;
}

LaTrigWidth::LaTrigWidth(TRIG* block, QWidget* parent) : LaLabelTimeTrig_UI(block, parent) {
    m_restoring = true;
    m_channelShift = false;
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The order of these texts is fixed: conditionCode(), rangeShown(), updatePreview() and the
    // saved state all work with the index.
    for (const char* text :
         {"Time =", "Time !=", "Time >", "Time <=", "T1 < Time <= T2", "Time <= T1 or Time > T2"})
        m_cbCondition->addItem(tr(text));
    resetState();
    passCount = block ? block->passCount : 0;
    updateRangeVisibility();
    m_restoring = false;
}

void LaTrigWidth::buildForm() {
    resize(419, 351);
    setFont(QFont(QStringLiteral("Arial")));
    QVBoxLayout* vl = nullptr;
    QGridLayout* grid = beginLabelForm(&vl);
    grid->addWidget(named(new QLabel(tr("Match"), this), "lbChValue"), 1, 0);
    addValueRow(grid);
    auto* lbTime = named(new QLabel(tr("Match Time "), this), "lbTrigTime");
    lbTime->setFixedWidth(100);
    grid->addWidget(lbTime, 2, 0);
    m_cbCondition = named(new QComboBox(this), "cbCondition");
    grid->addWidget(m_cbCondition, 2, 1);
    // Fills the member pointers passed in by reference. The object names must keep matching slots
    // such as on_pbTimeUnit_2_clicked().
    auto timeRow = [&](int row, QLabel*& label, const char* labelName, const QString& text, QLineEdit*& edit,
                       const char* editName, QPushButton*& unit, const char* unitName) {
        label = named(new QLabel(text, this), labelName);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        addTimeEntry(grid, row, &edit, editName, &unit, unitName, QStringLiteral("us"));
    };
    timeRow(3, m_lbTime1, "lbTime1", tr("T1 "), m_edTime, "edTimeValue", m_pbUnit, "pbTimeUnit");
    timeRow(4, m_lbTime2, "lbTime2", tr("T2 "), m_edTime2, "edTimeValue_2", m_pbUnit2, "pbTimeUnit_2");
    vl->addLayout(grid);

    addPreview(vl);
    endLabelForm(vl);
}

void LaTrigWidth::setDialogState(quint8* area) {
    m_restoring = true;
    restoreLabelState<LA_WIDTH_STATE>(area, [this](const LA_WIDTH_STATE& s) {
        m_t1Ns = s.t1Ns;
        m_unit1 = s.t1Unit;
        m_t2Ns = s.t2Ns;
        m_unit2 = s.t2Unit;
        m_condition = s.condition;
    });
    // The restored condition may need other rows than those shown so far.
    updateRangeVisibility();
    m_restoring = false;
}

void LaTrigWidth::rebuildSetting() {
    if (!m_dialogState)
        return;
    LA_WIDTH_STATE s;
    // Works from the saved record, not the controls, so entries not confirmed with OK stay out.
    // Copying avoids using a byte area as a struct it may not be aligned for.
    std::memcpy(&s, m_dialogState, sizeof s);
    quint64 first = 0, second = 0, value = 0, mask = 0;
    const quint32 code = conditionCode(s.condition, s.t1Ns, s.t2Ns, &first, &second);
    // The stage-0 pattern stays; only the times are converted again.
    buildWidthSetting(&m_setting, &value, &mask, first, second, m_trig ? m_trig->sampleRate : m_sampleRate,
                      code, true);
}

void LaTrigWidth::defaultTimes() {
    m_t1Ns = 10000;
    m_unit1 = 2;
    m_t2Ns = 20000;
    m_unit2 = 2;
}

bool LaTrigWidth::rangeShown() const {
    return m_condition == 4 || m_condition == 5;
}

void LaTrigWidth::updateRangeVisibility() {
    const bool range = rangeShown();
    m_lbTime1->setVisible(range);
    m_lbTime2->setVisible(range);
    m_edTime2->setVisible(range);
    m_pbUnit2->setVisible(range);
    // T2 counts for OK only while its row is in use, so a change of rows needs a new check.
    markTimes();
}

// A shown time that is not a number keeps OK disabled; without a usable tick
// period (rates above 1 GHz) no time can be programmed, so both are red.
void LaTrigWidth::markTimes() {
    const bool noPeriod = laTickPeriodNs(m_sampleRate) == 0;
    quint64 ns = 0;
    // The limit is the largest 64-bit number because only number or no number matters here; ns is
    // not used.
    const bool bad1 =
        latrig::readTime(m_edTime->text(), m_unit1, ~quint64(0), &ns) == latrig::TimeInput::NotANumber;
    const bool bad2 =
        latrig::readTime(m_edTime2->text(), m_unit2, ~quint64(0), &ns) == latrig::TimeInput::NotANumber;
    m_edTime->setStyleSheet(bad1 || noPeriod ? kWidthRed : QString());
    m_edTime2->setStyleSheet(bad2 || noPeriod ? kWidthRed : QString());
    // An unreadable T2 turns red even while hidden, but it blocks OK only for the two range
    // conditions. A missing tick period affects just the colour.
    m_bnOK->setEnabled(!bad1 && !(bad2 && rangeShown()));
}

void LaTrigWidth::refreshTimes() {
    m_unit1 = laStateUnit(m_unit1);
    m_unit2 = laStateUnit(m_unit2);
    m_edTime->setText(latrig::timeText(m_t1Ns, m_unit1));
    m_edTime2->setText(latrig::timeText(m_t2Ns, m_unit2));
    m_cbCondition->setCurrentIndex(m_condition);
    m_passCount->setValue(int(qMin<quint32>(passCount, kMaxPassCount)));
    updateUnitTexts();
    markTimes();
    updatePreview();
}

void LaTrigWidth::collectTimes() {
    quint64 ns = 0;
    // Anything but a number within the limit keeps the previous time, so the preview goes on
    // showing that one.
    if (latrig::readTime(m_edTime->text(), m_unit1, kMaxTimeNs, &ns) == latrig::TimeInput::Number)
        m_t1Ns = ns;
    if (latrig::readTime(m_edTime2->text(), m_unit2, kMaxTimeNs, &ns) == latrig::TimeInput::Number)
        m_t2Ns = ns;
    markTimes();
    updatePreview();
    // Showing or hiding the T1 and T2 rows changes the height the form needs.
    resize(sizeHint());
}

void LaTrigWidth::updateUnitTexts() {
    m_unit1 = laStateUnit(m_unit1);
    m_unit2 = laStateUnit(m_unit2);
    m_pbUnit->setText(latrig::unitName(m_unit1));
    m_pbUnit2->setText(latrig::unitName(m_unit2));
}

void LaTrigWidth::updatePreview() {
    latrig::Preview p;
    p.pulse = true;
    // T1 and T2 are bounded for display only; the fields keep their values.
    const QString t1 = latrig::formatNs(qBound<quint64>(1, m_t1Ns, kMaxTimeNs));
    const QString t2 = latrig::formatNs(qBound<quint64>(1, m_t2Ns, kMaxTimeNs));
    switch (m_condition) {
    case 1:
        p.timeText = QStringLiteral("Time != ") + t1;
        break;
    case 2:
        p.timeText = QStringLiteral("Time > ") + t1;
        break;
    case 3:
        p.timeText = QStringLiteral("Time <= ") + t1;
        break;
    case 4:
        p.timeText = t1 + QStringLiteral(" < Time < ") + t2;
        break;
    case 5:
        p.timeText =
            QStringLiteral("(Time < ") + t1 + QStringLiteral(") OR (Time > ") + t2 + QStringLiteral(")");
        break;
    default:
        p.timeText = QStringLiteral("Time = ") + t1;
        break;
    }
    showPreview(p);
}

void LaTrigWidth::on_edTimeValue_2_textChanged(const QString&) {
    collectControls();
}

void LaTrigWidth::on_cbCondition_currentIndexChanged(int index) {
    // rangeShown() reads m_condition, so it is set before the rows are updated.
    m_condition = index;
    updateRangeVisibility();
    collectControls();
}

void LaTrigWidth::on_pbTimeUnit_clicked() {
    m_unit1 = latrig::nextUnit(m_unit1);
    updateUnitTexts();
    collectControls();
}

void LaTrigWidth::on_pbTimeUnit_2_clicked() {
    m_unit2 = latrig::nextUnit(m_unit2);
    updateUnitTexts();
    collectControls();
}

void LaTrigWidth::on_bnDefault_clicked() {
    defaultValues();
    refreshControls();
    updateRangeVisibility();
}

void LaTrigWidth::on_bnOK_clicked() {
    if (!m_bnOK->isEnabled())
        return;
    lookUpWidth();
    m_value = latrig::readValue(m_cbValue, m_edValue, m_labelWidth);
    // No limit here: a time too large for the tick fields makes the builder
    // refuse; one too large for 64 bits counts as such rather than wrapping.
    auto readAtOk = [](const QString& text, int unit) {
        // markTimes() leaves OK enabled with an unreadable T2 only while its row is hidden; such a
        // T2 counts as 0. A negative or too large entry gives the largest 64-bit number.
        quint64 ns = 0;
        return latrig::readTime(text, unit, ~quint64(0), &ns) == latrig::TimeInput::NotANumber ? 0 : ns;
    };
    m_t1Ns = readAtOk(m_edTime->text(), m_unit1);
    m_t2Ns = readAtOk(m_edTime2->text(), m_unit2);
    m_labelName = m_cbLabel->currentText();
    m_condition = m_cbCondition->currentIndex();
    if (m_dialogState) {
        LA_WIDTH_STATE s;
        // The old record is read first so that fields not set below keep their contents. T2 is
        // saved even when the condition does not use it, so it returns when a range is chosen
        // again.
        std::memcpy(&s, m_dialogState, sizeof s);
        s.value = m_value;
        s.t1Ns = m_t1Ns;
        s.t1Unit = m_unit1;
        s.t2Ns = m_t2Ns;
        s.t2Unit = m_unit2;
        s.condition = m_condition;
        latrig::writeStateLabelName(s.label, m_labelName);
        std::memcpy(m_dialogState, &s, sizeof s);
    }
    quint64 value = 0, mask = 0;
    labelPattern(&value, &mask);
    quint64 first = 0, second = 0;
    // For conditions 0 to 3 the second time becomes T1, so a leftover T2 does not reach the
    // builder.
    const quint32 code = conditionCode(m_condition, m_t1Ns, m_t2Ns, &first, &second);
    buildWidthSetting(&m_setting, &value, &mask, first, second, m_sampleRate, code, false);
    acceptWithPassCount();
}
