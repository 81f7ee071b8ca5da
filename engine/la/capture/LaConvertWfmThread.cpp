#include "engine/la/capture/LaConvertWfmThread.h"

#include "engine/foundation/CpuCount.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/capture/LaCapture.h"

#include <QtEndian>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "sample values are stored as little-endian words");

namespace {

constexpr LaRecordFormat kFormats[] = {
    {200, 32, 32, 29, 12, 16},
    {0x110041A, 32, 32, 29, 12, 16},
    {201, 16, 16, 13, 8, 4},
    {100, 32, 32, 29, 12, 16},
};

bool isProtocolCode(quint32 code) {
    return (code >= 100 && code <= 126) || code == 0x11003E8 || code == 0x1100514;
}

constexpr quint64 kNone = ~quint64(0);

// Timestamps go out with streaming stores: they are written once and read
// much later, so caching them would only cost a read of every line first.
inline void storeTime(quint64* at, quint64 value) {
#if defined(__SSE2__) && defined(__x86_64__)
    _mm_stream_si64(reinterpret_cast<long long*>(at), qint64(value));
#else
    *at = value;
#endif
}
// Orders the streaming stores before anything that follows (another thread
// reads the store once the conversion reports).
inline void fence() {
#if defined(__SSE2__) && defined(__x86_64__)
    _mm_sfence();
#endif
}
constexpr int kBatch = 4096;

// Maps in the pages of [p, p + bytes) for writing before the walk streams
// into them. A streaming store that faults a fresh page in costs many times
// an ordinary fault, and fresh chunks are mostly what a first capture gets.
// Only the walk's own thread may take the fallback, which writes.
bool prefault(void* p, size_t bytes, bool mayWrite = true) {
    if (bytes == 0)
        return true;
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    const uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
    const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + bytes + page - 1) & ~(page - 1);
#ifdef MADV_POPULATE_WRITE
    if (madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE) == 0)
        return true;
#endif
    if (!mayWrite)
        return false;
    // Older systems: one ordinary write per page, of the byte already there.
    for (uintptr_t x = reinterpret_cast<uintptr_t>(p); x < b; x = (x & ~(page - 1)) + page) {
        volatile uchar* c = reinterpret_cast<volatile uchar*>(x);
        *c = *c;
    }
    return true;
}

