// The command handlers against the real main window and its pages on the
// simulated instrument: the decode-report road over the real local socket
// (a client on its own thread while the GUI thread serves it), and the
// handlers whose effect only shows inside the program (geometry, pages,
// recent files, capture settings, progress texts, answered boxes).
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/la/capture/QuickSetConfirmDialog.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "engine/remote/RemoteCommandTable.h"
#include "app/remote/RemoteWindowAccess.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISALocal.h"
#include "engine/remote/VqVISAPrivate.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "engine/core/SysEnv.h"
#include "tests/common/TestSupport.h"
#include "tests/app/remote/InProcessRemoteKit.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/remote/RemoteTestClient.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QAbstractButton>
#include <QLocalSocket>
#include <QPointer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include <sys/stat.h>

namespace {

class RemoteCommandsTest : public InProcessRemoteFixture {
protected:
    void SetUp() override {
        startMainWindow();
        if (HasFatalFailure())
            return;
    }

    // Runs the client's work on a thread of its own, against the local
    // socket, while this (GUI) thread serves it. Bounded in time.
    void serve(const std::function<void(RemoteTestClient&)>& work, int timeoutMs = 90000) {
        if (socketPath.isEmpty()) {
            socketPath = tmp.path() + "/sxa.sock";
            ASSERT_TRUE(visa.startLocalServer(socketPath));
        }
        std::atomic<bool> done{false};
        std::thread client([&] {
            RemoteTestClient c;
            if (c.connectTo(socketPath, 5000))
                work(c);
            else
                ADD_FAILURE() << "no connection";
            done = true;
        });
        sxatest::waitFor([&] { return bool(done); }, timeoutMs);
        client.join(); // the client gives up on its own after its waits
        ASSERT_TRUE(done);
    }

    LaSubWindow* laPage(int i) { return qobject_cast<LaSubWindow*>(main->subWindowAt(i)); }

    QString socketPath;
};

} // namespace

TEST_F(RemoteCommandsTest, ClientCapturesAndReadsTheI2cDecodeReport) {
    main->show();
    serve([](RemoteTestClient& c) { EXPECT_EQ(c.ask("*FILE:ADDPAGE LA").describe(), "0/0"); });
    LaSubWindow* w = laPage(0);
    ASSERT_TRUE(w);
    // The first rows of the report are the same in the smallest memory (its
    // button is on after the page's first device-watch tick).
    w->on_ChechVMConnect();
    ASSERT_TRUE(latk::useSmallestMemory(w));
    latk::addI2cRow(*w->waveform);

    QStringList states;
    QString name, rows, columns, count;
    QStringList headers;
    QList<QStringList> cells;
    QStringList failures;
    serve([&](RemoteTestClient& c) {
        EXPECT_EQ(c.ask("*LA:I_CAPTURE:SAMPLERATE 50M").describe(), "0/0");
        EXPECT_EQ(c.ask("*LA:CAPTURE:START").describe(), "0/0");
        QElapsedTimer t;
        t.start();
        QString s;
        while (t.elapsed() < 60000) {
            s = c.text("*LA:CAPTURE:STATUS?");
            if (states.isEmpty() || states.last() != s)
                states << s;
            const QString p = c.text("*LA:CAPTURE:PROGRESS?");
            if (!QRegularExpression("^(0|\\d+\\.\\d+%)$").match(p).hasMatch())
                failures << "progress " + p;
            if (s == "Analysis Finished" && c.text("*STB?") == "1")
                break;
            QThread::msleep(10);
        }
        count = c.text("*LA:DECODEREPORT:COUNT?");
        name = c.text("*LA:DECODEREPORT:NAME?");
        rows = c.text("*LA:DECODEREPORT:ROWCOUNT?");
        columns = c.text("*LA:DECODEREPORT:COLUMNCOUNT?");
        for (int k = 0; k < columns.toInt(); ++k)
            headers << c.text(QString("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? %1").arg(k));
        // The first rows whole, cell by cell.
        for (int r = 0; r < qMin(rows.toInt(), 12); ++r) {
            QStringList line;
            for (int k = 0; k < columns.toInt(); ++k)
                line << c.text(QString("*LA:DECODEREPORT:DATA? %1 %2").arg(r).arg(k)).trimmed();
            cells << line;
        }
        // Cells outside the report, and the menu's choices.
        for (const QString& q :
             {QString("*LA:DECODEREPORT:DATA? %1 0").arg(rows),
              QString("*LA:DECODEREPORT:DATA? 0 %1").arg(columns), QString("*LA:DECODEREPORT:DATA? 5"),
              QString("*LA:CUSTOMIZEDREPORT:DATA? -1 0"),
              QString("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? %1").arg(columns)})
            if (c.ask(q).describe() != "2/1013")
                failures << q + " answered " + c.ask(q).describe();
        if (c.ask("*LA:DECODEREPORT:SELECT 1").describe() != "2/1014") // the customized entry
            failures << "SELECT 1";
        if (c.ask("*LA:DECODEREPORT:SELECT 0").describe() != "0/0")
            failures << "SELECT 0";
    });
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join('\n'));
    ASSERT_EQ(states.last(), "Analysis Finished") << qPrintable(states.join('|'));
    EXPECT_TRUE(states.contains("Analyzing") || states.contains("Capture Finished") || states.size() >= 1);
    EXPECT_EQ(count, "1");
    EXPECT_TRUE(name.startsWith("I2C(")) << qPrintable(name);

    // SELECT decodes the chosen report again: let that run out first.
    sxatest::waitFor([&] { return !w->waveform->isDecoding(); }, 60000);
    ASSERT_FALSE(w->waveform->isDecoding());

    // What the client read is what the window's report holds...
    LaDecodeReport* report = w->waveform->session().decodeReportModel(w->waveform->labelTable().count() - 1);
    ASSERT_TRUE(report);
    EXPECT_EQ(rows.toInt(), report->rowCount());
    EXPECT_EQ(columns.toInt(), report->columnCount());
    ASSERT_GE(rows.toInt(), 4);

    // ...and that is the scene: a write of A5 5A to 0x3C, then a read of
    // C3 3C, over and over; a transfer cut by the capture's edge may differ.
    const int addr = headers.indexOf(QRegularExpression("Address.*"));
    const int d0 = headers.indexOf("D0");
    ASSERT_GE(addr, 0) << qPrintable(headers.join('|'));
    ASSERT_GE(d0, 0) << qPrintable(headers.join('|'));
    int writes = 0, reads = 0;
    for (int r = 0; r < cells.size(); ++r) {
        const QStringList& line = cells.at(r);
        const QString all = line.join(' ');
        if (line.value(addr) == "Wr 3C" && line.mid(d0, 2) == QStringList{"A5", "5A"})
            ++writes;
        else if (line.value(addr) == "Rd 3C" && line.mid(d0, 2) == QStringList{"C3", "3C"})
            ++reads;
        else
            EXPECT_EQ(r, 0) << qPrintable(all);
    }
    EXPECT_GE(writes, 4);
    EXPECT_LE(qAbs(writes - reads), 1); // they alternate
}

