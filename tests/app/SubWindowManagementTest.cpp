// The main window's sub-windows on the simulated instrument: adding up to 32,
// the capture lock, closing one with its save question, the ordered shutdown,
// and giving up and taking back the devices around a system sleep.
#include "engine/foundation/DeviceRuntime.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
#include "platform/sys/SysNotifier.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "app/sxaNewPageWidget.h"
#include "app/sxaStartMenu.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/app/MainWindowTestKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include <functional>
#include <ostream>

// Sizes in failure messages as 800x600.
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}

namespace {

using namespace vqsys;

// An LA window whose save step the test decides and records.
class SavingLaWindow : public LaSubWindow {
public:
    // The window writes into the test's list through a pointer, so several windows share one log
    // and their entries show the order between them. The list has to outlive the windows.
    SavingLaWindow(SXAMainWindow* main, QStringList* log, QString name)
        : LaSubWindow(main), m_log(log), m_name(std::move(name)) {
        // arg() turns the bool into 0 or 1, so a stop with full == false of window "a" is logged
        // as "stop:a:0".
        connect(this, &VirtualSubWindow::sig_StopCapture, this,
                [this](bool full) { *m_log << QString("stop:%1:%2").arg(m_name).arg(full); });
        // destroyed is emitted by the QObject destructor, when this class's members are already
        // gone. The lambda therefore captures the list pointer and a copy of the name, and not
        // this.
        connect(this, &QObject::destroyed, [log, n = m_name] { *log << "gone:" + n; });
    }
    // A failed save leaves the window modified and returns false, which must stop the closing that
    // asked for it.
    bool saveForClose() override {
        *m_log << "save:" + m_name;
        if (saveSucceeds)
            setModified(false);
        return saveSucceeds;
    }
    bool saveSucceeds = true;

protected:
    void closeEvent(QCloseEvent* event) override {
        // The base class decides first, because it may refuse the close. "closed:" is logged only
        // for an accepted event, so a cancelled close leaves no entry.
        LaSubWindow::closeEvent(event);
        if (event->isAccepted())
            *m_log << "closed:" + m_name;
    }

private:
    QStringList* m_log;
    QString m_name;
};

class SubWindowManagement : public MainWindowFixture {
protected:
    void TearDown() override {
        MainWindowFixture::TearDown();
        // The flag is global and would outlive the fixture; a test that ended during a simulated
        // sleep would leave the following tests suspended.
        systemSuspended = false;
    }
    // A window of the test's own, already modified when asked.
    SavingLaWindow* addSaving(const QString& name, bool modified) {
        auto* w = new SavingLaWindow(main.get(), &log, name);
        QMdiSubWindow* sub = main->addToArea(w);
        // setFileName() clears the modified mark, so setModified() has to come after it.
        w->setFileName(name + ".SXW", 0);
        w->setModified(modified);
        sub->show();
        main->on_CheckToolbarEnable();
        return w;
    }
    static void settle() {
        // A handler may post further events, and the repeated passes give those a chance to run
        // too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Outside a running event loop, processEvents() leaves deleteLater() requests pending.
        // They are sent explicitly here; otherwise closed windows would still exist and their
        // "gone:" entries would be missing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList log;
};

// The test walks through three ranges: few windows, 4 or more, where the add button is off, and
// the full 32, where the add command itself refuses with a message.
TEST_F(SubWindowManagement, AddsUpTo32WindowsAndRefusesTheNext) {
    main->show();
    // The first window leaves the start page; a PA window on the demo device
    // is kept too (the demo model offers hardware protocols).
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(main->startPageWidget()->isHidden());
    EXPECT_EQ(main->layoutMode, 1);
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    EXPECT_TRUE(qobject_cast<PASubWindow*>(main->subWindowAt(1)));
    EXPECT_TRUE(main->newPageButtons()->isAddEnabled());

    // Two windows are open, so 29 more are added. Stopping at 31 leaves room for exactly one more
    // accepted add before the limit.
    while (main->subWindowCount() < 31)
        main->onAddLA_triggered();
    // The disabled button does not bind the command behind it: onAddLA_triggered() keeps adding
    // until 32 windows are open.
    EXPECT_FALSE(main->newPageButtons()->isAddEnabled()) << "4 or more windows";
    main->subWindowAt(30)->on_ChechVMConnect(); // an LA tool bar waits for its first device-watch tick
    EXPECT_TRUE(main->subWindowAt(30)->toolBar->findChild<QToolButton*>("bnNewLA")->isEnabled());
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();

    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 32);
    EXPECT_TRUE(titles.isEmpty());
    // Every window has a device slot of its own, each an untitled name, and
    // only the newest holds the devices.
    QSet<quint32> taken;
    int holders = 0;
    for (int i = 0; i < 32; ++i) {
        VirtualSubWindow* w = main->subWindowAt(i);
        taken.insert(w->deviceSlot[0]);
        holders += w->holdsDevices ? 1 : 0;
        EXPECT_FALSE(w->toolBar->findChild<QToolButton*>("bnNewLA")->isEnabled()) << i;
    }
    // 32 different values prove that no two windows share a slot. Slot numbers run from 0 to 31,
    // and 32 stands for no slot, so its absence shows that no window went without one.
    EXPECT_EQ(taken.size(), 32);
    EXPECT_FALSE(taken.contains(32));
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(main->subWindowAt(31)->holdsDevices);
    EXPECT_EQ(main->subWindowAt(31)->fileName(), "untitled32.SXW");
    EXPECT_FALSE(main->fileBusy);

