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

// The box of a decode or report thread: queued to the GUI thread, where
// messageBox shows it (or the hook answers it); the caller goes on at once.
// Without a GUI and without a hook the text goes to the error output.
void queueMessageBox(const QString& title, const QString& text);
// Drops the boxes still queued; the plug-in calls it as it unloads, for
// a queued box runs the plug-in's code.
void dropQueuedMessageBoxes();

} // namespace vqplugin
