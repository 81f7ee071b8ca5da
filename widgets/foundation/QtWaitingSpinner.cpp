/*
 * Draws the spinner from a few geometry and colour settings and one counter, the index of the head
 * line. While spinning, a timer calls rotate, which advances the counter and requests a repaint;
 * paintEvent then colours each line by how far it lies behind the head. Geometry setters resize
 * the widget and speed setters retime the timer, while the colour, roundness and trail setters
 * only store a value that the next paint picks up.
 */
#include "widgets/foundation/QtWaitingSpinner.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

// The timer is only prepared here and the widget hides itself, so nothing appears until start is
// called.
QtWaitingSpinner::QtWaitingSpinner(QWidget* parent) : QWidget(parent), m_parentWidget(parent) {
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &QtWaitingSpinner::rotate);
    updateSize();
    updateTimer();
    hide();
}

// One revolution takes as many steps as there are lines: 12 lines at 1 revolution per second give
// 1000 / 12 = 83 ms. Both factors are kept at 1 or more by their setters, so the divisor is not
// zero.
int QtWaitingSpinner::interval() const {
    return 1000 / (m_numberOfLines * m_revolutionsPerSecond);
}

void QtWaitingSpinner::setColor(const QColor& color) {
    m_color = color;
}

void QtWaitingSpinner::setRoundness(double roundness) {
    m_roundness = qBound(0.0, roundness, 100.0);
}

void QtWaitingSpinner::setMinimumTrailOpacity(double percent) {
    m_minimumTrailOpacity = percent;
}

void QtWaitingSpinner::setTrailFadePercentage(double percent) {
    m_trailFadePercentage = percent;
}

void QtWaitingSpinner::setRevolutionsPerSecond(int revolutions) {
    // The step interval divides by it.
    m_revolutionsPerSecond = qMax(1, revolutions);
    updateTimer();
}

void QtWaitingSpinner::setNumberOfLines(int lines) {
    m_numberOfLines = qMax(1, lines);
    // The old head index could lie beyond a smaller number of lines.
    m_currentCounter = 0;
    updateTimer();
}

void QtWaitingSpinner::setLineLength(int length) {
    m_lineLength = length;
    updateSize();
}

void QtWaitingSpinner::setLineWidth(int width) {
    m_lineWidth = width;
    updateSize();
}

void QtWaitingSpinner::setInnerRadius(int radius) {
    m_innerRadius = radius;
    updateSize();
}

// The square just holds the circle through the outer line ends: radius 10 and length 15 give a
// side of 50.
void QtWaitingSpinner::updateSize() {
    const int side = (m_innerRadius + m_lineLength) * 2;
    resize(side, side);
}

void QtWaitingSpinner::updateTimer() {
    m_timer->setInterval(interval());
}

void QtWaitingSpinner::start() {
    if (m_parentWidget && m_centerOnParent) {
        move(m_parentWidget->pos() + QPoint(m_parentWidget->width() / 2, m_parentWidget->height() / 2) -
             QPoint(width() / 2, height() / 2));
    }
    m_isSpinning = true;
    show();
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void QtWaitingSpinner::stop() {
    m_isSpinning = false;
    hide();
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void QtWaitingSpinner::rotate() {
    if (++m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    update();
}

QColor QtWaitingSpinner::lineColor(int distance, int lines, double fadePercent, double minOpacityPercent,
                                   const QColor& color) {
    if (distance == 0)
        return color;
    const int threshold = int(std::ceil((lines - 1) * fadePercent / 100.0));
    const double minAlpha = minOpacityPercent / 100.0;
    QColor result = color;
    if (distance > threshold) {
        result.setAlphaF(qBound(0.0, minAlpha, 1.0));
        return result;
    }
    const double step = (color.alphaF() - minAlpha) / (threshold + 1);
    result.setAlphaF(qBound(0.0, color.alphaF() - step * distance, 1.0));
    return result;
}

void QtWaitingSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    const int centre = m_innerRadius + m_lineLength;
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        // The order matters: the origin goes to the centre, the axes turn to the line's angle, and
        // only then does the origin move outwards along the turned x axis. The save and restore
        // around it keep the transforms from adding up over the lines.
        painter.translate(centre, centre);
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        int distance = m_currentCounter - i;
        if (distance < 0)
            distance += m_numberOfLines;
        painter.setBrush(
            lineColor(distance, m_numberOfLines, m_trailFadePercentage, m_minimumTrailOpacity, m_color));
        painter.drawRoundedRect(QRectF(0, -m_lineWidth / 2, m_lineLength, m_lineWidth), m_roundness,
                                m_roundness, Qt::RelativeSize);
        painter.restore();
    }
}
