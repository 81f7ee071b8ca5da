// The PA window's report models: creation, wiring to the views and the
// protocol's decoder, the 500 ms table refresh and the status bar's packet,
// time, search and hide-items texts.
#include "engine/foundation/EnvSettings.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "windows/pa/PASubWindowChart.h"
#include "windows/pa/PASubWindowCaptureControl.h"
#include "windows/pa/PASubWindowSearch.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"

#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace {
// Each constant is a whole style sheet, because setStyleSheet replaces the previous sheet instead
// of adding to it. Border and radius are therefore repeated in every one, and a label changes
// state by swapping the complete string.
const char kGreen[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";
const char kOrange[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kPlain[] = "border:1px solid grey; border-radius: 5px";
const char kBlue[] = "border:1px solid grey; border-radius: 5px;background:rgb(153, 204, 255);";

// The names and format codes of a layout for a model's column information.
void columnInfoOf(const PAReportColumns* cols, QStringList* names, QList<int>* formats) {
    // A null layout adds nothing, so a caller without columns gets its lists back as they were.
    // Entries are appended, never replaced: a caller that reuses its lists has to clear them
    // first.
    for (int i = 0; cols && i < cols->count(); ++i) {
        // Zeroed anew for each column, so a shorter name carries no tail of the one before it, and
        // a name of up to 32 bytes is still terminated for fromUtf8.
        char name[33] = {};
        cols->entryName(i, name);
        *names << QString::fromUtf8(name);
        *formats << cols->entryFormat(i);
    }
}
} // namespace

// Only keeps the window and makes it the Qt parent, so this part is destroyed with it. The report
// models are made later, by createReportModels.
PASubWindowModels::PASubWindowModels(PASubWindow* window) : QObject(window), w(window) {}

// The first call creates both models; later calls only hand them the new instance. The model
// objects stay the same across protocol changes, so views and filter models that point at them
// remain valid. Model 0 stands for the pair in the test, since both are made together.
void PASubWindowModels::createReportModels(PAProtocolInstance* instance) {
    // The models read the session's lists under its lock. No Qt parent: a
    // worker that outlives the window keeps the session they read.
    if (!w->m_pModel[0]) {
        for (int t = 0; t < 2; ++t) {
            w->m_pModel[t] = new PADataModel(instance, nullptr, w->m_session->recordList(t), t);
            w->m_pModel[t]->setListMutex(w->m_session->listMutex());
        }
        // The flag tells a model whether the list is its own. Model 1 gets false while the session
        // shares one list between the tables, the same rule bindSecondaryList applies.
        w->m_pModel[0]->useKeptRecordList(w->m_session->recordList(0), true);
        w->m_pModel[1]->useKeptRecordList(w->m_session->recordList(1), !w->m_session->listsShared());
    } else {
        w->m_pModel[0]->setProtocolInstance(instance);
        w->m_pModel[1]->setProtocolInstance(instance);
    }
}

void PASubWindowModels::bindSecondaryList() {
    if (!w->m_pModel[0] || !w->m_pModel[1])
        return;
    // The model lets go of a list before the session frees it.
    if (w->m_fSingleList) {
        w->m_pModel[1]->useKeptRecordList(w->m_session->recordList(0), false);
        w->m_session->shareLists(true);
    } else {
        // The order is the reverse of the branch above: the session stops sharing first, so that
        // recordList(1) gives the list that is valid after the change.
        w->m_session->shareLists(false);
        w->m_pModel[1]->useKeptRecordList(w->m_session->recordList(1), true);
    }
}

void PASubWindowModels::setReportViews(QTableView* table0, QTableView* table1) {
    // Only stores the views; SetModel gives them their models. Either pointer may be null, and the
    // methods here test for that before using a view.
    w->m_pTableView[0] = table0;
    w->m_pTableView[1] = table1;
}

// Brings models, lists, columns, filters and views in line with the session's current instance.
// Without an instance the column information is left alone, but the filter models and views are
// still connected. In display mode 1 the chart is shown and the table wiring is skipped.
void PASubWindowModels::SetModel() {
    createReportModels(w->m_session->instance());
    // Has to come before the rows are reset and before bindSecondaryList, which can make the
    // session free a list the search might still refer to.
    w->m_searchPart->detachFromRecords();
    w->m_pModel[0]->resetRows();
    w->m_pModel[1]->resetRows();
    bindSecondaryList();
    if (!(w->m_iDisplayMode == 1)) {
        if (w->m_session->instance()) {
            QStringList names;
            QList<int> formats;
            columnInfoOf(w->m_session->instance()->mainColumns, &names, &formats);
            w->m_pModel[0]->setColumnInfo(names, formats);
            // From here on refreshTables compares the decoder's main layout with the copy kept
            // below and reapplies the columns when they differ.
            w->m_fFollowLayout = true;
            w->m_followedNames = names;
            w->m_followedFormats = formats;
            // Needed because columnInfoOf appends. The followed copies are separate values and
            // keep the main layout.
            names.clear();
            formats.clear();
            // A protocol without a secondary layout shows the main columns in table 1 as well.
            columnInfoOf(w->m_session->instance()->secondaryColumns
                             ? w->m_session->instance()->secondaryColumns
                             : w->m_session->instance()->mainColumns,
                         &names, &formats);
            w->m_pModel[1]->setColumnInfo(names, formats);
            w->m_pModel[0]->columnInfo();
            w->m_pModel[1]->columnInfo();
        }
        ResetFilterModel();
        // A view that already has the right model is skipped, because setModel would give it a new
        // selection model and lose the user's selection. While a file is loading, no view is
        // switched.
        for (int t = 0; t < 2; ++t)
            if (w->m_pTableView[t] && !w->m_fLoadingFile && w->m_pTableView[t]->model() != tableModel(t))
                w->m_pTableView[t]->setModel(tableModel(t));
        // Follows setModel because a header can only size columns that its view's model already
        // has.
        SetModelConnect();
        if (w->m_pChart) {
            w->m_pChart->hide();
            if (w->m_pTableView[0])
                w->m_pTableView[0]->show();
        }
    } else {
        w->m_chartPart->showChart();
    }
    w->connectViewSignals();
    refreshPcapExportState();
}

// Connects what surrounds the models: column widths, the filter dock, the worker's outputs, the
// decoder's record lists, the raw byte limit and the header highlight. It needs the models in
// place and can be repeated, since every step sets a state and none adds to one.
void PASubWindowModels::SetModelConnect() {
    PADataModel* m0 = w->m_pModel[0];
    if (!m0)
        return;
    const PAReportColumns* cols = w->m_session->instance() ? w->m_session->instance()->mainColumns : nullptr;
    for (int t = 0; t < 2; ++t) {
        QTableView* v = w->m_pTableView[t];
        if (!v || !cols)
            continue;
        for (int j = 0; j < cols->count(); ++j)
            v->setColumnWidth(j, cols->entryWidth(j));
    }
    // A protocol selected since the editors were made has freed their
    // filters: the dock takes the new protocol's editors, showing its filter.
    // Editors that are still current keep what the user has typed.
    if (!w->m_filterPart->filterEditorsCurrent() && w->m_session->instance()) {
        w->m_filterPart->ResetFilterSettings();
        emit w->m_filterPart->sig_FilterUpdate2UI();
        // The editors now show the protocol's own filter, which is not a user edit, so their
        // changed marks are cleared before the apply button is updated. qobject_cast yields null
        // for a missing editor or one of another type, and those are skipped.
        for (QWidget* editor : {w->m_filterPart->filterWidget(0), w->m_filterPart->filterWidget(1)})
            if (auto* e = qobject_cast<cCommonFilterDlg*>(editor))
                e->m_changed = false;
        w->m_filterPart->updateFilterApplyButton();
    }
    w->m_session->setWorkerOutputs(w->m_pWaveform ? w->m_pWaveform->sampleStore() : nullptr,
                                   w->m_pWaveform ? w->m_pWaveform->activityStore() : nullptr, true);
    // Each report appends to its table's list, both under model 0's mutex.
    if (w->m_session->instance() && w->m_session->instance()->decoder)
        w->m_session->instance()->decoder->setRecordLists(
            w->m_session->listMutex(), w->m_session->listMutex(), w->m_session->recordList(0),
            w->m_session->recordList(1));
    // The limit grows in steps of 8 and is at least 8 for a setting of 0 or more: a setting of 3
    // gives 3 * 8 + 8 = 32. Text that is not a number converts to 0 and gives 8.
    const int bytes = getEnvSetting(20).toInt() * 8 + 8;
    for (int t = 0; t < 2; ++t) {
        w->m_pModel[t]->setRawByteLimit(bytes);
        w->m_pModel[t]->resetModel();
        emit w->m_pModel[t]->UpdateUI();
        if (w->m_pTableView[t])
            w->m_pTableView[t]->setMouseTracking(true);
    }
    w->m_resultsPart->applyResultListColumns();
    w->m_searchPart->fillFieldList();
    // The current table's header is marked bold and blue; the empty sheet on the other one removes
    // a mark left from before.
    for (int t = 0; t < 2; ++t)
        if (w->m_pTableView[t])
            w->m_pTableView[t]->horizontalHeader()->setStyleSheet(
                t == w->m_iCurrTable
                    ? QStringLiteral("QHeaderView { font-weight:bold; color:rgb(0, 0, 220);}")
                    : QString());
    refreshPcapExportState();
}

void PASubWindowModels::startReportRefresh() {
    // Starting a QTimer that is already running restarts its interval, so a repeated call delays
    // the next refresh.
    if (w->m_pUIRefreshTimer)
        w->m_pUIRefreshTimer->start();
}

void PASubWindowModels::stopReportRefresh() {
    if (w->m_pUIRefreshTimer)
        w->m_pUIRefreshTimer->stop();
}

void PASubWindowModels::UpdateDataModelUI() {
    // Nothing is repainted while no new data is flagged. The flag is only read here, not cleared.
    if (w->dataDirty && w->m_pModel[0])
        refreshTables();
}

void PASubWindowModels::applyInstanceColumns() {
    if (!w->m_session->instance() || !w->m_pModel[0] || !w->m_pModel[1])
        return;
    for (int t = 0; t < 2; ++t) {
        const PAReportColumns* cols = t == 1 && w->m_session->instance()->secondaryColumns
                                          ? w->m_session->instance()->secondaryColumns
                                          : w->m_session->instance()->mainColumns;
        QStringList names;
        QList<int> formats;
        columnInfoOf(cols, &names, &formats);
        // Only the main layout is followed. Storing it here makes the next comparison in
        // refreshTables come out equal, so the columns are not reapplied on every refresh.
        if (t == 0) {
            w->m_followedNames = names;
            w->m_followedFormats = formats;
        }
        // Names and formats are set before resetModel, so that whatever reads the model again
        // after the reset finds the new layout.
        w->m_pModel[t]->setColumnInfo(names, formats);
        w->m_pModel[t]->columnInfo();
        w->m_pModel[t]->resetModel();
        if (w->m_pFilterModel[t])
            w->m_pFilterModel[t]->setColumnNames(names);
        // Widths come last, so they go to the columns of the new layout.
        if (QTableView* v = w->m_pTableView[t])
            for (int j = 0; cols && j < cols->count(); ++j)
                v->setColumnWidth(j, cols->entryWidth(j));
    }
    w->m_resultsPart->applyResultListColumns();
}

void PASubWindowModels::refreshTables() {
    // A decoder may take another layout when its capture starts (one with
    // an Error column): the tables show the columns its records fill.
    if (w->m_fFollowLayout && w->m_iDisplayMode == 0 && w->m_session->instance() &&
        w->m_session->instance()->mainColumns) {
        QStringList names;
        QList<int> formats;
        columnInfoOf(w->m_session->instance()->mainColumns, &names, &formats);
        if (names != w->m_followedNames || formats != w->m_followedFormats) {
            // Must run before applyInstanceColumns, which overwrites the followed names that
            // supply the old column index. Going from 8 to 9 columns moves the texts from index 6
            // to index 7, the last but one in each layout.
            w->m_session->moveInfoTexts(w->m_followedNames.size() - 2, names.size() - 2);
            applyInstanceColumns();
        }
    }
    for (int t = 0; t < 2; ++t) {
        PADataModel* m = w->m_pModel[t];
        if (!m)
            continue;
        // The order counts: the model announces its rows, then the view scrolls to the end, and
        // only then is the scroll position read for the visible range.
        emit m->UpdateUI();
        QTableView* v = w->m_pTableView[t];
        if (!v)
            continue;
        if (w->m_fFollowLatest[t])
            v->scrollToBottom();
        // With row-wise scrolling, the table view's default, the scroll bar's value is the first
        // visible row. A viewport of 610 pixels and rows of 20 give 30 rows; the cut-off one is
        // not counted. The test below prevents a division by zero.
        const int rowHeight = v->verticalHeader()->defaultSectionSize();
        if (rowHeight > 0)
            emit m->UpdateDisplayUI(v->verticalScrollBar()->value(), v->viewport()->height() / rowHeight);
    }
    updateHideRecordSize();
    emit w->sig_UpdateStatistics();
    refreshPcapExportState();
    refreshPacketCount();
}

void PASubWindowModels::refreshPacketCount() {
    // The packet box accepts the numbers of the rows the current table shows.
    if (w->toolBar) {
        QTableView* v = w->currentTableView();
        w->toolBar->setPacketCount(v && v->model() ? v->model()->rowCount() : 0);
    }
}

int PASubWindowModels::pcapTable() const {
    // This one protocol code ties the export to table 1, whichever table is current.
    return w->protocolCode == 0x210041A ? 1 : w->m_iCurrTable;
}

void PASubWindowModels::refreshPcapExportState() {
    if (!w->toolBar)
        return;
    const int t = pcapTable();
    bool records = false;
    // The current table's index is checked before it is used, so an index outside 0 and 1 simply
    // counts as having no records.
    if (t >= 0 && t < 2 && w->m_pModel[t]) {
        // Either is enough: records in the session's list, or rows the model already shows.
        records = w->m_session->recordCount(t) > 0 || w->m_pModel[t]->rowCount() > 0;
    }
    w->toolBar->setPcapSupported(w->m_session->instance() && w->m_session->instance()->supportsPcapExport() &&
                                 records);
}

qint64 PASubWindowStatusBar::packetCountOf(quint64 records, int dataLost, bool running) {
    if (records == 0)
        return 0;
    // Besides the lost ones, one record is not counted as a packet while running and two once
    // stopped. With 100 records and 3 lost that is 96 running and 95 stopped. Very short lists can
    // give 0 or less, such as -1 for a single record when stopped; packetText shows those as no
    // packets.
    return qint64(records) - dataLost - (running ? 1 : 2);
}

qint64 PASubWindowModels::packetCount() const {
    const int t = w->m_iCurrTable;
    // The chart mode and a table without a model both count as 0, which the status bar shows as
    // "Packet:---".
    if ((w->m_iDisplayMode == 1) || t < 0 || t > 1 || !w->m_pModel[t])
        return 0;
    return PASubWindowStatusBar::packetCountOf(w->m_session->recordCount(t), w->m_session->dataLostCount(),
                                               w->m_session->isRunning());
}

QString PASubWindowStatusBar::packetText(qint64 packets, int dataLost) {
    // Without a positive count the lost number is left out too. 95 packets with 3 lost read
    // "Packet: 95 (E:3)".
    if (packets <= 0)
        return QStringLiteral("Packet:---");
    return QStringLiteral("Packet: %1").arg(packets) + QStringLiteral(" (E:%1)").arg(dataLost);
}

PASubWindowStatusBar::PASubWindowStatusBar(PASubWindow* window) : QObject(window), w(window) {}

QLabel* PASubWindowStatusBar::packetLabel() const {
    return w->m_pPacketLabel;
}

QLabel* PASubWindowStatusBar::protocolLabel() const {
    return w->m_pProtocolLabel;
}

QLabel* PASubWindowStatusBar::timeLabel() const {
    return w->m_pTimeLabel;
}

QLabel* PASubWindowStatusBar::searchLabel() const {
    return w->m_pSearchLabel;
}

QProgressBar* PASubWindowStatusBar::memoryBar() const {
    return w->m_pMemoryBar;
}

QProgressBar* PASubWindowStatusBar::hideItemsBar() const {
    return w->m_pHideItemsBar;
}

// Fractions of a second are dropped: 3725999 ms gives 3725 s and "01:02:05". Hours do not wrap at
// 24 and take more than two digits when needed, since rightJustified only pads.
QString PASubWindowStatusBar::formatHms(quint64 ms) {
    const quint64 s = ms / 1000;
    auto two = [](quint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3").arg(two(s / 3600), two((s / 60) % 60), two(s % 60));
}

// Extrapolates the remaining time from the memory used so far, with usage in percent. 60000 ms at
// 25 percent is 2400 ms per percent, times 75 left, so "00:01:00 / 00:03:00". At usage 0 the
// elapsed time is taken as the cost of one percent, which avoids dividing by zero. At 100 or more
// the remainder stays 0, so no negative value reaches the unsigned cast.
QString PASubWindowStatusBar::runningTimeText(quint64 elapsedMs, double usage) {
    const double left = 100.0 - usage;
    quint64 remaining = 0;
    if (left > 0)
        remaining = quint64((usage != 0 ? double(elapsedMs) / usage : double(elapsedMs)) * left);
    return formatHms(elapsedMs) + QStringLiteral(" / ") + formatHms(remaining);
}

void PASubWindowStatusBar::UpdateStatusBar() {
    // The packet label stands for the whole status bar: without it, nothing is updated. A busy
    // main window leaves all texts as they are.
    if (!w->m_pPacketLabel)
        return;
    if (w->mainWindow && w->mainWindow->fileBusy)
        return;
    if (w->deviceSlot[0] >= PASubWindow::kNoDevice) {
        w->updateConnectionStatus(false, false, 0);
        w->m_pPacketLabel->setText(QStringLiteral("Packet:---"));
        w->m_pPacketLabel->setStyleSheet(QLatin1String(kOrange));
        w->m_pTimeLabel->setText(QStringLiteral("--- / ---"));
        w->m_pMemoryBar->reset();
        w->m_pMemoryBar->setEnabled(false);
    } else {
        w->m_pPacketLabel->setText(
            PASubWindowStatusBar::packetText(w->m_modelsPart->packetCount(), w->m_session->dataLostCount()));
        w->m_pPacketLabel->setStyleSheet(QLatin1String(kGreen));
        w->updateConnectionStatus(true, false, 0);
        w->m_capturePart->updateMemoryGauge();
        if (w->m_session->hasWorker() && !w->m_session->isStopRequested()) {
            const QDateTime start = w->m_session->startTime();
            // An invalid start time counts as 0. The lower bound matters when the system clock is
            // set back during a capture: a negative span would become a huge number in the
            // unsigned conversion below.
            const qint64 elapsed =
                start.isValid() ? qMax<qint64>(0, start.msecsTo(QDateTime::currentDateTime())) : 0;
            // Turns the usage into a percentage of the allowed memory, the scale runningTimeText
            // works on. Without a memory manager or with a zero allowance it stays 0.
            double usage = 0;
            if (cMemManager* mem = w->mainWindow ? w->mainWindow->memoryManager() : nullptr)
                if (mem->memoryPercent() > 0)
                    usage = mem->usagePercent() / mem->memoryPercent() * 100.0;
            // Kept in the window, so the last running time stays on the label after the worker
            // stops. The idle text is used only while this is still empty.
            w->m_timeText = PASubWindowStatusBar::runningTimeText(quint64(elapsed), usage);
        } else if (w->m_timeText.isEmpty()) {
            w->m_timeText = PASubWindowStatusBar::idleTimeText();
        }
        w->m_pTimeLabel->setText(w->m_timeText);
    }
    if (!w->holdsDevices)
        w->BreakBackgroundThread();
    // No search worker reports here yet: its label stays hidden.
    showSearchState(0, QString());
    w->m_modelsPart->pollHideProgress();
    w->m_filterPart->updateFilterApplyButton();
    emit w->sig_OnUpdateResultWinData();
}

void PASubWindowStatusBar::showSearchState(int state, const QString& text) {
    QLabel* label = searchLabel();
    if (!label)
        return;
    // State 0 hides the label and ignores the text. State 2 has its own colour, and every other
    // state is shown in green.
    if (state == 0) {
        label->hide();
        return;
    }
    label->setStyleSheet(QLatin1String(
        state == 2 ? "border:1px solid grey; border-radius: 5px;background:rgb(255, 153, 104)" : kGreen));
    label->setText(text);
    label->show();
}

void PASubWindowStatusBar::showHideProgress(bool hasHideWorker, qint64 examined, qint64 packets) {
    QProgressBar* bar = hideItemsBar();
    if (!bar)
        return;
    // The bar shows only while a hide worker still has packets to examine, and it disappears once
    // examined reaches packets. Requiring packets above 0 also protects the division.
    if (hasHideWorker && packets > 0 && examined < packets) {
        // Multiplied before dividing, in 64 bits, so that the fraction is not lost: 250 of 1000
        // gives 25. The bar's text shows the number examined, here "Hide Items: 250", instead of
        // the percentage.
        bar->setValue(int(examined * 100 / packets));
        bar->setFormat(QStringLiteral("Hide Items: %1").arg(examined));
        bar->show();
    } else {
        bar->hide();
    }
}
