// Transition, sample and state text: comma-separated rows of an optional
// time and one column per label.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/capturefiles/LaExportCommon.h"
#include "engine/capturefiles/LaExportFormat.h"

#include <algorithm>
#include <cstring>

using namespace laexport;

namespace {

// Row builder shared by the three bodies below. A body calls prepare first and uses first, last,
// start and end only after it succeeded; the constructor sets up only what depends on the labels
// and the record width.
class TextExport : public ExportRun {
public:
    TextExport(const LaExportJob& job, QIODevice* device) : ExportRun(job, device), width(walk.width()) {
        decoders.resize(job.labels.size());
        mask.assign(size_t(width), 0);
        for (size_t k = 0; k < job.labels.size(); ++k) {
            const LaExportLabel& l = job.labels[k];
            // Decode labels add nothing to the mask: their changes are reported by stepDecoders,
            // not by comparing records.
            if (l.kind == 2) {
                hasDecodeLabels = true;
                decoders[k].source = l.decoder;
                decoders[k].reset();
                continue;
            }
            // A single-channel label shows only its first channel, so further ones must not enter
            // the mask and cause rows without a visible change.
            const size_t n = l.kind == 0 ? std::min<size_t>(l.channels.size(), 1) : l.channels.size();
            for (size_t j = 0; j < n; ++j) {
                const int c = l.channels[j];
                // Channel c is bit c & 7 of byte c >> 3: channel 10 sets bit 2 of byte 1. Channels
                // outside the record are left out, which keeps the index within width bytes.
                if (c >= 0 && c < 8 * width)
                    mask[size_t(c >> 3)] |= (unsigned char)(1u << (c & 7));
            }
        }
        previous.assign(size_t(width), 0);
        fixedBound = rowBound();
        // Single channels as a byte and a mask: a channel outside the record
        // reads bit 0 of a mask of 0.
        singles.resize(job.labels.size());
        for (size_t k = 0; k < job.labels.size(); ++k) {
            const LaExportLabel& l = job.labels[k];
            const int c = l.channels.empty() ? -1 : l.channels[0];
            if (l.kind == 0 && c >= 0 && c < 8 * width)
                singles[k] = {c >> 3, (unsigned char)(1u << (c & 7))};
        }
    }

    // With labels A and B the names come out as "A,B", or as "A,B," with trailingCommas.
    void header(bool trailingCommas) {
        if (!(job.flags & kLaExportHeader))
            return;
        std::string h;
        if (job.flags & kLaExportTimestamp)
            h += "Timestamp,";
        for (size_t k = 0; k < job.labels.size(); ++k) {
            if (k && !trailingCommas)
                h += ',';
            h += job.labels[k].name.toStdString();
            if (trailingCommas)
                h += ',';
        }
        h += "\r\n";
        out.put(h);
    }

    // Fetches items of every decode label until its item reaches t.
    void catchUpDecoders(quint64 t) {
        for (DecodeWalk& d : decoders)
            while (d.active && d.end < t)
                d.fetch();
    }
    // One fetch of every active label whose item ended at or before t; true
    // when one got a new item.
    bool stepDecoders(quint64 t) {
        bool fetched = false;
        // The loop doesn't stop at the first new item, so every label gets its fetch in the same
        // step. A label moves on by one item per call, even if the new one has also ended by t.
        for (DecodeWalk& d : decoders)
            if (d.active && d.end <= t && d.fetch())
                fetched = true;
        return fetched;
    }

    // Characters a row can take besides the decode texts.
    size_t rowBound() const {
        size_t n = kSecondsFieldBound + 4;
        for (const LaExportLabel& l : job.labels)
            n += l.kind == 1 ? size_t(labelValueBound(-1, int(l.channels.size()))) + 1 : 2;
        return n;
    }

