/*
 * Runs the logic analyser window: it builds the form, wires tool bar, waveform view and capture
 * controller together by signals, and drives a capture from start to finish, or round again
 * through a delay timer and a posted event. Progress of captures, decodes, searches, filter passes
 * and saves meets in one slot, which picks text, bar value and button state from a phase code. A
 * one-second timer watches devices and settings. The session's samples are read by the view, the
 * reports and their workers, so starting, clearing and closing must stop or reset those readers
 * before the samples go.
 */
#include "windows/la/LaSubWindow.h"
#include "engine/la/decode/LaCaptureSession.h"

#include "widgets/foundation/NamedObject.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "widgets/la/decode/LaCursorMove.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SharedProgress.h"
#include "widgets/foundation/HintMsgWidget.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/la/capture/LaCaptureDialogs.h"
#include "engine/la/decode/AdvSearch.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "widgets/waveform/WaveformCustRptView.h"
#include "widgets/la/decode/AdvSearchWidget.h"
#include "widgets/scope/ScopeDialogs.h"
#include "windows/la/LaCaptureWindowOwner.h"
#include "windows/la/LaViewExport.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformNotes.h"
#include "subwindow/LaToolBar.h"
#include "windows/la/LaTransitionReport.h"
#include "engine/la/decode/LaMeasReport.h"
#include "subwindow/PADeviceDlg.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_Trigger.h"
#include "widgets/triggers/i2c/I2C_Trigger.h"
#include "widgets/triggers/i3c/I3C_Trigger.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "widgets/triggers/modbus/ModBus_Trigger.h"
#include "widgets/triggers/can/CAN_Trigger.h"
#include "widgets/triggers/lin/LIN_Trigger.h"
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"
#include "widgets/triggers/sent/SENT_Trigger.h"
#include "widgets/triggers/dali/DALI_Trigger.h"
#include "widgets/triggers/pmbus/PMBus_Trigger.h"
#include "widgets/triggers/smbus/SMBus_Trigger.h"
#include "widgets/triggers/spi/SPI_Trigger.h"
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"
#include "widgets/triggers/bissc/BissC_Trigger.h"
#include "widgets/triggers/i2s/I2S_Trigger.h"
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"
#include "widgets/triggers/usb11/USB11_Trigger.h"
#include "widgets/triggers/mdio/MDIO_Trigger.h"
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QSpacerItem>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kEnvSaveAfterAcquisition = 5;
constexpr int kEnvRepeatBehavior = 6;
constexpr int kEnvShowChannelActivity = 14;
// This key and the next are not read here; applyEnvSettings only compares them with the numbers of
// the changed settings.
constexpr int kEnvCursorMeasRows = 23;
constexpr int kEnvFontsChanged = 2315920;

const char kStatusFieldStyle[] = "border:1px solid grey; border-radius: 5px";

QToolButton* reportButton(QWidget* parent, const char* name, const char* icon, QSize iconSize) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(iconSize);
    return b;
}

QTableView* reportTable(QWidget* parent, const char* name) {
    auto* t = new QTableView(parent);
    t->setObjectName(QLatin1String(name));
    t->setFont(QFont(QStringLiteral("Courier"), 10));
    t->setWordWrap(false);
    t->verticalHeader()->setDefaultSectionSize(30);
    return t;
}

// Whole and hundredths of a percent, truncated; a hair added so that a
// fraction such as 0.4507 is not read as 0.450699...
qint64 progressTenThousandths(double dbProgress) {
    // 0.4507 gives 4507, which progressText prints as 45.07% and the progress bar takes as it is.
    return qint64(std::floor(dbProgress * 10000.0 + 1e-6));
}

// The report pane's top margin, between the thin splitter handle and the
// zoom window, drags the handle: a grab that misses the handle by a pixel or
// two moves the split instead of panning the view from the zoom window.
class SplitterMarginGrip : public QObject {
public:
    // Parented to the pane, so the grip goes when the pane does and nobody has to keep a pointer
    // to it.
    SplitterMarginGrip(QSplitter* splitter, QWidget* pane)
        : QObject(pane), m_splitter(splitter), m_pane(pane) {
        // Without tracking, Qt sends move events only while a button is held, and the split cursor
        // would not appear on hover.
        pane->setMouseTracking(true);
        pane->installEventFilter(this);
    }

    // Hovering only changes the cursor and lets the event through. A left press inside the margin
    // starts a drag; from then on presses, moves and releases go to the splitter handle and are
    // swallowed here, until a release ends the drag.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_pane)
            return false;
        const QEvent::Type type = event->type();
        // During a drag the pointer may leave the pane, and the cursor must stay as it is until
        // the release.
        if (type == QEvent::Leave && !m_dragging) {
            m_pane->unsetCursor();
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        // Read from the layout at each event, so it follows the margin set in buildForm: with 3
        // pixels there, y values 0 to 2 count as the margin.
        const int margin = m_pane->layout() ? m_pane->layout()->contentsMargins().top() : 0;
        const bool inMargin = e->pos().y() >= 0 && e->pos().y() < margin;
        if (!m_dragging) {
            if (type == QEvent::MouseMove && e->buttons() == Qt::NoButton) {
                if (inMargin)
                    m_pane->setCursor(Qt::SplitVCursor);
                else
                    m_pane->unsetCursor();
                return false;
            }
            // This test applies only before a drag. Once dragging, the position is no longer
            // checked, so moves far outside the margin still reach the handle.
            if (type != QEvent::MouseButtonPress || e->button() != Qt::LeftButton || !inMargin)
                return false;
        }
        // Qt numbers a splitter's handles so that the one with a widget's index lies directly
        // before that widget, here above the report pane.
        QSplitterHandle* handle = m_splitter->handle(m_splitter->indexOf(m_pane));
        if (!handle)
            return false;
        // The handle works in its own coordinates, so the position is mapped by way of the global
        // one. Buttons and modifiers are kept, which makes the handle see an ordinary drag.
        QMouseEvent forwarded(type, handle->mapFromGlobal(e->globalPos()), e->windowPos(), e->screenPos(),
                              e->button(), e->buttons(), e->modifiers());
        QCoreApplication::sendEvent(handle, &forwarded);
        // A press or a move leaves the drag on, a release ends it. It is set after sending, so the
        // release itself is still forwarded.
        m_dragging = type != QEvent::MouseButtonRelease;
        return true;
    }

private:
    QSplitter* m_splitter;
    QWidget* m_pane;
    bool m_dragging = false;
};

} // namespace

// Passes mouse and wheel events of the watched widget on as a signal and keeps them from the
// widget itself. The signal carries the bare event pointer, which is valid only during the emit,
// so a receiver must use it at once and not through a queued connection.
bool EventRedirector::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        emit sigMouseEvent(event);
        return true;
    default:
        return false;
    }
}

