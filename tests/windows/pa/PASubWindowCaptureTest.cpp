// Capture control of the PA window against the simulated instrument: a fake
// protocol module (code 100) turns each chunk of a word file into records, so
// that start, pause, stop, the stop conditions, repetitive runs and workers
// that do not end are driven through the window itself.
#include "engine/foundation/DeviceRuntime.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowChart.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/framework/PAConfigDlg.h"
#include "platform/sys/SysMemory.h"
#include "engine/core/DeviceManager.h"
#include "engine/core/MemManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

const PAColumnInfo kCaptureColumns[] = {
    {1, 2, "Time", 100, false},
    {1, 1, "Data", 100, false},
    {1, 1, "Info", 100, true},
    {0, 0, "", 0, false},
};

// What the fake module does; one capture at a time.
struct Fake {
    std::atomic<int> perChunk{100};       // records appended per data chunk
    std::atomic<bool> blockData{false};   // ProcessData waits for release
    std::atomic<bool> blockConfig{false}; // BuildDeviceConfig waits for release
    std::atomic<bool> release{false};
    std::atomic<bool> blocked{false};
    PARecordList* mainList = nullptr;
    std::atomic<QMutex*> mainLock{nullptr};     // the lock the window reads the list under
    std::atomic<GraphicTrace*> series{nullptr}; // the chart series a chunk adds a point to
    std::atomic<int> chunks{0};
} fake;

void waitForRelease() {
    fake.blocked = true;
    while (!fake.release.load())
        QThread::msleep(2);
}

int fakeProcess(PAProtocolInstance*, const quint32* words, int, int) {
    if (!words)
        return 0;
    if (fake.blockData)
        waitForRelease();
    if (GraphicTrace* t = fake.series.load())
        t->append({quint64(++fake.chunks) * 1000, 1.0});
    if (fake.mainList) {
        for (int i = 0; i < fake.perChunk; ++i) {
            PAReportRecord r;
            r.timestamp = quint64(i) * 1000;
            r.kind = 3;
            r.cells[0] = i;
            // As the module's decoder does: the window counts the list meanwhile.
            QMutex* lock = fake.mainLock.load();
            if (lock)
                lock->lock();
            fake.mainList->append(&r);
            if (lock)
                lock->unlock();
        }
    }
    return 0;
}

int fakeConfig(PAProtocolInstance*, void** out) {
    if (fake.blockConfig)
        waitForRelease();
    *out = nullptr;
    return 0;
}

int fakeParam(PAProtocolInstance*, void* out, int) {
    PAParamHeader h{};
    h.size = sizeof h;
    h.protocolCode = 100;
    h.sampleRate = 50000000;
    h.channelMask = 3;
    std::memcpy(out, &h, sizeof h);
    return int(sizeof h);
}

void fakeAttach(PAProtocolInstance*, PARecordList* mainList, cSampleStore*, void*, PARecordList*) {
    fake.mainList = mainList;
}

// Charts as PWM does: one view, one series fed from the capture worker.
bool fakeGraph(PAProtocolInstance*, VqGraphicContainer* c) {
    if (c->viewCount() == 0) {
        c->addView("%", "ps");
        fake.series = c->addTrace(0, "PWM #1");
    }
    return true;
}

// The settings blob of protocol 100 with the capture and stop options.
struct Options {
    bool repetitive = false;
    int repeatCount = 0;
    bool memoryStop = false;
    int memoryPercent = 50;
    bool limitOn = false;
    int limitMode = 0;
    int limitValue = 0;
};

QByteArray blobWith(const Options& o) {
    QByteArray b(120, '\0');
    auto put = [&](int at, qint32 v) { std::memcpy(b.data() + at, &v, 4); };
    put(0, 120);
    put(4, 100);
    b[76] = char(o.repetitive);
    put(80, o.repeatCount);
    b[84] = char(o.memoryStop);
    put(88, o.memoryPercent);
    b[104] = char(o.limitOn);
    put(108, o.limitMode);
    put(112, o.limitValue);
    return b;
}

