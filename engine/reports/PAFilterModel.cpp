#include "engine/reports/PAFilterModel.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/reports/cHideItems.h"

#include <QThread>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
size_t mappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
} // namespace

void* paRowMemoryAlloc(size_t bytes) {
    if (bytes < kHugePage) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    // One huge page more, the ends cut so the block starts on a boundary.
    // Room is taken for every row of the list; only the rows written cost.
    const size_t size = mappedSize(bytes);
    char* base = static_cast<char*>(mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    char* p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1));
    if (p > base)
        munmap(base, size_t(p - base));
    if (base + kHugePage > p)
        munmap(p + size, size_t(base + kHugePage - p));
    madvise(p, size, MADV_HUGEPAGE);
    return p;
}

void paRowMemoryFree(void* p, size_t bytes) {
    if (!p)
        return;
    if (bytes < kHugePage)
        std::free(p);
    else
        munmap(p, mappedSize(bytes));
}

PAFilterModel::PAFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // Rows are tested again on data changes only while hiding.
    setDynamicSortFilter(false);
}

PAFilterModel::~PAFilterModel() {
    stopHideWorker();
}

PARecordList* PAFilterModel::walkedListLocked() const {
    if (m_sourceList)
        return m_sourceList;
    auto* source = dynamic_cast<PARecordSource*>(sourceModel());
    return source ? source->recordList() : nullptr;
}

QMutex* PAFilterModel::listLock() const {
    auto* source = dynamic_cast<PARecordSource*>(sourceModel());
    return source ? source->listMutex() : nullptr;
}

PARecordList* PAFilterModel::sourceList() const {
    QMutexLocker lock(&m_hideLock);
    return m_sourceList;
}

bool PAFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!sourceModel())
        return false;
    if (m_allRows.load(std::memory_order_acquire))
        return true;
    QMutexLocker lock(&m_hideLock);
    return sourceRow >= 0 && sourceRow < m_flagCount && flagAt(sourceRow);
}

QVariant PAFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    QMutexLocker lock(&m_headerLock);
    return section >= 0 && section < m_columnCount ? m_columnNames.at(section) : QString();
}

