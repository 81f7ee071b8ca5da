/*
 * Lets the user choose how long a label's channels must hold a value and turns that into a timeout
 * setting. m_timeNs, m_unit and m_matchOff are the working copy: refreshTimes() writes them to the
 * controls and collectTimes() reads the time and the check box back. OK reads the controls once
 * more, saves them as an LA_TIMEOUT_STATE if there is a state area, and then builds m_setting.
 */
#include "widgets/la/capture/LaTrigTimeout.h"

#include "widgets/la/capture/LaLabelModelItemDelegate.h"
#include "widgets/la/capture/LaTrigLabelTime.h"

#include <QCheckBox>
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

const QString kRed = QStringLiteral("color:red");

} // namespace

void LaTrigTimeout::install() {
    installAs<LaTrigTimeout>(6);
}

LaTrigTimeout::LaTrigTimeout(TRIG* block, QWidget* parent) : LaLabelTimeTrig_UI(block, parent) {
    // The flag is up while code, not the user, changes the controls. The form has to exist before
    // they can be filled.
    m_restoring = true;
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Replaces the text set in buildForm(). The 10s is kMaxTimeNs written out, so the two must
    // change together.
    m_range->setText(tr("Range") + QStringLiteral(": 1us ") + tr("to") + QStringLiteral(" 10s"));
    resetState();
    passCount = block ? block->passCount : 0;
    m_restoring = false;
}

void LaTrigTimeout::buildForm() {
    resize(427, 312);
    QVBoxLayout* vl = nullptr;
    QGridLayout* grid = beginLabelForm(&vl);
    m_ckMatch = named(new QCheckBox(tr("Match"), this), "ckMatch");
    grid->addWidget(m_ckMatch, 1, 0);
    addValueRow(grid);
    auto* lbTime = named(new QLabel(tr("Match Time > "), this), "lbTrigTime");
    lbTime->setFixedWidth(100);
    grid->addWidget(lbTime, 2, 0);
    addTimeEntry(grid, 2, &m_edTime, "edTimeValue", &m_pbUnit, "pbTimeUnit", QStringLiteral("ns"));
    vl->addLayout(grid);

    addPreview(vl);
    m_range = new QLabel(tr("Range: 1us to 5min"), this);
    m_range->setObjectName(QStringLiteral("lbTimeRange"));
    m_range->setFont(QFont(QStringLiteral("Arial")));
    m_range->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vl->addWidget(m_range);
    endLabelForm(vl);
    m_passCount->setMinimumWidth(80);
}

void LaTrigTimeout::setDialogState(quint8* area) {
    m_restoring = true;
    restoreLabelState<LA_TIMEOUT_STATE>(area, [this](const LA_TIMEOUT_STATE& s) {
        m_timeNs = s.timeNs;
        m_unit = s.unit;
        // Bit 0 of the flags means "Match" is off. The pass count is taken from the trigger block,
        // not from the saved state, and is 0 without a block.
        m_matchOff = s.flags & 1;
        m_passCount->setValue(m_trig ? int(qMin<quint32>(m_trig->passCount, kMaxPassCount)) : 0);
    });
    m_restoring = false;
}

void LaTrigTimeout::defaultTimes() {
    // With unit 2 this shows as 10.000 us.
    m_timeNs = 10000;
    m_unit = 2;
}

void LaTrigTimeout::resetOptions() {
    m_matchOff = false;
}

void LaTrigTimeout::refreshTimes() {
    // The unit is normalised first, because both the time text and the button label depend on it.
    m_unit = laStateUnit(m_unit);
    m_edTime->setStyleSheet(QString());
    m_edTime->setText(latrig::timeText(m_timeNs, m_unit));
    m_bnOK->setEnabled(true);
    m_passCount->setValue(int(qMin<quint32>(passCount, kMaxPassCount)));
    m_ckMatch->setChecked(!m_matchOff);
    m_cbValue->setEnabled(!m_matchOff);
    m_edValue->setEnabled(!m_matchOff);
    updateUnitTexts();
    updatePreview();
}

