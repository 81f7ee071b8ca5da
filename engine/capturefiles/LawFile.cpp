/*
 * Reads and writes the LAW block of a capture file, a separate block of samples, and the view
 * settings taken from another family's file. Loading first parses everything except the samples
 * into a LawParsed and checks its counts, then applies it on the view's thread, while the samples
 * go straight into the view's store on the way. Saving walks the same fields in the same order, so
 * a change to one side needs the matching change, with the same version gate, on the other. Errors
 * travel as a false result with the first message kept, and progress is added to the value the
 * caller passes in.
 */
#include "engine/capturefiles/LawFile.h"

#include "engine/capturefiles/WaveFileLoader.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/ObjectThread.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/SWFilter.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/LaLabelTable.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Keeps a message that is already set, so the innermost cause survives when an outer caller also
// fails. The result is false in every case, which lets callers return it directly.
bool lawFail(QString* error, const QString& why) {
    if (error && error->isEmpty())
        *error = why;
    return false;
}

// Reads n bytes whatever block boundaries lie between; n, or 0 when fewer are there.
qint64 readFully(vQDataStream* s, char* out, qint64 n) {
    return s->readRawFully(out, n) ? n : 0;
}

// The stream takes an int length, so a large block is cut into steps of at most kLawChunkBytes. A
// length of zero writes nothing and returns the stream's current state.
bool writeRawChunks(vQDataStream* s, const void* p, qint64 n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const int step = int(qMin<qint64>(n, kLawChunkBytes));
        if (s->writeRawData(c, step) != step)
            return false;
        c += step;
        n -= step;
    }
    return !s->hasError();
}

void addProgress(int* progress, int n) {
    if (progress)
        setProgress(progress, *progress + n);
}

// Clearing first leaves zeros behind the name, and copying at most N - 1 bytes keeps the result
// terminated. The source needs no terminator, since the length scan stops at srcSize: 40 bytes
// going into a 32-byte field are cut to 31.
template <size_t N> void copyName(char (&dst)[N], const char* src, size_t srcSize) {
    std::memset(dst, 0, N);
    std::memcpy(dst, src, qMin(qstrnlen(src, uint(srcSize)), uint(N - 1)));
}

// A stored record width the store can hold; one that is not a power of two
// is widened to the next one as it is read.
bool isReadableWidth(qint32 w) {
    return w >= 1 && w <= kLawMaxRecordWidth;
}

// Empties the store and sets its record width before data arrives. The width may come out larger
// than w: for w = 3 it becomes 32 bits, so recordWidth is 4. lastTimestamp holds all ones until
// readSamples sets it, and stays so for an empty capture.
void resetStore(cSampleStore* store, int w) {
    store->timestamps->clear();
    store->values->clear();
    store->lastTimestamp = ~quint64(0);
    const int bits = lawBitWidthOf(w);
    store->channelBits = quint16(bits);
    store->recordWidth = quint16(bits / 8);
}

// S timestamps and S x W values into the store; *forceStop is set by a short
// stream, and ends the loops when set from outside.
bool readSamples(LawView* view, vQDataStream* s, qint64 S, int W, int* progress, bool* forceStop,
                 QString* error) {
    cSampleStore* store = view->lawSampleStore();
    resetStore(store, W);
    // Storage is chosen from the full count before the first append.
    view->lawChooseStorage(S);
    std::vector<char> buf(kLawChunkBytes);
    const int base = progress ? *progress : 0;
    qint64 got = 0;
    while (got < S && !stopRequested(forceStop)) {
        // All timestamps come before all values in the stream, so each part is read in its own
        // loop, with at most one buffer of data per step.
        const qint64 n = qMin<qint64>(S - got, kLawChunkBytes / 8);
        if (readFully(s, buf.data(), n * 8) != n * 8) {
            requestStop(forceStop);
            return lawFail(error, QObject::tr("The file ends inside the sample timestamps."));
        }
        store->timestamps->appendMany(reinterpret_cast<const unsigned long long*>(buf.data()), int(n));
        got += n;
        if (progress)
            setProgress(progress, base + int(got * 1000 / qMax<qint64>(S, 1)));
    }
    // After a stop the last sample may not have been read, so it is looked up only when the loop
    // has run to its end.
    if (S > 0 && !stopRequested(forceStop))
        store->lastTimestamp = *store->timestamps->constAt(quint64(S - 1));
    // Records of a width the store rounded up are widened with zero bytes.
    const int stored = store->recordWidth;
    // The step is counted in whole records whose widened form still fits one buffer. With W = 3
    // and stored = 4, kLawChunkBytes / 4 records are read, which take three quarters of buf and
    // fill wide exactly. S * W is a multiple of W as well, so no record is split between two
    // steps.
    const qint64 perChunk = kLawChunkBytes / stored * W;
    std::vector<char> wide(W == stored ? 0 : size_t(kLawChunkBytes));
    qint64 left = S * W;
    while (left > 0 && !stopRequested(forceStop)) {
        const qint64 n = qMin<qint64>(left, perChunk);
        if (readFully(s, buf.data(), n) != n) {
            requestStop(forceStop);
            return lawFail(error, QObject::tr("The file ends inside the sample values."));
        }
        if (W == stored) {
            store->values->appendMany(reinterpret_cast<const unsigned char*>(buf.data()), int(n));
        } else {
            const qint64 records = n / W;
            // wide is reused for each step, so its old bytes must be cleared before the shorter
            // records are copied in; otherwise the added high bytes would hold values of an
            // earlier step.
            std::fill(wide.begin(), wide.begin() + records * stored, '\0');
            for (qint64 r = 0; r < records; ++r)
                std::memcpy(wide.data() + r * stored, buf.data() + r * W, size_t(W));
            store->values->appendMany(reinterpret_cast<const unsigned char*>(wide.data()),
                                      int(records * stored));
        }
        left -= n;
        if (progress)
            setProgress(progress, base + 1000 + int((S * W - left) * 1000 / qMax<qint64>(S * W, 1)));
    }
    // An outside stop just ends the loops, so it is turned into a failure here rather than passing
    // for a complete load.
    if (stopRequested(forceStop))
        return lawFail(error, QObject::tr("The load was stopped."));
    return true;
}