class PASubWindowCaptureTest : public EnvFixture {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        EnvFixture::SetUp();
        // 5000 protocol words: chunks of 2048, 2048 and 904 words, then nothing.
        wordFile = tmp.path() + "/capture.words";
        QFile f(wordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (quint32 i = 0; i < 5000; ++i) {
            const quint32 w = 0x80000000u | i;
            f.write(reinterpret_cast<const char*>(&w), 4);
        }
        f.close();
        qputenv("VQ_SIM_WORDS", wordFile.toUtf8());
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();

        std::memset(rows, 0, sizeof rows);
        rows[0].ProtocolCode = 100;
        rows[0].ProcessData = fakeProcess;
        rows[0].BuildDeviceConfig = fakeConfig;
        rows[0].GetParamBlob = fakeParam;
        rows[0].AttachOutputs = fakeAttach;
        rows[0].AttachGraph = fakeGraph;
        fake.series = nullptr;
        fake.chunks = 0;
        savedTable = PAProtocolOpsTable;
        PAProtocolOpsTable = rows;
        fake.perChunk = 100;
        fake.blockData = fake.blockConfig = fake.release = fake.blocked = false;
        fake.mainList = nullptr;
        fake.mainLock = nullptr;

        cMemManager::Source source;
        source.queryStatus = [](vqsys::MemoryStatus& s) {
            s.totalPhys = 2ull << 30;
            s.availPhys = 1ull << 30; // budget 80 % of 1 GiB
            return true;
        };
        source.workingSet = [this] { return workingSet.load(); };
        source.trimWorkingSet = [] {};
        memory.reset(new cMemManager(source, nullptr));
    }
    void TearDown() override {
        fake.release = true;
        dropWindow(); // waits for a worker that is still ending
        PAProtocolOpsTable = savedTable;
        main.reset();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_WORDS");
        qunsetenv("VQ_SIM_REAL_DEVICES");
        EnvFixture::TearDown();
    }

    // The device goes with the window, as its close would do.
    void dropWindow() {
        if (!window)
            return;
        if (window->deviceSlot[0] < 32)
            disconnectDeviceSlot(int(window->deviceSlot[0]), 0);
        delete window;
        window = nullptr;
    }

    PASubWindow* makeWindow(const Options& o, bool demo = false) {
        auto* w = new PASubWindow(main.get());
        fake.mainLock = w->reportModel(0) ? w->reportModel(0)->listMutex() : nullptr;
        int slot = 32;
        EXPECT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        w->deviceSlot[0] = quint32(slot);
        w->deviceSerial[0] = demo ? QString() : QStringLiteral("VQSIM0001");
        w->protocolInstance()->rowIndex = 0;
        w->protocolInstance()->mainColumns = new PAReportColumns(kCaptureColumns);
        auto* settings = new PAProtocolSettings(w->protocolInstance(), 1);
        settings->setCode(0, 100);
        QByteArray blob = blobWith(o);
        EXPECT_TRUE(settings->setParamBlob(100, blob.data(), blob.size()));
        w->setProtocolSettings(settings);
        w->setMemoryManager(memory.get());
        w->freeDiskSpaceCheck = [this] { return diskOk.load(); };
        w->autoSaveRequest = [this, w] {
            ++w->autoSaveCounter;
            ++autoSaves;
        };
        return w;
    }

