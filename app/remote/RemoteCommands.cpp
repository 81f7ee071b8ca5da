/*
 * Wires the command groups to one interpreter and gives their handlers a shared wrapping. A
 * handler goes through addHandler, which puts a message box scope around each run; the LA and PA
 * variants look up the active window when the command arrives, not when it is installed. The
 * stored lambdas keep a pointer to the main window, so it must outlive their last call.
 */
#include "app/remote/RemoteCommands.h"

#include "app/remote/RemoteWindowAccess.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"

#include <QMdiSubWindow>

void installRemoteCommands(SXACommandInterpreter& interpreter, MainWindowServices& main) {
    installMainWindowCommands(interpreter, main);
    installCaptureCommands(interpreter, main);
    installCustomReportCommands(interpreter, main);
    installReportCommands(interpreter, main);
    installWaveformCommands(interpreter, main);
    installReportSaveCommands(interpreter, main);
}

namespace remotecmd {

void addHandler(SXACommandInterpreter& interpreter, uint fnpIndex, RemoteHandler handler) {
    // The scope object lives until the handler has returned, so it covers boxes raised anywhere
    // below the call.
    interpreter.setHandler(fnpIndex, [handler](const QStringList& para, RemoteReply& reply) {
        remotewin::BoxAnswerScope boxes;
        return handler(para, reply);
    });
}

QMdiSubWindow* activeFrame(MainWindowServices& main) {
    return main.activeOrLastSubWindow();
}

VirtualSubWindow* activeWindow(MainWindowServices& main) {
    QMdiSubWindow* sub = main.activeOrLastSubWindow();
    // A frame whose widget is of another type gives null, just as having no frame does.
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

void addLaHandler(SXACommandInterpreter& interpreter, MainWindowServices* main, uint fnpIndex,
                  LaCommand command) {
    addHandler(interpreter, fnpIndex, [main, command](const QStringList& para, RemoteReply& reply) {
        // qobject_cast passes null through, so no window and a window of the wrong kind both end
        // in 1005.
        auto* w = qobject_cast<LaSubWindow*>(activeWindow(*main));
        return w ? command(w, para, reply) : 1005;
    });
}

void addPaHandler(SXACommandInterpreter& interpreter, MainWindowServices* main, uint fnpIndex,
                  PaCommand command) {
    addHandler(interpreter, fnpIndex, [main, command](const QStringList& para, RemoteReply& reply) {
        auto* w = qobject_cast<PASubWindow*>(activeWindow(*main));
        return w ? command(w, para, reply) : 1006;
    });
}

void addLaHandlers(SXACommandInterpreter& interpreter, MainWindowServices* main,
                   std::initializer_list<LaCommandRow> rows) {
    for (const LaCommandRow& row : rows)
        addLaHandler(interpreter, main, row.fnpIndex, row.command);
}

} // namespace remotecmd