// The order of construction matters. The form comes first, as the view is placed in its wave pane;
// the session comes before the view that reads it; and connectParts follows the tool bar,
// controller and status bar, because it connects all of them. The report panel is built last,
// before the timers are wired.
LaSubWindow::LaSubWindow(MainWindowServices* parent) : VirtualSubWindow(parent) {
    m_tmDeviceWatch = new QTimer(this);
    m_tmChActivity = new QTimer(this);
    m_tmWorkerProgress = new QTimer(this);
    m_tmRepeatDelay = new QTimer(this);
    m_tmRepeatDelay->setSingleShot(true);
    m_csvSaveSetting.reset();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    fileKind = 1;

    buildForm();

    const int ports = getDevicePortCount(0);
    const int perPort = getChannelsPerPort(0);
    // With 4 ports of 16 channels and 2 devices this is 128 channels. No device at all counts as
    // one, while podCount stays at the ports of a single device.
    channelCount = ports * perPort * qMax(1, deviceCount);
    podCount = ports;
    session = new LaCaptureSession;
    // Answers 0 while there is no controller. That is so at the end of the window's life, when the
    // destructor has cleared m_pCapture and the session, a child object, still exists.
    session->setCaptureRate([this] { return m_pCapture ? m_pCapture->currentSampleRate() : 0; });
    waveform = new WaveformArea(false, channelCount, podCount, m_pWaveArea, *session);
    // A child taken after the view goes after it: the view reads the session
    // until it is gone.
    session->setParent(this);
    waveform->show();

    installLaCaptureDialogs();
    I2C_Trigger::install();
    I3C_Trigger::install();
    UART_Trigger::install();
    ModBus_Trigger::install();
    CAN_Trigger::install();
    LIN_Trigger::install();
    ProfiBus_Trigger::install();
    SENT_Trigger::install();
    DALI_Trigger::install();
    SPI_Trigger::install();
    SMBus_Trigger::install();
    PMBus_Trigger::install();
    HIDoverI2C_Trigger::install();
    XBaseT1S_Trigger::install();
    BissC_Trigger::install();
    I2S_Trigger::install();
    USBPD_Trigger::install();
    USB11_Trigger::install();
    MDIO_Trigger::install();
    DP_AUX_Trigger::install();
    installScopeDialogs();
    // The controller takes over the owner object, through which it reaches this window, so the
    // window has only the controller to delete.
    m_pCapture = new LaCapture(std::make_unique<LaCaptureWindowOwner>(this));
    m_pTimingMeasBtn->hide();

    toolBar = new LaToolBar(this);
    // The tool bar sits in a fixed tool-bar area of the window (the form's
    // "toolBar"); hiding it hides the area too.
    auto* area = newNamed<QToolBar>("toolBar", this);
    area->setWindowTitle(QStringLiteral("toolBar"));
    area->setMovable(false);
    area->setFloatable(false);
    area->setAllowedAreas(Qt::TopToolBarArea);
    area->setToolButtonStyle(Qt::ToolButtonIconOnly);
    area->addWidget(toolBar);
    addToolBar(Qt::TopToolBarArea, area);
    toolBarCompanion = area;
    toolBar->show();
    toolBar->setWindowKind(false);
    toolBar->on_DeviceTypeChanged(channelCount, podCount);

    m_pHintMsg = new HintMsgWidget(this);
    m_pHintMsg->hide();

    buildStatusBar();
    applyButtonTips();
    connectParts();

    m_pReportSelect->hide();
    m_pZoomWfm->hide();
    m_i64ZoomSel = 4;
    for (QToolButton* b : {m_pSaveReportBtn, m_pMeasRptBtn, m_pDecodeRptBtn, m_pTransReportBtn, m_pGotoBtn})
        b->setEnabled(false);

    m_pTransRptMenu = new QMenu(this);
    // changeEvent retranslates these two entries by position, and only while the menu holds
    // exactly two. A new entry or another order needs a change there too.
    QAction* all = m_pTransRptMenu->addAction(tr("All Label"));
    QAction* selected = m_pTransRptMenu->addAction(tr("Selected Label"));
    all->setCheckable(true);
    selected->setCheckable(true);
    all->setChecked(true);
    m_pTransReportBtn->setMenu(m_pTransRptMenu);
    m_pTransReportBtn->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{ image: url(none.jpg); }"));
    m_pDecodeRptMenu = new QMenu(this);
    m_pDecodeRptBtn->setMenu(m_pDecodeRptMenu);

    m_pZoomRedirector = new EventRedirector(this);
    m_pZoomWfm->installEventFilter(m_pZoomRedirector);
    buildReportPanel();
    connectReportPanel();

    connect(m_tmDeviceWatch, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
    connect(m_tmChActivity, &QTimer::timeout, this, &LaSubWindow::on_ChActivityTimer);
    // The gap between repeated captures ends in a repeat step (no spinning on
    // posted events while it runs).
    connect(m_tmRepeatDelay, &QTimer::timeout, this,
            [this] { QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventRepeatStep))); });
    // Starts disabled. onStatusTimer enables it on a tick that gets as far as the device check and
    // finds m_fToolbarLocked set.
    toolBar->setEnabled(false);

    // Direct, so the stop has been carried out by the time the emit returns, on the thread that
    // emitted it.
    connect(this, &VirtualSubWindow::sig_StopCapture, this, qOverload<bool>(&LaSubWindow::onStopCapture),
            Qt::DirectConnection);

    setFocusPolicy(Qt::StrongFocus);
    if (getEnvSetting(kEnvShowChannelActivity).toBool())
        m_tmChActivity->start(1000);
}

// Readers end before what they read: the generator export, the customised report, the search and
// the measurements stop first, then the controller goes. The view and the session are not deleted
// here; as child objects they outlive this body, which is why nothing may still be working on them
// when it ends.
LaSubWindow::~LaSubWindow() {
    m_fClosing = true;
    stopGeneratorExport();
    // A customised-report build reads the view: it ends before the view goes.
    delete m_pCustRpt;
    m_pCustRpt = nullptr;
    // Connected to stopSearch, so the search worker is told to end while the report tables still
    // exist.
    emit sigStopSearchThread();
    m_tmDeviceWatch->stop();
    m_tmChActivity->stop();
    m_tmRepeatDelay->stop();
    // No measurement may read the view's samples as they go.
    if (m_pMeasReport)
        m_pMeasReport->resetCalculation(true);
    // The controller goes first: a conversion still running fills the view's store.
    m_pCapture->abortCapture(true);
    delete m_pCapture;
    m_pCapture = nullptr;
    deleteTransitionReport();
    delete m_pHintMsg;
}

