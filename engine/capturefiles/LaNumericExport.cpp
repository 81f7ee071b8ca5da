// The exports for numeric tools (a Matlab script, fixed-width binary at the
// sample rate, timestamped binary records) and the size estimates of the
// save-as dialog.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/capturefiles/LaExportCommon.h"
#include "engine/capturefiles/LaExportFormat.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

using namespace laexport;

namespace {

// Divided by a rate in samples per second it gives the period in ps: 200000000 gives 5000.
constexpr quint64 kMaxRate = 1000000000000ull;

// Appends n copies of the len bytes at s, polling the stop flag between
// pieces so that a long gap between two records can still be stopped.
void putRepeated(Out& out, const LaExportJob& job, const char* s, size_t len, quint64 n) {
    if (len == 0)
        return;
    // Pieces hold whole copies, at least one: with len 3 that is 87381, so a stop falls between
    // copies.
    const quint64 perPiece = std::max<quint64>(1, (256 * 1024) / len);
    while (n && !out.failed()) {
        const quint64 k = std::min(n, perPiece);
        const size_t bytes = size_t(k) * len;
        char* p = out.room(bytes);
        if (len == 1) {
            std::memset(p, *s, bytes);
        } else {
            std::memcpy(p, s, len);
            size_t filled = len;
            // The filled part doubles each round, 1, 2, 4 copies; copying at most filled bytes
            // keeps memcpy's source and target apart, and the other limit ends exactly at bytes.
            while (filled < bytes) {
                const size_t c = std::min(filled, bytes - filled);
                std::memcpy(p + filled, p, c);
                filled += c;
            }
        }
        out.advance(bytes);
        n -= k;
        if (n && stopRequested(job))
            break;
    }
}

// Sample periods from record time t to the next record's time v; a time
// that goes back (a damaged store) gives none.
inline quint64 repeatCount(const LaExportJob& job, quint64 period, quint64 t, quint64 v) {
    if (job.stateMode)
        return 1;
    // The unsigned difference below would wrap to a huge count for v below t.
    if (v <= t)
        return 0;
    // Samples one period apart are the rule: they need no division.
    const quint64 d = v - t;
    // The rest of the division is dropped: with period 5000 a gap of 12500 gives 2 and one of 4999
    // gives 0.
    return d == period ? 1 : d < period ? 0 : d / period;
}

// Decimal text of a little-endian number of `bits` bits, two's complement
// when `isSigned`; any width.
void appendNumber(std::string& out, const unsigned char* bytes, int bits, bool isSigned) {
    const int n = (bits + 7) / 8;
    std::vector<unsigned char> v(bytes, bytes + n);
    if (bits % 8 && n)
        v[size_t(n - 1)] &= (unsigned char)((1u << (bits % 8)) - 1);
    if (isSigned && bits > 0 && (v[size_t((bits - 1) / 8)] >> ((bits - 1) % 8)) & 1) {
        // Negative: the magnitude is 2^bits - v.
        out += '-';
        unsigned carry = 1;
        for (int i = 0; i < n; ++i) {
            const unsigned x = unsigned((unsigned char)~v[size_t(i)]) + carry;
            v[size_t(i)] = (unsigned char)x;
            carry = x >> 8;
        }
        // Inverting set the unused bits above the width again. 4 bits holding 0xE become 0xF2 and,
        // masked here, 2, so the text is -2.
        if (bits % 8)
            v[size_t(n - 1)] &= (unsigned char)((1u << (bits % 8)) - 1);
    }
    if (n <= 8) {
        quint64 x = 0;
        for (int i = 0; i < n; ++i)
            x |= quint64(v[size_t(i)]) << (8 * i);
        appendDecimal(out, x);
        return;
    }
    // Wider buses: long division by 10, digits in reverse.
    std::string digits;
    bool zero = false;
    // Each pass divides the whole number by 10 from the top byte down and leaves the next digit,
    // lowest first, in rem. rem is at most 9, so cur is at most 2559 and the quotient fits a byte.
    // The first pass runs unconditionally, so a value of 0 still gives one digit.
    while (!zero) {
        unsigned rem = 0;
        zero = true;
        for (int i = n - 1; i >= 0; --i) {
            const unsigned cur = (rem << 8) | v[size_t(i)];
            v[size_t(i)] = (unsigned char)(cur / 10);
            rem = cur % 10;
            if (v[size_t(i)])
                zero = false;
        }
        digits += char('0' + rem);
    }
    out.append(digits.rbegin(), digits.rend());
}

// Writes one statement per label, such as clk=[0, 0, 1, ]; and walks the record range again for
// each label of kind 0 or 1. Outside state mode a value is repeated for the whole sample periods
// up to the next record, so the elements follow the sample rate.
class MatlabExport : public ExportRun {
public:
    using ExportRun::ExportRun;

