/*
 * Takes the program from its raw arguments to a running event loop and back to an exit code.
 * runProgram answers help and version without a display, then creates the application, the trace
 * log and the main window, joins the window to the remote-control server, cleans temporary files
 * and chooses the file to open. The event loop runs only while the device runtime is bound. The
 * order matters: the window's start-up fields are filled before startUp reads the situation, and
 * teardown withdraws the shared pointers before their targets go.
 */
#include "app/ProgramStartup.h"

#include "engine/pa/protocols/dpaux/MainLinkTables.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/SystemTraceLog.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "widgets/resources/Pictures.h"
#include "engine/core/DeviceManager.h"
#include "engine/core/KvaFwTrigInfo.h"
#include "engine/remote/RemoteMonitorSettings.h"
#include "app/SXAMainWindow.h"
#include "app/VqApplication.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr unsigned kTraceModule = 1;

void checkpoint(unsigned n) {
    traceCheckpoint(kTraceModule, n);
}

// Native id of the main window, or null while there is none to offer. It is reached through
// mainWindowHandle, which runProgram hands to the device runtime as a callback.
void* g_mainWindowHandle = nullptr;

void* mainWindowHandle() {
    return g_mainWindowHandle;
}

// Test aid: every box is answered with its default button (else its first)
// and written to standard error.
void answerBoxesFromEnvironment() {
    // Only the value 1 installs the hook; an unset or non-numeric variable reads as 0 and leaves
    // the boxes to the user.
    if (qEnvironmentVariableIntValue("VQ_SIM_ANSWER_BOXES") != 1)
        return;
    vQMessageBox::setTestHook([](QMessageBox& box) {
        std::fprintf(stderr, "box: %s|%s\n", qUtf8Printable(box.windowTitle()), qUtf8Printable(box.text()));
        std::fflush(stderr);
        return vQMessageBox::answerDefault(box);
    });
}

// Empties the working directory's "Temp" folder, creating it when missing;
// files another running instance still uses stay.
bool clearTempFolder() {
    // An empty folder name leaves nothing to clean and counts as a failure, so cleanTemporaryFiles
    // warns the user about it.
    const QString folder = getTempFolder();
    if (folder.isEmpty())
        return false;
    return emptyTempFolder(folder) != TempCleanResult::Failed;
}

} // namespace

void registerKvaFwTrigInfo() {
    // Queued connections find argument types by name, and a non-const reference keeps its "&" in
    // the signature, so both spellings are registered.
    qRegisterMetaType<KVA_FW_TRIG_INFO>("KVA_FW_TRIG_INFO");
    qRegisterMetaType<KVA_FW_TRIG_INFO>("KVA_FW_TRIG_INFO&");
}

void setupCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Strandix"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringLiteral("host"),
                                        QStringLiteral("Select VqVISA server host <type>"),
                                        QStringLiteral("type"), QString()));
    parser.addOption(QCommandLineOption(QStringLiteral("port"), QStringLiteral("Select VqVISA host <port>"),
                                        QStringLiteral("port"), QString()));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Capture file (.SXW) to open at start"),
                                 QStringLiteral("[file]"));
}

StartupOptions startupOptionsFrom(const QCommandLineParser& parser) {
    StartupOptions options;
    options.hostType = parser.value(QStringLiteral("host"));
    bool ok = false;
    // toInt reports bad text through ok, so "50x" or an absent option ends as 0. A number such as
    // 70000 passes here and is refused by the range check in startRemoteServer.
    const int port = parser.value(QStringLiteral("port")).toInt(&ok, 10);
    options.port = ok ? port : 0;
    return options;
}

StartupFile decideStartupFile(const QStringList& positional) {
    StartupFile file;
    // An explicit argument wins over the stored environment, and only the first one is used.
    if (!positional.isEmpty()) {
        checkpoint(199);
        file.path = positional.first();
        checkpoint(202);
        return file;
    }
    checkpoint(206);
    if (getEnvSetting(ENV_LOAD_LAST_ENVIRONMENT).toInt() != 0) {
        const QString work = getWorkingDirectory();
        QString path;
        // The file name is appended without a separator, so the working directory has to end in
        // one. A result of 0 from prepareSettingsFile is the success case.
        if (!work.isEmpty() &&
            prepareSettingsFile(&path, work + QStringLiteral("LastEnvironment.vqr"), true) == 0) {
            int pages = 0;
            readSettingInt(path, QStringLiteral("ENV_PAGE_COUNT"), &pages, 0);
            if (pages != 0) {
                QString page;
                readSettingString(path, QStringLiteral("ENV_PAGE_%1").arg(0), &page, QString());
                // Only page 0 is looked at here. If its file is gone the path stays empty, and the
                // start goes on with no file to open.
                if (!page.isEmpty() && QFileInfo(page).isFile()) {
                    file.path = page;
                    file.resumingLastEnvironment = true;
                    file.resumeIndex = 0;
                }
            }
        }
    }
    checkpoint(229);
    return file;
}