// Runs f on the view's thread (the load runs on the wait dialog's worker).
template <typename F> void onViewThread(LawView* view, F f) {
    // Callers pass lambdas that capture their locals by reference and read the result right
    // afterwards, so f has to be finished when this returns.
    runOnObjectThread(view->lawObject(), f);
}

// Everything of a LAW block but the samples, checked before the view takes it.
struct LawParsed {
    // The defaults matter: a field that the block's version does not hold keeps the value given
    // here, such as no valid trigger, scroll 0 and selected report -1.
    qint32 version = 0;
    bool settingsOnly = false;
    qint64 viewLeft = 0, dataEnd = 0, viewSpan = 0, trigPos = 0, scopeOffset = 0;
    qint32 zoom = 0, secondView = 0, labelCount = 0, scroll = 0, selectedReport = -1;
    // Stays -1 for a block that holds settings only, which tells it apart from a stated count of
    // 0.
    qint64 statedSamples = -1;
    QRect rcLabel, rcWave;
    bool trigValid = false;
    std::vector<LawLabelRecord> records;
    // One list per label, in the order of records; decoders below is indexed the same way.
    std::vector<QVector<qint32>> channels;
    CURSOR_INFO cursor{};
    std::vector<QByteArray> decoders; // typed record bytes; empty: none
    QVector<LawComment> comments;
};

// The decoder record as typed values, kept in a byte array that
// LaDecodeHandler::loadSettings reads on the view's thread.
bool readDecoderRecord(vQDataStream* s, qint32 version, QByteArray* out) {
    qint16 flags = 0;
    qint64 rate = 0, roleOverride = 0;
    qint32 display = 0;
    qint32 words[32], roles[256];
    // The values are read in the stream's typed form and written again below, because the handler
    // can be loaded only later, on another thread, when this stream has moved on.
    s->readInt16(flags).readInt64(rate);
    for (qint32& w : words)
        s->readInt32(w);
    for (qint32& r : roles)
        s->readInt32(r);
    if (version > 101)
        s->readInt64(roleOverride);
    if (version > 104)
        s->readInt32(display);
    // Checked before anything is written, so out stays empty when the record is cut short.
    if (s->hasError())
        return false;
    vQDataStream o(out, QIODevice::WriteOnly);
    o.writeInt16(flags).writeInt64(rate);
    for (qint32 w : words)
        o.writeInt32(w);
    for (qint32 r : roles)
        o.writeInt32(r);
    // The two gates must equal those of the reading part above, since loadSettings is given the
    // same version and expects just these fields.
    if (version > 101)
        o.writeInt64(roleOverride);
    if (version > 104)
        o.writeInt32(display);
    return true;
}

// What a read block and a family file's content both do to the view.
bool clearRows(LawView* view, QString* error) {
    LaLabelTable& labels = view->lawLabels();
    // The loop relies on each successful removal lowering the count. A refused removal ends it
    // with an error instead of trying the same row again.
    while (labels.count() > 0) {
        if (!view->lawRemoveFirstRow())
            return lawFail(error, QObject::tr("A running decode keeps the rows of the view."));
    }
    return true;
}

void applyViewValues(LawView* view, const LawParsed& p) {
    LawViewState state;
    state.viewLeft = quint64(p.viewLeft);
    state.dataEnd = quint64(p.dataEnd);
    // A stored span of 0 is raised to 1, so the view is not given an empty span.
    state.viewSpan = p.viewSpan == 0 ? 1 : quint64(p.viewSpan);
    state.timeDivIdx = p.zoom;
    // A label area too narrow to use gets a default one. QRect takes two corner points here, so
    // right minus left is 74 and the default itself passes this test.
    state.rcLabel =
        p.rcLabel.right() - p.rcLabel.left() < 74 ? QRect(QPoint(0, 0), QPoint(74, 149)) : p.rcLabel;
    state.rcWave = p.rcWave;
    state.trigPos = quint64(p.trigPos);
    state.dsoStackDelay = p.scopeOffset;
    state.trigValid = p.trigValid;
    state.vScrollOffset = p.scroll;
    view->lawApplyState(state);
    LawViewExtras* extras = LawViewExtras::of(view->lawObject());
    extras->secondViewIndex = p.secondView;
    // The report goes into the extras and not into the state, so lawApplyState does not receive
    // it.
    extras->loadedSelectedReport = p.selectedReport;
}

