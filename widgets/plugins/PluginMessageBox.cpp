/*
 * Shows plug-in message boxes and file dialogs, or passes the request to an installed hook, whose
 * answer is returned unchanged. Decode threads post their texts to a receiver object in the
 * application's thread, and the posted call takes the same hook-or-box path. One mutex covers the
 * receiver's creation, each post to it and its deletion. A post made after a deletion creates a
 * new receiver.
 */
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QFileDialog>

#include <cstdio>
#include <mutex>

namespace vqplugin {

namespace {
MessageBoxHook g_hook = nullptr;
FileDialogHook g_fileHook = nullptr;
// Lives in the GUI thread; deleting it drops the boxes queued to it.
QObject* g_boxReceiver = nullptr;
std::mutex g_boxReceiverLock;
} // namespace

void setMessageBoxHook(MessageBoxHook hook) {
    g_hook = hook;
}

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons) {
    if (g_hook)
        return g_hook(parent, title, text, buttons);
    QMessageBox box(QMessageBox::Information, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void setFileDialogHook(FileDialogHook hook) {
    g_fileHook = hook;
}

QString fileDialog(QWidget* parent, bool save, const QString& caption, const QString& filter,
                   const QString& suffix) {
    if (g_fileHook)
        return g_fileHook(parent, save, caption, filter, suffix);
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; ExistingFile makes the
    // open dialog insist on a file that is there.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void queueMessageBox(const QString& title, const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Posted under the lock, so that the receiver cannot go in between.
    std::lock_guard<std::mutex> lock(g_boxReceiverLock);
    if (!g_boxReceiver) {
        g_boxReceiver = new QObject;
        // The object starts out in the calling thread, and only that thread may hand it on;
        // without the move the box would open in the worker.
        g_boxReceiver->moveToThread(app->thread());
    }
    QMetaObject::invokeMethod(
        g_boxReceiver,
        [title, text] {
            // A plain QCoreApplication fails the cast, so no widget is created in a program
            // without a GUI.
            if (!g_hook && !qobject_cast<QApplication*>(QCoreApplication::instance())) {
                fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
                return;
            }
            messageBox(nullptr, title, text);
        },
        Qt::QueuedConnection);
}

void queueDecodeMessage(const char* title, const char* text) {
    queueMessageBox(QString::fromUtf8(title), QString::fromUtf8(text));
}

void dropQueuedMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_boxReceiverLock);
    delete g_boxReceiver;
    g_boxReceiver = nullptr;
}

} // namespace vqplugin
