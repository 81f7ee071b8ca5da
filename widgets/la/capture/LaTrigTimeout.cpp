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

constexpr int kMaxPassCount = 16777215;
const QString kRed = QStringLiteral("color:red");

BasicTriggerEditor* makeTimeout(TRIG* block, int, QObject* parent) {
    QWidget* w = qobject_cast<QWidget*>(parent);
    return new LaTrigTimeout(block, w ? w->window() : nullptr);
}

} // namespace

void LaTrigTimeout::install() {
    registerBasicTriggerEditor(6, &makeTimeout);
}

LaTrigTimeout::LaTrigTimeout(TRIG* block, QWidget* parent)
    : VirtualMultiTrig_UI(block, parent), m_rows(new QVector<LaLabelRow>) {
    m_restoring = true;
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_range->setText(tr("Range") + QStringLiteral(": 1us ") + tr("to") + QStringLiteral(" 10s"));
    m_cbValue->addItem(QStringLiteral("0"));
    m_cbValue->addItem(QStringLiteral("1"));
    m_passCount->setRange(0, kMaxPassCount);
    resetState();
    passCount = block ? block->passCount : 0;
    m_restoring = false;
}

LaTrigTimeout::~LaTrigTimeout() {
    delete m_rows;
}

void LaTrigTimeout::buildForm() {
    resize(427, 312);
    setWindowTitle(tr("Dialog"));
    const QFont f(QStringLiteral("Arial"), 10);
    auto* vl = new QVBoxLayout(this);
    vl->setObjectName(QStringLiteral("verticalLayout"));
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto named = [&](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        w->setFont(f);
        return w;
    };
    grid->addWidget(named(new QLabel(tr("Channel Label"), this), "lbLabel"), 0, 0);
    m_cbLabel = static_cast<QComboBox*>(named(new QComboBox(this), "cbChLabelSel"));
    grid->addWidget(m_cbLabel, 0, 1);
    m_ckMatch = static_cast<QCheckBox*>(named(new QCheckBox(tr("Match"), this), "ckMatch"));
    grid->addWidget(m_ckMatch, 1, 0);
    auto* v2 = new QVBoxLayout;
    v2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_cbValue = static_cast<QComboBox*>(named(new QComboBox(this), "cbChValue"));
    m_edValue = static_cast<QLineEdit*>(named(new QLineEdit(this), "edChValue"));
    v2->addWidget(m_cbValue);
    v2->addWidget(m_edValue);
    grid->addLayout(v2, 1, 1);
    auto* lbTime = named(new QLabel(tr("Match Time > "), this), "lbTrigTime");
    lbTime->setFixedWidth(100);
    grid->addWidget(lbTime, 2, 0);
    m_edTime = static_cast<QLineEdit*>(named(new QLineEdit(this), "edTimeValue"));
    m_edTime->setMaxLength(30);
    grid->addWidget(m_edTime, 2, 1);
    m_pbUnit = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("ns"), this), "pbTimeUnit"));
    m_pbUnit->setMinimumWidth(70);
    m_pbUnit->setAutoDefault(false);
    grid->addWidget(m_pbUnit, 2, 2);
    vl->addLayout(grid);

    m_preview = static_cast<QLabel*>(named(new QLabel(this), "lbTrigPreview"));
    m_preview->setMinimumHeight(75);
    vl->addWidget(m_preview);
    m_range = new QLabel(tr("Range: 1us to 5min"), this);
    m_range->setObjectName(QStringLiteral("lbTimeRange"));
    m_range->setFont(QFont(QStringLiteral("Arial")));
    m_range->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vl->addWidget(m_range);

    auto* h2 = new QHBoxLayout;
    h2->setObjectName(QStringLiteral("horizontalLayout_2"));
    h2->addStretch();
    h2->addWidget(named(new QLabel(tr("Pass Count"), this), "lbPassCount"));
    m_passCount = static_cast<QSpinBox*>(named(new QSpinBox(this), "spPassCount"));
    m_passCount->setMinimumWidth(80);
    h2->addWidget(m_passCount);
    vl->addLayout(h2);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    vl->addWidget(line);

    vl->addLayout(latrig::buttonRow(this, &m_bnOK));

    QMetaObject::connectSlotsByName(this);
}

