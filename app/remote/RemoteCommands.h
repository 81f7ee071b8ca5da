#pragma once
// The handlers of the remote commands, installed on the main window's
// interpreter by function index. Each group lives in its own file.
#include "engine/remote/RemoteParameters.h"
#include "engine/remote/SXACommandInterpreter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class LaSubWindow;
class PASubWindow;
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

// A command of the active LA or PA window (activeWindow); without one of that
// kind it answers 1005 (LA) or 1006 (PA).
using LaCommand = std::function<int(LaSubWindow* w, const QStringList& para, RemoteReply& reply)>;
using PaCommand = std::function<int(PASubWindow* w, const QStringList& para, RemoteReply& reply)>;
void addLaHandler(SXACommandInterpreter& interpreter, MainWindowServices* main, uint fnpIndex,
                  LaCommand command);
void addPaHandler(SXACommandInterpreter& interpreter, MainWindowServices* main, uint fnpIndex,
                  PaCommand command);
// Several LA commands at once, a row per function index.
struct LaCommandRow {
    uint fnpIndex;
    LaCommand command;
};
void addLaHandlers(SXACommandInterpreter& interpreter, MainWindowServices* main,
                   std::initializer_list<LaCommandRow> rows);

} // namespace remotecmd
