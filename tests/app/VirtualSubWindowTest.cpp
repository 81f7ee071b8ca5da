// The sub-window base: swap file of an inactive window (through a window whose
// body is a block of bytes), change marks, the model table, and the device
// information and reconnection against the simulated instrument.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/TempFileRemover.h"
#include "engine/foundation/vQDataStream.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "subwindow/VirtualSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QTemporaryFile>
#include <QThread>

namespace {

// A window whose data is a block of bytes; its body is a tag, the length and
// the bytes.
class BodyWindow : public VirtualSubWindow {
public:
    explicit BodyWindow(SXAMainWindow* m) : VirtualSubWindow(m) {}

    QByteArray data;
    // The counters tell a swap that really wrote or read the body from one that was skipped; the
    // data alone could look the same in both cases.
    int saves = 0, loads = 0, clears = 0, releases = 0;
    bool failSave = false;
    qint64 rate = 0;

    QThread* bodyThread = nullptr; // where the last save or load ran
    // The call is counted before the failure switch is looked at, so a failed write also shows in
    // saves. On failure nothing has been put into the stream.
    bool saveBody(vQDataStream& s, int mode, bool, qint64, qint64, void*) override {
        ++saves;
        bodyThread = QThread::currentThread();
        if (failSave)
            return false;
        s.writeInt32(0x424f4459).writeInt32(mode).writeByteArray(data);
        return true;
    }
    bool loadBody(vQDataStream& s, int mode) override {
        ++loads;
        bodyThread = QThread::currentThread();
        // Emptied before reading, so a load that fails halfway leaves an empty window and not the
        // old bytes.
        data.clear();
        qint32 tag = 0, m = 0;
        QByteArray bytes;
        // The reads are chained and the stream remembers an error, so one hasError() after the
        // last read covers all three.
        s.readInt32(tag).readInt32(m).readByteArray(bytes);
        // A readable stream is not enough: the tag must match and the mode must be the one the
        // body was saved with.
        if (s.hasError() || tag != 0x424f4459 || m != mode)
            return false;
        data = bytes;
        return true;
    }
    void clearData() override {
        ++clears;
        data.clear();
    }
    void releaseData() override { ++releases; }
    QString titleText() override { return fileName() + (modified ? "*" : " "); }
    qint64 sampleRate() override { return rate; }

    // The overrides from here on give neutral answers, so that status timers, device status and
    // exports play no part in the swap tests.
    void startStatusTimer() override {}
    void stopStatusTimer() override {}
    void onStatusTimer() override {}
    void updateDeviceStatus() override {}
    void applyEnvSettings(QList<int>) override {}
    void selectSampleStorage(int) override {}
    void unstackScope() override {}
    void stopDecoding() override {}
    bool exportTransitionText(const QString&, int, int, int) override { return false; }
    bool exportSampleText(const QString&, int, int, int) override { return false; }
    bool exportMatlab(const QString&, int, int, int) override { return false; }
    bool exportBinary(const QString&, int, int, int) override { return false; }
    bool exportVcd(const QString&, int, int, int) override { return false; }
    qint64 estimateTransitionTextSize(int, int) override { return 0; }
    qint64 estimateSampleTextSize(int, int) override { return 0; }
    qint64 estimateMatlabSize(int, int) override { return 0; }
    qint64 estimateBinarySize(int, int) override { return 0; }
    qint64 estimateTransitionBinarySize(int, int) override { return 0; }
    bool saveSettingsOnly(vQDataStream&) override { return true; }
    bool exportReport(const SAVE_AS_OPTION&, int*) override { return false; }
    int* fileProgressPointer() override { return nullptr; }
    int fileProgress() override { return 0; }
    void setFileProgress(int) override {}
    QString iconPath() override { return {}; }
    bool applyDeviceCapabilities() override { return true; }
    void refreshOnActivation() override {}
    // An empty body counts as an unfinished reload.
    bool finishReload() override { return !data.isEmpty(); }
    bool isBusy() override { return false; }

protected:
    // Goes straight to QMainWindow and so passes over whatever the sub-window base does on such
    // events.
    void changeEvent(QEvent* e) override { QMainWindow::changeEvent(e); }
};

// More than one compressed block of the stream, and not all alike.
QByteArray bigBody() {
    // 11 MiB of bytes that are the same in every run, since the generator starts from a fixed
    // number.
    QByteArray b(11 * 1024 * 1024, '\0');
    quint32 x = 12345;
    for (int i = 0; i < b.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; with a signed type
        // the overflow would be undefined.
        x = x * 1103515245u + 12345u;
        // In every 97 bytes the first 60 are pseudo-random and the other 37 are the low byte of
        // the index. Index 59 is random, index 60 holds 60, and index 97 is random again. The mix
        // has parts that compress well and parts that do not.
        b[i] = char((i % 97 < 60) ? (x >> 24) : i);
    }
    return b;
}

class SubWindowTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        main.reset(new SXAMainWindow(StartupOptions{}));
    }
    void TearDown() override {
        // The main window goes before the base fixture takes down the environment it was created
        // in.
        main.reset();
        EnvFixture::TearDown();
    }
    // A window that holds its devices and has data since a load.
    BodyWindow* activeWindow(const QByteArray& body) {
        auto* w = new BodyWindow(main.get());
        // A named file marks the data as dirty, so the first swap-out has to write it. The caller
        // deletes the window unless it has been handed to the main window's area.
        w->setFileName("C:/caps/one.SXW", 1);
        w->holdsDevices = true;
        w->data = body;
        return w;
    }
    QStringList tempFiles() const {
        return QDir(workDir + "Temp").entryList(QStringList{"Vq*.tmp"}, QDir::Files);
    }

    std::unique_ptr<SXAMainWindow> main;
};