// Maps in chunk pages on a second core ahead of the walk: on fresh memory
// the system's clearing of the pages costs about as much as the walk.
class Prefaulter {
public:
    Prefaulter() : m_thread([this] { loop(); }) {}
    ~Prefaulter() {
        {
            std::lock_guard<std::mutex> l(m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void post(void* p, size_t bytes) {
        {
            std::lock_guard<std::mutex> l(m_lock);
            m_work.push_back({p, bytes});
        }
        m_wake.notify_one();
    }

private:
    void loop() {
        std::unique_lock<std::mutex> l(m_lock);
        for (;;) {
            m_wake.wait(l, [this] { return m_done || !m_work.empty(); });
            if (m_done)
                return;
            const Range r = m_work.front();
            m_work.pop_front();
            l.unlock();
            const bool ok = prefault(r.p, r.bytes, false);
            l.lock();
            if (!ok)
                m_work.clear();
        }
    }
    struct Range {
        void* p;
        size_t bytes;
    };
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Range> m_work;
    bool m_done = false;
    std::thread m_thread; // last: runs on the members above
};
// Samples mapped in ahead of the room being filled, and the captures large
// enough to start the helper for.
constexpr quint64 kAhead = quint64(1) << 21;
constexpr quint64 kAheadFrom = quint64(1) << 22;

// Where stored changes go: straight into the chunks of RAM lists, else
// through a small batch appended to the lists in one call.
class Sink {
public:
    // limit: the most samples the walk can store.
    Sink(cSampleStore* store, quint64 limit)
        : m_mode(Mode::Store), m_store(store), m_left(limit),
          m_ramTimes(dynamic_cast<vQListRAM<unsigned long long>*>(store->timestamps)),
          m_ramValues(dynamic_cast<vQListRAM<unsigned char>*>(store->values)) {
        if (!m_ramTimes || !m_ramValues)
            m_ramTimes = nullptr, m_ramValues = nullptr;
        // RAM lists keep their chunks through the refill: a repeated capture
        // then writes memory that is already mapped.
        if (m_ramTimes) {
            m_ramTimes->clearKeepingChunks();
            m_ramValues->clearKeepingChunks();
        } else {
            store->timestamps->clear();
            store->values->clear();
        }
    }

    // Rooms written over and over, only counted: a walk that finds where
    // the one after it starts.
    Sink() : m_mode(Mode::Scratch), m_store(nullptr), m_left(0), m_ramTimes(nullptr), m_ramValues(nullptr) {}
    // Rooms in chunks that reserve() made, from sample `at` on: a walk beside
    // the store's own, which counts what this one writes in the lists.
    Sink(vQListRAM<unsigned long long>* times, vQListRAM<unsigned char>* values, quint64 at, quint64 limit)
        : m_mode(Mode::Direct), m_store(nullptr), m_left(limit), m_ramTimes(times), m_ramValues(values),
          m_pos(at) {}

    // Hands out the next room, after counting what was written in the last.
    // Returned by value: a writer's pointers whose address escaped here
    // would live in memory for its whole loop.
    struct Room {
        quint64* t;
        quint16* w;
        quint64* end;
    };
    Q_NEVER_INLINE Room next(quint64* tp) {
        commit(tp);
        Room r;
        if (m_mode == Mode::Direct) {
            quint64 nt = 0, nv = 0;
            m_base = reinterpret_cast<quint64*>(m_ramTimes->reservedRun(m_pos, &nt));
            m_vbase = reinterpret_cast<quint16*>(m_ramValues->reservedRun(2 * m_pos, &nv));
            if (!m_base || !m_vbase)
                throw std::bad_alloc();
            nt = qMin(nt, nv / 2);
            r.end = m_base + nt;
            const quint64 use = qMin(nt, m_left);
            m_left -= use;
            prefault(m_base, use * sizeof(quint64));
            prefault(m_vbase, use * sizeof(quint16));
        } else if (m_mode == Mode::Store && m_ramTimes) {
            quint64 nt = 0, nv = 0;
            m_base = reinterpret_cast<quint64*>(m_ramTimes->appendSpace(&nt));
            m_vbase = reinterpret_cast<quint16*>(m_ramValues->appendSpace(&nv));
            nt = qMin(nt, nv / 2);
            r.end = m_base + nt;
            const quint64 use = qMin(nt, m_left);
            m_left -= use;
            prefault(m_base, use * sizeof(quint64), m_mayWrite);
            prefault(m_vbase, use * sizeof(quint16), m_mayWrite);
            // From the second room on the capture is a busy one: the next
            // rooms are made now and mapped in by the helper meanwhile.
            if (m_lookAhead && ++m_rooms >= 2 && m_left >= kAheadFrom / 2)
                lookAhead(m_ramTimes->count() + use);
        } else {
            m_base = m_times;
            m_vbase = m_values;
            r.end = m_base + kBatch;
        }
        r.t = m_base;
        r.w = m_vbase;
        return r;
    }
    void finish(quint64* tp) {
        settle(tp);
        if (m_mode == Mode::Store)
            trim();
    }
    // Counts the last room without freeing chunks past the end.
    void settle(quint64* tp) {
        commit(tp);
        m_base = nullptr;
        m_ahead.reset(); // before any chunk it maps goes
    }
    void trim() {
        if (m_ramTimes) {
            m_ramTimes->trimChunks();
            m_ramValues->trimChunks();
        }
    }
    // Samples written (scratch and direct rooms: the position after them).
    quint64 position() const { return m_pos; }
    // Another walk writes into the chunks past this one's: no helper, and
    // rooms are mapped in without the fallback that writes.
    void shareChunks() {
        m_lookAhead = false;
        m_mayWrite = false;
    }

private:
    void lookAhead(quint64 from) {
        const quint64 to = from + qMin(kAhead, m_left);
        from = qMax(from, m_ahead ? m_posted : 0);
        if (from >= to || (!m_ahead && usableCpuCount() < 2))
            return;
        try {
            m_ramTimes->reserve(to);
            m_ramValues->reserve(2 * to);
            if (!m_ahead)
                m_ahead = std::make_unique<Prefaulter>();
        } catch (...) {
            return; // the walk maps its rooms itself
        }
        for (quint64 i = from; i < to;) {
            quint64 n = 0;
            void* p = m_ramTimes->reservedRun(i, &n);
            n = qMin(n, to - i);
            m_ahead->post(p, n * sizeof(quint64));
            i += n;
        }
        for (quint64 i = 2 * from; i < 2 * to;) {
            quint64 n = 0;
            void* p = m_ramValues->reservedRun(i, &n);
            n = qMin(n, 2 * to - i);
            m_ahead->post(p, n);
            i += n;
        }
        m_posted = to;
    }

    void commit(quint64* tp) {
        if (!m_base)
            return;
        const quint64 n = quint64(tp - m_base);
        if (m_mode != Mode::Store) {
            m_pos += n;
        } else if (m_ramTimes) {
            m_ramTimes->commitAppend(n);
            m_ramValues->commitAppend(2 * n);
        } else if (n) {
            m_store->timestamps->appendMany(reinterpret_cast<const unsigned long long*>(m_times), int(n));
            m_store->values->appendMany(reinterpret_cast<const unsigned char*>(m_values), int(2 * n));
        }
    }

    enum class Mode { Store, Scratch, Direct };
    Mode m_mode;
    cSampleStore* m_store;
    quint64 m_left; // samples not yet given room
    bool m_mayWrite = true;
    bool m_lookAhead = true;
    int m_rooms = 0;
    quint64 m_posted = 0; // samples handed to the helper up to here
    std::unique_ptr<Prefaulter> m_ahead;
    vQListRAM<unsigned long long>* m_ramTimes;
    vQListRAM<unsigned char>* m_ramValues;
    quint64 m_pos = 0;
    quint64* m_base = nullptr;
    quint16* m_vbase = nullptr;
    alignas(16) quint64 m_times[kBatch];
    quint16 m_values[kBatch];
};

// Record layouts: the two rows of the table as constants, so the walk's
// shifts and masks fold into its code, and any other layout at run time.
template <int M, int T, int N, int V> struct FixedFormat {
    static constexpr quint32 mask() { return M >= 32 ? 0xFFFFFFFFu : ((1u << M) - 1); }
    static constexpr int typeShift() { return M - 3; }
    static constexpr int timeBits() { return T; }
    static constexpr int countBits() { return N; }
    static constexpr int valueBits() { return V; }
    static bool matches(const LaRecordFormat& f) {
        return f.maskBits == M && f.timeBits == T && f.countBits == N && f.valueBits == V;
    }
};
using Format32 = FixedFormat<32, 29, 12, 16>;
using Format16 = FixedFormat<16, 13, 8, 4>;
struct AnyFormat {
    const LaRecordFormat& f;
    quint32 mask() const { return f.maskBits >= 32 ? 0xFFFFFFFFu : ((1u << f.maskBits) - 1); }
    int typeShift() const { return f.maskBits - 3; }
    int timeBits() const { return f.timeBits; }
    int countBits() const { return f.countBits; }
    int valueBits() const { return f.valueBits; }
};

// The walk over the records, with what carries from one range to the next.
// Time runs in sample periods and becomes picoseconds only where a sample is
// stored: the multiply stays off the chain that every record adds to.
struct Walk {
    template <typename... A> explicit Walk(A&&... sinkArgs) : sink(std::forward<A>(sinkArgs)...) {
        refill(nullptr);
    }
    // Goes on from where another walk ended.
    void continueFrom(const Walk& o) {
        period = o.period;
        samples = o.samples;
        previous = o.previous;
        last = o.last;
        lastStored = o.lastStored;
        stopOnFull = o.stopOnFull;
    }

    void refill(quint64* at) {
        const Sink::Room r = sink.next(at);
        tp = r.t;
        vp = r.w;
        tEnd = r.end;
    }

    quint64 period = 0;
    quint64 samples = 0;
    qint64 previous = -1;
    quint32 last = 0;
    quint64 lastStored = kNone; // in samples
    bool stopOnFull = false;
    bool stopped = false;
    QVector<quint64>* errors = nullptr;
    Sink sink;
    // Where a split walk's second part ended (its state is copied here too).
    std::unique_ptr<Walk> splitTail;
    quint64* tp = nullptr;
    quint16* vp = nullptr;
    quint64* tEnd = nullptr;

    quint64 time() const { return samples * period; }

    void put(quint64 s, quint32 v) {
        if (tp == tEnd)
            refill(tp);
        *tp++ = s * period;
        *vp++ = quint16(v);
        lastStored = s;
    }

    // Records from p while p + R/8 <= q; stops after a memory-full record when
    // the setting asks. Returns where it stopped. The state lives in locals
    // here, where the output writes cannot alias it.
    // Count: the rooms are scratch rooms, only counted, and a busy block
    // only adds its counts.
    template <typename Rec, typename Fmt, bool Count = false>
    const uchar* run(const Fmt& f, const uchar* p, const uchar* q) {
        const quint32 mask = f.mask();
        const int typeShift = f.typeShift();
        const int v = f.valueBits();
        const quint32 valueMask = (1u << v) - 1;
        const quint32 countMask = (1u << f.countBits()) - 1;
        const quint32 timeMask = (1u << f.timeBits()) - 1;
        const quint64 per = period;
        // With a period of 0 every time is 0: nothing after the first sample
        // is later than it, so the first one counts as stored at the end.
        const quint64 floor = per == 0 ? kNone - 1 : 0;
        quint64 s = samples;
        qint64 prev = previous;
        quint32 lastValue = last;
        quint64 stored = lastStored;
        quint64* t = tp;
        quint16* w = vp;
        quint64* end = tEnd;
        if (q < p)
            q = p;
        const uchar* const stop = q - ((q - p) % sizeof(Rec));
        // One record; false when a memory-full record ends the walk.
        auto step = [&](quint32 r) -> bool {
            const quint32 type = (r >> typeShift) & 7;
            if (Q_LIKELY(type == 4 || type == 5)) {
                const quint32 value = r & valueMask;
                lastValue = value;
                s += (r >> v) & countMask;
                if (qint64(value) == prev)
                    return true;
                prev = value;
                if (Q_UNLIKELY(stored == kNone))
                    s = 0;
                else if (stored >= s)
                    return true;
                if (Q_UNLIKELY(t == end)) {
                    const Sink::Room room = sink.next(t);
                    t = room.t;
                    w = room.w;
                    end = room.end;
                }
                storeTime(t++, s * per);
                *w++ = quint16(value);
                stored = qMax(s, floor);
                return true;
            }
            if (type < 4)
                return true;
            s += r & timeMask;
            if (type == 7) {
                errors->append(s * per);
                if (stopOnFull) {
                    stopped = true;
                    return false;
                }
            }
            return true;
        };
        for (;;) {
#if defined(__SSE2__) && defined(__x86_64__)
            // A quiet stretch: value records that repeat the previous value
            // store nothing and only add their counts, eight at a time. The
            // counts add up in 32-bit lanes, emptied before they can carry.
            if constexpr (std::is_same<Fmt, Format32>::value) {
                if (prev >= 0) {
                    const __m128i keep = _mm_set1_epi32(int(0xC000FFFFu));
                    const __m128i same = _mm_set1_epi32(int(0x80000000u | quint32(prev)));
                    const __m128i count = _mm_set1_epi32(0xFFF);
                    bool quiet = true;
                    while (quiet && stop - p >= 64) {
                        const uchar* const lim = p + qMin<qint64>((stop - p) & ~qint64(63), qint64(64) << 15);
                        __m128i acc = _mm_setzero_si128();
                        for (; p != lim; p += 64) {
                            const __m128i* x = reinterpret_cast<const __m128i*>(p);
                            const __m128i x0 = _mm_loadu_si128(x), x1 = _mm_loadu_si128(x + 1);
                            const __m128i x2 = _mm_loadu_si128(x + 2), x3 = _mm_loadu_si128(x + 3);
                            // A differing record leaves a lane of the XOR with bits in the kept field.
                            const __m128i d = _mm_and_si128(
                                _mm_or_si128(_mm_or_si128(_mm_xor_si128(x0, same), _mm_xor_si128(x1, same)),
                                             _mm_or_si128(_mm_xor_si128(x2, same), _mm_xor_si128(x3, same))),
                                keep);
                            if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, _mm_setzero_si128())) != 0xFFFF) {
                                quiet = false;
                                break;
                            }
                            const __m128i c01 = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(x0, 16), count),
                                                              _mm_and_si128(_mm_srli_epi32(x1, 16), count));
                            const __m128i c23 = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(x2, 16), count),
                                                              _mm_and_si128(_mm_srli_epi32(x3, 16), count));
                            acc = _mm_add_epi32(acc, _mm_add_epi32(c01, c23));
                        }
                        alignas(16) quint32 lanes[4];
                        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
                        s += quint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
                    }
                }
            }
