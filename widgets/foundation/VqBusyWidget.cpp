/*
 * Lays a translucent shade over the parent and runs a spinner on top of it from construction until
 * destruction. The size is taken from the parent once, in the constructor, and the spinner is
 * placed by that size.
 */
#include "widgets/foundation/VqBusyWidget.h"
#include "widgets/foundation/QtWaitingSpinner.h"

#include <QPainter>

VqBusyWidget::VqBusyWidget(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());
    m_spinner = new QtWaitingSpinner(this);
    m_spinner->setRoundness(70);
    m_spinner->setMinimumTrailOpacity(15);
    m_spinner->setTrailFadePercentage(70);
    m_spinner->setNumberOfLines(12);
    m_spinner->setLineLength(10);
    m_spinner->setLineWidth(5);
    m_spinner->setInnerRadius(10);
    m_spinner->setRevolutionsPerSecond(1);
    m_spinner->setColor(QColor(0, 162, 232));
    // Read only after the length and radius are set, since those setters resize the spinner. Here
    // the side is (10 + 10) * 2 = 40, so in a width of 400 it lands at 199 - 19 = 180.
    const int side = m_spinner->width();
    m_spinner->move((width() - 1) / 2 - (side - 1) / 2, (height() - 1) / 2 - (side - 1) / 2);
    m_spinner->start();
}

VqBusyWidget::~VqBusyWidget() {
    delete m_spinner;
}

void VqBusyWidget::setText(const QString& text) {
    m_text = text;
    update();
}

void VqBusyWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor shade = palette().color(QPalette::Current, QPalette::Dark);
    // An alpha of 150 out of 255 lets the covered content show through.
    shade.setAlpha(150);
    painter.fillRect(rect(), shade);
    if (!m_text.isEmpty())
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, m_text);
}
