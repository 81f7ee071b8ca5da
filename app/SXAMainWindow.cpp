/*
 * Runs the main window: a tabbed area of analyzer pages, a start page for when there are none, and
 * the devices that the pages pass among themselves. Adding a page or switching to another connects
 * and releases device slots, while fileBusy keeps nested switches out. on_CheckToolbarEnable is
 * the central relayout, run after pages come or go and on resizes. Power events and closing walk
 * the same page list, and remote commands go to the interpreter. The shared flags runFlag,
 * fileBusy, closing and layoutMode decide what each path may do.
 */
#include "app/SXAMainWindow.h"
#include "app/SubWindowOf.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/Formatting.h"
#include "widgets/foundation/WidgetHelpers.h"
#include "widgets/foundation/vQMessageBox.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "platform/devrt/VqLARun.h"
#include "platform/sys/SysNotifier.h"
#include "widgets/resources/MainIcons.h"
#include "engine/core/DeviceManager.h"
#include "engine/remote/JsonSchemaTable.h"
#include "app/remote/MainWindowRemoteHost.h"
#include "app/remote/RemoteCommands.h"
#include "engine/remote/SXACommandInterpreter.h"
#include "engine/core/MemManager.h"
#include "app/PAAboutDlg.h"
#include "app/PAInitDlg.h"
#include "app/StartupThread.h"
#include "subwindow/VirtualSubWindow.h"
#include "app/VqApplication.h"
#include "app/sxaNewPageWidget.h"
#include "app/sxaStartMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMutex>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

using mainwindow::windowOf;

// Holds the start page: below the page's own minimum the window keeps the
// user's size and the page scrolls. It asks for no more than its least
// size, so showing the page never grows a window the user has sized.
class StartPageArea : public QScrollArea {
public:
    explicit StartPageArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
};

// The three schemes style the same classes and differ in colours only.
QString schemeSheet(const char* background, const char* button, const char* hover, const char* pressed,
                    const char* selection, const char* hoverRow) {
    // The markers follow the parameter order: %1 background, %2 button, %3 hover, %4 pressed, %5
    // selection, %6 hovered row. The single arg() call replaces them all in one pass, so a new
    // colour needs both a marker and an argument.
    return QStringLiteral(
               "QDialog, QMainWindow, QMessageBox { background: %1; }\n"
               "QTabBar::tab { background: %2; }\n"
               "QTabBar::tab:selected { background: %1; }\n"
               "QToolBar { background: %1; border: none; }\n"
               "QTreeView, QListView, QTableView { selection-background-color: %5; }\n"
               "QTreeView::item:hover, QListView::item:hover, QTableView::item:hover { background: %6; }\n"
               "QLineEdit, QComboBox { background: white; selection-background-color: %5; }\n"
               "QPushButton, QToolButton { background: %2; border: 1px solid rgb(160, 160, 160); "
               "padding: 2px; }\n"
               "QPushButton:hover, QToolButton:hover { background: %3; }\n"
               "QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: %4; }\n"
               "QRadioButton::indicator { width: 13px; height: 13px; }\n"
               "QProgressBar::chunk { background: %4; }\n"
               "QSplitter::handle { background: %2; }\n"
               "QSlider::handle { background: %4; }\n"
               "QToolTip { background: rgb(255, 255, 190); color: black; }\n"
               "QMessageBox { messagebox-text-interaction-flags: 5; }\n")
        .arg(QLatin1String(background), QLatin1String(button), QLatin1String(hover), QLatin1String(pressed),
             QLatin1String(selection), QLatin1String(hoverRow));
}

QString tealSheet() {
    return schemeSheet("rgb(201, 229, 229)", "rgb(220, 242, 242)", "rgb(202, 221, 220)", "rgb(144, 185, 183)",
                       "rgb(144, 185, 183)", "rgb(155, 199, 187)");
}

QString blueSheet() {
    return schemeSheet("rgb(200, 229, 255)", "rgb(227, 242, 255)", "rgb(195, 215, 234)", "rgb(139, 164, 185)",
                       "rgb(154, 182, 205)", "rgb(162, 193, 218)");
}

} // namespace

// Builds the form first, because the later steps look up its widgets, then the device manager, the
// start page and the remote-command chain. Devices are not touched here; startUp does that once
// the runtime is bound.
SXAMainWindow::SXAMainWindow(const StartupOptions& options, QWidget* parent)
    : MainWindowServices(parent), m_options(options), m_deviceManager(nullptr) {
    initMainIconResources();
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The two labels are never meant to be seen: their style sheets store the colour schemes that
    // laStyleSheet and paStyleSheet read back. Hidden, they take no room in the grid.
    lbLAModeStyleCarrier->hide();
    lbPAModeStyleCarrier->hide();
    setObjectName(QStringLiteral("SXAMainWindow"));
    setAccessibleName(QStringLiteral("SXAMainWindow"));
    // Queued, so the relayout runs from the event loop and not in the middle of a page's own
    // closing code.
    connect(this, &SXAMainWindow::sig_SubWinClose, this, &SXAMainWindow::on_CheckToolbarEnable,
            Qt::QueuedConnection);
    setupTabBar();

    m_deviceManager = new cDeviceManager();
    fileVersion = 12;

    startPage = new sxaStartMenu(this);
    connect(startPage, &sxaStartMenu::sig_AddPA, this, &SXAMainWindow::onAddPA_triggered);
    connect(startPage, &sxaStartMenu::sig_AddLA, this, &SXAMainWindow::onAddLA_triggered);
    connect(startPage, &sxaStartMenu::sig_OpenFile, this, &SXAMainWindow::onOpenFile);
    connect(startPage, &sxaStartMenu::sig_SelectFile, this, &SXAMainWindow::on_actionOpen_triggered);
    connect(startPage, &sxaStartMenu::sig_ResumeLast, this, &SXAMainWindow::onResumeLast_triggered);
    connect(startPage, &sxaStartMenu::sig_UpdateRecentList, this, &SXAMainWindow::onUpdateRecentFileList);
    startPageArea = new StartPageArea(this);
    startPageArea->setWidget(startPage);
    // Shares the grid cells of mdiArea, so one of the two has to be hidden at a time;
    // on_CheckToolbarEnable and addToArea see to that.
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(startPageArea, 0, 0, 2, 1);

    newPageWidget = new sxaNewPageWidget(this);
    connect(newPageWidget, &sxaNewPageWidget::sig_AddLAClicked, this, &SXAMainWindow::onAddLA_triggered);
    connect(newPageWidget, &sxaNewPageWidget::sig_AddPAClicked, this, &SXAMainWindow::onAddPA_triggered);
    newPageWidget->hide();

    memoryBudget = new cMemManager();
    memoryBudget->setMemoryPercent(50);

    setAcceptDrops(true);
    setWindowTitle(titleText());

    // The remote-control transports are started by the server's own set-up;
    // the schema table of its JSON imports is filled here.
    JsonSchemaTable* appTable = nullptr;
    // Under any other application class the table stays null, and the remote host is created
    // without one.
    if (auto* app = dynamic_cast<VqApplication*>(QCoreApplication::instance()))
        if ((appTable = app->jsonSchemaTable()))
            appTable->init(JsonSchemaTable::builtinRows(), JsonSchemaTable::builtinRowCount());
    m_remoteHost = new MainWindowRemoteHost(this, appTable);
    // The interpreter keeps working through the host, which is why the destructor deletes the
    // interpreter first.
    m_interpreter = new SXACommandInterpreter(m_remoteHost, this);
    installRemoteCommands(*m_interpreter, *this);
    connect(m_interpreter, &SXACommandInterpreter::storeResponse, this, &SXAMainWindow::storeResponse);
    connect(m_interpreter, &SXACommandInterpreter::storeJSONResponse, this,
            &SXAMainWindow::storeJSONResponse);

    connect(vqsys::SysNotifier::instance(), &vqsys::SysNotifier::sig_DeviceChange, this,
            &SXAMainWindow::onDeviceChangeNotice);
    connect(vqsys::SysNotifier::instance(), &vqsys::SysNotifier::sig_PowerBroadcast, this,
            &SXAMainWindow::onPowerBroadcast);
}