    // Both kinds meet the same limit. Each refused attempt gives one message, hence two titles
    // with an unchanged window count.
    main->onAddPA_triggered();
    main->onAddLA_triggered();
    EXPECT_EQ(main->subWindowCount(), 32);
    EXPECT_EQ(titles, QStringList({"Add windows", "Add windows"}));
    EXPECT_EQ(boxes.first(), " Maximum numbers of windows open. Please close some windows!");
}

// Every action of a window's device menus (trigger, sample rate, quick-set
// with its submenus), in menu order.
QList<QPointer<QAction>> deviceMenuActions(VirtualSubWindow* w) {
    // QPointer turns null when its action is deleted. A menu that was rebuilt is then noticed even
    // if a new action happens to get the address of an old one.
    QList<QPointer<QAction>> out;
    // A std::function, because the lambda has to call itself by name for the submenus. The actions
    // of a submenu follow directly after the action that opens it.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            out << a;
            if (a->menu())
                walk(a->menu());
        }
    };
    for (QMenu* m : {w->toolBar->triggerMenu(), w->toolBar->sampleRateMenu(), w->toolBar->quickSetMenu()})
        if (m)
            walk(m);
    return out;
}

// The device menus of three windows are recorded before a fourth is added and compared afterwards
// by identity of the actions, not by their texts. A rebuild with the same entries would still
// fail.
TEST_F(SubWindowManagement, AddingAWindowLeavesTheOtherWindowsMenusAlone) {
    main->show();
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 3);
    QList<QPointer<QAction>> before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = deviceMenuActions(main->subWindowAt(i));
        // An empty list would equal another empty list, and the comparison below would prove
        // nothing.
        ASSERT_FALSE(before[i].isEmpty()) << i;
    }

    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(deviceMenuActions(main->subWindowAt(i)), before[i])
            << "window " << i << "'s menus made anew";
    EXPECT_FALSE(deviceMenuActions(main->subWindowAt(3)).isEmpty());
}