// Lays out a vertical splitter with the wave pane above and the report panel below. The
// constructor relies on m_pWaveArea afterwards, and buildReportPanel and the grip work on the
// lower pane, so this runs before either.
void LaSubWindow::buildForm() {
    setWindowModality(Qt::ApplicationModal);
    resize(800, 606);
    setMinimumSize(650, 0);
    setFont(QFont(QStringLiteral("Arial")));
    setWindowTitle(tr("LA Report"));

    auto* central = newNamed<QWidget>("centralwidget", this);
    auto* vl = newNamed<QVBoxLayout>("verticalLayout", central);
    vl->setContentsMargins(5, 2, 5, 2);
    m_pSplitter = newNamed<QSplitter>("splitter", Qt::Vertical, central);
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->setHandleWidth(4);
    vl->addWidget(m_pSplitter);

    // The view takes the frame of this pane, as it lays itself out in its parent.
    m_pWaveArea = newNamed<QWidget>("arWaveArea", m_pSplitter);
    m_pWaveArea->setFont(QFont(QStringLiteral("Arial")));
    auto* hl2 = newNamed<QHBoxLayout>("horizontalLayout_2", m_pWaveArea);
    hl2->setContentsMargins(0, 0, 0, 0);
    // The view is not put in this layout, so the spacer alone gives the pane a size hint, 400
    // pixels high. Without it the splitter would have no hint from which to size the pane.
    hl2->addItem(new QSpacerItem(20, 400, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* lower = newNamed<QWidget>("verticalLayoutWidget", m_pSplitter);
    auto* vl2 = newNamed<QVBoxLayout>("verticalLayout_2", lower);
    vl2->setSpacing(3);
    // The 3 pixels at the top are the strip in which SplitterMarginGrip accepts a press. With a
    // top margin of 0 the grip would do nothing.
    vl2->setContentsMargins(0, 3, 0, 0);
    m_pZoomWfm = newNamed<QLabel>("lbZoomWfm", lower);
    vl2->addWidget(m_pZoomWfm);

    auto* hl3 = newNamed<QHBoxLayout>("horizontalLayout_3");
    m_pTransReportBtn = reportButton(lower, "tbTransReport", ":/icon/res/VAV_RPT_TRANS.png", QSize(55, 30));
    m_pTransReportBtn->setFixedSize(55, 30);
    m_pTransReportBtn->setPopupMode(QToolButton::InstantPopup);
    m_pDecodeRptBtn = reportButton(lower, "pbDecodeRpt", ":/icon/res/VAV_RPT_BUS.png", QSize(55, 30));
    m_pDecodeRptBtn->setMinimumSize(55, 30);
    m_pDecodeRptBtn->setMaximumSize(1000, 30);
    m_pDecodeRptBtn->setPopupMode(QToolButton::InstantPopup);
    m_pDecodeRptBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    m_pDecodeRptBtn->setFont(bold);
    m_pRefreshDecodeBtn = reportButton(lower, "bnRefreshDecode", ":/icon/res/VAV_Refresh.png", QSize(24, 24));
    m_pRefreshDecodeBtn->setFixedHeight(30);
    m_pRefreshDecodeBtn->setToolTip(tr("Refresh Bus Decode"));
    m_pRefreshDecodeBtn->hide();
    m_pMeasRptBtn = reportButton(lower, "tbMeasRpt", ":/icon/res/VAV_RPT_MEAS.png", QSize(45, 30));
    m_pMeasRptBtn->setFixedSize(55, 30);
    m_pTimingMeasBtn = reportButton(lower, "bnTimingMeas", ":/icon/res/SPA/Timing_chk.png", QSize(30, 30));
    m_pTimingMeasBtn->setFixedHeight(30);
    m_pReportSelect = newNamed<QComboBox>("cbReportSelect", lower);
    m_pSaveReportBtn = reportButton(lower, "tbSaveReport", ":/icon/res/VAV_LA_SaveRpt.png", QSize(30, 30));
    m_pSaveReportBtn->setFixedSize(30, 30);
    m_pSaveReportBtn->setText(QStringLiteral("..."));
    m_pSaveReportBtn->setToolTip(tr("Save Report"));
    m_pGotoBtn = reportButton(lower, "tbGoto", ":/icon/res/VAV_MOVE_TO.png", QSize(30, 30));
    m_pGotoBtn->setFixedSize(30, 30);
    m_pGotoBtn->hide();
    auto* search = newNamed<QWidget>("wdNewSearch", lower);
    auto* hlSearch = newNamed<QHBoxLayout>("hlNewSearch", search);
    hlSearch->setSpacing(0);
    hlSearch->setContentsMargins(0, 0, 0, 0);
    m_pSearch = new AdvSearchHandler(this);
    hlSearch->addWidget(AdvSearchWidget::createFor(m_pSearch, search));
    m_pSearch->setSearchTable(nullptr, true);
    connect(m_pSearch, &AdvSearchHandler::sig_StartSearch, this, &LaSubWindow::onSearchStart);
    connect(m_pSearch, &AdvSearchHandler::sig_SearchFinished, this, &LaSubWindow::onSearchEnd);
    connect(m_pSearch, &AdvSearchHandler::sig_JumpToSearch, this, &LaSubWindow::onSearchJump);
    // The tables change or go when a capture starts or the window closes:
    // the worker must be gone first.
    connect(this, &LaSubWindow::sigStopSearchThread, m_pSearch, &AdvSearchHandler::stopSearch);
    // The order in this list is the order of the buttons from left to right.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pTransReportBtn, m_pDecodeRptBtn, m_pRefreshDecodeBtn,
                                                      m_pMeasRptBtn, m_pTimingMeasBtn, m_pReportSelect,
                                                      m_pSaveReportBtn, m_pGotoBtn, search})
        hl3->addWidget(w);
    vl2->addLayout(hl3);

    m_pTimingReport = reportTable(lower, "tbTimingReport");
    m_pTimingReport->horizontalHeader()->setStretchLastSection(false);
    m_pTimingReport->hide();
    vl2->addWidget(m_pTimingReport);
    m_pMeasReportView = reportTable(lower, "tbMeasReport");
    vl2->addWidget(m_pMeasReportView);
    // The waveform takes what the report panel does not need.
    m_pSplitter->setStretchFactor(0, 4);
    m_pSplitter->setStretchFactor(1, 1);
    // No pointer is kept, since the grip belongs to the lower pane.
    new SplitterMarginGrip(m_pSplitter, lower);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusbar"));
}

void LaSubWindow::buildStatusBar() {
    // The base shows the connection in these two fields.
    m_pStatusText1 = new QLabel(QStringLiteral("------"), this);
    m_pStatusText2 = new QLabel(QStringLiteral("------"), this);
    for (QLabel* l : {m_pStatusText1, m_pStatusText2})
        l->setStyleSheet(QLatin1String(kStatusFieldStyle));
    statusLabel = m_pStatusText1;
    serialLabel = m_pStatusText2;
    m_pProgress = new QProgressBar(this);
    // The range matches progressTenThousandths: one step of the bar is a hundredth of a percent,
    // and 10000 is complete.
    m_pProgress->setRange(0, 10000);
    m_pProgress->setValue(0);
    m_pProgress->setFormat(QString());
    m_pProgress->setTextVisible(true);
    m_pCancelButton = new QToolButton(this);
    m_pCancelButton->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    // onCaptureProgress shows it in phases 5, 15 and 23 and hides it again at the next report of
    // another phase.
    m_pCancelButton->hide();
    connect(m_pCancelButton, &QToolButton::clicked, this, &LaSubWindow::onStopButtonClicked);
    statusBar()->addWidget(m_pStatusText1);
    statusBar()->addWidget(m_pStatusText2);
    statusBar()->addWidget(m_pProgress, 5);
    statusBar()->addWidget(m_pCancelButton);
    m_pCursorMeas = new LaCursorMeas(this);
    statusBar()->addPermanentWidget(m_pCursorMeas, 2);
}