// Appends r below the rows before it (*y), its decoder found by name.
void addRow(LawView* view, CHINFO& r, int* y) {
    // The index is looked up by name, as a stored index refers to the decoder list of the program
    // that wrote the file. For y, rows of heights 30 and 40 are placed at 0 and 30, and the next
    // row would start at 70. The caller keeps r and frees it.
    r.iDecoderIdx = findDecoderIndex(decoderName(r));
    view->lawAddRow(r, *y);
    *y += r.iHeight;
}

// Returns the handler the row already has, or creates one and stores it in the label table, so
// asking twice for a row gives the same handler.
LaDecodeHandler* rowDecoder(LawView* view, int k) {
    LaLabelTable& labels = view->lawLabels();
    LaDecodeHandler* h = labels.decoder(k);
    if (!h) {
        h = view->lawNewDecoder();
        labels.setDecoder(k, h);
    }
    return h;
}

// Must run on the view's thread. Rows are cleared first because that step can be refused, and then
// no state, extras or new rows have been applied yet. Decoder settings follow in a second pass,
// when all rows exist, and lawFinishLoad comes last. *ok is set to true only at the very end.
void applyParsed(LawView* view, LawParsed& p, bool samplesRead, bool* ok, QString* error) {
    if (!clearRows(view, error)) {
        *ok = false;
        return;
    }
    applyViewValues(view, p);
    LawViewExtras* extras = LawViewExtras::of(view->lawObject());
    extras->statedSamples = p.statedSamples;
    extras->comments = p.comments;

    int y = 0;
    for (int k = 0; k < p.labelCount; ++k) {
        CHINFO r;
        chInfoFromLawRecord(p.records[size_t(k)], &r);
        // chInfoFromLawRecord leaves the row without channels, so the list has to be attached
        // before the row is added.
        setChannels(r, p.channels[size_t(k)].constData(), p.channels[size_t(k)].size());
        addRow(view, r, &y);
        freeChInfo(r);
    }
    view->lawApplyCursor(p.cursor);
    for (int k = 0; k < p.labelCount; ++k) {
        QByteArray& rec = p.decoders[size_t(k)];
        // An empty array means the file marked this row as having no decoder, so no handler is
        // created for it.
        if (rec.isEmpty())
            continue;
        vQDataStream rs(&rec, QIODevice::ReadOnly);
        rowDecoder(view, k)->loadSettings(rs, p.version);
    }

    view->lawFinishLoad(samplesRead);
    *ok = true;
}

QString filterFileError(const QString& name) {
    return QObject::tr("The software filter file %1 cannot be read.").arg(name);
}

} // namespace

int lawBitWidthOf(int w) {
    int bits = 8;
    // Doubles from 8 bits until the record fits: w = 1 gives 8, w = 2 gives 16, w = 3 passes 16
    // and gives 32. The second bound ends the loop for a huge w.
    while (bits < 8 * w && bits < 0x100000)
        bits *= 2;
    return bits;
}

void lawRecordFromChInfo(const CHINFO& r, LawLabelRecord* out) {
    // The record is written to the file as raw bytes, so gaps and unused name bytes have to be
    // zero.
    std::memset(out, 0, sizeof *out);
    out->iLabelType = r.iLabelType;
    out->iChCount = r.iChCount;
    out->uColorIdx = quint32(r.iColorIdx);
    out->iHeight = r.iHeight;
    out->iDecoderIdx = r.iDecoderIdx;
    out->iValueDisplayType = r.iValueDisplayType;
    out->dwFlags = r.dwFlags;
    out->i64VoltDiv = r.i64VoltDiv;
    out->iVoltOffset = r.iVoltOffset;
    copyName(out->szDecoderName, r.szDecoderName, sizeof r.szDecoderName);
    // A name of 31 bytes or fewer stays whole; a longer one was already cut
    // on a character boundary when it was set.
    copyName(out->szLabelName, r.szLabelName, sizeof r.szLabelName);
}

void chInfoFromLawRecord(const LawLabelRecord& rec, CHINFO* r) {
    zeroChInfo(*r);
    r->iLabelType = rec.iLabelType;
    // The count in the record is not taken over, as no list is attached yet; setChannels sets both
    // later. Likewise the decoder index stays -1 until addRow finds it by name.
    r->iChCount = 0;
    r->iColorIdx = qint32(rec.uColorIdx);
    r->iHeight = rec.iHeight;
    r->iDecoderIdx = -1;
    r->iValueDisplayType = rec.iValueDisplayType;
    r->dwFlags = rec.dwFlags;
    r->i64VoltDiv = rec.i64VoltDiv;
    r->iVoltOffset = rec.iVoltOffset;
    copyName(r->szDecoderName, rec.szDecoderName, sizeof rec.szDecoderName);
    // The length is limited to the field, so a stored name that fills it without a terminator is
    // still read correctly.
    setLabelName(*r,
                 QString::fromUtf8(rec.szLabelName, int(qstrnlen(rec.szLabelName, sizeof rec.szLabelName))));
}

// ---- view extras ----

LawViewExtras::LawViewExtras(QObject* parent) : QObject(parent) {
    // of() and find() look the object up by this name, so the three strings have to stay equal.
    setObjectName(QStringLiteral("lawViewExtras"));
}

// Creates the extras on first use as a child of the view, which then owns them and deletes them
// with itself. Qt wants a child made on its parent's thread, so call it there.
LawViewExtras* LawViewExtras::of(QObject* view) {
    auto* e = view->findChild<LawViewExtras*>(QStringLiteral("lawViewExtras"), Qt::FindDirectChildrenOnly);
    return e ? e : new LawViewExtras(view);
}

