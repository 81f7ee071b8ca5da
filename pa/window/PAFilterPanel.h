#pragma once
// The filter dock of the PA window: the protocol's filter editors, Apply and
// Clear. Apply and Clear drive the tables' filter models; the calls into the
// bookmark and result lists and the search go through the few functions
// below, which stand in until those parts are joined.
#include <QtGlobal>

class PASubWindow;
template <typename T> class QList;

namespace pafilter {
// The list's filter model starts hiding (a cHideItems worker).
void startHiding(PASubWindow* w, int list);
// The list's filter model stops hiding and accepts every row again.
void stopHiding(PASubWindow* w, int list);
// The list's hide worker pauses until new rows wake it.
void pauseHiding(PASubWindow* w, int list);
// The filter model's UpdateRecordSize: true when a hide worker runs and has
// been told of new rows; false means the hiding is to be applied again.
bool recordSizeUpToDate(PASubWindow* w, int list);
// Table rows to records and back through the list's filter model; -1 when
// the row or record is not shown.
qint64 viewRowToRecord(const PASubWindow* w, int list, int row);
int recordToViewRow(const PASubWindow* w, int list, qint64 record);
// The table's filter model hides rows (the stored filter is enabled, before
// there is a filter model).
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
