#pragma once
// The program's start-up, in the pieces that tests drive one by one, and the
// whole of it (runProgram) that main calls.
#include "engine/core/SoftwareVersion.h"

#include <QProxyStyle>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class QCoreApplication;
class SXAMainWindow;
class VqVISA;

// What the command line tells the main window about the remote-control host.
struct StartupOptions {
    QString hostType; // "host" option; empty when absent
    qint32 port = 0;  // "port" option as a base-10 number; 0 when absent or not a number
};

// The file a main window opens while it starts.
struct StartupFile {
    QString path; // empty: none
    bool resumingLastEnvironment = false;
    int resumeIndex = 0;
};

// Description, help, version, "host" and "port".
void setupCommandLine(QCommandLineParser& parser);
StartupOptions startupOptionsFrom(const QCommandLineParser& parser);

// The first file argument, else the first stored page of the last environment
// when the setting asks for it and the file still exists.
StartupFile decideStartupFile(const QStringList& positional);

// Removes "Velqor Kelvarn.*" and "Velqor Logic Analyzer.*" from the system
// temporary folder; true when every removal succeeded.
bool removeStaleSystemTempFiles();
// Both temporary-file clean-ups of a start outside demo mode; a failure is told
// to the user. True when nothing failed.
bool cleanTemporaryFiles();

// Main window and remote-control server: their commands and answers, and the
// window's exit that ends the event loop.
void wireMainWindow(SXAMainWindow& window, VqVISA& visa, QCoreApplication& app);
// Hands the server the command table and starts the local-socket transport
// "Velqor_SXA" (in the user's runtime folder). False when it could not listen.
bool startRemoteServer(VqVISA& visa, const StartupOptions& options);

// Combo boxes open the plain list instead of Fusion's menu-style pop-up.
class myStyle : public QProxyStyle {
    Q_OBJECT
public:
    myStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// The whole start-up, event loop and shutdown; main's exit code.
//
// Test aids read from the environment (never set by users):
//   VQ_SIM_ANSWER_BOXES=1   message boxes are answered with their default
//                           button and written to standard error as
//                           "box: <title>|<text>", so that runs without a
//                           display never wait on one (the initial
//                           working-directory choice is then left out);
//   VQ_SIM_NO_WORKDIR_CHECK=1  the working-directory check after start-up
//                           (its questions and the folder choice) is left
//                           out;
//   VQ_SIM_QUIT_AFTER_MS=N  the event loop ends N ms after the start-up has
//                           finished; the program then writes
//                           "demo=<0|1> devices=<n> title=<window title>" to
//                           standard output;
//   VQ_SIM_INSTANCE_KEY     see SingleApplication::instanceKey.
int runProgram(int argc, char** argv);
