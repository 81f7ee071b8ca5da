#pragma once
// The filter model of one PA report table. While hiding is on, a cHideItems
// worker walks the report's records, asks the protocol's record filter for
// each and keeps an accept bit per row and the accepted rows; the table, the
// data model and the search read the records of the accepted rows from the
// shared record list.
#include "engine/pa/framework/PARecordList.h"

#include <QMutex>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class QThread;

// Memory for the accepted rows of a long list: blocks of 2 MiB and more go on
// huge pages where the system has them, so filling tens of millions of rows
// does not fault page by page.
void* paRowMemoryAlloc(size_t bytes);
void paRowMemoryFree(void* p, size_t bytes);
template <typename T> struct PARowAllocator {
    using value_type = T;
    PARowAllocator() = default;
    template <typename U> PARowAllocator(const PARowAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(paRowMemoryAlloc(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { paRowMemoryFree(p, n * sizeof(T)); }
    template <typename U> bool operator==(const PARowAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const PARowAllocator<U>&) const noexcept { return false; }
};
// Source rows, ascending.
using PARowVector = std::vector<int, PARowAllocator<int>>;

class cHideItems;
class cProtocolFilter;

class PAFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PAFilterModel(QObject* parent = nullptr);
    ~PAFilterModel() override;

    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setColumnNames(const QStringList& names);

    // A new source list (or the same one refilled): the accept state starts
    // again, and a running worker restarts at row 0.
    void resetFilterModel(PARecordList* list);

    int sourceRowToProxy(int sourceRow) const;
    int proxyRowToSource(int tableRow) const;
    int indexToSourceRow(const QModelIndex& tableIndex) const;
    int tableRowToSourceRow(int tableRow) const;
    // Position among the accepted rows of the first accepted record that
    // matches pattern at or after position first; -1 when none.
    int findFirstInCopies(const PAReportRecord* pattern, int first) const;

    // Whether the last worker's thread has not ended yet (tests).
    bool isHideThreadAlive() const;
    bool hasHideWorker() const;
    int hideRowsExamined() const;
    int hideRowsAccepted() const;
    // 1: the worker was cleared since the last call; 0: no worker; else the
    // worker's progress flag with the rows examined since the last report.
    int takeHideProgress(int* previousRow, int* currentRow);
    void pauseHideWorker();
    void stopHideWorker();
    void clearFilter();
    void applyFilter();
    // Around a change of the protocol's filter on the GUI thread (the worker
    // reads it): the worker stops; at the last release the hiding starts
    // again when it is still on, also after an applyFilter() made meanwhile.
    void holdHiding();
    void releaseHiding();

    // ---- what the data model and the search read ----
    bool isHidingRows() const { return !m_allRows.load(std::memory_order_acquire); }
    // Position of a source row among the accepted rows; -1 when hidden or
    // not examined yet.
    qint64 acceptedPosition(int sourceRow) const;
    // Copies the record of the accepted row at pos; false when there is none.
    bool acceptedRecord(qint64 pos, PAReportRecord* out) const;
    int acceptedCount() const;
    // Guards the accept state for the model's whole life.
    QMutex* hideMutex() const { return &m_hideLock; }
    // The accepted source rows, ascending; read them under hideMutex().
    const PARowVector& acceptedRows() const { return m_acceptedRows; }
    PARecordList* sourceList() const;

    // The row test the worker runs for row r > 0; the protocol instance's
    // record filter of the source model's report when unset.
    using RecordMatcher = std::function<bool(int row)>;
    void setRecordMatcher(RecordMatcher matcher) { m_matcher = std::move(matcher); }

signals:
    void sig_Finished();

public slots:
    bool UpdateRecordSize();

private:
    friend class cHideItems;
    bool flagAt(qint64 row) const { return (m_flagBits[size_t(row >> 6)] >> (row & 63)) & 1u; }
    void clearStateLocked();
    void invalidateMapping();
    bool matchRow(int row) const;
    // The protocol's filter when it judges records of list handed to it, so
    // the worker reads them in runs; null when rows go through matchRow.
    const cProtocolFilter* listedFilter(const PARecordList* list, int* which) const;
    // The list the worker and the readers of accepted rows use, and its lock.
    PARecordList* walkedListLocked() const;
    QMutex* listLock() const;

    std::atomic<bool> m_allRows{true};
    // Accept state, all under m_hideLock.
    mutable QMutex m_hideLock;
    std::vector<quint64> m_flagBits; // one bit per examined source row
    qint64 m_flagCount = 0;
    PARowVector m_acceptedRows;
    PARecordList* m_sourceList = nullptr;
    quint64 m_resetEpoch = 0; // raised by every reset; the worker restarts on a change

    mutable QMutex m_headerLock;
    QStringList m_columnNames;
    int m_columnCount = 0;

    // The worker, none, or the cleared mark (GUI thread only). The worker is
    // not touched after its stop request: it may be deleted at any moment
    // then; its thread is waited for instead.
    cHideItems* m_worker = nullptr;
    QPointer<QThread> m_workerThread;
    bool m_clearedMark = false;
    int m_holds = 0;
    bool m_startOnRelease = false;
    RecordMatcher m_matcher;
};
