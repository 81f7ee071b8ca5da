#include "engine/reports/cHideItems.h"

#include "engine/reports/PAFilterModel.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <climits>
#include <vector>

namespace {
// Rows examined between two visits of the locks.
constexpr int kBatch = 4096;
// Rows read under one hold of the list's lock, short enough that the
// capture appending beside the worker does not wait long.
constexpr int kSlice = 1024;
} // namespace

cHideItems::cHideItems(PAFilterModel* model) : m_model(model) {}

void cHideItems::requestStop() {
    QMutexLocker lock(&m_lock);
    m_keepRunning = false;
    m_wakePending = true;
    m_wait.wakeAll();
}

void cHideItems::requestPause() {
    QMutexLocker lock(&m_lock);
    m_pauseRequest = true;
}

void cHideItems::wake() {
    QMutexLocker lock(&m_lock);
    m_wakePending = true;
    m_wait.wakeAll();
}

int cHideItems::nextRow() const {
    QMutexLocker lock(&m_lock);
    return m_nextRow;
}

int cHideItems::acceptedCount() const {
    QMutexLocker lock(&m_lock);
    return m_acceptedCount;
}

bool cHideItems::takeProgress(int* previousRow, int* currentRow) {
    QMutexLocker lock(&m_lock);
    *previousRow = m_lastReported;
    *currentRow = m_nextRow;
    if (!m_progressChanged)
        return false;
    m_progressChanged = false;
    m_lastReported = m_nextRow;
    return true;
}

void cHideItems::restartCounters() {
    QMutexLocker lock(&m_lock);
    m_nextRow = m_lastReported = m_acceptedCount = 0;
    m_progressChanged = true;
}

void cHideItems::process() {
    PAFilterModel* fm = m_model;
    auto* source = dynamic_cast<PARecordSource*>(fm->sourceModel());
    QMutex* listLock = source ? source->listMutex() : nullptr;
    QElapsedTimer clock;
    clock.start();
    qint64 lastEvent = 0, lastProgress = 0;
    quint64 epoch;
    {
        QMutexLocker lock(&fm->m_hideLock);
        epoch = fm->m_resetEpoch;
    }
    restartCounters();
    int next = 0;
    // Set when the worker last reported being caught up, so a wake-up that
    // finds nothing new does not report it again.
    bool reported = false;
    std::vector<uchar> accept;
    accept.reserve(kBatch);

    auto countOf = [&](PARecordList* list) -> int {
        if (!list || !listLock)
            return 0;
        QMutexLocker lock(listLock);
        return int(qMin<quint64>(list->count(), quint64(INT_MAX)));
    };

    for (;;) {
        {
            QMutexLocker lock(&m_lock);
            if (!m_keepRunning)
                break;
        }
        PARecordList* list;
        {
            QMutexLocker lock(&fm->m_hideLock);
            if (fm->m_resetEpoch != epoch) {
                epoch = fm->m_resetEpoch;
                next = 0;
                reported = false;
                restartCounters();
            }
            list = fm->m_sourceList ? fm->m_sourceList : (source ? source->recordList() : nullptr);
        }
        const int count = countOf(list);
        if (count < next) {
            // The list was emptied under us without a reset: start again.
            QMutexLocker lock(&fm->m_hideLock);
            fm->clearStateLocked();
            next = 0;
            reported = false;
            restartCounters();
            continue;
        }
        bool paused;
        {
            QMutexLocker lock(&m_lock);
            paused = m_pauseRequest;
        }
        if (next == count || paused) {
            if (!reported || paused)
                emit fm->sig_Finished();
            reported = true;
            QMutexLocker lock(&m_lock);
            m_progressChanged = true;
            if (m_keepRunning && !m_wakePending)
                m_wait.wait(&m_lock);
            m_wakePending = false;
            m_progressChanged = false;
            m_pauseRequest = false;
            continue;
        }
        reported = false;

        const int end = int(qMin<qint64>(count, qint64(next) + kBatch));
        accept.resize(size_t(end - next));
        int which = 0;
        bool shrunk = false;
        if (const cProtocolFilter* listed = fm->listedFilter(list, &which)) {
            // The filter judges the records handed to it: they are read in
            // runs with the list's lock held per slice (appends only grow the
            // list; the lock keeps a clear from freeing a run under the test).
            for (int r = next; r < end && !shrunk;) {
                QMutexLocker listLocker(listLock);
                const int sliceEnd = qMin(end, r + kSlice);
                if (list->count() < quint64(sliceEnd)) {
                    shrunk = true;
                    break;
                }
                while (r < sliceEnd) {
                    quint64 n = 0;
                    const PAReportRecord* run = list->constRun(quint64(r), &n);
                    const int runEnd = int(qMin<qint64>(sliceEnd, qint64(r) + qint64(n)));
                    for (; r < runEnd; ++r, ++run)
                        accept[size_t(r - next)] = r == 0 || listed->matchListedRow(*run, quint64(r), which);
                }
            }
        } else {
            // Row by row outside every lock: the protocol's filter takes the
            // list's own lock to read a record.
            for (int r = next; r < end; ++r)
                accept[size_t(r - next)] = r == 0 || fm->matchRow(r);
        }
        if (!shrunk) {
            QMutexLocker listLocker(listLock);
            shrunk = list->count() < quint64(end);
        }

        // Publish under the hide lock alone: readers take it before the
        // list's lock, so the worker never holds both.
        int accepted = 0;
        bool restart = false;
        {
            QMutexLocker lock(&fm->m_hideLock);
            if (fm->m_resetEpoch != epoch) {
                restart = true; // picked up at the top
            } else if (shrunk) {
                fm->clearStateLocked();
                restart = true;
                next = 0;
                restartCounters();
            } else {
                // Room for every row the list holds now, taken once: growing
                // by doubling would copy the rows again and again on a long list.
                PARowVector& rows = fm->m_acceptedRows;
                if (rows.capacity() < rows.size() + size_t(end - next))
                    rows.reserve(qMax(rows.capacity() * 2, size_t(count)));
                qint64 bit = fm->m_flagCount;
                fm->m_flagBits.resize(size_t((bit + (end - next) + 63) >> 6), 0);
                for (int r = next; r < end; ++r, ++bit) {
                    if (!accept[size_t(r - next)])
                        continue;
                    fm->m_flagBits[size_t(bit >> 6)] |= quint64(1) << (bit & 63);
                    rows.push_back(r);
                    ++accepted;
                }
                fm->m_flagCount = bit;
            }
        }
        if (restart)
            continue;
        next = end;
        const qint64 now = clock.elapsed();
        {
            QMutexLocker lock(&m_lock);
            m_nextRow = next;
            m_acceptedCount += accepted;
            if (now - lastProgress >= 1000) {
                m_progressChanged = true;
                lastProgress = now;
            }
        }
        if (now - lastEvent >= 300) {
            QCoreApplication::processEvents();
            lastEvent = now;
        }
    }

    PARecordList* list;
    {
        QMutexLocker lock(&fm->m_hideLock);
        list = fm->m_sourceList ? fm->m_sourceList : (source ? source->recordList() : nullptr);
    }
    const int count = countOf(list);
    {
        QMutexLocker lock(&m_lock);
        m_progressChanged = true;
        m_nextRow = count;
        m_lastReported = 0;
    }
    emit fm->sig_Finished();
    emit finished();
    if (QThread* t = thread())
        t->quit();
}
