/*
 * Builds the protocol analyzer window, handles its events and takes it down again. The constructor
 * creates the form, the tables and the session before the parts, which get the window pointer and
 * work on its members, and then connects the tool bar, timers, waveform and docks. Events pass
 * through the filter and handlers, which steer table scrolling, the save button's place and the
 * translated texts. Closing first ends a running capture, then asks about saving, and only then
 * releases waveform, devices and protocol parts. The destructor frees the rest, but leaves session
 * and models alone if the capture worker has not ended.
 */
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowCaptureControl.h"
#include "windows/pa/PASubWindowChart.h"
#include "windows/pa/PASubWindowFileBody.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowHints.h"
#include "windows/pa/PASubWindowPacketSave.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowSearch.h"
#include "windows/pa/PASubWindowStatistics.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "windows/pa/PASubWindowWaveform.h"
#include "widgets/pa/chart/VqGraphicContainer.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAProtocolModules.h"
#include "platform/devrt/VqLARun.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"
#include "ui_PA_Report.h"

#include <QCloseEvent>
#include <QtEndian>
#include <cstring>
#include <vector>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// Number of the custom event that makes event() restore the saved dock layout. It lies above
// QEvent::User (1000), so it does not collide with Qt's own types.
constexpr int kRestoreEvent = 1007;
constexpr int kShowStatisticsOnStartup = 26;
const char kFramedStyle[] = "border:1px solid grey; border-radius: 5px";
const char kGreenStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";
const char kOrangeStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kBarStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(153, 204, 255);";
} // namespace