// Never creates anything, so a save does not change the view; callers have to handle null.
const LawViewExtras* LawViewExtras::find(const QObject* view) {
    return view->findChild<const LawViewExtras*>(QStringLiteral("lawViewExtras"), Qt::FindDirectChildrenOnly);
}

// ---- writing ----

bool lawSave(LawView* view, vQDataStream* s, const LawSaveOptions& o, QString* error) {
    cSampleStore* store = view->lawSampleStore();
    const quint64 W = store->recordWidth;
    // This start makes S = 0 when there is nothing to save or only settings are wanted: -1 - 0 +
    // 1. Otherwise both ends are inclusive, so samples 10 to 14 give S = 5.
    qint64 first = 0, last = -1;
    // All ones in o.start or o.end means that the side has no limit, and it is passed on as 0.
    if (!o.settingsOnly && view->lawSampleCount() > 0)
        view->lawSampleRange(o.start == ~quint64(0) ? 0 : o.start, o.end == ~quint64(0) ? 0 : o.end, &first,
                             &last);
    const qint64 S = last - first + 1;
    if (S > INT_MAX)
        return lawFail(error, QObject::tr("The capture holds more samples than a capture file can."));
    // The state first: the view brings its extras up to date there.
    const LawViewState v = view->lawState();
    const LawViewExtras* extras = LawViewExtras::find(view->lawObject());
    const LaLabelTable& labels = view->lawLabels();
    const int N = labels.count();

    s->writeInt32(kLawMagic).writeInt32(o.version).writeInt8(o.settingsOnly ? 1 : 0);
    s->writeInt64(qint64(v.viewLeft)).writeInt64(qint64(v.dataEnd));
    s->writeInt64(qint64(v.viewSpan)).writeInt32(v.timeDivIdx);
    s->writeInt32(extras ? extras->secondViewIndex : 0).writeInt32(N);
    s->writeRect(v.rcLabel).writeRect(v.rcWave);
    s->writeInt64(qint64(v.trigPos)).writeInt64(v.dsoStackDelay);
    s->writeInt8(v.trigValid ? 1 : 0).writeInt32(v.vScrollOffset);
    // Only this field depends on o.version. The others that lawLoad gates are written in every
    // case, which agrees with its reading from version 106 on.
    if (o.version > 106)
        s->writeInt32(v.selectedReport);
    std::vector<LawLabelRecord> recs(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k)
        lawRecordFromChInfo(labels.row(k), &recs[size_t(k)]);
    bool ok = writeRawChunks(s, recs.data(), qint64(recs.size() * sizeof(LawLabelRecord)));
    for (int k = 0; k < N && ok; ++k)
        ok = writeRawChunks(s, labels.row(k).piChList, qint64(labels.row(k).iChCount) * 4);
    CURSOR_INFO cursor = v.cursor;
    // Cleared in the copy, so the raw record holds no leftover bytes and the view's own cursor is
    // not touched.
    std::memset(cursor.padding, 0, sizeof cursor.padding);
    ok = ok && writeRawChunks(s, &cursor, sizeof cursor);
    if (!ok)
        return lawFail(error, QObject::tr("Writing the file failed."));
    addProgress(o.progress, 1000);
    // The sample part reports relative to this base: the first 1500 steps cover the timestamps,
    // the next 1500 the values.
    const int B = o.progress ? *o.progress : 0;

    if (!o.settingsOnly) {
        s->writeInt32(qint32(S)).writeInt32(qint32(W));
        if (S > 0) {
            std::vector<char> buf(kLawChunkBytes);
            auto* ts = reinterpret_cast<quint64*>(buf.data());
            const qint64 perBuf = kLawChunkBytes / 8;
            qint64 fill = 0;
            for (qint64 i = first; i <= last;) {
                quint64 run = 0;
                // constRun gives the samples that lie together from i on, so each copy takes the
                // smallest of that run, the rest of the range and the free space in the buffer.
                const unsigned long long* p = store->timestamps->constRun(quint64(i), &run);
                if (!p)
                    return lawFail(error, QObject::tr("The capture ends before its sample count."));
                const qint64 n = std::min<qint64>({qint64(run), last - i + 1, perBuf - fill});
                std::memcpy(ts + fill, p, size_t(n) * 8);
                // A cut range begins exactly at o.start, even if its first sample is older. The
                // test has to come before i moves on, and the matching one for o.end after it,
                // both before the buffer is flushed. For a range of a single sample the end time
                // replaces the start time.
                if (i == first && o.start != ~quint64(0))
                    ts[fill] = o.start;
                fill += n;
                i += n;
                if (i > last && o.end != ~quint64(0))
                    ts[fill - 1] = o.end;
                if (fill == perBuf) {
                    if (!writeRawChunks(s, ts, fill * 8))
                        return lawFail(error, QObject::tr("Writing the file failed."));
                    fill = 0;
                    if (o.progress)
                        setProgress(o.progress, B + int((i - first) * 1500 / S));
                    // A stop is looked at only after a full buffer has gone out, so a part smaller
                    // than one buffer is written to its end.
                    if (stopRequested(o.forceStop))
                        return lawFail(error, QObject::tr("The save was stopped."));
                }
            }
            // Writes the rest that did not fill a buffer; with fill = 0 it writes nothing.
            if (!writeRawChunks(s, ts, fill * 8))
                return lawFail(error, QObject::tr("Writing the file failed."));
            if (o.progress)
                setProgress(o.progress, B + 1500);

            if (o.swFilterSize == 0) {
                // From here on i counts bytes, not samples. For samples 10 to 14 with W = 2 the
                // range runs from byte 20 up to, but not including, byte 30. A run may end inside
                // a record, which does no harm since the bytes are only joined again.
                const quint64 from = quint64(first) * W, to = quint64(last + 1) * W;
                fill = 0;
                for (quint64 i = from; i < to;) {
                    quint64 run = 0;
                    const unsigned char* p = store->values->constRun(i, &run);
                    if (!p)
                        return lawFail(error, QObject::tr("The capture ends before its sample count."));
                    const quint64 n = std::min<quint64>({run, to - i, quint64(kLawChunkBytes - fill)});
                    std::memcpy(buf.data() + fill, p, size_t(n));
                    fill += qint64(n);
                    i += n;
                    if (fill == kLawChunkBytes) {
                        if (!writeRawChunks(s, buf.data(), fill))
                            return lawFail(error, QObject::tr("Writing the file failed."));
                        fill = 0;
                        if (o.progress)
                            setProgress(o.progress, B + 1500 + int(qint64((i - from) / W) * 1500 / S));
                        if (stopRequested(o.forceStop))
                            return lawFail(error, QObject::tr("The save was stopped."));
                    }
                }
                if (!writeRawChunks(s, buf.data(), fill))
                    return lawFail(error, QObject::tr("Writing the file failed."));
                if (o.progress)
                    setProgress(o.progress, B + 3000);
            } else {
                // The filter's backup files must cover the range, or the block
                // would hold fewer value bytes than its count says.
                if (qint64(o.swFilterSize) < last + 1)
                    return lawFail(error,
                                QObject::tr("The software filter files do not cover the saved range."));
                // Each backup file holds G records, the last one perhaps fewer. With G = 1000, a
                // filter size of 2500 and the range 900 to 1200, file 0 gives records 900 to 999,
                // file 1 gives 1000 to 1200, and file 2 has lo = 2000 above hi = 1200 and is
                // passed over: 301 records in all.
                const qint64 G = SWFilterThread::recordsPerBlock(int(W));
                for (qint64 k = 0; k * G < o.swFilterSize; ++k) {
                    const qint64 lo = qMax(k * G, first);
                    const qint64 hi = qMin(k * G + qMin(G, o.swFilterSize - k * G) - 1, last);
                    if (lo <= hi) {
                        const QString name = SWFilterThread::backupFileName(o.swFilterWindow, int(k));
                        QFile f(name);
                        // The part is read in one piece, so G * W must not exceed the
                        // kLawChunkBytes that buf holds.
                        const qint64 n = (hi - lo + 1) * qint64(W);
                        // A backup file starts directly with the values, so the offset is just the
                        // records skipped times W: lo = 900 in file 0 with W = 2 seeks to byte
                        // 1800.
                        if (!f.open(QIODevice::ReadOnly) || !f.seek((lo - k * G) * qint64(W)) ||
                            f.read(buf.data(), n) != n)
                            return lawFail(error, filterFileError(name));
                        if (!writeRawChunks(s, buf.data(), n))
                            return lawFail(error, QObject::tr("Writing the file failed."));
                    }
                    if (o.progress)
                        setProgress(o.progress, B + 1500 +
                                                    int(qMin<qint64>(o.swFilterSize, (k + 1) * G) * 1500 /
                                                        o.swFilterSize));
                }
            }
        }
    }
    // A filler word that lawLoad reads and drops.
    s->writeInt32(0);
    for (int k = 0; k < N; ++k) {
        // Settings taken beforehand replace those of the live handlers. They go out as raw bytes,
        // so they must have been made for o.version. A row past the end of the list, or one with
        // an empty entry, is marked as having no decoder.
        if (o.decoderSettings) {
            const QByteArray none;
            const QByteArray& taken = k < o.decoderSettings->size() ? o.decoderSettings->at(k) : none;
            s->writeInt8(taken.isEmpty() ? 0 : 1);
            if (!taken.isEmpty())
                s->writeRawData(taken.constData(), taken.size());
        } else if (LaDecodeHandler* h = labels.decoder(k)) {
            s->writeInt8(1);
            h->saveSettings(*s, o.version);
        } else {
            s->writeInt8(0);
        }
    }
    const int K = extras ? extras->comments.size() : 0;
    s->writeInt32(K);
    for (int i = 0; i < K; ++i) {
        const LawComment& c = extras->comments.at(i);
        // The record is cut or padded to its fixed size, and its length field is then set from the
        // real payload, because lawLoad uses that field to find the end of the note. left()
        // returns a copy, so the note in the extras does not change.
        QByteArray rec = c.record.left(LawComment::kRecordSize);
        rec.append(QByteArray(LawComment::kRecordSize - rec.size(), '\0'));
        const quint32 length = qToLittleEndian(quint32(c.payload.size()));
        rec.replace(LawComment::kLengthOffset, 4, reinterpret_cast<const char*>(&length), 4);
        if (!writeRawChunks(s, rec.constData(), rec.size()) ||
            !writeRawChunks(s, c.payload.constData(), c.payload.size()))
            return lawFail(error, QObject::tr("Writing the file failed."));
    }
    // The typed writes above do not check their results one by one; their errors are caught here.
    if (s->hasError())
        return lawFail(error, QObject::tr("Writing the file failed: %1").arg(s->errorString()));
    addProgress(o.progress, 1000);
    return true;
}

