// The PA window's result lists (search hits, trigger records, records of a
// statistics item, bookmarks) and the bookmarks of its report tables.
#include "windows/pa/PASubWindowResults.h"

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
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "windows/pa/PASubWindowFilter.h"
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
// Compares rows as unsigned, so a row of -1 would count as 4294967295 and sort last. The sort is
// stable: entries with equal rows keep the order they were added in.
void sortByRecord(QList<PABookmarkRecord>& list) {
    std::stable_sort(list.begin(), list.end(), [](const PABookmarkRecord& a, const PABookmarkRecord& b) {
        return quint32(a.row) < quint32(b.row); // rows order as unsigned numbers
    });
}

// Searches with QList's indexOf, so a match is whatever PABookmarkRecord's equality accepts for a
// freshly initialised record with this row. Returns the first such index, or -1 when there is
// none.
int positionOf(const QList<PABookmarkRecord>& list, int row) {
    PABookmarkRecord probe;
    probe.init();
    probe.row = row;
    return list.indexOf(probe);
}
} // namespace

PASubWindowResults::PASubWindowResults(PASubWindow* window) : QObject(window), w(window) {}

// The state is created on first use, so callers need not care whether the docks have been built
// yet.
PAResultState* PASubWindowResults::results() {
    if (!m_results)
        m_results = new PAResultState(this);
    return m_results;
}

// Casts const away so that const queries share the same lazy creation and may be the first to
// trigger it.
const PAResultState* PASubWindowResults::results() const {
    return const_cast<PASubWindowResults*>(this)->results();
}

QList<cRecordList*> PASubWindowResults::resultLists(int kind) const {
    return kind >= 0 && kind < PAResultState::kKinds ? results()->lists[kind] : QList<cRecordList*>();
}

// Here table is a position in the list of that kind. It agrees with tableIndex() because
// addResultWindow() hands out the lowest free index and appends, and the lists are emptied only as
// a whole.
cRecordList* PASubWindowResults::resultList(int kind, int table) const {
    const QList<cRecordList*> l = resultLists(kind);
    return table >= 0 && table < l.size() ? l[table] : nullptr;
}

// ---- the filter model, the statistics panel and the table views ----

int PASubWindowResults::filteredRowOf(int table, int source) const {
    const PADataModel* m = w->m_pModel[table & 1];
    // The negative test has to come first: cast to quint64, a source of -1 would become a huge
    // number. Callers read a negative result as "this record has no row in the view".
    if (!m || source < 0 || quint64(source) >= m->lockedRecordCount())
        return -1;
    return pafilter::recordToViewRow(w, table & 1, source);
}

int PASubWindowResults::sourceRowOf(int table, int row) const {
    const PADataModel* m = w->m_pModel[table & 1];
    if (!m || row < 0)
        return -1;
    // The inverse of filteredRowOf(). The record is checked against the model's count before it is
    // narrowed to int, so a result other than -1 lies within the records counted at that moment.
    const qint64 record = pafilter::viewRowToRecord(w, table & 1, row);
    return record >= 0 && quint64(record) < m->lockedRecordCount() ? int(record) : -1;
}

// Delivers the source records behind the Statistics List, from one of three places: the export
// snapshot, the selected item's own list, or a filtered copy of that list. False means there is
// nothing to show; without a usable selection *out is then left as it was.
bool PASubWindowResults::statisticsRecords(QList<int>* out) {
    PAResultState* r = results();
    // While exportSource is set, the snapshot answers alone, and neither the panel's selection nor
    // the filter is consulted, so changes to them during that time do not alter the records.
    if (exportSource != -1) {
        *out = r->statSnapshot;
        return !out->isEmpty();
    }
    const PTC_STAT* item = w->m_statPart->selected();
    if (!item || item->records.isEmpty())
        return false;
    if (!w->filterPart()->isFilterOn(0)) {
        *out = item->records.toList();
        return true;
    }
    // With the filter on only the records table 0 shows; kept while the
    // item's list keeps its length.
    if (r->statCacheLength != item->records.size()) {
        // Setting statCacheLength to -1, as several methods here do, forces this rebuild, since no
        // list has that length. Code that changes what the filter lets through must invalidate the
        // cache the same way.
        r->statCache.clear();
        for (int rec : item->records)
            if (filteredRowOf(0, rec) >= 0)
                r->statCache.append(rec);
        r->statCacheLength = item->records.size();
    }
    *out = r->statCache;
    return !out->isEmpty();
}

// The report table whose records a list shows: the Statistics List follows
// the table the statistics panel shows; the others their own table.
int PASubWindowResults::resultTable(int kind, int table) const {
    // With m_statListReport at 1, the list with index 0 shows records of table 1. In single-list
    // mode, or with a negative m_statListReport, kind 2 falls back to its own index like the
    // others.
    if (kind == 2 && !w->m_fSingleList && w->m_statListReport >= 0)
        return w->m_statListReport & 1;
    return table & 1;
}

