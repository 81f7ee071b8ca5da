/*
 * Moves captured samples from the chunked store to an output device for the LA exports.
 * runIntoFile opens the file, runs an export body on it and commits or drops the file by the
 * status that comes back. ExportRun frames the work on a device: prepare checks the data and turns
 * the time range into sample indexes, and finish flushes and settles the status. In between,
 * SampleWalk reads times and records, and Out buffers the bytes. Out remembers a write failure,
 * which finish reports, so finish has to follow the last row.
 */
#include "engine/capturefiles/LaExportCommon.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>

namespace laexport {

namespace {
constexpr size_t kBufferBytes = size_t(1) << 20;
} // namespace

QString text(const char* s) {
    return QCoreApplication::translate("LaExport", s);
}

// ---- SampleWalk ----

SampleWalk::SampleWalk(const cSampleStore& store)
    : m_store(store), m_count(store.sampleCount()), m_width(store.recordWidth), m_scratch(store.recordWidth) {
}

void SampleWalk::refillTime(quint64 i) {
    quint64 n = 0;
    m_ts = i < m_count ? m_store.timestamps->constRun(i, &n) : nullptr;
    // Static because m_ts still points here after the call. A missing timestamp reads as 0, in a
    // run of one that covers index i alone.
    static const unsigned long long zero = 0;
    if (!m_ts) {
        m_ts = &zero;
        n = 1;
    }
    m_tsBase = i;
    m_tsRun = n;
}

const unsigned char* SampleWalk::slowRecord(quint64 i) {
    const quint64 b = i * quint64(m_width);
    quint64 n = 0;
    const unsigned char* p = i < m_count ? m_store.values->constRun(b, &n) : nullptr;
    // Only a run holding the whole record is cached and returned directly. The scratch copy below
    // is good only until the next record that needs it.
    if (p && n >= quint64(m_width)) {
        m_v = p;
        m_vBase = b;
        m_vRun = n;
        return p;
    }
    // A record that straddles two chunks.
    for (int k = 0; k < m_width; ++k) {
        const unsigned char* c = i < m_count ? m_store.values->constAt(b + quint64(k)) : nullptr;
        m_scratch[size_t(k)] = c ? *c : 0;
    }
    return m_scratch.data();
}

// Binary search, so the times must ascend; it returns m_count when every sample is earlier. For
// times 0, 100, 200 and t = 150, mid 1 moves lo to 2, then mid 2 moves hi to 2.
quint64 SampleWalk::firstAtOrAfter(quint64 t) const {
    quint64 lo = 0, hi = m_count;
    while (lo < hi) {
        const quint64 mid = lo + (hi - lo) / 2;
        const unsigned long long* p = m_store.timestamps->constAt(mid);
        if (p && *p < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void orderedRange(const LaExportJob& job, quint64* start, quint64* end) {
    *start = job.startTime;
    *end = job.endTime;
    // All ones stands for an open end, not a late time, so it takes no part in the swap.
    if (*start != ~quint64(0) && *end != ~quint64(0) && *start > *end)
        std::swap(*start, *end);
}

// Needs at least one sample, as n - 1 would wrap; prepare checks that first. With samples at 0,
// 100 and 200, a start and end of 150 give first 1 and last 2, the samples on either side.
void indexRange(SampleWalk& walk, quint64 start, quint64 end, quint64* first, quint64* last) {
    const quint64 n = walk.count();
    const quint64 none = ~quint64(0);
    quint64 f = 0;
    if (start != none) {
        const quint64 k = walk.firstAtOrAfter(start);
        f = k == 0 ? 0 : k >= n ? n - 1 : k - 1;
    }
    quint64 l = n - 1;
    if (end != none)
        l = std::min(walk.firstAtOrAfter(end), n - 1);
    *first = f;
    *last = std::max(f, l);
}

// ---- Out ----

Out::Out(QIODevice* device) : m_device(device), m_buffer(kBufferBytes + 4096) {
    m_begin = m_p = m_buffer.data();
    m_end = m_begin + m_buffer.size();
    m_flushAt = m_begin + kBufferBytes;
}

// Does not flush: bytes still in the buffer are lost unless flush() was called before.
Out::~Out() = default;

void Out::makeRoom(size_t n) {
    flush();
    if (size_t(m_end - m_p) >= n)
        return;
    const size_t used = size_t(m_p - m_begin);
    // Resizing can move the buffer, so every pointer into it is set anew and one handed out
    // earlier is no longer valid.
    m_buffer.resize(used + n + 4096);
    m_begin = m_buffer.data();
    m_p = m_begin + used;
    m_end = m_begin + m_buffer.size();
    m_flushAt = m_begin + std::min(kBufferBytes, m_buffer.size());
}

void Out::writeOut(const char* p, size_t n) {
    size_t done = 0;
    while (done < n && !m_failed) {
        const qint64 w = m_device->write(p + done, qint64(n - done));
        // The device may take less than it is offered, and the loop then offers the rest. Zero or
        // less is a failure, after which later calls write nothing.
        if (w <= 0)
            m_failed = true;
        else
            done += size_t(w);
    }
}

void Out::putRepeated(const char* one, size_t len, quint64 n) {
    if (n == 0 || len == 0)
        return;
    const quint64 perBlock = std::max<quint64>(1, kDirectBytes / len);
    while (n) {
        const quint64 m = std::min(n, perBlock);
        const size_t bytes = size_t(m) * len;
        char* p = room(bytes);
        std::memcpy(p, one, len);
        // The filled part is copied onto its own end, doubling each time: 5 copies of 8 bytes grow
        // through 8, 16, 32 and 40. c never exceeds filled, so source and target do not overlap.
        for (size_t filled = len; filled < bytes;) {
            const size_t c = std::min(filled, bytes - filled);
            std::memcpy(p + filled, p, c);
            filled += c;
        }
        advance(bytes);
        n -= m;
    }
}

bool Out::flush() {
    if (m_p > m_begin)
        writeOut(m_begin, size_t(m_p - m_begin));
    m_p = m_begin;
    return !m_failed;
}

QString Out::errorString() const {
    const QString e = m_device->errorString();
    return e.isEmpty() || e == QLatin1String("Unknown error") ? text("The file could not be written.") : e;
}

// ---- DecodeWalk ----

void DecodeWalk::reset() {
    text.clear();
    active = source != nullptr;
    end = 0;
    if (!source)
        return;
    source->rewind();
    // Just before the first item, so the first step at or after it fetches
    // it; an item at time 0 must not wrap the end round.
    const quint64 t = source->firstTime();
    end = t > 0 ? t - 1 : 0;
}

bool DecodeWalk::fetch() {
    quint64 s = 0, e = 0;
    QString t;
    if (!active || !source || !source->next(&s, &e, &t)) {
        // text and end keep the last item's values here, so active is what tells that the items
        // have run out.
        active = false;
        return false;
    }
    end = e;
    text = t.toStdString();
    return true;
}

// ---- files ----

ExportRun::ExportRun(const LaExportJob& job, QIODevice* device) : job(job), walk(*job.store), out(device) {}

bool ExportRun::prepare(bool needPeriod) {
    if (walk.count() == 0 || walk.width() == 0) {
        result.status = LaExportResult::NoData;
        result.error = text("There is no captured data to export.");
        return false;
    }
    if (needPeriod && (job.sampleRate == 0 || job.sampleRate > 1000000000000ull)) {
        result.status = LaExportResult::BadSampleRate;
        result.error = text("The sample rate of the capture is not valid.");
        return false;
    }
    // Whole picoseconds, rounded down: 300 MHz gives 3333. The 1 THz bound above keeps the period
    // at 1 or more.
    period = needPeriod ? 1000000000000ull / job.sampleRate : 0;
    orderedRange(job, &start, &end);
    indexRange(walk, start, end, &first, &last);
    if (job.progress)
        setProgress(job.progress, 0);
    return true;
}

LaExportResult ExportRun::finish() {
    // A stop replaces only Done, so an earlier failure keeps its status; a write failure below
    // replaces either.
    if (result.status == LaExportResult::Done && stopRequested(job))
        result.status = LaExportResult::Cancelled;
    out.flush();
    if (out.failed()) {
        result.status = LaExportResult::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}

LaExportResult runIntoFile(const LaExportJob& job, const QString& name,
                           LaExportResult (*body)(const LaExportJob&, QIODevice*)) {
    LaExportResult r;
    if (!job.store || job.store->sampleCount() == 0 || job.store->recordWidth == 0) {
        r.status = LaExportResult::NoData;
        r.error = text("There is no captured data to export.");
        return r;
    }
    SafeSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        r.status = LaExportResult::OpenFailed;
        r.error = file.errorString();
        return r;
    }
    r = body(job, &file);
    // The keep flag is read after the body returns, so it can still be set while the export is
    // stopping.
    const bool keep = r.status == LaExportResult::Cancelled && job.keepUnfinished && *job.keepUnfinished;
    if (r.status == LaExportResult::Done || keep) {
        if (!file.commit()) {
            r.status = LaExportResult::WriteFailed;
            r.error = file.errorString();
        }
    } else {
        file.cancelWriting();
    }
    return r;
}

} // namespace laexport
