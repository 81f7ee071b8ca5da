/*
 * Builds a menu entry out of a caption label and a horizontal line: the constructor marks the
 * action as a separator, and createWidget makes the row for the menu that asks.
 */
#include "widgets/waveform/MySeparateAction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

MySeparateAction::MySeparateAction(const QString& caption, QObject* parent)
    : QWidgetAction(parent), m_strCaption(caption) {
    setSeparator(true);
}

QWidget* MySeparateAction::createWidget(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    auto* label = new QLabel(m_strCaption, w);
    QFont font(QStringLiteral("Arial"), 9);
    font.setWeight(63);
    label->setFont(font);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(label);
    // The stretch of 1 hands the line the width that the fixed label leaves.
    layout->addWidget(line, 1);
    return w;
}
