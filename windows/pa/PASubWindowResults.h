#pragma once
// The PA window's result lists part: the Search, Trigger, Statistics and
// Bookmark lists docked under the tables, the rows they show, the bookmarks
// of both report tables with their context-menu actions, and going to a
// record. The tables and models are the window's.
#include "engine/reports/PABookmarkRecord.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>

class PAResultState;
class PASubWindow;
class QAction;
class QTableView;
class cRecordList;

class PASubWindowResults : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowResults(PASubWindow* window);

    // The result lists of a kind (0 Search, 1 Trigger, 2 Statistics, 3 Bookmark).
    QList<cRecordList*> resultLists(int kind) const;
    cRecordList* resultList(int kind, int table) const;
    // Construction: the four lists, the tables' context menus, the tool bar's show buttons.
    void setupResultWindows();
    void initResultWindows();
    cRecordList* addResultWindow(int kind, QTableView* reference);
    void deleteResultWindows();
    void rebuildResultWindows();
    void retitleResultWindows();
    static QString resultKindTitle(int kind);
    void clearResultLists();
    void resetResultLists(int kind);
    int recordOfEntry(int row, int kind, int table);
    QVector<int> entryRecords(int kind, int table, int first, int count);
    // The table column a result list's column j (from 1) shows; 0 the time.
    int listColumnSource(int table, int j) const;
    void refreshBookmarkList();
    void updateBookmarkActions();
    void buildTableContextMenus();
    void showResultKind(int kind, bool show);
    // Column names and sources of the lists from the protocol's layout.
    void applyResultListColumns();
    // A capture start: lists emptied, statistics cache invalid, searches detached.
    void resetResultsAtCaptureStart();
    // The bookmarks of a table (the file body saves and restores both lists).
    QList<PABookmarkRecord> bookmarks(int table, bool filtered) const;
    void setBookmarks(int table, const QList<PABookmarkRecord>& full,
                      const QList<PABookmarkRecord>& filtered);
    // The list in use of a table, and whether the limit of 256 still holds.
    const QList<PABookmarkRecord>& bookmarksInUse(int table) const;
    bool bookmarkLimitHolds(int table) const;
    QAction* bookmarkAction(int table, int which) const;
    void updateBookmarkMarks(int table);
    // Seams to the filter model, the statistics panel and the table views.
    int filteredRowOf(int table, int source) const;
    int sourceRowOf(int table, int row) const;
    bool statisticsRecords(QList<int>* out);
    int resultTable(int kind, int table) const;
    std::atomic<int> exportSource{-1};
    // The lists, bookmarks and statistics cache.
    PAResultState* results();
    const PAResultState* results() const;

public slots:
    void onQueryDisplayData(QVariant& dat, QModelIndex iSrcIdx, int iType, int iID);
    QModelIndex QueryRealIdx(QModelIndex index, int iType, int& iRowColumn, int& iNewRow, int iID);
    int onGotoRecord(QModelIndex index, int iType, int iID, bool fDoit);
    int onGotoRecord(QModelIndex index, int iType, int iID) { return onGotoRecord(index, iType, iID, true); }
    void onIsBookmark(bool& fBMKState, QModelIndex index, int iType, int iID);
    void onBMKOper(int iOper, int iType, int iLine, int iID);
    void OnUpdateResultWinData();
    void doLineAddBMK();
    void doLineDelBMK();
    void doLineDelAllBMK();
    void onGotoRec(int iRec, int iID);
    void onGotoRec(int iRec) { onGotoRec(iRec, -1); }
    void onPALineTextEdited(QString txt);
    void onRuntimeWidgetUpdateFocusRow(int iFocusRow);
    void on_ShowSearchResult(bool fEnable) { showResultKind(0, fEnable); }
    void on_ShowTrigger(bool fEnable) { showResultKind(1, fEnable); }
    void on_ShowStatistic(bool fEnable) { showResultKind(2, fEnable); }
    void on_ShowBookmark(bool fEnable) { showResultKind(3, fEnable); }

private:
    void makeCurrentTable(int table);
    void showCurrentRecord(int table, int row);

    PASubWindow* w;
    PAResultState* m_results = nullptr;
};