bool removeStaleSystemTempFiles() {
    const QString temp = QDir::tempPath();
    const QStringList names =
        QDir(temp).entryList({QStringLiteral("Velqor Kelvarn.*"), QStringLiteral("Velqor Logic Analyzer.*")},
                             QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot);
    bool ok = true;
    for (const QString& name : names) {
        // A file that vanished after the listing is no failure. The removal stands before "&& ok"
        // so that later files are still tried once one has failed.
        const QString path = temp + QLatin1Char('/') + name;
        if (QFile::exists(path))
            ok = QFile::remove(path) && ok;
    }
    return ok;
}

bool cleanTemporaryFiles() {
    // Both clean-ups run before either result is tested: trouble in the system folder does not
    // keep the Temp folder from being emptied, and the user sees one box at most.
    const bool systemOk = removeStaleSystemTempFiles();
    const bool workOk = clearTempFolder();
    if (systemOk && workOk)
        return true;
    vQMessageBox::warning(nullptr, QCoreApplication::translate("main", "File Access Error"),
                          QCoreApplication::translate(
                              "main",
                              "Unable to remove temporary file or directory, please check your environment "
                              "settings and make sure the working directory is accessible!"));
    return false;
}

// The proxy takes ownership of the Fusion style it wraps and passes on every hint that styleHint
// does not answer itself.
myStyle::myStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int myStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                       QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Runs before startRemoteServer, so no command can arrive while nothing is connected to receive
// it. The connections end by themselves when the window is destroyed, which happens before the
// application goes.
void wireMainWindow(SXAMainWindow& window, VqVISA& visa, QCoreApplication& app) {
    QObject::connect(&window, &SXAMainWindow::exited, &app, &QCoreApplication::quit);
    QObject::connect(&visa, &VqVISA::receivedCommand, &window, &SXAMainWindow::receivedCommand);
    QObject::connect(&window, &SXAMainWindow::storeResponse, &visa, &VqVISA::storeResponse);
    QObject::connect(&visa, &VqVISA::receivedJSONFile, &window, &SXAMainWindow::receivedJSONFile);
    QObject::connect(&visa, &VqVISA::requestJSONFile, &window, &SXAMainWindow::requestJSONFile);
    QObject::connect(&window, &SXAMainWindow::storeJSONResponse, &visa, &VqVISA::storeJSONResponse);
}

bool startRemoteServer(VqVISA& visa, const StartupOptions& options) {
    // The table is set before either transport listens, so a client never meets a server without
    // commands.
    visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
    // A port that is absent or no TCP port is not narrowed into one.
    const bool portOk = options.port > 0 && options.port <= 65535;
    // gRPC is tried only for a valid port; cast to quint16, 70000 would become port 4464. A
    // refused port, another host type or a failed gRPC start all fall through to the local socket
    // below.
    if (options.hostType.compare(QLatin1String("grpc"), Qt::CaseInsensitive) == 0 && portOk) {
        // The RPC host listens on loopback: that is the address saved, not
        // the any-address.
        if (visa.startRpcServer(quint16(options.port))) {
            // Saved only after the server has started, so the stored address is one that was
            // really listening.
            saveRemoteHostConfig(REMOTE_HOST_GRPC, QStringLiteral("127.0.0.1"), quint16(options.port));
            return true;
        }
        qWarning("gRPC host not available: %s",
                 qUtf8Printable(visa.privateData()->serverErrorString(VqVISAPrivate::kHostRpc)));
    }
    if (visa.startLocalServer(QStringLiteral("Velqor_SXA")))
        return true;
    qWarning("Remote control not available: %s",
             qUtf8Printable(visa.privateData()->serverErrorString(VqVISAPrivate::kHostLocal)));
    return false;
}

namespace {
// Prints the help or version text when asked for; false when neither is.
bool printInfoOptions(const QCommandLineParser& parser) {
    // Help is tested first and wins when both help and version are given. addHelpOption defines
    // "help-all" too, and here it prints the same text.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                    qUtf8Printable(QCoreApplication::applicationVersion()));
        return true;
    }
    return false;
}
} // namespace

