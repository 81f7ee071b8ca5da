// The PA window's result lists (search hits, trigger records, records of a
// statistics item, bookmarks) and the bookmarks of its report tables.
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowStatistics.h"
#include "windows/pa/PASubWindowSearch.h"
#include "ui_PA_Report.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <cstring>

namespace {
// Rows are compared as unsigned, so a negative row sorts behind the real ones: -1 counts as
// 4294967295. Bookmarks with the same row keep their relative order.
void sortByRecord(QList<PABookmarkRecord>& list) {
    std::stable_sort(list.begin(), list.end(), [](const PABookmarkRecord& a, const PABookmarkRecord& b) {
        return quint32(a.row) < quint32(b.row); // rows order as unsigned numbers
    });
}

// The lookup goes through the equality of PABookmarkRecord, using a probe that is initialised and
// then given just the row. Gives the first match, or -1 when the row has no bookmark.
int positionOf(const QList<PABookmarkRecord>& list, int row) {
    PABookmarkRecord probe;
    probe.init();
    probe.row = row;
    return list.indexOf(probe);
}
} // namespace

// The state is created on first use, so a method may ask for it before the result windows are set
// up.
PAResultState* PASubWindow::results() {
    if (!m_results)
        m_results = new PAResultState(this);
    return m_results;
}

// Casts const away so that a const reader can also be the first caller and trigger the creation.
const PAResultState* PASubWindow::results() const {
    return const_cast<PASubWindow*>(this)->results();
}

// The container is returned by value but holds the same window pointers, so they dangle once
// deleteResultWindows has run. A kind out of range gives an empty container.
QList<cRecordList*> PASubWindow::resultLists(int kind) const {
    return kind >= 0 && kind < PAResultState::kKinds ? results()->lists[kind] : QList<cRecordList*>();
}

// Here table is a position in the container of that kind, not the tableIndex of a window. A
// position without a window gives null, so callers must test the result.
cRecordList* PASubWindow::resultList(int kind, int table) const {
    const QList<cRecordList*> l = resultLists(kind);
    return table >= 0 && table < l.size() ? l[table] : nullptr;
}

// ---- the filter model, the statistics panel and the table views ----

int PASubWindow::filteredRowOf(int table, int source) const {
    // Maps a source row (the record's number in the table's model) to the row the view shows. The
    // sign is tested before the cast to unsigned, since a negative source would otherwise turn
    // into a huge number. The result is -1 without a model or for a record past the current count.
    const PADataModel* m = m_pModel[table & 1];
    if (!m || source < 0 || quint64(source) >= m->lockedRecordCount())
        return -1;
    return pafilter::recordToViewRow(this, table & 1, source);
}

// The reverse of filteredRowOf. The mapped record stays 64 bits wide until it has been checked
// against the record count, and is narrowed to int after that. A row that maps to no present
// record gives -1.
int PASubWindow::sourceRowOf(int table, int row) const {
    const PADataModel* m = m_pModel[table & 1];
    if (!m || row < 0)
        return -1;
    const qint64 record = pafilter::viewRowToRecord(this, table & 1, row);
    return record >= 0 && quint64(record) < m->lockedRecordCount() ? int(record) : -1;
}

// Fills out with source rows for the Statistics List and returns whether there are any. The rows
// come from one of three places: the snapshot while exportSource is set, the selected item's own
// list, or the cached part of it that passes the filter.
bool PASubWindow::statisticsRecords(QList<int>* out) {
    PAResultState* r = results();
    if (exportSource != -1) {
        *out = r->statSnapshot;
        return !out->isEmpty();
    }
    const PTC_STAT* item = m_statPart->selected();
    if (!item || item->records.isEmpty())
        return false;
    if (!isFilterOn(0)) {
        *out = item->records.toList();
        return true;
    }
    // With the filter on only the records table 0 shows; kept while the
    // item's list keeps its length.
    if (r->statCacheLength != item->records.size()) {
        r->statCache.clear();
        for (int rec : item->records)
            if (filteredRowOf(0, rec) >= 0)
                r->statCache.append(rec);
        // The length remembered is that of the unfiltered list, not of the cache: an item with 50
        // records of which 12 are visible stores 12 rows and the length 50. Code that changes what
        // is visible sets the length to -1, which no list size equals, and so forces a rebuild.
        r->statCacheLength = item->records.size();
    }
    *out = r->statCache;
    return !out->isEmpty();
}

// The report table whose records a list shows: the Statistics List follows
// the table the statistics panel shows; the others their own table.
int PASubWindow::resultTable(int kind, int table) const {
    // A negative m_statListReport means no table is chosen, and the Statistics List then falls
    // back to its own table like the other kinds.
    if (kind == 2 && !m_fSingleList && m_statListReport >= 0)
        return m_statListReport & 1;
    return table & 1;
}

// The change handler runs while m_iCurrTable still holds the old table; the new number is stored
// afterwards. Asking for the table that is already current does nothing, so the handler is not
// called again for it.
void PASubWindow::makeCurrentTable(int table) {
    const int t = table & 1;
    if (t == m_iCurrTable)
        return;
    QTableView* v = m_pTableView[t];
    onTableCurrentChanged(t, v ? v->currentIndex() : QModelIndex());
    m_iCurrTable = t;
}

