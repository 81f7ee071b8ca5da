/*
 * Turns the raw records of a capture ring into a list of value changes with times in picoseconds.
 * convertRawCapture() clips the offsets, splits the ring where it wraps and at the trigger record,
 * and sends each piece through Walk::run(), whose state carries over from piece to piece. Walk
 * writes through Sink, which hands out room and counts what was written only at the next handover
 * or in finish(). LaConvertWfmThread runs all this and reports the outcome by signals, with Done
 * last.
 */
#include "la/capture/LaConvertWfmThread.h"

#include "foundation/EnvSettings.h"
#include "foundation/SampleStore.h"
#include "foundation/vQListBase.h"
#include "foundation/vQListRAM.h"
#include "la/capture/LaCapture.h"

#include <QtEndian>
#include <cstring>
#include <memory>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "sample values are stored as little-endian words");

namespace {

// Chosen by index as well as by key: entry 3 serves every protocol code and entry 1 any unknown
// mode, so keep the order.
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
constexpr int kBatch = 4096;

// Where stored changes go: straight into the chunks of RAM lists, else
// through a small batch appended to the lists in one call.
class Sink {
public:
    // Both lists must be RAM lists for the direct way; if only one is, both pointers are dropped
    // and the batch serves both.
    explicit Sink(cSampleStore* store)
        : m_store(store), m_ramTimes(dynamic_cast<vQListRAM<unsigned long long>*>(store->timestamps)),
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

    // Hands out the next room, after counting what was written in the last.
    void next(quint64*& tp, quint16*& vp, quint64*& tEnd) {
        // Has to come first: the count is taken from the old m_base, which is replaced below. On
        // the first call m_base is null and nothing is counted.
        commit(tp);
        if (m_ramTimes) {
            quint64 nt = 0, nv = 0;
            m_base = reinterpret_cast<quint64*>(m_ramTimes->appendSpace(&nt));
            m_vbase = reinterpret_cast<quint16*>(m_ramValues->appendSpace(&nv));
            // A sample takes one time but two value bytes, so the room is the smaller of the two:
            // space for 1000 times and 1200 bytes holds 600 samples.
            nt = qMin(nt, nv / 2);
            tEnd = m_base + nt;
        } else {
            m_base = m_times;
            m_vbase = m_values;
            tEnd = m_base + kBatch;
        }
        tp = m_base;
        vp = m_vbase;
    }
    // Call once after the last sample; without it the samples written since the last next() are
    // never counted.
    void finish(quint64* tp) {
        commit(tp);
        m_base = nullptr;
        if (m_ramTimes) {
            m_ramTimes->trimChunks();
            m_ramValues->trimChunks();
        }
    }

private:
    void commit(quint64* tp) {
        if (!m_base)
            return;
        const quint64 n = quint64(tp - m_base);
        if (m_ramTimes) {
            m_ramTimes->commitAppend(n);
            // The value list counts bytes, so it grows by twice the number of samples.
            m_ramValues->commitAppend(2 * n);
        } else if (n) {
            m_store->timestamps->appendMany(reinterpret_cast<const unsigned long long*>(m_times), int(n));
            m_store->values->appendMany(reinterpret_cast<const unsigned char*>(m_values), int(2 * n));
        }
    }

    cSampleStore* m_store;
    vQListRAM<unsigned long long>* m_ramTimes;
    vQListRAM<unsigned char>* m_ramValues;
    quint64* m_base = nullptr;
    quint16* m_vbase = nullptr;
    quint64 m_times[kBatch];
    quint16 m_values[kBatch];
};

// The walk over the records, with what carries from one range to the next.
// Time runs in sample periods and becomes picoseconds only where a sample is
// stored: the multiply stays off the chain that every record adds to.
struct Walk {
    explicit Walk(cSampleStore* store) : sink(store) { sink.next(tp, vp, tEnd); }