// layoutMode is 0 with the start page and 1 with sub-windows. The last check gives 70 % of 1920 =
// 1344 and 80 % of 1080 = 864. The corner is 287, 107 and not 288, 108 because the centre of the
// pixel range 0 to 1919 is rounded down to 959, and 959 - 672 = 287; likewise 539 - 432 = 107.
TEST_F(SubWindowManagement, StartPageUntilTheFirstWindowAndAgainAfterTheLast) {
    main->OnStartupBuild();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->startPageWidget()->isVisible());
    EXPECT_FALSE(main->mdiArea->isVisible());
    EXPECT_FALSE(main->newPageButtons()->isVisible());
    EXPECT_EQ(main->layoutMode, 0);
    EXPECT_EQ(main->styleSheet(), main->paStyleSheet());

    // The first window maximizes the main window; the colours follow its kind.
    main->onAddLA_triggered();
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->layoutMode, 1);
    EXPECT_FALSE(main->startPageWidget()->isVisible());
    EXPECT_TRUE(main->newPageButtons()->isVisible());
    EXPECT_EQ(main->styleSheet(), main->laStyleSheet());
    main->onAddPA_triggered();
    EXPECT_EQ(main->styleSheet(), main->paStyleSheet());
    // The user's tab click switches back through the activation signal.
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().first());
    EXPECT_EQ(main->styleSheet(), main->laStyleSheet());
    // The activation moves the devices along with the colours: the first window has them again and
    // the PA window has given them up.
    EXPECT_TRUE(main->subWindowAt(0)->holdsDevices);
    EXPECT_FALSE(main->subWindowAt(1)->holdsDevices);

    main->on_actionClose_All_triggered();
    settle();
    // The check runs after settle(), when the closed windows have really been deleted. The start
    // page and the layout that goes with it are expected from here on.
    main->on_CheckToolbarEnable();
    EXPECT_EQ(main->subWindowCount(), 0);
    EXPECT_TRUE(main->startPageWidget()->isVisible());
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(main->layoutMode, 0);
    EXPECT_EQ(main->styleSheet(), main->paStyleSheet());

    // Leaving the maximized state: 70 % x 80 % of the screen, centred.
    EXPECT_EQ(SXAMainWindow::defaultGeometry(QRect(0, 0, 1920, 1080)), QRect(287, 107, 1344, 864));
}

// Expected sizes are bounded by the largest size the screen allows, so the test also holds on a
// small screen. It follows the normal size through three stages: at opening, at the first page and
// after the user has resized the window.
TEST_F(SubWindowManagement, WindowOpensUsableAndKeepsTheUsersSize) {
    // It opens at its own size where the screen has room, and the start page
    // does not shrink it to the page's hint.
    const QSize opened = QSize(1080, 670).boundedTo(main->largestOnScreen());
    EXPECT_EQ(main->size(), opened);
    main->OnStartupBuild();
    EXPECT_TRUE(main->startPageWidget()->isVisible());
    EXPECT_EQ(main->size(), opened);

    // The first page maximizes the window; its normal size shows the page
    // whole as far as the screen allows.
    main->showNormal();
    // Deliberately too small for a page, so that the normal size has to grow when the first page
    // arrives.
    main->resize(500, 300);
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(main->isMaximized());
    // Read after the page was added, because the size hint now includes the page.
    const QSize whole = main->sizeHint().boundedTo(main->largestOnScreen());
    EXPECT_GE(whole.width(),
              qMin(main->subWindowAt(0)->toolBar->sizeHint().width(), main->largestOnScreen().width()));
    // While the window is maximized, normalGeometry() tells the size it will return to, so it can
    // be checked without leaving that state.
    EXPECT_EQ(main->normalGeometry().size(), whole);

    // The user's size stays as pages open and close.
    main->showNormal();
    // From here the size is the user's choice. Neither the second page, nor closing one page, nor
    // the return to the start page may change it or maximize the window again.
    main->resize(700, 450);
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    EXPECT_EQ(main->size(), QSize(700, 450));
    EXPECT_FALSE(main->isMaximized());
    main->on_actionClose_triggered();
    settle();
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_EQ(main->size(), QSize(700, 450));
    main->on_actionClose_All_triggered();
    settle();
    main->on_CheckToolbarEnable();
    ASSERT_EQ(main->subWindowCount(), 0);
    EXPECT_TRUE(main->startPageWidget()->isVisible());
    EXPECT_EQ(main->size(), QSize(700, 450));
}

