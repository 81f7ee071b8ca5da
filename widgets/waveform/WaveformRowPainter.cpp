// Channel and parallel-bus traces. Every pixel column is reduced to a start
// value, an end value and a busy mark; the activity store's 10000-sample
// blocks settle most columns without touching their samples.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/waveform/TimeBase.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRowPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace {

// Turns the samples in view into painter paths for single channels and buses. A TraceReader, built
// on the stack by the drawing call that needs it, masks records down to the row's channels and
// answers whether a stretch of samples holds one value. The column painters walk the view's pixel
// index, where column j covers the samples from entry j up to entry j + 1, and carry the open
// segment across columns; the curve painter walks the visible samples by time instead. Traces go
// to pBg and texts to pOv. The pixel index and the view's time span must be current before
// painting, since nothing here computes them.
constexpr qint64 kBlock = qint64(cSampleOverview::kBlockSamples);
constexpr int kMaxRecord = 32; // bytes of a record the painters compare

// A record masked to the bits of one row.
struct Masked {
    quint8 b[kMaxRecord];
    // Compares the whole array, so a Masked has to be zeroed before it is filled; stray bytes past
    // the record's width would make equal values differ.
    bool operator==(const Masked& o) const { return std::memcmp(b, o.b, sizeof b) == 0; }
    bool operator!=(const Masked& o) const { return !(*this == o); }
};

// Keeps a reference to the store and a pointer to its overview, so it must not outlive them. The
// sample and block counts are taken once, at construction, and the block shortcuts rest on them.
class TraceReader {
public:
    TraceReader(const cSampleStore& store, const cSampleOverview* act, const qint32* ch, int nCh)
        : m_store(store), m_rw(qMin<int>(store.recordWidth, kMaxRecord)), m_width(store.recordWidth),
          m_count(qint64(store.sampleCount())) {
        std::memset(m_mask, 0, sizeof m_mask);
        // Channel numbers that are negative or lie past the compared bytes set no mask bit, so
        // such a channel reads as constantly low. Channel 10 sets bit 2 of byte 1.
        for (int k = 0; k < nCh; ++k)
            if (ch[k] >= 0 && ch[k] < m_rw * 8)
                m_mask[ch[k] / 8] |= quint8(1u << (ch[k] % 8));
        // The overview is used only when its arrays fit together: the same record width as the
        // store, one timestamp per record and as many AND bytes as OR bytes. The block count must
        // then be the sample count rounded up to whole blocks, so 25000 samples need 3. Otherwise
        // m_blocks is 0 and the methods fall back to reading samples.
        if (act && act->recordWidth == store.recordWidth &&
            act->timestamps->count() == act->orValues->count() / qMax<quint64>(act->recordWidth, 1) &&
            act->orValues->count() == act->andValues->count())
            m_act = act;
        m_blocks = m_act ? qint64(m_act->timestamps->count()) : 0;
        // Blocks of a store that grew or shrank since would mislead.
        if (m_blocks != (m_count + kBlock - 1) / kBlock)
            m_blocks = 0;
    }

    qint64 count() const { return m_count; }
    bool hasBlocks() const { return m_blocks > 0; }
    qint64 blocks() const { return m_blocks; }