// setActive(false, ...) moves the body to the swap file and setActive(true, ...) brings it back,
// both returning true when the window was swapped. dataDirty decides whether the body must be
// written: it is cleared by a successful write and set again by a change.
TEST_F(SubWindowTest, SwapsOutAndBackInWithTheBodyIntact) {
    const QByteArray body = bigBody();
    BodyWindow* w = activeWindow(body);

    EXPECT_TRUE(w->setActive(false, false, false));
    EXPECT_FALSE(w->holdsDevices);
    ASSERT_TRUE(w->swapFile);
    EXPECT_EQ(w->saves, 1);
    EXPECT_FALSE(w->dataDirty);
    EXPECT_TRUE(QFileInfo(w->swapFile->fileName()).fileName().startsWith("Vq"));
    EXPECT_EQ(QFileInfo(w->swapFile->fileName()).absolutePath(),
              QFileInfo(workDir + "Temp").absoluteFilePath());
    // The file is at least as long as the body, which shows that the swap file is not compressed.
    EXPECT_GE(QFileInfo(w->swapFile->fileName()).size(), body.size()); // stored plain

    // Changed behind the window's back, so the comparison after the load can only succeed if the
    // bytes came from the file.
    w->data = "something else";
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_TRUE(w->holdsDevices);
    EXPECT_EQ(w->loads, 1);
    // Compared inside EXPECT_TRUE, so a failure does not print two bodies of 11 MiB.
    EXPECT_TRUE(w->data == body);
    EXPECT_TRUE(boxes.isEmpty());

    // No change since: the second swap-out writes nothing and only drops the data.
    EXPECT_TRUE(w->setActive(false, false, false));
    // saves is still 1: the file of the first swap-out is kept and is good for the next load as
    // well.
    EXPECT_EQ(w->saves, 1);
    EXPECT_TRUE(w->data.isEmpty());
    EXPECT_EQ(w->releases, 1);
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_TRUE(w->data == body);

    // A smaller body after a change leaves nothing of the larger one behind.
    w->data = "short";
    // Assigning data directly tells the window nothing. Without this signal the swap-out would
    // count as unchanged, "short" would be dropped and the old large body would come back.
    emit w->sig_DataChange();
    EXPECT_TRUE(w->setActive(false, false, false));
    EXPECT_EQ(w->saves, 2);
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_EQ(w->data, QByteArray("short"));

    // Temporary files go with their window, but the window does not wait for
    // the removal: freeing a large file is slow kernel work.
    const QString name = w->swapFile->fileName();
    {
        // The hold delays the background removal, so the file can be seen to exist after the
        // window is gone. It ends with this block, before drain() waits for the removal.
        tempfileremover::Hold hold;
        delete w;
        EXPECT_TRUE(QFileInfo::exists(name));
    }
    tempfileremover::drain();
    EXPECT_FALSE(QFileInfo::exists(name));
}

