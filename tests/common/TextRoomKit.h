#pragma once
// Whether a label, check box or radio button has the room its text asks for,
// as the dialog lays it out now; the fit tests of the dialogs share it.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QStringList>
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace sxatest {

// The text a label, check box or radio button shows, empty for other widgets.
inline QString textOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text();
    return QString();
}

// Empty when w holds its text (or has none to hold), else what is missing.
inline QString textRoomShort(const QWidget* w) {
    QString text;
    QSize need;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
        const QSize hint = label->sizeHint();
        need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : hint;
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        text = static_cast<const QAbstractButton*>(w)->text();
        need = w->sizeHint();
    }
    if (text.isEmpty() || (need.width() <= w->width() && need.height() <= w->height()))
        return QString();
    return QStringLiteral("\"%1\": %2x%3 for a text of %4x%5")
        .arg(text)
        .arg(w->width())
        .arg(w->height())
        .arg(need.width() ? need.width() : w->width())
        .arg(need.height());
}

// What is cut on top as it is shown now, one line a text named by name (its
// object name, else its class, by default); texts counts the texts shown.
inline QStringList shownTextFaults(QWidget* top, int* texts, QString (*name)(const QWidget*, const QWidget*) = nullptr) {
    top->show();
    for (QLayout* l : top->findChildren<QLayout*>())
        l->activate();
    QCoreApplication::processEvents();
    QStringList faults;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(top))
            continue;
        *texts += !textOf(w).isEmpty();
        const QString room = textRoomShort(w);
        if (room.isEmpty())
            continue;
        const QString who = name ? name(w, top)
                                 : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                             : w->objectName();
        faults << who + QLatin1Char(' ') + room;
    }
    return faults;
}

} // namespace sxatest
