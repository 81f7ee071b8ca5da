#pragma once
// What the LA exports share inside engine/capturefiles: the sequential sample reader,
// the output buffer, the index range and the decode-item walk.
#include "engine/foundation/SharedProgress.h"
#include "engine/capturefiles/LaExport.h"

#include <QByteArray>
#include <cstring>
#include <string>
#include <vector>

class QIODevice;

namespace laexport {

// Reads records in (mostly) increasing order through the lists' contiguous
// runs, so a walk costs no virtual call per record.
class SampleWalk {
public:
    explicit SampleWalk(const cSampleStore& store);
    quint64 count() const { return m_count; }
    int width() const { return m_width; }
    quint64 time(quint64 i) {
        if (i - m_tsBase >= m_tsRun)
            refillTime(i);
        return m_ts[i - m_tsBase];
    }
    // The record's bytes, valid until the next call.
    const unsigned char* record(quint64 i) {
        const quint64 b = i * quint64(m_width);
        if (b - m_vBase < m_vRun && m_vRun - (b - m_vBase) >= quint64(m_width))
            return m_v + (b - m_vBase);
        return slowRecord(i);
    }
    // The times from record i on that lie in one piece of memory: *n of them.
    const unsigned long long* timeRun(quint64 i, quint64* n) {
        if (i - m_tsBase >= m_tsRun)
            refillTime(i);
        *n = m_tsRun - (i - m_tsBase);
        return m_ts + (i - m_tsBase);
    }
    // The whole records from record i on that lie in one piece of memory:
    // *n of them (0 for a record that straddles two pieces; null then).
    const unsigned char* recordRun(quint64 i, quint64* n) {
        const unsigned char* p = record(i);
        const quint64 b = i * quint64(m_width);
        if (p == m_scratch.data() || b - m_vBase >= m_vRun) {
            *n = 0;
            return nullptr;
        }
        *n = (m_vRun - (b - m_vBase)) / quint64(m_width);
        return p;
    }
    // The first record at or after t; count() when none.
    quint64 firstAtOrAfter(quint64 t) const;

private:
    void refillTime(quint64 i);
    const unsigned char* slowRecord(quint64 i);

    const cSampleStore& m_store;
    quint64 m_count;
    int m_width;
    const unsigned long long* m_ts = nullptr;
    quint64 m_tsBase = 0, m_tsRun = 0;
    const unsigned char* m_v = nullptr;
    quint64 m_vBase = 0, m_vRun = 0;
    std::vector<unsigned char> m_scratch;
};

// first: the record before the first one at or after the start (0 when that
// is record 0; the last record when none reaches the start); last: the first
// record at or after the end, the last record when none does. All ones
// stand for the data's ends. Needs a non-empty store.
void indexRange(SampleWalk& walk, quint64 start, quint64 end, quint64* first, quint64* last);
// The job's two range ends in time order (all ones stays an open end).
void orderedRange(const LaExportJob& job, quint64* start, quint64* end);

// The output: a large buffer written out in big pieces; the first failed
// write sticks.
class Out {
public:
    explicit Out(QIODevice* device);
    ~Out();
    // Room for n more bytes at ptr(); then advance(k) takes k of them.
    char* room(size_t n) {
        if (size_t(m_end - m_p) < n)
            makeRoom(n);
        return m_p;
    }
    void advance(size_t k) {
        m_p += k;
        if (m_p >= m_flushAt)
            flush();
    }
    void put(const char* s, size_t n) {
        std::memcpy(room(n), s, n);
        advance(n);
    }
    void put(const std::string& s) { put(s.data(), s.size()); }
    // Large pieces go to the device straight from s, after what is buffered.
    void putLarge(const char* s, size_t n) {
        if (n < kDirectBytes)
            put(s, n);
        else if (flush())
            writeOut(s, n);
    }
    void put(const QByteArray& s) { put(s.constData(), size_t(s.size())); }
    // n copies of the len bytes at one, made by doubling inside the buffer.
    void putRepeated(const char* one, size_t len, quint64 n);
    // Bytes written so far but not yet out, that may be taken back.
    char* mark() const { return m_p; }
    void rewindTo(char* p) { m_p = p; }
    bool flush();
    bool failed() const { return m_failed; }
    QString errorString() const;

private:
    static constexpr size_t kDirectBytes = 64 * 1024;
    void makeRoom(size_t n);
    void writeOut(const char* p, size_t n);

    QIODevice* m_device;
    std::vector<char> m_buffer;
    char* m_begin;
    char* m_p;
    char* m_end;
    char* m_flushAt;
    bool m_failed = false;
};

inline bool stopRequested(const LaExportJob& job) {
    return ::stopRequested(job.forceStop);
}

// Progress of record i in [first, last], computed about once per 1/10000
// of the range.
class Progress {
public:
    Progress(const LaExportJob& job, quint64 first, quint64 last)
        : m_word(job.progress), m_first(first), m_span(last > first ? last - first : 0),
          m_step(m_span / 10000 + 1), m_next(m_word && m_span ? first : ~quint64(0)) {}
    void at(quint64 i) {
        if (i < m_next)
            return;
        m_next = i + m_step;
        *static_cast<volatile int*>(m_word) = int((i - m_first) * 10000.0 / double(m_span));
    }

private:
    int* m_word;
    quint64 m_first, m_span, m_step, m_next;
};

// The item in effect of one decode label.
struct DecodeWalk {
    LaExportDecodeSource* source = nullptr;
    bool active = false;
    quint64 end = 0;
    std::string text; // UTF-8

    // Rewinds and sets the item end to just before the first item.
    void reset();
    // The next item; false (and inactive) past the last.
    bool fetch();
};

// The bits of channel c in a record of `width` bytes (0 outside).
inline int channelBit(const unsigned char* rec, int width, int c) {
    return c >= 0 && c < 8 * width ? (rec[c >> 3] >> (c & 7)) & 1 : 0;
}

// An open end of a range, and no time.
constexpr quint64 kNone = ~quint64(0);

// What every export body works with: the job, a walk over its store, the
// output, the result so far and the records of the range.
class ExportRun {
public:
    ExportRun(const LaExportJob& job, QIODevice* device);
    // Checks the capture and finds the records of the range; false with the
    // result set when there is nothing to write. The sample rate must be
    // valid where the rows follow it (needPeriod).
    bool prepare(bool needPeriod);
    // The result once the body ends: stopped, or failed as the output says.
    LaExportResult finish();

    const LaExportJob& job;
    SampleWalk walk;
    Out out;
    LaExportResult result;
    quint64 period = 0, first = 0, last = 0;
    quint64 start = kNone, end = kNone;
};

// Runs the export body into a file written beside the final name and renames
// it over the final name when whole; a stopped export's file is dropped
// unless the job says to keep it.
LaExportResult runIntoFile(const LaExportJob& job, const QString& name,
                           LaExportResult (*body)(const LaExportJob&, QIODevice*));

// A message of the exports, translated.
QString text(const char* s);

} // namespace laexport