// A false result means that nothing was swapped, not that the switch failed: holdsDevices changes
// all the same.
TEST_F(SubWindowTest, SetActiveWithoutSwapping) {
    BodyWindow* w = activeWindow("abc");
    w->holdsDevices = false;
    // Never inactive: only the flag changes.
    EXPECT_FALSE(w->setActive(true, false, false));
    EXPECT_TRUE(w->holdsDevices);
    EXPECT_FALSE(w->setActive(true, false, false)); // already active
    // Suspended swap: the flag changes, the data stays, no swap file.
    EXPECT_FALSE(w->setActive(false, false, true));
    EXPECT_FALSE(w->holdsDevices);
    EXPECT_EQ(w->swapFile, nullptr);
    EXPECT_EQ(w->data, QByteArray("abc"));
    // The sum is 0 only if the body was neither written, read nor cleared.
    EXPECT_EQ(w->saves + w->loads + w->clears, 0);
    // The window is inactive at this point, so becoming active is a switch and becoming inactive
    // is none.
    EXPECT_TRUE(w->needsSwitch(true));
    EXPECT_FALSE(w->needsSwitch(false));
    delete w;
}

// An untitled window starts with dataDirty off. The swap-out therefore clears it without writing,
// and the way back finds no stored body to load. Both calls still return true, since the window
// did change its state.
TEST_F(SubWindowTest, UnchangedNewWindowSwapsWithoutWritingAndComesBackEmpty) {
    auto* w = new BodyWindow(main.get());
    w->setUntitledName(1);
    w->holdsDevices = true;
    EXPECT_TRUE(w->setActive(false, false, false));
    EXPECT_EQ(w->saves, 0);
    EXPECT_EQ(w->clears, 1);
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_EQ(w->loads, 0);
    EXPECT_TRUE(boxes.isEmpty());
    delete w;
}

// A swap file that is gone or damaged: a message, an empty usable window, and
// the next swap-out stores that empty window so the damage is not read again.
TEST_F(SubWindowTest, LostOrCorruptSwapFileLeavesAnEmptyUsableWindow) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> damage;
        const char* text;
    };
    const Case cases[] = {
        {"vanished", [](const QString& f) { QFile::remove(f); }, "vanished"},
        {"truncated",
         [](const QString& f) {
             QFile file(f);
             // ReadWrite keeps the content, so resize() cuts the file in half. WriteOnly would
             // already have emptied it.
             file.open(QIODevice::ReadWrite);
             file.resize(file.size() / 2);
         },
         "corrupt"},
        {"garbage",
         [](const QString& f) {
             QFile file(f);
             // Opening truncates the file first, so these 300 bytes are its whole content.
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(300, '\x5a'));
         },
         "corrupt"},
        {"emptied",
         [](const QString& f) {
             QFile file(f);
             // Opening for writing is the whole damage: it leaves a file of length 0. Since the
             // file still exists, it is reported as corrupt and not as vanished.
             file.open(QIODevice::WriteOnly);
         },
         "corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        BodyWindow* w = activeWindow(QByteArray(5000, 'x'));
        // The named window is dirty, so this call really writes the file that is damaged next.
        ASSERT_TRUE(w->setActive(false, false, false));
        const QString swap = w->swapFile->fileName();
        c.damage(swap);

        EXPECT_TRUE(w->setActive(true, false, false)); // active: it gets its devices
        EXPECT_TRUE(w->holdsDevices);
        EXPECT_TRUE(w->data.isEmpty());
        // Dirty again although the window is empty: without this the next swap-out would skip the
        // write and the damaged file would be read a second time.
        EXPECT_TRUE(w->dataDirty);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(c.text)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("one.SXW"));

        // Usable: new data swaps out and in again without a message.
        w->data = "new";
        EXPECT_TRUE(w->setActive(false, false, false));
        EXPECT_TRUE(w->setActive(true, false, false));
        EXPECT_EQ(w->data, QByteArray("new"));
        // Still the one message from the damaged file; the second round added none.
        EXPECT_EQ(boxes.size(), 1) << boxes.join("|").toStdString();
        delete w;
    }
}