    // Runs the window's events, and its status refresh every 20 ms, until
    // done() or the time is up.
    static bool pump(PASubWindow* w, const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (w)
                w->statusBarPart()->UpdateStatusBar();
            QThread::msleep(10);
        }
        return true;
    }

    static quint64 rowCount(PASubWindow* w) { return w->reportModel(0)->recordCount(); }
    // The text rows of kind 1 (cell 1: the last column of the layout).
    static QStringList infoRows(PASubWindow* w) {
        QStringList out;
        auto* list = w->reportModel(0)->recordList();
        // The capture's worker may still append: read under the window's lock.
        QMutexLocker lock(w->reportModel(0)->listMutex());
        for (quint64 i = 0; i < list->count(); ++i) {
            const PAReportRecord& r = *list->at(i);
            if (r.kind == PAReportRecord::kKindInfo) {
                EXPECT_EQ(r.timestamp, ~quint64(0));
                out << r.cells[1].toString();
            }
        }
        return out;
    }
    bool idle(PASubWindow* w) const {
        return !w->isCaptureRunning() && !w->session()->hasWorker() && !w->isCaptureThreadAlive();
    }

    QString wordFile;
    std::unique_ptr<SXAMainWindow> main;
    std::unique_ptr<cMemManager> memory;
    std::atomic<quint64> workingSet{10ull << 20};
    std::atomic<bool> diskOk{true};
    int autoSaves = 0;
    PAProtocolOps rows[2];
    const PAProtocolOps* savedTable = nullptr;
    PASubWindow* window = nullptr;
};

