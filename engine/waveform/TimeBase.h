#pragma once
// The time scale of the waveform view: the 1-2-5 time-per-division table and
// the time texts of the ruler, the scale and the cursors. Qt Core only.
#include <QString>
#include <QtGlobal>

// 51 values in picoseconds, 1 ps to 50000 s; entry 51 is 0 and ends the table.
constexpr int kTimeDivCount = 51;
extern const quint64 TimeDivTable[kTimeDivCount + 1];
constexpr int kDefaultTimeDivIdx = 25; // 200 us per division
constexpr int kPixelsPerDiv = 100;

// trunc(width / pixelsPerDiv x table[idx] + 0.5); 0 for an index outside.
quint64 spanForTimeDiv(int width, int pixelsPerDiv, int idx);
// The first index whose value is at least ps; -1 when ps is above them all.
int timeDivIndexAtLeast(quint64 ps);
// -1 for a negative width; else the index one above the first index (from 2)
// whose division time over the width's divisions covers lastTime (at most 52).
int zoomLimitIndex(int width, int pixelsPerDiv, quint64 lastTime);

// "1.5 ns", "200 us", "1000 ns": two decimals at most, trailing zeros dropped,
// the unit prefix chosen before rounding. Exact in integers.
QString formatRulerTime(quint64 ps, bool fNoSecond, bool fTruncate, bool fNoUnit);
// A ruler label of ps, with labels stepPs apart: the text above where its two
// decimals tell neighbouring labels apart, else as many more truncated
// decimals (trailing zeros dropped) as the step needs, so that deep zooms far
// from the reference do not read alike.
QString formatRulerTickTime(quint64 ps, quint64 stepPs);