// Takes a view row, not a source row; callers convert with filteredRowOf first. A row outside the
// view's model is ignored.
void PASubWindow::showCurrentRecord(int table, int row) {
    const int t = table & 1;
    QTableView* v = m_pTableView[t];
    if (!v || !v->model() || row < 0 || row >= v->model()->rowCount())
        return;
    followCurrentRecord(v->model()->index(row, 0), false);
}

// ---- building the docks ----

QString PASubWindow::resultKindTitle(int kind) {
    // The position in this array is the kind number used throughout, so the order and the bound of
    // 7 below must change together. The macro just marks the texts for translation; tr looks them
    // up at call time.
    static const char* const titles[] = {
        QT_TR_NOOP("Search List"),     QT_TR_NOOP("Trigger List"), QT_TR_NOOP("Statistics List"),
        QT_TR_NOOP("Bookmark List"),   QT_TR_NOOP("Pie"),          QT_TR_NOOP("Histogram"),
        QT_TR_NOOP("Measurement List")};
    return kind >= 0 && kind < 7 ? tr(titles[kind]) : QString();
}

// initResultWindows has to come first: it empties the window containers and docks the waveform
// widget that addResultWindow tabs new windows with. The titles are set once the windows exist,
// because they depend on how many there are of a kind.
void PASubWindow::setupResultWindows() {
    initResultWindows();
    // Shown as the tool bar's show buttons say: off until the user asks.
    for (int k = 0; k < PAResultState::kKinds; ++k)
        addResultWindow(k, nullptr)->setShown(false);
    // The Window menu's "Report List" entry says what the lists show, so
    // that its first click shows them.
    toolBar->setReportListChecked(0, false);
    retitleResultWindows();
    buildTableContextMenus();
    connect(toolBar, &LaToolBar::sig_bnShowSearchResult_clicked, this, &PASubWindow::on_ShowSearchResult);
    connect(toolBar, &LaToolBar::sig_bnPaShowTrigger_clicked, this, &PASubWindow::on_ShowTrigger);
    connect(toolBar, &LaToolBar::sig_bnPaShowStatistic_clicked, this, &PASubWindow::on_ShowStatistic);
    connect(toolBar, &LaToolBar::sig_bnPaShowBookmark_clicked, this, &PASubWindow::on_ShowBookmark);
    connect(toolBar, &LaToolBar::sig_bnPALineTextEdited, this, &PASubWindow::onPALineTextEdited);
    connect(toolBar, &LaToolBar::sig_TableView_Show, this, &PASubWindow::onTableView_Show);
    connect(toolBar, &LaToolBar::sig_bnPaShowExtraRuntimeWnd_clicked, this,
            &PASubWindow::on_ShowExtraRuntimeWnd);
    connect(this, &PASubWindow::sig_ChangeWindowMenu, toolBar, &LaToolBar::on_ChangeWindowMenu);
    connect(toolBar, &LaToolBar::sig_bnSaveRptClicked, this, &PASubWindow::on_SaveCSV);
    connect(toolBar, &LaToolBar::sig_bnSaveCSV_clicked, this, &PASubWindow::on_SaveCSV);
    m_searchPart->setup();
    updateBookmarkActions();
}

// Clears the containers without deleting the windows in them, so rebuildResultWindows calls
// deleteResultWindows beforehand.
void PASubWindow::initResultWindows() {
    PAResultState* r = results();
    for (auto& l : r->lists)
        l.clear();
    addDockWidget(Qt::BottomDockWidgetArea, m_ui->waveWidget);
    setTabPosition(Qt::BottomDockWidgetArea, QTabWidget::North);
    // Each rebuild passes here again. Without the unique connection, one signal would run the
    // update once more for every earlier pass.
    connect(this, &PASubWindow::sig_OnUpdateResultWinData, this, &PASubWindow::OnUpdateResultWinData,
            Qt::UniqueConnection);
    const bool filter = isFilterOn();
    r->useFiltered[0] = r->useFiltered[1] = filter;
    updateBookmarkMarks(0);
    updateBookmarkMarks(1);
    exportSource = -1;
    if (m_iTableCount > 1) {
        // The tags tell apart the two windows of a kind in retitleResultWindows. A protocol
        // without a case here sets no tag, and a window whose tag is empty is numbered instead.
        switch (quint32(protocolCode)) {
        case 2000:
            r->linkTag[0] = QStringLiteral("[UniPro]");
            r->linkTag[1] = QStringLiteral("[UFS]");
            break;
        case 0x210041a:
            r->linkTag[0] = QStringLiteral("[PCS]");
            r->linkTag[1] = QStringLiteral("[GMII]");
            break;
        case 0x210044c:
            r->linkTag[0] = QStringLiteral("[Main Link]");
            r->linkTag[1] = QStringLiteral("[DP_Aux]");
            break;
        default:
            break;
        }
    } else {
        r->linkTag[0] = QStringLiteral(" ");
    }
}