// Takes things down in order of dependence: the interpreter before its host, then the pages, and
// only after them the memory budget and the device manager that pages may still call on.
SXAMainWindow::~SXAMainWindow() {
    delete m_interpreter;
    m_interpreter = nullptr;
    delete m_remoteHost;
    m_remoteHost = nullptr;
    // The sub-windows reach back into this window while they close.
    if (mdiArea) {
        // Deleting a page makes the area activate another one. Without the disconnect its signals
        // would call slots of a window that is being destroyed.
        disconnect(mdiArea, nullptr, this, nullptr);
        // subWindowList returns a copy, so deleting pages does not disturb the loop.
        for (QMdiSubWindow* sub : mdiArea->subWindowList())
            delete sub;
    }
    delete memoryBudget;
    memoryBudget = nullptr;
    delete m_deviceManager;
    m_deviceManager = nullptr;
    // The start-up picture was created without a parent, so nothing else deletes it.
    delete startupDialog;
    delete newPageWidget;
    newPageWidget = nullptr;
    delete startPage;
    startPage = nullptr;
}

void SXAMainWindow::buildForm() {
    // On a screen with 1024 x 768 available the window opens at 1024 x 670: the width is cut to
    // the screen and the height already fits.
    resize(QSize(1080, 670).boundedTo(largestOnScreen()));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_AP.png")));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setStyleSheet(tealSheet());

    static const struct {
        const char* name;
        const char* text;
        const char* shortcut;
        const char* icon;
    } actions[] = {
        {"actionNew", QT_TR_NOOP("&New"), "Ctrl+N", "VAV_New"},
        {"actionOpen", QT_TR_NOOP("&Open"), "Ctrl+O", "VAV_Open"},
        {"actionSave", QT_TR_NOOP("&Save"), "Ctrl+S", "VAV_Save"},
        {"actionClose", QT_TR_NOOP("&Close"), "", "VAV_Close"},
        {"actionClear", QT_TR_NOOP("C&lear"), "Ctrl+L", "VAV_Clear"},
        {"actionExit", QT_TR_NOOP("E&xit"), "Ctrl+X", ""},
        {"actionConnect", QT_TR_NOOP("Connect"), "", "VAV_Connect"},
        {"actionConfigure", QT_TR_NOOP("Option"), "", "VAV_Option"},
        {"action_About", QT_TR_NOOP("&About"), "", "VAV_About"},
        {"actionRun", QT_TR_NOOP("&Run"), "", "VAV_Run"},
        {"actionStop", QT_TR_NOOP("&Stop"), "", "VAV_Stop"},
        {"actionExport", QT_TR_NOOP("Export"), "", ""},
        {"actionClose_All", QT_TR_NOOP("Close All"), "", ""},
        {"actionProtocol", QT_TR_NOOP("Protocol"), "", "VAV_Protocol"},
        {"actionProtocol_Configuration", QT_TR_NOOP("Protocol Configuration"), "", "VAV_ProtocolCfg"},
        {"actionPause", QT_TR_NOOP("Pause"), "", "VAV_Pause"},
    };
    // An empty shortcut or icon string leaves that property unset. The object names are not just
    // labels: the connections further down find the actions by them, so a renamed row loses its
    // slot without an error.
    for (const auto& a : actions) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(a.name));
        action->setText(tr(a.text));
        if (*a.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(a.shortcut)));
        if (*a.icon)
            action->setIcon(QIcon(QStringLiteral(":/icon/res/%1.png").arg(QLatin1String(a.icon))));
    }

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSizeConstraint(QLayout::SetMinAndMaxSize);

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setFont(QFont(QStringLiteral("Arial"), 10));
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tabbed view is what makes the area create its tab bar, so setupTabBar can find one only
    // after this.
    mdiArea->setViewMode(QMdiArea::TabbedView);
    mdiArea->setDocumentMode(true);
    mdiArea->setTabsClosable(true);
    mdiArea->setTabsMovable(true);
    mdiArea->setTabShape(QTabWidget::Triangular);
    mdiArea->setTabPosition(QTabWidget::South);
    grid->addWidget(mdiArea, 0, 0, 2, 1);

    lbLAModeStyleCarrier = new QLabel(QStringLiteral("TextLabel"), central);
    lbLAModeStyleCarrier->setObjectName(QStringLiteral("lbLAModeStyleCarrier"));
    lbLAModeStyleCarrier->setStyleSheet(blueSheet());
    grid->addWidget(lbLAModeStyleCarrier, 0, 1);
    lbPAModeStyleCarrier = new QLabel(QStringLiteral("TextLabel"), central);
    lbPAModeStyleCarrier->setObjectName(QStringLiteral("lbPAModeStyleCarrier"));
    lbPAModeStyleCarrier->setStyleSheet(tealSheet());
    grid->addWidget(lbPAModeStyleCarrier, 1, 1);
    setCentralWidget(central);

    if (QAction* exit = findChild<QAction*>(QStringLiteral("actionExit")))
        connect(exit, &QAction::triggered, qApp, &QCoreApplication::quit);
    // The form's connection by object name.
    static const struct {
        const char* name;
        void (SXAMainWindow::*slot)();
    } byName[] = {
        {"actionClose", &SXAMainWindow::on_actionClose_triggered},
        {"actionClose_All", &SXAMainWindow::on_actionClose_All_triggered},
        {"actionRun", &SXAMainWindow::on_actionRun_triggered},
        {"actionStop", &SXAMainWindow::on_actionStop_triggered},
        {"actionPause", &SXAMainWindow::on_actionPause_triggered},
        {"actionOpen", &SXAMainWindow::on_actionOpen_triggered},
        {"action_About", &SXAMainWindow::on_action_About_triggered},
        {"actionConnect", &SXAMainWindow::on_actionConnect_triggered},
        {"actionConfigure", &SXAMainWindow::on_actionConfigure_triggered},
        {"actionProtocol", &SXAMainWindow::on_actionProtocol_triggered},
        {"actionProtocol_Configuration", &SXAMainWindow::on_actionProtocol_Configuration_triggered},
    };
    for (const auto& b : byName)
        if (QAction* a = findChild<QAction*>(QLatin1String(b.name)))
            connect(a, &QAction::triggered, this, b.slot);
}

// Keeps the last tab bar found below this window. If none exists yet the pointer stays null, the
// layout methods leave the bar out, and on_CheckToolbarEnable tries again once there are pages.
void SXAMainWindow::setupTabBar() {
    const QList<QTabBar*> bars = findChildren<QTabBar*>();
    for (QTabBar* bar : bars) {
        bar->setStyleSheet(QStringLiteral("font-family: Arial;font-style: normal;font-size: 10pt"));
        mdiTabBar = bar;
    }
    if (mdiTabBar)
        mdiTabBar->setExpanding(false);
}

// Gives "Velqor Strandix     (Ver:1.8.57)", or "(Ver:1.8.57, Demo mode)" at its end in demo mode.
// The null test covers the time before the constructor has made the manager and after the
// destructor has dropped it.
QString SXAMainWindow::titleText() const {
    QString title =
        QStringLiteral("Velqor Strandix") + QStringLiteral("     (Ver:") + QStringLiteral("1.8.57");
    if (m_deviceManager && m_deviceManager->demo)
        title += QStringLiteral(", ") + tr("Demo mode");
    return title + QLatin1Char(')');
}