// OnStartupBuild() is not called here, which is what separates this case from the one where the
// first page maximizes the window.
TEST_F(SubWindowManagement, PagesOpenedWithoutMaximizingStillShowWhole) {
    // Before the first start-page layout (pages opened at start-up) the window
    // is not maximized: it grows to show the page instead.
    main->show();
    main->resize(400, 250);
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(main->size(), main->sizeHint().boundedTo(main->largestOnScreen()));
    // Its frame stays on the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() includes the title bar and borders. Growing the window at its old place
    // could push them off the screen even when the inner size fits.
    EXPECT_TRUE(area.contains(main->frameGeometry())) << main->frameGeometry().width();
}

// The first half sends the capture signal by hand and looks at what is disabled. The second half
// runs a capture through the actions and tries to move the devices while it is running.
TEST_F(SubWindowManagement, CaptureInOneWindowLocksTheOthers) {
    main->show();
    main->onAddLA_triggered();
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 3);
    VirtualSubWindow* capturing = main->subWindowAt(1);
    emit capturing->sig_CaptureEnable(true);
    // The list comes in creation order by default, so frames[1] is the frame of the capturing
    // window.
    const QList<QMdiSubWindow*> frames = main->mdiArea->subWindowList();
    EXPECT_FALSE(frames[0]->isEnabled());
    EXPECT_TRUE(frames[1]->isEnabled());
    EXPECT_FALSE(frames[2]->isEnabled());
    EXPECT_FALSE(main->newPageButtons()->isEnabled());
    ASSERT_TRUE(main->tabBar());
    EXPECT_FALSE(main->tabBar()->isEnabled());

    emit capturing->sig_CaptureEnable(false);
    for (QMdiSubWindow* f : frames)
        EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(main->tabBar()->isEnabled());
    EXPECT_TRUE(main->newPageButtons()->isEnabled());

    // While a capture runs, activating another window changes nothing.
    main->on_actionRun_triggered();
    VirtualSubWindow* holder = main->subWindowAt(2);
    ASSERT_TRUE(holder->holdsDevices);
    // The same call is made during the capture and after Stop. The first time it must be ignored,
    // since a switch would take the devices from the running window; the second time they move
    // from window 2 to window 0.
    main->applyActiveSubWindow(frames[0]);
    EXPECT_TRUE(holder->holdsDevices);
    main->on_actionStop_triggered();
    main->applyActiveSubWindow(frames[0]);
    EXPECT_FALSE(holder->holdsDevices);
    EXPECT_TRUE(main->subWindowAt(0)->holdsDevices);
    EXPECT_EQ(main->styleSheet(), main->laStyleSheet());
}

TEST_F(SubWindowManagement, ClosingOneWindowAsksAboutItsChanges) {
    // An answer of -1 means that no question is expected. In the log, "closed" comes from the
    // close event and "gone" from the later deletion, so a window that stays open has neither.
    struct Case {
        const char* name;
        bool modified;
        int answer;
        bool saveSucceeds;
        bool closed;
        QStringList log;
        int boxes;
    } cases[] = {
        {"unchanged", false, -1, true, true, {"closed:w", "gone:w"}, 0},
        {"save", true, QMessageBox::Save, true, true, {"save:w", "closed:w", "gone:w"}, 1},
        {"save fails", true, QMessageBox::Save, false, false, {"save:w"}, 1},
        {"no", true, QMessageBox::No, true, true, {"closed:w", "gone:w"}, 1},
        {"cancel", true, QMessageBox::Cancel, true, false, {}, 1},
    };
    main->show();
    for (const Case& c : cases) {
        log.clear();
        titles.clear();
        boxes.clear();
        SavingLaWindow* w = addSaving("w", c.modified);
        w->saveSucceeds = c.saveSucceeds;
        main->mdiArea->setActiveSubWindow(w->mdiFrame());
        // Close acts on the active sub-window, so it has to be certain that this is the one under
        // test.
        ASSERT_EQ(main->mdiArea->activeSubWindow(), w->mdiFrame()) << c.name;
        // An answer is supplied only for rows that expect a question.
        if (c.answer >= 0)
            answers = {c.answer};
        main->on_actionClose_triggered();
        settle();
        EXPECT_EQ(main->subWindowCount(), c.closed ? 0 : 1) << c.name;
        EXPECT_EQ(log, c.log) << c.name << ": " << log.join(',').toStdString();
        ASSERT_EQ(boxes.size(), c.boxes) << c.name;
        if (c.boxes) {
            EXPECT_EQ(titles.first(), "Strandix") << c.name;
            EXPECT_EQ(boxes.first(), "Save changes to...") << c.name;
        }
        // A window left open by "save fails" or "cancel" is marked unchanged first, so closing it
        // raises no second question and the next row starts with no windows.
        if (!c.closed) {
            w->setModified(false);
            main->on_actionClose_All_triggered();
            settle();
        }
        ASSERT_EQ(main->subWindowCount(), 0) << c.name;
    }
}