TEST(PACaptureOptions, RecordLimitRule) {
    struct Case {
        const char* name;
        Options o;
        int limit;
    } const cases[] = {
        {"mode 1", {false, 0, false, 50, true, 1, 0}, 50000000},
        {"mode 2", {false, 0, false, 50, true, 2, 0}, 10000},
        {"user value above the cut", {false, 0, false, 50, true, 0, 60000000}, 50000000},
        {"user value", {false, 0, false, 50, true, 0, 500}, 500},
        {"other mode takes the user value", {false, 0, false, 50, true, 7, 500}, 500},
        {"limit off", {false, 0, false, 50, false, 1, 500}, 69206016},
        {"user value 0 keeps one row", {false, 0, false, 50, true, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const QByteArray blob = blobWith(c.o);
        EXPECT_EQ(PACaptureOptions::fromBlob(blob.constData(), blob.size()).recordLimit(), c.limit) << c.name;
    }
    const QByteArray blob = blobWith({true, 3, true, 40, false, 0, 0});
    const PACaptureOptions o = PACaptureOptions::fromBlob(blob.constData(), blob.size());
    EXPECT_TRUE(o.repetitive && o.memoryStop);
    EXPECT_EQ(o.repeatCount, 3);
    EXPECT_EQ(o.memoryPercent, 40);
    // A blob too short for the options reads as none.
    EXPECT_FALSE(PACaptureOptions::fromBlob(blob.constData(), 100).repetitive);
    EXPECT_EQ(PACaptureOptions::fromBlob(nullptr, 0).recordLimit(), 69206016);
}

// The tool bar's configuration: the dialog edits the window's own blob with
// the memory manager's budget; OK reaches the manager and the capture
// options, Cancel nothing.
TEST_F(PASubWindowCaptureTest, ConfigurationDialogEditsTheWindowsCaptureOptions) {
    window = makeWindow({false, 0, true, 40, false, 1, 500});
    QString memoryText;
    PAConfigDlg::setTestHook([&](PAConfigDlg& dlg) {
        memoryText = dlg.m_PCRAM_AvaiableMem->text();
        dlg.m_PCRAM_Slider->setValue(30);
        dlg.m_cbRepeat->click();
        dlg.bnOK->click();
        return dlg.result();
    });
    window->onMemorySetting();
    EXPECT_EQ(memoryText, QString("%1 MB").arg(memory->refresh() / 1024 * 40 / 100));
    EXPECT_EQ(memory->memoryPercent(), 30);
    EXPECT_EQ(window->session()->captureOptions(window->protocolCode).memoryPercent, 30);
    EXPECT_TRUE(window->session()->captureOptions(window->protocolCode).repetitive);

    PAConfigDlg::setTestHook([](PAConfigDlg& dlg) {
        dlg.m_PCRAM_Slider->setValue(90);
        dlg.bnCancel->click();
        return dlg.result();
    });
    window->onMemorySetting();
    PAConfigDlg::setTestHook(nullptr);
    EXPECT_EQ(memory->memoryPercent(), 30);
    EXPECT_EQ(window->session()->captureOptions(window->protocolCode).memoryPercent, 30);
}

TEST_F(PASubWindowCaptureTest, FormAndStatusBarAsBuilt) {
    window = new PASubWindow(main.get());
    EXPECT_EQ(window->protocolCode, 100);
    EXPECT_EQ(window->fileKind, 2);
    EXPECT_EQ(window->windowTitle(), "PA_Report");
    EXPECT_EQ(window->findChild<QDockWidget*>("filterWidget")->windowTitle(), "Hide Items");
    EXPECT_TRUE(window->findChild<QDockWidget*>("detailWidget2")->isHidden());
    EXPECT_EQ(window->statusBarPart()->packetLabel()->text(), "Packet:---");
    EXPECT_EQ(window->statusLabel->text(), "------");
    EXPECT_TRUE(window->statusBarPart()->memoryBar()->isHidden());
    EXPECT_TRUE(window->statusBarPart()->searchLabel()->isHidden());
    EXPECT_EQ(window->session()->recordLimit(), 69206016);
    // Without a device a start does nothing.
    window->onCaptureStart();
    EXPECT_TRUE(idle(window));
    EXPECT_FALSE(window->refreshTimer()->isActive());
}

TEST_F(PASubWindowCaptureTest, StartPauseAndStopWriteTheRowsAndEndTheThread) {
    struct Case {
        bool demo;
        QStringList startRows;
    } const cases[] = {
        {false, {"*** Capture Started"}},
        {true, {"*** Capture Started", "*** Demo mode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo ? "demo" : "device");
        dropWindow();
        boxes.clear();
        window = makeWindow(Options{}, c.demo);
        PASubWindow* w = window;
        // The GUI hears of the running state only once it is set.
        QList<bool> runningWhenEnabled;
        QObject::connect(w, &PASubWindow::sig_SetEnableCaptureBtn, [&](bool on) {
            if (on)
                runningWhenEnabled << w->isCaptureRunning();
        });

        w->onCaptureStart();
        EXPECT_TRUE(w->session()->hasWorker());
        EXPECT_TRUE(w->toolBar->isCaptureRunning());
        ASSERT_TRUE(pump(w, [&] {
            return rowCount(w) >= quint64(300 + c.startRows.size()) && !runningWhenEnabled.isEmpty();
        }));
        EXPECT_TRUE(w->isCaptureRunning());
        EXPECT_EQ(runningWhenEnabled, QList<bool>{true});
        EXPECT_TRUE(w->session()->startTime().isValid());
        EXPECT_EQ(
            boxes.contains("Attention! Capturing waveform in Demo mode, all the waveforms are generated "
                           "by software for demonstration purpose!"),
            c.demo);

        // Pausing stops the 500 ms refresh, pausing again restarts it.
        EXPECT_TRUE(w->refreshTimer()->isActive());
        w->onCapturePause();
        EXPECT_FALSE(w->refreshTimer()->isActive());
        w->onCapturePause();
        EXPECT_EQ(w->refreshTimer()->interval(), 500);
        EXPECT_TRUE(w->refreshTimer()->isActive());

        w->onCaptureStopCheck();
        EXPECT_FALSE(w->isCaptureRunning());
        EXPECT_FALSE(w->session()->hasWorker());
        EXPECT_FALSE(w->toolBar->isCaptureRunning());
        EXPECT_TRUE(w->tableView(0)->isEnabled());
        ASSERT_TRUE(pump(nullptr, [&] { return !w->isCaptureThreadAlive(); }));
        EXPECT_FALSE(w->refreshTimer()->isActive());
        EXPECT_EQ(infoRows(w), c.startRows + QStringList{"*** Capture Stopped"});
        EXPECT_EQ(rowCount(w), quint64(300 + c.startRows.size() + 1));
        EXPECT_TRUE(w->isModified());

        // A second stop finds nothing to stop; a second start begins afresh.
        w->onCaptureStopCheck();
        EXPECT_EQ(infoRows(w).size(), c.startRows.size() + 1);
        w->onCaptureStart();
        ASSERT_TRUE(pump(w, [&] { return rowCount(w) >= quint64(300 + c.startRows.size()); }));
        EXPECT_EQ(infoRows(w), c.startRows);
        w->onCaptureStopCheck();
        EXPECT_TRUE(pump(nullptr, [&] { return idle(w); }));
    }
}

TEST_F(PASubWindowCaptureTest, ARowSignalFromTheCaptureThreadStopsOnTheGuiThread) {
    window = makeWindow(Options{});
    PASubWindow* w = window;
    w->onCaptureStart();
    ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning(); }));
    Qt::HANDLE stoppedOn = nullptr;
    QObject::connect(w, &VirtualSubWindow::sig_CaptureEnable, [&](bool on) {
        if (!on)
            stoppedOn = QThread::currentThreadId();
    });
    std::thread worker([w] { w->AddRow(nullptr); });
    worker.join();
    ASSERT_TRUE(pump(nullptr, [&] { return idle(w) && stoppedOn; }));
    EXPECT_EQ(stoppedOn, QThread::currentThreadId());
    EXPECT_EQ(infoRows(w).last(), "*** Capture Stopped");
}

TEST_F(PASubWindowCaptureTest, StopConditionsEndTheCapture) {
    struct Case {
        const char* name;
        Options o;
        quint64 workingSetBytes;
        bool disk;
        bool stops;
        const char* stopRow;
        quint64 minRecords; // data records seen before the stop
    } const cases[] = {
        {"record limit",
         {false, 0, false, 50, true, 0, 150},
         10ull << 20,
         true,
         true,
         "*** Capture Stopped",
         150},
        {"budget used up", {}, 900ull << 20, true, true, "*** Capture Stopped", 0},
        {"above the memory percent",
         {false, 0, true, 10, false, 0, 0},
         200ull << 20,
         true,
         true,
         "*** Capture Stopped",
         0},
        {"memory percent passed, its stop off",
         {false, 0, false, 10, false, 0, 0},
         200ull << 20,
         true,
         false,
         "",
         0},
        {"disk space", {}, 10ull << 20, false, true, "*** Disk space less then 100MB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropWindow();
        window = makeWindow(c.o);
        PASubWindow* w = window;
        workingSet = c.workingSetBytes;
        diskOk = true;
        w->onCaptureStart();
        ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning(); }));
        diskOk = c.disk;
        // A stop comes within a few refreshes; a capture that goes on is
        // watched for 50 of them.
        const int ms = c.stops ? 10000 : 1000;
        EXPECT_EQ(pump(
                      w, [&] { return !w->session()->hasWorker() && !w->isCaptureRunning(); }, ms),
                  c.stops);
        if (c.stops) {
            EXPECT_TRUE(w->session()->isStopRequested());
            EXPECT_EQ(infoRows(w).last(), c.stopRow);
            EXPECT_GE(rowCount(w), c.minRecords + 2);
            EXPECT_FALSE(w->toolBar->isCaptureRunning());
        } else {
            EXPECT_TRUE(w->isCaptureRunning());
            EXPECT_FALSE(w->statusBarPart()->memoryBar()->isHidden());
            w->onCaptureStopCheck();
        }
        ASSERT_TRUE(pump(nullptr, [&] { return idle(w); }));
    }
}

