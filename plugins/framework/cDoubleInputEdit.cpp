/*
 * Judges every key press by the character it carries before QLineEdit sees it.
 */
#include "plugins/framework/cDoubleInputEdit.h"
#include "plugins/framework/PluginMessageBox.h"

#include <QKeyEvent>

cDoubleInputEdit::cDoubleInputEdit(QWidget* parent) : QLineEdit(parent) {}

void cDoubleInputEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without a character (arrows, Delete, shortcuts) keep their editing role.
    if (text.isEmpty() || event->key() == Qt::Key_Backspace || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text.at(0);
    // Only the single character is tested, not the text it would make, so "1-2." can be typed and
    // a reader of the field has to parse it.
    if (text.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('-'))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepting the event keeps the dropped key from travelling on to the parent widget.
    event->accept();
    vqplugin::messageBox(this, QStringLiteral("Tips"), QStringLiteral("Numbers only!"), QMessageBox::Ok);
}
