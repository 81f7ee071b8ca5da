/*
 * Runs one plug-in decode on its own thread and answers the plug-in's callbacks for samples,
 * changes, stop checks and report text. run() takes the process-wide lock, binds the worker to the
 * thread, calls the plug-in, copies its results and has the index bytes built before it unbinds
 * and unlocks. Sample reads first try a window of change records that can be addressed directly; a
 * miss goes to findState, which picks the change, and then to answer, which opens a new window.
 * Window, hint and next position belong to the worker and have no lock of their own.
 */
#include "engine/la/decode/LaDecodeThread.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/PluginCall.h"
#include "engine/la/decode/ResultCopyFile.h"

#include <QMutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The worker whose plug-in call runs on this thread. The host is linked into
// the program, never loaded later: the initial-exec model reads it with one
// load and no call, in the callback that runs once per change.
thread_local LaDecodeThread* t_bound __attribute__((tls_model("initial-exec"))) = nullptr;

// Every bound worker, for a callback that names its record and may come from
// a thread of the plug-in's own.
QMutex& boundLock() {
    static QMutex lock;
    return lock;
}
std::vector<LaDecodeThread*>& boundWorkers() {
    static std::vector<LaDecodeThread*> workers;
    return workers;
}

quint64 timeOf(const cSampleStore* s, quint64 i) {
    const unsigned long long* t = s->timestamps->constAt(i);
    return t ? *t : 0;
}

void copyState(const cSampleStore* s, quint64 i, uint8_t state[16]) {
    std::memset(state, 0, 16);
    const quint64 width = s->recordWidth;
    const int n = int(qMin<quint64>(width, 16));
    quint64 run = 0;
    const unsigned char* p = s->values->constRun(i * width, &run);
    // A record may straddle two runs of the value list; it is then fetched byte by byte. Bytes
    // beyond the record width, or that the store does not give, stay 0.
    if (p && run >= quint64(n)) {
        std::memcpy(state, p, size_t(n));
        return;
    }
    for (int k = 0; k < n; ++k)
        if (const unsigned char* b = s->values->constAt(i * width + quint64(k)))
            state[k] = *b;
}

} // namespace

