#pragma once
// The one way plug-in dialogs show a message box or a file dialog, so tests
// can answer them.
#include "engine/plugins/DecodeMessage.h"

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

// The file dialogs of plug-in dialogs, answerable the same way: the hook gets
// `save` (a save dialog, which asks before it overwrites; else an open dialog
// of an existing file), the caption, the filter ("JSON files (*.json)") and
// the default suffix, and returns the path (empty: cancelled).
typedef QString (*FileDialogHook)(QWidget* parent, bool save, const QString& caption, const QString& filter,
                                  const QString& suffix);
void setFileDialogHook(FileDialogHook hook);
QString fileDialog(QWidget* parent, bool save, const QString& caption, const QString& filter,
                   const QString& suffix);

// The box of a decode or report thread: queued to the GUI thread, where
// messageBox shows it (or the hook answers it); the caller goes on at once.
// Without a GUI and without a hook the text goes to the error output.
void queueMessageBox(const QString& title, const QString& text);
// Drops the boxes still queued; the plug-in calls it as it unloads, for
// a queued box runs the plug-in's code.
void dropQueuedMessageBoxes();
// queueMessageBox for the engine's showDecodeMessage (UTF-8 texts).
void queueDecodeMessage(const char* title, const char* text);

} // namespace vqplugin

// In a plug-in's exports: the engine's decode and report boxes are queued to
// the GUI thread while the library is loaded; those still queued are dropped
// as it unloads, for a queued box runs the library's code.
#define VQ_PLUGIN_QUEUED_DECODE_MESSAGES()                                                                   \
    namespace {                                                                                              \
    __attribute__((constructor)) void vqInstallDecodeMessages() {                                            \
        vqplugin::setDecodeMessageHook(vqplugin::queueDecodeMessage);                                        \
    }                                                                                                        \
    __attribute__((destructor)) void vqDropDecodeMessages() {                                                \
        vqplugin::setDecodeMessageHook(nullptr);                                                             \
        vqplugin::dropQueuedMessageBoxes();                                                                  \
    }                                                                                                        \
    }