PASubWindow::PASubWindow(MainWindowServices* parent) : VirtualSubWindow(parent) {
    paRegisterProtocolModules();
    // 1. Members and their start values.
    protocolCode = 100;
    // -1 cannot be a real width or height, so it can stand for a size not yet known.
    for (int i = 0; i < 16; ++i)
        m_dockWidth[i] = m_dockHeight[i] = -1;
    m_ui = new Ui::PASubWindow;

    // 2. The form, without the context-help button.
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // 3. The two tables.
    m_modelsPart = new PASubWindowModels(this);
    m_modelsPart->setReportViews(m_ui->tableView, m_ui->tableView_2);
    for (QTableView* view : m_pTableView) {
        view->horizontalHeader()->setFont(QFont(QStringLiteral("Courier"), 10));
        view->horizontalHeader()->setMinimumHeight(25);
        // Key presses arrive at the view and mouse movement in and out at its viewport as well, so
        // eventFilter is installed on both.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->horizontalHeader()->setToolTip(QStringLiteral("headers"));
    }
    m_ui->tableView->setCornerButtonEnabled(true);

    // 4. Tool-bar area and kind; the protocol instance.
    toolBarCompanion = m_ui->toolBar;
    fileKind = 2;
    // The session has to exist before the lines below that use its instance and connect to it.
    m_session = new PACaptureSession;
    m_searchPart = new PASubWindowSearch(this);
    m_statPart = new PASubWindowStatistics(this);
    m_capturePart = new PASubWindowCaptureControl(this);
    m_chartPart = new PASubWindowChart(this);
    m_statusBarPart = new PASubWindowStatusBar(this);
    m_hintsPart = new PASubWindowHints(this);
    m_resultsPart = new PASubWindowResults(this);
    m_filterPart = new PASubWindowFilter(this);
    m_fileBodyPart = new PASubWindowFileBody(this);
    m_reportExportPart = new PASubWindowReportExport(this);
    m_packetSavePart = new PASubWindowPacketSave(this);
    m_waveformPart = new PASubWindowWaveform(this);
    // The callback reaches through the window to the filter part, so it is set after that part
    // exists. The destructor has to remove it when the session outlives the window.
    m_session->instance()->partsFreeing = [this] { m_filterPart->onProtocolPartsFreeing(); };

    // 5. Detail links stay in the window; their handling belongs to the detail panel.
    for (QTextBrowser* browser : {m_ui->detailEdit2, m_ui->detialEdit}) {
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
    }

    // 6. Models, buffers, tool bar and timers.
    m_modelsPart->createReportModels(nullptr);
    m_capturePart->connectSession();
    m_modelsPart->createFilterModels();
    m_pSpareChart = new VqGraphicContainer(this);
    m_pSpareChart->hide();
    // Asks the capture part at the time of the call whether the feeder could be detached. The
    // destructor replaces this answer with the result of the session's shutdown.
    m_pSpareChart->setFeederDetach([this] { return m_capturePart->detachChartFeeder(); });
    toolBar = new LaToolBar(this);
    m_pUIRefreshTimer = new QTimer(this);
    // Only the interval is set here; the timer is not started yet. The same holds for the status
    // timer, which startStatusTimer starts.
    m_pUIRefreshTimer->setInterval(500);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    // The loop variable is a reference to the pointer, so the new timers are stored in the array
    // itself.
    for (QTimer*& t : m_pHintTimer)
        t = new QTimer(this);

    // 7. Status bar, then the tool bar.
    m_statusBarPart->buildStatusBar();
    wireToolBar();

    // 8. Connections of the window.
    connect(m_statusTimer, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
    connect(m_pUIRefreshTimer, &QTimer::timeout, m_modelsPart, &PASubWindowModels::UpdateDataModelUI);
    // The direct connection runs the stop check in the emitting thread, before the emit returns.
    connect(this, &VirtualSubWindow::sig_StopCapture, this, qOverload<bool>(&PASubWindow::onCaptureStopCheck),
            Qt::DirectConnection);
    connect(this, &PASubWindow::sig_UpdateStatusBar, m_statusBarPart, &PASubWindowStatusBar::UpdateStatusBar);
    // The window can be built without a main window, so mainWindow is checked wherever it is used.
    if (mainWindow)
        connect(this, &PASubWindow::sig_ConvertLaSave, mainWindow, &MainWindowServices::onCvtToLA_triggered);
    connect(m_ui->splitter, &QSplitter::splitterMoved, this, &PASubWindow::on_splitterMoved);
    connect(this, &PASubWindow::sig_SetEnableCaptureBtn, this, &PASubWindow::OnSetEnableCaptureBtn);

    // 9. The included waveform.
    // The waveform's session is the window's, at the protocol's sample rate;
    // the view goes first (the destructor), the session with the window.
    m_pWaveSession = new LaCaptureSession(this);
    // A function instead of a number: the rate is worked out when it is asked for, so a later
    // change of settings is followed.
    m_pWaveSession->setCaptureRate([this] { return sampleRate(); });
    m_pWaveform = new WaveformArea(true, 16, 1, m_ui->waveArea, *m_pWaveSession);
    m_ui->waveArea->layout()->addWidget(m_pWaveform);
    connect(toolBar, &LaToolBar::sigDelCursor_clicked, m_pWaveform, &WaveformArea::onDelCursor);
    connect(toolBar, &LaToolBar::sigAddCursor_clicked, m_pWaveform, &WaveformArea::onAddNewCursor);
    m_pCursorMeas = new LaCursorMeas(m_ui->statusBar);
    m_ui->statusBar->addPermanentWidget(m_pCursorMeas, 0);
    connect(toolBar, &LaToolBar::sig_MoveToAction, m_pWaveform, &WaveformArea::onMoveToAction);
    connect(m_pWaveform, &WaveformArea::sig_CursorUpdate, m_pCursorMeas, &LaCursorMeas::onCursorUpdate);
    connect(m_pWaveform, &WaveformArea::sig_CursorUpdate, toolBar, &LaToolBar::on_CursorUpdate);
    connect(m_pWaveform, &WaveformArea::sig_CursorMoved, m_pCursorMeas, &LaCursorMeas::onCursorMoved);
    // The cursor display and the tool bar get the present cursor state by hand, because the
    // signals connected above report later changes only.
    m_pCursorMeas->onCursorUpdate(&m_pWaveform->session().cursorInfo);
    toolBar->on_CursorUpdate(&m_pWaveform->session().cursorInfo);
    connect(m_waveformPart, &PASubWindowWaveform::ChannelLabelChanged, m_pWaveform, &WaveformArea::onLabelChangedEx);
    connect(toolBar, &LaToolBar::sig_bnIncludeWavefrom, m_waveformPart, &PASubWindowWaveform::on_IncludeWavefrom);

    // 10. Docks.
    tabifyDockWidget(m_ui->detailWidget, m_ui->detailWidget2);
    tabifyDockWidget(m_ui->detailWidget, m_ui->navigatorWidget);
    tabifyDockWidget(m_ui->detailWidget, m_ui->filterWidget);
    m_ui->detailWidget2->hide();
    // Tabbing places docks on top of each other; raising this one puts it in front of those tabbed
    // after it.
    m_ui->detailWidget->raise();
    m_resultsPart->setupResultWindows();

    // 12. The navigator's save button.
    m_pNavSaveBtn = new QToolButton(m_ui->navTreeWidget);
    m_pNavSaveBtn->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_Save.png")));
    m_pNavSaveBtn->setToolTip(tr("Save"));
    placeNavSaveButton();
    m_pNavSaveBtn->show();
    // The save button floats over the tree without a layout, so resizes of these two widgets must
    // be caught to move it along.
    m_ui->navigatorWidget->installEventFilter(this);
    m_ui->statTreeWidget->installEventFilter(this);

    // What the stop dialog's thread reads: the capture state's atomics.
    stopProbe.hasWorker = [this] { return m_session->hasWorker(); };
    stopProbe.isRunning = [this] {
        // The capture counts as running only until the stop deadline, even if the session still
        // reports it as running.
        return m_session->isRunning() && QDateTime::currentMSecsSinceEpoch() < m_stopDeadlineMs.load();
    };
    stopProbe.decodeWanted = [this] { return m_fDecodeWanted.load(); };
    stopProbe.awaitsWaveform = [this] {
        const cSampleStore* store = m_pWaveform ? m_pWaveform->sampleStore() : nullptr;
        // The capture thread fills the store: its flag, not its lists.
        return m_fDecodeWanted.load() && m_session->hasWorker() && store && !storeHasCapturedSample(store);
    };

    // 13. The display range of the navigator.
    m_ui->rangeStartEdit->setValidator(new QIntValidator(0, 2147483647, this));
    // Limits typing to digits that fit an int. An emptied edit still reaches rangeChanged, so the
    // handler has to parse the text itself.
    m_ui->rangeEndEdit->setValidator(new QIntValidator(0, 2147483647, this));
    m_ui->enableRangeCheckBox->setText(tr("Display range"));
    m_ui->rangeStartEdit->setPlaceholderText(tr("start of line"));
    m_ui->rangeEndEdit->setPlaceholderText(tr("end of line"));
    setupPanels();
    // The waveform button and pane start as the protocol's mode 0 has them.
    m_waveformPart->SetFWID(uint(protocolCode), false);
}

// The order matters: first whatever reads the data stops, then the signals are cut, then the
// worker is asked to end. Its answer decides who keeps the buffers.
PASubWindow::~PASubWindow() {
    m_searchPart->stop();
    // closeEvent may already have deleted the waveform and set the pointer to null; a window
    // destroyed without being closed still has it.
    if (m_pWaveform) {
        m_pWaveform->onForceStopDecode();
        delete m_pWaveform;
        m_pWaveform = nullptr;
    }
    m_modelsPart->deleteFilterModels();
    // A worker still running must not call into a window that is gone; one
    // that does not end in time keeps the session it writes to.
    disconnect(m_session, nullptr, this, nullptr);
    disconnect(m_session, nullptr, m_capturePart, nullptr);
    // Waits up to stopWaitMs. The result decides about the chart series, the models and the
    // session below.
    const bool workerEnded = m_session->shutdown(stopWaitMs);
    // The chart's series go with the window unless a worker still feeds them.
    for (VqGraphicContainer* c : {m_pChart, m_pSpareChart})
        if (c) {
            // The chart learns from this whether its feeder is gone. It must be set before the
            // delete, which is when the answer is needed.
            c->setFeederDetach([workerEnded] { return workerEnded; });
            delete c;
        }
    m_pChart = m_pSpareChart = nullptr;
    if (workerEnded) {
        delete m_pModel[1];
        delete m_pModel[0];
        delete m_session;
    } else {
        // The session lives on here, so the callback that holds the window pointer is taken out of
        // it. The models and the session are deliberately not deleted, as the worker may still
        // write to them.
        m_session->instance()->partsFreeing = nullptr;
        qWarning("PA window closed while its capture worker did not end; its buffers are left to it");
    }
    delete toolBar;
    toolBar = nullptr;
    delete m_pNavSaveBtn;
    m_pNavSaveBtn = nullptr;
    delete m_ui;
    // eventFilter and changeEvent test this pointer, so late events no longer touch the deleted
    // form.
    m_ui = nullptr;
}

// Widgets appear from left to right in the order they are added, so the sequence of calls below is
// the layout.
void PASubWindowStatusBar::buildStatusBar() {
    QStatusBar* bar = w->m_ui->statusBar;
    auto label = [&](const QString& text, const char* style) {
        auto* l = new QLabel(text, bar);
        l->setStyleSheet(QLatin1String(style));
        bar->addWidget(l);
        return l;
    };
    // Makes a bar for 0 to 100 that takes its place in the row but starts hidden.
    auto progress = [&] {
        auto* p = new QProgressBar(bar);
        p->setRange(0, 100);
        p->setFixedWidth(150);
        p->setStyleSheet(QLatin1String(kBarStyle));
        bar->addWidget(p);
        p->hide();
        return p;
    };
    w->m_pPacketLabel = label(QStringLiteral("Packet:---"), kGreenStyle);
    w->statusLabel = label(QStringLiteral("------"), kFramedStyle);
    w->m_pProtocolLabel = label(QStringLiteral("------"), kOrangeStyle);
    w->m_pTimeLabel = label(QStringLiteral("---/---"), kFramedStyle);
    w->m_pMemoryBar = progress();
    w->m_pSpareBar = progress();
    w->serialLabel = label(QStringLiteral("------"), kFramedStyle);
    w->m_pSearchLabel = label(QString(), kGreenStyle);
    w->m_pSearchLabel->hide();
    w->m_pHideItemsBar = progress();
}

// Needs the packet-save and waveform parts, which some buttons are connected to directly, so it
// runs after they are created.
void PASubWindow::wireToolBar() {
    toolBar->setWindowKind(true);
    m_ui->toolBar->addWidget(toolBar);
    m_ui->toolBar->setFixedHeight(toolBar->sizeHint().height());
    m_ui->toolBar->setSizePolicy(QSizePolicy::Expanding, m_ui->toolBar->sizePolicy().verticalPolicy());
    toolBar->show();

    connect(toolBar, &LaToolBar::sig_bnPaProtocol_clicked, this, &PASubWindow::onProtocolSetting);
    connect(toolBar, &LaToolBar::sig_bnStartCapture_clicked, this, &PASubWindow::onCaptureStart);
    // Picks the version without arguments; the constructor connects sig_StopCapture to the one
    // taking a bool.
    connect(toolBar, &LaToolBar::sig_bnStopCapture_clicked, this,
            qOverload<>(&PASubWindow::onCaptureStopCheck));
    connect(toolBar, &LaToolBar::sig_bnPaMemory_clicked, this, &PASubWindow::onMemorySetting);
    connect(toolBar, &LaToolBar::sig_bnConnectDevice_clicked, this, &PASubWindow::onConnectDevice);
    connect(toolBar, &LaToolBar::sig_bnSavePCAP_clicked, m_packetSavePart, &PASubWindowPacketSave::save);
    connectToolBarCommands(toolBar);
    connect(toolBar, &LaToolBar::sig_bnCvtToLa_clicked, m_waveformPart, &PASubWindowWaveform::On_ConvertLaSave);
}

// Puts the button 6 pixels from the tree's lower right corner. In a 300 by 200 tree a 24 by 24
// button goes to 270, 170; a visible scroll bar 16 pixels high lifts it to 154.
void PASubWindow::placeNavSaveButton() {
    // Resizes can arrive before the constructor has made the button.
    if (!m_pNavSaveBtn)
        return;
    QTreeWidget* tree = m_ui->navTreeWidget;
    int x = tree->width() - m_pNavSaveBtn->width() - 6;
    int y = tree->height() - m_pNavSaveBtn->height() - 6;
    if (tree->horizontalScrollBar()->isVisible())
        y -= tree->horizontalScrollBar()->height();
    m_pNavSaveBtn->move(x, y);
}

void PASubWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    placeNavSaveButton();
}