    // An unreadable sample comes back as all zero, which the callers cannot tell from a low level.
    Masked masked(qint64 i) const {
        Masked m;
        std::memset(m.b, 0, sizeof m.b);
        const quint8* r = m_store.values->constAt(quint64(i) * m_width);
        if (r)
            for (int k = 0; k < m_rw; ++k)
                m.b[k] = r[k] & m_mask[k];
        return m;
    }
    // Compares a raw record in place under the mask, which spares scanDiff a Masked copy per
    // sample.
    bool equals(const quint8* r, const Masked& v) const {
        for (int k = 0; k < m_rw; ++k)
            if ((r[k] & m_mask[k]) != v.b[k])
                return false;
        return true;
    }
    // Block b holds no other value than v in the row's bits.
    bool blockUniform(qint64 b, const Masked& v) const {
        if (b < 0 || b >= m_blocks)
            return false;
        const quint8* o = m_act->orValues->constAt(quint64(b) * m_width);
        const quint8* a = m_act->andValues->constAt(quint64(b) * m_width);
        // If OR and AND of a block both equal v, no sample has a bit beyond v and none lacks a bit
        // of v. Samples 01 and 11 give OR 11 and AND 01, which no single v can match. False also
        // stands for "not known", so a caller must be ready to read the samples.
        return o && a && equals(o, v) && equals(a, v);
    }
    // The first sample in [i, e) that differs from v; e when none.
    qint64 scanDiff(qint64 i, qint64 e, const Masked& v) const {
        while (i < e) {
            quint64 n = 0;
            // The store hands out the bytes that lie together from this sample on, so the range is
            // worked off run by run; stepping r past the end of a run would leave its memory.
            const quint8* r = m_store.values->constRun(quint64(i) * m_width, &n);
            if (!r || n < quint64(m_width))
                return e; // unreadable: treat as uniform rather than read past
            qint64 run = qMin<qint64>(e - i, qint64(n / m_width));
            for (qint64 k = 0; k < run; ++k, r += m_width)
                if (!equals(r, v))
                    return i + k;
            i += run;
        }
        return e;
    }
    // Whether some sample in [i, e) differs from v.
    bool busy(qint64 i, qint64 e, const Masked& v) const {
        if (e - i > 20000 && m_blocks > 0) {
            // A range this long contains at least one whole block. From 5000 to 32000, blocks 1
            // and 2 are whole, the head is 5000 to 9999 and the tail 30000 to 31999. One whole
            // block that is not uniform settles the answer without a scan.
            const qint64 bFirst = (i + kBlock - 1) / kBlock, bEnd = qMin(e / kBlock, m_blocks);
            for (qint64 b = bFirst; b < bEnd; ++b)
                if (!blockUniform(b, v))
                    return true;
            // The head's block also covers samples before i, so its failing the test proves
            // nothing about the range; only then are the head's own samples scanned. The tail is
            // handled the same way.
            const qint64 headEnd = qMin(bFirst * kBlock, e);
            if (i < headEnd && !blockUniform(i / kBlock, v) && scanDiff(i, headEnd, v) < headEnd)
                return true;
            const qint64 tailStart = qMax(bEnd * kBlock, i);
            if (tailStart < e && !blockUniform(qMin(bEnd, m_blocks - 1), v) && scanDiff(tailStart, e, v) < e)
                return true;
            return false;
        }
        if (e <= i)
            return false;
        // In a short range the scan is skipped if each block it touches is uniform, even where the
        // blocks reach beyond the range.
        bool uniform = m_blocks > 0;
        for (qint64 b = i / kBlock; uniform && b <= (e - 1) / kBlock; ++b)
            uniform = blockUniform(b, v);
        return !uniform && scanDiff(i, e, v) < e;
    }
    // First sample of the run of v that holds sample k (k holds v).
    qint64 runStart(qint64 k, const Masked& v) const {
        while (k > 0) {
            // Looks at the sample before k. A uniform block moves k to the block's first sample in
            // one step, otherwise k goes back sample by sample until the value changes or the
            // store begins.
            const qint64 b = (k - 1) / kBlock;
            if (blockUniform(b, v)) {
                k = b * kBlock;
                continue;
            }
            if (masked(k - 1) != v)
                break;
            --k;
        }
        return k;
    }
    // First sample after k that differs from v; count() when none.
    qint64 runEnd(qint64 k, const Masked& v) const {
        ++k;
        while (k < m_count) {
            const qint64 b = k / kBlock;
            if (blockUniform(b, v)) {
                // In a partly filled last block this passes m_count; the loop then ends and
                // m_count is returned, not k.
                k = (b + 1) * kBlock;
                continue;
            }
            const qint64 end = qMin((b + 1) * kBlock, m_count);
            const qint64 d = scanDiff(k, end, v);
            if (d < end)
                return d;
            k = end;
        }
        return m_count;
    }
    quint64 timeAt(qint64 i) const {
        const unsigned long long* t = m_store.timestamps->constAt(quint64(i));
        return t ? *t : 0;
    }
    // The row's channel bits packed in list order, first channel = bit 0.
    quint64 packed(qint64 i, const qint32* ch, int nCh) const {
        // A channel's place in the list gives its bit, not its number: with the list {5, 3},
        // channel 5 high and channel 3 low give 1. An invalid channel leaves its bit 0 but keeps
        // its place, and entries past the 64th are dropped.
        const quint8* r = m_store.values->constAt(quint64(i) * m_width);
        quint64 v = 0;
        for (int k = 0; r && k < nCh && k < 64; ++k)
            if (ch[k] >= 0 && ch[k] < m_rw * 8 && ((r[ch[k] / 8] >> (ch[k] % 8)) & 1))
                v |= quint64(1) << k;
        return v;
    }

private:
    const cSampleStore& m_store;
    const cSampleOverview* m_act = nullptr;
    int m_rw;
    int m_width;
    qint64 m_count;
    qint64 m_blocks = 0;
    quint8 m_mask[kMaxRecord];
};