#endif
            // A busy stretch: four value records in a row, each a change one
            // or more periods after the one before, are all stored. One test
            // per four records instead of three per record.
            if (sizeof(Rec) == 4 && per != 0 && stored != kNone) {
#if defined(__SSE2__) && defined(__x86_64__)
                // The whole block in vector lanes: times are the entry time
                // plus the running sum of the counts times the period (exact
                // modulo 2^64, as the product of the sum is), and go out
                // two at a time with aligned streaming stores.
                if constexpr (std::is_same<Fmt, Format32>::value) {
                    if (per <= 0xFFFFFFFFu && stop - p >= 16 && end - t >= 4) {
                        if (reinterpret_cast<uintptr_t>(t) & 15) {
                            quint32 r;
                            std::memcpy(&r, p, 4);
                            p += 4;
                            if (!step(r))
                                break;
                        }
                    }
                    if (per <= 0xFFFFFFFFu && !(reinterpret_cast<uintptr_t>(t) & 15)) {
                        const __m128i perv = _mm_set1_epi64x(qint64(per));
                        const __m128i two = _mm_set1_epi32(2);
                        const __m128i countField = _mm_set1_epi32(0x0FFF0000);
                        const __m128i valueField = _mm_set1_epi32(0xFFFF);
                        const __m128i flip = _mm_set1_epi16(-0x8000);
                        __m128i tv = _mm_set1_epi64x(qint64(s * per));
                        __m128i pv = _mm_cvtsi32_si128(int(quint32(prev)));
                        const uchar* const from = p;
                        // Counts of the blocks of one scratch room at most
                        // (4096 samples): the 32-bit lanes cannot carry.
                        __m128i counted = _mm_setzero_si128();
                        while (stop - p >= 16 && end - t >= 4) {
                            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                            const __m128i typeOk = _mm_cmpeq_epi32(_mm_srli_epi32(x, 30), two);
                            const __m128i cf = _mm_and_si128(x, countField);
                            const __m128i vals = _mm_and_si128(x, valueField);
                            const __m128i bad = _mm_or_si128(
                                _mm_cmpeq_epi32(cf, _mm_setzero_si128()),
                                _mm_cmpeq_epi32(vals, _mm_or_si128(_mm_slli_si128(vals, 4), pv)));
                            if (_mm_movemask_epi8(_mm_andnot_si128(bad, typeOk)) != 0xFFFF)
                                break;
                            if constexpr (Count) {
                                counted = _mm_add_epi32(counted, _mm_srli_epi32(cf, 16));
                                pv = _mm_srli_si128(vals, 12);
                                t += 4;
                                w += 4;
                                p += 16;
                                continue;
                            }
                            __m128i sum = _mm_srli_epi32(cf, 16);
                            sum = _mm_add_epi32(sum, _mm_slli_si128(sum, 4));
                            sum = _mm_add_epi32(sum, _mm_slli_si128(sum, 8));
                            const __m128i even = _mm_mul_epu32(sum, perv);
                            const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(sum, 32), perv);
                            const __m128i t01 = _mm_add_epi64(_mm_unpacklo_epi64(even, odd), tv);
                            const __m128i t23 = _mm_add_epi64(_mm_unpackhi_epi64(even, odd), tv);
                            _mm_stream_si128(reinterpret_cast<__m128i*>(t), t01);
                            _mm_stream_si128(reinterpret_cast<__m128i*>(t + 2), t23);
                            tv = _mm_shuffle_epi32(t23, _MM_SHUFFLE(3, 2, 3, 2));
                            // Values to 16 bits: the signed pack saturates, so it
                            // packs them shifted by 0x8000 and shifts them back.
                            const __m128i packed = _mm_xor_si128(
                                _mm_packs_epi32(_mm_sub_epi32(vals, _mm_set1_epi32(0x8000)), vals), flip);
                            _mm_storel_epi64(reinterpret_cast<__m128i*>(w), packed);
                            s += quint32(_mm_cvtsi128_si32(_mm_shuffle_epi32(sum, _MM_SHUFFLE(3, 3, 3, 3))));
                            pv = _mm_srli_si128(vals, 12);
                            t += 4;
                            w += 4;
                            p += 16;
                        }
                        if constexpr (Count) {
                            alignas(16) quint32 lanes[4];
                            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counted);
                            s += quint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
                        }
                        if (p != from) {
                            prev = _mm_cvtsi128_si32(pv);
                            lastValue = quint32(prev);
                            stored = s;
                        }
                    }
                }