QString SXAMainWindow::laStyleSheet() const {
    return lbLAModeStyleCarrier->styleSheet();
}

QString SXAMainWindow::paStyleSheet() const {
    return lbPAModeStyleCarrier->styleSheet();
}

// ---- start-up ----

void SXAMainWindow::startUp() {
    // Blocks until the start-up is finished. A worker thread drives the steps by signals, while
    // the modal loop of the start-up picture delivers them to this window's slots in the GUI
    // thread.
    startupDone = false;
    cSysEnv::load();
    applyStartupLanguage();
    delete startupDialog;
    startupDialog = new PAInitDlg(nullptr);
    startupDialog->setWindowTitle(tr("SXA Startup"));

    m_deviceManager->quietScan();

    startupWorker = new cStartupThread(this);
    auto* thread = new QThread();
    startupWorker->moveToThread(thread);
    // The thread and the worker each delete themselves when finished. All connections are made
    // before the thread starts, so no early signal is lost.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(startupWorker, &cStartupThread::finished, thread, &QThread::quit);
    connect(startupWorker, &cStartupThread::finished, startupWorker, &QObject::deleteLater);
    // Closing the picture is what makes exec() below return. If the worker never emitted finished,
    // startUp would not come back by itself.
    connect(startupWorker, &cStartupThread::finished, startupDialog, &QWidget::close);
    connect(startupWorker, &cStartupThread::sig_OnStartupBuild, this, &SXAMainWindow::OnStartupBuild);
    connect(startupWorker, &cStartupThread::sig_ShowStartupText, this, &SXAMainWindow::OnShowStartupText);
    connect(thread, &QThread::started, startupWorker, &cStartupThread::process);
    thread->start(QThread::InheritPriority);

    startupDialog->exec();
    // The worker is deleted through its own finished signal, so the pointer must not be used after
    // the loop.
    startupWorker = nullptr;
    setWindowTitle(titleText());
    // An error met while a file was opened during start-up is kept until the picture is gone and
    // shown only then. It is cleared first, so it is reported once even if the box lets other
    // events run.
    if (startupFileError != 0) {
        const int error = startupFileError;
        startupFileError = 0;
        showLoadError(error);
    }
}

void SXAMainWindow::OnShowStartupText(QString text) {
    if (startupDialog)
        startupDialog->ShowStartupText(text);
}

// ---- device and power notices ----

void SXAMainWindow::onDeviceChangeNotice(quint32 event, quint32 deviceType) {
    // Notices that arrive during a suspend are dropped; the resume reconnects the devices by
    // itself.
    if (!systemSuspended)
        noteDeviceChange(event, deviceType);
}

// Pairs up notices that belong to one plug or unplug. An arrival is expected first: it sets
// deviceArrived, and the following DBT_DEVNODES_CHANGED completes the pair and clears both flags.
// A removal works the other way round: DBT_DEVNODES_CHANGED comes first and
// DBT_DEVICEREMOVECOMPLETE completes the pair. Any other event leaves the notice flags as they
// are.
bool SXAMainWindow::noteDeviceChange(quint32 event, quint32 deviceType) {
    switch (event) {
    case vqsys::DBT_DEVICEARRIVAL:
        deviceArrived = true;
        devNodesChanged = false;
        break;
    case vqsys::DBT_DEVNODES_CHANGED:
        devNodesChanged = true;
        deviceRemoved = false;
        break;
    case vqsys::DBT_DEVICEREMOVECOMPLETE:
        deviceRemoved = true;
        removedWasHandle = deviceType == vqsys::DBT_DEVTYP_HANDLE;
        break;
    default:
        break;
    }
    if (deviceRemoved && devNodesChanged) {
        QThread::msleep(10);
        deviceRemoved = devNodesChanged = false;
    }
    if (devNodesChanged && deviceArrived)
        devNodesChanged = deviceArrived = false;
    return true;
}

void SXAMainWindow::onPowerBroadcast(quint32 event) {
    switch (event) {
    case vqsys::PBT_APMQUERYSUSPEND:
        // This request can still be refused. PBT_APMSUSPEND below cannot, so there the devices are
        // let go instead.
        vqsys::SysNotifier::instance()->denySuspend();
        break;
    case vqsys::PBT_APMSUSPEND:
        systemSuspended = true;
        // Disabled until the resume is dealt with, so the user cannot start work on a page whose
        // device is disconnected.
        setEnabled(false);
        for (int i = 0; i < subWindowCount(); ++i) {
            VirtualSubWindow* w = subWindowAt(i);
            if (!w)
                continue;
            // The slot numbers stay: the resume reconnects by them.
            for (quint32 slot : w->deviceSlot)
                if (slot < VirtualSubWindow::kNoDevice)
                    disconnectDeviceSlot(int(slot), 1);
        }
        break;
    case vqsys::PBT_APMRESUMESUSPEND: {
        bool result = false;
        {
            // The job writes into result, which is declared outside this block and so outlives the
            // dialog. The block also removes the dialog before the warning box appears.
            PAWaitStopDlg dlg(this);
            dlg.setLabelText(tr("System resumed, reconnecting USB device") + QStringLiteral("..."));
            dlg.setJob(PAWaitStopDlg::JobResume, [this, &result] { result = reconnectAllDevices(); });
            dlg.exec();
        }
        if (!result) {
            vQMessageBox::warning(this, tr("System resumed"),
                                  tr("Unable to re-initialize USB connection after system resume, please "
                                     "replug the USB connection and press ok to continue"));
            // Without a connection the pages' status timers have no device to ask, so they are
            // stopped.
            for (int i = 0; i < subWindowCount(); ++i)
                if (VirtualSubWindow* w = subWindowAt(i))
                    w->stopStatusTimer();
        }
        systemSuspended = false;
        setEnabled(true);
        break;
    }
    default:
        break;
    }
}

// Works in two passes around a new binding of the runtime: first every page lets go of its
// devices, then the runtime is unbound and bound again, then the pages reconnect. Rebinding while
// one page still held a slot would pull the runtime from under it. Returns true when no device was
// in use or when at least one came back, so one of two reconnected devices is a success.
bool SXAMainWindow::reconnectAllDevices() {
    const int n = subWindowCount();
    bool anyInUse = false;
    for (int k = 0; k < n; ++k) {
        VirtualSubWindow* w = subWindowAt(k);
        if (!w)
            continue;
        for (int i = 0; i < w->deviceCount && i < VirtualSubWindow::kPositions; ++i) {
            // Slot numbers below kNoDevice are real connections; kNoDevice itself marks an empty
            // position.
            if (w->deviceSlot[i] < VirtualSubWindow::kNoDevice) {
                anyInUse = true;
                w->releaseDeviceForReconnect(i);
            }
        }
    }
    if (!anyInUse) {
        emit sig_ForceStop();
        return true;
    }
    unbindDeviceRuntime();
    bool reconnected = false;
    if (bindDeviceRuntime()) {
        for (int k = 0; k < n; ++k) {
            VirtualSubWindow* w = subWindowAt(k);
            if (!w)
                continue;
            for (int i = 0; i < w->deviceCount && i < VirtualSubWindow::kPositions; ++i) {
                // Gets the addresses of the slot and serial entries, so the page's own record can
                // be updated if the device comes back elsewhere.
                if (w->reconnectDevice(i, &w->deviceSlot[i], &w->deviceSerial[i], true, false))
                    reconnected = true;
            }
        }
    }
    emit sig_ForceStop();
    return reconnected;
}

// ---- queries ----

int SXAMainWindow::subWindowCount() const {
    return mdiArea->subWindowList().size();
}

