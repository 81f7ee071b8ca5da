#pragma once
// The filter dock of the PA window: the protocol's filter editors, Apply and
// Clear. The hiding itself, the filter models and the bookmark and result
// lists belong to other parts of the window; the calls into them go through
// the few functions below, which stand in until those parts are joined.
#include <QtGlobal>

class PASubWindow;
template <typename T> class QList;

namespace pafilter {
// joined at merge: PAFilterModel::applyFilter (a cHideItems worker). Stand-in:
// the table hides the rows the protocol's filter does not keep.
void startHiding(PASubWindow* w, int list);
// joined at merge: PAFilterModel::clearFilter. Stand-in: every row shown.
void stopHiding(PASubWindow* w, int list);
// joined at merge: pauseHideWorker. Stand-in: nothing runs, nothing to pause.
void pauseHiding(PASubWindow* w, int list);
// joined at merge: PAFilterModel::UpdateRecordSize. Stand-in: false, the
// stand-in hiding is always redone.
bool recordSizeUpToDate(PASubWindow* w, int list);
// joined at merge: PAFilterModel row mapping. Stand-in: the table shows the
// data model, rows are records.
qint64 viewRowToRecord(const PASubWindow* w, int list, int row);
int recordToViewRow(const PASubWindow* w, int list, qint64 record);
// joined at merge: PASubWindow::isFilterOn (result lists). Stand-in: the
// stored filter of the list is enabled.
bool isFilterOn(const PASubWindow* w, int table);
// joined at merge: the full and filtered bookmark lists (result lists).
// Stand-in: no bookmark lists.
const QList<int>* bookmarkList(PASubWindow* w, int table, bool filtered);
// joined at merge: emptying a filtered bookmark list. Stand-in: nothing.
void clearFilteredBookmarks(PASubWindow* w, int table);
// joined at merge: PASubWindow::resetResultLists. Stand-in: nothing to recount.
void resetResultLists(PASubWindow* w, int kind);
// joined at merge: the statistics cache of the result lists. Stand-in: none.
void invalidateStatCache(PASubWindow* w);
// joined at merge: the search reset (report search). Stand-in: nothing.
void resetSearch(PASubWindow* w);
} // namespace pafilter