QString busValueText(quint64 v, int displayType, int bits) {
    if (displayType == VALUE_2COMP) {
        qint64 s = qint64(v);
        // Sign extension by subtraction: 4 bits holding 13 have the top bit set and become 13 - 16
        // = -3. With 64 bits the cast alone gives the sign, and the shift by 64 would be
        // undefined.
        if (bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
            s = qint64(v) - (qint64(1) << bits);
        return QString::number(s);
    }
    if (displayType >= VALUE_HEX && displayType <= VALUE_ASCII)
        return formatValue(false, v, displayType, bits);
    return formatValue(false, v, VALUE_HEX, bits);
}

} // namespace

// Binds references into the view, so its session and mapping must exist before this part is built
// and must outlive it.
WaveformRowPainter::WaveformRowPainter(WaveformArea* pView)
    : m_port(*pView), m_session(pView->session()), m_map(pView->mapping()) {}

// Draws the trace in one left-to-right pass and adds the bit ticks along the finished path when a
// bit time is given. Texts use whatever pen pOv has on entry; only pBg gets the row's colour here.
void WaveformRowPainter::drawChannelTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                    int h, quint64 i64BitTime) {
    if (W <= 0 || h <= 0 || !r.piChList || r.iChCount < 1 || m_map.piPixelIndex.size() < size_t(W) + 1)
        return;
    const TraceReader rd(*m_session.sampleStore(), m_session.activityStore(), r.piChList, 1);
    const qint64 n = rd.count();
    const std::vector<qint64>& idx = m_map.piPixelIndex;
    if (idx[0] >= n)
        return;
    // The setting selects the text in a segment: 2 none, 1 the level digit, 3 and the other values
    // the pulse width in one of two formats.
    const int display = getEnvSetting(2).toInt();
    const QFontMetrics fm = pOv->fontMetrics();
    const bool texts = display != 2 && fm.height() < h;
    const int minWidth = fm.horizontalAdvance(QStringLiteral("1 s"));
    const bool inverse = (r.dwFlags & CHF_INVERSE) != 0;
    const Masked low = [] {
        Masked m;
        std::memset(m.b, 0, sizeof m.b);
        return m;
    }();
    auto levelOf = [&](const Masked& m) { return m != low; };
    // Inversion swaps only the two heights. The level digit in label() still shows the sampled
    // level.
    auto yOf = [&](bool level) { return (level != inverse) ? top + 2 : top + h - 2; };

    auto label = [&](int A, int B, bool level, bool first, bool last) {
        if (!texts || B - A <= minWidth)
            return;
        const QRect box(QPoint(x0 + A, top + 2), QPoint(x0 + B - 1, top + h - 3));
        QString text;
        if (display == 1) {
            text = level ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            // Widths are left out for the first segment and for one that closes in the last
            // column.
            if (first || last)
                return;
            // The pulse is measured on the samples, not on the pixels.
            // The segment's last sample before column B: the column's own
            // start sample when it still holds the segment's level.
            qint64 k = qBound<qint64>(0, idx[size_t(B)], n - 1);
            if (levelOf(rd.masked(k)) != level && k > 0)
                --k;
            const Masked v = rd.masked(k);
            const qint64 s0 = rd.runStart(k, v), s1 = rd.runEnd(k, v);
            // A run that reaches the end of the store has s1 equal to n, which is no sample, so
            // the width is then taken up to the last one.
            const quint64 width = rd.timeAt(qMin(s1, n - 1)) - rd.timeAt(s0);
            if (display == 3) {
                text = formatRulerTime(width, true, false, true);
            } else {
                text = formatRulerTime(width, true, false, false);
                // The unit letter is added only if it still fits, so a tight segment shows the
                // width without it.
                const QString withS = text + QLatin1Char('s');
                if (fm.horizontalAdvance(withS) <= B - A)
                    text = withS;
            }
        }
        if (fm.horizontalAdvance(text) <= B - A)
            pOv->drawText(box, Qt::AlignCenter, text);
    };

    QPainterPath path;
    // P is the level at the end of what has been drawn so far, and A the column where the open
    // segment began.
    bool P = levelOf(rd.masked(idx[0]));
    path.moveTo(x0, yOf(P));
    int A = 0;
    bool firstSeg = true;
    for (int j = 0; j < W; ++j) {
        const qint64 i = idx[size_t(j)];
        const qint64 e = qMin(idx[size_t(j) + 1], n);
        if (i >= n)
            break;
        const Masked fv = rd.masked(i);
        const bool F = levelOf(fv);
        // When zoomed in, neighbouring columns can share an index entry, so a column may have no
        // samples of its own; it then ends on the level it started with.
        const bool L = e > i ? levelOf(rd.masked(e - 1)) : F;
        const bool busy = rd.busy(i, e, fv);
        const int x = x0 + j;
        if (F != P) {
            path.lineTo(x, yOf(P));
            path.lineTo(x, yOf(F));
        }
        path.lineTo(x, yOf(F));
        // A busy column gets a stroke to the opposite level, so a pulse narrower than a pixel
        // stays visible.
        if (busy) {
            path.lineTo(x, yOf(!F));
            path.lineTo(x, yOf(P));
        }
        if (F != P || busy) {
            label(A, j, P, firstSeg, j == W - 1);
            firstSeg = false;
            A = j;
            // Takes the column's last level, not its first. For samples 0, 1, 1 followed by a
            // column of ones, P becomes 1 and the next column draws no second edge.
            P = L;
        }
        if (idx[size_t(j) + 1] + 1 == n)
            break;
    }
    // The loop labels a segment only when another begins, so the digit of the last open one is
    // added here.
    if (display == 1)
        label(A, W - 1, P, false, true);
    pBg->setPen(labelColor(r.iColorIdx));
    pBg->setBrush(Qt::NoBrush);
    pBg->drawPath(path);
    if (i64BitTime != 0)
        drawBitTicks(pBg, path, r, x0, top, W, h, i64BitTime);
}