// The window switch runs on the wait dialog's worker: the message still
// reaches the user, from the GUI thread.
TEST_F(SubWindowTest, LostSwapFileDuringASwitchOnTheWorkerIsToldOnTheGuiThread) {
    BodyWindow* w = activeWindow("gone soon");
    ASSERT_TRUE(w->setActive(false, false, false));
    QFile::remove(w->swapFile->fileName());

    PAWaitStopDlg dlg(main.get());
    bool result = false;
    // The lambda runs on the dialog's worker while this function waits in exec(), so the captured
    // locals stay alive as long as the job needs them.
    dlg.setJob(PAWaitStopDlg::JobHandOver, [&] {
        result = w->setActive(true, true, false);
        // Sent as the last step, after result has been written.
        emit main->sig_ForceStop();
    });
    dlg.exec();
    // Work handed to the GUI thread may still be queued when exec() returns. It is delivered here,
    // before the messages are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(result);
    EXPECT_TRUE(w->data.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("vanished"));
    delete w;
}

// The window switch empties and refills the windows' models and views: it
// runs on the GUI thread although the wait dialog's worker drives it.
TEST_F(SubWindowTest, DeviceHandOverSwapsTheWindowsOnTheGuiThread) {
    BodyWindow* giving = activeWindow("first");
    BodyWindow* taking = activeWindow("second");
    // The receiving window is swapped out first, so that the hand-over has a stored body to read
    // back.
    ASSERT_TRUE(taking->setActive(false, false, false));
    // The swap-out above has recorded a thread. Clearing it makes sure that the value checked
    // later comes from the load.
    taking->bodyThread = nullptr;
    main->addToArea(giving);
    QMdiSubWindow* takingSub = main->addToArea(taking);

    main->handOverDevices(takingSub);
    EXPECT_FALSE(giving->holdsDevices);
    EXPECT_TRUE(taking->holdsDevices);
    EXPECT_EQ(giving->saves, 1);
    EXPECT_EQ(taking->loads, 1);
    EXPECT_EQ(taking->data, QByteArray("second"));
    // Both the write of one window and the read of the other are checked, since each would touch
    // models and views from the wrong thread if it ran on the worker.
    EXPECT_EQ(giving->bodyThread, qApp->thread());
    EXPECT_EQ(taking->bodyThread, qApp->thread());
    EXPECT_FALSE(main->fileBusy);
}

