#include "windows/pa/PAReportSearch.h"

#include "engine/foundation/CpuCount.h"
#include "engine/reports/PAFilterModel.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {
// Records scanned on the worker's own thread before the scan is split over
// the cores: dense hits cost no thread start-up.
constexpr int kLocalScan = 1 << 14;
constexpr int kBlock = 1 << 15;

// The stop flag is set by the GUI thread while the scan threads read it.
bool raised(const volatile char* flag) {
    return flag && __atomic_load_n(flag, __ATOMIC_RELAXED) != 0;
}

const char kSearchHex[] = "0123456789ABCDEF";

char* putHex(char* p, quint32 v, int width) {
    char tmp[8];
    int n = 0;
    do {
        tmp[n++] = kSearchHex[v & 15];
        v >>= 4;
    } while (v && n < 8);
    while (n < width)
        tmp[n++] = '0';
    while (n)
        *p++ = tmp[--n];
    return p;
}

char* putDecimal(char* p, qint32 v) {
    quint32 u = v < 0 ? quint32(0) - quint32(v) : quint32(v);
    if (v < 0)
        *p++ = '-';
    char tmp[10];
    int n = 0;
    do {
        tmp[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *p++ = tmp[--n];
    return p;
}
} // namespace

// The record test of the search without a text per cell: numbers and byte
// cells are printed into a local buffer and compared with the upper-case
// pattern (their texts are upper-case ASCII, so this equals the
// case-insensitive test); other cells take the record's own test.
class PASearchMatcher {
public:
    explicit PASearchMatcher(const PAReportRecord& pattern) : m_pattern(pattern), m_field(pattern.kind) {
        const int cell = m_field == 0 ? 0 : m_field - 1;
        m_text = cell < PAReportRecord::kCellCount ? pattern.cells.value(cell).toString() : QString();
        m_numberAlphabet = !m_text.isEmpty();
        for (QChar c : m_text)
            m_numberAlphabet = m_numberAlphabet && c.unicode() < 128;
        m_upper = m_text.toUpper().toLatin1().toStdString();
        // Number and byte texts are made of hex digits, "-", flag marks and
        // blanks only: a pattern with any other character skips those cells.
        for (char c : m_upper)
            m_numberAlphabet =
                m_numberAlphabet && std::strchr("0123456789ABCDEF-[]* ", c) != nullptr && c != 0;
        m_hexPattern = isHexPattern(m_text);
        for (int i = 0; i < PAReportRecord::kCellCount; ++i)
            m_probe[i].cells.setText(i, m_text);
        for (int r = 0; r < 2; ++r) {
            const PAReportColumns* cols = reportColumns(r);
            m_layout[r].count = cols ? cols->count() - 1 : 0;
            for (int i = 0; i < PAReportRecord::kCellCount; ++i) {
                m_layout[r].valueType[i] = cols ? cols->cellValueType(i) : 0;
                m_layout[r].format[i] = cols ? cols->cellFormat(i) : 0;
            }
        }
    }

    bool matches(const PAReportRecord& rec) const {
        if (m_text.isEmpty())
            return rec.matches(m_pattern);
        const Layout& l = m_layout[rec.report & 1];
        if (m_field == 0) {
            for (int i = 0; i < l.count && i < PAReportRecord::kCellCount; ++i)
                if (!rec.cells.isNull(i) && cellMatches(rec, i, l, m_probe[i]))
                    return true;
            return false;
        }
        if (m_field > PAReportRecord::kCellCount)
            return false;
        return !rec.cells.isNull(m_field - 1) && cellMatches(rec, m_field - 1, l, m_pattern);
    }

private:
    struct Layout {
        int count = 0;
        int valueType[PAReportRecord::kCellCount];
        int format[PAReportRecord::kCellCount];
    };

    bool found(const char* text, size_t n) const {
        return std::string_view(text, n).find(m_upper) != std::string_view::npos;
    }

    bool cellMatches(const PAReportRecord& rec, int i, const Layout& l, const PAReportRecord& probe) const {
        const int vt = l.valueType[i];
        if (vt == 2 || vt == 3 || vt == 5) {
            if (!m_numberAlphabet)
                return false;
            quint32 value, flags;
            parec::splitNumber(vt, quint32(rec.cells.toInt(i)), &value, &flags);
            char buf[40];
            char* p = buf;
            if (flags & 2)
                *p++ = '[';
            switch (l.format[i]) {
            case 6:
                p = putHex(p, value & 0xff, 2);
                break;
            case 7:
            case 9:
                p = putHex(p, value & 0xffff, 4);
                break;
            case 8:
                p = putHex(p, value, 8);
                break;
            case 11:
                p = putHex(p, value, 1);
                break;
            case 14:
                p = putHex(p, value, 6);
                break;
            default:
                p = putDecimal(p, qint32(value));
                break;
            }
            if (flags & 1)
                *p++ = '*';
            if (flags & 4)
                *p++ = ']';
            return found(buf, size_t(p - buf));
        }
        if (vt == 4) {
            const uchar* d = nullptr;
            int n = 0;
            if (!rec.cells.bytesView(i, &d, &n))
                return rec.matchCell(i, probe);
            if (n <= 0 || !m_numberAlphabet)
                return false;
            const int tag = d[0];
            ++d;
            --n;
            const uchar* f = nullptr;
            if (tag == 2) {
                n /= 2;
                f = d + n;
            }
            if (!f && !m_hexPattern)
                return false;
            thread_local std::string text;
            text.clear();
            for (int k = 0; k < n; ++k) {
                if (tag == 5) {
                    text += kSearchHex[d[k] >> 4];
                    text += kSearchHex[d[k] & 15];
                    continue;
                }
                if (f && (f[k] & 2))
                    text += '[';
                text += kSearchHex[d[k] >> 4];
                text += kSearchHex[d[k] & 15];
                if (f && (f[k] & 1))
                    text += '*';
                if (f && (f[k] & 4))
                    text += ']';
                text += ' ';
            }
            return found(text.data(), text.size());
        }
        return rec.matchCell(i, probe);
    }

    PAReportRecord m_pattern;
    int m_field;
    QString m_text;
    std::string m_upper;
    bool m_numberAlphabet = false;
    bool m_hexPattern = false;
    PAReportRecord m_probe[PAReportRecord::kCellCount];
    Layout m_layout[2];
};

bool PASearch::recordMatches(const PAReportRecord& record, const PAReportRecord& pattern) {
    return PASearchMatcher(pattern).matches(record);
}

PASearch::PASearch() = default;
PASearch::~PASearch() = default;

namespace {
// The first index in [from, limit) that scan finds: a short stretch on this
// thread, the rest split over every core. scan(a, b, best) returns the first
// hit in [a, b) or -1, giving up once best is below its range.
template <typename Scan> int firstHit(int from, int limit, const volatile char* abort, const Scan& scan) {
    const int local = qMin(limit, from + kLocalScan);
    int hit = scan(from, local, nullptr);
    if (hit >= 0 || local >= limit || raised(abort))
        return hit;
    const int threads = qMax(1, usableCpuCount());
    std::atomic<int> next{0};
    std::atomic<int> best{INT_MAX};
    auto worker = [&] {
        for (;;) {
            const qint64 start = qint64(local) + qint64(next.fetch_add(1)) * kBlock;
            if (start >= limit || start > best.load())
                return;
            const int end = int(qMin<qint64>(limit, start + kBlock));
            const int h = scan(int(start), end, &best);
            if (h >= 0) {
                int cur = best.load();
                while (h < cur && !best.compare_exchange_weak(cur, h)) {
                }
                return;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    if (raised(abort))
        return -1;
    return best.load() == INT_MAX ? -1 : best.load();
}
} // namespace

namespace {
// The records of a list that a capture may be appending to. A run (up to a
// chunk) is looked up under the list's lock, which the appends hold; its
// records are then read without it: records below the count seen under the
// lock are complete and never move.
class LockedRuns {
public:
    LockedRuns(const PARecordList* list, QMutex* lock) : m_list(list), m_lock(lock) {}
    // The record at i; null at or past the end.
    const PAReportRecord* at(quint64 i) {
        if (i - m_first >= m_n && !fetch(i))
            return nullptr;
        return m_run + (i - m_first);
    }
    // The records from i on that can be read now; *n of them (0 at the end).
    const PAReportRecord* run(quint64 i, quint64* n) {
        if (i - m_first >= m_n && !fetch(i)) {
            *n = 0;
            return nullptr;
        }
        *n = m_n - (i - m_first);
        return m_run + (i - m_first);
    }

private:
    bool fetch(quint64 i) {
        QMutexLocker lock(m_lock);
        m_run = m_list->constRun(i, &m_n);
        m_first = i;
        return m_run != nullptr;
    }
    const PARecordList* m_list;
    QMutex* m_lock;
    const PAReportRecord* m_run = nullptr;
    quint64 m_first = 0;
    quint64 m_n = 0;
};

quint64 countUnder(const PARecordList* list, QMutex* lock) {
    QMutexLocker locker(lock);
    return list->count();
}
} // namespace

int PASearch::findFirst(const PARecordList* list, QMutex* listLock, const PAReportRecord& pattern, int from,
                        int limit, const volatile char* abort) {
    if (!list || from < 0)
        return -1;
    limit = int(qMin<quint64>(quint64(qMax(limit, 0)), countUnder(list, listLock)));
    const PASearchMatcher matcher(pattern);
    auto scan = [&](int a, int b, const std::atomic<int>* best) -> int {
        LockedRuns records(list, listLock);
        for (int i = a; i < b;) {
            quint64 n = 0;
            const PAReportRecord* run = records.run(quint64(i), &n);
            const int end = int(qMin<qint64>(b, qint64(i) + qint64(n)));
            for (; i < end; ++i, ++run) {
                if (raised(abort) || (best && best->load(std::memory_order_relaxed) < i))
                    return -1;
                if (matcher.matches(*run))
                    return i;
            }
            if (n == 0)
                break;
        }
        return -1;
    };
    return firstHit(from, limit, abort, scan);
}

int PASearch::findFirst(const PARecordList* list, QMutex* listLock, const PARowVector& rows,
                        const PAReportRecord& pattern, int from, int limit, const volatile char* abort) {
    if (!list || from < 0)
        return -1;
    limit = int(qMin<quint64>(quint64(qMax(limit, 0)), rows.size()));
    const PASearchMatcher matcher(pattern);
    auto scan = [&](int a, int b, const std::atomic<int>* best) -> int {
        LockedRuns records(list, listLock);
        for (int i = a; i < b; ++i) {
            if (raised(abort) || (best && best->load(std::memory_order_relaxed) < i))
                return -1;
            const PAReportRecord* rec = records.at(quint64(rows[size_t(i)]));
            if (!rec)
                return -1;
            if (matcher.matches(*rec))
                return i;
        }
        return -1;
    };
    return firstHit(from, limit, abort, scan);
}

bool PASearch::start(PADataModel* model, QObject* filterModel, PARecordList* list, const QString& text,
                     int field, bool useFilter) {
    setStop(1);
    m_work = false;
    // A running pass sees the stop and lets go of the state lock: that is
    // the end this waits for.
    QMutexLocker lock(&m_stateLock);
    if (!model) {
        if (m_model)
            m_model->setSearchContext(nullptr, nullptr, nullptr);
        {
            QMutexLocker textLock(&m_textLock);
            m_model = nullptr;
            m_list = nullptr;
        }
        m_filterModel = nullptr;
        {
            QMutexLocker hits(&m_hitLock);
            m_hits.clear();
            m_foundList.clear();
        }
        m_found = 0;
        setStop(0);
        return false;
    }
    {
        QMutexLocker textLock(&m_textLock);
        m_model = model;
        m_list = list;
    }
    m_filterModel = filterModel;
    // The filter model's accepted records are read under its own lock by
    // step(), which passes the stop flag to the scan.
    m_list->setAbortFlag(&m_stop);
    model->setSearchContext(&m_hits, qobject_cast<PAFilterModel*>(filterModel), &m_hitLock);
    {
        QMutexLocker textLock(&m_textLock);
        m_text = text;
    }
    m_useFilter = useFilter;
    {
        QMutexLocker textLock(&m_textLock);
        m_field = field;
    }
    m_total = searchableCount();
    m_position = -2;
    {
        QMutexLocker hits(&m_hitLock);
        m_hits.clear();
        m_foundList.clear();
    }
    m_list->setSearchLimit(text.isEmpty() ? 0 : m_total.load());
    m_pattern = PAReportRecord();
    if (!text.isEmpty()) {
        m_pattern.cells.setText(field == 0 ? 0 : field - 1, text);
        m_pattern.kind = quint8(field);
        m_refind = false;
    } else {
        m_refind = m_found.load() != 0;
    }
    m_found = 0;
    setStop(0);
    const bool work = checkWork();
    lock.unlock();
    wake();
    emit sig_ShowFindMsg(0);
    return work;
}

PAFilterModel* PASearch::searchedFilter() const {
    return m_useFilter ? qobject_cast<PAFilterModel*>(m_filterModel) : nullptr;
}

int PASearch::searchableCount() const {
    if (!m_list || !m_model)
        return 0;
    // With the filter: the rows the hide worker has accepted so far.
    if (const PAFilterModel* f = searchedFilter())
        return f->acceptedCount();
    // Appends happen under the model's list lock; records below the count
    // read here are complete and never move.
    return int(qMin<quint64>(m_model->lockedRecordCount(), quint64(INT_MAX)));
}

bool PASearch::checkWork() {
    bool work;
    if (m_refind) {
        work = true;
    } else if (m_text.isEmpty() || isStopped()) {
        work = false;
        if (m_list)
            m_list->setSearchLimit(0);
    } else {
        const int n = searchableCount();
        if (n == 0) {
            work = false;
        } else if (n == m_total) {
            work = m_position == -2;
        } else {
            if (m_position == -2)
                m_found = 0;
            else
                m_position = m_total.load() - 1;
            m_total = n;
            m_list->setSearchLimit(n);
            work = true;
        }
    }
    m_work = work;
    return work;
}

void PASearch::wake() {
    QMutexLocker lock(&m_wakeLock);
    m_wakePending = true;
    m_wakeCond.wakeAll();
}

void PASearch::stop() {
    {
        QMutexLocker lock(&m_stateLock);
        setStop(1);
        m_running = false;
        m_found = 0;
        if (m_model)
            m_model->setSearchContext(nullptr, nullptr, nullptr);
    }
    wake();
}

bool PASearch::interrupt() {
    if (!isStopped()) {
        setStop(1);
        emit sig_ShowFindMsg(1);
    }
    return true;
}

bool PASearch::listEmpty() const {
    // The prodding worker asks while a pass may be attaching another table,
    // and the capture appends under the list's lock.
    QMutexLocker lock(&m_textLock);
    return !m_list || !m_model || m_model->lockedRecordCount() == 0;
}

QString PASearch::text() const {
    QMutexLocker lock(&m_textLock);
    return m_text;
}

int PASearch::field() const {
    QMutexLocker lock(&m_textLock);
    return m_field;
}

bool PASearch::foundRecord(int i, int* out) const {
    QMutexLocker lock(&m_hitLock);
    if (i < 0 || i >= m_foundList.size())
        return false;
    *out = m_foundList[i];
    return true;
}

QList<int> PASearch::foundList() const {
    QMutexLocker lock(&m_hitLock);
    return m_foundList;
}

void PASearch::process() {
    m_running = true;
    {
        QMutexLocker lock(&m_stateLock);
        m_position = -1;
    }
    while (m_running.load()) {
        if (m_work.load()) {
            QMutexLocker lock(&m_stateLock);
            step();
            if (m_position == -1) {
                m_work = false;
                m_refind = false;
                if (!listEmpty())
                    emit sig_ShowFindItemsUI();
            }
            continue;
        }
        {
            QMutexLocker lock(&m_wakeLock);
            if (m_running.load() && !m_work.load() && !m_wakePending.load())
                m_wakeCond.wait(&m_wakeLock);
        }
        if (!m_running.load())
            break;
        QMutexLocker lock(&m_stateLock);
        // Cleared under the state lock before the check, so a wake after
        // this point is seen by the next round.
        m_wakePending = false;
        checkWork();
    }
    emit sig_Close();
    emit finished();
    QThread::currentThread()->quit();
}

void PASearch::step() {
    if (!m_list || m_text.isEmpty() || isStopped()) {
        m_position = -1;
        return;
    }
    const int from = m_position == -2 ? 0 : m_position + 1;
    // The capture appends under the model's list lock.
    QMutex* listLock = m_model ? m_model->listMutex() : nullptr;
    int hit;
    if (const PAFilterModel* f = searchedFilter()) {
        // The accepted rows stay put while the hide lock is held; the records
        // are read from the list as the unhidden search reads them.
        QMutexLocker rows(f->hideMutex());
        hit = findFirst(m_list, listLock, f->acceptedRows(), m_pattern, from, m_total, &m_stop);
    } else {
        hit = findFirst(m_list, listLock, m_pattern, from, m_total, &m_stop);
    }
    m_position = hit;
    if (hit < 0)
        return;
    if (m_found.load() == 0)
        emit sig_FoundRec(-hit);
    m_found.fetch_add(1);
    QMutexLocker lock(&m_hitLock);
    while (m_hits.size() < hit)
        m_hits.append(false);
    m_foundList.append(hit);
    m_hits.append(true);
}

bool PASearch::isHit(int i) const {
    return i >= 0 && i < m_hits.size() && m_hits[i];
}

bool PASearch::findNext(int row) {
    if (m_found.load() == 0)
        return false;
    QMutexLocker lock(&m_hitLock);
    const int end = qMin(m_total.load(), int(m_hits.size()));
    int start = row < 0 ? 1 : row + 1;
    if (start >= end)
        start = 0;
    for (int i = start; i < end && !isStopped(); ++i) {
        if (isHit(i)) {
            emit sig_FoundRec(i);
            return true;
        }
    }
    // Wrap: from the first hit.
    for (int i = 0; i < start && i < end && !isStopped(); ++i) {
        if (isHit(i)) {
            emit sig_FoundRec(i);
            return true;
        }
    }
    return !isStopped();
}

bool PASearch::findPrevious(int row) {
    if (m_found.load() == 0)
        return false;
    QMutexLocker lock(&m_hitLock);
    const int n = qMin(m_total.load(), int(m_hits.size()));
    int i = row < 0 ? n - 2 : row - 1;
    if (i < 0)
        i = n - 1;
    for (; i >= 0 && !isStopped(); --i) {
        if (isHit(i)) {
            emit sig_FoundRec(i);
            return true;
        }
    }
    if (isStopped())
        return false;
    for (int j = n - 1; j >= 0; --j) {
        if (isHit(j)) {
            emit sig_FoundRec(j);
            return true;
        }
    }
    return true;
}

int PASearch::message(QString* out) const {
    QString text;
    {
        QMutexLocker lock(&m_textLock);
        text = m_text;
    }
    if (text.isEmpty())
        return 0;
    const int n = m_found.load();
    if (n > 0 || m_position != -1) {
        *out = tr("'%1' %2 Packet%3 found")
                   .arg(m_text)
                   .arg(n)
                   .arg(n < 2 ? QStringLiteral(" ") : QStringLiteral("s"));
        return 1;
    }
    *out = tr("Search text '%1' not found!").arg(text);
    return 2;
}

// ---- the prodding worker ----

void PASearchUI::wake(bool release) {
    QMutexLocker lock(&m_wakeLock);
    if (release)
        m_search = nullptr;
    m_wakeCond.wakeAll();
}

void PASearchUI::UpdateUI() {
    m_running = true;
    for (;;) {
        PASearch* s;
        {
            QMutexLocker lock(&m_wakeLock);
            s = m_search;
        }
        if (!s)
            break;
        // A search loop that has not begun yet counts as idle.
        if (s->isRunning() && s->hasWork()) {
            if (!s->listEmpty()) {
                emit s->sig_ShowFindingUI();
                emit s->sig_ShowFindItemsUI();
            }
            // The next prod in half a second, or none once the window lets go.
            QMutexLocker lock(&m_wakeLock);
            const QDeadlineTimer next(500);
            while (m_search && !next.hasExpired())
                m_wakeCond.wait(&m_wakeLock, next);
        } else {
            QMutexLocker lock(&m_wakeLock);
            if (m_search)
                m_wakeCond.wait(&m_wakeLock);
        }
    }
    m_running = false;
    emit sig_Close();
    emit finished();
    QThread::currentThread()->quit();
}