// Works on the path's absolute coordinates: the ticks sit on the horizontal stretches and are
// counted anew from each edge.
void WaveformRowPainter::drawBitTicks(QPainter* pBg, const QPainterPath& path, const CHINFO& r, int x0, int top,
                                int W, int h, quint64 i64BitTime) {
    Q_UNUSED(top);
    Q_UNUSED(h);
    if (path.isEmpty() || i64BitTime == 0 || W <= 0 || m_map.i64ViewSpan == 0 || !r.piChList ||
        r.iChCount < 1)
        return;
    // Pixels per bit: 1000 columns over 100000 ps with a bit time of 1000 ps give 10. Below 4 the
    // ticks would run together.
    const double bw = double(W) * double(i64BitTime) / double(m_map.i64ViewSpan);
    const TraceReader rd(*m_session.sampleStore(), m_session.activityStore(), r.piChList, 1);
    const qint64 n = rd.count();
    if (bw < 4 || n == 0 || !rd.hasBlocks())
        return;
    // Without any change in the capture there is no edge to align the bits to. The block overview
    // answers this without reading the samples, which is why a store without blocks gets no ticks.
    const Masked level0 = rd.masked(0);
    bool changes = false;
    for (qint64 b = 0; b < rd.blocks() && !changes; ++b)
        changes = !rd.blockUniform(b, level0);
    if (!changes)
        return;

    // The first bit boundary: the start of the run that holds the left edge,
    // stepped by whole bits up to it; without an earlier change, the first
    // change inside the view.
    const SampleLocator loc(*m_session.sampleStore(), m_session.activityStore());
    qint64 k = loc.lastAtOrBefore(0, n - 1, m_map.i64ViewLeft);
    const Masked v = rd.masked(k);
    const qint64 s = rd.runStart(k, v);
    quint64 ts;
    if (s > 0) {
        ts = rd.timeAt(s);
        // Goes to the last boundary strictly before the left edge. With an edge at 100, a bit time
        // of 30 and the view starting at 200, 99 / 30 = 3 whole bits lead to 190, so the first
        // tick falls at 220.
        if (ts + i64BitTime < m_map.i64ViewLeft)
            ts += (m_map.i64ViewLeft - ts - 1) / i64BitTime * i64BitTime;
    } else {
        // The run began with the capture itself, so its start is no signal edge and cannot serve
        // as a bit boundary.
        const qint64 e = rd.runEnd(k, v);
        if (e >= n)
            return;
        ts = rd.timeAt(e);
    }
    const double xb = x0 + (double(ts) - double(m_map.i64ViewLeft)) * W / double(m_map.i64ViewSpan);

    const double right = m_map.rcWave.right();
    const double minRun = std::ceil(bw);
    bool known = false;
    double curY = 0, start = xb;
    pBg->setPen(labelColor(r.iColorIdx));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element pt = path.elementAt(i);
        const bool last = i == path.elementCount() - 1;
        // A stretch ends where the height changes or the path stops. With 10 pixels per bit, a
        // stretch from 100 to 135 gets ticks at 110, 120 and 130; one no longer than a bit gets
        // none unless it is the last.
        if (known && (pt.y != curY || last)) {
            const double end = last ? right : pt.x;
            if (end - start > minRun || last)
                for (double x = start + bw; end - x > 1; x += bw)
                    if (x > x0)
                        pBg->drawLine(QLineF(int(x), curY - 1, int(x), curY + 1));
        }
        if (!known) {
            known = true;
            curY = pt.y;
            // The first stretch counts from the boundary found above, which may lie left of the
            // view; the test against x0 drops ticks out there.
            start = xb;
        } else if (pt.y != curY) {
            curY = pt.y;
            start = pt.x;
        }
    }
}