// Creates one window of a kind and gives it the lowest table index not in use: with 0 and 2 taken
// the new one gets 1. The lowest bit of that index later decides which report table the window
// shows. A null reference stands for the first table view.
cRecordList* PASubWindow::addResultWindow(int kind, QTableView* reference) {
    if (kind < 0 || kind >= PAResultState::kKinds)
        return nullptr;
    PAResultState* r = results();
    if (!reference)
        reference = m_ui->tableView;
    int index = 0;
    for (;; ++index) {
        bool used = false;
        for (cRecordList* l : r->lists[kind])
            used = used || l->tableIndex() == index;
        if (!used)
            break;
    }
    auto* list = new cRecordList(resultKindTitle(kind), index, kind, this, reference);
    list->setFont(m_ui->waveWidget->font());
    r->lists[kind].append(list);
    addDockWidget(Qt::BottomDockWidgetArea, list);
    // The lists ask the window for their cell contents through this signal; onQueryDisplayData
    // writes the answer into the QVariant passed by reference.
    connect(list, &cRecordList::sigQueryDisplayData, this, &PASubWindow::onQueryDisplayData);
    connect(list, &cRecordList::sigGotoRecord, this,
            qOverload<QModelIndex, int, int>(&PASubWindow::onGotoRecord));
    // The answer comes back through a bool reference, so the slot must have finished when the emit
    // returns. A queued call would leave the sender reading its old value.
    connect(list, &cRecordList::sigIsBookmark, this, &PASubWindow::onIsBookmark, Qt::DirectConnection);
    connect(list, &cRecordList::sigBMKOper, this, &PASubWindow::onBMKOper, Qt::DirectConnection);
    connect(list, &cRecordList::sigSaveRptList, this, &PASubWindow::on_SaveRptList, Qt::DirectConnection);
    // Tabify with the last dock already tabbed with the waveform dock.
    QDockWidget* last = m_ui->waveWidget;
    const QList<QDockWidget*> tabbed = tabifiedDockWidgets(m_ui->waveWidget);
    if (!tabbed.isEmpty())
        last = tabbed.last();
    tabifyDockWidget(last, list);
    // The main window creates the tab bars for tabbed docks itself, so they are looked up and
    // styled after tabifying; one made by this very call would be missed earlier.
    for (QTabBar* bar : findChildren<QTabBar*>())
        bar->setStyleSheet(QStringLiteral("font-family: Arial;font-style: normal;font-size: 10pt"));
    if (m_pProtocolLabel)
        m_pProtocolLabel->setStyleSheet(
            QStringLiteral("border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204);"));
    return list;
}

// The windows are deleted at once, not through the event loop, so this must not be reached from a
// signal one of them is still emitting. Clearing the containers keeps later loops off the freed
// pointers.
void PASubWindow::deleteResultWindows() {
    PAResultState* r = results();
    for (auto& lists : r->lists) {
        for (cRecordList* l : lists) {
            removeDockWidget(l);
            delete l;
        }
        lists.clear();
    }
}

// The visibility of each kind is read from its first window before the windows are deleted, then
// applied to the new ones.
void PASubWindow::rebuildResultWindows() {
    PAResultState* r = results();
    bool shown[PAResultState::kKinds];
    for (int k = 0; k < PAResultState::kKinds; ++k)
        shown[k] = !r->lists[k].isEmpty() && r->lists[k].first()->isVisible();
    deleteResultWindows();
    initResultWindows();
    for (int k = 0; k < PAResultState::kKinds; ++k)
        addResultWindow(k, nullptr)->setShown(shown[k]);
    // With two tables, the Search List (kind 0) and the Bookmark List (kind 3) get a second
    // window, which receives table index 1. The trigger and statistics kinds stay at one window.
    if (m_iTableCount > 1) {
        addResultWindow(0, m_ui->tableView_2)->setShown(shown[0]);
        addResultWindow(3, m_ui->tableView_2)->setShown(shown[3]);
        m_fSingleList = false;
    } else {
        m_fSingleList = true;
    }
    bindSecondaryList();
    for (auto& lists : r->lists)
        for (cRecordList* l : lists)
            l->setRowCount(-1);
    // Has to follow the assignment of m_fSingleList, because resultTable reads that flag to choose
    // the table whose columns the Statistics List takes.
    applyResultListColumns();
    retitleResultWindows();
}

// A kind with one window has the plain title. With two windows and protocol code 2000 the titles
// are "Search List [UniPro]" and "Search List [UFS]"; without tags they are "Search List 1" and
// "Search List 2".
void PASubWindow::retitleResultWindows() {
    PAResultState* r = results();
    for (int k = 0; k < PAResultState::kKinds; ++k) {
        const QList<cRecordList*>& lists = r->lists[k];
        if (lists.size() == 1) {
            lists[0]->setWindowTitle(resultKindTitle(k));
            continue;
        }
        for (int j = 0; j < lists.size(); ++j) {
            const QString tag = j < 2 && !r->linkTag[j].isEmpty() ? r->linkTag[j] : QString::number(j + 1);
            lists[j]->setWindowTitle(QStringLiteral("%1 %2").arg(resultKindTitle(k), tag));
        }
    }
}

