#pragma once
// The filter model of one PA report table. While hiding is on, a cHideItems
// worker walks the report's records, asks the protocol's record filter for
// each and keeps an accept bit per row, the accepted rows and its own copies
// of the accepted records; the table, the data model and the search read
// those instead of the shared record list.
#include <QMutex>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class PAReportRecord;
class cHideItems;
template <typename T> class vQListRAM;
using PARecordList = vQListRAM<PAReportRecord>;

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
    // Position in the copies of the first match of pattern at or after first.
    int findFirstInCopies(const PAReportRecord* pattern, int first) const;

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

    // ---- what the data model and the search read ----
    bool isHidingRows() const { return !m_allRows.load(std::memory_order_acquire); }
    // Position of a source row among the accepted rows; -1 when hidden or
    // not examined yet.
    qint64 acceptedPosition(int sourceRow) const;
    // Copies the accepted record at pos; false when there is none.
    bool acceptedRecord(qint64 pos, PAReportRecord* out) const;
    int acceptedCount() const;
    // Guards the accept state for the model's whole life.
    QMutex* hideMutex() const { return &m_hideLock; }
    // The copies; read them under hideMutex().
    PARecordList* copies() const { return m_copies; }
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

    std::atomic<bool> m_allRows{true};
    // Accept state, all under m_hideLock.
    mutable QMutex m_hideLock;
    std::vector<quint64> m_flagBits; // one bit per examined source row
    qint64 m_flagCount = 0;
    std::vector<int> m_acceptedRows; // ascending
    PARecordList* m_copies = nullptr;
    PARecordList* m_sourceList = nullptr;
    quint64 m_resetEpoch = 0; // raised by every reset; the worker restarts on a change

    mutable QMutex m_headerLock;
    QStringList m_columnNames;
    int m_columnCount = 0;

    // The worker, none, or the cleared mark (GUI thread only).
    cHideItems* m_worker = nullptr;
    bool m_clearedMark = false;
    RecordMatcher m_matcher;
};
