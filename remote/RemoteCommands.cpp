/*
 * Registers the handlers of the remote commands and holds the small helpers they share. Each
 * handler passes through addHandler(), which wraps it so that message boxes raised meanwhile are
 * answered by code. The window helpers look up the current sub-window at each call, and the number
 * helpers turn command parameters into ints.
 */
#include "remote/RemoteCommands.h"

#include "remote/RemoteWindowAccess.h"
#include "shell/SXAMainWindow.h"
#include "shell/VirtualSubWindow.h"

#include <QMdiSubWindow>

void installRemoteCommands(SXACommandInterpreter& interpreter, SXAMainWindow& main) {
    installMainWindowCommands(interpreter, main);
    installCaptureCommands(interpreter, main);
    installReportCommands(interpreter, main);
}

namespace remotecmd {

// The stored lambda holds its own copy of the handler, so it outlives this call. BoxAnswerScope
// lives until the handler has returned, which keeps a modal box from halting a command with nobody
// at the screen.
void addHandler(SXACommandInterpreter& interpreter, uint fnpIndex, RemoteHandler handler) {
    interpreter.setHandler(fnpIndex, [handler](const QStringList& para, RemoteReply& reply) {
        remotewin::BoxAnswerScope boxes;
        return handler(para, reply);
    });
}

QMdiSubWindow* activeFrame(SXAMainWindow& main) {
    return main.activeOrLastSubWindow();
}

// Null has two causes: no sub-window, or one whose widget is not a VirtualSubWindow.
VirtualSubWindow* activeWindow(SXAMainWindow& main) {
    QMdiSubWindow* sub = main.activeOrLastSubWindow();
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

// On failure *value keeps what the caller put there. " 12 " gives 12; "0x10", "1.5" and a number
// too large for int fail.
bool wholeNumber(const QString& text, int* value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

int wholeNumberOrZero(const QString& text) {
    int v = 0;
    return wholeNumber(text, &v) ? v : 0;
}

} // namespace remotecmd