// Closing the main window runs in fixed stages: all windows are told to stop, the changed ones are
// asked about, wanted saves run, the windows close in order, and exited comes last. Nothing closes
// before all questions are answered, so "no" for a followed by "cancel" for c still keeps all
// three. Window b is unchanged and never asked about.
TEST_F(SubWindowManagement, ShutdownStopsAsksSavesClosesAndExits) {
    struct Case {
        const char* name;
        QList<int> answers;
        bool accepted;
        QStringList afterStops; // log entries after the two stop notices
    } cases[] = {
        {"cancel keeps everything", {QMessageBox::Cancel}, false, {}},
        {"no to all", {QMessageBox::NoToAll}, true, {"closed:a", "closed:b", "closed:c", "exited"}},
        {"save all",
         {QMessageBox::SaveAll},
         true,
         {"save:a", "save:c", "closed:a", "closed:b", "closed:c", "exited"}},
        {"save then no",
         {QMessageBox::Save, QMessageBox::No},
         true,
         {"save:a", "closed:a", "closed:b", "closed:c", "exited"}},
        {"no then cancel", {QMessageBox::No, QMessageBox::Cancel}, false, {}},
    };
    for (const Case& c : cases) {
        // Each row needs a main window of its own, because an accepted close has ended the
        // previous one.
        main.reset(new SXAMainWindow(StartupOptions{}));
        // Cleared after the reset, since destroying windows left from a refused close adds their
        // "gone:" entries to the log.
        log.clear();
        titles.clear();
        boxes.clear();
        addSaving("a", true);
        addSaving("b", false);
        addSaving("c", true);
        QObject::connect(main.get(), &SXAMainWindow::exited, [this] { log << "exited"; });
        answers = c.answers;
        main->show();
        EXPECT_EQ(main->close(), c.accepted) << c.name;
        // Counted before settle(), while the deletions are still pending and no "gone:" entry
        // exists. For "no to all" that makes 3 stops, 3 closes and the exit, 7 entries.
        EXPECT_EQ(log.size(), 3 + c.afterStops.size()) << c.name;
        settle();
        ASSERT_GE(log.size(), 3) << c.name;
        EXPECT_EQ(log.mid(0, 3), QStringList({"stop:a:0", "stop:b:0", "stop:c:0"})) << c.name;
        EXPECT_EQ(log.mid(3, c.afterStops.size()), c.afterStops)
            << c.name << ": " << log.join(',').toStdString();
        EXPECT_EQ(main->subWindowCount(), c.accepted ? 0 : 3) << c.name;
        // A refused shutdown has to take the closing flag back, or the main window would go on as
        // if it were ending.
        EXPECT_FALSE(main->closing && !c.accepted) << c.name;
        // Two changed windows: the five answers, "Save changes to..." and the
        // window's file name.
        ASSERT_FALSE(titles.isEmpty()) << c.name;
        EXPECT_EQ(titles.first(), "Strandix");
        EXPECT_TRUE(boxes.first().startsWith("Save changes to...")) << c.name;
        // The windows of a refused shutdown still carry their marks. They are cleared so that no
        // unsaved change is left when the main window goes.
        if (!c.accepted) {
            for (int i = 0; i < main->subWindowCount(); ++i)
                main->subWindowAt(i)->setModified(false);
        }
    }
}