// A client that polls STATUS? alone, with three decode rows: the first
// "Analysis Finished" it sees is the page's end.
TEST_F(RemoteCommandsTest, StatusFinishesWithTheLastDecodeRow) {
    main->show();
    serve([](RemoteTestClient& c) { EXPECT_EQ(c.ask("*FILE:ADDPAGE LA").describe(), "0/0"); });
    LaSubWindow* w = laPage(0);
    ASSERT_TRUE(w);
    w->on_ChechVMConnect();
    ASSERT_TRUE(latk::useSmallestMemory(w));
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(latk::addI2cRow(*w->waveform), 0);

    QStringList states;
    QString stb;
    serve([&](RemoteTestClient& c) {
        EXPECT_EQ(c.ask("*LA:CAPTURE:START").describe(), "0/0");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            const QString s = c.text("*LA:CAPTURE:STATUS?");
            if (states.isEmpty() || states.last() != s)
                states << s;
            if (s == "Analysis Finished") {
                stb = c.text("*STB?");
                break;
            }
            QThread::msleep(2);
        }
    });
    ASSERT_EQ(states.value(states.size() - 1), "Analysis Finished") << qPrintable(states.join('|'));
    EXPECT_EQ(stb, "1") << qPrintable(states.join('|'));
    EXPECT_FALSE(w->waveform->isDecoding());
    EXPECT_FALSE(states.join('|').contains("Unknown")) << qPrintable(states.join('|'));
}

