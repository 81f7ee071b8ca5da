/*
 * Shows a rounded pop-up with two sliders that work in whole steps while callers deal in real
 * values. setup() fixes the range, step and text format, and valueAt() and positionOf() convert
 * between the two scales from then on. A slider change rewrites the field beside it and emits one
 * signal without arguments, after which the owner fetches both values.
 */
#include "subwindow/LaPopupScrollBar.h"

#include "ui_LaPopupScrollBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <cmath>

LaPopupScrollBar::LaPopupScrollBar(QWidget* parent) : QWidget(parent), ui(new Ui::LaPopupScrollBar) {
    ui->setupUi(this);
    updateMask();
}

LaPopupScrollBar::~LaPopupScrollBar() {
    // This frees only the struct of pointers; the widgets it names are children and go with the
    // base class.
    delete ui;
}

double LaPopupScrollBar::valueAt(int position) const {
    // The upper bound catches rounding that would put the last step slightly above the maximum.
    return std::min(m_dbMax, position * m_dbStep + m_dbMin);
}

int LaPopupScrollBar::positionOf(double dbValue) const {
    // Clamped as a double first: a start value far outside the range (the raw
    // mode gets millivolts) must not overflow the integer.
    const double top = std::trunc((m_dbMax - m_dbMin) / m_dbStep);
    // Inverse of valueAt(): with -6 to 6 in steps of 0.01, a value of 0 gives position 600 of
    // 1200. Values between two steps drop to the lower one.
    const double pos = std::trunc((dbValue - m_dbMin) / m_dbStep);
    return int(std::max(0.0, std::min(top, pos)));
}

QString LaPopupScrollBar::valueText(double dbValue) const {
    if (m_iPrecision == 0)
        return m_strFormat.arg(qint64(dbValue));
    // The precision counts significant digits, not decimals: 3 turns 1.2345 into 1.23, and -1
    // means six digits. Precision 0 is handled above by cutting off the fraction.
    return m_strFormat.arg(QString::number(dbValue, 'g', m_iPrecision == -1 ? 6 : m_iPrecision));
}

void LaPopupScrollBar::setup(double dbMax, double dbMin, double dbStep, double dbValue1, double dbValue2,
                             int iPrecision, const QString& strFormat, const QString& strUnit) {
    m_dbMax = dbMax;
    m_dbMin = dbMin;
    // positionOf() divides by the step, so zero or a negative step becomes 1.
    m_dbStep = dbStep > 0 ? dbStep : 1.0;
    m_iPrecision = iPrecision;
    m_strFormat = strFormat;
    m_strUnit = strUnit;
    const int top = int(std::max(0.0, std::trunc((m_dbMax - m_dbMin) / m_dbStep)));
    // Placing the sliders is no user move: the owner reads the values itself.
    const QSignalBlocker b1(ui->slSlider);
    const QSignalBlocker b2(ui->slSlider2);
    for (QSlider* s : {ui->slSlider, ui->slSlider2}) {
        s->setRange(0, top);
        s->setSingleStep(1);
    }
    ui->slSlider->setValue(positionOf(dbValue1));
    ui->slSlider2->setValue(positionOf(dbValue2));
    ui->lbUnit->setText(strUnit);
    ui->lbUnit2->setText(strUnit);
    // The blocked sliders do not run the slots that normally fill these fields, so they are filled
    // here, from the stepped positions rather than the raw arguments.
    ui->edValue->setText(valueText(value1()));
    ui->edValue2->setText(valueText(value2()));
}

double LaPopupScrollBar::value1() const {
    return valueAt(ui->slSlider->value());
}

double LaPopupScrollBar::value2() const {
    return valueAt(ui->slSlider2->value());
}

void LaPopupScrollBar::setSecondPodVisible(bool fVisible) {
    ui->labelPod1->setVisible(fVisible);
    ui->labelPod2->setVisible(fVisible);
    ui->lbUnit2->setVisible(fVisible);
    ui->edValue2->setVisible(fVisible);
    ui->slSlider2->setVisible(fVisible);
    adjustSize();
}

void LaPopupScrollBar::on_slSlider_sliderMoved(int position) {
    ui->edValue->setText(valueText(valueAt(position)));
    emit sig_sliderMoved();
}

void LaPopupScrollBar::on_slSlider_valueChanged(int value) {
    // Keyboard and wheel changes arrive only as valueChanged, so they are sent through the same
    // path as a drag.
    on_slSlider_sliderMoved(value);
}

void LaPopupScrollBar::on_slSlider2_sliderMoved(int position) {
    ui->edValue2->setText(valueText(valueAt(position)));
    emit sig_sliderMoved();
}

void LaPopupScrollBar::on_slSlider2_valueChanged(int value) {
    on_slSlider2_sliderMoved(value);
}

void LaPopupScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(200, 229, 255));
}

void LaPopupScrollBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

void LaPopupScrollBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Losing the focus only hides the pop-up; the object and its slider positions stay for the
    // next opening.
    hide();
}

void LaPopupScrollBar::updateMask() {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    // The mask cuts the window itself to the rounded shape, so it must be rebuilt whenever the
    // size changes.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
