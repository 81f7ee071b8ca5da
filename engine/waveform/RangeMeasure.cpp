/*
 * Measures pulses and transition ranges by combining two helpers: SampleLocator turns times into
 * sample indices, and cCursorSearch steps between changes under a mask. The mask must be set
 * before the first change search. rangeTransitions supplies the count and interval that rangeLines
 * turns into text, while rangeBoxRect only places the box.
 */
#include "engine/waveform/RangeMeasure.h"
#include "engine/waveform/WaveformTr.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/waveform/CursorSearch.h"
#include "engine/waveform/PixelIndex.h"

#include <QCoreApplication>

namespace {
using waveformtext::tr;
} // namespace

PulseAtTime pulseAtTime(const cSampleStore& store, const cSampleOverview* overview, quint64 t, int channel) {
    PulseAtTime r;
    cCursorSearch search(store, overview);
    const qint64 N = search.count();
    if (N == 0 || channel < 0 || channel >= search.recordWidth() * 8)
        return r;
    const int bit[1] = {channel};
    search.setMask(cCursorSearch::channelMask(bit, 1, search.recordWidth()));
    const qint64 n = SampleLocator(store, overview).lastAtOrBefore(0, N - 1, t);
    unsigned char buf[16] = {};
    if (!store.valueAt(quint64(n), buf))
        return r;
    // Channels are packed eight to a byte, lowest bit first: channel 10 is bit 2 of byte 1. The
    // level is stored before the edges are searched, so it is filled in even when found stays
    // false.
    r.level = (buf[channel / 8] >> (channel % 8)) & 1;
    const qint64 prev = search.prevChange(n, 1);
    const qint64 first = prev >= 0 ? prev : 0;
    const qint64 next = search.nextChange(n, N - 1);
    if (next < 0 || next == first || next == N - 1)
        return r;
    r.found = true;
    r.start = search.timeAt(first);
    r.end = search.timeAt(next);
    return r;
}

RangeTransitions rangeTransitions(const cSampleStore& store, const cSampleOverview* overview,
                                  const QByteArray& mask, quint64 t1, quint64 t2) {
    RangeTransitions r;
    cCursorSearch search(store, overview);
    const qint64 N = search.count();
    if (N == 0)
        return r;
    search.setMask(mask);
    SampleLocator loc(store, overview);
    const qint64 from = loc.lastAtOrBefore(0, N - 1, t1);
    // firstAtOrAfter gives N when t2 is past the last sample, so the result is capped to stay a
    // valid index.
    const qint64 to = qMin(loc.firstAtOrAfter(t2), N - 1);
    qint64 first = -1, last = -1;
    for (qint64 u = from; u < to;) {
        const qint64 c = search.nextChange(u, to);
        if (c < 0)
            break;
        if (first < 0)
            first = c;
        last = c;
        ++r.count;
        u = c;
    }
    // A single transition is both first and last, which leaves the interval 0.
    if (first >= 0)
        r.interval = search.timeAt(last) - search.timeAt(first);
    return r;
}

QStringList rangeLines(const QString& rowName, const QString& channelName, bool channelFound,
                       const RangeTransitions& r, quint64 t1, quint64 t2) {
    QStringList lines;
    lines << (channelFound ? rowName + QLatin1Char('(') + channelName + QLatin1Char(')') : rowName);
    if (r.count < 3 && !channelFound)
        lines << tr("Transition=") + tr("N/A");
    else
        lines << tr("Transition=") + QString::number(r.count);
    // The difference is unsigned, so t1 must not be later than t2.
    lines << tr("Interval=") + formatTime(double(t2 - t1), 3, false);
    // A period that rounds to 0 ps has no frequency to show.
    if (r.count >= 3 && r.interval != 0) {
        // n transitions enclose n - 1 gaps, and a gap is half a cycle, hence 0.5e12 for times in
        // ps. Five transitions over 4000 ps give a gap of 1000 ps and 500 MHz.
        const quint64 period = r.interval / quint64(r.count - 1);
        if (period != 0)
            lines << tr("Freq.(avg)=") + formatFrequency(0.5e12 / double(period), 2);
    }
    return lines;
}

QRect rangeBoxRect(const QRect& selection, QPoint last, int boxW, int boxH, int waveRight) {
    // QRect includes both corner points, so either placement is boxW + 2 wide and boxH + 1 high.
    // With boxW 100 and the mouse at 50, the box covers x 51 to 152.
    if (last.x() + boxW + 3 < waveRight)
        return QRect(QPoint(last.x() + 1, selection.top()),
                     QPoint(last.x() + boxW + 2, selection.top() + boxH));
    return QRect(QPoint(selection.left(), selection.bottom() + 1),
                 QPoint(selection.left() + boxW + 1, selection.bottom() + 1 + boxH));
}