// Makes the lasting connections of the window, once, from the constructor. Both ends of each must
// exist by then: tool bar, view, session, controller and the cursor display of the status bar. A
// second call would double the connections, and each slot would run twice.
void LaSubWindow::connectParts() {
    // Tool bar to this window; the main window's run and stop come after
    // them, so the window's own slot runs first on one click.
    connect(toolBar, &LaToolBar::sig_bnStartCapture_clicked, this, &LaSubWindow::onStartCapture);
    // onStopCapture has two overloads, so the one without an argument must be named; the other
    // serves the base's stop signal.
    connect(toolBar, &LaToolBar::sig_bnStopCapture_clicked, this, qOverload<>(&LaSubWindow::onStopCapture));
    connect(toolBar, &LaToolBar::sig_bnConnectDevice_clicked, this, &LaSubWindow::onConnectDevice);
    connect(toolBar, &LaToolBar::sig_bnRepeatCapture_clicked, this, &LaSubWindow::onRepeatStartCapture);
    connect(toolBar, &LaToolBar::sig_bnBatchCvt_Clicked, this, &LaSubWindow::on_BatchConvert);
    connect(toolBar, &LaToolBar::sig_bnTimingCheckClicked, this, &LaSubWindow::on_TimingMeasSetupClicked);
    connect(toolBar, &LaToolBar::sig_bnSaveAsKTVFile_Clicked, this, &LaSubWindow::on_SaveRHclicked);
    connect(toolBar, &LaToolBar::sig_bnSaveRptClicked, this, &LaSubWindow::on_tbSaveReport_clicked);

    // Tool bar to the view and to the capture controller.
    connect(toolBar, &LaToolBar::sigAddCursor_clicked, waveform, &WaveformArea::onAddNewCursor);
    connect(toolBar, &LaToolBar::sigDelCursor_clicked, waveform, &WaveformArea::onDelCursor);
    connect(toolBar, &LaToolBar::sig_MoveToAction, waveform, &WaveformArea::onMoveToAction);
    connect(toolBar, &LaToolBar::sig_ShowMsgHintOnWfmArea, waveform, &WaveformArea::on_ShowMsgHint);
    if (LaCursorMove* move = toolBar->cursorMove())
        move->setWaveformArea(waveform);
    connect(waveform, &WaveformArea::sig_CursorUpdate, m_pCursorMeas, &LaCursorMeas::onCursorUpdate);
    connect(waveform, &WaveformArea::sig_CursorUpdate, toolBar, &LaToolBar::on_CursorUpdate);
    connect(waveform, &WaveformArea::sig_CursorMoved, m_pCursorMeas, &LaCursorMeas::onCursorMoved);
    // The connections above deliver only later changes, so both displays are given the present
    // cursors once by hand.
    m_pCursorMeas->onCursorUpdate(&session->cursorInfo);
    toolBar->on_CursorUpdate(&session->cursorInfo);
    waveform->infoColumns().setTriggerBlock(m_pCapture->triggerBlockPointer());
    connect(toolBar, &LaToolBar::sigAddLabel_clicked, &waveform->labelOperations(),
            qOverload<>(&WaveformLabelOperations::onAddDefaultLabel));
    connect(toolBar, &LaToolBar::sigDelLabel_clicked, &waveform->labelOperations(),
            &WaveformLabelOperations::onDelLabelOptionClicked);
    connect(toolBar, &LaToolBar::sigResetDsoPhase, waveform, &WaveformArea::on_ResetDsoPhase);
    connect(toolBar, &LaToolBar::sig_bnLaMemory_clicked, m_pCapture, &LaCapture::onMemoryChanged);
    connect(toolBar, &LaToolBar::sig_ThresholdChanged, m_pCapture, &LaCapture::setThreshold);
    connect(toolBar, &LaToolBar::sigConnectDSO_Clicked, m_pCapture, &LaCapture::on_ConnectDSO);
    connect(toolBar, &LaToolBar::sig_SampleRateChanged, m_pCapture, &LaCapture::setSampleRate);
    connect(toolBar, &LaToolBar::sig_TrigTypeSelected, m_pCapture, &LaCapture::on_TriggerSetting);
    connect(toolBar, &LaToolBar::sig_UpdateClkMode, m_pCapture, &LaCapture::setClockMode);
    connect(toolBar, &LaToolBar::sig_GlitchFilter_clicked, m_pCapture, &LaCapture::onGlitchFilterChanged);
    connect(toolBar, &LaToolBar::sig_SWGlitchFilter_clicked, m_pCapture, &LaCapture::onSWGlitchFilterChanged);
    connect(toolBar, &LaToolBar::sig_UpdateSchmitt, m_pCapture, &LaCapture::onUpdateSchmitt);

    connectToolBarCommands(toolBar);
    // The window can exist without a main window; these connections are then left out, and later
    // uses of mainWindow test for null as well.
    if (MainWindowServices* m = mainWindow) {
        connect(toolBar, &LaToolBar::sig_bnImportClicked, m, &MainWindowServices::onImportSetting);
        connect(toolBar, &LaToolBar::sig_bnSaveAnalogClicked, m, &MainWindowServices::onSaveAnalog_triggered);
        connect(m_pCapture, &LaCapture::sig_UpdateDsoInfo, m, &MainWindowServices::onDsoStackUpdate);
    }

    // Capture controller to this window and to the view.
    connect(m_pCapture, &LaCapture::ClearRunning, this, &LaSubWindow::onFinishedCapture);
    connect(m_pCapture, &LaCapture::UpdateCaptureProgress, this, &LaSubWindow::onCaptureProgress);
    connect(m_pCapture, &LaCapture::sig_UpdateWFTConvertProgress, this, &LaSubWindow::onCaptureProgress);
    connect(m_pCapture, &LaCapture::sig_DataChange, this, &VirtualSubWindow::On_DataChange);
    // Queued, so the request is taken up from the event loop and not in the middle of the code
    // that sent it. The slot only sets a flag for the next status tick.
    connect(this, &VirtualSubWindow::sig_ResetDevice, this, &LaSubWindow::onRequestResetDevice,
            Qt::QueuedConnection);
    connect(m_pCapture, &LaCapture::sig_UpdateGlitchFilterData, waveform,
            &WaveformArea::onUpdateChGlitchFilter);
    connect(m_pCapture, &LaCapture::sigWaveError, waveform, &WaveformArea::onWaveErrorOccur);
    connect(m_pCapture, &LaCapture::UpdateTrigCursorPos, waveform, &WaveformArea::onTrigCursorPosChanged);
    connect(m_pCapture, &LaCapture::sig_UpdateCaptureTime, waveform, &WaveformArea::onUpdateCaptureTime);
    connect(m_pCapture, &LaCapture::sig_UpdateDataWidth, waveform, &WaveformArea::on_setFwDataWidth);

    // The view to the controller and to this window.
    connect(waveform, &WaveformArea::sig_OpenTrigSettingDlg, m_pCapture, &LaCapture::on_TriggerSetting);
    connect(waveform, &WaveformArea::sig_ChannelMaskUpdate, m_pCapture, &LaCapture::setChannelMask);
    connect(session, &LaCaptureSession::sig_UpdateDecodeProgress, this, &LaSubWindow::onCaptureProgress);
    connect(session, &LaCaptureSession::sig_SetToolbarDisable, this, &LaSubWindow::onSetToolbarDisable);
    connect(this, &LaSubWindow::UpdateDisplayTS, waveform, &WaveformArea::onSetCenterTimeStamp);

    m_pCustView = new WaveformCustRptView(waveform);
    m_pCustRpt = new LaCustomizeRptHandler(m_pCustView, this);
    connect(m_pCustRpt, &LaCustomizeRptHandler::sig_UpdateDecodeReport, this,
            &LaSubWindow::onReportWindowUpdate);
    connect(m_pCustRpt, &LaCustomizeRptHandler::sig_UpdateDecodeProgress, this,
            &LaSubWindow::onCaptureProgress);
    connect(m_pCustRpt, &LaCustomizeRptHandler::sig_SetToolbarDisable, this,
            &LaSubWindow::onSetToolbarDisable);
    connect(m_pCustRpt, &LaCustomizeRptHandler::sig_Exception, &waveform->decodeControls(),
            &WaveformDecodeControls::onDecodeException);
    connectToolBarSettings();
    toolBar->setCurrentTab(1);
}

// ---- capture cycle ----

void LaSubWindow::onRepeatStartCapture() {
    // Set before the start, which hands it to the controller and the buttons. If a capture is
    // already running, onStartCapture returns at once, but onFinishedCapture will find the flag
    // and schedule another capture.
    m_fRepeat = true;
    autoSaveCounter = 0;
    onStartCapture();
}

// Stops and resets everything that reads the old samples, clears the view, chooses where the new
// samples are kept, hands the store to the controller and only then starts. Moving the start up
// would let the controller fill a store that is still being read or cleared.
void LaSubWindow::onStartCapture() {
    // A second click, or a repeat step that arrives during a capture, does nothing.
    // onFinishedCapture clears the flag again.
    if (m_fCapturing)
        return;
    emit sigStopSearchThread();
    m_fCapturing = true;
    m_dLastProgress = 0;
    m_iLastPhase = 0;
    // True means busy, as in onCaptureProgress; onFinishedCapture passes false once the samples
    // are there.
    updateReportButtons(true);
    On_DataChange();
    On_LargeDataChange();

    // The slot is read anew at each start, because a reconnect in watchDevices may have put the
    // device in another one.
    m_pCapture->setVMIndex(int(deviceSlot[0]));
    m_pCapture->on_setRepeatCapture(m_fRepeat);
    toolBar->setCaptureRunning(true);
    setCaptureEnabled(true, m_fRepeat, 0);

    if (m_pTransReport)
        m_pTransReport->reset();           // its rows index the samples about to go
    m_pMeasReport->resetCalculation(true); // waits until no worker reads the store
    waveform->onStartCapture();
    waveform->onClearWaveform();

    // The controller estimates no memory need, so RAM lists unless the
    // budget is gone altogether.
    const qint64 estimateMiB = 0;
    const qint64 budgetMiB =
        mainWindow && mainWindow->memoryManager() ? mainWindow->memoryManager()->refresh() / 1024 : 0;
    // With an estimate of 0 this is true only for a negative budget. A budget of 0, which a
    // missing memory manager also gives, keeps the samples in RAM.
    waveform->setFileBackedStorage(budgetMiB < estimateMiB);

    // Off for the length of the capture. onFinishedCapture turns them on again, but not between
    // the captures of a repeated run.
    setWatchDogs(false);
    m_pCapture->setSampleStore(session->sampleStore());
    m_pCapture->setActivitySummary(session->activityStore());
    m_pCapture->startCapture();
    emit sig_CaptureEnable(true);
}

void LaSubWindow::onStopCapture(bool) {
    onStopCapture();
}

void LaSubWindow::onStopCapture() {
    // Cleared before the controller is stopped, so that the end of this capture takes the final
    // path in onFinishedCapture and does not schedule another one.
    m_fRepeat = false;
    m_pCapture->repeatCapture = 0;
    m_pCapture->stopCapture();
}

void LaSubWindow::onBreakCapture() {
    // Leaves m_fRepeat alone, unlike onStopCapture: a repeated run loses the present capture and
    // goes on with the next after the gap.
    m_pCapture->stopCapture();
}

void LaSubWindow::onStopButtonClicked() {
    // The button serves several jobs. The shared flag is for workers that poll it, while a search
    // is stopped through its own signal.
    requestStop(&m_fStopPressed);
    emit sigStopSearchThread();
}