void PASubWindow::on_splitterMoved(int, int) {
    placeNavSaveButton();
}

void PASubWindow::keyPressEvent(QKeyEvent* e) {
    // Modifiers are not looked at, so F alone and Ctrl+F both ask for the search focus. The key is
    // still passed on to the base class.
    if (e->key() == Qt::Key_F && toolBar)
        emit toolBar->sig_setSearchFocus();
    QMainWindow::keyPressEvent(e);
}

bool PASubWindow::event(QEvent* e) {
    if (e->type() == QEvent::Type(kRestoreEvent)) {
        // The main window stays where the user has it: the geometry a file
        // keeps is the saving main window's, not this page's.
        if (!m_stateBytes.isEmpty())
            restoreState(m_stateBytes, 0);
        return true;
    }
    return QMainWindow::event(e);
}

// Serves two groups of widgets: the navigator dock and statistics tree, watched only for resizing,
// and the two tables with their viewports.
bool PASubWindow::eventFilter(QObject* watched, QEvent* e) {
    if (!m_ui)
        return false;
    // These widgets must leave here, or their key and mouse events would be applied to the current
    // table.
    if (watched == m_ui->navigatorWidget || watched == m_ui->statTreeWidget) {
        if (e->type() == QEvent::Resize)
            placeNavSaveButton();
        return QMainWindow::eventFilter(watched, e);
    }
    QTableView* view = currentTableView();
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(e);
        QScrollBar* bar = view->verticalScrollBar();
        switch (key->key()) {
        case Qt::Key_Home:
            view->scrollToTop();
            // Moving away from the end by Home, an arrow or a page key clears the current table's
            // follow flag. End leaves the flag as it is.
            m_fFollowLatest[m_iCurrTable & 1] = false;
            return true;
        case Qt::Key_End:
            view->scrollToBottom();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Scrolling with the bar can leave the current row out of sight, so it is brought back
            // before the key moves it. With the bar at 100 and a page of 20, row 5 sets the bar to
            // 5 and row 150 sets it to 130; row 110 changes nothing.
            const int row = view->currentIndex().row();
            if (row >= 0) {
                if (row < bar->value())
                    bar->setValue(row);
                else if (row > bar->value() + bar->pageStep())
                    bar->setValue(row - bar->pageStep());
            }
            // The table still moves its current row.
            m_fFollowLatest[m_iCurrTable & 1] = false;
            break;
        }
        default:
            break;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::WindowActivate:
        // Mouse tracking is turned on only while this window is active, and Leave turns it off
        // again.
        if (isActiveWindow())
            view->setMouseTracking(true);
        return true;
    case QEvent::Leave:
        view->setMouseTracking(false);
        return true;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void PASubWindow::startStatusTimer() {
    m_statusTimer->start(1000);
}

void PASubWindow::stopStatusTimer() {
    m_statusTimer->stop();
}

// Slashes are unified first, so that the last section is the bare file name: "C:/logs/a.dat" with
// changes becomes "Protocol Analyzer-a.dat*". An unchanged file gets a space in place of the star.
QString PASubWindow::titleText() {
    QString name = fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    name = name.section(QLatin1Char('\\'), -1);
    return QStringLiteral("%1-%2%3").arg(tr("Protocol Analyzer"), name,
                                         modified ? QStringLiteral("*") : QStringLiteral(" "));
}

bool PASubWindow::exportReport(const SAVE_AS_OPTION&, int*) {
    return false;
}

QString PASubWindow::iconPath() {
    return QStringLiteral(":/icon/res/VAV_PARpt.png");
}

// Copies the current protocol's parameter block and returns the number of bytes copied, cut to the
// capacity. 0 means there was nothing to copy, and the buffer is then untouched.
int PASubWindow::settingsBlock(char* buffer, int capacity) {
    if (!buffer || capacity <= 0 || !m_session->settings())
        return 0;
    const void* blob = m_session->settings()->paramBlob(protocolCode);
    const int size = qMin(m_session->settings()->paramSize(protocolCode), capacity);
    if (!blob || size <= 0)
        return 0;
    std::memcpy(buffer, blob, size_t(size));
    return size;
}

// Collects the settings from the raw parameter block and the channel list from the protocol
// instance. out must not be null, as it is overwritten at once.
bool PASubWindow::getCaptureSettings(PAConvertSettings* out) {
    *out = PAConvertSettings();
    out->protocolCode = protocolCode;
    out->paSettingsLength = settingsBlock(out->paSettings.data(), int(out->paSettings.size()));
    const auto* b = reinterpret_cast<const uchar*>(out->paSettings.data());
    const int n = out->paSettingsLength;
    // Each field is read only if the block reaches its last byte; a shorter block leaves the
    // default. A block of 12 bytes gives port flag and threshold, but no sample rate, which ends
    // at byte 23.
    if (n > 8)
        out->portFlag = b[8] != 0;
    // Read as little-endian whatever the host's byte order, and without needing an aligned
    // address.
    if (n >= 12)
        out->threshold = qFromLittleEndian<quint16>(b + 10);
    if (n >= 24)
        out->sampleRate = qint64(qFromLittleEndian<quint64>(b + 16));
    if (n >= 28)
        out->dataRate = qFromLittleEndian<quint32>(b + 24);

    // The first descriptor's channel entries (from byte 132) come preset to
    // "none", so a module that fills fewer leaves the list ended.
    std::vector<uchar> d(8192, 0);
    // 256 bytes are 128 entries of 16 bits. They end at byte 388, exactly where the channel count
    // is read below.
    std::memset(d.data() + 132, 0xFF, 256);
    if (m_session->instance())
        m_session->instance()->getLADecodeSettings(d.data(), unsigned(d.size()), nullptr, nullptr);
    // Modules that zero their unused entries give the channel count at 388.
    const int count = qFromLittleEndian<quint16>(d.data() + 388);
    // A count of 4 limits the reading to 4 entries, so zeroed unused ones are not taken for
    // channel 0. With 0, or with 128 and more, up to 128 entries are read until a 0xFFFF ends the
    // list.
    const int limit = count > 0 && count < 128 ? count : 128;
    int k = 0;
    for (; k < limit; ++k) {
        const quint16 ch = qFromLittleEndian<quint16>(d.data() + 132 + 2 * k);
        if (ch == 0xFFFF)
            break;
        out->channels[size_t(k)] = qint16(ch);
    }
    // Ends the list with -1. After a full list k is 128, so the array needs room for 129 entries.
    out->channels[size_t(k)] = -1;
    return true;
}

// A missing model counts as 0 rows, and a record count above INT_MAX is cut to it, since table
// rows are numbered with int.
int PASubWindow::reportRowCount(int report) const {
    PADataModel* m = reportModel(report);
    return m ? int(qMin<quint64>(m->recordCount(), quint64(INT_MAX))) : 0;
}

void PASubWindow::resumeAfterSaveAs() {}

void PASubWindow::onStopCapture(bool) {}

void PASubWindow::BreakBackgroundThread() {
    m_searchPart->interrupt();
}

void PASubWindow::setProtocolSettings(PAProtocolSettings* settings) {
    m_session->setSettings(settings);
}

// An override takes precedence over the main window's manager. Without either the result is null,
// which callers have to check.
cMemManager* PASubWindow::memoryManager() const {
    if (m_pMemOverride)
        return m_pMemOverride;
    return mainWindow ? mainWindow->memoryManager() : nullptr;
}

void PASubWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_ui)
        return;
    // retranslateUi puts back the texts of the form, so those the constructor set in code must be
    // set again after it.
    m_ui->retranslateUi(this);
    m_ui->enableRangeCheckBox->setText(tr("Display range"));
    m_ui->rangeStartEdit->setPlaceholderText(tr("start of line"));
    m_ui->rangeEndEdit->setPlaceholderText(tr("end of line"));
    retranslateToolbarAction();
    if (toolBar)
        toolBar->retranslateTexts();
    if (m_pWaveform)
        m_pWaveform->retranslateTexts();
    setWindowTitle(titleText());
}