TEST_F(SubWindowTest, FailedSwapWriteKeepsTheDataInMemory) {
    BodyWindow* w = activeWindow("precious");
    w->failSave = true;
    // The window becomes inactive even though the write failed. Its data stays in memory and
    // remains dirty, so nothing is lost and the next swap-out tries again.
    EXPECT_TRUE(w->setActive(false, false, false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("stays in memory"));
    EXPECT_EQ(w->data, QByteArray("precious"));
    EXPECT_TRUE(w->dataDirty);

    // Coming back does not read the half-written file over it.
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_EQ(w->data, QByteArray("precious"));
    // loads stays 0: coming back uses the bytes still in memory, because the file does not hold a
    // complete body.
    EXPECT_EQ(w->loads, 0);

    w->failSave = false;
    EXPECT_TRUE(w->setActive(false, false, false));
    // Emptied by hand, so the text found afterwards must have come from the file that was written
    // this time.
    w->data.clear();
    EXPECT_TRUE(w->setActive(true, false, false));
    EXPECT_EQ(w->data, QByteArray("precious"));
    delete w;
}

// Three marks are told apart: modified asks for saving and puts the "*" in the title, dataDirty
// says that the swap file is out of date, and needsRefresh asks for a redraw.
TEST_F(SubWindowTest, FileNameAndChangeMarks) {
    auto* w = new BodyWindow(main.get());
    QMdiSubWindow* sub = main->mdiArea->addSubWindow(w);
    EXPECT_EQ(w->accessibleName(), "VirtualSubWindow");
    EXPECT_TRUE(w->changeFlag);

    w->setUntitledName(3);
    EXPECT_EQ(w->fileName(), "untitled3.SXW");
    EXPECT_TRUE(w->untitled);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(w->dataDirty);
    EXPECT_EQ(w->pageIndex, 3);

    // Cleared first, so that finding it set afterwards is the work of the signal.
    w->changeFlag = false;
    emit w->sig_DataChange();
    EXPECT_TRUE(w->isModified());
    EXPECT_TRUE(w->dataDirty);
    EXPECT_TRUE(w->changeFlag);
    EXPECT_TRUE(w->needsRefresh);
    EXPECT_EQ(sub->windowTitle(), "untitled3.SXW*");

    // Once modified, a change only asks for a refresh.
    w->needsRefresh = false;
    // A title that the window would not choose itself, so any update of the title would overwrite
    // it and show.
    sub->setWindowTitle("kept");
    emit w->sig_DataChange();
    EXPECT_TRUE(w->needsRefresh);
    EXPECT_EQ(sub->windowTitle(), "kept");

    w->setFileName("D:/x/cap.SXW", 5);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(w->untitled);
    // A window with a file name is unmodified but dirty: its content has a file of its own and is
    // not yet in a swap file.
    EXPECT_TRUE(w->dataDirty);
    EXPECT_EQ(w->pageIndex, 5);

    w->dataDirty = false;
    w->setModified(false);
    EXPECT_FALSE(w->dataDirty);
    // A large change only makes the swap file out of date. The window is not marked as modified,
    // so it does not lead to a save question.
    w->On_LargeDataChange();
    EXPECT_TRUE(w->dataDirty);
    EXPECT_FALSE(w->isModified());
    w->dataDirty = w->changeFlag = false;
    w->setModified(true);
    EXPECT_TRUE(w->dataDirty && w->changeFlag && w->isModified());
}

TEST_F(SubWindowTest, ToolbarButtonAndOwnerSampleRate) {
    auto* w = new LaSubWindow(main.get());
    EXPECT_FALSE(w->showToolbarButton->icon().isNull());
    EXPECT_FALSE(QIcon(w->iconPath()).pixmap(16, 16).isNull());
    EXPECT_TRUE(w->menuBar()->isHidden());
    // Menu bar and tool bar take turns: hiding the tool bar shows the menu bar, and the button
    // brings back the tool bar and hides the menu bar.
    w->on_ToolbarHide();
    EXPECT_FALSE(w->menuBar()->isHidden());
    EXPECT_TRUE(w->toolBar->isHidden());
    w->showToolbarButton->click();
    EXPECT_TRUE(w->menuBar()->isHidden());
    EXPECT_FALSE(w->toolBar->isHidden());
    delete w;

    auto* b = new BodyWindow(main.get());
    b->rate = 250000000;
    auto* inner = new QWidget(b);
    auto* leaf = new QLabel(inner);
    // The search climbs the parents from leaf through inner to the window b and returns its rate.
    // A widget without such a window above it, or a null pointer, gives 0.
    EXPECT_EQ(VirtualSubWindow::ownerSampleRate(leaf), 250000000);
    QWidget orphan;
    EXPECT_EQ(VirtualSubWindow::ownerSampleRate(&orphan), 0);
    EXPECT_EQ(VirtualSubWindow::ownerSampleRate(nullptr), 0);
    delete b;
}

// Codes are matched exactly, sign included: -320 is in the table and 320 is not, while 131 is and
// -131 is not. An unknown code returns false and leaves the caller's buffer as it was.
TEST(SubWindowTables, ModelNames) {
    struct Case {
        int code;
        const char* name; // null: not in the table
    } const cases[] = {
        {100, "SX472E"},   {101, "SX472B+"},  {131, "SX475B"},   {275, "NV927E"},
        {222, "KV835Pro"}, {-320, "ZORX-A1"}, {433, "YVS557MP"}, {554, "RM798V"},
        {0, nullptr},      {320, nullptr},    {553, nullptr},    {-131, nullptr},
    };
    for (const Case& c : cases) {
        // Filled anew for each row, so a name from the row before cannot pass for an answer.
        char out[16] = "unchanged";
        EXPECT_EQ(VirtualSubWindow::modelNameOf(c.code, out), c.name != nullptr) << c.code;
        EXPECT_STREQ(out, c.name ? c.name : "unchanged") << c.code;
        EXPECT_EQ(VirtualSubWindow::isKnownModelCode(c.code), c.name != nullptr) << c.code;
    }
}

// A rate falls to the next lower class, given in MHz: 2400000000 gives 2000 and 4800000000 gives
// 4000. Rates below the lowest class are raised to it, so 100000000 gives 200.
TEST(SubWindowTables, SampleRateClass) {
    struct Case {
        qint64 hz;
        int cls;
    } const cases[] = {
        {100000000, 200},   {199999999, 200},   {200000000, 200},   {250000000, 250},
        {2000000000, 2000}, {2000000001, 2000}, {2400000000, 2000}, {2500000000, 2500},
        {3000000000, 3000}, {4000000000, 4000}, {4800000000, 4000}, {5000000000, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualSubWindow::sampleRateClass(c.hz), c.cls) << c.hz;
}

TEST_F(SubWindowTest, AutoReconnectWaitsTwoTicks) {
    auto* w = new BodyWindow(main.get());
    ASSERT_TRUE(setEnvSetting(10, 0));
    EXPECT_FALSE(w->autoReconnectDue());
    EXPECT_FALSE(w->autoReconnectDue());
    EXPECT_FALSE(w->autoReconnectDue());
    // With the setting off the calls do not count down, so switching it on later still gives the
    // full wait.
    EXPECT_EQ(w->reconnectDelay, 2); // off: no count-down

    ASSERT_TRUE(setEnvSetting(10, 1));
    // The delay starts at 2. Two calls use it up and return false, the third returns true, and
    // further calls stay true.
    EXPECT_FALSE(w->autoReconnectDue());
    EXPECT_FALSE(w->autoReconnectDue());
    EXPECT_TRUE(w->autoReconnectDue());
    EXPECT_TRUE(w->autoReconnectDue());
    delete w;
}

TEST_F(SubWindowTest, ConnectionStatusTexts) {
    auto* w = new LaSubWindow(main.get());
    QLabel* status = w->statusLabel;
    QLabel* serial = w->serialLabel;

    // Demo: no serial number; the serial label blinks on every refresh.
    w->demoText[0] = "SX475B";
    w->updateConnectionStatus(false, false, 0);
    EXPECT_EQ(status->text(), "Device not found");
    EXPECT_EQ(serial->text(), "Demo mode-SX475B");
    QStringList colours;
    for (int i = 0; i < 3; ++i) {
        // The colour changes on every refresh, not with the state. The refresh above was the
        // first, so these three are the second to the fourth.
        w->updateConnectionStatus(false, false, 0);
        colours << (serial->styleSheet().contains("255, 204, 153") ? "orange" : "purple");
    }
    EXPECT_EQ(colours, (QStringList{"orange", "purple", "orange"}));

    w->deviceSerial[0] = "VQSIM0001";
    w->usbConnection = 3;
    w->updateConnectionStatus(true, false, 0);
    EXPECT_EQ(status->text(), "Connected");
    EXPECT_EQ(serial->text(), "SN:VQSIM0001 (USB 3.0)");
    EXPECT_FALSE(w->isDeviceDisconnected());

    // The same arguments gave "Device not found" at the start. After an instrument with a serial
    // number has been connected, its absence reads "Disconnected".
    w->updateConnectionStatus(false, false, 0);
    EXPECT_EQ(status->text(), "Disconnected");
    EXPECT_EQ(serial->text(), "------");
    EXPECT_EQ(w->lastConnectionState, 0);

    // With the serial number still set, clearing the USB connection makes the window count as
    // disconnected.
    w->usbConnection = 0;
    EXPECT_TRUE(w->isDeviceDisconnected());
    delete w;
}

TEST_F(SubWindowTest, CaptureInDemoModeWarnsUnlessQuiet) {
    auto* w = new BodyWindow(main.get());
    QList<bool> spy;
    // The lambda holds a reference to spy, so the window must not outlive it; it is deleted at the
    // end of the test.
    QObject::connect(w, &VirtualSubWindow::sig_CaptureEnable, [&](bool on) { spy << on; });
    w->setCaptureEnabled(true, true, 0);
    EXPECT_TRUE(boxes.isEmpty());
    w->setCaptureEnabled(true, false, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Attention! Capturing waveform in Demo mode"));
    // A serial number means that a real instrument is present, so the demo warning no longer
    // applies.
    w->deviceSerial[0] = "SN";
    w->setCaptureEnabled(true, false, 0);
    w->setCaptureEnabled(false, false, 0);
    EXPECT_EQ(boxes.size(), 1);
    // Four calls, four signals: the quiet start, the warned start, the start with a serial number
    // and the stop are all announced.
    EXPECT_EQ(spy.size(), 4);
    EXPECT_FALSE(w->captureEnabled);
    EXPECT_EQ(spy.last(), false);
    delete w;
}

// Device positions and their slots with the simulated instrument.
class SubWindowDeviceTest : public SubWindowTest {
protected:
    void SetUp() override {
        // Set before the base set-up creates the main window, so its device search already sees
        // two instruments.
        qputenv("VQ_SIM_REAL_DEVICES", "2");
        SubWindowTest::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        // Fills the device table, which take() and the tests read by entry.
        main->deviceManager()->quietScan();
    }
    void TearDown() override {
        systemSuspended = false;
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        SubWindowTest::TearDown();
    }
    // Position i of w on device-table entry `entry`.
    void take(VirtualSubWindow* w, int i, int entry) {
        // 32 means no slot yet; a successful connection replaces it with the slot it took. An
        // assertion that fails in this helper ends only the helper, not the test that called it.
        int slot = 32;
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, main->deviceManager()->deviceIndexAt(entry), 0,
                                            currentModelFamily()));
        w->deviceSlot[i] = quint32(slot);
        main->deviceManager()->serialAt(entry, &w->deviceSerial[i]);
    }
};

TEST_F(SubWindowDeviceTest, DeviceInformationPerPosition) {
    auto* w = new BodyWindow(main.get());
    take(w, 0, 0);
    take(w, 1, 1);
    EXPECT_NE(w->deviceSlot[0], w->deviceSlot[1]);
    // queryModelCode() also stores its answer in the window's modelCode, as the next check shows.
    EXPECT_EQ(w->queryModelCode(0), main->deviceManager()->entries[0].modelCode);
    EXPECT_EQ(w->modelCode, main->deviceManager()->entries[0].modelCode);
    EXPECT_EQ(w->getDevicePortCount(1), 1);
    EXPECT_EQ(w->getChannelsPerPort(1), 16);
    EXPECT_GE(w->getDeviceMaxSampleRate(0), 1000000000);
    EXPECT_GT(w->getDeviceMemoryBytes(0), 0u);
    EXPECT_LE(w->getDeviceMemoryBytes(0), 0xFA000000u);

    int value = 0, width = 0;
    w->getSampleRateLimits(21, 2400000000LL, &value, &width, 0); // class 2000: 8 channels
    EXPECT_EQ(value, 8);
    EXPECT_EQ(width, 8);
    // The rate is the same as before, but the first argument is 0 and not 21, and the width stays
    // 16. The reduction to 8 needs both the value 21 and a fast rate: with 21 at 250000000 the
    // answer is 16 again.
    w->getSampleRateLimits(0, 2400000000LL, &value, &width, 0);
    EXPECT_EQ(width, 16);
    w->getSampleRateLimits(21, 250000000, &value, &width, 0);
    EXPECT_EQ(value, 16);
    EXPECT_EQ(width, 16);

    // A position without a device answers the defaults and is never asked.
    EXPECT_EQ(w->getDevicePortCount(2), 1);
    EXPECT_EQ(w->getChannelsPerPort(2), 16);
    EXPECT_EQ(w->getDeviceMaxSampleRate(2), 200000000);
    EXPECT_EQ(w->getDeviceMemoryBytes(2), 0u);
    EXPECT_EQ(w->getDeviceOptionFlags(9), 0);
    // The combination that gave 8 above gives the default 16 here, because position 2 has no
    // device.
    w->getSampleRateLimits(21, 2400000000LL, &value, &width, 2);
    EXPECT_EQ(value, 16);
    EXPECT_EQ(width, 16);
    // Without a device the code comes from fileModelCode once that is set, as with 291 below;
    // before that the answer is -100.
    EXPECT_EQ(w->queryModelCode(2), -100);
    w->fileModelCode = 291;
    EXPECT_EQ(w->queryModelCode(2), 291);
    delete w;
}

TEST_F(SubWindowDeviceTest, DemoDeviceModelGroups) {
    auto* w = new BodyWindow(main.get());
    struct Case {
        int model;
        bool a, b;
    } const cases[] = {
        {131, false, false}, {221, true, false}, {272, true, false}, {226, false, true}, {277, false, true}};
    for (const Case& c : cases) {
        int slot = 32;
        // Index -1 asks for a demo device of the given model and not for an entry of the device
        // table.
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, c.model, currentModelFamily()));
        w->deviceSlot[0] = quint32(slot);
        EXPECT_EQ(w->isModelGroupA(), c.a) << c.model;
        EXPECT_EQ(w->isModelGroupB(), c.b) << c.model;
        EXPECT_EQ(w->modelCode, c.model);
        // The slot is given back in each row; only its number remains in the window until the next
        // row replaces it.
        disconnectDeviceSlot(slot, 0);
    }
    delete w;
}