void LaTrigTimeout::setWaveformArea(WaveformArea* view) {
    VirtualMultiTrig_UI::setWaveformArea(view);
    *m_rows = labelRowsOfView(view);
    const bool was = m_restoring;
    m_restoring = true;
    latrig::fillLabelBox(m_cbLabel, *m_rows);
    m_restoring = was;
}

void LaTrigTimeout::setDialogState(quint8* area) {
    m_restoring = true;
    VirtualMultiTrig_UI::setDialogState(area);
    if (area) {
        LA_TIMEOUT_STATE s;
        std::memcpy(&s, area, sizeof s);
        m_value = s.value;
        m_timeNs = s.timeNs;
        m_unit = s.unit;
        m_matchOff = s.flags & 1;
        m_labelName = latrig::stateLabelName(s.label);
        m_passCount->setValue(m_trig ? int(qMin<quint32>(m_trig->passCount, kMaxPassCount)) : 0);
        if (m_cbLabel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            resetState();
    }
    refreshControls();
    updateUnitText();
    m_restoring = false;
}

void LaTrigTimeout::setTriggerSetting(const LA_TRIG_SETTING* setting) {
    if (setting)
        m_setting = *setting;
}

LA_TRIG_SETTING* LaTrigTimeout::triggerSetting(LA_TRIG_SETTING* out) {
    if (out)
        *out = m_setting;
    return out;
}

void LaTrigTimeout::showEvent(QShowEvent* event) {
    VirtualMultiTrig_UI::showEvent(event);
    refreshControls();
    updatePreview();
}

void LaTrigTimeout::resetState() {
    m_labelName.clear();
    m_value = 0;
    m_timeNs = 10000;
    m_unit = 2;
    m_labelWidth = 1;
    passCount = 0;
    m_matchOff = false;
    refreshControls();
    m_edTime->setStyleSheet(QString());
}

void LaTrigTimeout::lookUpWidth() {
    m_labelWidth = 1;
    if (m_waveformArea)
        m_labelWidth = latrig::labelWidth(*m_rows, m_labelName);
}

void LaTrigTimeout::refreshControls() {
    const bool was = m_restoring;
    m_restoring = true;
    m_cbLabel->setCurrentText(m_labelName);
    m_labelWidth = 1;
    // Without a waveform view only the label part stays empty; the time and
    // the pass count still show, so the dialog can be used.
    if (m_waveformArea) {
        lookUpWidth();
        latrig::showValue(m_cbValue, m_edValue, m_labelWidth, m_value);
    }
    {
        m_unit = laStateUnit(m_unit);
        m_edTime->setStyleSheet(QString());
        m_edTime->setText(latrig::timeText(m_timeNs, m_unit));
        m_bnOK->setEnabled(true);
        m_passCount->setValue(int(qMin<quint32>(passCount, kMaxPassCount)));
        m_ckMatch->setChecked(!m_matchOff);
        m_cbValue->setEnabled(!m_matchOff);
        m_edValue->setEnabled(!m_matchOff);
        updateUnitText();
        updatePreview();
    }
    m_restoring = was;
}

void LaTrigTimeout::collectControls() {
    if (m_restoring)
        return;
    m_labelName = m_cbLabel->currentText();
    lookUpWidth();
    m_value = latrig::readValue(m_cbValue, m_edValue, m_labelWidth);
    latrig::showValueControl(m_cbValue, m_edValue, m_labelWidth);
    quint64 ns = 0;
    switch (latrig::readTime(m_edTime->text(), m_unit, kMaxTimeNs, &ns)) {
    case latrig::TimeInput::Number:
        m_timeNs = ns;
        m_edTime->setStyleSheet(QString());
        m_bnOK->setEnabled(true);
        break;
    case latrig::TimeInput::OverLimit:
        m_timeNs = ns;
        m_edTime->setStyleSheet(kRed);
        m_bnOK->setEnabled(true);
        break;
    case latrig::TimeInput::NotANumber:
        m_edTime->setStyleSheet(kRed);
        m_bnOK->setEnabled(false);
        break;
    }
    m_matchOff = !m_ckMatch->isChecked();
    updatePreview();
}

void LaTrigTimeout::updateUnitText() {
    m_unit = laStateUnit(m_unit);
    m_pbUnit->setText(latrig::unitName(m_unit));
}

void LaTrigTimeout::updatePreview() {
    latrig::Preview p;
    p.width = m_labelWidth;
    p.value = m_value;
    p.any = m_matchOff;
    const quint64 t = qBound<quint64>(1, m_timeNs, kMaxTimeNs);
    p.timeText = QStringLiteral("Time > ") + latrig::formatNs(t);
    m_preview->setPixmap(latrig::drawPreview(m_preview->size(), p));
}

void LaTrigTimeout::on_cbChLabelSel_currentIndexChanged(int) {
    collectControls();
}

void LaTrigTimeout::on_cbChValue_currentIndexChanged(int) {
    collectControls();
}

void LaTrigTimeout::on_edChValue_textChanged(const QString&) {
    lookUpWidth();
    latrig::markValue(m_edValue, m_labelWidth);
    collectControls();
}

void LaTrigTimeout::on_edTimeValue_textChanged(const QString&) {
    collectControls();
}

void LaTrigTimeout::on_pbTimeUnit_clicked() {
    m_unit = latrig::nextUnit(m_unit);
    updateUnitText();
    collectControls();
}

void LaTrigTimeout::on_ckMatch_clicked() {
    m_matchOff = !m_ckMatch->isChecked();
    m_cbValue->setEnabled(!m_matchOff);
    m_edValue->setEnabled(!m_matchOff);
    updatePreview();
}

void LaTrigTimeout::on_bnDefault_clicked() {
    m_value = 0;
    m_timeNs = 10000;
    m_unit = 2;
    m_labelWidth = 1;
    refreshControls();
}

void LaTrigTimeout::on_bnCancel_clicked() {
    reject();
}

void LaTrigTimeout::on_bnOK_clicked() {
    // A time that is not a number keeps OK disabled.
    quint64 ns = 0;
    if (!m_bnOK->isEnabled() ||
        latrig::readTime(m_edTime->text(), m_unit, kMaxTimeNs, &ns) == latrig::TimeInput::NotANumber)
        return;
    lookUpWidth();
    m_value = latrig::readValue(m_cbValue, m_edValue, m_labelWidth);
    m_timeNs = ns;
    m_matchOff = !m_ckMatch->isChecked();
    m_labelName = m_cbLabel->currentText();
    if (m_dialogState) {
        LA_TIMEOUT_STATE s;
        std::memset(&s, 0, sizeof s);
        s.value = m_value;
        s.timeNs = m_timeNs;
        s.unit = m_unit;
        latrig::writeStateLabelName(s.label, m_labelName);
        s.flags = m_matchOff ? 1 : 0;
        std::memcpy(m_dialogState, &s, sizeof s);
    }
    const int row = m_cbLabel->currentIndex();
    quint64 value = 0, mask = 0;
    // "Match" off: the program sets no level condition, as the preview says.
    if (!m_matchOff && row >= 0 && row < m_rows->size())
        latrig::labelPattern(&m_rows->at(row), m_value, m_channelShift, &value, &mask);
    buildTimeoutSetting(&m_setting, &value, &mask, m_timeNs,
                        quint64(triggerClockFromSampleRate(qint64(m_sampleRate))), false);
    passCount = quint32(m_passCount->value());
    if (m_trig)
        m_trig->passCount = passCount;
    m_channels.clear();
    accept();
}