void WaveformRowPainter::drawBusRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h) {
    if (r.iValueDisplayType == VALUE_ANALOG || r.iValueDisplayType == VALUE_ANALOG_2COMP)
        drawBusCurve(pBg, pOv, r, x0, top, W, h);
    else if (W > 0 && h > 0 && r.piChList && r.iChCount > 0)
        drawBusTrace(pBg, pOv, r, x0, top, W, h);
}

// Draws each stretch of one value as a flat hexagon with the value inside, and each busy column as
// a vertical line.
void WaveformRowPainter::drawBusTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                int h) {
    if (W <= 0 || h <= 0 || !r.piChList || r.iChCount < 1 || m_map.piPixelIndex.size() < size_t(W) + 1 ||
        m_map.i64ViewSpan == 0)
        return;
    const TraceReader rd(*m_session.sampleStore(), m_session.activityStore(), r.piChList, r.iChCount);
    const qint64 n = rd.count();
    const std::vector<qint64>& idx = m_map.piPixelIndex;
    if (n == 0 || idx[0] >= n)
        return;
    const int yTop = top + 2, yBottom = top + h - 2, yMid = top + h / 2;
    const QFontMetrics fm = pOv->fontMetrics();
    const bool texts = fm.height() < h;
    // The width of the text for 0 serves as a cheap first test, so values are formatted only for
    // segments with a chance of holding them.
    const int X = fm.horizontalAdvance(busValueText(0, r.iValueDisplayType, r.iChCount));
    QPainterPath path;

    auto valueText = [&](qint64 sample) {
        return busValueText(rd.packed(sample, r.piChList, r.iChCount), r.iValueDisplayType, r.iChCount);
    };
    auto box = [&](int A, int B) { return QRect(QPoint(x0 + A, top + 2), QPoint(x0 + B - 1, top + h - 3)); };

    int A = 0;
    qint64 segSample = idx[0];
    Masked V = rd.masked(segSample);
    for (int j = 0; j < W; ++j) {
        const qint64 i = idx[size_t(j)];
        const qint64 e = qMin(idx[size_t(j) + 1], n);
        if (i >= n)
            break;
        const Masked fv = rd.masked(i);
        const bool busy = rd.busy(i, e, fv);
        if (fv != V || busy) {
            const int B = j;
            if (B > A) {
                // The slanted ends take 2 pixels each, less in a narrow segment so that they do
                // not cross: width 2 gives 1 and width 1 gives 0.
                const int s = B - A < 3 ? (B - A) / 2 : 2;
                // A segment that starts at the left edge is left open there, as its value may have
                // begun before the view.
                if (A > 0) {
                    path.moveTo(x0 + A + s, yBottom);
                    path.lineTo(x0 + A, yMid);
                    path.lineTo(x0 + A + s, yTop);
                    path.lineTo(x0 + B - s, yTop);
                    path.lineTo(x0 + B, yMid);
                    path.lineTo(x0 + B - s, yBottom);
                    path.closeSubpath();
                } else {
                    path.moveTo(x0 + s, yTop);
                    path.lineTo(x0 + B - s, yTop);
                    path.lineTo(x0 + B, yMid);
                    path.lineTo(x0 + B - s, yBottom);
                    path.lineTo(x0 + s, yBottom);
                }
            }
            if (busy) {
                path.moveTo(x0 + B, yBottom);
                path.lineTo(x0 + B, yTop);
            }
            if (texts && A + X < B) {
                const QString t = valueText(segSample);
                if (B - A >= fm.horizontalAdvance(t))
                    pOv->drawText(box(A, B), Qt::AlignCenter, t);
            }
            A = B;
            // The new segment stands for the column's last sample, the value that goes on into the
            // next column. In a column without samples of its own that is the start sample.
            segSample = e > i ? e - 1 : i;
            V = rd.masked(segSample);
        }
        if (idx[size_t(j) + 1] + 1 == n)
            break;
    }

    // The last segment runs to the data's end or the view's right edge.
    const quint64 viewEnd = m_map.i64ViewLeft + m_map.i64ViewSpan;
    const quint64 lastTs = rd.timeAt(n - 1);
    const quint64 endT = qMin(lastTs, viewEnd);
    // The column where the data or the view ends: with 1000 columns over a span of 2000 and the
    // last sample 1500 after the left edge, P is 750. Data that end before the view give 0.
    const int P =
        endT > m_map.i64ViewLeft ? int(double(endT - m_map.i64ViewLeft) * W / double(m_map.i64ViewSpan)) : 0;
    if (P != A) {
        const int rr = P - A < 3 ? (P - A) / 2 : 2;
        // Three shapes: closed on the right where the data stop inside the view, open on the right
        // where the value runs on, and two plain rails where one value fills the whole view.
        if (lastTs < viewEnd) {
            path.moveTo(x0 + A, yTop);
            path.lineTo(x0 + P - rr, yTop);
            path.lineTo(x0 + P - rr, yMid);
            path.lineTo(x0 + P - rr, yBottom);
            path.lineTo(x0 + A, yBottom);
        } else if (A > 0) {
            path.moveTo(x0 + P, yTop);
            path.lineTo(x0 + A, yTop);
            path.lineTo(x0 + A, yBottom);
            path.lineTo(x0 + P, yBottom);
        } else {
            path.moveTo(x0, yTop);
            path.lineTo(x0 + P, yTop);
            path.moveTo(x0, yBottom);
            path.lineTo(x0 + P, yBottom);
        }
        const QString t = valueText(segSample);
        if (P - A >= fm.horizontalAdvance(t))
            pOv->drawText(box(A, P), Qt::AlignCenter, t);
    }
    pBg->setPen(labelColor(r.iColorIdx));
    pBg->setBrush(Qt::NoBrush);
    pBg->drawPath(path);
}