// Returns null for an index out of range and for a sub-window that holds no analyzer page, so
// callers test the result. The list is in creation order, and indexes move down when an earlier
// page closes.
VirtualSubWindow* SXAMainWindow::subWindowAt(int i) const {
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (i < 0 || i >= list.size())
        return nullptr;
    return windowOf(list.at(i));
}

VirtualSubWindow* SXAMainWindow::currentSubWindow() const {
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (list.isEmpty())
        return nullptr;
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    // Falls back to the first page without activating it; activeOrLastSubWindow does activate it.
    return windowOf(active ? active : list.first());
}

QMdiSubWindow* SXAMainWindow::activeOrLastSubWindow() const {
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (active)
        return active;
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (list.isEmpty())
        return nullptr;
    // Although the method is const, this changes the active page and can set off
    // on_subWindowActivated with its device hand-over.
    mdiArea->setActiveSubWindow(list.first());
    return list.first();
}

bool SXAMainWindow::isCurrentSubWindowBusy() const {
    VirtualSubWindow* w = windowOf(activeOrLastSubWindow());
    // Having no page counts as busy, so a caller need not test for an empty area separately.
    return !w || w->isBusy();
}

void SXAMainWindow::refreshSubWindowTitle(QMdiSubWindow* sub) {
    VirtualSubWindow* w = windowOf(sub);
    if (!w)
        return;
    w->setModified(false);
    sub->setWindowTitle(w->titleText());
}

// Acts only while the main window is closing. A slot that another page still names keeps its
// protocol; with no closing page given, that test is left out and the slot is reset at once.
void SXAMainWindow::resetUnusedDeviceProtocols(VirtualSubWindow* closingWindow, uint slot) {
    if (!closing)
        return;
    if (closingWindow) {
        for (int i = 0; i < subWindowCount(); ++i) {
            VirtualSubWindow* w = subWindowAt(i);
            if (!w || w == closingWindow)
                continue;
            for (quint32 s : w->deviceSlot)
                if (s == slot)
                    return;
        }
    }
    selectDeviceProtocol(int(slot), 16);
}

// ---- adding windows ----

bool SXAMainWindow::canAddSubWindow() {
    // This is the hard limit, which tells the user. The add buttons go grey at their own limit,
    // kNewPageLimit, in enableNewPageButtons.
    if (subWindowCount() < kMaxSubWindows)
        return true;
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Add windows"));
    box.setText(tr(" Maximum numbers of windows open. Please close some windows!"));
    vQMessageBox::addOkButton(box);
    vQMessageBox::run(box);
    return false;
}

void SXAMainWindow::showStartPage(bool shown) {
    // A child hidden by itself stays hidden when its parent is shown, so the scroll area and the
    // page inside it are switched together.
    startPageArea->setVisible(shown);
    startPage->setVisible(shown);
}

void SXAMainWindow::enableNewPageButtons() {
    newPageWidget->setAddEnabled(subWindowCount() < kNewPageLimit);
}

void SXAMainWindow::onAddLA_triggered() {
    addSubWindow(1);
}

void SXAMainWindow::onAddPA_triggered() {
    addSubWindow(2);
}

// Adds an LA page for kind 1 and a PA page otherwise: scan, create, connect, check, show, name.
// The exits after the progress dialog has opened must clear fileBusy and give the add buttons
// back, or no further page could be added.
void SXAMainWindow::addSubWindow(int kind) {
    // A second add from a nested event while one runs would share its dialog.
    if (fileBusy)
        return;
    if (!canAddSubWindow())
        return;
    // Counts the adds in progress. The destructor lowers the count on every return below, the
    // refusals included.
    struct Adding {
        int& count;
        explicit Adding(int& c) : count(++c) {}
        ~Adding() { --count; }
    } const adding(pagesBeingAdded);
    const bool la = kind == 1;
    newPageWidget->setAddEnabled(false);

    PAWaitStopDlg dlg(this);
    dlg.showConvertStage(this, la ? 0 : 1);
    dlg.show();
    dlg.setProgressNow(1);
    if (la)
        fileBusy = true;

    int n;
    if (la) {
        // With fewer than two real devices there is nothing to choose, and qMax gives an LA page
        // one device even when none is found. Two or more go through the full scan, whose result
        // may be 0.
        if (queryRealDeviceCount() < 2) {
            m_deviceManager->quietScan();
            n = qMax(1, m_deviceManager->count);
        } else {
            n = m_deviceManager->scanDevices(true, false);
        }
    } else {
        n = m_deviceManager->count;
        // A PA page uses the count already known and scans again only when there are several
        // devices: a count of 1 stays 1 without a new scan.
        if (n > 1)
            n = m_deviceManager->scanDevices(true, false);
    }
    if (n == 0) {
        fileBusy = false;
        dlg.hide();
        enableNewPageButtons();
        return;
    }
    if (!la) {
        // The active window gives up the devices before the new one takes them.
        if (!runFlag && !fileBusy)
            handOverDevices(nullptr);
        // fileBusy is set only now for a PA page, because handOverDevices returns at once while it
        // is set. An LA page sets it before its scan.
        dlg.setProgressNow(3);
        fileBusy = true;
    }

    VirtualSubWindow* w = la ? static_cast<VirtualSubWindow*>(new LaSubWindow(this))
                             : static_cast<VirtualSubWindow*>(new PASubWindow(this));
    QMdiSubWindow* sub = addToArea(w);
    // The new page is set up below through boxes with event loops of their
    // own: it is not closed before it is whole.
    const VirtualSubWindow::JobHold hold(w);
    connect(w, &VirtualSubWindow::sig_CaptureEnable, this, &SXAMainWindow::onSubWndSetCapture);
    // A first value only; setupSubWindowDevices lowers it to the number of devices the page really
    // gets.
    w->deviceCount = n;
    dlg.setProgressNow(3);

    // Index -1 stands for a new page that has no device of its own yet.
    const bool connected = setupSubWindowDevices(sub, -1, kind, false);
    if (connected) {
        dlg.setProgressNow(5);
        if (!la && !static_cast<PASubWindow*>(w)->isLAPodConnected()) {
            const int model = w->queryModelCode(0);
            QMessageBox box(this);
            box.setIcon(QMessageBox::Warning);
            // Both ends belong to the range: models 500 and 554 are asked for the pod, while 499
            // and 555 are told that the mode is not supported.
            if (model >= 500 && model <= 554) {
                box.setWindowTitle(tr("LA-pod not detected"));
                box.setText(tr("Please connect the LA-pod in order to run the Protocol Analyzer feature") +
                            QStringLiteral("!"));
            } else {
                box.setWindowTitle(tr("Feature Not Supported!"));
                box.setText(tr("Protocol Analyzer mode is currently NOT supported in this product model!"));
            }
            vQMessageBox::addOkButton(box);
            // The progress dialog goes away first, so it does not stay on screen beside the
            // question box.
            dlg.hide();
            vQMessageBox::run(box);
            // Given the inner widget, the area only takes it out of its sub-window and deletes
            // neither, so both are deleted below.
            mdiArea->removeSubWindow(w);
            // The refused window's devices go back before it goes.
            for (quint32& slot : w->deviceSlot) {
                if (slot < VirtualSubWindow::kNoDevice)
                    disconnectDeviceSlot(int(slot), 0);
                slot = VirtualSubWindow::kNoDevice;
            }
            delete w;
            delete sub;
            fileBusy = false;
            on_CheckToolbarEnable();
            enableNewPageButtons();
            return;
        }
        if (!la)
            dlg.setProgressNow(7);
        showNewSubWindow(sub);
        if (la)
            dlg.setProgressNow(7);
    }

    dlg.setProgressNow(10);
    // Keeps the full progress bar on screen for a tenth of a second before it is hidden.
    QThread::msleep(100);
    dlg.hide();
    // Only real instruments are worth a message: in demo mode, or when the scan found none, the
    // user expects none on the page.
    if (!connected && !m_deviceManager->demo && m_deviceManager->foundCount > 0)
        tellDevicesNotConnected(w);

    w->applyDeviceCapabilities();
    // The count already includes the new page, so the first page is given 1.
    w->setUntitledName(subWindowCount());
    sub->setWindowTitle(w->titleText());
    sub->setWindowIcon(QIcon(w->iconPath()));
    sub->showMaximized();
    on_CheckToolbarEnable();
    updateTabToolTips();
    fileBusy = false;
    // Needs fileBusy cleared on the line above, since it returns at once while the flag is set. It
    // sets the colours and lets the new page take over the devices.
    applyActiveSubWindow(sub);
    enableNewPageButtons();
}

