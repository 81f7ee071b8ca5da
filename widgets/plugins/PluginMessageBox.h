#pragma once
// The one way plug-in dialogs show a message box, so tests can answer it.
#include <QMessageBox>

class QWidget;

namespace vqplugin {

// A hook that answers instead of the box (the button it returns is the answer).
typedef QMessageBox::StandardButton (*MessageBoxHook)(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons);
void setMessageBoxHook(MessageBoxHook hook);

// A modal information box; returns the button pressed.
QMessageBox::StandardButton messageBox(QWidget* parent, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace vqplugin