// ---- reading ----

bool lawLoad(LawView* view, vQDataStream* s, int* progress, bool* forceStop, QString* error) {
    // readSamples also raises this flag itself on a short stream, so one is needed even if the
    // caller passes none.
    bool localStop = false;
    if (!forceStop)
        forceStop = &localStop;
    addProgress(progress, 500);
    LawParsed p;
    // The magic is not compared and any version reads with the gates of the
    // fields it names; the counts below keep a strange block bounded.
    qint32 magic = 0;
    s->readInt32(magic).readInt32(p.version);
    if (s->hasError())
        return lawFail(error, QObject::tr("The file ends before the waveform block."));
    s->readBool(p.settingsOnly);
    s->readInt64(p.viewLeft).readInt64(p.dataEnd).readInt64(p.viewSpan);
    s->readInt32(p.zoom).readInt32(p.secondView).readInt32(p.labelCount);
    s->readRect(p.rcLabel).readRect(p.rcWave);
    s->readInt64(p.trigPos).readInt64(p.scopeOffset);
    // An older block does not hold the gated fields at all. Reading one anyway would take the
    // bytes of the next field and shift all that follows.
    if (p.version > 100)
        s->readBool(p.trigValid);
    if (p.version > 102)
        s->readInt32(p.scroll);
    if (p.version > 106)
        s->readInt32(p.selectedReport);
    if (s->hasError())
        return lawFail(error, QObject::tr("The file ends inside the waveform block."));
    // The count is checked before it sizes the vectors, so a corrupt one cannot ask for a huge
    // allocation.
    if (p.labelCount < 0 || p.labelCount > kLawMaxLabels)
        return lawFail(error, QObject::tr("The waveform block states %1 labels.").arg(p.labelCount));
    // A zoom level off the time-per-division steps shows the nearest one.
    p.zoom = qBound(0, p.zoom, kLawTimeDivSteps - 1);

    p.records.resize(size_t(p.labelCount));
    const qint64 recBytes = qint64(p.labelCount) * qint64(sizeof(LawLabelRecord));
    if (readFully(s, reinterpret_cast<char*>(p.records.data()), recBytes) != recBytes)
        return lawFail(error, QObject::tr("The file ends inside the label records."));
    p.channels.resize(size_t(p.labelCount));
    // All records are checked before the first channel list is read, since their channel counts
    // give the sizes of the lists.
    for (int k = 0; k < p.labelCount; ++k) {
        const LawLabelRecord& r = p.records[size_t(k)];
        if (r.iChCount < 0 || r.iChCount > kLawMaxLabelChannels)
            return lawFail(error, QObject::tr("Label %1 states %2 channels.").arg(k + 1).arg(r.iChCount));
        if (r.iLabelType < LABEL_CHANNEL || r.iLabelType > LABEL_STACKED_SCOPE)
            return lawFail(error, QObject::tr("Label %1 has the unknown kind %2.").arg(k + 1).arg(r.iLabelType));
        if (r.iHeight < 0 || r.iHeight > 10000)
            return lawFail(error, QObject::tr("Label %1 states the height %2.").arg(k + 1).arg(r.iHeight));
    }
    for (int k = 0; k < p.labelCount; ++k) {
        QVector<qint32>& ch = p.channels[size_t(k)];
        ch.resize(p.records[size_t(k)].iChCount);
        if (readFully(s, reinterpret_cast<char*>(ch.data()), qint64(ch.size()) * 4) != qint64(ch.size()) * 4)
            return lawFail(error, QObject::tr("The file ends inside the channel lists."));
    }
    if (readFully(s, reinterpret_cast<char*>(&p.cursor), sizeof p.cursor) != qint64(sizeof p.cursor))
        return lawFail(error, QObject::tr("The file ends inside the cursor record."));
    std::memset(p.cursor.padding, 0, sizeof p.cursor.padding);
    addProgress(progress, 500);

    bool samplesRead = false;
    if (!p.settingsOnly) {
        // Blocks up to version 105 state no width; their records are 2 bytes.
        qint32 S = 0, W = 2;
        s->readInt32(S);
        if (p.version > 105)
            s->readInt32(W);
        if (s->hasError())
            return lawFail(error, QObject::tr("The file ends inside the sample section."));
        if (S < 0)
            return lawFail(error, QObject::tr("The sample section states %1 samples.").arg(S));
        if (!isReadableWidth(W))
            return lawFail(error, QObject::tr("The sample section states a record width of %1 bytes.").arg(W));
        // Each sample takes 8 bytes of timestamp and W bytes of value, so 1000 samples of width 2
        // count as 10000 bytes. The product is formed in 64 bits to keep it from wrapping.
        if (quint64(S) * quint64(W + 8) > kLawMaxSampleBytes)
            return lawFail(error, QObject::tr("The sample section states %1 samples.").arg(S));
        p.statedSamples = S;
        // No return may come between this call and lawResumeUpdates, or the view would stay
        // suspended. For that reason a failed read is kept in ok and returned only after the
        // updates are on again.
        view->lawSuspendUpdates();
        bool ok;
        if (p.version > 105) {
            ok = readSamples(view, s, S, W, progress, forceStop, error);
        } else {
            cSampleStore* store = view->lawSampleStore();
            resetStore(store, 2);
            view->lawChooseStorage(S);
            // The older layout is read by the store itself; a result below S means that the stream
            // ended early.
            ok = store->loadFromStream(S, s, progress) == quint64(S);
            if (!ok) {
                requestStop(forceStop);
                lawFail(error, QObject::tr("The file ends inside the samples."));
            }
        }
        // Done after a failed read as well, so the store is finished before the view may update
        // from it.
        view->lawSampleStore()->finishAndMap();
        view->lawResumeUpdates();
        samplesRead = true;
        if (!ok)
            return false;
    }
    if (stopRequested(forceStop))
        return lawFail(error, QObject::tr("The load was stopped."));
    addProgress(progress, 500);
    // Takes up the filler word before the decoder marks; its value is not used.
    qint32 reserved = 0;
    s->readInt32(reserved);
    p.decoders.resize(size_t(p.labelCount));
    for (int k = 0; k < p.labelCount; ++k) {
        qint8 flag = 0;
        s->readInt8(flag);
        if (s->hasError())
            return lawFail(error, QObject::tr("The file ends inside the decoder settings."));
        // A mark other than 0 or 1 shows that the stream is out of step, and reading on would only
        // turn unrelated bytes into settings.
        if (flag != 0 && flag != 1)
            return lawFail(error, QObject::tr("Label %1 has the decoder mark %2.").arg(k + 1).arg(flag));
        if (flag == 1 && !readDecoderRecord(s, p.version, &p.decoders[size_t(k)]))
            return lawFail(error, QObject::tr("The file ends inside the decoder settings."));
    }
    // A block up to version 103 ends after the decoder settings.
    if (p.version > 103) {
        qint32 K = 0;
        s->readInt32(K);
        if (s->hasError())
            return lawFail(error, QObject::tr("The file ends before the notes."));
        if (K < 0 || K > kLawMaxComments)
            return lawFail(error, QObject::tr("The waveform block states %1 notes.").arg(K));
        for (int i = 0; i < K; ++i) {
            LawComment c;
            c.record.resize(LawComment::kRecordSize);
            if (readFully(s, c.record.data(), LawComment::kRecordSize) != LawComment::kRecordSize)
                return lawFail(error, QObject::tr("The file ends inside the notes."));
            // The fixed record tells how long the payload behind it is. This length is limited
            // before it is used to allocate, which also keeps the cast to int in range.
            const quint32 L = qFromLittleEndian<quint32>(c.record.constData() + LawComment::kLengthOffset);
            if (L > kLawMaxCommentPayload)
                return lawFail(error, QObject::tr("Note %1 states %2 bytes.").arg(i + 1).arg(L));
            c.payload.resize(int(L));
            if (readFully(s, c.payload.data(), L) != qint64(L))
                return lawFail(error, QObject::tr("The file ends inside the notes."));
            p.comments.append(c);
        }
    }
    if (s->hasError())
        return lawFail(error, QObject::tr("The waveform block is corrupt: %1").arg(s->errorString()));

    bool ok = false;
    // Until now only the sample store has taken data from the file, so any earlier failure leaves
    // rows, settings and notes as they were. Rows and handlers belong to the view, hence the
    // change of thread.
    onViewThread(view, [&] { applyParsed(view, p, samplesRead, &ok, error); });
    addProgress(progress, 500);
    return ok;
}