int runProgram(int argc, char** argv) {
    // Scale factors from the screens: what "QT_DEVICE_PIXEL_RATIO=auto" asked
    // for, under the name Qt 5.15 takes without a deprecation warning.
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    // Set before any application object exists, because the early --version answer below already
    // prints the name and version.
    QCoreApplication::setOrganizationName(QStringLiteral("velqor"));
    QCoreApplication::setApplicationName(QStringLiteral("Strandix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.8.57"));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    answerBoxesFromEnvironment();

    // Help and version need no display: they are answered before the window
    // system is started.
    for (int i = 1; i < argc; ++i) {
        static const char* const kInfo[] = {"-h", "-?", "--help", "--help-all", "-v", "--version"};
        // The argument only has to match one of these spellings to trigger the early parse; the
        // parser then decides whether it really was an option.
        if (std::none_of(std::begin(kInfo), std::end(kInfo),
                         [&](const char* o) { return std::strcmp(argv[i], o) == 0; }))
            continue;
        // A command line that parses only once the window system has taken
        // its own options is answered below, as before.
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        setupCommandLine(parser);
        if (parser.parse(QCoreApplication::arguments()) && printInfoOptions(parser))
            return 0;
        break;
    }

    // The fixed DisplayPort main-link description lives from start-up to exit.
    buildMainLinkDescription();
    VqApplication app(argc, argv);
    vQMessageBox::installUserNotices();
    // On Unix the QCoreApplication constructor adopts the user's locale, so this has to follow it;
    // otherwise C library number conversions could use a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The forms name Windows font families; map them onto metric-compatible ones.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));

    SystemTraceLog traceLog(getSystemLogPath());
    // traceLog is a local object, so each return below first sets the current log back to null;
    // otherwise later trace calls would reach a destroyed log.
    SystemTraceLog::setCurrent(&traceLog);
    checkpoint(82);

    QCommandLineParser parser;
    setupCommandLine(parser);
    // As QCommandLineParser::process, but returning instead of exit(), so that
    // the instance segment is released on the way out.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(parser.errorText()));
        SystemTraceLog::setCurrent(nullptr);
        return 1;
    }
    if (printInfoOptions(parser)) {
        SystemTraceLog::setCurrent(nullptr);
        return 0;
    }
    const QStringList positional = parser.positionalArguments();

    const StartupOptions options = startupOptionsFrom(parser);
    int exitCode = 0;
    {
        // The enclosing block destroys the window while the application object and its server
        // still exist.
        SXAMainWindow window(options);
        wireMainWindow(window, *app.visa(), app);
        // The result is not needed: the program runs on without remote control, and the reason has
        // already been written as a warning.
        startRemoteServer(*app.visa(), options);
        // The main window may be hidden while a dialog closes, and that must not end the program.
        // The loop ends through the window's exited signal or an explicit quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);

        registerKvaFwTrigInfo();
        checkpoint(128);
        QApplication::setWheelScrollLines(1);
        QApplication::setStyle(new myStyle());
        initPictureResources();
        window.setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_AP.png")));
        window.hide();

        if (!isDemoMode())
            cleanTemporaryFiles();

        // Test aid: runs driven from outside skip the start's working-directory check.
        if (qEnvironmentVariableIntValue("VQ_SIM_NO_WORKDIR_CHECK") == 1)
            window.workDirCheckPending = false;

        const StartupFile startupFile = decideStartupFile(positional);
        window.pendingStartupFile = startupFile.path;
        window.resumingLastEnvironment = startupFile.resumingLastEnvironment;
        window.resumeIndex = startupFile.resumeIndex;

        // winId() creates the native window even though it is still hidden, so the runtime can be
        // given a handle before anything is shown.
        g_mainWindowHandle = reinterpret_cast<void*>(window.winId());
        checkpoint(233);

        // The callbacks are in place before the runtime is bound and withdrawn only after it is
        // unbound, so it is never bound without them. If binding fails, start-up and event loop
        // are both skipped.
        setDeviceRuntimeHost(&isDemoMode, &mainWindowHandle);
        if (bindDeviceRuntime()) {
            checkpoint(236);
            window.startUp();
            checkpoint(238);

            // Test aid: end the run by itself and tell what it started as.
            const int quitAfter = qEnvironmentVariableIntValue("VQ_SIM_QUIT_AFTER_MS");
            if (quitAfter > 0) {
                QTimer::singleShot(quitAfter, &app, [&window] {
                    // Printed before close(), while the window and its device manager are sure to
                    // exist. In demo mode the count is given as 0, whatever the manager holds.
                    std::printf("demo=%d devices=%d title=%s\n", isDemoMode() ? 1 : 0,
                                window.deviceManager()->demo ? 0 : window.deviceManager()->count,
                                qUtf8Printable(window.windowTitle()));
                    std::fflush(stdout);
                    window.close();
                });
            }
            exitCode = app.exec();
            checkpoint(241);
            unbindDeviceRuntime();
        }
        g_mainWindowHandle = nullptr;
        setDeviceRuntimeHost(nullptr, nullptr);
        SystemTraceLog::setCurrent(nullptr);
    }
    return exitCode;
}