void PASubWindow::applyResultListColumns() {
    for (int k = 0; k < PAResultState::kKinds; ++k) {
        for (cRecordList* l : results()->lists[k]) {
            const int t = resultTable(k, l->tableIndex());
            PADataModel* m = m_pModel[t];
            if (!m)
                continue;
            // List column 0 is the row number, which the model does not have, hence one column
            // more than the model, capped at what a list can hold. The loop below therefore starts
            // at 1.
            const int n = qMin(m->columnCount() + 1, int(cRecordList::kMaxColumns));
            const int* order = m_session->instance() ? (t ? m_session->instance()->secondaryColumnOrder
                                                          : m_session->instance()->mainColumnOrder)
                                                     : nullptr;
            // The second table takes its widths from the secondary columns if the instance has
            // them, else from the main ones. A column without an entry gets a width of 100.
            const PAReportColumns* cols =
                m_session->instance()
                    ? (t && m_session->instance()->secondaryColumns ? m_session->instance()->secondaryColumns
                                                                    : m_session->instance()->mainColumns)
                    : nullptr;
            l->setListColumnCount(n);
            for (int j = 1; j < n; ++j) {
                const int source = order && j <= order[0] ? order[j] : j - 1;
                const int width = cols && source < cols->count() ? cols->entryWidth(source) : 100;
                l->setColumn(j, source, m->headerData(source, Qt::Horizontal).toString(), width);
            }
        }
    }
}

void PASubWindow::showResultKind(int kind, bool show) {
    for (cRecordList* l : resultLists(kind))
        l->setShown(show);
}

void PASubWindow::clearResultLists() {
    m_statPart->clearSelection();
    results()->statCacheLength = -1;
    for (auto& lists : results()->lists)
        for (cRecordList* l : lists)
            l->clearRows(true);
}

void PASubWindow::resetResultsAtCaptureStart() {
    results()->statCacheLength = -1;
    clearResultLists();
    m_searchPart->detach();
}

// Kind -2 stands for all kinds; another value resets just the kind it equals.
void PASubWindow::resetResultLists(int kind) {
    for (int k = 0; k < PAResultState::kKinds; ++k)
        if (kind == -2 || kind == k)
            for (cRecordList* l : results()->lists[k])
                l->setRowCount(-1);
}

// The stored filter of a table (the current one by default) is enabled. Its
// filter model hides rows exactly while it is: Apply stores it enabled and
// starts the hiding, Clear stores it disabled and stops the hiding.
bool PASubWindow::isFilterOn(int table) const {
    if (!m_session->settings())
        return false;
    // A single list always reads the filter stored for table 0. Otherwise a negative table means
    // the current one.
    const int which = m_fSingleList ? 0 : (table < 0 ? m_iCurrTable : table) & 1;
    const char* blob = static_cast<const char*>(m_session->settings()->filterBlob(protocolCode, which));
    // The enable flag sits in bytes 4 to 7 of the stored filter, so a shorter blob counts as
    // switched off. It is copied out with memcpy because a char pointer promises no alignment for
    // a 32-bit read.
    if (!blob || m_session->settings()->filterSize(protocolCode, which) < 8)
        return false;
    qint32 enable = 0;
    std::memcpy(&enable, blob + 4, 4);
    return enable != 0;
}

// ---- entries and their records ----

int PASubWindow::recordOfEntry(int row, int kind, int table) {
    // An entry past the end gives 0, which is also the number of the first record, so the caller
    // has to pass a row the list really has. A search hit that no longer maps to a record gives
    // -1.
    return entryRecords(kind, table, row, 1).value(0);
}

// The source rows of entries [first, first + count) of a list; 0 for an
// entry past the list's end.
QVector<int> PASubWindow::entryRecords(int kind, int table, int first, int count) {
    QVector<int> out(qMax(0, count), 0);
    if (kind < 0 || kind >= PAResultState::kKinds || results()->lists[kind].isEmpty() || first < 0)
        return out;
    table &= 1;
    // Copies entries up to the end of the list and leaves the rest at the preset 0. With first 8,
    // count 5 and 10 entries, out[0] and out[1] are filled and three zeros remain.
    auto fill = [&](const auto& rowOf, int size) {
        for (int k = 0; k < count && first + k < size; ++k)
            out[k] = rowOf(first + k);
    };
    switch (kind) {
    case 0:
        // Search hits are view rows and go through sourceRowOf, while the other kinds already
        // store source rows. The size passed is merely the end of the requested range, because
        // foundRecord itself reports whether a hit exists.
        fill(
            [&](int row) {
                int hit = 0;
                return m_searchPart->foundRecord(table, row, &hit) ? sourceRowOf(table, hit) : 0;
            },
            first + count);
        break;
    case 1: {
        cPAFWData* fw = m_session->instance() ? m_session->instance()->fwData() : nullptr;
        const QList<int> marked = fw ? fw->markedRecords(0) : QList<int>();
        fill([&](int row) { return marked[row]; }, marked.size());
        break;
    }
    case 2: {
        QList<int> recs;
        if (statisticsRecords(&recs))
            fill([&](int row) { return recs[row]; }, recs.size());
        break;
    }
    case 3: {
        const QList<PABookmarkRecord>& l = bookmarksInUse(table);
        fill([&](int row) { return l[row].row; }, l.size());
        break;
    }
    default:
        break;
    }
    return out;
}