// Ends one capture. It refreshes the view and reports, starts a due filter pass and saves if so
// configured; then it either starts the gap before the next capture or returns the window to idle.
// A repeated run with behaviour 0 skips the refresh, so only its autosave and the gap remain.
// repeatStep calls this too, when a run was stopped during the gap.
void LaSubWindow::onFinishedCapture() {
    const int behavior = getEnvSetting(kEnvRepeatBehavior).toInt();
    // The controller reports no streaming stop on full device memory, so the
    // repeat stop and the streaming warning of that case never arise.
    if (!(m_fRepeat && behavior == 0)) {
        qint64 stop = 0, trigger = 0;
        m_pCapture->stopAndTriggerTime(&stop, &trigger);
        waveform->setTimeBase(quint64(stop), quint64(trigger));
        m_pCursorMeas->SampleRateChanged(qulonglong(qMax<qint64>(0, sampleRate())));

        int dsoCount = 0;
        const DsoChannelRecord* dso = m_pCapture->dsoChannelData(&dsoCount);
        waveform->scopeRows().setStackedScopeDataPresent(dso && dsoCount > 0);

        // Between the captures of a repeated run the tool bar keeps showing a running capture, so
        // that the stop button remains usable.
        if (!m_fRepeat) {
            toolBar->setCaptureRunning(false);
            setCaptureEnabled(false, true, 0);
        }

        const SWFilterSetting& filter = m_pCapture->swFilterSetting();
        bool anyChannel = false;
        for (quint8 b : filter.fEnable)
            anyChannel = anyChannel || b;
        // The filter counts as on only if at least one channel is enabled and its parameter is not
        // zero; either one alone has no effect.
        m_pCapture->fSWFilterOn = anyChannel && filter.dPara != 0 ? 1 : 0;
        // A pass is due after a change of the settings, even one that turns the filter off, since
        // the shown samples must then be made anew. Otherwise it is due only for new data with the
        // filter on.
        const bool filterDue =
            m_pCapture->fSWFilterChanged || (m_pCapture->fNewData && m_pCapture->fSWFilterOn);
        const bool mainClosing = mainWindow && mainWindow->closing;
        // False if a filter pass is about to replace these samples, in which case
        // onCaptureProgress updates the view at the end of the pass, and false if this window or
        // the main window is closing.
        waveform->onStopCaptureEx(!filterDue && !mainClosing && !m_fClosing);

        updateReportButtons(false);
        m_pCapture->fDataReady = 1;
        refreshMeasReport();
        m_pMeasReport->invalidateResults(); // the store may hold its new samples in the old lists
        m_pMeasReport->startRefreshTimer();

        if (filterDue) {
            m_pCapture->on_UpdateSWFilter();
            // A pass that did not start sends no end code to wait for.
            m_fSWFilterRunning = m_pCapture->isSWFilterRunning();
        }
        if (!m_fRepeat) {
            setWatchDogs(true);
            if (mainWindow)
                mainWindow->on_actionStop_triggered();
        }
    }

    bool autoSaved = false;
    // Saving needs the setting, a main window and a frame to hand over. The result is kept because
    // a window that was just saved must not be marked as changed below.
    if (getEnvSetting(kEnvSaveAfterAcquisition).toBool() && mainWindow && mdiFrame())
        autoSaved = mainWindow->onAutoSave_triggered(mdiFrame());
    // Cleared after the autosave, so isBusy holds while it runs, and before the gap timer can
    // fire, because onStartCapture returns at once while the flag is set.
    m_fCapturing = false;

    if (m_fRepeat) {
        // Indexed by the repeat setting: 2 waits 2000 ms. A value outside 0 to 3 waits 1 ms, so
        // the next capture still comes by way of the event loop.
        static const int kGapMs[4] = {1, 1000, 2000, 5000};
        m_tmRepeatDelay->setSingleShot(true);
        m_tmRepeatDelay->start(behavior >= 0 && behavior <= 3 ? kGapMs[behavior] : 1);
    } else {
        if (!autoSaved)
            emit sig_DataChange();
        emit sig_CaptureEnable(false);
        // Posted and not called, so the zoom window and the customised report are brought up to
        // date only after this handler and its callers have returned.
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventZoomRefresh)));
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventCustomReport)));
    }
}

// Answers kEventRepeatStep, which the delay timer posts. While a filter pass still runs, a
// repeated run waits one more gap, because a new capture would overwrite the samples being
// filtered. Otherwise it starts the next capture, or finishes the run if the repeat was switched
// off in the meantime.
void LaSubWindow::repeatStep() {
    const bool stepBusy = m_fSWFilterRunning;
    if (stepBusy) {
        // Started without an argument, the timer uses the interval that onFinishedCapture set
        // last.
        if (m_fRepeat)
            m_tmRepeatDelay->start(); // steps again when the gap has passed
        else
            onFinishedCapture();
        return;
    }
    if (m_tmRepeatDelay->isActive())
        return; // the timer steps again at its end
    // When Stop was pressed during the gap, the last capture has already ended on the repeat path.
    // The finish is run again without the repeat, so that the tool bar, the watchdogs and the main
    // window return to idle.
    if (m_fRepeat)
        onStartCapture();
    else
        onFinishedCapture();
}

// ---- progress ----

QString LaSubWindow::progressText(double dbProgress, int iCaptureFlag, bool fEmptyStore) {
    // The low 16 bits are the phase, the rest are details for phases 7 to 9. For example,
    // 0x01020008 is phase 8 with trigger state 2 and the flag for transitional storage.
    const int phase = iCaptureFlag & 0xFFFF;
    const qint64 t = progressTenThousandths(dbProgress);
    // 0.0705 becomes 705 and prints as 7.05%: the remainder 5 is padded to two digits, since 7.5%
    // would be wrong. qAbs keeps a second minus sign out of the decimals.
    const auto numbers = [t](const QString& word) {
        return QStringLiteral("%1... %2.%3%")
            .arg(word)
            .arg(t / 100)
            .arg(qAbs(t % 100), 2, 10, QLatin1Char('0'));
    };
    switch (phase) {
    case 1:
        return numbers(tr("Data Transferring"));
    case 2:
        return tr("Data Processing..");
    case 3:
        return tr("Wait For DSO Capture..");
    case 4:
        return tr("Capture Finished!!");
    case 5:
        return numbers(tr("Analyzing"));
    case 6:
        // With no samples there was nothing to analyse, so no message claims that an analysis has
        // finished.
        return fEmptyStore ? QString() : tr("Analysis Finished!!");
    case 7:
    case 8:
    case 9: {
        // The table holds untranslated words that are only marked for the translation files. tr
        // looks them up at each call, so a change of language takes effect, which a static table
        // of translated texts would not allow.
        static const char* const kWords[3] = {QT_TR_NOOP("Pre-Trigger"), QT_TR_NOOP("Wait For Trigger"),
                                              QT_TR_NOOP("Post-Trigger")};
        QString text = tr(kWords[phase - 7]) + QStringLiteral("... ") + formatPercent(dbProgress);
        // Bits 16 to 23. State 0 is not printed, and the two flags above these bits add their own
        // notes independently of it.
        const int state = (iCaptureFlag >> 16) & 0xFF;
        if (state > 0)
            text += QStringLiteral(" (") + tr("Trigger State") + QStringLiteral(" #") +
                    QString::number(state) + QStringLiteral(")");
        if (iCaptureFlag & (1 << 24))
            text += QStringLiteral(" - ") + tr("Transitional Storage");
        if (iCaptureFlag & (1 << 25))
            text += QStringLiteral(" [") + tr("Force Triggered") + QStringLiteral("]");
        return text;
    }
    case 10:
        return tr("Wait For DSO Initial");
    case 11:
        return numbers(tr("Saving Report"));
    case 12:
        return tr("Report Save Finished!!");
    case 13:
        return QString();
    case 14:
        return numbers(tr("Decode Processing"));
    case 15:
        return numbers(tr("Searching Report"));
    case 16:
        return tr("Search Finished");
    case 17:
        return tr("SWFilter Start");
    case 18:
    case 19:
    case 20:
        return numbers(tr("SWFilter Processing"));
    case 21:
    case 22:
        return tr("SWFilter Finished");
    case 23:
        return numbers(tr("File Saving"));
    case 24:
        return tr("File Save Finished!!");
    default:
        // Any code without a case of its own, 0 included, reads as a running capture.
        return numbers(tr("Capturing"));
    }
}

