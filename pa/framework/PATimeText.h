#pragma once
// Time texts of report rows written as bytes, as the report table shows
// them: the time since the capture start, the delta to the row before and
// the wall-clock time of the start plus an offset. Exports write millions of
// rows, so none of these builds a QString or a QDateTime per row.
#include <QDateTime>
#include <QtGlobal>

namespace patext {
// The most bytes any writer below puts down for one text.
constexpr int kMaxTimeText = 64;

// Each writes at p and returns the end of what it wrote.
char* writeUInt(char* p, quint64 v);
char* writeInt(char* p, qint64 v);
// v in decimal, zeros in front up to width digits.
char* writePadded(char* p, quint64 v, int width);
// 1:02:03.004.005.006; 0.000.001.500
char* writeElapsed(char* p, quint64 ps);
// " 001.234us" from start to end; null (nothing written) when end < start.
char* writeDelta(char* p, quint64 start, quint64 end, bool inNs);
} // namespace patext

// The wall clock of a capture: its start at the start's UTC offset, so a
// time needs no time-zone look-up.
class PAWallClock {
public:
    explicit PAWallClock(const QDateTime& start = QDateTime());
    bool isValid() const { return m_valid; }
    // Day number (days since 1970-01-01 at the start's offset) of start + ms.
    qint64 day(quint64 ms) const { return floorDiv(m_localMs + qint64(ms), kDayMs); }
    // "hh:mm:ss.zzz" of start + ms.
    char* writeTime(char* p, quint64 ms) const;
    // "Jan-05-2024" of start + ms.
    char* writeDate(char* p, quint64 ms) const;

private:
    static constexpr qint64 kDayMs = 86400000;
    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b) < 0 ? 1 : 0); }

    QDateTime m_fixed;
    qint64 m_localMs = 0;
    bool m_valid = false;
};