LaDecodeThread::LaDecodeThread(LaDecodeHandler* owner) : handler(owner) {
    // The worker must therefore be made with new, and nobody else may delete it or keep its
    // pointer past the finish.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

LaDecodeThread::~LaDecodeThread() {
    if (t_bound == this)
        t_bound = nullptr;
    QMutexLocker locked(&boundLock());
    std::vector<LaDecodeThread*>& all = boundWorkers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

QMutex& LaDecodeThread::decodeLock() {
    static QMutex lock;
    return lock;
}

LaDecodeThread* LaDecodeThread::current() {
    return t_bound;
}

// Null unbinds. The old worker leaves the list before the new one joins, and rebinding the same
// worker returns early, so a thread has at most one entry and no duplicates build up.
void LaDecodeThread::setCurrent(LaDecodeThread* w) {
    if (w == t_bound)
        return;
    QMutexLocker locked(&boundLock());
    std::vector<LaDecodeThread*>& all = boundWorkers();
    if (t_bound)
        all.erase(std::remove(all.begin(), all.end(), t_bound), all.end());
    if (w)
        all.push_back(w);
    t_bound = w;
}

LaDecodeThread* LaDecodeThread::boundTo(const DecodeDataSetting* context) {
    if (!context)
        return nullptr;
    // The usual case, a call on the plug-in call's own thread, is settled without the lock.
    if (t_bound && t_bound->setting == context)
        return t_bound;
    QMutexLocker locked(&boundLock());
    for (LaDecodeThread* w : boundWorkers())
        if (w->setting == context)
            return w;
    return nullptr;
}

void LaDecodeThread::prepareReader() {
    m_fastCount = 0;
    m_times = nullptr;
    m_timesFirst = m_timesCount = 0;
    m_values = nullptr;
    m_valuesFirst = m_valuesCount = 0;
    m_count = store ? store->sampleCount() : 0;
    m_width = store ? store->recordWidth : 0;
    // A width of 2 gives 0xFFFF. Shifting by 64 would be undefined, so widths of 8 and more take
    // all ones directly.
    m_valueMask = m_width >= 8 ? ~quint64(0) : (quint64(1) << (8 * m_width)) - 1;
    const quint64 ps = psPerSample ? psPerSample : 1;
    if (ps != m_divisor || !m_reciprocal) {
        m_divisor = ps;
        // This is 2^64 / ps rounded up. For ps = 1 it would need 65 bits, so both values stay 0:
        // toPosition then divides and openWindow never opens a window.
        m_reciprocal = ps > 1 ? ~quint64(0) / ps + 1 : 0;
        m_exactBelow = ps > 1 ? ~quint64(0) / ps : 0;
    }
    // Positions from here on give -1: their sample begins at or after the
    // last change, or its end would not fit 64 bits.
    const quint64 limit = std::numeric_limits<quint64>::max() / ps;
    // Rounded up: with 1000 ps a sample, a lastTime of 2500 gives 3, as sample 2 still begins
    // before it, while 2000 gives 2.
    m_endPosition = qMin(lastTime / ps + (lastTime % ps != 0), limit);
}

bool LaDecodeThread::mapTimes(quint64 i) {
    quint64 run = 0;
    const unsigned long long* t = store->timestamps->constRun(i, &run);
    if (!t)
        return false;
    m_times = t;
    m_timesFirst = i;
    m_timesCount = run;
    return true;
}

bool LaDecodeThread::mapValues(quint64 i) {
    // Records read as one 8-byte load, masked to their width.
    if (m_width == 0 || m_width > 8)
        return false;
    quint64 run = 0;
    const unsigned char* v = store->values->constRun(i * m_width, &run);
    if (!v || run < 8)
        return false;
    m_values = v;
    m_valuesFirst = i;
    // The last record counted must still have 8 bytes to load: a run of 64 bytes at width 2 gives
    // 56 / 2 + 1 = 29 records, the last loaded from bytes 56 to 63.
    m_valuesCount = (run - 8) / m_width + 1;
    return true;
}

void LaDecodeThread::openWindow() {
    m_fastCount = 0;
    if (!m_values || !m_times || !m_reciprocal || m_count < 2)
        return;
    // Change k needs its own record and the time of k + 1, so the window may begin one change
    // before the time run and must stop one before its end. Values for changes 100 to 199 with
    // times for 150 to 299 give the window 149 to 199, if the capture goes on beyond that.
    const quint64 first = qMax(m_valuesFirst, m_timesFirst ? m_timesFirst - 1 : 0);
    quint64 end = qMin(qMin(m_valuesFirst + m_valuesCount, m_timesFirst + m_timesCount - 1), m_count - 1);
    if (end <= first)
        return;
    // Times are in order: the window ends before the first time whose
    // position is at the end, or that the multiply would not divide exactly.
    const quint64 limit = qMin(m_endPosition * m_divisor, m_exactBelow);
    const unsigned long long* t = m_times - m_timesFirst;
    if (t[end] >= limit) {
        quint64 lo = first, hi = end; // t[lo] < limit <= t[hi], or lo = first
        if (t[lo] >= limit)
            return;
        while (hi - lo > 1) {
            const quint64 mid = lo + (hi - lo) / 2;
            (t[mid] < limit ? lo : hi) = mid;
        }
        // If t[40] is the last time below the limit, end becomes 40: change 39 is the last in the
        // window, and its next time is t[40].
        end = lo;
        if (end <= first)
            return;
    }
    // Both bases are shifted back to change 0, so the callback needs no subtraction. They are
    // integers because that address may lie outside the run, where pointer arithmetic is not
    // defined.
    m_valueBase = quintptr(m_values) - quintptr(m_valuesFirst) * m_width;
    m_timeBase = quintptr(m_times) - quintptr(m_timesFirst) * sizeof(unsigned long long);
    m_fastFirst = first;
    m_fastCount = end - first;
}

// The state of change k, and the position of the change after it.
int64_t LaDecodeThread::answer(quint64 k, uint8_t state[16]) {
    // The subtraction is unsigned: a k below the first record wraps to a huge number, so one
    // comparison checks both ends of the run.
    if (k - m_valuesFirst < m_valuesCount || mapValues(k)) {
        const unsigned char* record = m_values + (k - m_valuesFirst) * m_width;
        quint64 lo;
        std::memcpy(&lo, record, 8);
        lo &= m_valueMask;
        const quint64 hi = 0;
        std::memcpy(state, &lo, 8);
        std::memcpy(state + 8, &hi, 8);
    } else {
        copyState(store, k, state);
    }
    const quint64 next = k + 1;
    if (next >= m_count) {
        // The last change has no successor. The state has been filled all the same, so -1 here
        // still comes with valid channel levels.
        hintIndex = 0;
        m_nextPosition = -1;
        m_fastCount = 0;
        return -1;
    }
    quint64 t;
    if (next - m_timesFirst < m_timesCount || mapTimes(next))
        t = m_times[next - m_timesFirst];
    else
        t = timeOf(store, next);
    const quint64 position = toPosition(t);
    hintIndex = qint64(next);
    if (position < m_endPosition) {
        m_nextPosition = qint64(position);
        m_walkIndex = next;
        openWindow();
    } else {
        m_fastCount = 0; // the next call searches, whatever position it names
    }
    return int64_t(position);
}

int64_t LaDecodeThread::findState(int64_t position, uint8_t state[16]) {
    prepareReader();
    if (!store)
        return -1;
    const cSampleStore* s = store;
    const quint64 n = m_count;
    if (n == 0)
        return -1;
    const quint64 ps = m_divisor;
    if (position < 0 || quint64(position) >= m_endPosition) {
        std::memset(state, 0, 8);
        return -1;
    }
    const quint64 t0 = quint64(position) * ps;
    // Position 3 at 1000 ps a sample covers the times 3000 to 3999, both included.
    const quint64 t1 = t0 + ps - 1;
    quint64 k;
    const quint64 hint = quint64(hintIndex);
    // Several changes can share one sample. With times 3100 and 3700 at 1000 ps, a walk whose hint
    // is the first gets position 3 back and meets the second on its next call; the search below
    // would go straight to the second.
    if (hint < n && timeOf(s, hint) >= t0 && timeOf(s, hint) <= t1) {
        k = hint;
    } else if (hint > 0 && hint < n && timeOf(s, hint) > t1 && timeOf(s, hint - 1) <= t1) {
        k = hint - 1; // between two changes: still the change found last
    } else {
        // The last change at or before the end of the sample; the first when none.
        quint64 lo = 0, hi = n;
        while (lo < hi) {
            const quint64 mid = lo + (hi - lo) / 2;
            if (timeOf(s, mid) <= t1)
                lo = mid + 1;
            else
                hi = mid;
        }
        // lo counts the changes up to t1. With changes at 0, 2500 and 6000 ps and position 4 (t1 =
        // 4999), lo is 2 and k is 1.
        k = lo == 0 ? 0 : lo - 1;
    }
    return answer(k, state);
}

int64_t LaDecodeThread::sampleStateCallback(int64_t position, uint8_t state[16]) {
    LaDecodeThread* w = t_bound;
    if (Q_UNLIKELY(!w || !state))
        return -1;
    const quint64 k = w->m_walkIndex;
    // Both tests are needed: the position must be the one answered last, and its change must lie
    // inside the window. fastCount = 0 therefore closes this path whatever the position.
    if (Q_LIKELY(position == w->m_nextPosition && k - w->m_fastFirst < w->m_fastCount)) {
        // A walk: the change the last answer named, and the next one.
        quint64 lo;
        // The load may bring in bytes of the following records; the mask removes them.
        std::memcpy(&lo, reinterpret_cast<const void*>(w->m_valueBase + k * w->m_width), 8);
        lo &= w->m_valueMask;
        const quint64 hi = 0;
        std::memcpy(state, &lo, 8);
        std::memcpy(state + 8, &hi, 8);
        quint64 t;
        std::memcpy(&t, reinterpret_cast<const void*>(w->m_timeBase + (k + 1) * sizeof t), sizeof t);
        // No range check is needed here, because openWindow cut the window at times this multiply
        // divides exactly.
        const quint64 next = quint64((unsigned __int128)t * w->m_reciprocal >> 64);
        // The hint moves along with the walk, so when the window runs out findState starts from
        // the right change without a full search.
        w->hintIndex = qint64(k + 1);
        w->m_walkIndex = k + 1;
        w->m_nextPosition = qint64(next);
        return int64_t(next);
    }
    return search(position, state, w);
}

// Skips changes that leave the masked channels as they were at position. With changes at 10, 20,
// 30 and 40 and a watched channel moving at 40, a call for 10 returns 40 and sets *passed to 20,
// the first change skipped; *passed is -1 when none was. state keeps the levels of the starting
// position, not those at the returned one. If nothing watched moves, the last change is returned.
int64_t LaDecodeThread::sampleChangeCallback(int64_t position, const uint8_t mask[16], uint8_t state[16],
                                             int64_t* passed) {
    int64_t firstPassed = -1;
    const int64_t first = sampleStateCallback(position, state);
    LaDecodeThread* w = t_bound;
    if (first == -1 || !w || !mask) {
        if (passed)
            *passed = -1;
        return first;
    }
    quint64 m0, m1, r0, r1;
    std::memcpy(&m0, mask, 8);
    std::memcpy(&m1, mask + 8, 8);
    std::memcpy(&r0, state, 8);
    std::memcpy(&r1, state + 8, 8);
    r0 &= m0;
    r1 &= m1;
    int64_t p = first;
    // The changes the plain callback would answer one by one, read where they
    // lie: a run of the window by a loop over its records, the rest step by step.
    for (;;) {
        const quint64 k = w->m_walkIndex;
        if (p == w->m_nextPosition && k - w->m_fastFirst < w->m_fastCount) {
            if (r1 != 0)
                break; // the window's records hold no channel above 63
            const quint64 end = w->m_fastFirst + w->m_fastCount;
            const auto* values = reinterpret_cast<const unsigned char*>(w->m_valueBase);
            const quint64 width = w->m_width, watched = w->m_valueMask & m0;
            quint64 j = k;
            // Records of one or two bytes (8 or 16 channels), sixteen bytes a
            // compare; the loads stay within the window's run, whose last
            // record has 8 bytes.
#ifdef __SSE2__
            if (width == 2) {
                const __m128i vm = _mm_set1_epi16(short(watched)), vr = _mm_set1_epi16(short(r0));
                for (; j + 8 <= end; j += 8) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + j * 2));
                    // After the inversion a set bit marks a byte that differs, two bits to a
                    // record: a first difference in record 3 sets bit 6, and 6 / 2 = 3. The
                    // inversion also sets the upper 16 bits, hence the 0xFFFF test.
                    const unsigned moved =
                        ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, vm), vr)));
                    if (moved & 0xFFFFu) {
                        j += unsigned(__builtin_ctz(moved)) / 2;
                        break;
                    }
                }
            } else if (width == 1) {
                const __m128i vm = _mm_set1_epi8(char(watched)), vr = _mm_set1_epi8(char(r0));
                for (; j + 16 <= end; j += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + j));
                    const unsigned moved =
                        ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, vm), vr)));
                    if (moved & 0xFFFFu) {
                        j += unsigned(__builtin_ctz(moved));
                        break;
                    }
                }
            }