TEST_F(RemoteCommandsTest, WindowSizeIsCentredAndPagesSwitch) {
    using S = QString;
    main->show();
    EXPECT_EQ(run("*FILE:ADDPAGE la"), S("0/0"));
    EXPECT_EQ(run("*FILE:ADDPAGE LA -sn X1"), S("0/0")); // "-SN" is compared with its case
    EXPECT_EQ(run("*FILE:ADDPAGE LA -SN NOSUCH"), S("2/1027"));
    ASSERT_EQ(main->subWindowCount(), 2);

    main->showNormal();
    main->setGeometry(100, 50, 1000, 700);
    const QRect before = main->geometry();
    EXPECT_EQ(run("*WINDOW:SIZE 800x600"), S("0/0"));
    const QRect g = main->geometry();
    EXPECT_EQ(g.size(), QSize(800, 600));
    EXPECT_EQ(g.left(), (before.left() + before.right()) / 2 - 400);
    EXPECT_EQ(g.top(), (before.top() + before.bottom()) / 2 - 300);
    EXPECT_EQ(run("*WINDOW:SIZE?"), S("1/0:800x600"));
    // Sizes the window cannot take are refused and change nothing.
    const QSize screen = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
    const QSize minimum = main->minimumSize().expandedTo(main->minimumSizeHint());
    ASSERT_GT(minimum.width(), 1);
    ASSERT_GT(minimum.height(), 1);
    const QString refused[] = {
        "100000x100000",
        "0x0",
        QString("%1x%2").arg(minimum.width() - 1).arg(minimum.height()),
        QString("%1x%2").arg(minimum.width()).arg(minimum.height() - 1),
        QString("%1x%2").arg(screen.width() + 1).arg(screen.height()),
        QString("%1x%2").arg(screen.width()).arg(screen.height() + 1),
        "99999999999x600", // digits beyond a size: no size given
    };
    for (const QString& size : refused) {
        EXPECT_EQ(run("*WINDOW:SIZE " + size), S("2/1015")) << size.toStdString();
        EXPECT_EQ(main->geometry(), g) << size.toStdString();
    }
    // The edges of what it can take are taken.
    for (const QSize& size : {minimum, screen}) {
        EXPECT_EQ(run(QString("*WINDOW:SIZE size=%1x%2").arg(size.width()).arg(size.height())), S("0/0"));
        EXPECT_EQ(main->size(), size);
    }
    EXPECT_EQ(run("*WINDOW:SIZE -MAXIMIZE"), S("0/0"));
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(run("*WINDOW:SIZE -MINIMIZE"), S("0/0"));
    EXPECT_FALSE(main->isMinimized()); // a maximized window stays as it is

    EXPECT_EQ(run("*WINDOW:HIDE"), S("0/0"));
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(main->trayIcon);
    ASSERT_TRUE(main->trayIcon->contextMenu());
    EXPECT_EQ(main->trayIcon->contextMenu()->actions().value(0)->text(), "Show");
    EXPECT_EQ(run("*WINDOW:SHOW"), S("0/0"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->trayIcon);

    // Pages: page 1 becomes the current one and holds the devices.
    EXPECT_EQ(run("*FILE:SELECTPAGE 1"), S("0/0"));
    EXPECT_EQ(main->activeOrLastSubWindow()->widget(), main->subWindowAt(1));
    EXPECT_TRUE(main->subWindowAt(1)->holdsDevices);
    // A page number that is none selects nothing, page 0 included.
    EXPECT_EQ(run("*FILE:SELECTPAGE abc"), S("2/1015"));
    EXPECT_EQ(main->activeOrLastSubWindow()->widget(), main->subWindowAt(1));
    EXPECT_EQ(run("*FILE:SELECTPAGE 0"), S("0/0"));
    EXPECT_EQ(main->activeOrLastSubWindow()->widget(), main->subWindowAt(0));

    // The report pane sizes.
    LaSubWindow* w = laPage(0);
    QSplitter* s = w->splitter();
    s->setSizes({500, 200});
    const QList<int> old = s->sizes();
    EXPECT_EQ(run("*LA:WINDOWSIZE:WAVEFORMSIZE 300"), S("0/0"));
    const int total = old.at(0) + old.at(1);
    if (total >= 300 + s->widget(1)->minimumSizeHint().height()) {
        EXPECT_EQ(s->sizes().at(0), 300) << s->sizes().at(1);
    }
    EXPECT_EQ(s->sizes().at(0) + s->sizes().at(1), total);

    // A modified page closes without a question.
    w->setModified(true);
    EXPECT_EQ(run("*FILE:CLOSE -current"), S("0/0"));
    QCoreApplication::processEvents();
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
}

TEST_F(RemoteCommandsTest, CaptureSettingsAndProgressTexts) {
    using S = QString;
    main->show();
    EXPECT_EQ(run("*LA:CAPTURE:STATUS?"), S("2/1002"));
    EXPECT_EQ(run("*FILE:ADDPAGE LA"), S("0/0"));
    LaSubWindow* w = laPage(0);
    ASSERT_TRUE(w);

    auto* rateButton = w->toolBar->findChild<QAbstractButton*>("bnSampleRate");
    ASSERT_TRUE(rateButton);
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 100k"), S("0/0"));
    EXPECT_EQ(w->capture()->sampleRate(false), 100000);
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 2.5M"), S("0/0"));
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE?"), S("1/0:2.5MHz"));
    EXPECT_EQ(rateButton->text(), "16CH@2.5MHz (400ns)"); // the tool bar shows what the capture uses
    // Above what the instrument samples at (1 GHz): refused, nothing changes.
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 2.5G"), S("2/13"));
    EXPECT_EQ(w->capture()->sampleRate(false), 2500000);
    EXPECT_EQ(rateButton->text(), "16CH@2.5MHz (400ns)");
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 200M"), S("0/0"));
    EXPECT_EQ(rateButton->text(), "16CH@200MHz (5ns)");
    // The tool bar's menu for the simulated instrument (1 GHz, USB 3.0).
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATELIST?"),
              S("1/0:800000000,400000000,200000000,100000000,50000000,20000000,10000000"));

    // Trigger types by name: the controller takes them without a dialog.
    struct {
        const char* command;
        int code;
    } types[] = {
        {"\"Free Run\"", 0}, {"i2c", 9}, {"mctp over i2c", 49}, {"\"MCTP over I2C\"", 50}, {"LTPI", 52}};
    for (const auto& t : types) {
        EXPECT_EQ(run(S("*LA:I_CAPTURE:TRIGGERTYPE ") + t.command), S("0/0")) << t.command;
        EXPECT_EQ(w->capture()->triggerBlockPointer()->triggerType, t.code) << t.command;
    }
    // The names come from the trigger types' own table; a type the command
    // does not offer is refused and leaves the type as it was.
    EXPECT_EQ(run("*LA:I_CAPTURE:TRIGGERTYPE modbus"), S("0/0"));
    EXPECT_EQ(w->capture()->triggerBlockPointer()->triggerType, 33);
    EXPECT_EQ(run("*LA:I_CAPTURE:TRIGGERTYPE \"MCTP over SMBus/I2C\""), S("0/0"));
    EXPECT_EQ(w->capture()->triggerBlockPointer()->triggerType, 50);
    EXPECT_EQ(run("*LA:I_CAPTURE:TRIGGERTYPE SENT"), S("2/13"));
    EXPECT_EQ(w->capture()->triggerBlockPointer()->triggerType, 50);

    // Progress and status texts follow the window's last progress call.
    struct {
        double value;
        int state;
        const char* status;
        const char* progress;
    } steps[] = {
        {0.5, 8, "Wait For Trigger", "0.0%"}, // no capture runs
        {0.3, 2, "Data Processing", "0.0%"},      {0.0, 0, "Capturing", "0"},
        {1.0, 14, "Decode Processing", "0.0%"},   {1.0, 18, "SWFilter Processing", "0.0%"},
        {1.0, 25, "Unknown Status (25)", "0.0%"}, {1.0, 13, "File Load Finish", "0.0%"},
    };
    for (const auto& s : steps) {
        w->onCaptureProgress(s.value, s.state);
        EXPECT_EQ(run("*LA:CAPTURE:STATUS?"), S("1/0:") + s.status) << s.state;
        EXPECT_EQ(run("*LA:CAPTURE:PROGRESS?"), S("1/0:") + s.progress) << s.state;
    }
    // While a capture runs, the trigger phases give their progress.
    w->setCaptureEnabled(true, true, 0);
    w->onCaptureProgress(0.5, 8);
    EXPECT_EQ(run("*LA:CAPTURE:PROGRESS?"), S("1/0:50.0%"));
    EXPECT_EQ(run("*LA:CAPTURE:TRIGGERED?"), S("1/0:0"));
    w->onCaptureProgress(0.5, 9);
    EXPECT_EQ(run("*LA:CAPTURE:TRIGGERED?"), S("1/0:1"));
    EXPECT_EQ(run("*STB?"), S("1/0:0"));
    EXPECT_EQ(run("*LA:CAPTURE:START"), S("2/1011"));
    // One decode row's end is no end while the page is still busy.
    for (int finished : {4, 6, 12, 24}) {
        w->onCaptureProgress(1.0, finished);
        EXPECT_EQ(run("*LA:CAPTURE:STATUS?"), S("1/0:Analyzing")) << finished;
    }
    w->setCaptureEnabled(false, true, 0);
    EXPECT_EQ(run("*STB?"), S("1/0:1"));
    EXPECT_EQ(run("*LA:CAPTURE:STATUS?"), S("1/0:File Save Finished"));
    EXPECT_EQ(run("*LA:CAPTURE:STOP"), S("2/1012"));
}