TEST_F(PASubWindowCaptureTest, RepetitiveRunsEndAtTheirCount) {
    window = makeWindow({true, 2, false, 50, true, 0, 150});
    PASubWindow* w = window;
    int starts = 0;
    QObject::connect(w, &VirtualSubWindow::sig_CaptureEnable, [&](bool on) { starts += on; });
    w->onCaptureStart();
    EXPECT_EQ(infoRows(w), QStringList{"*** Repetitive 1 times"});
    ASSERT_TRUE(pump(w, [&] { return autoSaves == 1; }));
    // The second run keeps its table refresh when the first run's thread ends.
    ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning() && rowCount(w) >= 301; }));
    pump(
        nullptr, [] { return false; }, 200);
    EXPECT_TRUE(w->refreshTimer()->isActive());
    ASSERT_TRUE(pump(w, [&] { return autoSaves == 2 && idle(w); }));
    EXPECT_EQ(w->autoSaveCounter, 2);
    EXPECT_GE(starts, 2);
    // The second run began afresh and ended with its stop row.
    const QStringList rows = infoRows(w);
    EXPECT_EQ(rows.first(), "*** Repetitive 2 times");
    EXPECT_EQ(rows.last(), "*** Capture Stopped");
    // Nothing further starts.
    pump(
        w, [] { return false; }, 300);
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(autoSaves, 2);

    // A user start resets the series; a user stop within it auto-saves the run.
    w->onCaptureStart();
    EXPECT_EQ(infoRows(w), QStringList{"*** Repetitive 1 times"});
    ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning(); }));
    w->onCaptureStopCheck();
    EXPECT_EQ(autoSaves, 3);
    ASSERT_TRUE(pump(nullptr, [&] { return idle(w); }));
}