void PASubWindowResults::makeCurrentTable(int table) {
    const int t = table & 1;
    if (t == w->m_iCurrTable)
        return;
    // onTableCurrentChanged() runs while m_iCurrTable still names the old table; the member is
    // switched only afterwards. A table without a view passes an invalid index.
    QTableView* v = w->m_pTableView[t];
    w->onTableCurrentChanged(t, v ? v->currentIndex() : QModelIndex());
    w->m_iCurrTable = t;
}

// Takes a row of the view, not a source record; convert with filteredRowOf() first. A row outside
// the view's model is ignored.
void PASubWindowResults::showCurrentRecord(int table, int row) {
    const int t = table & 1;
    QTableView* v = w->m_pTableView[t];
    if (!v || !v->model() || row < 0 || row >= v->model()->rowCount())
        return;
    w->followCurrentRecord(v->model()->index(row, 0), false);
}

// ---- building the docks ----

QString PASubWindowResults::resultKindTitle(int kind) {
    // QT_TRANSLATE_NOOP only marks the texts for translation; the lookup happens in the tr() call
    // below, in the language active at that moment. The bound of 7 there must follow the length of
    // this array.
    static const char* const titles[] = {QT_TRANSLATE_NOOP("PASubWindow", "Search List"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Trigger List"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Statistics List"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Bookmark List"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Pie"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Histogram"),
                                         QT_TRANSLATE_NOOP("PASubWindow", "Measurement List")};
    return kind >= 0 && kind < 7 ? PASubWindow::tr(titles[kind]) : QString();
}

void PASubWindowResults::setupResultWindows() {
    // Must precede the loop: it empties the lists, so that each kind's first dock gets index 0.
    initResultWindows();
    // Shown as the tool bar's show buttons say: off until the user asks.
    for (int k = 0; k < PAResultState::kKinds; ++k)
        addResultWindow(k, nullptr)->setShown(false);
    // The Window menu's "Report List" entry says what the lists show, so
    // that its first click shows them.
    w->toolBar->setReportListChecked(0, false);
    retitleResultWindows();
    buildTableContextMenus();
    connect(w->toolBar, &LaToolBar::sig_bnShowSearchResult_clicked, this,
            &PASubWindowResults::on_ShowSearchResult);
    connect(w->toolBar, &LaToolBar::sig_bnPaShowTrigger_clicked, this, &PASubWindowResults::on_ShowTrigger);
    connect(w->toolBar, &LaToolBar::sig_bnPaShowStatistic_clicked, this,
            &PASubWindowResults::on_ShowStatistic);
    connect(w->toolBar, &LaToolBar::sig_bnPaShowBookmark_clicked, this, &PASubWindowResults::on_ShowBookmark);
    connect(w->toolBar, &LaToolBar::sig_bnPALineTextEdited, this, &PASubWindowResults::onPALineTextEdited);
    connect(w->toolBar, &LaToolBar::sig_TableView_Show, w, &PASubWindow::onTableView_Show);
    connect(w->toolBar, &LaToolBar::sig_bnPaShowExtraRuntimeWnd_clicked, w,
            &PASubWindow::on_ShowExtraRuntimeWnd);
    connect(w, &PASubWindow::sig_ChangeWindowMenu, w->toolBar, &LaToolBar::on_ChangeWindowMenu);
    connect(w->toolBar, &LaToolBar::sig_bnSaveRptClicked, w->m_reportExportPart,
            &PASubWindowReportExport::on_SaveCSV);
    connect(w->toolBar, &LaToolBar::sig_bnSaveCSV_clicked, w->m_reportExportPart,
            &PASubWindowReportExport::on_SaveCSV);
    w->m_searchPart->setup();
    // Has to follow buildTableContextMenus(), because it sets the enabled state only of actions
    // that already exist.
    updateBookmarkActions();
}

void PASubWindowResults::initResultWindows() {
    PAResultState* r = results();
    // Forgets the pointers without deleting the docks. When docks exist, deleteResultWindows() has
    // to run first, as rebuildResultWindows() does.
    for (auto& l : r->lists)
        l.clear();
    w->addDockWidget(Qt::BottomDockWidgetArea, w->m_ui->waveWidget);
    w->setTabPosition(Qt::BottomDockWidgetArea, QTabWidget::North);
    // This method runs again on each rebuild. Without UniqueConnection every rebuild would add one
    // more connection, and a single signal would refresh the lists several times.
    connect(w, &PASubWindow::sig_OnUpdateResultWinData, this, &PASubWindowResults::OnUpdateResultWinData,
            Qt::UniqueConnection);
    const bool filter = w->filterPart()->isFilterOn();
    r->useFiltered[0] = r->useFiltered[1] = filter;
    updateBookmarkMarks(0);
    updateBookmarkMarks(1);
    exportSource = -1;
    // The tags tell the two lists of one kind apart in their titles; retitleResultWindows() uses
    // them once a kind has more than one list.
    if (w->m_iTableCount > 1) {
        switch (quint32(w->protocolCode)) {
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

// Creates one dock of the given kind, connects it to this object and the export part, and tabs it
// with the waveform dock. A null reference stands for the first table's view. Returns null only
// for a kind out of range.
cRecordList* PASubWindowResults::addResultWindow(int kind, QTableView* reference) {
    if (kind < 0 || kind >= PAResultState::kKinds)
        return nullptr;
    PAResultState* r = results();
    if (!reference)
        reference = w->m_ui->tableView;
    int index = 0;
    // Finds the lowest index no list of this kind uses yet: 0 for the first, 1 for the second.
    // That index later selects the table whose records the list shows.
    for (;; ++index) {
        bool used = false;
        for (cRecordList* l : r->lists[kind])
            used = used || l->tableIndex() == index;
        if (!used)
            break;
    }
    auto* list = new cRecordList(resultKindTitle(kind), index, kind, w, reference);
    list->setFont(w->m_ui->waveWidget->font());
    r->lists[kind].append(list);
    w->addDockWidget(Qt::BottomDockWidgetArea, list);
    connect(list, &cRecordList::sigQueryDisplayData, this, &PASubWindowResults::onQueryDisplayData);
    connect(list, &cRecordList::sigGotoRecord, this,
            qOverload<QModelIndex, int, int>(&PASubWindowResults::onGotoRecord));
    // The slot answers by writing to a bool passed by reference, so it has to run before the emit
    // returns; a queued call could not deliver the answer in time.
    connect(list, &cRecordList::sigIsBookmark, this, &PASubWindowResults::onIsBookmark, Qt::DirectConnection);
    connect(list, &cRecordList::sigBMKOper, this, &PASubWindowResults::onBMKOper, Qt::DirectConnection);
    connect(list, &cRecordList::sigSaveRptList, w->m_reportExportPart,
            &PASubWindowReportExport::on_SaveRptList, Qt::DirectConnection);
    // Tabify with the last dock already tabbed with the waveform dock.
    QDockWidget* last = w->m_ui->waveWidget;
    const QList<QDockWidget*> tabbed = w->tabifiedDockWidgets(w->m_ui->waveWidget);
    if (!tabbed.isEmpty())
        last = tabbed.last();
    w->tabifyDockWidget(last, list);
    // The main window creates its tab bars itself when docks are tabbed, so the style is applied
    // after tabifyDockWidget() and repeated for each new list.
    for (QTabBar* bar : w->findChildren<QTabBar*>())
        bar->setStyleSheet(QStringLiteral("font-family: Arial;font-style: normal;font-size: 10pt"));
    if (w->m_pProtocolLabel)
        w->m_pProtocolLabel->setStyleSheet(
            QStringLiteral("border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204);"));
    return list;
}

void PASubWindowResults::deleteResultWindows() {
    PAResultState* r = results();
    for (auto& lists : r->lists) {
        for (cRecordList* l : lists) {
            // The dock leaves the window's layout before it is deleted, and the list is cleared
            // afterwards so that no dangling pointer stays in the state.
            w->removeDockWidget(l);
            delete l;
        }
        lists.clear();
    }
}

// Replaces all result docks, for example one list per kind for a single table, or a second Search
// and Bookmark List when there are two. Visibility is carried over per kind, taken from its first
// list, so a second list follows the first.
void PASubWindowResults::rebuildResultWindows() {
    PAResultState* r = results();
    bool shown[PAResultState::kKinds];
    // Read before the docks are deleted, as nothing else remembers which kinds were shown.
    for (int k = 0; k < PAResultState::kKinds; ++k)
        shown[k] = !r->lists[k].isEmpty() && r->lists[k].first()->isVisible();
    deleteResultWindows();
    initResultWindows();
    for (int k = 0; k < PAResultState::kKinds; ++k)
        addResultWindow(k, nullptr)->setShown(shown[k]);
    if (w->m_iTableCount > 1) {
        // These second lists get index 1 because the loop above has already taken index 0. Trigger
        // and Statistics keep one list each even with two tables.
        addResultWindow(0, w->m_ui->tableView_2)->setShown(shown[0]);
        addResultWindow(3, w->m_ui->tableView_2)->setShown(shown[3]);
        // Has to be set before applyResultListColumns(), which asks resultTable() for the table of
        // each list, and that depends on this flag.
        w->m_fSingleList = false;
    } else {
        w->m_fSingleList = true;
    }
    w->modelsPart()->bindSecondaryList();
    for (auto& lists : r->lists)
        for (cRecordList* l : lists)
            l->setRowCount(-1);
    applyResultListColumns();
    retitleResultWindows();
}

void PASubWindowResults::retitleResultWindows() {
    PAResultState* r = results();
    for (int k = 0; k < PAResultState::kKinds; ++k) {
        const QList<cRecordList*>& lists = r->lists[k];
        if (lists.size() == 1) {
            lists[0]->setWindowTitle(resultKindTitle(k));
            continue;
        }
        for (int j = 0; j < lists.size(); ++j) {
            // A lone list has the plain title. Two Search Lists become "Search List [UniPro]" and
            // "Search List [UFS]" with tags, or "Search List 1" and "Search List 2" without.
            const QString tag = j < 2 && !r->linkTag[j].isEmpty() ? r->linkTag[j] : QString::number(j + 1);
            lists[j]->setWindowTitle(QStringLiteral("%1 %2").arg(resultKindTitle(k), tag));
        }
    }
}

// Gives each list the columns of the table it follows. The second table uses its secondary layout
// and column order where the protocol has them, and the main ones otherwise.
void PASubWindowResults::applyResultListColumns() {
    const PAProtocolInstance* instance = w->m_session->instance();
    for (int k = 0; k < PAResultState::kKinds; ++k) {
        for (cRecordList* l : results()->lists[k]) {
            const int t = resultTable(k, l->tableIndex());
            PADataModel* m = w->m_pModel[t];
            const int* order = instance
                                   ? (t && instance->secondaryColumnOrder ? instance->secondaryColumnOrder
                                                                          : instance->mainColumnOrder)
                                   : nullptr;
            const PAReportColumns* cols =
                instance
                    ? (t && instance->secondaryColumns ? instance->secondaryColumns : instance->mainColumns)
                    : nullptr;
            // A protocol without a layout leaves no columns of the last one behind.
            if (!m || !cols || !order) {
                l->setListColumnCount(1);
                continue;
            }
            // The order names the columns the list shows, each once.
            const int n = qBound(0, order[0], int(cRecordList::kMaxColumns) - 1);
            // List column 0 is the row number, so layout columns start at 1. An order of {2, 0, 4}
            // puts model column 0 in list column 1 and model column 4 in list column 2, and the
            // final count is 3.
            int shown = 1;
            for (int j = 1; j <= n; ++j) {
                const int source = order[j];
                if (source < 0 || source >= m->columnCount())
                    continue;
                const int width = source < cols->count() ? cols->entryWidth(source) : 100;
                l->setColumn(shown++, source, m->headerData(source, Qt::Horizontal).toString(), width);
            }
            l->setListColumnCount(shown);
        }
    }
}

void PASubWindowResults::showResultKind(int kind, bool show) {
    for (cRecordList* l : resultLists(kind))
        l->setShown(show);
}

// Empties the rows the lists display. The bookmark records held in full and filtered are not
// touched here.
void PASubWindowResults::clearResultLists() {
    w->m_statPart->clearSelection();
    // Makes the next filtered statistics query rebuild its cache, even if the next selected item
    // has a list of the same length as the last one.
    results()->statCacheLength = -1;
    for (auto& lists : results()->lists)
        for (cRecordList* l : lists)
            l->clearRows(true);
}

void PASubWindowResults::resetResultsAtCaptureStart() {
    results()->statCacheLength = -1;
    clearResultLists();
    w->m_searchPart->detach();
}

// A kind of -2 resets the lists of all kinds; any other value outside the valid range does
// nothing.
void PASubWindowResults::resetResultLists(int kind) {
    for (int k = 0; k < PAResultState::kKinds; ++k)
        if (kind == -2 || kind == k)
            for (cRecordList* l : results()->lists[k])
                l->setRowCount(-1);
}

// ---- entries and their records ----

int PASubWindowResults::recordOfEntry(int row, int kind, int table) {
    // Yields 0 for a missing entry, which is also the number of the first record. A caller that
    // must tell the two apart has to compare the row with the list's length itself.
    return entryRecords(kind, table, row, 1).value(0);
}

// The source rows of entries [first, first + count) of a list; 0 for an
// entry past the list's end.
QVector<int> PASubWindowResults::entryRecords(int kind, int table, int first, int count) {
    QVector<int> out(qMax(0, count), 0);
    if (kind < 0 || kind >= PAResultState::kKinds || results()->lists[kind].isEmpty() || first < 0)
        return out;
    table &= 1;
    // Copies only entries that exist and leaves the rest at 0. With first 3, count 4 and a size of
    // 5, entries 3 and 4 are filled and the last two slots stay 0.
    auto fill = [&](const auto& rowOf, int size) {
        for (int k = 0; k < count && first + k < size; ++k)
            out[k] = rowOf(first + k);
    };
    switch (kind) {
    case 0:
        fill(
            [&](int row) {
                // Search hits are rows of the view and need converting to source records, unlike
                // the other kinds. The size passed below never cuts the loop short; foundRecord()
                // decides for each row. A hit that cannot be converted gives -1, a missing hit 0.
                int hit = 0;
                return w->m_searchPart->foundRecord(table, row, &hit) ? sourceRowOf(table, hit) : 0;
            },
            first + count);
        break;
    case 1: {
        cPAFWData* fw = w->m_session->instance() ? w->m_session->instance()->fwData() : nullptr;
        const QList<int> marked = fw ? fw->markedRecords(0) : QList<int>();
        fill([&](int row) { return marked[row]; }, marked.size());
        break;
    }
    case 2: {
        // The whole record list is fetched even for a single entry, so asking for a range in one
        // call is much cheaper than asking entry by entry.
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

// Maps list column j to a model column, with j from 1 because j = 0 would return the order's
// length. With an order of {2, 0, 4}, j = 2 gives 4. Past the order, or without one, it is j - 1,
// since list column 0 is the row number.
static int modelColumnOf(const PAProtocolInstance* inst, int table, int j) {
    const int* order = inst ? (table ? inst->secondaryColumnOrder : inst->mainColumnOrder) : nullptr;
    if (order && j <= order[0])
        return order[j];
    return j - 1;
}

int PASubWindowResults::listColumnSource(int table, int j) const {
    return modelColumnOf(w->m_session->instance(), table, j);
}

// Supplies the text of one list cell through dat. The entry is first resolved to a source record,
// and the cell is then read from the table's model. Without a model or a valid index, dat stays as
// it came.
void PASubWindowResults::onQueryDisplayData(QVariant& dat, QModelIndex iSrcIdx, int iType, int iID) {
    const int t = resultTable(iType, iID);
    PADataModel* m = w->m_pModel[t];
    if (!m || !iSrcIdx.isValid())
        return;
    const int r = iSrcIdx.row();
    const int s = recordOfEntry(r, iType, t);
    const int j = iSrcIdx.column();
    if (j == 0) {
        // Shows the record's place in the filtered view, counted from 1: view row 11 reads "12". A
        // record the filter hides has row -1 and reads "0".
        dat = QString::number(filteredRowOf(t, s) + 1);
        return;
    }
    const int mc = modelColumnOf(w->m_session->instance(), t, j);
    if (mc > 0) {
        dat = m->data(m->index(s, mc), Qt::DisplayRole);
        return;
    }
    // The time column: elapsed or wall-clock time and the delta to the previous entry.
    const quint64 time = m->data(m->index(s, 0), PADataModel::RawRole).toULongLong();
    // The delta is measured to the previous entry of this list, not to the previous record of the
    // table. The first entry has none and keeps " 0", with prevTime equal to its own time.
    QString delta = QStringLiteral(" 0");
    quint64 prevTime = time;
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

// Translates a list cell to its model index. iNewRow receives the source record and iRowColumn the
// model column, or -1 for the row-number column. For an unknown or empty kind both are left
// unchanged.
QModelIndex PASubWindowResults::QueryRealIdx(QModelIndex index, int iType, int& iRowColumn, int& iNewRow,
                                             int iID) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return QModelIndex();
    const int t = resultTable(iType, iID);
    iRowColumn = -1;
    iNewRow = recordOfEntry(index.row(), iType, t);
    if (index.column() > 0)
        iRowColumn = modelColumnOf(w->m_session->instance(), t, index.column());
    return w->m_pModel[t] ? w->m_pModel[t]->index(iNewRow, iRowColumn) : QModelIndex();
}

// Resolves a list entry and, with fDoit, moves the table to it. The result is a view row after a
// jump, a negative value if the filter hides the record, and otherwise the source record. Even
// with fDoit false it may switch the current table.
int PASubWindowResults::onGotoRecord(QModelIndex index, int iType, int iID, bool fDoit) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return 0;
    int t = resultTable(iType, iID);
    // A single set of lists serves whichever table is current, so the list's own index does not
    // count here.
    if (w->m_fSingleList)
        t = w->m_iCurrTable;
    else if (t != w->m_iCurrTable)
        makeCurrentTable(t);
    const int s = recordOfEntry(index.row(), iType, t);
    PADataModel* m = w->m_pModel[t];
    if (s < 0 || !m || quint64(s) >= m->lockedRecordCount() || !fDoit)
        return s;
    // From here on rows are view rows: both onGotoRec(), which selects and scrolls, and
    // showCurrentRecord() address the view and not the source.
    const int f = filteredRowOf(t, s);
    if (f < 0)
        return f;
    w->m_fFollowLatest[t] = false;
    onGotoRec(f, t);
    showCurrentRecord(t, f);
    return f;
}

// Answers through fBMKState, which stays unchanged for an unknown or empty kind. Only the bookmark
// list in use is searched.
void PASubWindowResults::onIsBookmark(bool& fBMKState, QModelIndex index, int iType, int iID) {
    if (iType < 0 || iType >= PAResultState::kKinds || results()->lists[iType].isEmpty())
        return;
    const int n = recordOfEntry(index.row(), iType, resultTable(iType, iID));
    fBMKState = positionOf(bookmarksInUse(resultTable(iType, iID)), n) >= 0;
}

// ---- bookmarks ----

const QList<PABookmarkRecord>& PASubWindowResults::bookmarksInUse(int table) const {
    const PAResultState* r = results();
    // In single-list mode both tables share slot 0. The returned reference points into the state,
    // so do not keep it across calls that edit bookmarks or switch useFiltered.
    const int t = w->m_fSingleList ? 0 : (table & 1);
    return r->useFiltered[t] ? r->filtered[t] : r->full[t];
}

bool PASubWindowResults::bookmarkLimitHolds(int table) const {
    const PAResultState* r = results();
    const int t = w->m_fSingleList ? 0 : (table & 1);
    // Both lists count towards the limit, so a bookmark kept in full and filtered takes two
    // places: 100 full and 40 filtered ones make 140.
    return r->full[t].size() + r->filtered[t].size() < PAResultState::kBookmarkLimit;
}

// Returns a copy of the slot of the table named; unlike bookmarksInUse() it does not redirect to
// slot 0 in single-list mode.
QList<PABookmarkRecord> PASubWindowResults::bookmarks(int table, bool filtered) const {
    const int t = table & 1;
    return filtered ? results()->filtered[t] : results()->full[t];
}

void PASubWindowResults::setBookmarks(int table, const QList<PABookmarkRecord>& full,
                                      const QList<PABookmarkRecord>& filtered) {
    PAResultState* r = results();
    const int t = table & 1;
    r->full[t] = full;
    r->filtered[t] = filtered;
    sortByRecord(r->full[t]);
    sortByRecord(r->filtered[t]);
    // Both tables are refreshed because in single-list mode the marks of either come from slot 0.
    updateBookmarkMarks(0);
    updateBookmarkMarks(1);
}

void PASubWindowResults::updateBookmarkMarks(int table) {
    PAResultState* r = results();
    const int t = table & 1;
    // The model is given the address of this list, so it is kept in the state and refilled in
    // place instead of being built as a local.
    QList<int>& rows = r->markRows[t];
    rows.clear();
    for (const PABookmarkRecord& b : bookmarksInUse(t))
        rows.append(b.row);
    if (w->m_pModel[t])
        w->m_pModel[t]->setBookmarkList(&rows);
}

// Runs one bookmark operation: 0 adds, 1 deletes, 2 adds the first iLine entries of a list and 3
// deletes all. For 0 and 1, iLine is a list entry, except that iType 5 means it is already a
// source record. Marks, Bookmark Lists and tables are refreshed afterwards whatever the operation
// did.
void PASubWindowResults::onBMKOper(int iOper, int iType, int iLine, int iID) {
    PAResultState* r = results();
    int t = resultTable(iType, iID);
    if (iOper == 0 || iOper == 1) {
        int n = iLine;
        if (iType != 5) {
            PADataModel* m = w->m_pModel[t];
            // Called with fDoit false only to turn the entry into its source record; only the row
            // of the index matters.
            n = onGotoRecord(m ? m->index(iLine, 0) : QModelIndex(), iType, t, false);
            // The list may have made another table current.
            if (w->m_fSingleList)
                t = w->m_iCurrTable;
        }
        const int owner = w->m_fSingleList ? 0 : t;
        QList<PABookmarkRecord>& inUse = r->useFiltered[owner] ? r->filtered[owner] : r->full[owner];
        // A position of -1 means "not bookmarked yet" and allows an add. An invalid record gets -2
        // instead, which satisfies neither the add nor the delete condition, so it is ignored.
        const int pos = n < 0 ? -2 : positionOf(inUse, n);
        if (iOper == 0 && pos == -1 && bookmarkLimitHolds(t)) {
            PABookmarkRecord b;
            b.init();
            b.set(n, 0, nullptr);
            // With the filter on, the bookmark goes into the full list as well.
            // refreshBookmarkList() rebuilds the filtered list from the full one, so a bookmark
            // kept only in filtered would be lost there.
            if (w->filterPart()->isFilterOn() && &inUse != &r->full[owner]) {
                r->full[owner].append(b);
                sortByRecord(r->full[owner]);
            }
            inUse.append(b);
            sortByRecord(inUse);
        } else if (iOper == 1 && pos >= 0) {
            inUse.removeAt(pos);
            if (w->filterPart()->isFilterOn() && &inUse != &r->full[owner]) {
                // The same record usually sits at another position in the full list, so it is
                // looked up again instead of reusing pos.
                const int f = positionOf(r->full[owner], n);
                if (f >= 0)
                    r->full[owner].removeAt(f);
            }
        }
    } else if (iOper == 2) {
        // Each entry is added through a nested call as a plain source record (type 5). Existing
        // bookmarks are skipped by the duplicate check, and the loop ends once the limit is
        // reached.
        for (int g = 0; g < iLine && bookmarkLimitHolds(t); ++g)
            onBMKOper(0, 5, recordOfEntry(g, iType, t), t);
    } else if (iOper == 3) {
        const int owner = w->m_fSingleList ? 0 : t;
        QList<PABookmarkRecord>& inUse = r->useFiltered[owner] ? r->filtered[owner] : r->full[owner];
        // With the filter on, only the bookmarks it shows are deleted: full {3, 8, 20} with
        // filtered {3, 20} leaves {8}. This must run before the clear() below, which empties the
        // list being walked.
        if (w->filterPart()->isFilterOn() && &inUse != &r->full[owner])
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
        PADataModel* m = w->m_pModel[i];
        if (!m || m->lockedRecordCount() == 0)
            l->setRowCount(0);
        else if (l->entryCount() != bookmarksInUse(i).size())
            l->setRowCount(bookmarksInUse(i).size());
    }
    // Both tables repaint their visible rows with the marks.
    for (int i = 0; i < 2; ++i) {
        QTableView* v = w->m_pTableView[i];
        QAbstractItemModel* m = v ? v->model() : nullptr;
        if (!m)
            continue;
        // The scroll position is taken as the top row and the page step as the visible height: at
        // position 200 with a step of 30, rows 200 to 230 are repainted.
        const int top = v->verticalScrollBar()->value();
        emit m->dataChanged(m->index(top, 0), m->index(top + v->verticalScrollBar()->pageStep(), 0));
    }
}

// Brings the lists' row counts in line with their sources. A count is set only where it differs,
// and a table without records forces 0 even if hits or bookmarks remain.
void PASubWindowResults::OnUpdateResultWinData() {
    PAResultState* r = results();
    const int cur = w->m_fSingleList ? 0 : w->m_iCurrTable;
    auto modelEmpty = [this](int i) {
        return !w->m_pModel[i & 1] || w->m_pModel[i & 1]->lockedRecordCount() == 0;
    };
    // A negative count leaves the Search Lists as they are.
    if (w->m_searchPart->foundCount(cur) >= 0) {
        for (cRecordList* l : r->lists[0]) {
            const int i = l->tableIndex() & 1;
            if (modelEmpty(i))
                l->setRowCount(0);
            else if (l->entryCount() != w->m_searchPart->foundCount(i))
                l->setRowCount(w->m_searchPart->foundCount(i));
        }
    }
    if (cPAFWData* fw = w->m_session->instance() ? w->m_session->instance()->fwData() : nullptr) {
        const int n = fw->markedRecords(0).size();
        for (cRecordList* l : r->lists[1]) {
            if (modelEmpty(l->tableIndex()))
                l->setRowCount(0);
            else if (l->entryCount() != n)
                l->setRowCount(n);
        }
    }
    QList<int> stats;
    // When there are no statistics records, the Statistics List is left untouched here, not
    // emptied.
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
    w->m_searchPart->updateStatus();
}

// Run this when the filter changes: it decides whether the full or the filtered bookmarks are in
// use. It handles only the current table, or slot 0 in single-list mode, and does nothing before
// the docks exist.
void PASubWindowResults::refreshBookmarkList() {
    PAResultState* r = results();
    const int t = w->m_fSingleList ? 0 : w->m_iCurrTable;
    if (r->lists[3].isEmpty())
        return;
    cRecordList* list = resultList(3, t);
    // Set to 0 first so that the list offers no entries while the bookmarks behind it are
    // replaced.
    if (list)
        list->setRowCount(0);
    if (w->filterPart()->isFilterOn()) {
        // Derived afresh from the full list: {3, 8, 20} becomes {3, 20} if the filter hides 8. The
        // full list is sorted, so the result is too.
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

void PASubWindowResults::buildTableContextMenus() {
    PAResultState* r = results();
    QTableView* tables[2] = {w->m_ui->tableView, w->m_ui->tableView_2};
    for (int i = 0; i < 2; ++i) {
        QTableView* v = tables[i];
        // Existing actions mark a table as done, so a second call does not double its menu.
        if (!v || r->copyAction[i])
            continue;
        v->setContextMenuPolicy(Qt::ActionsContextMenu);
        r->copyAction[i] = new QAction(PASubWindow::tr("Copy"), v);
        connect(r->copyAction[i], &QAction::triggered, w, &PASubWindow::doCopyAction);
        r->separator[i] = new QAction(v);
        r->separator[i]->setSeparator(true);
        auto* add = new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_Add.png")),
                                PASubWindow::tr("Add Bookmark"), v);
        auto* del = new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_Del.png")),
                                PASubWindow::tr("Delete Bookmark"), v);
        auto* delAll = new QAction(QIcon(QStringLiteral(":/icon/res/RptIcon_bookmark_DelAll.png")),
                                   PASubWindow::tr("Delele All Bookmarks"), v);
        connect(add, &QAction::triggered, this, &PASubWindowResults::doLineAddBMK);
        connect(del, &QAction::triggered, this, &PASubWindowResults::doLineDelBMK);
        connect(delAll, &QAction::triggered, this, &PASubWindowResults::doLineDelAllBMK);
        // The order add, delete, delete all is relied on by updateBookmarkActions() and by callers
        // of bookmarkAction(), which address the actions by position.
        r->bookmarkActions[i] = {add, del, delAll};
        v->addAction(r->copyAction[i]);
        v->addAction(r->separator[i]);
        v->addActions(r->bookmarkActions[i]);
    }
}

// A which of -1 asks for the Copy action, 0 to 2 for the bookmark actions; other values give null.
QAction* PASubWindowResults::bookmarkAction(int table, int which) const {
    const PAResultState* r = results();
    if (which == -1)
        return r->copyAction[table & 1];
    const QList<QAction*>& a = r->bookmarkActions[table & 1];
    return which >= 0 && which < a.size() ? a[which] : nullptr;
}

// Without a view or a current row, row is -1, sourceRowOf() passes that on, and onBMKOper() then
// changes no bookmark.
void PASubWindowResults::doLineAddBMK() {
    QTableView* v = w->currentTableView();
    const int row = v ? v->currentIndex().row() : -1;
    onBMKOper(0, 5, sourceRowOf(w->m_iCurrTable, row), w->m_iCurrTable);
    updateBookmarkActions();
}

void PASubWindowResults::doLineDelBMK() {
    QTableView* v = w->currentTableView();
    const int row = v ? v->currentIndex().row() : -1;
    onBMKOper(1, 5, sourceRowOf(w->m_iCurrTable, row), w->m_iCurrTable);
    updateBookmarkActions();
}

void PASubWindowResults::doLineDelAllBMK() {
    // The line argument of 0 is not used by operation 3.
    onBMKOper(3, 5, 0, w->m_iCurrTable);
    updateBookmarkActions();
}

// Adding depends on the room left, deleting on whether the list in use has entries. The table
// menus also require records in the model; the result lists' own menus do not.
void PASubWindowResults::updateBookmarkActions() {
    PAResultState* r = results();
    for (int i = 0; i < 2; ++i) {
        const bool has = w->m_pModel[i] && w->m_pModel[i]->lockedRecordCount() > 0;
        const bool any = !bookmarksInUse(i).isEmpty();
        const bool room = bookmarkLimitHolds(i);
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

void PASubWindowResults::onGotoRec(int iRec, int iID) {
    if (iID != -1)
        w->m_iCurrTable = iID & 1;
    QTableView* v = w->currentTableView();
    QAbstractItemModel* m = v ? v->model() : nullptr;
    // The sign carries a request: a negative row means the same row, scrolled to the top. So -25
    // selects row 25 and, if it is out of sight, makes it the first visible row.
    const int row = qAbs(iRec);
    if (!m || row >= m->rowCount())
        return;
    // Read before the selection changes, because setCurrentIndex() can scroll the view itself, and
    // the old position decides the direction below.
    const int top = v->verticalScrollBar()->value();
    v->selectRow(row);
    v->setCurrentIndex(m->index(row, 0));
    const int p = v->rowViewportPosition(row);
    // The lowest position that still counts as visible. A height of 600 with a scroll bar of 17
    // and a header of 25 gives 600 - 34 - 25 = 541; a row starting between 0 and 541 causes no
    // further scrolling.
    const int limit = v->height() - 2 * v->horizontalScrollBar()->height() - v->horizontalHeader()->height();
    if (p >= 0 && p <= limit)
        return;
    if (iRec < 0 || row <= top)
        v->verticalScrollBar()->setValue(row);
    else
        v->verticalScrollBar()->setValue(row - v->verticalScrollBar()->pageStep() + 1);
}

// Packet numbers typed in the tool bar count from 1, so "5" goes to row 4. Text that is no number,
// or is below 1, is ignored, and a number past the end goes to the last row: "250" of 100 selects
// row 99.
void PASubWindowResults::onPALineTextEdited(QString txt) {
    bool ok = false;
    const qlonglong n = txt.trimmed().toLongLong(&ok);
    if (!ok || n < 1)
        return;
    // The tool bar's packet total is the row count of the current table.
    QTableView* v = w->currentTableView();
    const int total = v && v->model() ? v->model()->rowCount() : 0;
    if (total > 0)
        onGotoRec(n - 1 < total ? int(n - 1) : total - 1, -1);
}

void PASubWindowResults::onRuntimeWidgetUpdateFocusRow(int iFocusRow) {
    // The focus row is a source record while onGotoRec() expects a view row, so it is mapped
    // through the current table's filter first.
    onGotoRec(filteredRowOf(w->m_iCurrTable, iFocusRow), -1);
}
