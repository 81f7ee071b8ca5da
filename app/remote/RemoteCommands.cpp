#include "app/remote/RemoteCommands.h"

#include "app/remote/RemoteWindowAccess.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"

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
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

} // namespace remotecmd