#endif
            // Takes the records left over from the vector loops and the other widths. After a
            // vector hit it stops at once, since j already stands on the differing record.
            for (; j < end; ++j) {
                quint64 v;
                std::memcpy(&v, values + j * width, 8);
                if ((v & watched) != r0)
                    break;
            }
            // The change at p itself moved a watched channel. The walk is left untouched, so the
            // plug-in's next call at p can still use the window.
            if (j == k)
                break;
            if (firstPassed == -1)
                firstPassed = p;
            // Change j's time is the one after change j - 1 in the window.
            quint64 t;
            std::memcpy(&t, reinterpret_cast<const void*>(w->m_timeBase + j * sizeof t), sizeof t);
            p = int64_t(quint64((unsigned __int128)t * w->m_reciprocal >> 64));
            w->hintIndex = qint64(j);
            w->m_walkIndex = j;
            w->m_nextPosition = p;
            // Stopping short of end means a watched channel moved at j. At end the window is used
            // up, so the next turn fails the window test and takes the single step below, which
            // can open a new window.
            if (j < end)
                break;
            continue;
        }
        uint8_t s[16] = {};
        const int64_t after = sampleStateCallback(p, s);
        if (after == -1)
            break; // the capture's last change
        quint64 lo, hi;
        std::memcpy(&lo, s, 8);
        std::memcpy(&hi, s + 8, 8);
        if ((lo & m0) != r0 || (hi & m1) != r1)
            break;
        if (firstPassed == -1)
            firstPassed = p;
        p = after;
    }
    if (passed)
        *passed = firstPassed;
    return p;
}