// With a single changed window there is nothing for an "all" answer to cover, so SaveAll and
// NoToAll are not offered. The informative text names the changed window and leaves out the clean
// one.
TEST_F(SubWindowManagement, SaveAllWithOneChangedWindowOffersThreeAnswers) {
    SavingLaWindow* w = addSaving("only", true);
    addSaving("clean", false);
    QList<QMessageBox::StandardButtons> seen;
    boxAnswer = [&](QMessageBox& box) {
        seen << box.standardButtons();
        EXPECT_EQ(box.informativeText(), "only.SXW");
        return vQMessageBox::answer(box, QMessageBox::No);
    };
    EXPECT_TRUE(main->onSaveAll_triggered(true));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
    // Answering No drops the modified mark without saving, so the same changes are not asked about
    // again.
    EXPECT_FALSE(w->isModified());
    EXPECT_TRUE(log.filter("save:").isEmpty());

    // A failed save ends the command.
    w->setModified(true);
    w->saveSucceeds = false;
    boxAnswer = [](QMessageBox& box) { return vQMessageBox::answer(box, QMessageBox::Save); };
    // The user chose Save but the data was not stored. The command returns false and the mark
    // stays, so a caller that is shutting down can stop.
    EXPECT_FALSE(main->onSaveAll_triggered(true));
    EXPECT_TRUE(w->isModified());
    w->setModified(false);
}

class SystemSleep : public SubWindowManagement {
protected:
    void SetUp() override {
        // Set before the base set-up, because that creates the main window, which must already
        // find the simulated instrument. The variable is removed after the base tear-down for the
        // same reason in reverse.
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        SubWindowManagement::SetUp();
    }
    void TearDown() override {
        SubWindowManagement::TearDown();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
};

// A query for permission to sleep is denied, but a suspend that comes anyway is obeyed: the slot
// is released and the main window disabled. Resume connects the same instrument again, recognised
// by its serial number.
TEST_F(SystemSleep, SuspendGivesUpTheDevicesAndResumeTakesThemBack) {
    main->show();
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    VirtualSubWindow* w = main->subWindowAt(0);
    const quint32 slot = w->deviceSlot[0];
    ASSERT_LT(slot, 32u);
    ASSERT_FALSE(w->deviceSerial[0].isEmpty());
    const QString serial = w->deviceSerial[0];
    ASSERT_TRUE(isDeviceSlotTaken(int(slot)));

    SysNotifier* n = SysNotifier::instance();
    n->raisePowerEvent(PBT_APMQUERYSUSPEND);
    EXPECT_TRUE(n->lastSuspendDenied());

    n->raisePowerEvent(PBT_APMSUSPEND);
    EXPECT_TRUE(systemSuspended);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_FALSE(isDeviceSlotTaken(int(slot)));
    // Together with the check before it: a number below 32 in a window does not prove a connection
    // while the system is suspended, because the slot itself has already been freed.
    EXPECT_EQ(w->deviceSlot[0], slot) << "the slot number stays with the window";

    // Device notices wait while the system sleeps.
    main->deviceArrived = false;
    // deviceArrived was cleared just before, so only this notice could set it. Handling it now
    // would start looking for devices during the sleep.
    n->raiseDeviceChange(DBT_DEVICEARRIVAL);
    EXPECT_FALSE(main->deviceArrived);

    n->raisePowerEvent(PBT_APMRESUMESUSPEND);
    EXPECT_FALSE(systemSuspended);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
    // The slot may differ from the one before the sleep, so only its range is checked; the serial
    // number is what must stay the same.
    ASSERT_LT(w->deviceSlot[0], 32u);
    EXPECT_TRUE(isDeviceSlotTaken(int(w->deviceSlot[0])));
    EXPECT_EQ(w->deviceSerial[0], serial);
}

TEST_F(SystemSleep, ResumeWithoutTheDeviceWarnsAndStopsTheStatusTimers) {
    main->show();
    main->onAddLA_triggered();
    auto* w = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(w);
    // The timer has to be running now, or finding it stopped after the resume would show nothing.
    ASSERT_TRUE(w->statusTimer()->isActive());

    SysNotifier* n = SysNotifier::instance();
    n->raisePowerEvent(PBT_APMSUSPEND);
    // The instrument is gone when the system wakes.
    qputenv("VQ_SIM_REAL_DEVICES", "0");
    // The reconnection fails, the user is told once, and the window's slot becomes 32, which
    // stands for no device. The sleep still ends properly: the flag is cleared, the main window is
    // enabled and the page stays open.
    n->raisePowerEvent(PBT_APMRESUMESUSPEND);
    EXPECT_EQ(titles, QStringList({"System resumed"}));
    EXPECT_EQ(boxes.value(0),
              "Unable to re-initialize USB connection after system resume, please replug the USB "
              "connection and press ok to continue");
    EXPECT_FALSE(w->statusTimer()->isActive());
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_FALSE(systemSuspended);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->subWindowCount(), 1);
}