void WaveformRowPainter::drawBusCurve(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                int h) {
    Q_UNUSED(pOv);
    QWidget* win = WaveformArea::findParentSubWindow(&m_port.widget());
    // The curve is drawn only in a view whose parent sub-window carries this accessible name;
    // elsewhere the row stays empty.
    if (!win || win->accessibleName() != QLatin1String("VirtualSubWindow"))
        return;
    // More than 63 channels are refused because the shifts by the bit count below would be
    // undefined at 64.
    if (W <= 0 || h <= 0 || !r.piChList || r.iChCount < 1 || r.iChCount > 63 || m_map.i64ViewSpan == 0)
        return;
    const TraceReader rd(*m_session.sampleStore(), m_session.activityStore(), r.piChList, r.iChCount);
    const qint64 n = rd.count();
    if (n == 0 || m_map.i64FirstVisible >= n)
        return;
    const int bits = r.iChCount;
    const double full = double((quint64(1) << bits) - 1);
    const int m = h - 4;
    double baseline = top + h - 2;
    const bool twos = r.iValueDisplayType == VALUE_ANALOG_2COMP;
    // Signed values are drawn around the middle of the row. With 8 bits, h = 54 and top = 0 the
    // baseline is 27, so 127 lies near 2 and -128 near 52.
    if (twos)
        baseline -= m / 2;
    auto valueOf = [&](quint64 v) {
        double d = double(v);
        if (twos && ((v >> (bits - 1)) & 1))
            d -= double(quint64(1) << bits);
        return d;
    };
    auto yOf = [&](double v) { return baseline - v / full * m; };
    auto xOf = [&](quint64 t) {
        return x0 + int((double(t) - double(m_map.i64ViewLeft)) * W / double(m_map.i64ViewSpan));
    };
    const quint64 viewEnd = m_map.i64ViewLeft + m_map.i64ViewSpan;
    const int xEnd = xOf(qMin(rd.timeAt(n - 1), viewEnd));

    QPainterPath path;
    const qint64 fv = m_map.i64FirstVisible;
    quint64 prev = rd.packed(fv, r.piChList, bits);
    double prevX;
    const quint64 tf = rd.timeAt(fv);
    if (tf < m_map.i64ViewLeft && fv + 1 < n) {
        const quint64 t1 = rd.timeAt(fv + 1);
        const double v0 = valueOf(prev), v1 = valueOf(rd.packed(fv + 1, r.piChList, bits));
        // The first sample lies left of the view, so the curve enters at the value interpolated
        // for the edge: from 0 at time 0 to 40 at time 100, a view starting at 25 begins at 10.
        // Equal timestamps would divide by zero and keep the first value.
        const double v = t1 > tf ? v0 + (v1 - v0) * double(m_map.i64ViewLeft - tf) / double(t1 - tf) : v0;
        prevX = x0;
        path.moveTo(x0, yOf(v));
    } else {
        prevX = xOf(tf);
        path.moveTo(prevX, yOf(valueOf(prev)));
    }
    const quint64 halfPixel = m_map.i64ViewSpan / quint64(W) / 2;
    quint64 lastDrawn = tf;
    const SampleLocator loc(*m_session.sampleStore(), m_session.activityStore());
    for (qint64 k = fv + 1; k <= m_map.i64LastVisible && k < n; ++k) {
        quint64 t = rd.timeAt(k);
        if (t <= lastDrawn + halfPixel) {
            // Samples within half a pixel of the last point are not looked at.
            const qint64 next = loc.firstAtOrAfter(lastDrawn + halfPixel + 1);
            if (next <= k)
                continue;
            // The loop's own increment then lands on next. The test above guarantees progress:
            // without it a result at or before k would repeat the same samples endlessly.
            k = next - 1;
            continue;
        }
        const quint64 v = rd.packed(k, r.piChList, bits);
        if (v == prev) {
            prevX = qMin(xOf(t), xEnd); // the level holds up to here
            continue;
        }
        // Puts a point where the old value was last seen, so that a held level stays flat and the
        // slope starts there rather than at the previous change.
        if (prevX != x0)
            path.lineTo(prevX, yOf(valueOf(prev)));
        const int x = qMin(xOf(t), xEnd);
        path.lineTo(x, yOf(valueOf(v)));
        prevX = x;
        prev = v;
        lastDrawn = t;
    }
    pBg->setPen(labelColor(r.iColorIdx));
    pBg->setBrush(Qt::NoBrush);
    pBg->drawPath(path);
}