int64_t LaDecodeThread::search(int64_t position, uint8_t state[16], LaDecodeThread* w) {
    return w->findState(position, state);
}

int32_t LaDecodeThread::stopCheckCallback(void*, DecodeDataSetting* context, int32_t) {
    // A record no bound worker decodes on: the thread's own, as before.
    LaDecodeThread* w = boundTo(context);
    if (!w)
        w = current();
    if (!w || !w->store || w->store->sampleCount() == 0)
        return 1;
    return 0;
}

int32_t LaDecodeThread::reportTextCallback(const char* text, uint32_t length) {
    // The writer is found through the calling thread's binding alone, so text sent from a thread
    // with no bound worker is refused with 0.
    LaDecodeThread* w = current();
    if (!w || !w->reportWriter)
        return 0;
    // append takes an int; a larger length would not survive the cast.
    if (length > uint32_t(std::numeric_limits<int>::max()))
        return 0;
    return w->reportWriter->append(text, int(length)) ? 1 : 0;
}

qint32 LaDecodeThread::callAnalysis(QString* error) {
    // Closes the window, so the plug-in's first sample call goes through findState, which reads
    // the store's size and width afresh.
    hintIndex = 0;
    m_nextPosition = -1;
    m_fastCount = 0;
    if (store) {
        store->timestamps->beginAccess();
        store->values->beginAccess();
    }
    qint32 count = 0;
    if (!vqdecode::guardedCall([&] { count = analysis(setting); }, error))
        count = 0;
    // Reached after a caught exception too, so each beginAccess gets its endAccess.
    if (store) {
        store->timestamps->endAccess();
        store->values->endAccess();
    }
    return count;
}