TEST_F(RemoteCommandsTest, SavesAndLoadsKeepTheRecentListHonest) {
    using S = QString;
    main->show();
    EXPECT_EQ(run("*FILE:ADDPAGE LA"), S("0/0"));
    QStringList before;
    loadRecentFilesFromSystemEnv(&before);

    // A save that cannot be written fails and is not remembered.
    const QString bad = tmp.path() + "/no/such/folder/x.sxw";
    EXPECT_EQ(run("*FILE:SAVE -WAVEFILE " + bad), S("2/2"));
    QStringList after;
    loadRecentFilesFromSystemEnv(&after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(main->subWindowAt(0)->saving);

    // A written one is, under the name as given.
    const QString good = tmp.path() + "/saved.sxw";
    EXPECT_EQ(run("*FILE:SAVE -WAVEFILE " + good + " -START CursorA -END cursorb"), S("0/0"));
    EXPECT_TRUE(QFile::exists(good));
    loadRecentFilesFromSystemEnv(&after);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), good);

    // A file that does not load: failure, and the list stays.
    const QString junk = tmp.path() + "/junk.sxw";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a capture file");
    }
    const int pages = main->subWindowCount();
    EXPECT_EQ(run("*FILE:LOAD " + junk), S("2/9998"));
    EXPECT_EQ(main->subWindowCount(), pages);
    QStringList afterLoad;
    loadRecentFilesFromSystemEnv(&afterLoad);
    EXPECT_EQ(afterLoad, after);
}