    LaExportResult run() {
        if (!prepare(!job.stateMode))
            return result;
        const std::vector<QByteArray> names = matlabVariableNames(job.labels);
        const quint64 span = last - first;
        const double total = double(job.labels.size()) * double(span ? span : 1);
        std::string value;
        std::vector<unsigned char> bus;
        const int width = walk.width();
        for (size_t k = 0; k < job.labels.size(); ++k) {
            const LaExportLabel& l = job.labels[k];
            out.put(names[k]);
            out.put("=[", 2);
            if (stopRequested(job))
                break;
            // A label of another kind keeps its statement, with an empty list.
            if (l.kind == 0 || l.kind == 1) {
                // The value text of a record: numbers only, so the script
                // runs nothing that came from the capture.
                auto textOf = [&](const unsigned char* rec) {
                    value.clear();
                    if (l.kind == 0) {
                        value += channelBit(rec, width, l.channels.empty() ? -1 : l.channels[0]) ? '1' : '0';
                    } else {
                        const int bits = int(l.channels.size());
                        // Channel j of the label becomes bit j of the number: with channels {3,
                        // 9}, record bit 9 lands in bit 1. At least one byte is kept so that a
                        // label without channels prints 0.
                        bus.assign(size_t(std::max(1, (bits + 7) / 8)), 0);
                        for (int j = 0; j < bits; ++j)
                            if (channelBit(rec, width, l.channels[size_t(j)]))
                                bus[size_t(j >> 3)] |= (unsigned char)(1u << (j & 7));
                        appendNumber(value, bus.data(), std::max(bits, 1), l.displayFormat == 8);
                    }
                    value += ", ";
                };
                // value lags one record behind: it holds the text of the record at t and is
                // written once the next time v is known, before textOf replaces it. The last
                // record therefore only ends the span before it and is not written itself.
                quint64 t = walk.time(first);
                textOf(walk.record(first));
                for (quint64 i = first + 1; i <= last; ++i) {
                    if (stopRequested(job) || out.failed())
                        break;
                    const quint64 v = walk.time(i);
                    putRepeated(out, job, value.data(), value.size(), repeatCount(job, period, t, v));
                    textOf(walk.record(i));
                    t = v;
                    // Updated every 4096 records; each label owns an equal share, so halfway
                    // through the second of two labels the word is 7500.
                    if (job.progress && ((i - first) & 4095) == 0)
                        *static_cast<volatile int*>(job.progress) =
                            int((double(k) * double(span) + double(i - first)) * 10000.0 / total);
                }
            }
            // A stop inside the record loop still reaches this, so the statement is closed before
            // the outer loop ends.
            out.put("];\r\n", 4);
            if (stopRequested(job))
                break;
        }
        if (job.progress && !stopRequested(job))
            setProgress(job.progress, 10000);
        return finish();
    }
};

LaExportResult noStore() {
    LaExportResult r;
    r.status = LaExportResult::NoData;
    r.error = text("There is no captured data to export.");
    return r;
}

LaExportResult matlabBody(const LaExportJob& job, QIODevice* device) {
    if (!job.store)
        return noStore();
    MatlabExport x(job, device);
    return x.run();
}

LaExportResult binaryBody(const LaExportJob& job, QIODevice* device) {
    if (!job.store)
        return noStore();
    ExportRun x(job, device);
    if (!x.prepare(!job.stateMode))
        return x.result;
    // Record i is written for the span up to record i + 1; the last record
    // opens no span.
    const size_t bytes = size_t(binaryValueBytes(*job.store));
    // A value takes 1, 2, 4, 8 or 16 bytes; when the record is narrower, the zeros of cur fill the
    // rest, and when it is wider, only its first bytes are copied.
    const size_t copied = std::min(bytes, size_t(x.walk.width()));
    // Records one sample period apart (every record in state mode) whose
    // stored width is the written one go out as one block of the store.
    const bool blocks = bytes == size_t(x.walk.width());
    const quint64 maxBlock = std::max<quint64>(1, (1024 * 1024) / bytes);
    Progress progress(job, x.first, x.last);
    // The size has to cover the largest result of binaryValueBytes.
    char cur[16] = {};
    quint64 i = x.first;
    // last is left out since each step needs the time of i + 1.
    while (i < x.last) {
        if (stopRequested(job) || x.out.failed())
            break;
        if (blocks) {
            // nt is at least 1, as the run includes i, so nt - 1 does not wrap. A record at the
            // end of its time run, or one that straddles two pieces, gives limit 0 and takes the
            // single-record path below.
            quint64 nt = 0, nv = 0;
            const unsigned long long* ts = x.walk.timeRun(i, &nt);
            const unsigned char* v = x.walk.recordRun(i, &nv);
            // ts[k + 1] must lie in the run too.
            const quint64 limit = std::min({nt - 1, nv, x.last - i, maxBlock});
            quint64 k = 0;
            if (job.stateMode) {
                k = limit;
            } else {
                // 32 steps tested at a time: any step off the period leaves
                // bits in the sum (vector code without a branch inside).
                while (k + 32 <= limit) {
                    quint64 off = 0;
                    for (int j = 0; j < 32; ++j)
                        off |= (ts[k + quint64(j) + 1] - ts[k + quint64(j)]) ^ x.period;
                    // The mixed group is left to the loop below: with the first odd step at 40,
                    // one group of 32 passes and 8 more steps pass singly.
                    if (off)
                        break;
                    k += 32;
                }
                while (k < limit && ts[k + 1] - ts[k] == x.period)
                    ++k;
            }
            // Each of the k records stands for exactly one row, so the block goes out unchanged
            // from the store's memory. k = 0 leaves the record at i to the path below, which works
            // out its repeat count.
            if (k > 0) {
                x.out.putLarge(reinterpret_cast<const char*>(v), size_t(k) * bytes);
                i += k;
                progress.at(i);
                continue;
            }
        }
        std::memcpy(cur, x.walk.record(i), copied);
        const quint64 t = x.walk.time(i);
        // A gap below one period, or a time that goes back, gives 0, and the record then writes
        // nothing.
        const quint64 n = repeatCount(job, x.period, t, x.walk.time(i + 1));
        if (n == 1)
            x.out.put(cur, bytes);
        else
            putRepeated(x.out, job, cur, bytes, n);
        ++i;
        progress.at(i);
    }
    return x.finish();
}

LaExportResult transitionBinaryBody(const LaExportJob& job, QIODevice* device) {
    if (!job.store)
        return noStore();
    ExportRun x(job, device);
    if (!x.prepare(false))
        return x.result;
    // Cut to 0..1024 bits and divided down to whole bytes, so a value takes at most 128.
    const size_t valueBytes = size_t(qBound(0, job.valueBits, 1024) / 8);
    const size_t copied = std::min(valueBytes, size_t(x.walk.width()));
    const size_t recordBytes = 8 + valueBytes;
    Progress progress(job, x.first, x.last);
    // Unlike binaryBody, this includes last: each record carries its own time and needs no
    // successor.
    for (quint64 i = x.first; i <= x.last; ++i) {
        if (stopRequested(job) || x.out.failed())
            break;
        char* p = x.out.room(recordBytes);
        // The unsigned difference read as signed makes a record before the origin negative: time 3
        // with origin 5 gives -2. The conversion fixes the byte order whatever the host.
        qToLittleEndian<qint64>(qint64(x.walk.time(i) - job.timeOrigin), p);
        std::memcpy(p + 8, x.walk.record(i), copied);
        // The padding has to be written, as room only hands out a place in a reused buffer; a
        // 2-byte record with valueBytes 4 gets two zeros.
        std::memset(p + 8 + copied, 0, valueBytes - copied);
        x.out.advance(recordBytes);
        progress.at(i);
    }
    return x.finish();
}

// ---- estimates ----

// Characters of a text row: the time field and per label its hexadecimal
// digits and a separator.
quint64 textRowWidth(const LaExportJob& job) {
    quint64 r = 13;
    for (const LaExportLabel& l : job.labels)
        r += (l.channels.size() + 3) / 4 + 1;
    return r;
}

// The estimates check this first, because recordRange and timeSpan follow job.store unchecked and
// indexRange needs at least one record.
bool hasData(const LaExportJob& job) {
    return job.store && job.store->sampleCount() > 0 && job.store->recordWidth > 0;
}

// Records of the range as the exports pick them.
void recordRange(const LaExportJob& job, quint64* first, quint64* last) {
    SampleWalk walk(*job.store);
    quint64 start = kNone, end = kNone;
    orderedRange(job, &start, &end);
    indexRange(walk, start, end, first, last);
}

// The range in ps with open ends filled in, and the sample period (a rate of
// 0 taken as 200 MHz).
void timeSpan(const LaExportJob& job, quint64* span, quint64* period) {
    quint64 start = kNone, end = kNone;
    orderedRange(job, &start, &end);
    if (start == kNone)
        start = 0;
    if (end == kNone)
        end = job.store->lastTimestamp == kNone ? 0 : job.store->lastTimestamp;
    *span = end > start ? end - start : 0;
    // A rate above kMaxRate would divide to 0; the floor of 1 keeps the callers' divisions by the
    // period valid.
    const quint64 rate = job.sampleRate ? job.sampleRate : 200000000;
    *period = std::max<quint64>(1, kMaxRate / rate);
}

// Values written: records in state mode, else sample periods of the range.
quint64 valueRows(const LaExportJob& job) {
    if (job.stateMode) {
        quint64 first = 0, last = 0;
        recordRange(job, &first, &last);
        // No + 1: as in the exports that repeat values, the last record only closes the span
        // before it.
        return last - first;
    }
    quint64 span = 0, period = 1;
    timeSpan(job, &span, &period);
    return span / period;
}

const std::set<QByteArray>& matlabKeywords() {
    // Matlab's and Octave's reserved words.
    static const std::set<QByteArray> words = {"break",
                                               "case",
                                               "catch",
                                               "classdef",
                                               "continue",
                                               "do",
                                               "else",
                                               "elseif",
                                               "end",
                                               "end_try_catch",
                                               "end_unwind_protect",
                                               "endclassdef",
                                               "endenumeration",
                                               "endevents",
                                               "endfor",
                                               "endfunction",
                                               "endif",
                                               "endmethods",
                                               "endparfor",
                                               "endproperties",
                                               "endspmd",
                                               "endswitch",
                                               "endwhile",
                                               "enumeration",
                                               "events",
                                               "for",
                                               "function",
                                               "global",
                                               "if",
                                               "methods",
                                               "otherwise",
                                               "parfor",
                                               "persistent",
                                               "properties",
                                               "return",
                                               "spmd",
                                               "switch",
                                               "try",
                                               "until",
                                               "unwind_protect",
                                               "unwind_protect_cleanup",
                                               "while"};
    return words;
}

} // namespace