// Two simulated instruments are present before the main window is made, so a page has a choice
// between them.
class TwoInstruments : public SubWindowManagement {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "2");
        SubWindowManagement::SetUp();
    }
    void TearDown() override {
        SubWindowManagement::TearDown();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
};

TEST_F(TwoInstruments, AWindowTakesTheInstrumentItIsGivenOnly) {
    main->show();
    main->onAddLA_triggered(); // several found: the window uses the first
    ASSERT_EQ(main->subWindowCount(), 1);
    auto* w = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(w);
    // Although two instruments are present, the window counts one. Its second position keeps 32,
    // so the other instrument remains free for another page.
    EXPECT_EQ(w->deviceCount, 1);
    EXPECT_EQ(w->deviceSerial[0], "VQSIM0001");
    EXPECT_LT(w->deviceSlot[0], 32u);
    EXPECT_EQ(w->deviceSlot[1], 32u);
    EXPECT_TRUE(w->statusTimer()->isActive()) << "the set-up went through";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

TEST_F(TwoInstruments, AWindowThatCannotTakeItsInstrumentSaysWhich) {
    main->show();
    // The selection succeeds while both instruments are present. The count is lowered only
    // afterwards, so the failure happens when the page connects and not when the serial is chosen.
    ASSERT_TRUE(main->deviceManager()->selectSerials({"VQSIM0002"}));
    qputenv("VQ_SIM_REAL_DEVICES", "1"); // unplugged before the page comes
    main->onAddPA_triggered();
    // The selection belongs to the device manager and would also apply to later pages, so it is
    // dropped once the page is open.
    main->deviceManager()->clearSerials();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_EQ(boxes,
              QStringList{"The instrument VQSIM0002 could not be connected; this page has no instrument."});
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa);
    EXPECT_EQ(pa->deviceSlot[0], 32u);

    // Go on that page says why nothing starts.
    boxes.clear();
    // The page exists but holds slot 32, so Go must stop with a message before a capture worker is
    // created.
    pa->toolBar->on_bnPaStart_clicked();
    EXPECT_EQ(boxes, QStringList{"No instrument is connected to this page; the capture cannot start."});
    EXPECT_FALSE(pa->session()->hasWorker());
}

TEST_F(SubWindowManagement, ResumeWithNoDeviceInUseEndsAtOnce) {
    addSaving("a", false);
    // With no device to take back there is nothing that can fail, so the result is true and a
    // resume would have no reason to warn.
    EXPECT_TRUE(main->reconnectAllDevices());
}

} // namespace
