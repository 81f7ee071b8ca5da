/*
 * Shows and edits one threshold as a slider, a progress bar and a list of presets. The bar's
 * position is the value: threshold() computes millivolts from it, and the slider and the text
 * follow it. A slider move reaches the bar first, then the text, then the widget's own signal.
 * setThreshold() and applyPreset() write the bar first and copy its position back to the slider.
 */
#include "widgets/pa/framework/cThresWidget.h"

#include "widgets/pa/framework/PANamedChild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int kOffset = -6000;
constexpr int kStep = 100;
constexpr int kMaxPos = 120;
const int kPresetMv[4] = {0, 2500, 1600, 900};
} // namespace

cThresWidget::cThresWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("cThresWidget");
    resize(570, 110);
    setFont(QFont("Arial", 10, QFont::Normal));
    auto* outer = new QVBoxLayout(this);
    m_GPThres = paNamedChild<QGroupBox>(this, "m_GPThres");
    // The pages' threshold areas reach below the dialog's page area: the box
    // keeps to its own height at the top, so none of it is cut.
    outer->addWidget(m_GPThres, 0, Qt::AlignTop);
    auto* row = new QHBoxLayout(m_GPThres);
    m_ThresSlider = paNamedChild<QSlider>(m_GPThres, "m_ThresSlider");
    m_ThresSlider->setOrientation(Qt::Horizontal);
    m_ThresProgress = paNamedChild<QProgressBar>(m_GPThres, "m_ThresProgress");
    m_CBSelectThres = paNamedChild<QComboBox>(m_GPThres, "m_CBSelectThres");
    m_bnSchmitt = paNamedChild<QToolButton>(m_GPThres, "m_bnSchmitt");
    m_bnSchmitt->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ckSchmitt = paNamedChild<QCheckBox>(m_GPThres, "m_ckSchmitt");
    row->addWidget(m_ThresSlider, 2);
    row->addWidget(m_ThresProgress, 1);
    row->addWidget(m_CBSelectThres, 2);
    row->addWidget(m_bnSchmitt);
    row->addWidget(m_ckSchmitt);
    retranslate();
    // Connected before the slots by name, because Qt calls slots in connection order:
    // on_m_ThresSlider_valueChanged reads the bar, which must already hold the new position.
    connect(m_ThresSlider, &QSlider::valueChanged, m_ThresProgress, &QProgressBar::setValue);
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ThresSlider->setRange(0, kMaxPos);
    m_ThresProgress->setRange(0, kMaxPos);
    setThreshold(1600);
    m_CBSelectThres->blockSignals(true);
    m_CBSelectThres->addItem(tr("Quick Setup"));
    m_CBSelectThres->addItem(tr("Vcc 5 V   (Threshold 2.5 V)"));
    m_CBSelectThres->addItem(tr("Vcc 3.3 V (Threshold 1.6 V)"));
    m_CBSelectThres->addItem(tr("Vcc 1.8 V (Threshold 0.9 V)"));
    m_CBSelectThres->setCurrentIndex(0);
    m_CBSelectThres->blockSignals(false);
    m_bnSchmitt->hide();
    m_ckSchmitt->hide();
}

void cThresWidget::retranslate() {
    setWindowTitle(tr("Form"));
    m_GPThres->setTitle(tr("Threshold"));
    m_bnSchmitt->setText(tr("..."));
    m_ckSchmitt->setText(tr("Schmitt"));
}

void cThresWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

// Position 76 gives 76 * 100 - 6000 = 1600 mV.
int cThresWidget::threshold() const {
    return m_ThresProgress->value() * kStep + kOffset;
}

// The sign is written apart from the whole volts, since -500 / 1000 is 0 and would lose it: -500
// gives "-0.50V". Rounding absorbs the floating-point error of the fraction.
QString cThresWidget::thresholdText(int v) {
    const int whole = std::abs(v / 1000);
    const double frac = std::fabs(v / 1000.0 - v / 1000) * 100.0;
    const int hundredths = int(std::lround(frac));
    return QStringLiteral("%1%2.%3V").arg(v < 0 ? "-" : "").arg(whole).arg(hundredths, 2, 10, QChar('0'));
}

void cThresWidget::updateText() {
    m_ThresProgress->setFormat(thresholdText(threshold()));
}

void cThresWidget::setThreshold(short mV) {
    // The bar refuses a position outside its range, so out-of-range values
    // leave the threshold as it was.
    m_ThresProgress->setValue((int(mV) - kOffset) / kStep);
    // Taken from the bar, not from mV, so a refused value moves neither. Division drops the part
    // below one step: 1650 gives position 76, which reads back as 1600.
    m_ThresSlider->setValue(m_ThresProgress->value());
    // Needed even though the slider's slot does the same, as an unmoved slider sends no signal.
    updateText();
}

void cThresWidget::setThresholdEnabled(bool on) {
    m_GPThres->setEnabled(on);
    setEnabled(on);
}

void cThresWidget::on_m_ThresSlider_valueChanged(int) {
    updateText();
    emit sig_m_ThresSlider_valueChanged();
}

// Entry 0 is only the list's heading. Entry 1 gives (2500 + 6000) / 100 = position 85.
void cThresWidget::applyPreset(int index) {
    if (index <= 0 || index > 3)
        return;
    m_ThresProgress->setValue((kPresetMv[index] - kOffset) / kStep);
    updateText();
    m_ThresSlider->setValue(m_ThresProgress->value());
    // Returns to the heading so the same preset can be picked again; the nested call with index 0
    // ends at the check above.
    m_CBSelectThres->setCurrentIndex(0);
}

void cThresWidget::on_m_CBSelectThres_currentIndexChanged(int index) {
    applyPreset(index);
}
void cThresWidget::on_m_CBSelectThres_activated(int index) {
    applyPreset(index);
}
void cThresWidget::on_m_bnSchmitt_clicked() {}
void cThresWidget::on_m_ckSchmitt_clicked(bool) {}