// Element 0 of the order array is its length and the columns follow from element 1, so j must be
// at least 1. With the order {3, 2, 0, 1}, list column 2 shows model column 0; list column 5 lies
// past the array and shows model column 4.
static int modelColumnOf(const PAProtocolInstance* inst, int table, int j) {
    const int* order = inst ? (table ? inst->secondaryColumnOrder : inst->mainColumnOrder) : nullptr;
    if (order && j <= order[0])
        return order[j];
    return j - 1;
}

int PASubWindow::listColumnSource(int table, int j) const {
    return modelColumnOf(m_session->instance(), table, j);
}

void PASubWindow::onQueryDisplayData(QVariant& dat, QModelIndex iSrcIdx, int iType, int iID) {
    const int t = resultTable(iType, iID);
    PADataModel* m = m_pModel[t];
    if (!m || !iSrcIdx.isValid())
        return;
    const int r = iSrcIdx.row();
    const int s = recordOfEntry(r, iType, t);
    const int j = iSrcIdx.column();
    if (j == 0) {
        // The number shown is the record's place in the table view, counted from 1. A record the
        // filter hides has view row -1 and so shows 0.
        dat = QString::number(filteredRowOf(t, s) + 1);
        return;
    }
    const int mc = modelColumnOf(m_session->instance(), t, j);
    // Model column 0 is the time and falls through to the code below, wherever the column order
    // has placed it.
    if (mc > 0) {
        dat = m->data(m->index(s, mc), Qt::DisplayRole);
        return;
    }
    // The time column: elapsed or wall-clock time and the delta to the previous entry.
    const quint64 time = m->data(m->index(s, 0), PADataModel::RawRole).toULongLong();
    QString delta = QStringLiteral(" 0");
    quint64 prevTime = time;
    // The delta refers to the entry above in this list, not to the record before it in the table:
    // for entries at records 10 and 40 it is the time between those two. The first entry keeps the
    // preset zero.
    if (r > 0) {
        const int p = recordOfEntry(r - 1, iType, t);
        if (p != -1) {
            prevTime = m->data(m->index(p, 0), PADataModel::RawRole).toULongLong();
            delta = patime::deltaText(prevTime, time, false);
        }
    }
    if (m->timeDisplayMode() == PADataModel::TimeDateTime) {
        QString text, date;
        patime::absoluteText(m->startDateTime(), time, prevTime, r <= 1, &text, &date);
        dat = text + delta;
    } else {
        dat = patime::elapsedText(time) + delta;
    }
}

// Returns the model index behind a list cell, with the source row and model column in iNewRow and
// iRowColumn. The column is -1 for the row number column, which has no counterpart in the model.
// With an invalid kind or no window of that kind, both outputs stay untouched.
QModelIndex PASubWindow::QueryRealIdx(QModelIndex index, int iType, int& iRowColumn, int& iNewRow, int iID) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return QModelIndex();
    const int t = resultTable(iType, iID);
    iRowColumn = -1;
    iNewRow = recordOfEntry(index.row(), iType, t);
    if (index.column() > 0)
        iRowColumn = modelColumnOf(m_session->instance(), t, index.column());
    return m_pModel[t] ? m_pModel[t]->index(iNewRow, iRowColumn) : QModelIndex();
}

// The meaning of the result depends on the path: a source row when fDoit is false or the record is
// not in the table, otherwise the view row moved to, or -1 when the filter hides the record. With
// two lists the table is made current even if fDoit is false.
int PASubWindow::onGotoRecord(QModelIndex index, int iType, int iID, bool fDoit) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return 0;
    int t = resultTable(iType, iID);
    if (m_fSingleList)
        t = m_iCurrTable;
    else if (t != m_iCurrTable)
        makeCurrentTable(t);
    const int s = recordOfEntry(index.row(), iType, t);
    PADataModel* m = m_pModel[t];
    if (s < 0 || !m || quint64(s) >= m->lockedRecordCount() || !fDoit)
        return s;
    const int f = filteredRowOf(t, s);
    if (f < 0)
        return f;
    m_fFollowLatest[t] = false;
    onGotoRec(f, t);
    showCurrentRecord(t, f);
    return f;
}

// fBMKState is left as the caller set it when the kind is invalid or has no window.
void PASubWindow::onIsBookmark(bool& fBMKState, QModelIndex index, int iType, int iID) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return;
    const int n = recordOfEntry(index.row(), iType, resultTable(iType, iID));
    fBMKState = positionOf(bookmarksInUse(resultTable(iType, iID)), n) >= 0;
}

// ---- bookmarks ----

