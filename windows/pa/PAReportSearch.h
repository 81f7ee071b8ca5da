#pragma once
// The text search of one report table. A PASearch lives on its own thread,
// walks the table's record list for records that match the pattern, and
// keeps going as a capture appends records; PASearchUI prods the window
// twice a second while a search is under way.
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/reports/PAFilterModel.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <vector>

class PADataModel;
class PAFilterModel;

class PASearch : public QObject {
    Q_OBJECT
public:
    PASearch();
    ~PASearch() override;

    // A null model detaches the worker from its table. filterModel is the
    // table's filter model (the accepted records are searched with useFilter).
    bool start(PADataModel* model, QObject* filterModel, PARecordList* list, const QString& text, int field,
               bool useFilter);
    void wake();
    void stop();
    bool interrupt();
    void clearStop() { setStop(0); }
    bool isStopped() const { return __atomic_load_n(&m_stop, __ATOMIC_RELAXED) != 0; }
    int foundCount() const { return m_found.load(); }
    bool foundRecord(int i, int* out) const;
    QList<int> foundList() const;
    bool findNext(int row);
    bool findPrevious(int row);
    // 0 no message, 1 found (or still looking), 2 not found.
    int message(QString* out) const;
    bool isRunning() const { return m_running.load(); }
    bool hasWork() const { return m_work.load(); }
    bool listEmpty() const;
    QString text() const;
    int field() const;
    // True when no pass and no wake is pending (tests wait on it).
    bool isIdle() const { return !m_work.load() && !m_wakePending.load(); }
    QMutex* hitLock() { return &m_hitLock; }

    // The search's record test (the same answer as PAReportRecord::matches).
    static bool recordMatches(const PAReportRecord& record, const PAReportRecord& pattern);
    // The first index in [from, limit) whose record matches; -1 when none or
    // when *abort is set. Long ranges are split over every core. listLock is
    // the lock a capture appending to list holds (null: nothing appends).
    static int findFirst(const PARecordList* list, QMutex* listLock, const PAReportRecord& pattern, int from,
                         int limit, const volatile char* abort);
    // The same over the records of rows (source rows of list); the result is
    // a position in rows.
    static int findFirst(const PARecordList* list, QMutex* listLock, const PARowVector& rows,
                         const PAReportRecord& pattern, int from, int limit, const volatile char* abort);

signals:
    void finished();
    void sig_Close();
    void sig_ShowFindingUI();
    void sig_ShowFindItemsUI();
    void sig_ShowFindMsg(int iMsg);
    void sig_FoundRec(int iRec);

public slots:
    void process();

private:
    int searchableCount() const;
    // The filter model searched (use filter on), else none.
    PAFilterModel* searchedFilter() const;
    bool checkWork();
    void step();
    bool isHit(int i) const;
    // The flag's address goes to the scans, which read it atomically too.
    void setStop(char v) { __atomic_store_n(&m_stop, v, __ATOMIC_RELAXED); }

    PADataModel* m_model = nullptr;
    QObject* m_filterModel = nullptr;
    PARecordList* m_list = nullptr;
    PAReportRecord m_pattern;
    QString m_text;
    int m_field = 0;
    bool m_useFilter = false;
    std::atomic<int> m_total{0};
    std::atomic<int> m_found{0};
    std::atomic<int> m_position{-1};
    std::atomic<bool> m_work{false};
    // A wake that came while a pass ran: the worker checks for new records
    // once more instead of sleeping through it.
    std::atomic<bool> m_wakePending{false};
    volatile char m_stop = 0;
    bool m_refind = false;
    std::atomic<bool> m_running{false};
    QList<bool> m_hits;
    QList<int> m_foundList;
    mutable QMutex m_stateLock;
    // Guards the text, the model and the list for readers that must not wait
    // for a running pass (the model and list are written under both locks).
    mutable QMutex m_textLock;
    QMutex m_wakeLock;
    QWaitCondition m_wakeCond;
    mutable QMutex m_hitLock;
};

class PASearchUI : public QObject {
    Q_OBJECT
public:
    explicit PASearchUI(PASearch* search) : m_search(search) {}
    void wake(bool release);
    bool isRunning() const { return m_running.load(); }

signals:
    void finished();
    void sig_Close();

public slots:
    void UpdateUI();

private:
    PASearch* m_search;
    QMutex m_wakeLock;
    QWaitCondition m_wakeCond;
    std::atomic<bool> m_running{false};
};