    // Writes the label values without a line end and returns the position after them. It checks no
    // bounds, so the caller must have reserved the fixed bound plus the decode texts.
    char* columns(char* p, const unsigned char* rec) {
        for (size_t k = 0; k < job.labels.size(); ++k) {
            if (k)
                *p++ = ',';
            const LaExportLabel& l = job.labels[k];
            switch (l.kind) {
            case 0: {
                const Single& c = singles[k];
                *p++ = rec[c.byte] & c.mask ? '1' : '0';
                break;
            }
            case 1: {
                const int bits = int(l.channels.size());
                // Channel j of the label becomes bit j of the value, so the first channel is the
                // lowest bit. Ten channels take (10 + 7) / 8 = 2 bytes; a bus without channels
                // still gets one zero byte.
                busBytes.assign(size_t(std::max(1, (bits + 7) / 8)), 0);
                for (int j = 0; j < bits; ++j)
                    if (channelBit(rec, width, l.channels[size_t(j)]))
                        busBytes[size_t(j >> 3)] |= (unsigned char)(1u << (j & 7));
                p = putLabelValue(p, busBytes.data(), int(busBytes.size()), bits, l.displayFormat);
                break;
            }
            case 2:
                std::memcpy(p, decoders[k].text.data(), decoders[k].text.size());
                p += decoders[k].text.size();
                break;
            default:
                break;
            }
        }
        return p;
    }
    // Room for a row: the fixed part and the decode texts now in effect.
    char* rowRoom() {
        // Summed anew for each row because a fetch can change the length of a decode text.
        size_t n = fixedBound;
        for (const DecodeWalk& d : decoders)
            n += d.text.size();
        return out.room(n);
    }

    char* time(char* p, quint64 t) {
        if (!(job.flags & kLaExportTimestamp))
            return p;
        // The unsigned difference is read as signed, so times before the origin come out negative:
        // t = 100 with origin 300 gives -200.
        const qint64 v = qint64(t - job.timeOrigin);
        if (job.flags & kLaExportSeconds)
            return putSecondsField(p, v);
        p = putDecimal(p, v);
        *p++ = ',';
        return p;
    }

    void row(quint64 t, const unsigned char* rec) {
        char* const start = rowRoom();
        char* p = columns(time(start, t), rec);
        *p++ = '\r';
        *p++ = '\n';
        // The room was an upper bound; only the bytes written are committed.
        out.advance(size_t(p - start));
    }

    // Differences outside the mask don't count: 0x05 and 0x07 are the same under mask 0x05, since
    // only bit 1 differs.
    bool sameMasked(const unsigned char* a, const unsigned char* b) const {
        for (int i = 0; i < width; ++i)
            if ((a[i] ^ b[i]) & mask[size_t(i)])
                return false;
        return true;
    }
    void remember(const unsigned char* rec) { std::copy(rec, rec + width, previous.begin()); }

    // Past the range: before the end, or up to the data's last record.
    bool inRange(quint64 t) { return end == kNone ? t <= walk.time(last) : t < end; }