TEST_F(PASubWindowCaptureTest, AWorkerThatDoesNotEndLeavesTheWindowUsable) {
    window = makeWindow(Options{});
    PASubWindow* w = window;
    w->stopWaitMs = 300;
    fake.blockData = true;
    w->onCaptureStart();
    ASSERT_TRUE(pump(nullptr, [&] { return fake.blocked.load(); }));

    QElapsedTimer clock;
    clock.start();
    w->onCaptureStopCheck();
    EXPECT_LT(clock.elapsed(), 5000); // 300 ms of waiting, then the message
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("The capture did not stop"));
    EXPECT_FALSE(w->isCaptureRunning());
    EXPECT_FALSE(w->session()->hasWorker());
    EXPECT_FALSE(w->toolBar->isCaptureRunning());
    EXPECT_TRUE(w->tableView(0)->isEnabled());
    EXPECT_TRUE(w->isCaptureThreadAlive());

    // No second worker while the first one still runs.
    w->onCaptureStart();
    EXPECT_FALSE(w->session()->hasWorker());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith("The previous capture has not ended yet"));

    // Once it ends, late as it is, it changes nothing here, and the next start runs.
    fake.blockData = false;
    fake.release = true;
    ASSERT_TRUE(pump(nullptr, [&] { return !w->isCaptureThreadAlive(); }));
    EXPECT_FALSE(w->isCaptureRunning());
    w->onCaptureStart();
    ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning(); }));
    w->onCaptureStopCheck();
    EXPECT_EQ(infoRows(w).last(), "*** Capture Stopped");
    EXPECT_EQ(boxes.size(), 2);
}

// The main window's run flag holds back every page switch: a Go the page
// refuses leaves it clear, a Go that starts keeps it until the run ends.
TEST_F(PASubWindowCaptureTest, ARefusedGoLeavesTheRunFlagClear) {
    auto go = [](PASubWindow* w) {
        w->toolBar->on_bnPaStart_clicked();
        QCoreApplication::processEvents(); // what the click queued
    };
    // No instrument on the page.
    window = new PASubWindow(main.get());
    go(window);
    EXPECT_EQ(boxes.value(0), "No instrument is connected to this page; the capture cannot start.");
    EXPECT_FALSE(main->runFlag);
    dropWindow();

    // A worker of the last run that does not end.
    window = makeWindow(Options{});
    PASubWindow* w = window;
    w->stopWaitMs = 300;
    fake.blockData = true;
    go(w);
    ASSERT_TRUE(pump(nullptr, [&] { return fake.blocked.load(); }));
    EXPECT_TRUE(main->runFlag);
    w->toolBar->on_bnPaStop_clicked();
    EXPECT_FALSE(main->runFlag);
    boxes.clear();
    go(w);
    EXPECT_FALSE(w->session()->hasWorker());
    EXPECT_TRUE(boxes.value(0).startsWith("The previous capture has not ended yet"));
    EXPECT_FALSE(main->runFlag);

    // Once it has ended, a Go runs and sets the flag until the run is over.
    fake.blockData = false;
    fake.release = true;
    ASSERT_TRUE(pump(nullptr, [&] { return !w->isCaptureThreadAlive(); }));
    go(w);
    ASSERT_TRUE(pump(nullptr, [&] { return w->isCaptureRunning(); }));
    EXPECT_TRUE(main->runFlag);
    w->toolBar->on_bnPaStop_clicked();
    ASSERT_TRUE(pump(nullptr, [&] { return idle(w); }));
    EXPECT_FALSE(main->runFlag);
}