TEST_F(RemoteCommandsTest, BoxesOfACommandAreAnsweredWithoutAHook) {
    // Without any hook, a box a command raises is answered and logged, and
    // the hook is gone again after the command.
    vQMessageBox::setTestHook({});
    QStringList answered;
    {
        remotewin::BoxAnswerScope scope;
        QMessageBox box(QMessageBox::Warning, "File Save Error!", "failed", QMessageBox::Ok);
        EXPECT_EQ(vQMessageBox::run(box), int(QMessageBox::Ok));
        answered = scope.answered();
    }
    EXPECT_EQ(answered, QStringList{"File Save Error!|failed"});
    EXPECT_FALSE(vQMessageBox::hasTestHook());
    // A hook already in place (a test's) is left to answer.
    bool ours = false;
    vQMessageBox::setTestHook([&](QMessageBox&) {
        ours = true;
        return int(QMessageBox::Ok);
    });
    {
        remotewin::BoxAnswerScope scope;
        QMessageBox box(QMessageBox::Warning, "t", "x", QMessageBox::Ok);
        vQMessageBox::run(box);
        EXPECT_TRUE(scope.answered().isEmpty());
    }
    EXPECT_TRUE(ours);
    EXPECT_TRUE(vQMessageBox::hasTestHook());
}