    int width;
    // Indexed like job.labels, as is singles, so that columns can use one k for all three.
    std::vector<DecodeWalk> decoders;
    // previous holds the record of the last row written; busBytes is scratch space reused between
    // bus columns.
    std::vector<unsigned char> mask, previous, busBytes;
    struct Single {
        int byte = 0;
        unsigned char mask = 0;
    };
    std::vector<Single> singles;
    size_t fixedBound = 0;
    bool hasDecodeLabels = false;
};

LaExportResult transitionBody(const LaExportJob& job, QIODevice* device) {
    TextExport x(job, device);
    if (!x.prepare(true))
        return x.result;
    x.header(false);
    Progress progress(job, x.first, x.last);
    if (!x.hasDecodeLabels) {
        const unsigned char* rec = x.walk.record(x.first);
        x.remember(rec);
        x.row(x.walk.time(x.first), rec);
        for (quint64 i = x.first + 1; i <= x.last && !x.out.failed(); ++i) {
            if (stopRequested(job))
                break;
            // Tests the grid step after the previous record: with period 10 and end 100, a
            // previous record at 80 lets the loop go on (90 < 100), one at 90 ends it.
            if (x.end != kNone && !(x.walk.time(i - 1) + x.period < x.end))
                break;
            progress.at(i);
            rec = x.walk.record(i);
            if (!x.sameMasked(rec, x.previous.data())) {
                x.remember(rec);
                x.row(x.walk.time(i), rec);
            }
        }
        return x.finish();
    }
    // With decode labels time advances on the sample grid; steps where
    // nothing can happen are skipped.
    quint64 t = x.walk.time(x.first), cur = x.first;
    x.catchUpDecoders(t);
    x.remember(x.walk.record(cur));
    bool firstStep = true;
    while (x.inRange(t) && !x.out.failed()) {
        if (stopRequested(job))
            break;
        // stepDecoders stands on the left so that its fetches also happen on the first step, which
        // gets a row in any case.
        bool due = x.stepDecoders(t) || firstStep;
        if (cur < x.last && x.walk.time(cur + 1) <= t) {
            ++cur;
            progress.at(cur);
            if (!x.sameMasked(x.walk.record(cur), x.previous.data()))
                due = true;
        }
        if (due) {
            const unsigned char* rec = x.walk.record(cur);
            x.remember(rec);
            x.row(t, rec);
        }
        firstStep = false;
        quint64 next = kNone;
        // The next event is the earliest end of an active decode item or the next record,
        // whichever comes first.
        for (const DecodeWalk& d : x.decoders)
            if (d.active)
                next = std::min(next, d.end);
        if (cur < x.last)
            next = std::min(next, x.walk.time(cur + 1));
        // No item and no record is left, so no further row can become due.
        if (next == kNone)
            break;
        // Rounds the distance up to whole periods to stay on the grid: t = 100, period 10 and next
        // = 135 give (35 + 9) / 10 * 10 = 40, so t becomes 140. An event within one period, or
        // already past, gives a single period.
        const quint64 step = next > t + x.period ? (next - t + x.period - 1) / x.period * x.period : x.period;
        // Stops before the addition could wrap around and send t back to small values.
        if (t > kNone - step)
            break;
        t += step;
    }
    return x.finish();
}

// Writes one row per sample period, changed or not. The columns are formatted only when a record
// or decode item changes and are copied for the rows between; only the time is formatted for each
// row.
LaExportResult sampleBody(const LaExportJob& job, QIODevice* device) {
    TextExport x(job, device);
    if (!x.prepare(true))
        return x.result;
    x.header(false);
    Progress progress(job, x.first, x.last);
    quint64 t = x.walk.time(x.first), cur = x.first;
    // A start later than the first record's time moves the first row to the start.
    if (x.start != kNone)
        t = std::max(t, x.start);
    x.catchUpDecoders(t);
    std::vector<char> cols;
    bool dirty = true;
    while (x.inRange(t) && !x.out.failed()) {
        if (stopRequested(job))
            break;
        if (x.stepDecoders(t))
            dirty = true;
        // Every record reached by now: the row shows the state at its time.
        while (cur < x.last && x.walk.time(cur + 1) <= t) {
            ++cur;
            dirty = true;
        }
        if (dirty) {
            progress.at(cur);
            // columns writes through a raw pointer, so the buffer must first have its full size:
            // the fixed bound, the decode texts and some spare bytes.
            cols.resize(x.fixedBound + 64);
            for (const DecodeWalk& d : x.decoders)
                cols.resize(cols.size() + d.text.size());
            char* e = x.columns(cols.data(), x.walk.record(cur));
            *e++ = '\r';
            *e++ = '\n';
            // Cut to the bytes written, line end included, because cols.size() is the copy length
            // for each row until the next change.
            cols.resize(size_t(e - cols.data()));
            dirty = false;
        }
        char* const start = x.out.room(kSecondsFieldBound + cols.size());
        char* p = x.time(start, t);
        std::memcpy(p, cols.data(), cols.size());
        x.out.advance(size_t(p - start) + cols.size());
        if (t > kNone - x.period)
            break;
        t += x.period;
    }
    return x.finish();
}

// Writes a row for every record of the range without comparing it to the one before, so neither
// mask nor previous is used here.
LaExportResult stateBody(const LaExportJob& job, QIODevice* device) {
    TextExport x(job, device);
    if (!x.prepare(false))
        return x.result;
    x.header(true);
    Progress progress(job, x.first, x.last);
    for (quint64 i = x.first; i <= x.last && !x.out.failed(); ++i) {
        if (stopRequested(job))
            break;
        progress.at(i);
        const quint64 t = x.walk.time(i);
        // Comes before the row so that its decode columns show the newly fetched items; the result
        // is ignored because the row is written anyway.
        x.stepDecoders(t);
        x.row(t, x.walk.record(i));
    }
    return x.finish();
}

} // namespace

// The device overloads run the body directly on the caller's device.
LaExportResult exportTransitionText(const LaExportJob& job, QIODevice* out) {
    return transitionBody(job, out);
}
LaExportResult exportSampleText(const LaExportJob& job, QIODevice* out) {
    return sampleBody(job, out);
}
LaExportResult exportStateText(const LaExportJob& job, QIODevice* out) {
    return stateBody(job, out);
}
// The file name overloads pass the same body to runIntoFile, so both forms share one row format.
LaExportResult exportTransitionText(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &transitionBody);
}
LaExportResult exportSampleText(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &sampleBody);
}
LaExportResult exportStateText(const LaExportJob& job, const QString& fileName) {
    return runIntoFile(job, fileName, &stateBody);
}