TEST_F(SubWindowDeviceTest, ReleaseAndReconnectBySerial) {
    auto* w = new BodyWindow(main.get());
    take(w, 0, 0);
    const quint32 old = w->deviceSlot[0];
    // The serial number is kept in reconnectSerial before the slot is given up, so that the same
    // instrument can be looked for later.
    w->releaseDeviceForReconnect(0);
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_FALSE(isDeviceSlotTaken(int(old)));
    EXPECT_EQ(w->reconnectSerial[0], "VQSIM0001");

    systemSuspended = true;
    quint32 slot = 32;
    QString serial;
    // During a system sleep the attempt ends without a connection and the caller's slot stays at
    // 32.
    EXPECT_FALSE(w->reconnectDevice(0, &slot, &serial, false, false));
    EXPECT_EQ(slot, 32u);
    systemSuspended = false;

    // The serial passed in is still empty. The instrument released before is found again and its
    // number written back to the caller.
    EXPECT_TRUE(w->reconnectDevice(0, &slot, &serial, true, false));
    EXPECT_EQ(serial, "VQSIM0001");
    ASSERT_LT(slot, 32u);
    EXPECT_TRUE(isDeviceSlotTaken(int(slot)));
    EXPECT_EQ(callPaIsConnectDev(int(slot)), 1);
    // reconnectDevice() put the slot into the local variable, not into the window, so the test has
    // to free it itself.
    disconnectDeviceSlot(int(slot), 0);

    // Another instrument at that table position: no connection; the runtime
    // is bound again and the table rebuilt.
    serial = "VQSIM0002";
    slot = 32;
    EXPECT_FALSE(w->reconnectDevice(0, &slot, &serial, false, true));
    // The wanted serial number is remembered although the attempt failed, so a later attempt looks
    // for the same instrument.
    EXPECT_EQ(w->reconnectSerial[0], "VQSIM0002");
    EXPECT_EQ(slot, 32u);
    EXPECT_TRUE(isDeviceRuntimeBound());
    EXPECT_EQ(main->deviceManager()->foundCount, 2);
    delete w;
}

} // namespace
