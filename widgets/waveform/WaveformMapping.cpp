#include "widgets/waveform/WaveformMapping.h"

#include "engine/waveform/TimeBase.h"

void WaveformMapping::recomputeSpan() {
    i64ViewSpan = spanForTimeDiv(rcWave.width(), iPixelsPerDiv, iTimeDivIdx);
}

quint64 WaveformMapping::xToTime(int x) const {
    const int W = rcWave.width();
    if (W == 0)
        return i64ViewLeft;
    // Exact, truncated towards zero: a double quotient lands a picosecond
    // short of whole values, which cursor differences then show.
    const __int128 d = static_cast<__int128>(x - rcWave.left()) * static_cast<__int128>(i64ViewSpan) / W;
    return quint64(qint64(i64ViewLeft) + qint64(d));
}

int WaveformMapping::timeToX(quint64 t) const {
    const int W = rcWave.width();
    const int l = rcWave.left(), r = rcWave.right();
    if (W == 0 || i64ViewSpan == 0)
        return l;
    const double x = l + (double(t) - double(i64ViewLeft)) / double(i64ViewSpan) * W;
    const double lo = l - 2.0 * (r - l) - 2, hi = r + 2.0 * (r - l) + 2;
    return int(qBound(lo, x, hi));
}
