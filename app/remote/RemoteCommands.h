#pragma once
// The handlers of the remote commands, installed on the main window's
// interpreter by function index. Each group lives in its own file.
#include "engine/remote/RemoteParameters.h"
#include "engine/remote/SXACommandInterpreter.h"

#include <QString>
#include <QStringList>

class QMdiSubWindow;
class MainWindowServices;
class VirtualSubWindow;

// All groups: identification, pages and the main window; captures; report
// queries.
void installRemoteCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);

void installMainWindowCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);
void installCaptureCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);
void installCustomReportCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);
void installReportCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);
void installWaveformCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);
void installReportSaveCommands(SXACommandInterpreter& interpreter, MainWindowServices& main);

namespace remotecmd {

// Installs a handler that answers every message box it raises (see
// remotewin::BoxAnswerScope).
void addHandler(SXACommandInterpreter& interpreter, uint fnpIndex, RemoteHandler handler);

// The active sub-window, else the first one (made active); null when none.
VirtualSubWindow* activeWindow(MainWindowServices& main);
QMdiSubWindow* activeFrame(MainWindowServices& main);

} // namespace remotecmd