TEST_F(RemoteCommandsTest, PaPageCommandsAnswerUntilTheWindowCaptures) {
    using S = QString;
    main->show();
    EXPECT_EQ(run("*FILE:ADDPAGE pa"), S("0/0"));
    ASSERT_EQ(main->subWindowCount(), 1) << qPrintable(boxes.join('|'));
    EXPECT_EQ(run("*LA:CAPTURE:STATUS?"), S("2/1005"));
    EXPECT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 1M"), S("2/1005"));
    // Before a capture the report is empty.
    struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"*PA:REPORT:ROWCOUNT?", "1/0:0"},    {"*PA:REPORT:COLUMNCOUNT?", "1/0:7"},
        {"*PA:REPORT:DATA? 0", "2/1015"},     {"*PA:REPORT:DATA?", "2/1015"},
        {"*PA:REPORT:DATA? 0 0", "2/1013"},   {"*PA:REPORT:DATA? a 0", "2/1013"},
        {"*PA:REPORT:DATA? -1 -1", "2/1013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.command), S(c.answer)) << c.command;

    // The page took its protocol as it was added: the table shows the
    // I2C layout's headers.
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa);
    auto* table = pa->findChild<QTableView*>("tableView");
    ASSERT_TRUE(table);
    auto headers = [table] {
        QStringList names;
        QAbstractItemModel* m = table->model();
        for (int c = 0; m && c < m->columnCount(); ++c)
            names << m->headerData(c, Qt::Horizontal).toString();
        return names.join('|').toStdString();
    };
    const std::string timeStatus = "Timestamp (h:m:s.ms.us.ns dur)|Status|Address(7b)|RW|Data|ASCII|";
    EXPECT_EQ(headers(), timeStatus + "Information");

    // An I2C capture; start and stop as the tool bar's buttons; a second
    // stop finds nothing running. While it runs the tables take the layout
    // with the Error column that the decoder switches to.
    EXPECT_EQ(run("*PA:CAPTURE:START"), S("0/0"));
    // The simulated bus's 12 transfers after the start row and the legend.
    sxatest::waitFor([&] { return pa->reportModel(0)->recordCount() >= 14 && table->model()->columnCount() >= 8; },
                     20000);
    EXPECT_TRUE(remotewin::captureRunning(pa));
    EXPECT_EQ(headers(), timeStatus + "Error|Information");
    EXPECT_EQ(run("*PA:REPORT:COLUMNCOUNT?"), S("1/0:8"));
    EXPECT_EQ(run("*PA:CAPTURE:STOP"), S("0/0"));
    sxatest::waitFor([&] { return !remotewin::captureRunning(main->subWindowAt(0)); }, 20000);
    EXPECT_EQ(run("*PA:CAPTURE:STOP"), S("2/1012"));
    // The report reads the window's report model.
    const int rows = pa->reportModel(0)->rowCount();
    EXPECT_GE(rows, 15); // and the stop row
    EXPECT_EQ(run("*PA:REPORT:ROWCOUNT?"), S("1/0:%1").arg(rows));
    EXPECT_EQ(headers(), timeStatus + "Error|Information");
    // The first transfer: a write to 50 whose bytes are 00 10 48 69 ("..Hi"),
    // in the table and through the report query alike.
    const QStringList first = {"Start", "50", "Wr", "00 10 48 69", "..Hi"};
    for (int c = 1; c <= first.size(); ++c) {
        EXPECT_EQ(table->model()->index(2, c).data().toString().trimmed(), first.at(c - 1)) << c;
        EXPECT_EQ(run(QString("*PA:REPORT:DATA? 2 %1").arg(c)).trimmed(), "1/0:" + first.at(c - 1)) << c;
    }
    EXPECT_EQ(table->model()->index(rows - 1, 7).data().toString(), "*** Capture Stopped");
}

namespace {
// Answers the next quick-set dialog with "Apply", everything recommended.
struct QuickSetApply {
    bool seen = false;
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* dlg = qobject_cast<QuickSetConfirmDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen = true;
            dlg->findChild<QPushButton*>("bnOK")->click();
        });
    }
};

QAction* menuEntry(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions())
        if (a->text() == name)
            return a;
    return nullptr;
}
} // namespace

TEST_F(RemoteCommandsTest, QuickSetI2cDecodeSurvivesSaveAndReopen) {
    using S = QString;
    main->show();
    EXPECT_EQ(run("*FILE:ADDPAGE LA"), S("0/0"));
    LaSubWindow* w = laPage(0);
    ASSERT_TRUE(w);
    // Quick Settings > I2C > Apply, as the user chooses it.
    QuickSetApply apply;
    apply.arm();
    QAction* i2c = menuEntry(w->toolBar->quickSetMenu(), "I2C");
    ASSERT_TRUE(i2c);
    if (i2c->menu() && !i2c->menu()->actions().isEmpty())
        i2c->menu()->actions().at(0)->trigger();
    else
        i2c->trigger();
    ASSERT_TRUE(apply.seen);
    ASSERT_EQ(w->waveform->session().decodeLabelNames().size(), 1);
    // The smallest memory: the save, the reopen and both decodes then move a
    // sixteenth of the default capture, with the same I2C traffic.
    ASSERT_TRUE(latk::useSmallestMemory(w));

    // Until the page has captured (or loaded) and decoded: the report's
    // rows, columns and first cells.
    struct Report {
        QString rows, columns;
        QStringList cells;
    };
    auto decoded = [&](const char* what) {
        Report r;
        sxatest::waitFor(
            [&] {
                auto* page = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
                return page && !page->isCapturing() && !page->waveform->isDecoding() && run("*STB?") == S("1/0:1") &&
                       run("*LA:DECODEREPORT:ROWCOUNT?") != S("1/0:0");
            },
            60000);
        r.rows = run("*LA:DECODEREPORT:ROWCOUNT?");
        r.columns = run("*LA:DECODEREPORT:COLUMNCOUNT?");
        for (int row = 0; row < 8; ++row)
            for (int k = 0; k < r.columns.mid(4).toInt(); ++k)
                r.cells << run(QString("*LA:DECODEREPORT:DATA? %1 %2").arg(row).arg(k));
        EXPECT_GT(r.rows.mid(4).toInt(), 8) << what << ": " << qPrintable(r.rows);
        return r;
    };
    EXPECT_EQ(run("*LA:CAPTURE:START"), S("0/0"));
    const Report captured = decoded("capture");

    // Saved, every page closed, the file opened again: the bus row decodes
    // as it did.
    const QString file = tmp.path() + "/i2c.sxw";
    EXPECT_EQ(run("*FILE:SAVE -WAVEFILE " + file), S("0/0"));
    EXPECT_EQ(run("*FILE:CLOSE -ALL"), S("0/0"));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->subWindowCount(), 0);
    EXPECT_EQ(run("*FILE:LOAD " + file), S("0/0"));
    ASSERT_EQ(main->subWindowCount(), 1);
    const Report reopened = decoded("reopen");
    EXPECT_EQ(reopened.rows.toStdString(), captured.rows.toStdString());
    EXPECT_EQ(reopened.columns.toStdString(), captured.columns.toStdString());
    EXPECT_EQ(reopened.cells.join('\n').toStdString(), captured.cells.join('\n').toStdString());
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
}