// Phases that show a plain message stand at full, also phase 2, which has no percentage; phase 17
// starts at zero. The rest follow the fraction, held within the bar's range: 0.4507 gives 4507 and
// 1.2 gives 10000. A new phase without a percentage needs a case here as well as in progressText.
int LaSubWindow::progressBarValue(double dbProgress, int iCaptureFlag) {
    switch (iCaptureFlag & 0xFFFF) {
    case 2:
    case 4:
    case 6:
    case 12:
    case 13:
    case 16:
    case 21:
    case 22:
    case 24:
        return 10000;
    case 17:
        return 0;
    default:
        return int(qBound<qint64>(0, progressTenThousandths(dbProgress), 10000));
    }
}

// The one slot for progress from controller, session, search, customised report and save worker.
// The phase alone decides what happens, so two jobs reporting at the same time would take turns on
// the same bar. Value and code are kept so that changeEvent can show them again in another
// language.
void LaSubWindow::onCaptureProgress(double dbProgress, int iCaptureFlag) {
    m_dLastProgress = dbProgress;
    m_iLastPhase = iCaptureFlag;
    const int phase = iCaptureFlag & 0xFFFF;
    // Matters only for phase 6, whose message is left out when there are no samples.
    const bool emptyStore = !session->sampleStore() || session->sampleCount() == 0;
    bool fBusy = true;
    switch (phase) {
    case 4:
    case 13: {
        // The scope's records of this capture or file, for decoders that read them.
        int scopeRecords = 0;
        // The count is set through the pointer and starts at 0, so the session gets a matching
        // pair in any case and drops the records of an earlier capture.
        const DsoChannelRecord* records = m_pCapture->dsoChannelData(&scopeRecords);
        session->setScopeRecords(records, scopeRecords);
        m_pCapture->fDataReady = 1;
        m_pCapture->fNewData = 1;
        fBusy = false;
        break;
    }
    case 6:
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventZoomRefresh)));
        fBusy = false;
        break;
    case 12:
    case 16:
    case 24:
        fBusy = false;
        break;
    case 17:
        // Painting is held back while the samples are being replaced, and the transition report
        // lets go of its rows, which index the old ones. Phase 21 or 22 must follow, or the view
        // stays suspended.
        waveform->suspendUpdates();
        if (m_pTransReport)
            m_pTransReport->reset();
        break;
    case 21:
    case 22:
        // Lets a waiting repeatStep go on to the next capture at the end of the gap.
        m_fSWFilterRunning = false;
        fBusy = false;
        break;
    default:
        break;
    }
    m_pCancelButton->setVisible(phase == 5 || phase == 15 || phase == 23);
    // fBusy is true unless a case above cleared it, so a phase not listed there keeps the report
    // buttons in their busy state.
    updateReportButtons(fBusy);
    m_pProgress->setFormat(progressText(dbProgress, iCaptureFlag, emptyStore));
    m_pProgress->setValue(progressBarValue(dbProgress, iCaptureFlag));
    if (phase == 21 || phase == 22) {
        // The filtered samples replace the shown ones.
        waveform->resumeUpdates();
        waveform->onDataUpdate();
        waveform->update();
    }
}

void LaSubWindow::on_BatchConvert() {}
void LaSubWindow::on_TimingMeasSetupClicked() {}

void LaSubWindow::onSetToolbarDisable(bool fDisable) {
    toolBar->setEnabled(!fDisable);
}

// ---- devices ----

void LaSubWindow::setWatchDogs(bool on) {
    // deviceSlot has kPositions entries, so the device count is capped there. A slot number of
    // kNoDevice or more means that no device is held at that position.
    for (int i = 0; i < qMin(deviceCount, int(kPositions)); ++i)
        if (deviceSlot[i] < kNoDevice)
            callPaSetWatchDog(int(deviceSlot[i]), on ? 1 : 0);
}

void LaSubWindow::startStatusTimer() {
    m_tmDeviceWatch->start(1000);
}

void LaSubWindow::stopStatusTimer() {
    m_tmDeviceWatch->stop();
}

void LaSubWindow::onStatusTimer() {
    // Returns with the timer still running, so the watch goes on by itself after the system has
    // resumed.
    if (systemSuspended)
        return;
    // Stopped for the length of the tick and started again at the end, so slow device calls cannot
    // make ticks pile up or overlap. A new early return below this line would end the watch for
    // good.
    m_tmDeviceWatch->stop();
    // Settings changed by any dialog show as a change of their bytes.
    if (modified) {
        // A window already marked as changed needs no comparison. Dropping the snapshot makes the
        // first tick after the mark is gone take a new baseline.
        m_baSettingsSnapshot = QByteArray();
    } else if (!m_fSnapshotPending && !isBusy()) {
        QByteArray now;
        {
            // The inner block ends the stream before the bytes are looked at.
            vQDataStream stream(&now, QIODevice::WriteOnly);
            saveSettingsOnly(stream);
        }
        // Marked and unmarked since the last tick (a save, a reverted dialog):
        // what is set now is the baseline, not a change.
        if (m_baSettingsSnapshot.isNull() || markCount != m_snapshotMarkCount) {
            // Null stands for having no baseline. Settings that serialise to nothing are stored as
            // an empty array that is not null, or each tick would take the baseline again and a
            // later change would go unnoticed.
            m_baSettingsSnapshot = now.isNull() ? QByteArray("") : now;
            m_snapshotMarkCount = markCount;
        } else if (now != m_baSettingsSnapshot) {
            // The baseline moves along with the change, so each change is announced once and not
            // again at every tick.
            m_baSettingsSnapshot = now;
            emit sig_DataChange();
        }
    }

    if (m_fResetRequested) {
        // A requested reset uses up this tick; the device check waits for the next one.
        for (int i = 0; i < qMin(deviceCount, int(kPositions)); ++i)
            releaseDeviceForReconnect(i);
        m_pCapture->setVMIndex(int(deviceSlot[0]));
        m_fResetRequested = false;
    } else if (!(mainWindow && mainWindow->fileBusy)) {
        // Skipped while the main window has a file job, so devices are neither dropped nor
        // reconnected under it.
        watchDevices();
        updateDeviceStatus();
        if (m_fToolbarLocked) {
            toolBar->setEnabled(true);
            m_fToolbarLocked = false;
        }
    }
    m_tmDeviceWatch->start(1000);
}

// Polls each held slot and gives up one whose device has gone, keeping its serial number. A later
// tick finds the slot empty and the serial known, and tries to reconnect. So a lost device takes
// at least two ticks to come back, and longer if its capture has to end first.
void LaSubWindow::watchDevices() {
    for (int i = qMin(deviceCount, int(kPositions)) - 1; i >= 0; --i) {
        quint32& slot = deviceSlot[i];
        if (slot < kNoDevice) {
            const int code = callPaIsConnectDev(int(slot));
            if (code >= 0)
                continue;
            // Every negative code leads to the device being given up, but -4 alone does not ask
            // for a stop of the capture first.
            if (code != -4)
                onStopCapture();
            // The controller reads the end of the stopped transfer from the
            // slot; it is given up at the next tick.
            if (m_pCapture->isRunning())
                continue;
            // The serial is noted before the slot is cleared, since the reconnect branch below
            // depends on it.
            setReconnectSerial(i, deviceSerial[i]);
            callLaStop(int(slot));
            disconnectDeviceSlot(int(slot), 1);
            slot = kNoDevice;
        } else if (!reconnectSerial[i].isEmpty()) {
            // The slot and serial are passed by address for the reconnect to fill in. The protocol
            // is chosen only after a successful reconnect, and if that choice returns zero the
            // runtime is unbound and bound again.
            if (reconnectDevice(i, &slot, &deviceSerial[i], false, false) &&
                !selectDeviceProtocol(int(slot), quint32(protocolCode))) {
                unbindDeviceRuntime();
                bindDeviceRuntime();
            }
        }
    }
}

void LaSubWindow::updateDeviceStatus() {
    // Position 0 stands for the whole window: devices at other positions do not make it count as
    // connected.
    const bool on = deviceSlot[0] < kNoDevice && usbConnection != 0;
    updateConnectionStatus(on, false, 0);
    toolBar->refreshForDevice(on ? usbConnection : 0, false);
}