const QList<PABookmarkRecord>& PASubWindow::bookmarksInUse(int table) const {
    // Returns a reference into the shared state, so it follows later edits and must not be held
    // across a change of useFiltered. A single list keeps its bookmarks under table 0 whichever
    // table is asked for.
    const PAResultState* r = results();
    const int t = m_fSingleList ? 0 : (table & 1);
    return r->useFiltered[t] ? r->filtered[t] : r->full[t];
}

// The limit covers the full and the filtered list together. A bookmark added while the filter is
// on is put in both and so takes two places.
bool PASubWindow::bookmarkLimitHolds(int table) const {
    const PAResultState* r = results();
    const int t = m_fSingleList ? 0 : (table & 1);
    return r->full[t].size() + r->filtered[t].size() < PAResultState::kBookmarkLimit;
}

QList<PABookmarkRecord> PASubWindow::bookmarks(int table, bool filtered) const {
    const int t = table & 1;
    return filtered ? results()->filtered[t] : results()->full[t];
}

void PASubWindow::setBookmarks(int table, const QList<PABookmarkRecord>& full,
                               const QList<PABookmarkRecord>& filtered) {
    PAResultState* r = results();
    const int t = table & 1;
    r->full[t] = full;
    r->filtered[t] = filtered;
    sortByRecord(r->full[t]);
    sortByRecord(r->filtered[t]);
    // Both tables are refreshed whichever one was set, because with a single list table 1 also
    // draws its marks from the bookmarks of table 0.
    updateBookmarkMarks(0);
    updateBookmarkMarks(1);
}

void PASubWindow::updateBookmarkMarks(int table) {
    PAResultState* r = results();
    const int t = table & 1;
    // The row list lives in the shared state because the model is handed its address; a local list
    // would be gone on return.
    QList<int>& rows = r->markRows[t];
    rows.clear();
    for (const PABookmarkRecord& b : bookmarksInUse(t))
        rows.append(b.row);
    if (m_pModel[t])
        m_pModel[t]->setBookmarkList(&rows);
}

// iOper 0 adds a bookmark, 1 deletes one, 2 adds the first iLine entries of a list and 3 deletes
// those in use. With iType 5 iLine is already a source row, as sent by the table menus; with other
// types it is an entry that onGotoRecord resolves without moving the view.
void PASubWindow::onBMKOper(int iOper, int iType, int iLine, int iID) {
    PAResultState* r = results();
    int t = resultTable(iType, iID);
    if (iOper == 0 || iOper == 1) {
        int n = iLine;
        if (iType != 5) {
            PADataModel* m = m_pModel[t];
            n = onGotoRecord(m ? m->index(iLine, 0) : QModelIndex(), iType, t, false);
            // The list may have made another table current.
            if (m_fSingleList)
                t = m_iCurrTable;
        }
        const int owner = m_fSingleList ? 0 : t;
        QList<PABookmarkRecord>& inUse = r->useFiltered[owner] ? r->filtered[owner] : r->full[owner];
        // The value -2 marks a row that could not be resolved. Adding needs exactly -1 (not yet
        // bookmarked) and deleting needs 0 or more, so neither branch acts on it. The same test
        // stops a row from being added twice to the list in use.
        const int pos = n < 0 ? -2 : positionOf(inUse, n);
        if (iOper == 0 && pos == -1 && bookmarkLimitHolds(t)) {
            PABookmarkRecord b;
            b.init();
            b.set(n, 0, nullptr);
            // Comparing addresses tells whether the list in use is the filtered one. If it is, the
            // bookmark also goes into the full list, from which refreshBookmarkList rebuilds the
            // filtered one; otherwise it would be lost there.
            if (isFilterOn() && &inUse != &r->full[owner]) {
                r->full[owner].append(b);
                sortByRecord(r->full[owner]);
            }
            inUse.append(b);
            sortByRecord(inUse);
        } else if (iOper == 1 && pos >= 0) {
            inUse.removeAt(pos);
            if (isFilterOn() && &inUse != &r->full[owner]) {
                const int f = positionOf(r->full[owner], n);
                if (f >= 0)
                    r->full[owner].removeAt(f);
            }
        }
    } else if (iOper == 2) {
        // Each entry is resolved to its source row and added by a recursive call with type 5. Rows
        // already bookmarked are skipped there, and the loop ends early once the limit is reached.
        for (int g = 0; g < iLine && bookmarkLimitHolds(t); ++g)
            onBMKOper(0, 5, recordOfEntry(g, iType, t), t);
    } else if (iOper == 3) {
        const int owner = m_fSingleList ? 0 : t;
        QList<PABookmarkRecord>& inUse = r->useFiltered[owner] ? r->filtered[owner] : r->full[owner];
        // With the filter on, just the bookmarks it lets through are taken out of the full list;
        // the hidden ones survive. The clear must come after this loop, since the loop reads the
        // list about to be emptied.
        if (isFilterOn() && &inUse != &r->full[owner])
            for (const PABookmarkRecord& b : r->filtered[owner]) {
                const int f = positionOf(r->full[owner], b.row);
                if (f >= 0)
                    r->full[owner].removeAt(f);
            }
        inUse.clear();
    }
    r->statCacheLength = -1;
    updateBookmarkMarks(0);
    updateBookmarkMarks(1);
    for (cRecordList* l : r->lists[3])
        l->setRowCount(-1);
    for (cRecordList* l : r->lists[3]) {
        const int i = l->tableIndex() & 1;
        PADataModel* m = m_pModel[i];
        if (!m || m->lockedRecordCount() == 0)
            l->setRowCount(0);
        else if (l->entryCount() != bookmarksInUse(i).size())
            l->setRowCount(bookmarksInUse(i).size());
    }
    // Both tables repaint their visible rows with the marks.
    for (int i = 0; i < 2; ++i) {
        QTableView* v = m_pTableView[i];
        QAbstractItemModel* m = v ? v->model() : nullptr;
        if (!m)
            continue;
        // The scroll bar value serves as the top row and the page step as the number of rows on
        // screen, which holds while the view scrolls by whole rows.
        const int top = v->verticalScrollBar()->value();
        emit m->dataChanged(m->index(top, 0), m->index(top + v->verticalScrollBar()->pageStep(), 0));
    }
}