#endif
                while (stop - p >= 16 && end - t >= 4) {
                    quint32 r0, r1, r2, r3;
#if defined(__SSE2__) && defined(__x86_64__)
                    if constexpr (std::is_same<Fmt, Format32>::value) {
                        // The four tests side by side in one register.
                        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                        const __m128i typeOk = _mm_cmpeq_epi32(_mm_srli_epi32(x, 30), _mm_set1_epi32(2));
                        const __m128i dZero = _mm_cmpeq_epi32(
                            _mm_and_si128(_mm_srli_epi32(x, 16), _mm_set1_epi32(0xFFF)), _mm_setzero_si128());
                        const __m128i vals = _mm_and_si128(x, _mm_set1_epi32(0xFFFF));
                        const __m128i before =
                            _mm_or_si128(_mm_slli_si128(vals, 4), _mm_cvtsi32_si128(int(quint32(prev))));
                        const __m128i same = _mm_cmpeq_epi32(vals, before);
                        const __m128i bad = _mm_or_si128(_mm_andnot_si128(typeOk, _mm_set1_epi32(-1)),
                                                         _mm_or_si128(dZero, same));
                        if (_mm_movemask_epi8(bad))
                            break;
                        std::memcpy(&r0, p, 4);
                        std::memcpy(&r1, p + 4, 4);
                        std::memcpy(&r2, p + 8, 4);
                        std::memcpy(&r3, p + 12, 4);
                    } else
#endif
                    {
                        std::memcpy(&r0, p, 4);
                        std::memcpy(&r1, p + 4, 4);
                        std::memcpy(&r2, p + 8, 4);
                        std::memcpy(&r3, p + 12, 4);
                        r0 &= mask, r1 &= mask, r2 &= mask, r3 &= mask;
                        // Types 4 and 5 have the top two type bits 10; a
                        // field of 0 turns x - 1 negative. Plain integer
                        // tests, one branch for the four records.
                        const int ts = typeShift + 1;
                        const quint32 typeBad = (((r0 >> ts) & 3) ^ 2) | (((r1 >> ts) & 3) ^ 2) |
                                                (((r2 >> ts) & 3) ^ 2) | (((r3 >> ts) & 3) ^ 2);
                        const quint32 pv = quint32(prev); // a change is stored: prev is a value
                        const quint32 z = (((r0 >> v) & countMask) - 1) | (((r1 >> v) & countMask) - 1) |
                                          (((r2 >> v) & countMask) - 1) | (((r3 >> v) & countMask) - 1) |
                                          (((r0 ^ pv) & valueMask) - 1) | (((r1 ^ r0) & valueMask) - 1) |
                                          (((r2 ^ r1) & valueMask) - 1) | (((r3 ^ r2) & valueMask) - 1);
                        if (typeBad | (z >> 31))
                            break;
                    }
                    const quint32 d0 = (r0 >> v) & countMask, d1 = (r1 >> v) & countMask,
                                  d2 = (r2 >> v) & countMask, d3 = (r3 >> v) & countMask;
                    const quint32 v0 = r0 & valueMask, v1 = r1 & valueMask, v2 = r2 & valueMask,
                                  v3 = r3 & valueMask;
                    const quint64 s0 = s + d0, s1 = s0 + d1, s2 = s1 + d2, s3 = s2 + d3;
                    storeTime(t, s0 * per);
                    storeTime(t + 1, s1 * per);
                    storeTime(t + 2, s2 * per);
                    storeTime(t + 3, s3 * per);
                    w[0] = quint16(v0);
                    w[1] = quint16(v1);
                    w[2] = quint16(v2);
                    w[3] = quint16(v3);
                    t += 4;
                    w += 4;
                    s = s3;
                    prev = v3;
                    lastValue = v3;
                    stored = s3;
                    p += 16;
                }
            }
            if (p == stop)
                break;
            // The next records one by one: a few after a busy stretch, more
            // when the four-record test failed at once (a quiet stretch).
            const uchar* const lim = (stop - p) > 64 ? p + 64 : stop;
            bool go = true;
            for (; p != lim; p += sizeof(Rec)) {
                Rec raw;
                std::memcpy(&raw, p, sizeof(Rec));
                if (!step(quint32(raw) & mask)) {
                    p += sizeof(Rec);
                    go = false;
                    break;
                }
            }
            if (!go || p == stop)
                break;
        }
        fence();
        samples = s;
        previous = prev;
        last = lastValue;
        lastStored = stored;
        tp = t;
        vp = w;
        tEnd = end;
        return p;
    }
};

} // namespace