void LaSubWindow::onRequestResetDevice() {
    // The devices are released by the next onStatusTimer tick and not here, so the release cannot
    // cut into a device call of the tick.
    m_fResetRequested = true;
}

void LaSubWindow::onConnectDevice() {
    {
        // The inner block destroys the dialog before the devices are queried again below.
        PADeviceDlg dlg(false, mdiFrame() ? static_cast<QWidget*>(mdiFrame()) : this);
        dlg.exec();
    }
    m_pCapture->setVMIndex(int(deviceSlot[0]));
    const int channels = getDevicePortCount(0) * getChannelsPerPort(0);
    const int pods = getDevicePortCount(0);
    const int model = queryModelCode(0);
    // The last argument is true for model codes 500 to 554, both included. applyDeviceCapabilities
    // makes the same test, so the two must be changed together.
    waveform->setDeviceInfo(channels, pods, model >= 500 && model <= 554);
    channelCount = channels;
    podCount = pods;
    lastConnectionState = -1;
    updateDeviceStatus();
    updateModelCode(deviceSlot[0] != kNoDevice);
    toolBar->refreshForDevice(usbConnection, true);
}

bool LaSubWindow::applyDeviceCapabilities() {
    m_pCapture->setVMIndex(int(deviceSlot[0]));
    const int ports = getDevicePortCount(0);
    const int perPort = getChannelsPerPort(0);
    const int devices = qMax(1, deviceCount);
    channelCount = ports * perPort * devices;
    podCount = ports;
    const int model = queryModelCode(0);
    waveform->setDeviceInfo(channelCount, podCount, model >= 500 && model <= 554);
    // Adding labels builds widgets, which Qt allows only on the GUI thread, so a call from a
    // worker leaves them out. Labels that are already there, such as those of a loaded file, are
    // kept.
    if (QThread::currentThread() == thread() && session->labels().count() == 0)
        addDefaultLabels();
    toolBar->on_DeviceTypeChanged(channelCount, podCount);
    return true;
}

// Adds the first four channels of each device, stacked without gaps. With 4 ports of 16 channels,
// device 0 gives channels 0 to 3 and device 1 gives 64 to 67. With no device the rows of one are
// made.
void LaSubWindow::addDefaultLabels() {
    const int ports = getDevicePortCount(0);
    const int perPort = getChannelsPerPort(0);
    // A missing or tiny setting still gives rows 10 pixels high; a height of 0 would put all rows
    // on top of each other.
    const int height = qMax(10, getEnvSetting(0).toInt());
    int y = 0;
    for (int d = 0; d < qMax(1, deviceCount); ++d) {
        for (int k = 0; k < 4; ++k) {
            CHINFO row;
            // Each pass zeroes, fills, hands over and frees its row, so no row's contents leak
            // into the next.
            zeroChInfo(row);
            initChannelLabel(row, d * ports * perPort + k, height);
            waveform->addPendingRow(row, QRect(0, y, waveform->mapping().iLabelWidth, height));
            freeChInfo(row);
            y += height;
        }
    }
    // The rows are only pending until now; one rebuild after the loop replaces a rebuild for each
    // row.
    waveform->rebuildLabelWidgets(false);
}

void LaSubWindow::on_ChActivityTimer() {
    // The devices are left alone while a capture, a save or a modal dialog may be using them. The
    // timer is not stopped on this path, so the next second tries again.
    if (!getEnvSetting(kEnvShowChannelActivity).toBool() || m_fCapturing || saving || !holdsDevices ||
        QApplication::activeModalWidget() || deviceSerial[0].isEmpty())
        return;
    m_tmChActivity->stop();
    // Applied before reading, so the activity is judged by the thresholds now set.
    m_pCapture->applyThresholds();
    const int perDevice = getDevicePortCount(0) * getChannelsPerPort(0);
    quint64 zero[2] = {0, 0}, one[2] = {0, 0};
    for (int d = 0; d < qMin(deviceCount, int(kPositions)); ++d) {
        unsigned char bits[32] = {};
        // 32 bytes hold 128 channels at two bits each. An empty position or a failed read is
        // passed over, and its channels show no activity.
        if (deviceSlot[d] >= kNoDevice || !callLaGetChActivity(int(deviceSlot[d]), bits, 128))
            continue;
        for (int k = 0; k < 128; ++k) {
            // Four channels share a byte: channel 5 is in byte 1, shifted by 2. Bit 0 of the pair
            // goes to the zero mask and bit 1 to the one mask, so a channel that toggled can be in
            // both.
            const int pair = (bits[k / 4] >> (2 * (k % 4))) & 3;
            // With 64 channels per device, pair 3 of device 1 is channel 67, which is bit 3 of the
            // second mask word. The masks end at 128 channels, hence the break.
            const int ch = d * perDevice + k;
            if (ch >= 128)
                break;
            const quint64 bit = quint64(1) << (ch % 64);
            if (pair & 1)
                zero[ch / 64] |= bit;
            if (pair & 2)
                one[ch / 64] |= bit;
        }
    }
    waveform->onUpdateChActivity(zero[0], zero[1], one[0], one[1]);
    m_tmChActivity->start(1000);
}

// ---- the other operations of the base ----

qint64 LaSubWindow::sampleRate() {
    return m_pCapture->currentSampleRate();
}

void LaSubWindow::applyEnvSettings(QList<int> changed) {
    for (int n : changed) {
        // The timer depends on setting 14 alone, but starting it again for 11 to 13 merely delays
        // the next poll, and the information columns need all four.
        if (n >= 11 && n <= 14) {
            if (getEnvSetting(kEnvShowChannelActivity).toBool())
                m_tmChActivity->start(1000);
            else
                m_tmChActivity->stop();
            waveform->applyInfoColumnSettings();
        } else if (n == kEnvCursorMeasRows) {
            m_pCursorMeas->applyRowCountSetting();
        } else if (n == kEnvFontsChanged) {
            waveform->userNotes().applyNoteFonts();
        }
    }
}

// Chooses file storage when the expected samples do not fit in free memory. Ten million samples of
// width 2 need 10 bytes each, about 95 MiB, so less free memory than that means files. The
// division truncates: a need below 1 MiB counts as 0 and stays in RAM.
void LaSubWindow::selectSampleStorage(int samples) {
    const qint64 freeMiB =
        mainWindow && mainWindow->memoryManager() ? mainWindow->memoryManager()->refresh() / 1024 : 0;
    // With no store yet, a record width of 2 is assumed.
    const quint64 width = session->sampleStore() ? session->sampleStore()->recordWidth : 2;
    const quint64 needMiB = quint64(qMax(0, samples)) * (width + 8) / (quint64(1) << 20);
    // A negative figure is raised to 0 before the cast; as an unsigned number it would look like
    // plenty of memory and choose RAM.
    waveform->setFileBackedStorage(quint64(qMax<qint64>(0, freeMiB)) < needMiB);
}

void LaSubWindow::unstackScope() {
    m_pCapture->unstackDso();
}

void LaSubWindow::clearData() {
    // Its rows index the samples about to go (a page giving up its data to
    // the swap file is still painted until another page covers it).
    if (m_pTransReport)
        m_pTransReport->reset();
    waveform->onClearWaveformEx();
}

void LaSubWindow::stopDecoding() {}
void LaSubWindow::releaseData() {}

bool LaSubWindow::exportReport(const SAVE_AS_OPTION&, int* status) {
    if (status)
        *status = 2; // "Data is empty"
    return false;
}

QString LaSubWindow::iconPath() {
    return QStringLiteral(":/icon/res/VAV_LARpt.png");
}

