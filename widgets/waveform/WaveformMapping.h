#pragma once
// The waveform view's time mapping and layout: the visible time range and its
// scale, the pixel index of the visible samples, and the regions the frame is
// laid out in. The view owns it, lays it out and scrolls it; its parts read it
// (and the input part moves it) through the reference the view hands them.
// GUI thread.
#include <QRect>
#include <QtGlobal>

#include <atomic>
#include <vector>

struct WaveformMapping {
    // Time at column x of the waveform area, exact and truncated towards zero.
    quint64 xToTime(int x) const;
    // The column of time t, held within two widths either side of the area.
    int timeToX(quint64 t) const;
    // The span of the current scale over the waveform area's width.
    void recomputeSpan();

    quint64 i64ViewLeft = 0;
    quint64 i64ViewSpan = 2000000000;
    quint64 i64DataEnd = 67108864;
    int iTimeDivIdx = 25;
    int iPixelsPerDiv = 100;
    int iZoomLimitIdx = 0; // 0 not computed, -1 negative width

    // One sample index per column and one more (the count); the visible
    // sample range; the left edge and span the index was built for.
    std::vector<qint64> piPixelIndex;
    qint64 i64FirstVisible = 0;
    qint64 i64LastVisible = 0;
    quint64 i64IndexLeft = 0;
    quint64 i64IndexSpan = 0;
    bool fIndexValid = false;
    quint64 i64UpdateLeft = ~quint64(0); // of the previous data update
    quint64 i64UpdateSpan = 0;
    // Set when the range or scale moved: the next data update rebuilds the index.
    bool fViewChanged = false;
    // Frozen while the snapshot shows, painting while a frame reads the index:
    // set on one thread and polled on another.
    std::atomic<bool> fFrozen{false};
    std::atomic<bool> fPainting{false};

    // Regions, inclusive edges in the view's pixels.
    QRect rcHeader, rcRuler, rcRowBand, rcLabel, rcLabelStrip, rcWave, rcHScroll, rcVScroll;
    QRect rcInfo[4], rcInfoStrip[4];
    QRect rcComment;
    int iLabelWidth = 100;
    int iInfoWidth[4] = {75, 75, 75, 75};
    bool fInfoShown[4] = {true, false, false, false};
    int iVScrollOffset = 0;
};