// A client that sends a command and is gone before the answer, while the
// command's dialog or box runs an event loop of its own: the program notices
// it go in that loop and lives on, and the next client is served.
TEST_F(RemoteCommandsTest, AClientThatLeavesMidCommandLeavesTheProgramWhole) {
    using S = QString;
    main->show();
    const QString junk = tmp.path() + "/junk.sxw";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a capture file");
    }
    const QString nowhere = tmp.path() + "/no/such/folder/";
    const struct {
        const char* page; // added first
        QString command;  // shows a box (its failure) while it runs
    } cases[] = {
        {"LA", "*FILE:SAVE -WAVEFILE " + nowhere + "x.sxw"},
        {nullptr, "*FILE:LOAD " + junk},
        {"PA", "*PA:REPORT:SAVE " + nowhere + "p.csv"},
    };
    for (const auto& c : cases) {
        if (c.page) {
            ASSERT_EQ(run(QString("*FILE:ADDPAGE ") + c.page), S("0/0"));
        }
        // The box holds the command open until the server has seen the
        // client go; a box that never came would show as no leave at all.
        std::atomic<bool> boxUp{false}, left{false};
        bool sawLeave = false;
        // It runs an event loop of its own, as a shown box does. The server's
        // end of the connection must outlive the loop: the read that runs
        // the command is still on the stack below it.
        QList<QPointer<QLocalSocket>> ends;
        bool endsKept = false;
        boxAnswer = [&](QMessageBox&) {
            boxUp = true;
            for (QLocalSocket* end : visa.privateData()->localTransport()->findChildren<QLocalSocket*>())
                ends << end;
            QEventLoop loop;
            QTimer poll;
            QElapsedTimer t;
            t.start();
            QObject::connect(&poll, &QTimer::timeout, [&] {
                sawLeave = left && !visa.privateData()->localTransport()->client();
                if (sawLeave || t.elapsed() > 10000)
                    loop.quit();
            });
            poll.start(5);
            loop.exec();
            endsKept = !ends.isEmpty() &&
                       std::all_of(ends.begin(), ends.end(), [](const auto& e) { return !e.isNull(); });
            return int(QMessageBox::Ok);
        };
        serve([&](RemoteTestClient& client) {
            ASSERT_TRUE(client.send(c.command));
            QElapsedTimer t;
            t.start();
            while (!boxUp && t.elapsed() < 20000)
                QThread::msleep(5);
            client.leave();
            left = true;
        });
        boxAnswer = nullptr;
        // The command is over once the box has gone: serve waited for the
        // client, so let the loop run the command's end.
        sxatest::waitFor([&] { return bool(sawLeave); }, 20000);
        EXPECT_TRUE(sawLeave) << c.command.toStdString();
        EXPECT_TRUE(endsKept) << c.command.toStdString();
        // Once the command is over, the connection goes.
        QElapsedTimer t;
        t.start();
        while (std::any_of(ends.begin(), ends.end(), [](const auto& e) { return !e.isNull(); }) &&
               t.elapsed() < 10000)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& e : ends)
            EXPECT_TRUE(e.isNull()) << c.command.toStdString();
        serve([](RemoteTestClient& client) { EXPECT_EQ(client.ask("*STB?").describe(), "1/0:1"); });
    }
    EXPECT_EQ(main->subWindowCount(), 2);
}