// This and the exports after it differ only in the kind they pass on: runWindowExport does the
// work, with cursors and flags handed over unchanged. The estimates further down do the same
// through estimateWindowExport.
bool LaSubWindow::exportTransitionText(const QString& file, int startCursor, int endCursor, int flags) {
    return runWindowExport(this, LaExportKind::TransitionText, file, startCursor, endCursor, flags);
}
bool LaSubWindow::exportSampleText(const QString& file, int startCursor, int endCursor, int flags) {
    return runWindowExport(this, LaExportKind::SampleText, file, startCursor, endCursor, flags);
}
bool LaSubWindow::exportVcd(const QString& file, int startCursor, int endCursor, int flags) {
    return runWindowExport(this, LaExportKind::Vcd, file, startCursor, endCursor, flags);
}
bool LaSubWindow::exportMatlab(const QString& file, int startCursor, int endCursor, int flags) {
    return runWindowExport(this, LaExportKind::Matlab, file, startCursor, endCursor, flags);
}
bool LaSubWindow::exportBinary(const QString& file, int startCursor, int endCursor, int flags) {
    return runWindowExport(this, LaExportKind::Binary, file, startCursor, endCursor, flags);
}
bool LaSubWindow::exportTransitionBinary(const QString& file, int startCursor, int endCursor, int flags,
                                         int width) {
    return runWindowExport(this, LaExportKind::TransitionBinary, file, startCursor, endCursor, flags, width);
}
qint64 LaSubWindow::estimateTransitionTextSize(int startCursor, int endCursor) {
    return estimateWindowExport(this, LaEstimateKind::TransitionText, startCursor, endCursor);
}
qint64 LaSubWindow::estimateSampleTextSize(int startCursor, int endCursor) {
    return estimateWindowExport(this, LaEstimateKind::SampleText, startCursor, endCursor);
}
qint64 LaSubWindow::estimateMatlabSize(int startCursor, int endCursor) {
    return estimateWindowExport(this, LaEstimateKind::Matlab, startCursor, endCursor);
}
qint64 LaSubWindow::estimateBinarySize(int startCursor, int endCursor) {
    return estimateWindowExport(this, LaEstimateKind::Binary, startCursor, endCursor);
}

void LaSubWindow::refreshOnActivation() {}

// True while any job may be reading or writing this window's data. onStatusTimer takes no settings
// snapshot during that time.
bool LaSubWindow::isBusy() {
    // A report save worker reads the report's model until its timer stops.
    return busy || m_fCapturing || session->isDecoding() || m_tmWorkerProgress->isActive();
}

TRIG* LaSubWindow::triggerSetting() {
    return m_pCapture->triggerBlockPointer();
}

// ---- events ----

bool LaSubWindow::event(QEvent* e) {
    // Switched on as a number, because the window's own event codes are not enumerators of
    // QEvent::Type. The first three are used up here; the refresh event goes on to the base after
    // the pending layout has been applied.
    switch (int(e->type())) {
    case kEventZoomRefresh:
        onUpdateZoomWindow(int(m_i64ZoomSel));
        return true;
    case kEventCustomReport:
        // Posted after the decodes of a capture or a load have started.
        if (m_pCustRpt->hasColumns())
            m_pCustRpt->startReport(m_pCustView);
        return true;
    case kEventRepeatStep:
        repeatStep();
        return true;
    case kRefreshEventType:
        applyPendingLayout();
        return VirtualSubWindow::event(e);
    default:
        return VirtualSubWindow::event(e);
    }
}

void LaSubWindow::keyPressEvent(QKeyEvent* e) {
    // Tested before the switch, as Ctrl+F needs the modifier while F3 works with any.
    if (e->key() == Qt::Key_F3 || (e->key() == Qt::Key_F && (e->modifiers() & Qt::ControlModifier))) {
        m_pSearch->focusSearchText();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        // Ends a repeated run as well, since this is the stop that clears m_fRepeat.
        onStopCapture();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the tool bar locked the key is not used, and falls through to the ignore below.
        if (!m_fToolbarLocked) {
            toolBar->handleEnterKey();
            setFocus();
            return;
        }
        break;
    default:
        break;
    }
    // An ignored key event is passed on by Qt to the parent widget, so shortcuts further up still
    // work.
    e->ignore();
}

void LaSubWindow::onRedirKeyEvent(QEvent* pEvent) {
    // The type test is what makes the cast valid; other events, key releases among them, are
    // dropped.
    if (pEvent && (pEvent->type() == QEvent::KeyPress))
        keyPressEvent(static_cast<QKeyEvent*>(pEvent));
}

// The stretch factors share out only the room beyond the panes' hints, which
// leaves a new page's report two rows: the first real size gives the report
// two fifths. A stored layout replaces it once it is applied.
void LaSubWindow::giveFirstSplit() {
    // Called on each show and resize until the splitter has a real size. Below 300 pixels it waits
    // for a later call instead of fixing a split from a provisional height.
    if (m_fFirstSplitDone || !isVisible() || !m_pSplitter || m_pSplitter->height() < 300)
        return;
    // Set once, so later resizes keep the split that the user or a stored layout has chosen.
    m_fFirstSplitDone = true;
    const int h = m_pSplitter->height() - m_pSplitter->handleWidth();
    // A splitter 604 high with a handle of 4 leaves 600: 360 for the view and 240 for the report.
    // Subtracting the second share from the whole loses no pixel to rounding.
    m_pSplitter->setSizes({h - h * 2 / 5, h * 2 / 5});
}

void LaSubWindow::showEvent(QShowEvent* e) {
    VirtualSubWindow::showEvent(e);
    giveFirstSplit();
}

void LaSubWindow::resizeEvent(QResizeEvent* e) {
    VirtualSubWindow::resizeEvent(e);
    giveFirstSplit();
    // Posted, so the zoom window is refreshed after this resize has been dealt with.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventZoomRefresh)));
}

// The icon-only buttons of the report pane and the status bar say what they do.
void LaSubWindow::applyButtonTips() {
    m_pTransReportBtn->setToolTip(tr("Transition Report"));
    m_pDecodeRptBtn->setToolTip(tr("Bus Decode Report"));
    m_pMeasRptBtn->setToolTip(tr("Measurement Report"));
    m_pTimingMeasBtn->setToolTip(tr("Timing Measurement"));
    m_pGotoBtn->setToolTip(tr("Go to Row"));
    m_pCancelButton->setToolTip(tr("Stop"));
}

void LaSubWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    setWindowTitle(tr("LA Report"));
    m_pRefreshDecodeBtn->setToolTip(tr("Refresh Bus Decode"));
    applyButtonTips();
    const QList<QAction*> actions = m_pTransRptMenu->actions();
    if (actions.size() == 2) {
        actions[0]->setText(tr("All Label"));
        actions[1]->setText(tr("Selected Label"));
    }
    retranslateToolbarAction();
    m_pSearch->retranslate();
    toolBar->retranslateTexts();
    waveform->retranslateTexts();
    // Repeats the last report to form its text in the new language. It passes through the whole
    // slot, so the other actions of that phase run again too.
    onCaptureProgress(m_dLastProgress, m_iLastPhase);
}

// Refuses to close while a job is at work, then stops captures and asks about saving. Only after
// that answer are the devices released, so a cancelled close keeps them.
void LaSubWindow::closeEvent(QCloseEvent* e) {
    // Not while the current window is busy, nor while a job works on this
    // one: a file job, or its report save worker, which reads the report's
    // model until it ends.
    if ((mainWindow && mainWindow->isCurrentSubWindowBusy()) || isHeldByJob() ||
        m_tmWorkerProgress->isActive()) {
        e->ignore();
        return;
    }
    // Set before the stop, because onFinishedCapture reads it to tell the view that the window is
    // closing. It is taken back if the user cancels.
    m_fClosing = true;
    m_tmDeviceWatch->stop();
    for (int i = 0; i < qMin(deviceCount, int(kPositions)); ++i)
        m_pCapture->stopCapture();
    if (!askSaveOnClose()) {
        m_fClosing = false;
        e->ignore();
        return;
    }
    if (mainWindow)
        emit mainWindow->sig_SubWinClose();
    // The protocols are reset while the slot number is still valid, then the device is
    // disconnected. Marking the slot empty keeps later code from using or releasing it a second
    // time.
    for (quint32& slot : deviceSlot) {
        if (slot >= kNoDevice)
            continue;
        if (mainWindow)
            mainWindow->resetUnusedDeviceProtocols(this, slot);
        disconnectDeviceSlot(int(slot), 0);
        slot = kNoDevice;
    }
    if (mainWindow && mainWindow->memoryManager())
        mainWindow->memoryManager()->refresh();
    // From here on the view's signals no longer reach the controller or this window, both of which
    // are about to go.
    waveform->blockSignals(true);
    e->accept();
}