void SXAMainWindow::tellDevicesNotConnected(VirtualSubWindow* w) {
    // A page left without its instrument would capture nothing and say
    // nothing; the user learns here which instrument it could not take.
    QStringList names = m_deviceManager->serials;
    if (names.isEmpty())
        for (int i = 0; i < qMin(int(w->deviceCount), int(VirtualSubWindow::kPositions)); ++i)
            if (!w->deviceSerial[i].isEmpty())
                names << w->deviceSerial[i];
    const QString text = names.isEmpty()
                             ? tr("The instrument could not be connected; this page has no instrument.")
                             : tr("The instrument %1 could not be connected; this page has no instrument.")
                                   .arg(names.join(QStringLiteral(", ")));
    vQMessageBox::warning(this, tr("Warning"), text);
}

QMdiSubWindow* SXAMainWindow::addToArea(VirtualSubWindow* w) {
    // A window added while the area is hidden (start page showing) can never
    // become the area's active one; show the area first.
    if (mdiArea->isHidden()) {
        showStartPage(false);
        mdiArea->show();
    }
    QMdiSubWindow* sub = mdiArea->addSubWindow(w);
    // Closing the tab deletes the sub-window and the page in it, so pointers to either must not be
    // kept across a close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

// Connects the page's devices in one of three ways. Index -1 is a new page: it gets named or
// scanned instruments, or a connection by model code alone when there is none or demo mode is on.
// Any other index belongs to a page with a history: again by model code when no device is present,
// else by serial number. Returns false at the first device that fails; slots connected before that
// stay recorded in the page.
bool SXAMainWindow::setupSubWindowDevices(QMdiSubWindow* sub, int deviceIndex, int kind, bool reopen) {
    VirtualSubWindow* w = windowOf(sub);
    if (!w)
        return false;
    cDeviceManager* m = m_deviceManager;
    const unsigned family = currentModelFamily();

    if (deviceIndex == -1) {
        if (kind == 1)
            w->protocolCode = qint32(kProtocolCodeLA);
        if (m->foundCount == 0 || m->demo) {
            w->deviceSerial[0].clear();
            w->deviceKind = 7;
            deviceOpened = false;
            // A page whose file names a model keeps that model; otherwise 131 is used.
            const int model = w->fileModelCode != 0 ? w->fileModelCode : 131;
            int slot = int(VirtualSubWindow::kNoDevice);
            if (!connectDeviceToFreeSlot(&slot, -1, model, family))
                return false;
            w->deviceSlot[0] = quint32(slot);
            selectDeviceProtocol(slot, kProtocolCodeLA);
        } else {
            // The instruments named by a remote command, else as many of the
            // scanned ones as the window was given: a scan that found several
            // gives the window one, and the others are not its own.
            const QStringList& named = m->serials;
            // A page given one device takes 1 even if the scan found 3. Two serials named by a
            // remote command give 2, whatever the page was given. kPositions caps both cases.
            const int used = qMin(named.isEmpty() ? qMin(w->deviceCount, m->foundCount) : named.size(),
                                  int(VirtualSubWindow::kPositions));
            w->deviceCount = qMax(1, used);
            for (int i = 0; i < used; ++i) {
                w->deviceSerial[i].clear();
                w->deviceKind = 7;
                DEVICE_INFO device;
                if (!named.isEmpty()) {
                    if (!m->lookUpSerial(named.at(i), &device))
                        return false;
                } else {
                    int entry = 0;
                    for (int e = 0; e < m->count && e < cDeviceManager::kMaxEntries; ++e) {
                        // selected counts from 1 and runtimeIndex from 0, so a selected value of 2
                        // looks for runtime index 1. Without a match the first entry is used.
                        if (m->entries[e].runtimeIndex == m->selected[i] - 1) {
                            entry = e;
                            break;
                        }
                    }
                    device = m->entries[entry];
                }
                // The serial may fill its buffer without a closing zero, so its length is bounded
                // by the buffer size.
                w->deviceSerial[i] = QString::fromUtf8(
                    device.serialText, int(qstrnlen(device.serialText, sizeof device.serialText)));
                w->usbConnection = device.busSpeed;
                w->deviceKind = device.deviceKind;
                deviceOpened = true;
                int slot = int(VirtualSubWindow::kNoDevice);
                if (!connectDeviceToFreeSlot(&slot, device.runtimeIndex, 0, family))
                    return false;
                w->deviceSlot[i] = quint32(slot);
            }
        }
    } else if (m->count == 0 || m->demo) {
        deviceOpened = false;
        // A model code from a file is used only if it is known; for an unknown one 131 steps in.
        const int model = w->fileModelCode > 0 && VirtualSubWindow::isKnownModelCode(w->fileModelCode)
                              ? w->fileModelCode
                              : 131;
        // When a page takes its devices back, the old slot is released before a new one is asked
        // for. Otherwise the page would hold two slots and lose track of the first.
        if (reopen && w->deviceSlot[0] < VirtualSubWindow::kNoDevice) {
            disconnectDeviceSlot(int(w->deviceSlot[0]), 0);
            w->deviceSlot[0] = VirtualSubWindow::kNoDevice;
        }
        int slot = int(VirtualSubWindow::kNoDevice);
        if (!connectDeviceToFreeSlot(&slot, -1, model, family))
            return false;
        w->deviceSlot[0] = quint32(slot);
    } else {
        // The smallest of three limits: devices scanned, devices the page uses, and positions the
        // page has. A page saved with two devices gets one when only one is plugged in.
        const int n = qMin(qMin(m->count, w->deviceCount), VirtualSubWindow::kPositions);
        int connected = 0;
        for (int i = 0; i < n; ++i) {
            // The file's instrument, else the one the window uses now, wherever
            // the last scan put it; only a window naming neither takes the
            // instrument at its own position.
            DEVICE_INFO device;
            const bool named = m->lookUpSerial(w->fileDeviceSerial[i], &device) ||
                               m->lookUpSerial(w->deviceSerial[i], &device);
            int entry = -1;
            if (!named) {
                entry = m->indexOfSerial(w->fileDeviceSerial[i]);
                if (entry < 0)
                    entry = i;
            }
            // The device's old slot has to be free before it is connected again, possibly at
            // another place in the runtime's list.
            if (reopen && w->deviceSlot[i] < VirtualSubWindow::kNoDevice) {
                disconnectDeviceSlot(int(w->deviceSlot[i]), 0);
                w->deviceSlot[i] = VirtualSubWindow::kNoDevice;
            }
            const int index = named                             ? device.runtimeIndex
                              : entry > 32 || entry >= m->count ? 0
                                                                : m->entries[entry].runtimeIndex;
            int slot = int(VirtualSubWindow::kNoDevice);
            if (!connectDeviceToFreeSlot(&slot, index, 0, family))
                return false;
            w->deviceSlot[i] = quint32(slot);
            if (named) {
                w->deviceSerial[i] = QString::fromUtf8(
                    device.serialText, int(qstrnlen(device.serialText, sizeof device.serialText)));
                w->usbConnection = device.busSpeed;
                w->deviceKind = device.deviceKind;
            } else {
                m->serialAt(entry, &w->deviceSerial[i]);
                if (entry >= 0 && entry < cDeviceManager::kMaxEntries) {
                    w->usbConnection = m->entries[entry].busSpeed;
                    w->deviceKind = m->entries[entry].deviceKind;
                }
            }
            ++connected;
        }
        deviceOpened = true;
        // The found count now means devices connected, and both this method and addSubWindow read
        // it later. The page's own count follows it.
        m->foundCount = connected;
        w->deviceCount = connected;
    }

    if (!resumingLastEnvironment) {
        bool ok = true;
        // The window's own instruments, not every one the scan found.
        const int own = deviceOpened ? w->deviceCount : 0;
        for (int i = 0; i < own && i < VirtualSubWindow::kPositions; ++i)
            ok = selectDeviceProtocol(int(w->deviceSlot[i]), quint32(w->protocolCode));
        if (!ok)
            return false;
    }
    // A new PA window gets its protocol and report models here; a window
    // taking its devices back keeps what it has.
    if (kind == 2 && !reopen)
        if (auto* pa = qobject_cast<PASubWindow*>(w))
            if (pa->setWindowProtocol(pa->protocolInstance(), pa->protocolCode))
                pa->modelsPart()->SetModel();
    return true;
}

void SXAMainWindow::showNewSubWindow(QMdiSubWindow* sub) {
    VirtualSubWindow* w = windowOf(sub);
    if (!w)
        return;
    w->startStatusTimer();
    sub->setWindowIcon(QIcon(w->iconPath()));
    sub->setWindowTitle(elideText(w->titleText(), 32));
    sub->showMaximized();
    updateTabToolTips();
}

// ---- activation, capture lock, window switch ----

void SXAMainWindow::on_subWindowActivated(QMdiSubWindow* pWin) {
    // The area also reports a null page, when none is active any more; the devices then stay where
    // they are.
    if (pWin)
        applyActiveSubWindow(pWin);
}

void SXAMainWindow::applyActiveSubWindow(QMdiSubWindow* pWin) {
    // During a run or while devices are on the move the activation is ignored, so neither colours
    // nor devices change under the work.
    if (runFlag || fileBusy || !pWin)
        return;
    applyColourScheme(qobject_cast<LaSubWindow*>(pWin->widget()) != nullptr);
    handOverDevices(pWin);
}

// Makes a page active and reports it even if it was active before. Each page is told its new state
// first, then the area is switched.
void SXAMainWindow::activateSubWindow(QMdiSubWindow* sub) {
    if (!sub)
        return;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (VirtualSubWindow* w = windowOf(s))
            w->setActive(s == sub, true, fileBusy);
    // Setting no page first turns the next call into a real change. Without it the area would emit
    // nothing for a page that is already active.
    mdiArea->setActiveSubWindow(nullptr);
    mdiArea->setActiveSubWindow(sub);
}

// Gives the devices to one page and takes them from the others; with no keeper, every page lets
// go. The blocking dialog runs only if something has to change: the keeper lacks its devices or
// another page still holds some.
void SXAMainWindow::handOverDevices(QMdiSubWindow* keeper) {
    if (fileBusy)
        return;
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    VirtualSubWindow* kept = windowOf(keeper);
    bool change = kept && !kept->holdsDevices;
    for (QMdiSubWindow* s : list)
        if (s != keeper && windowOf(s) && windowOf(s)->holdsDevices)
            change = true;
    if (!change)
        return;
    updateTabStates();
    if (kept) {
        // A model code of -1 means that none is known. Otherwise its family becomes the current
        // one, because setupSubWindowDevices reads the current family when it connects.
        if (kept->modelCode != -1) {
            unsigned family = 0;
            quint32 protocol = 0;
            if (lookupModelFamily(quint32(kept->modelCode), &family, &protocol))
                setCurrentModelFamily(family);
        }
        kept->refreshOnActivation();
    }
    // Set before the dialog starts its event loop, so an activation or an add that arrives
    // meanwhile returns at once instead of starting a second hand-over.
    fileBusy = true;
    {
        PAWaitStopDlg dlg(this);
        dlg.setJob(PAWaitStopDlg::JobHandOver,
                   [this, list, keeper, kept] {
                       // The switch empties and refills models, views and tool
                       // bars: it runs where the widgets live.
                       PAWaitStopDlg::runOnGuiThread([&] {
                           // The other pages let go first, then the keeper takes over. The order
                           // cannot be turned round, since a device has to be free before the
                           // keeper can connect it. Only an LA page whose setActive succeeds
                           // reopens its devices here.
                           for (QMdiSubWindow* s : list)
                               if (s != keeper)
                                   if (VirtualSubWindow* w = windowOf(s))
                                       w->setActive(false, true, false);
                           if (kept && kept->setActive(true, true, false) && qobject_cast<LaSubWindow*>(kept))
                               setupSubWindowDevices(keeper, kept->pageIndex, 1, true);
                       });
                       emit sig_ForceStop();
                   },
                   {});
        dlg.exec();
    }
    // Left until the dialog has closed, because showing the page restarts its status timer and
    // maximizes it.
    if (kept && kept->finishReload())
        showNewSubWindow(keeper);
    if (memoryBudget)
        memoryBudget->refresh();
    fileBusy = false;
}

// While one page captures, the other pages, the tab bar and the add buttons are locked. The
// capturing page is known only through sender(), so this has to be reached by the page's signal; a
// direct call would lock them all.
void SXAMainWindow::onSubWndSetCapture(bool fCapture) {
    QObject* s = sender();
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        sub->setEnabled(!fCapture || sub->widget() == s);
    const QList<QTabBar*> bars = findChildren<QTabBar*>();
    if (!bars.isEmpty())
        bars.last()->setEnabled(!fCapture);
    newPageWidget->setEnabled(!fCapture);
}

// ---- closing ----

void SXAMainWindow::on_actionClose_triggered() {
    mdiArea->closeActiveSubWindow();
    on_CheckToolbarEnable();
}

void SXAMainWindow::on_actionClose_All_triggered() {
    // Each closing page makes the area activate the next one. Without the disconnect the devices
    // would be handed from page to page just before each of them closes.
    disconnect(mdiArea, &QMdiArea::subWindowActivated, nullptr, nullptr);
    if (subWindowCount() > 0)
        mdiArea->closeAllSubWindows();
    // Pages that refused to close (a job still works on them) are still
    // switched between as before.
    if (subWindowCount() > 0 && !closing)
        connect(mdiArea, &QMdiArea::subWindowActivated, this, &SXAMainWindow::on_subWindowActivated,
                Qt::UniqueConnection);
}

// Stops captures, asks about unsaved pages, records the pages and then closes them. Refusing at
// the save step undoes the closing flag and leaves the window open.
void SXAMainWindow::closeEvent(QCloseEvent* event) {
    // Set first, because on_CheckToolbarEnable must not bring up the start page and
    // resetUnusedDeviceProtocols acts only while it is set.
    closing = true;
    for (int i = 0; i < subWindowCount(); ++i)
        if (VirtualSubWindow* w = subWindowAt(i))
            emit w->sig_StopCapture(false);
    if (!onSaveAll_triggered(true)) {
        event->ignore();
        closing = false;
        return;
    }
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    // The pages are recorded while they still exist; they are closed a few lines below. Pages
    // beyond kMdiEntries are left out.
    mdiCount = 0;
    for (QMdiSubWindow* s : list) {
        VirtualSubWindow* w = windowOf(s);
        if (!w || mdiCount >= kMdiEntries)
            continue;
        mdiSerial[mdiCount] = w->deviceSerial[0];
        mdiProtocolCode[mdiCount] = w->protocolCode;
        mdiFile[mdiCount] = w->fileName();
        mdiHoldsDevices[mdiCount] = w->holdsDevices;
        ++mdiCount;
    }
    cSysEnv::save();
    saveLastEnvironment();
    on_actionClose_All_triggered();
    event->accept();
    // wireMainWindow connects this to the application's quit, so it is the signal that ends the
    // event loop.
    emit exited();
}

// Without fClose the pages are saved with no question. With it the user is asked for each modified
// page, and false means that the close must stop: Cancel was chosen, a save failed, or devices are
// on the move.
bool SXAMainWindow::onSaveAll_triggered(bool fClose) {
    if (fileBusy)
        return false;
    QMdiSubWindow* remembered = activeOrLastSubWindow();
    // The ways out after this point use it to make the remembered page active again.
    auto restore = [&] {
        if (VirtualSubWindow* w = windowOf(remembered))
            w->setActive(true, true, false);
    };
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (!fClose) {
        for (QMdiSubWindow* s : list)
            if (VirtualSubWindow* w = windowOf(s))
                w->saveForClose();
        restore();
        return true;
    }

    int modifiedCount = 0;
    for (QMdiSubWindow* s : list)
        if (VirtualSubWindow* w = windowOf(s))
            if (w->isModified())
                ++modifiedCount;
    // The running answer: 0 none yet, 1 Save, 2 Save All, 3 No, 4 No to All. Only 2 and 4 spare
    // the remaining pages a question.
    saveAllAnswer = 0;
    int& answer = saveAllAnswer;
    for (QMdiSubWindow* s : list) {
        VirtualSubWindow* w = windowOf(s);
        if (!w)
            continue;
        if (answer == 4 || !w->isModified()) {
            w->setModified(false);
            continue;
        }
        // After Save All no box is shown and result stays -1, which leads to the default case
        // below. With three modified pages and Save All on the first, the second and third are
        // saved there without asking.
        int result = -1;
        if (answer != 2) {
            QMessageBox box(QMessageBox::Warning, tr("Strandix"),
                            tr("Save changes to...") + QString(33, QLatin1Char(' ')), QMessageBox::NoButton,
                            this);
            box.setInformativeText(w->fileName());
            // The "to all" choices are offered only when more than one page is modified.
            if (modifiedCount == 1)
                box.setStandardButtons(QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
            else
                box.setStandardButtons(QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::No |
                                       QMessageBox::NoToAll | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Cancel);
            result = execMessageBox(box);
        }
        bool save = false;
        switch (result) {
        case QMessageBox::Save:
            answer = 1;
            save = true;
            break;
        case QMessageBox::SaveAll:
            answer = 2;
            save = true;
            break;
        case QMessageBox::No:
            if (modifiedCount > 1)
                answer = 3;
            w->setModified(false);
            break;
        case QMessageBox::NoToAll:
            answer = 4;
            w->setModified(false);
            break;
        case QMessageBox::Cancel:
            restore();
            return false;
        default:
            save = answer >= 0 && answer <= 2;
            break;
        }
        // A page that could not be saved stops the close just as Cancel does, so its changes are
        // not lost.
        if (save && !w->saveForClose()) {
            restore();
            return false;
        }
    }
    restore();
    on_CheckToolbarEnable();
    return true;
}

void SXAMainWindow::onSaveAll_triggered() {
    onSaveAll_triggered(false);
}

// ---- layout ----

void SXAMainWindow::updateTabStates() {
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    const bool canAdd = list.size() != kMaxSubWindows;
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (int i = 0; i < list.size(); ++i) {
        if (VirtualSubWindow* w = windowOf(list.at(i)))
            w->updateModelCode(canAdd);
        // The same black is used for all tabs, at full strength for the active page and about half
        // transparent for the others.
        if (mdiTabBar && i < mdiTabBar->count())
            mdiTabBar->setTabTextColor(i, QColor(0, 0, 0, list.at(i) == active ? 255 : 127));
    }
}

void SXAMainWindow::updateTabToolTips() {
    if (!mdiTabBar)
        return;
    mdiTabBar->setStyleSheet(QStringLiteral(
        "QToolTip { border:1px solid grey; color: black; background:rgb(255, 255, 225); opacity: 300;}"));
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    for (int i = 0; i < list.size() && i < mdiTabBar->count(); ++i)
        if (VirtualSubWindow* w = windowOf(list.at(i)))
            mdiTabBar->setTabToolTip(i, w->fileName());
}

void SXAMainWindow::applyColourScheme(bool la) {
    const QString sheet = la ? laStyleSheet() : paStyleSheet();
    // This is called during many relayouts, and setting a style sheet restyles every child widget,
    // so an unchanged sheet is left alone.
    if (styleSheet() == sheet)
        return;
    setStyleSheet(sheet);
    style()->unpolish(this);
    style()->polish(this);
}

// Gives the largest inner size that still fits on the window's screen. The screen is sought in
// three steps: the native window's own, the one under the window's centre, then the primary one.
// With no screen at all the size is practically unlimited.
QSize SXAMainWindow::largestOnScreen() const {
    QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame is known once the window exists on the screen.
    QSize frame(0, 0);
    if (testAttribute(Qt::WA_WState_Created))
        frame = (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
    // A frame that adds 2 x 30 pixels leaves 1918 x 1010 of a 1920 x 1040 area. The lower bound
    // keeps the size valid even if the frame were larger than the screen.
    return (screen->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
}

QSize SXAMainWindow::freshSizeHint() {
    // The layouts keep the hints they had before pages came or went.
    mdiArea->updateGeometry();
    startPage->updateGeometry();
    startPageArea->updateGeometry();
    centralWidget()->updateGeometry();
    return sizeHint();
}

void SXAMainWindow::growToShowContents() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // Only ever grows: at 800 x 600 with a hint of 1000 x 500 and enough screen, the result is
    // 1000 x 600. The hint is cut to the screen, the present size is not.
    const QSize want = size().expandedTo(freshSizeHint().boundedTo(largestOnScreen()));
    if (want == size())
        return;
    resize(want);
    // Grown to the right and down, it may now reach past the screen's edge.
    if (QScreen* screen = QGuiApplication::screenAt(geometry().center())) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        // Left and top are corrected last and so win: a window larger than the screen reaches past
        // the right and bottom edges, and its title bar stays reachable.
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
        move(frame.topLeft());
    }
}

// Takes 70 % of the width and 80 % of the height, centred. A 1920 x 1080 screen at the origin
// gives 1344 x 864 at (287, 107): 959 - 672 and 539 - 432. The screen's own offset is added, so it
// also fits a second monitor.
QRect SXAMainWindow::defaultGeometry(const QRect& screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    const int width = int(sw * 0.7);
    const int height = int(sh * 0.8);
    const int left = int((sw - 1) / 2 - 0.35 * sw);
    const int top = int((sh - 1) / 2 - 0.40 * sh);
    return QRect(screen.x() + left, screen.y() + top, width, height);
}

void SXAMainWindow::placeNewPageButtons() {
    if (!mdiTabBar)
        return;
    const int W = mdiArea->width();
    const int T = mdiTabBar->sizeHint().width();
    const int N = newPageWidget->sizeHint().width();
    const QPoint at = mdiTabBar->mapTo(this, QPoint(0, 0));
    int x;
    // With 1000 pixels of width, 300 of tabs and 80 of buttons, the bar becomes 305 wide and the
    // buttons start 310 from its left edge. With 950 of tabs it no longer fits: the bar is cut to
    // 920 and the buttons stand at 920.
    if (T + N + 10 < W) {
        mdiTabBar->setFixedWidth(T + 5);
        x = at.x() + T + 10;
    } else {
        // The lower bound of 0 matters when the window is narrower than the buttons alone, since a
        // negative width is not valid.
        mdiTabBar->setFixedWidth(qMax(0, W - N));
        x = W - N;
    }
    newPageWidget->resize(newPageWidget->sizeHint());
    newPageWidget->move(x, at.y() + (mdiTabBar->height() - newPageWidget->height()) / 2);
    newPageWidget->show();
    newPageWidget->raise();
}

// Brings the window into line with the number of pages: with pages it shows the area, tabs and add
// buttons, without any it shows the start page. layoutMode remembers which layout was last set up,
// 1 for pages and 0 for the start page.
void SXAMainWindow::on_CheckToolbarEnable() {
    static QMutex mutex;
    // Resizing or maximizing below sends a resize event that comes back here. The nested call
    // finds the mutex taken and leaves, where a plain lock would wait for itself for ever.
    if (!mutex.tryLock())
        return;
    updateTabStates();
    if (subWindowCount() > 0) {
        mdiArea->show();
        showStartPage(false);
        // The first page shows whole also where the window is not maximized
        // (no window manager, or pages opened at start-up).
        if (layoutMode != 1)
            growToShowContents();
        // Maximizes only when coming from the start page, so a user who later makes the window
        // smaller is not overruled by the next relayout.
        if (layoutMode == 0)
            showMaximized();
        layoutMode = 1;
        if (!mdiTabBar)
            setupTabBar();
        placeNewPageButtons();
        // Not during a resize: relayoutGuard is set then, and a new style sheet could start
        // another round of layout. The page pointer cannot be null here, because there is at least
        // one page.
        if (!relayoutGuard)
            applyColourScheme(qobject_cast<LaSubWindow*>(activeOrLastSubWindow()->widget()) != nullptr);
        newPageWidget->setAddEnabled(subWindowCount() < kNewPageLimit);
    } else if (!closing) {
        // Worked out before layoutMode is reset below; afterwards the change from pages to start
        // page could no longer be seen.
        const bool restore = layoutMode != 0 && !resumingLastEnvironment;
        // Comes before layoutMode becomes 0, because changeEvent restores the default geometry
        // only while it is not 0.
        if (isVisible())
            showNormal();
        if (startupDone)
            layoutMode = 0;
        showStartPage(true);
        mdiArea->hide();
        newPageWidget->hide();
        if (restore && isVisible()) {
            // The window keeps the size it has (the user's, or the one it
            // opened with): the start page's own hint would shrink it to a
            // fraction of its tool bar.
            resize(size().expandedTo(freshSizeHint().boundedTo(largestOnScreen())));
            const QRect screen = QApplication::desktop()->screenGeometry(this);
            move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
        }
        applyColourScheme(false);
        restoreDefaultGeometry = true;
        if (startupDone && workDirCheckPending) {
            // Cleared before the check, so the user is asked only once, the first time the start
            // page appears after the start-up.
            workDirCheckPending = false;
            checkWorkingDirectory();
        }
    }
    // Repaints a little later, when the tab bar has reached its place, since paintEvent draws its
    // lines at the bar's position. With this window as context, the timer does nothing once the
    // window is gone.
    QTimer::singleShot(100, Qt::VeryCoarseTimer, this, [this] { update(); });
    mutex.unlock();
}

void SXAMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(titleText());
    } else if (event->type() == QEvent::WindowStateChange) {
        // Only on the way back to a normal, visible window with restoreDefaultGeometry set. Once a
        // size has been chosen for the normal window, resizeEvent has cleared that flag and the
        // size is kept.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
            isVisible() && layoutMode != 0 && restoreDefaultGeometry) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                setGeometry(defaultGeometry(screen->geometry()));
                if (subWindowCount() > 0)
                    growToShowContents();
            }
        }
    }
    QMainWindow::changeEvent(event);
}

void SXAMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A resize in the normal state with pages open counts as the size to keep, so later state
    // changes no longer bring back the default geometry.
    if (isVisible() &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        layoutMode == 1)
        restoreDefaultGeometry = false;
    // The relayout can resize the window again. The guard lets that inner resize pass without a
    // second relayout and tells on_CheckToolbarEnable to leave the colours alone.
    if (!relayoutGuard) {
        relayoutGuard = true;
        on_CheckToolbarEnable();
        relayoutGuard = false;
    }
}

void SXAMainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!mdiTabBar || !mdiTabBar->isVisible())
        return;
    QPainter painter(this);
    // The bar sits deeper in the widget tree, so its top edge is mapped to window coordinates
    // before the two-tone line is drawn along it.
    const int y = mdiTabBar->mapTo(this, QPoint(0, 0)).y();
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, y, width(), y);
    painter.setPen(QColor(105, 105, 105));
    painter.drawLine(0, y + 1, width(), y + 1);
}

void SXAMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    bool busy = false;
    for (int i = 0; i < subWindowCount(); ++i)
        if (VirtualSubWindow* w = subWindowAt(i))
            busy = busy || w->isBusy();
    // One busy page is enough to refuse the drag, and so is an open modal dialog, because a
    // dropped file would otherwise be opened underneath it.
    if (event->mimeData()->hasUrls() && !QApplication::activeModalWidget() && !busy)
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- the other slots ----