void WaveformRowPainter::drawExpandedBusRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                      int h) {
    const int n = r.piChList ? r.iChCount : 0;
    // Shares the height among the bus and its n members, with 2 pixels between. For h = 100 and 8
    // members f is 10, the bus gets 18, and the members start at 20 and end flush with the bottom.
    const int f = (h - 2) / (n + 1);
    const int h0 = h - n * f - 2;
    drawBusRow(pBg, pOv, r, x0, top, W, h0);
    if (W <= 0 || f <= 0 || m_map.i64LastVisible < m_map.i64FirstVisible)
        return;
    const bool byChannel = getEnvSetting(3).toInt() == 1;
    for (int k = 0; k < n; ++k) {
        CHINFO member;
        std::memcpy(&member, &r, sizeof member);
        qint32 ch = r.piChList[k];
        // Points at a local, so the copy is good only within this pass; r and its own channel list
        // stay untouched.
        member.piChList = &ch;
        member.iChCount = 1;
        if (byChannel) {
            member.iColorIdx = defaultChannelColor(ch);
            pOv->setPen(labelColor(member.iColorIdx));
        }
        // A bit time of 0 turns the bit ticks off.
        drawChannelTrace(pBg, pOv, member, x0, top + h - n * f + k * f, W, f, 0);
    }
}