void LaTrigTimeout::collectTimes() {
    quint64 ns = 0;
    switch (latrig::readTime(m_edTime->text(), m_unit, kMaxTimeNs, &ns)) {
    case latrig::TimeInput::Number:
        m_timeNs = ns;
        m_edTime->setStyleSheet(QString());
        m_bnOK->setEnabled(true);
        break;
    // An entry of 20 in seconds is 2 x 10^10 ns, above the limit: m_timeNs becomes 10^10 and the
    // text turns red, but it is not rewritten and OK stays enabled.
    case latrig::TimeInput::OverLimit:
        m_timeNs = ns;
        m_edTime->setStyleSheet(kRed);
        m_bnOK->setEnabled(true);
        break;
    // m_timeNs keeps its last usable value, which the preview goes on showing.
    case latrig::TimeInput::NotANumber:
        m_edTime->setStyleSheet(kRed);
        m_bnOK->setEnabled(false);
        break;
    }
    m_matchOff = !m_ckMatch->isChecked();
    updatePreview();
}

void LaTrigTimeout::updateUnitTexts() {
    m_unit = laStateUnit(m_unit);
    m_pbUnit->setText(latrig::unitName(m_unit));
}

void LaTrigTimeout::updatePreview() {
    latrig::Preview p;
    p.any = m_matchOff;
    // The bounds make a time of 0 appear as 1 ns.
    p.timeText = QStringLiteral("Time > ") + latrig::formatNs(qBound<quint64>(1, m_timeNs, kMaxTimeNs));
    showPreview(p);
}

void LaTrigTimeout::on_pbTimeUnit_clicked() {
    // The number in the edit stays as typed, so the time changes with the unit: 10.000 goes from
    // 10 us to 10 ms.
    m_unit = latrig::nextUnit(m_unit);
    updateUnitTexts();
    collectControls();
}

void LaTrigTimeout::on_ckMatch_clicked() {
    // The value controls are only disabled, not cleared, so the value is still there when "Match"
    // is checked again.
    m_matchOff = !m_ckMatch->isChecked();
    m_cbValue->setEnabled(!m_matchOff);
    m_edValue->setEnabled(!m_matchOff);
    updatePreview();
}

void LaTrigTimeout::on_bnDefault_clicked() {
    defaultValues();
    refreshControls();
}

void LaTrigTimeout::on_bnOK_clicked() {
    // A time that is not a number keeps OK disabled.
    quint64 ns = 0;
    if (!m_bnOK->isEnabled() ||
        latrig::readTime(m_edTime->text(), m_unit, kMaxTimeNs, &ns) == latrig::TimeInput::NotANumber)
        return;
    // The channel count decides whether readValue() looks at the combo box or the edit, so it is
    // looked up first.
    lookUpWidth();
    m_value = latrig::readValue(m_cbValue, m_edValue, m_labelWidth);
    m_timeNs = ns;
    m_matchOff = !m_ckMatch->isChecked();
    m_labelName = m_cbLabel->currentText();
    if (m_dialogState) {
        LA_TIMEOUT_STATE s;
        // Zeroed so that padding and fields not set here reach the state area as defined bytes.
        std::memset(&s, 0, sizeof s);
        s.value = m_value;
        s.timeNs = m_timeNs;
        s.unit = m_unit;
        latrig::writeStateLabelName(s.label, m_labelName);
        s.flags = m_matchOff ? 1 : 0;
        std::memcpy(m_dialogState, &s, sizeof s);
    }
    quint64 value = 0, mask = 0;
    // "Match" off: the program sets no level condition, as the preview says.
    if (!m_matchOff)
        labelPattern(&value, &mask);
    buildTimeoutSetting(&m_setting, &value, &mask, m_timeNs,
                        quint64(triggerClockFromSampleRate(qint64(m_sampleRate))), false);
    acceptWithPassCount();
}