void PASubWindow::OnUpdateResultWinData() {
    PAResultState* r = results();
    const int cur = m_fSingleList ? 0 : m_iCurrTable;
    // A missing model counts as empty too. The lists of such a table are set to zero rows even if
    // hits, marks or bookmarks are still stored for it.
    auto modelEmpty = [this](int i) { return !m_pModel[i & 1] || m_pModel[i & 1]->lockedRecordCount() == 0; };
    if (m_searchPart->foundCount(cur) >= 0) {
        for (cRecordList* l : r->lists[0]) {
            const int i = l->tableIndex() & 1;
            if (modelEmpty(i))
                l->setRowCount(0);
            else if (l->entryCount() != m_searchPart->foundCount(i))
                l->setRowCount(m_searchPart->foundCount(i));
        }
    }
    if (cPAFWData* fw = m_session->instance() ? m_session->instance()->fwData() : nullptr) {
        const int n = fw->markedRecords(0).size();
        for (cRecordList* l : r->lists[1]) {
            if (modelEmpty(l->tableIndex()))
                l->setRowCount(0);
            else if (l->entryCount() != n)
                l->setRowCount(n);
        }
    }
    QList<int> stats;
    if (statisticsRecords(&stats)) {
        for (cRecordList* l : r->lists[2]) {
            if (modelEmpty(l->tableIndex()))
                l->setRowCount(0);
            else if (l->entryCount() != stats.size())
                l->setRowCount(stats.size());
        }
    }
    for (cRecordList* l : r->lists[3]) {
        const int i = l->tableIndex() & 1;
        if (modelEmpty(i))
            l->setRowCount(0);
        else if (l->entryCount() != bookmarksInUse(i).size())
            l->setRowCount(bookmarksInUse(i).size());
    }
    updateBookmarkActions();
    m_searchPart->updateStatus();
}

void PASubWindow::refreshBookmarkList() {
    PAResultState* r = results();
    const int t = m_fSingleList ? 0 : m_iCurrTable;
    if (r->lists[3].isEmpty())
        return;
    cRecordList* list = resultList(3, t);
    // The list is emptied first so that it does not ask for entries of the old bookmark list while
    // that list is being replaced.
    if (list)
        list->setRowCount(0);
    if (isFilterOn()) {
        // The filtered list is rebuilt from the full one: with bookmarks at 5, 20 and 90 and
        // record 20 hidden it holds 5 and 90. The full list is untouched, so 20 returns when the
        // filter is switched off. Its order carries over and no sort is needed.
        r->filtered[t].clear();
        for (const PABookmarkRecord& b : r->full[t])
            if (filteredRowOf(t, b.row) >= 0)
                r->filtered[t].append(b);
        r->useFiltered[t] = true;
    } else {
        r->useFiltered[t] = false;
    }
    if (list && !bookmarksInUse(t).isEmpty())
        list->setRowCount(bookmarksInUse(t).size());
    updateBookmarkMarks(t);
}

void PASubWindow::buildTableContextMenus() {
    PAResultState* r = results();
    QTableView* tables[2] = {m_ui->tableView, m_ui->tableView_2};
    for (int i = 0; i < 2; ++i) {
        QTableView* v = tables[i];
        // An existing copy action shows that the menu of this view was built before, so a second
        // call adds nothing twice.
        if (!v || r->copyAction[i])
            continue;
        v->setContextMenuPolicy(Qt::ActionsContextMenu);
        r->copyAction[i] = new QAction(tr("Copy"), v);
        connect(r->copyAction[i], &QAction::triggered, this, &PASubWindow::doCopyAction);
        r->separator[i] = new QAction(v);
        r->separator[i]->setSeparator(true);
        auto* add =
            new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_Add.png")), tr("Add Bookmark"), v);
        auto* del = new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_Del.png")),
                                tr("Delete Bookmark"), v);
        auto* delAll = new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_DelAll.png")),
                                   tr("Delele All Bookmarks"), v);
        connect(add, &QAction::triggered, this, &PASubWindow::doLineAddBMK);
        connect(del, &QAction::triggered, this, &PASubWindow::doLineDelBMK);
        connect(delAll, &QAction::triggered, this, &PASubWindow::doLineDelAllBMK);
        // The order add, delete, delete all is relied on by index in updateBookmarkActions and by
        // callers of bookmarkAction.
        r->bookmarkActions[i] = {add, del, delAll};
        v->addAction(r->copyAction[i]);
        v->addAction(r->separator[i]);
        v->addActions(r->bookmarkActions[i]);
    }
}