void LaDecodeThread::run() {
    // Declared first, so its destructor runs after the other locals are gone, on the early return
    // as well as at the normal end.
    struct EndMark {
        std::atomic<bool>& ended;
        ~EndMark() { ended.store(true, std::memory_order_release); }
    } endMark{m_runEnded};
    volatile qint32* abort = LaDecodeHandler::abortWord();
    *activeFlag = 0;
    decodeLock().lock();
    *activeFlag = 1;
    // A discarded worker, or an abort that came while this one waited.
    if (!analysis || __atomic_load_n(abort, __ATOMIC_RELAXED)) {
        // A worker without an analysis leaves the handler alone; one stopped by an abort must
        // clear busy, as no result signal will follow.
        const bool aborted = analysis != nullptr;
        decodeLock().unlock();
        if (aborted)
            handler->busy = 0;
        return;
    }
    handler->deliverMessages(messages, false);
    // Must come before the call: with no worker bound, the sample callback answers -1 to
    // everything.
    setCurrent(this);
    QString error;
    qint32 count = callAnalysis(&error);
    if (!error.isEmpty())
        emit handler->sig_Exception(error);
    // Cleared before any copy is tried, so a run that fails or finds nothing leaves no pointers
    // from an earlier one.
    setting->hostResultCodes = nullptr;
    setting->hostResultPositions = nullptr;
    if (count < 0) {
        emit handler->sig_Exception(QStringLiteral("Decoder Exception(Invalid result count %1)").arg(count));
        count = 0;
    }
    if (count > 0 && setting->resultCodes && setting->resultPositions &&
        !__atomic_load_n(abort, __ATOMIC_RELAXED)) {
        cResultCopyFile::Status codesStatus = cResultCopyFile::Copied,
                                positionsStatus = cResultCopyFile::Copied;
        auto* codes = static_cast<const uint32_t*>(
            codeCopy->store(setting->resultCodes, quint64(count) * 4, &codesStatus));
        // Positions are copied once the codes have succeeded: 1000 results take 4000 bytes of
        // codes, then 8000 of positions.
        auto* positions = codes ? static_cast<const int64_t*>(positionCopy->store(
                                      setting->resultPositions, quint64(count) * 8, &positionsStatus))
                                : nullptr;
        // Codes and positions are of use as a pair, so if one copy fails both are released and the
        // run goes on with 0 results.
        if (!codes || !positions) {
            codeCopy->release();
            positionCopy->release();
            const bool unreadable =
                codesStatus == cResultCopyFile::Unreadable || positionsStatus == cResultCopyFile::Unreadable;
            emit handler->sig_Exception(
                unreadable
                    ? QStringLiteral("Decoder Exception(%1 results claimed, but the result arrays do not "
                                     "hold them)")
                          .arg(count)
                    : QStringLiteral("Memory not enough!"));
            count = 0;
        } else {
            setting->hostResultCodes = const_cast<uint32_t*>(codes);
            setting->hostResultPositions = const_cast<int64_t*>(positions);
        }
    }
    // Also called with a count of 0, and still under the decode lock, before another decode can
    // start.
    handler->buildIndexBytes(*setting, count);
    // Read once, so that exactly one of the two endings below follows: an aborted run clears busy
    // and sends no result, any other leaves busy set and signals its count.
    const bool aborted = __atomic_load_n(abort, __ATOMIC_RELAXED) != 0;
    setCurrent(nullptr);
    decodeLock().unlock();
    // The handler may go as soon as busy is clear: nothing touches it after.
    if (aborted)
        handler->busy = 0;
    else
        emit handler->sig_resultReady(handler, count);
}