void PAFilterModel::setColumnNames(const QStringList& names) {
    {
        QMutexLocker lock(&m_headerLock);
        m_columnNames = names;
        m_columnCount = names.size();
    }
    if (m_columnCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

void PAFilterModel::clearStateLocked() {
    // The memory goes too: the worker sizes it for the list it walks next.
    std::vector<quint64>().swap(m_flagBits);
    m_flagCount = 0;
    PARowVector().swap(m_acceptedRows);
}

// One lock serves the model's whole life: a reset only empties what it
// guards, so a reader or the worker holding it is never left with a dead one.
void PAFilterModel::resetFilterModel(PARecordList* list) {
    {
        QMutexLocker lock(&m_hideLock);
        m_sourceList = list;
        clearStateLocked();
        ++m_resetEpoch;
    }
    if (m_worker)
        m_worker->wake();
}

qint64 PAFilterModel::acceptedPosition(int sourceRow) const {
    QMutexLocker lock(&m_hideLock);
    auto it = std::lower_bound(m_acceptedRows.begin(), m_acceptedRows.end(), sourceRow);
    return it != m_acceptedRows.end() && *it == sourceRow ? qint64(it - m_acceptedRows.begin()) : -1;
}

bool PAFilterModel::acceptedRecord(qint64 pos, PAReportRecord* out) const {
    int row;
    PARecordList* list;
    {
        QMutexLocker lock(&m_hideLock);
        list = walkedListLocked();
        if (!list || pos < 0 || quint64(pos) >= m_acceptedRows.size())
            return false;
        row = m_acceptedRows[size_t(pos)];
    }
    // Under the list's lock: a clear may empty the list before the reset.
    QMutexLocker lock(listLock());
    const PAReportRecord* r = list->at(quint64(row));
    if (!r)
        return false;
    *out = *r;
    return true;
}

int PAFilterModel::acceptedCount() const {
    QMutexLocker lock(&m_hideLock);
    return int(m_acceptedRows.size());
}

int PAFilterModel::sourceRowToProxy(int sourceRow) const {
    if (m_allRows.load(std::memory_order_acquire))
        return sourceRow;
    return int(acceptedPosition(sourceRow));
}

int PAFilterModel::proxyRowToSource(int tableRow) const {
    if (m_allRows.load(std::memory_order_acquire))
        return tableRow;
    QMutexLocker lock(&m_hideLock);
    return tableRow >= 0 && size_t(tableRow) < m_acceptedRows.size() ? m_acceptedRows[size_t(tableRow)] : -1;
}

int PAFilterModel::indexToSourceRow(const QModelIndex& tableIndex) const {
    return tableIndex.isValid() ? proxyRowToSource(tableIndex.row()) : -1;
}

int PAFilterModel::tableRowToSourceRow(int tableRow) const {
    return indexToSourceRow(index(tableRow, 0));
}

int PAFilterModel::findFirstInCopies(const PAReportRecord* pattern, int first) const {
    // A slice of rows at a time, taken under the hide lock and tested under
    // the list's lock, never both at once: the accepted rows only grow until
    // a reset, which ends the search.
    constexpr size_t kSlice = 256;
    if (!pattern || first < 0)
        return -1;
    const PAReportRecord probe = *pattern;
    QMutex* rowsLock = listLock();
    int rows[kSlice];
    quint64 epoch;
    {
        QMutexLocker lock(&m_hideLock);
        epoch = m_resetEpoch;
    }
    for (size_t i = size_t(first);;) {
        const PARecordList* list;
        size_t n;
        {
            QMutexLocker lock(&m_hideLock);
            list = walkedListLocked();
            if (!list || m_resetEpoch != epoch || i >= m_acceptedRows.size())
                return -1;
            n = qMin(kSlice, m_acceptedRows.size() - i);
            std::copy_n(m_acceptedRows.begin() + qint64(i), n, rows);
        }
        QMutexLocker listLocker(rowsLock);
        for (size_t k = 0; k < n; ++k, ++i) {
            const PAReportRecord* r = list->at(quint64(rows[k]));
            if (!r)
                return -1; // emptied under us; a reset follows
            if (r->matches(probe))
                return int(i);
        }
    }
}

bool PAFilterModel::hasHideWorker() const {
    return m_worker != nullptr;
}

int PAFilterModel::hideRowsExamined() const {
    return m_worker ? m_worker->nextRow() : 0;
}

int PAFilterModel::hideRowsAccepted() const {
    return m_worker ? m_worker->acceptedCount() : 0;
}

int PAFilterModel::takeHideProgress(int* previousRow, int* currentRow) {
    if (m_clearedMark) {
        m_clearedMark = false;
        return 1;
    }
    if (!m_worker)
        return 0;
    int prev = 0, cur = 0;
    const bool changed = m_worker->takeProgress(&prev, &cur);
    if (previousRow)
        *previousRow = prev;
    if (currentRow)
        *currentRow = cur;
    return changed ? 1 : 0;
}

void PAFilterModel::pauseHideWorker() {
    if (m_worker)
        m_worker->requestPause();
}

bool PAFilterModel::isHideThreadAlive() const {
    return m_workerThread && !m_workerThread->isFinished();
}

void PAFilterModel::stopHideWorker() {
    if (!m_worker)
        return;
    // The worker ends on this request alone, so it is there to take it.
    m_worker->requestStop();
    m_worker = nullptr;
    // Until its thread has ended, the worker's last signals and the thread's
    // own end still run, and would run on after this model, or the program,
    // is gone. Its signals to this thread are queued: nothing waits on it.
    if (m_workerThread)
        m_workerThread->wait();
}

void PAFilterModel::invalidateMapping() {
    invalidate();
}

void PAFilterModel::clearFilter() {
    m_allRows.store(true, std::memory_order_release);
    // A worker held back counts as one, and is not started at the release.
    if (m_worker || m_startOnRelease) {
        stopHideWorker();
        m_clearedMark = true;
        m_startOnRelease = false;
    }
    {
        QMutexLocker lock(&m_hideLock);
        clearStateLocked();
    }
    setDynamicSortFilter(false);
    invalidateMapping();
}

void PAFilterModel::applyFilter() {
    clearFilter();
    m_allRows.store(false, std::memory_order_release);
    m_clearedMark = false;
    if (m_holds > 0) {
        m_startOnRelease = true;
        return;
    }
    auto* thread = new QThread;
    auto* worker = new cHideItems(this);
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &cHideItems::finished, thread, &QThread::quit);
    connect(worker, &cHideItems::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::started, worker, &cHideItems::process);
    m_worker = worker;
    m_workerThread = thread;
    thread->start(QThread::InheritPriority);
    QThread::yieldCurrentThread();
    thread->setPriority(QThread::LowestPriority);
    invalidateMapping();
    setDynamicSortFilter(true);
}

void PAFilterModel::holdHiding() {
    if (m_holds++ > 0)
        return;
    m_startOnRelease = m_worker != nullptr;
    stopHideWorker();
}

void PAFilterModel::releaseHiding() {
    if (m_holds == 0 || --m_holds > 0)
        return;
    const bool start = m_startOnRelease && isHidingRows();
    m_startOnRelease = false;
    // The filter may have changed: the rows are all judged again.
    if (start)
        applyFilter();
}

bool PAFilterModel::UpdateRecordSize() {
    if (!m_worker)
        return false;
    m_worker->wake();
    return true;
}

bool PAFilterModel::matchRow(int row) const {
    if (m_matcher)
        return m_matcher(row);
    auto* source = dynamic_cast<PARecordSource*>(sourceModel());
    PAProtocolInstance* instance = source ? source->protocolInstance() : nullptr;
    return !instance || instance->matchRecord(row, source->report());
}

const cProtocolFilter* PAFilterModel::listedFilter(const PARecordList* list, int* which) const {
    if (m_matcher)
        return nullptr;
    auto* source = dynamic_cast<PARecordSource*>(sourceModel());
    PAProtocolInstance* instance = source ? source->protocolInstance() : nullptr;
    if (!instance || !instance->filter)
        return nullptr;
    *which = source->report();
    return instance->filter->canMatchListed(list, *which) ? instance->filter : nullptr;
}