// A which of -1 asks for the copy action, 0 to 2 for the bookmark actions. The result is null if
// the menu has not been built.
QAction* PASubWindow::bookmarkAction(int table, int which) const {
    const PAResultState* r = results();
    if (which == -1)
        return r->copyAction[table & 1];
    const QList<QAction*>& a = r->bookmarkActions[table & 1];
    return which >= 0 && which < a.size() ? a[which] : nullptr;
}

void PASubWindow::doLineAddBMK() {
    QTableView* v = currentTableView();
    // Without a current cell the row is -1, which sourceRowOf passes on as -1 and onBMKOper then
    // ignores.
    const int row = v ? v->currentIndex().row() : -1;
    onBMKOper(0, 5, sourceRowOf(m_iCurrTable, row), m_iCurrTable);
    updateBookmarkActions();
}

void PASubWindow::doLineDelBMK() {
    QTableView* v = currentTableView();
    const int row = v ? v->currentIndex().row() : -1;
    onBMKOper(1, 5, sourceRowOf(m_iCurrTable, row), m_iCurrTable);
    updateBookmarkActions();
}

void PASubWindow::doLineDelAllBMK() {
    onBMKOper(3, 5, 0, m_iCurrTable);
    updateBookmarkActions();
}

void PASubWindow::updateBookmarkActions() {
    PAResultState* r = results();
    for (int i = 0; i < 2; ++i) {
        const bool has = m_pModel[i] && m_pModel[i]->lockedRecordCount() > 0;
        const bool any = !bookmarksInUse(i).isEmpty();
        const bool room = bookmarkLimitHolds(i);
        // The actions are missing until buildTableContextMenus has run, so the size is checked
        // before they are indexed.
        if (r->bookmarkActions[i].size() == 3) {
            r->bookmarkActions[i][0]->setEnabled(has && room);
            r->bookmarkActions[i][1]->setEnabled(has && any);
            r->bookmarkActions[i][2]->setEnabled(has && any);
        }
        if (r->copyAction[i])
            r->copyAction[i]->setEnabled(has);
        for (auto& lists : r->lists)
            for (cRecordList* l : lists) {
                if ((l->tableIndex() & 1) != i)
                    continue;
                l->setAddBMKEnabled(room);
                l->setAddAllBMKEnabled(room);
                l->setDelBMKEnabled(any);
                l->setDelAllBMKEnabled(any);
            }
    }
}

// ---- showing rows ----

void PASubWindow::onGotoRec(int iRec, int iID) {
    if (iID != -1)
        m_iCurrTable = iID & 1;
    QTableView* v = currentTableView();
    QAbstractItemModel* m = v ? v->model() : nullptr;
    // The sign of iRec is a request: a negative row selects the same row as its positive value but
    // puts it at the top if it has to scroll. So -20 selects row 20. Row 0 cannot carry the sign,
    // and needs none, as it is never below the top row.
    const int row = qAbs(iRec);
    if (!m || row >= m->rowCount())
        return;
    // Read before the selection changes, because making a cell current can scroll the view by
    // itself and would spoil the comparison with the old position.
    const int top = v->verticalScrollBar()->value();
    v->selectRow(row);
    v->setCurrentIndex(m->index(row, 0));
    const int p = v->rowViewportPosition(row);
    const int limit = v->height() - 2 * v->horizontalScrollBar()->height() - v->horizontalHeader()->height();
    if (p >= 0 && p <= limit)
        return;
    // A row above the old top becomes the first one shown, a row below it the last one: for row 50
    // and a page of 20 the bar goes to 31, so rows 31 to 50 are in view.
    if (iRec < 0 || row <= top)
        v->verticalScrollBar()->setValue(row);
    else
        v->verticalScrollBar()->setValue(row - v->verticalScrollBar()->pageStep() + 1);
}

void PASubWindow::onPALineTextEdited(QString txt) {
    bool ok = false;
    const qlonglong n = txt.trimmed().toLongLong(&ok);
    if (!ok || n < 1)
        return;
    // The tool bar's packet total is the row count of the current table.
    QTableView* v = currentTableView();
    const int total = v && v->model() ? v->model()->rowCount() : 0;
    // The number typed counts from 1 and is held to the last row: with 100 rows, 1 goes to row 0
    // and 250 to row 99. The comparison is made in 64 bits before narrowing, so a very large
    // number cannot wrap around.
    if (total > 0)
        onGotoRec(n - 1 < total ? int(n - 1) : total - 1, -1);
}

void PASubWindow::onRuntimeWidgetUpdateFocusRow(int iFocusRow) {
    onGotoRec(filteredRowOf(m_iCurrTable, iFocusRow), -1);
}