// ---- the sample block ----

bool lawSaveSampleData(LawView* view, vQDataStream* s, bool release, int* progress, bool fromFilterFiles,
                       int filterWindow, QString* error) {
    // Writes the sample count, the record width, all timestamps and then all values, the order in
    // which lawLoadSampleData reads them. Unlike lawSave it covers the whole store and passes the
    // store's runs straight to the stream without gathering them in a buffer.
    cSampleStore* store = view->lawSampleStore();
    const qint64 S = qint64(store->sampleCount());
    const qint64 W = store->recordWidth;
    if (S > INT_MAX)
        return lawFail(error, QObject::tr("The capture holds more samples than a capture file can."));
    const int B = progress ? *progress : 0;
    s->writeInt32(qint32(S)).writeInt32(qint32(W));
    for (qint64 i = 0; i < S;) {
        quint64 run = 0;
        const unsigned long long* p = store->timestamps->constRun(quint64(i), &run);
        // A null run leaves n at 0 and is reported as a failure just below, so the loop cannot go
        // on without moving forward.
        const qint64 n = p ? std::min<qint64>({qint64(run), S - i, kLawChunkBytes / 8}) : 0;
        if (!p || !writeRawChunks(s, p, n * 8))
            return lawFail(error, QObject::tr("Writing the file failed."));
        i += n;
        if (progress)
            setProgress(progress, B + int(i * 1500 / S));
    }
    if (!fromFilterFiles) {
        for (quint64 i = 0, to = quint64(S * W); i < to;) {
            quint64 run = 0;
            const unsigned char* p = store->values->constRun(i, &run);
            const quint64 n = p ? std::min<quint64>({run, to - i, quint64(kLawChunkBytes)}) : 0;
            if (!p || !writeRawChunks(s, p, qint64(n)))
                return lawFail(error, QObject::tr("Writing the file failed."));
            i += n;
            if (progress)
                setProgress(progress, B + 1500 + int(qint64(i / quint64(W)) * 1500 / S));
        }
    } else if (S > 0) {
        const qint64 G = SWFilterThread::recordsPerBlock(int(W));
        // One file more than the full blocks, for the rest: 2500 samples with G = 1000 give 3. For
        // exactly 2000 it is also 3, but the loop ends once all samples are written and does not
        // open the third.
        const qint64 files = S / G + 1;
        qint64 written = 0;
        for (qint64 k = 0; k < files && written < S; ++k) {
            const QString name = SWFilterThread::filteredFileName(filterWindow, int(k));
            QFile f(name);
            uchar head[4];
            if (!f.open(QIODevice::ReadOnly) || f.read(reinterpret_cast<char*>(head), 4) != 4)
                return lawFail(error, filterFileError(name));
            // A filtered file starts with its own sample count, followed by that many 8-byte
            // timestamps and then the values. The timestamps are skipped, as those of the store
            // are already written; for n = 100 the values begin at byte 804.
            const qint64 n = qFromLittleEndian<qint32>(head);
            // A count above what is still missing is refused, so the values can never outnumber
            // the count written at the start.
            if (n < 0 || n > S - written || !f.seek(4 + n * 8))
                return lawFail(error, filterFileError(name));
            const QByteArray values = f.read(n * W);
            if (values.size() != n * W || !writeRawChunks(s, values.constData(), values.size()))
                return lawFail(error, values.size() != n * W ? filterFileError(name)
                                                          : QObject::tr("Writing the file failed."));
            written += n;
            if (progress)
                setProgress(progress, B + 1500 + int((k + 1) * 1500 / files));
        }
        // Too few values would leave the block shorter than its stated count, so this ends as an
        // error.
        if (written != S)
            return lawFail(error, QObject::tr("The software filter files hold fewer samples than the capture."));
    }
    if (s->hasError())
        return lawFail(error, QObject::tr("Writing the file failed: %1").arg(s->errorString()));
    // The samples are given up only after every write has succeeded; after a failure the view
    // still has them.
    if (release) {
        onViewThread(view, [view] { view->lawReleaseSamples(); });
    }
    addProgress(progress, 1000);
    return true;
}