TEST_F(PASubWindowCaptureTest, AStopBeforeTheWorkerRunsIsKept) {
    window = makeWindow(Options{});
    PASubWindow* w = window;
    fake.blockConfig = true;
    w->onCaptureStart();
    ASSERT_TRUE(pump(nullptr, [&] { return fake.blocked.load(); }));
    EXPECT_FALSE(w->isCaptureRunning());
    QTimer::singleShot(100, [] { fake.release = true; });
    w->onCaptureStopCheck();
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_TRUE(pump(nullptr, [&] { return idle(w); }));
    EXPECT_EQ(infoRows(w), QStringList({"*** Capture Started", "*** Capture Stopped"}));
    EXPECT_EQ(rowCount(w), 2u); // stopped before its first chunk
}

TEST_F(PASubWindowCaptureTest, ClosingWhileCapturingStopsFirstThenAsks) {
    for (const int answer : {int(QMessageBox::Cancel), int(QMessageBox::No)}) {
        SCOPED_TRACE(answer);
        QPointer<PASubWindow> w = makeWindow(Options{});
        QMdiSubWindow* frame = main->addToArea(w);
        w->startStatusTimer();
        w->onCaptureStart();
        ASSERT_TRUE(pump(nullptr, [&] { return rowCount(w) >= 301; }));

        bool runningWhenAsked = true;
        boxes.clear();
        boxAnswer = [&](QMessageBox& box) {
            runningWhenAsked = w->isCaptureRunning() || w->isCaptureThreadAlive();
            return vQMessageBox::answer(box, answer);
        };
        frame->close();
        EXPECT_EQ(boxes, QStringList{"Save changes to..."});
        EXPECT_FALSE(runningWhenAsked);
        boxAnswer = nullptr;
        if (answer == QMessageBox::Cancel) {
            // Kept, with its timers stopped, its capture ended and its rows whole.
            ASSERT_TRUE(w);
            EXPECT_FALSE(w->statusTimer()->isActive());
            EXPECT_TRUE(idle(w));
            EXPECT_FALSE(w->toolBar->isCaptureRunning());
            EXPECT_FALSE(w->captureEnabled);
            EXPECT_EQ(infoRows(w).last(), "*** Capture Started");
            w->setModified(false);
            frame->close();
        }
        EXPECT_TRUE(pump(nullptr, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return w.isNull();
        }));
    }
}

} // namespace

// The chart's series are fed by the capture worker: dropping the chart stops
// the capture and waits for the worker before the series go.
TEST_F(PASubWindowCaptureTest, ChartDroppedWhileItsFeederRuns) {
    window = makeWindow(Options{});
    PASubWindow* w = window;
    w->setGraphMode(true);
    w->modelsPart()->SetModel();
    ASSERT_NE(fake.series.load(), nullptr);
    w->onCaptureStart();
    ASSERT_TRUE(pump(w, [&] { return fake.chunks.load() >= 1; }));
    EXPECT_TRUE(w->isCaptureThreadAlive());
    w->chartPart()->clearChart();
    EXPECT_FALSE(w->isCaptureThreadAlive());
    EXPECT_EQ(w->chartContainer(), nullptr);
    fake.series = nullptr;
    const int fed = fake.chunks.load();
    ASSERT_TRUE(pump(w, [&] { return idle(w); }));
    EXPECT_EQ(fake.chunks.load(), fed);
}