void SXAMainWindow::on_actionRun_triggered() {
    // While this is set, applyActiveSubWindow does nothing and adding a PA page does not take the
    // devices from the active page.
    runFlag = true;
}

void SXAMainWindow::on_actionStop_triggered() {
    runFlag = false;
}

void SXAMainWindow::onDsoStackUpdate(QString strSN, int) {
    // An empty serial number clears the remembered sender. sender() is only valid during a
    // signal's delivery, so a direct call stores null as well.
    dsoStackSender = strSN.isEmpty() ? nullptr : sender();
}

// Whichever entry is chosen, the tray icon goes and the window comes back; the action itself is
// not looked at.
void SXAMainWindow::onSysTrayIconMenuTrigger(QAction*) {
    if (trayIcon) {
        delete trayIcon;
        trayIcon = nullptr;
    }
    show();
}

void SXAMainWindow::UpdateStatusBar() {}
void SXAMainWindow::on_actionPause_triggered() {}
void SXAMainWindow::onSaveAnalog_triggered() {}
void SXAMainWindow::on_actionConnect_triggered() {}
void SXAMainWindow::on_actionConfigure_triggered() {}
void SXAMainWindow::on_actionProtocol_triggered() {}
void SXAMainWindow::on_actionProtocol_Configuration_triggered() {}
void SXAMainWindow::onNewPageBtnClicked(bool) {}
void SXAMainWindow::onImportSetting() {}

void SXAMainWindow::on_action_About_triggered() {
    PAAboutDlg dlg(this);
    dlg.exec();
}

// The remote entry points only pass their arguments to the interpreter, which lives from the
// constructor to the destructor and so needs no null test. Answers do not come back as return
// values but through storeResponse and storeJSONResponse, and uiJobId goes along with each request
// to tell the jobs apart.
uint SXAMainWindow::checkRemotePreconditions(uint uiFlag) {
    return m_interpreter->checkRemotePreconditions(uiFlag);
}

void SXAMainWindow::receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                                    QStringList iaRegExpStr) {
    m_interpreter->receivedCommand(uiJobId, uiFnpIndex, uiFlag, iaPara, iaRegExpStr);
}

void SXAMainWindow::receivedJSONFile(uint uiJobId, QByteArray baPayload) {
    m_interpreter->receivedJSONFile(uiJobId, baPayload);
}

void SXAMainWindow::requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count) {
    m_interpreter->requestJSONFile(uiJobId, iConfigType, i64Count);
}