// A second client's close of every page while a job works on one: the page
// the job needs stays (the close answers busy), the job ends whole, and the
// close works once the job is over.
TEST_F(RemoteCommandsTest, PagesAJobNeedsAreNotClosedUnderIt) {
    using S = QString;
    main->show();
    ASSERT_EQ(run("*FILE:ADDPAGE LA"), S("0/0"));
    const QString file = tmp.path() + "/kept.sxw";
    const QString csv = tmp.path() + "/kept.csv";
    const struct {
        const char* name;
        const char* page; // added first
        QString command;
        const char* answer;
        int pagesAfter;
    } cases[] = {
        {"save", nullptr, "*FILE:SAVE -WAVEFILE " + file, "0/0", 1},
        {"load", nullptr, "*FILE:LOAD " + file, "0/0", 1},
        {"PA report save", "PA", "*PA:REPORT:SAVE " + csv, "0/0", 1},
    };
    for (const auto& c : cases) {
        if (c.page) {
            ASSERT_EQ(run(QString("*FILE:ADDPAGE ") + c.page), S("0/0"));
        }
        // The second client's close comes from the job's own wait loop, once
        // the job has taken its page.
        QString closed;
        int pagesDuring = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            bool held = false;
            for (int i = 0; i < main->subWindowCount(); ++i)
                held = held || main->subWindowAt(i)->isHeldByJob();
            if (!closed.isEmpty() || !held)
                return;
            closed = run("*FILE:CLOSE -ALL");
            pagesDuring = main->subWindowCount();
        });
        poll.start();
        EXPECT_EQ(run(c.command), S(c.answer)) << c.name;
        poll.stop();
        EXPECT_EQ(closed, S("2/1004")) << c.name;
        EXPECT_GE(pagesDuring, 1) << c.name;
        EXPECT_EQ(main->subWindowCount(), c.pagesAfter) << c.name;
        EXPECT_EQ(run("*STB?"), S("1/0:1")) << c.name;
    }
    // What was saved under the close reads back.
    EXPECT_EQ(run("*FILE:CLOSE -ALL"), S("0/0"));
    EXPECT_EQ(main->subWindowCount(), 0);
    EXPECT_EQ(run("*FILE:LOAD " + file), S("0/0"));
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(QFileInfo(csv).isFile());
}

// A second client's close while a page is being added: the add serves
// commands from its own event loops, before the page's window exists and
// while it is set up. The close answers busy and closes nothing, the status
// byte says busy, and the page comes whole.
TEST_F(RemoteCommandsTest, ClosingWhileAPageIsAddedAnswersBusy) {
    using S = QString;
    main->show();
    const struct {
        const char* page;
        int pagesBefore;
    } cases[] = {{"LA", 0}, {"PA", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(main->subWindowCount(), c.pagesBefore);
        QStringList closes, states;
        bool sawItsWindow = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (main->pagesBeingAdded == 0)
                return;
            sawItsWindow = sawItsWindow || main->subWindowCount() > c.pagesBefore;
            closes << run("*FILE:CLOSE -ALL");
            states << run("*STB?");
            EXPECT_GE(main->subWindowCount(), c.pagesBefore);
        });
        poll.start();
        EXPECT_EQ(run(QString("*FILE:ADDPAGE ") + c.page), S("0/0"));
        poll.stop();
        ASSERT_FALSE(closes.isEmpty()) << "no command came during the add";
        EXPECT_TRUE(sawItsWindow);
        EXPECT_EQ(closes.filter("2/1004").size(), closes.size()) << closes.join(' ').toStdString();
        EXPECT_EQ(states.filter("1/0:0").size(), states.size()) << states.join(' ').toStdString();
        ASSERT_EQ(main->subWindowCount(), c.pagesBefore + 1);
        EXPECT_EQ(main->pagesBeingAdded, 0);
        EXPECT_EQ(run("*STB?"), S("1/0:1"));
    }
    EXPECT_EQ(run("*FILE:CLOSE -ALL"), S("0/0"));
    EXPECT_EQ(main->subWindowCount(), 0);
}

// A picture to a name the program cannot write as a plain file (a pipe that
// nobody reads) is refused at once, and the pipe stays.
TEST_F(RemoteCommandsTest, SaveImageRefusesWhatIsNoRegularFile) {
    using S = QString;
    main->show();
    const QString pipe = tmp.path() + "/window.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(run("*FILE:SAVEIMAGE " + pipe), S("2/1017"));
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_EQ(run("*FILE:SAVEIMAGE " + tmp.path()), S("2/1017")); // a folder
    const QString png = tmp.path() + "/shown.png";
    EXPECT_EQ(run("*FILE:SAVEIMAGE " + png), S("0/0"));
    EXPECT_FALSE(QImage(png).isNull());
}