    quint64 period = 0;
    quint64 samples = 0;
    // Values are compared as 64-bit numbers and cannot be negative, so the first value record
    // always counts as a change.
    qint64 previous = -1;
    quint32 last = 0;
    quint64 lastStored = kNone; // in samples
    bool stopOnFull = false;
    bool stopped = false;
    QVector<quint64>* errors = nullptr;
    Sink sink;
    quint64* tp = nullptr;
    quint16* vp = nullptr;
    quint64* tEnd = nullptr;

    quint64 time() const { return samples * period; }

    // Stores one sample outside the record loop, through the same tp, vp and tEnd, so use it only
    // after run() has written them back.
    void put(quint64 s, quint32 v) {
        if (tp == tEnd)
            sink.next(tp, vp, tEnd);
        *tp++ = s * period;
        *vp++ = quint16(v);
        lastStored = s;
    }

    // Records from p while p + R/8 <= q; stops after a memory-full record when
    // the setting asks. Returns where it stopped. The state lives in locals
    // here, where the output writes cannot alias it.
    template <typename Rec> const uchar* run(const LaRecordFormat& f, const uchar* p, const uchar* q) {
        const quint32 mask = f.maskBits >= 32 ? 0xFFFFFFFFu : ((1u << f.maskBits) - 1);
        // The type is the top three bits of the masked record: bits 29 to 31 when the mask has 32
        // bits. The value sits in the lowest bits with the count right above it.
        const int typeShift = f.maskBits - 3;
        const int v = f.valueBits;
        const quint32 valueMask = (1u << v) - 1;
        const quint32 countMask = (1u << f.countBits) - 1;
        const quint32 timeMask = (1u << f.timeBits) - 1;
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
        // An incomplete record at the end of the range is left out, so the loop can test for
        // equality.
        const uchar* const stop = q - ((q - p) % sizeof(Rec));
        for (; p != stop; p += sizeof(Rec)) {
            Rec raw;
            // Copied because an offset in the buffer need not be aligned for Rec.
            std::memcpy(&raw, p, sizeof(Rec));
            const quint32 r = quint32(raw) & mask;
            const quint32 type = (r >> typeShift) & 7;
            if (Q_LIKELY(type == 4 || type == 5)) {
                const quint32 value = r & valueMask;
                lastValue = value;
                // The count is added before the value is compared, so unchanged values still move
                // time on. Counts 3, 5, 2 with values A, A, B store A at 0, since the first change
                // resets s, skip the second record and store B at sample 7.
                s += (r >> v) & countMask;
                if (qint64(value) == prev)
                    continue;
                prev = value;
                if (Q_UNLIKELY(stored == kNone))
                    s = 0;
                else if (stored >= s)
                    continue;
                if (Q_UNLIKELY(t == end))
                    sink.next(t, w, end);
                *t++ = s * per;
                *w++ = quint16(value);
                // Remembering the last stored sample keeps the times strictly rising: a change at
                // the same sample as the last stored one is not written.
                stored = qMax(s, floor);
                continue;
            }
            // Types 0 to 3 are skipped without moving time. Types 6 and 7 carry only a time, and 7
            // also records an error at the time reached.
            if (type < 4)
                continue;
            s += r & timeMask;
            if (type == 7) {
                errors->append(s * per);
                if (stopOnFull) {
                    stopped = true;
                    p += sizeof(Rec);
                    break;
                }
            }
        }
        // Written back for the next range, which goes on with the same time, last value and output
        // room.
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

// Only modes listed in the table get a mask of their value bits; any other mode, even a protocol
// code that laRecordFormatFor() accepts, gets all 32 bits.
quint32 laChannelMaskFor(quint32 laMode) {
    for (const LaRecordFormat& f : kFormats)
        if (f.key == laMode)
            return (1u << f.valueBits) - 1;
    return 0xFFFFFFFFu;
}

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

    // On the heap because the sink's two batches take 40 KiB.
    auto walk = std::make_unique<Walk>(store);
    // Whole picoseconds per sample: 100 MHz gives 10000, while 300 MHz is cut to 3333. A rate of 0
    // or less gives 0, which puts every sample at time 0.
    walk->period = sampleRate > 0 ? quint64(1000000000000LL / sampleRate) : 0;
    walk->stopOnFull = stopOnFull;
    walk->errors = &result.errors;

    start = qMin(start, rawSize);
    end = qMin(end, rawSize);
    // A start behind the end means the ring wrapped: with 100 bytes, start 60 and end 20, bytes 60
    // to 99 are walked first, then 0 to 19. Both at 0 stand for the whole buffer.
    const bool wrapped = start > end;
    if (start == 0 && end == 0)
        end = rawSize;
    const quint64 rb = quint64(format.recordBits / 8);

    // One range of the ring; the record at the trigger offset is walked on
    // its own so the loop carries no per-record test for it.
    auto range = [&](quint64 a, quint64 b) {
        auto go = [&](const uchar* x, const uchar* y) {
            return rb == 2 ? walk->run<quint16>(format, x, y) : walk->run<quint32>(format, x, y);
        };
        const uchar* p = raw + a;
        // The trigger counts only if its whole record lies in this range and on a record boundary
        // counted from the range's start; otherwise no position is set here.
        if (trigger >= a && trigger + rb <= b && (trigger - a) % rb == 0) {
            const uchar* cut = raw + trigger;
            p = go(p, cut);
            if (walk->stopped)
                return;
            go(cut, cut + rb);
            // Taken after the trigger record has added its own time, and before the stop test, so
            // a trigger record that ends the walk still gives a position.
            result.triggerPosition = walk->time();
            result.triggerValid = true;
            if (walk->stopped)
                return;
            p = cut + rb;
        }
        go(p, raw + b);
    };

    if (rb == 2 || rb == 4) {
        range(start, wrapped ? rawSize : end);
        if (wrapped && start != 0 && !walk->stopped)
            range(0, end);
    }
    if (!walk->stopped) {
        // Closes the list with the last value at the final time, unless a sample is already there.
        // An empty capture thus stores one sample of value 0 at time 0; a walk stopped by a
        // memory-full record gets no closing sample.
        const bool later =
            walk->lastStored == kNone || (walk->period != 0 && walk->lastStored < walk->samples);
        if (later)
            walk->put(walk->samples, walk->last);
    }
    walk->sink.finish(walk->tp);
    result.stoppedOnFull = walk->stopped;
    store->lastTimestamp = walk->lastStored == kNone ? kNone : walk->lastStored * walk->period;
    if (walk->period == 0 && walk->lastStored != kNone)
        store->lastTimestamp = 0;
    return result;
}

// Keeps the pointers it is given, so the raw buffer, the store and the controller must stay valid
// until run() has ended.
LaConvertWfmThread::LaConvertWfmThread(const LaRecordFormat& format, const uchar* raw, quint64 rawSize,
                                       quint64 start, quint64 end, quint64 trigger, cSampleStore* store,
                                       qint64 sampleRate, LaCapture* controller)
    : m_format(format), m_raw(raw), m_rawSize(rawSize), m_start(start), m_end(end), m_trigger(trigger),
      m_store(store), m_sampleRate(sampleRate), m_controller(controller) {}

// Reads the stop setting when the conversion starts, so a later change does not affect it. The
// summary is rebuilt before any signal goes out.
void LaConvertWfmThread::run() {
    const bool stopOnFull = getEnvSetting(ENV_STOP_CONVERSION_WHEN_FULL).toInt() != 0;
    const LaConvertResult r = convertRawCapture(m_format, m_raw, m_rawSize, m_start, m_end, m_trigger,
                                                m_store, m_sampleRate, stopOnFull);
    if (m_controller)
        m_controller->rebuildActivitySummary();
    // Sent even without a trigger, so receivers must check the flag before using the position.
    emit UpdateTrigPos(r.triggerPosition, r.triggerValid);
    if (!r.errors.isEmpty())
        emit sigWaveError(qlonglong(r.errors.first()), r.errors.size());
    emit Done();
}