void PASubWindow::closeEvent(QCloseEvent* event) {
    // 1. Not while the current window is busy.
    // Nor while this window waits for its capture to stop (the wait runs
    // the event loop, and the stop is still on the stack).
    // Nor while a file job still works on it.
    if ((mainWindow && mainWindow->isCurrentSubWindowBusy()) || m_capturePart->inStopSequence ||
        isHeldByJob()) {
        event->ignore();
        return;
    }
    // 2. Timers off for good.
    for (QTimer* t : {m_pHintTimer[0], m_pHintTimer[1], m_pUIRefreshTimer, m_statusTimer}) {
        t->stop();
        disconnect(t, &QTimer::timeout, nullptr, nullptr);
    }
    // 4. A running capture ends before the save question.
    if (m_session->hasWorker() || isCaptureThreadAlive()) {
        // Both the worker and the session are told to stop before the wait begins; otherwise it
        // would just run out its time.
        m_session->requestWorkerStop();
        m_session->setStopRequested(true);
        // The wait runs the event loop, so another close request can arrive meanwhile. This flag
        // makes the check at the top refuse it.
        m_capturePart->inStopSequence = true;
        const bool ended = m_capturePart->waitForThread(stopWaitMs, true);
        m_capturePart->inStopSequence = false;
        // A worker that does not end within stopWaitMs is given up, so closing cannot hang on it.
        // The session lets go of it in either case.
        if (!ended)
            m_capturePart->giveUpWorker();
        m_session->dropWorker();
        // The window may stay (Cancel below): it shows an ended capture.
        toolBar->setCaptureRunning(false);
        setCaptureEnabled(false, false, 0);
    }
    // 5. The save question.
    if (!askSaveOnClose()) {
        // Refusing here comes before the waveform and the devices are released, so the window can
        // stay open with its data.
        event->ignore();
        return;
    }
    // 6.-9.
    if (mainWindow)
        emit mainWindow->sig_SubWinClose();
    // The waveform goes while the form still exists, after its decoding has been stopped. The null
    // pointer keeps the destructor from deleting it twice.
    if (m_pWaveform) {
        m_pWaveform->onForceStopDecode();
        delete m_pWaveform;
        m_pWaveform = nullptr;
    }
    for (int i = 0; i < deviceCount && i < kPositions; ++i) {
        // A reference, so that marking the slot below changes the window's own table.
        quint32& slot = deviceSlot[i];
        // Values from kNoDevice upwards mean that this position holds no device.
        if (slot >= kNoDevice)
            continue;
        if (mainWindow)
            mainWindow->resetUnusedDeviceProtocols(this, slot);
        // The main window resets the device's protocols first, while the slot is still connected
        // and recorded here. Afterwards the entry is emptied, so the same device is not
        // disconnected a second time.
        disconnectDeviceSlot(int(slot), 0);
        slot = kNoDevice;
        deviceSerial[i].clear();
    }
    m_ui->detialEdit->clear();
    if (cMemManager* mm = memoryManager())
        mm->refresh();
    // The parts stay while a worker that was given up on may still use them.
    if (!isCaptureThreadAlive())
        m_session->instance()->releaseParts();
    event->accept();
}
