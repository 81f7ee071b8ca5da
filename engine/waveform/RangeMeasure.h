#pragma once
// What the view reads off the samples under the mouse: the pulse of a channel
// around a time, and the transitions of a right-button range with the lines
// and the place of its information box. Qt Core only.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QStringList>

class cSampleStore;
class cSampleOverview;

struct PulseAtTime {
    bool found = false;
    quint64 start = 0; // ps
    quint64 end = 0;
    int level = 0;
};

// The run of channel's level around t: its first sample and the first sample
// of the next run. Not found when the run lasts to the end of the capture.
PulseAtTime pulseAtTime(const cSampleStore& store, const cSampleOverview* overview, quint64 t, int channel);

struct RangeTransitions {
    qint64 count = 0;
    quint64 interval = 0; // ps from the first to the last transition
};

// Changes under mask from the sample in effect at t1 up to the first sample
// at or after t2.
RangeTransitions rangeTransitions(const cSampleStore& store, const cSampleOverview* overview,
                                  const QByteArray& mask, quint64 t1, quint64 t2);

// The box's lines: the row's name (with the channel's in brackets when one
// was found), the transition count, the range's length and, with three or
// more transitions over a non-zero interval, the average frequency.
QStringList rangeLines(const QString& rowName, const QString& channelName, bool channelFound,
                       const RangeTransitions& r, quint64 t1, quint64 t2);

// The box of size boxW x boxH right of the mouse (last) beside the selection,
// or under the selection when it would reach the waveform's right edge.
QRect rangeBoxRect(const QRect& selection, QPoint last, int boxW, int boxH, int waveRight);