int binaryValueBytes(const cSampleStore& store) {
    // Without a channel count the full record width decides. The result is the next power of two,
    // at most 16: 24 bits take 4 bytes, 200 bits take 16.
    const int bits = store.channelBits ? int(store.channelBits) : 8 * int(store.recordWidth);
    int bytes = 1;
    while (bytes < 16 && bytes * 8 < bits)
        bytes *= 2;
    return bytes;
}

std::vector<QByteArray> matlabVariableNames(const std::vector<LaExportLabel>& labels) {
    constexpr int kMaxLength = 63;
    std::vector<QByteArray> names;
    std::set<QByteArray> used;
    for (size_t k = 0; k < labels.size(); ++k) {
        QByteArray r;
        for (uint c : labels[k].name.toUcs4()) {
            const bool ok =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            r += ok ? char(c) : '_';
        }
        if (r.isEmpty())
            r = "L" + QByteArray::number(qulonglong(k));
        if (!((r[0] >= 'a' && r[0] <= 'z') || (r[0] >= 'A' && r[0] <= 'Z')))
            r.prepend('L');
        r.truncate(kMaxLength);
        // Checked after the prefix and the cut; the comparison is case-sensitive, so end becomes
        // end_ while End stays. The words are short enough for the extra character to keep the
        // length limit.
        if (matlabKeywords().count(r))
            r += '_';
        QByteArray name = r;
        // Labels clk, clk_2, clk give clk, clk_2, clk_3, as a suffixed name is tested against the
        // used ones too. The stem is shortened to make room for the suffix, so long names stay
        // within 63.
        for (int n = 2; used.count(name); ++n) {
            const QByteArray suffix = "_" + QByteArray::number(n);
            name = r.left(kMaxLength - suffix.size()) + suffix;
        }
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

quint64 estimateTransitionTextBytes(const LaExportJob& job) {
    if (!hasData(job))
        return 0;
    quint64 first = 0, last = 0;
    recordRange(job, &first, &last);
    // Both ends of the range count, hence the + 1, and each record is one row.
    return (last - first + 1) * textRowWidth(job);
}

quint64 estimateSampleTextBytes(const LaExportJob& job) {
    if (!hasData(job))
        return 0;
    quint64 span = 0, period = 1;
    timeSpan(job, &span, &period);
    return quint64(double(span) / double(period) * double(textRowWidth(job)));
}

quint64 estimateMatlabBytes(const LaExportJob& job) {
    if (!hasData(job) || job.labels.empty())
        return 0;
    const quint64 rows = valueRows(job);
    quint64 total = 0;
    // For one channel the 3 bytes match "1, " exactly; for wider labels the hexadecimal digit
    // count stands in for the decimal length, and the brackets are not counted.
    for (const LaExportLabel& l : job.labels)
        total += rows * ((l.channels.size() + 3) / 4 + 2) + quint64(l.name.size());
    return total;
}

quint64 estimateBinaryBytes(const LaExportJob& job) {
    if (!hasData(job))
        return 0;
    return quint64(binaryValueBytes(*job.store)) * valueRows(job);
}

LaExportResult exportMatlab(const LaExportJob& job, QIODevice* out) {
    return matlabBody(job, out);
}
// Both overloads run the same body; this one goes through runIntoFile, which takes it as a plain
// function pointer, so the body can capture nothing and gets its input from job and the device
// alone.
LaExportResult exportMatlab(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &matlabBody);
}
LaExportResult exportBinary(const LaExportJob& job, QIODevice* out) {
    return binaryBody(job, out);
}
LaExportResult exportBinary(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &binaryBody);
}
LaExportResult exportTransitionBinary(const LaExportJob& job, QIODevice* out) {
    return transitionBinaryBody(job, out);
}
LaExportResult exportTransitionBinary(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &transitionBinaryBody);
}