LaRecordFormat laRecordFormatFor(quint32 laMode) {
    for (const LaRecordFormat& f : kFormats)
        if (f.key == laMode)
            return f;
    if (isProtocolCode(laMode))
        return kFormats[3];
    return kFormats[1];
}

quint32 laChannelMaskFor(quint32 laMode) {
    for (const LaRecordFormat& f : kFormats)
        if (f.key == laMode)
            return (1u << f.valueBits) - 1;
    return 0xFFFFFFFFu;
}

namespace {

// A stretch of records in the order of the walk; a trigger span is the one
// record at the trigger offset, after which the trigger time is taken.
struct Span {
    const uchar* x;
    const uchar* y;
    bool trigger;
};

void walkSpan(Walk& w, const LaRecordFormat& f, const Span& sp) {
    const int rb = f.recordBits / 8;
    if (rb == 4 && Format32::matches(f))
        w.run<quint32>(Format32(), sp.x, sp.y);
    else if (rb == 2 && Format16::matches(f))
        w.run<quint16>(Format16(), sp.x, sp.y);
    else if (rb == 2)
        w.run<quint16>(AnyFormat{f}, sp.x, sp.y);
    else
        w.run<quint32>(AnyFormat{f}, sp.x, sp.y);
}

// The spans in order until a memory-full record stops the walk; trig (if
// any) takes the trigger time.
void walkSpans(Walk& w, const LaRecordFormat& f, const std::vector<Span>& spans, LaConvertResult* trig) {
    for (const Span& sp : spans) {
        if (w.stopped)
            return;
        walkSpan(w, f, sp);
        if (sp.trigger && trig) {
            trig->triggerPosition = w.time();
            trig->triggerValid = true;
        }
    }
}

// Two cores and a long capture of the common layout: the walk splits in
// two. The second thread first walks the first part without storing, which
// leaves it the exact state and sample count the first part ends with, then
// stores the second part from there into chunks reserved beforehand.
constexpr quint64 kSplitFrom = quint64(1) << 22; // records
// Share of the records in the first part: the second thread walks them too,
// more cheaply as it stores nothing.
constexpr quint64 kFirstShareOf1024 = 680;

// Whether most records change the value, from short probes spread over the
// capture: the split pays only there, as the second thread walks the first
// part too, at the speed of a walk that stores nothing.
bool mostlyChanges(const std::vector<Span>& spans) {
    constexpr int kProbes = 64, kProbe = 16;
    quint64 seen = 0, changes = 0;
    for (const Span& sp : spans) {
        const quint64 n = sp.y > sp.x ? quint64(sp.y - sp.x) / 4 : 0;
        if (n < quint64(kProbes * kProbe))
            continue;
        for (int k = 0; k < kProbes; ++k) {
            quint32 r[kProbe];
            std::memcpy(r, sp.x + n / kProbes * k * 4, sizeof r);
            for (int j = 1; j < kProbe; ++j) {
                ++seen;
                const bool values = (r[j] >> 30) == 2 && (r[j - 1] >> 30) == 2;
                changes += values && ((r[j] ^ r[j - 1]) & 0xFFFF) != 0;
            }
        }
    }
    return seen != 0 && 2 * changes >= seen;
}

bool splitWalk(Walk& a, const LaRecordFormat& f, std::vector<Span> spans, quint64 records, quint64 limit,
               vQListRAM<unsigned long long>* times, vQListRAM<unsigned char>* values,
               LaConvertResult* result) {
    // Cut the spans at the record that starts the second part.
    const quint64 rb = quint64(f.recordBits / 8);
    quint64 left = records * kFirstShareOf1024 / 1024;
    std::vector<Span> first, second;
    for (const Span& sp : spans) {
        const quint64 n = quint64(sp.y - sp.x) / rb;
        if (left == 0 || !second.empty()) {
            second.push_back(sp);
        } else if (n <= left || sp.trigger) {
            first.push_back(sp);
            left -= qMin(left, n);
        } else {
            const uchar* cut = sp.x + left * rb;
            first.push_back({sp.x, cut, false});
            second.push_back({cut, sp.y, false});
            left = 0;
        }
    }
    if (second.empty())
        return false;
    try {
        times->reserve(limit);
        values->reserve(2 * limit);
    } catch (...) {
        return false; // one walk then, which asks for chunks as it goes
    }
    a.sink.shareChunks();

    QVector<quint64> secondErrors, scratchErrors;
    LaConvertResult secondTrigger;
    std::unique_ptr<Walk> b;
    std::exception_ptr failed;
    bool firstStops = false;
    quint64 secondFrom = 0;
    // The first walk has not started: its state is the start of every walk.
    Q_ASSERT(a.samples == 0 && a.lastStored == kNone);
    const quint64 period = a.period;
    const bool stopOnFull = a.stopOnFull;
    std::thread helper([&] {
        try {
            Walk count; // scratch rooms
            count.period = period;
            count.stopOnFull = stopOnFull;
            count.errors = &scratchErrors;
            for (const Span& sp : first) {
                if (count.stopped)
                    break;
                count.run<quint32, Format32, true>(Format32(), sp.x, sp.y);
            }
            count.sink.settle(count.tp);
            if (count.stopped) {
                firstStops = true;
                return;
            }
            secondFrom = count.sink.position();
            b = std::make_unique<Walk>(times, values, secondFrom, limit - secondFrom);
            b->continueFrom(count);
            b->errors = &secondErrors;
            walkSpans(*b, f, second, &secondTrigger);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        walkSpans(a, f, first, result);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failed)
        std::rethrow_exception(failed);
    if (a.stopped || firstStops)
        return true; // the first part stopped the walk: the second counts for nothing
    Q_ASSERT(b);
    // The second walk's state and room become the walk's own.
    a.sink.settle(a.tp);
    Q_ASSERT(times->count() == secondFrom);
    result->errors += secondErrors;
    if (secondTrigger.triggerValid) {
        result->triggerPosition = secondTrigger.triggerPosition;
        result->triggerValid = true;
    }
    a.continueFrom(*b);
    a.stopped = b->stopped;
    a.splitTail = std::move(b);
    return true;
}

} // namespace

LaConvertResult convertRawCapture(const LaRecordFormat& format, const uchar* raw, quint64 rawSize,
                                  quint64 start, quint64 end, quint64 trigger, cSampleStore* store,
                                  qint64 sampleRate, bool stopOnFull) {
    LaConvertResult result;
    if (!store)
        return result;
    store->lastTimestamp = kNone;
    store->channelBits = 16;
    store->recordWidth = 2;
    if (!raw)
        rawSize = 0;

    start = qMin(start, rawSize);
    end = qMin(end, rawSize);
    const bool wrapped = start > end;
    if (start == 0 && end == 0)
        end = rawSize;
    const quint64 rb = quint64(format.recordBits / 8);
    // Every record stores at most one sample, and the closing one follows.
    const quint64 records = rb == 2 || rb == 4 ? (wrapped ? rawSize - start + end : end - start) / rb : 0;
    const quint64 limit = records + 2;

    auto walk = std::make_unique<Walk>(store, limit);
    walk->period = sampleRate > 0 ? quint64(1000000000000LL / sampleRate) : 0;
    walk->stopOnFull = stopOnFull;
    walk->errors = &result.errors;

    // The ranges of the ring; the record at the trigger offset is a span of
    // its own, so the walk's loop carries no per-record test for it.
    std::vector<Span> spans;
    auto range = [&](quint64 a, quint64 b) {
        // Written so that an offset near 2^64 cannot wrap into the range.
        if (trigger >= a && trigger < b && b - trigger >= rb && (trigger - a) % rb == 0) {
            spans.push_back({raw + a, raw + trigger, false});
            spans.push_back({raw + trigger, raw + trigger + rb, true});
            spans.push_back({raw + trigger + rb, raw + b, false});
        } else {
            spans.push_back({raw + a, raw + b, false});
        }
    };
    if (rb == 2 || rb == 4) {
        range(start, wrapped ? rawSize : end);
        if (wrapped && start != 0)
            range(0, end);
    }

    auto* ramTimes = dynamic_cast<vQListRAM<unsigned long long>*>(store->timestamps);
    auto* ramValues = dynamic_cast<vQListRAM<unsigned char>*>(store->values);
    const bool split = records >= kSplitFrom && rb == 4 && Format32::matches(format) && ramTimes &&
                       ramValues && walk->period != 0 && usableCpuCount() >= 2 && mostlyChanges(spans) &&
                       splitWalk(*walk, format, spans, records, limit, ramTimes, ramValues, &result);
    if (!split)
        walkSpans(*walk, format, spans, &result);

    Walk& tail = walk->splitTail ? *walk->splitTail : *walk;
    if (!walk->stopped) {
        const bool later = tail.lastStored == kNone || (tail.period != 0 && tail.lastStored < tail.samples);
        if (later)
            tail.put(tail.samples, tail.last);
    }
    if (walk->splitTail) {
        // What the second walk wrote follows the first's samples in the lists.
        tail.sink.settle(tail.tp);
        const quint64 n = tail.sink.position() - ramTimes->count();
        ramTimes->commitAppend(n);
        ramValues->commitAppend(2 * n);
        walk->sink.trim();
    } else {
        walk->sink.finish(walk->tp);
    }
    result.stoppedOnFull = walk->stopped;
    store->lastTimestamp = tail.lastStored == kNone ? kNone : tail.lastStored * tail.period;
    if (tail.period == 0 && tail.lastStored != kNone)
        store->lastTimestamp = 0;
    return result;
}

LaConvertWfmThread::LaConvertWfmThread(const LaRecordFormat& format, const uchar* raw, quint64 rawSize,
                                       quint64 start, quint64 end, quint64 trigger, cSampleStore* store,
                                       qint64 sampleRate, LaCapture* controller)
    : m_format(format), m_raw(raw), m_rawSize(rawSize), m_start(start), m_end(end), m_trigger(trigger),
      m_store(store), m_sampleRate(sampleRate), m_controller(controller) {}

void LaConvertWfmThread::run() {
    const bool stopOnFull = getEnvSetting(ENV_STOP_CONVERSION_WHEN_FULL).toInt() != 0;
    const LaConvertResult r = convertRawCapture(m_format, m_raw, m_rawSize, m_start, m_end, m_trigger,
                                                m_store, m_sampleRate, stopOnFull);
    if (m_controller)
        m_controller->rebuildActivitySummary();
    emit UpdateTrigPos(r.triggerPosition, r.triggerValid);
    if (!r.errors.isEmpty())
        emit sigWaveError(qlonglong(r.errors.first()), r.errors.size());
    emit Done();
}