bool lawLoadSampleData(LawView* view, vQDataStream* s, int* progress, QString* error) {
    // The block is optional: at the end of the stream this succeeds and leaves the store as it
    // was.
    if (s->atEnd())
        return true;
    qint32 S = 0, W = 0;
    s->readInt32(S).readInt32(W);
    if (s->hasError())
        return lawFail(error, QObject::tr("The file ends inside the sample block."));
    // The same limits as in lawLoad, tested before the store is emptied, so a bad header costs the
    // view nothing.
    if (S < 0 || !isReadableWidth(W) || quint64(S) * quint64(W + 8) > kLawMaxSampleBytes)
        return lawFail(error, QObject::tr("The sample block states %1 samples of %2 bytes.").arg(S).arg(W));
    view->lawSuspendUpdates();
    // readSamples needs a flag to raise on a short stream; nobody outside can set this one, so the
    // load cannot be cancelled.
    bool stop = false;
    const bool ok = readSamples(view, s, S, W, progress, &stop, error);
    // Finishing the store and resuming updates also follow a failed read, in the same order as in
    // lawLoad.
    view->lawSampleStore()->finishAndMap();
    view->lawResumeUpdates();
    return ok;
}

// ---- from another family's file ----

bool lawLoadForeign(LawView* view, const WaveFileLoader& w, QString* error) {
    // Only the view values of LawParsed are filled, so that applyViewValues makes the same
    // corrections as for a LAW block. Labels, decoders and the cursor are taken directly from w.
    LawParsed p;
    p.viewLeft = w.displayStart;
    p.dataEnd = w.endTime;
    p.viewSpan = w.visibleSpan;
    p.zoom = qBound(0, w.zoomLevel, kLawTimeDivSteps - 1);
    p.secondView = w.secondViewIndex;
    p.rcLabel = w.labelRect;
    p.rcWave = w.waveRect;
    p.trigPos = w.triggerPosition;
    p.scopeOffset = w.scopeTimeOffset;
    p.trigValid = w.triggerValid;
    p.scroll = w.scrollOffset;
    p.selectedReport = w.selectedReportLabel;
    bool ok = true;
    // The lambda works on w, p and ok by reference, all of which live until this call is over.
    runOnObjectThread(view->lawObject(), [&] {
        if (!clearRows(view, error)) {
            ok = false;
            return;
        }
        applyViewValues(view, p);
        int y = 0;
        for (size_t k = 0; k < w.labels.size(); ++k) {
            CHINFO r;
            // r starts as an empty row before the copy, and freeChInfo below releases what the
            // copy took, so w keeps its own labels.
            zeroChInfo(r);
            copyChInfo(r, w.labels[k]);
            addRow(view, r, &y);
            freeChInfo(r);
            // Labels and decoder slots are parallel lists, so w must hold a slot for each label.
            // As all rows were cleared first, row k of the view is label k of the file.
            const ForeignDecoderSlot& d = w.decoders[k];
            if (d.present)
                rowDecoder(view, int(k))
                    ->initFromForeignSettings(quint16(d.flags), quint64(d.sampleRate), d.words, d.roles,
                                              qint32(d.roleCountOverride), quint32(d.displayFlags));
        }
        CURSOR_INFO c = w.cursor;
        std::memset(c.padding, 0, sizeof c.padding);
        view->lawApplyCursor(c);
        // False because no samples are read here.
        view->lawFinishLoad(false);
    });
    return ok;
}
