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
char* writeUIntAny(char* p, quint64 v);
inline char* writeUInt(char* p, quint64 v) {
    if (v < 10) {
        *p = char('0' + v);
        return p + 1;
    }
    if (v < 100) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
        return p + 2;
    }
    return writeUIntAny(p, v);
}
char* writeInt(char* p, qint64 v);
// v in decimal, zeros in front up to width digits.
char* writePaddedAny(char* p, quint64 v, int width);
inline char* writePadded(char* p, quint64 v, int width) {
    // The widths times take, without a loop.
    if (width == 3 && v < 1000) {
        p[0] = char('0' + v / 100);
        p[1] = char('0' + v / 10 % 10);
        p[2] = char('0' + v % 10);
        return p + 3;
    }
    if (width == 2 && v < 100) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
        return p + 2;
    }
    return writePaddedAny(p, v, width);
}
// 1:02:03.004.005.006; 0.000.001.500
char* writeElapsed(char* p, quint64 ps);
// " 001.234us" from start to end; null (nothing written) when end < start.
char* writeDelta(char* p, quint64 start, quint64 end, bool inNs);
} // namespace patext

// The wall clock of a capture: its start at the start's UTC offset, so a
// time needs no time-zone look-up.
class PAWallClock {
public:
    // A time of the clock: its day number (days since 1970-01-01 at the
    // start's offset) and the milliseconds into that day.
    struct Moment {
        qint64 day;
        quint32 msInDay;
    };

    explicit PAWallClock(const QDateTime& start = QDateTime());
    bool isValid() const { return m_valid; }
    Moment at(quint64 ms) const {
        const qint64 local = m_localMs + qint64(ms);
        qint64 day = local / kDayMs;
        qint64 in = local - day * kDayMs;
        if (in < 0) {
            --day;
            in += kDayMs;
        }
        return {day, quint32(in)};
    }
    qint64 day(quint64 ms) const { return at(ms).day; }
    // Whether start + ms falls on the moment's day.
    bool sameDay(const Moment& m, quint64 ms) const {
        const qint64 local = m_localMs + qint64(ms);
        return local >= m.day * kDayMs && local - m.day * kDayMs < kDayMs;
    }
    // "hh:mm:ss.zzz" of the moment.
    static char* writeTime(char* p, const Moment& m);
    // "Jan-05-2024" of the moment's day.
    char* writeDate(char* p, const Moment& m) const;

private:
    static constexpr qint64 kDayMs = 86400000;

    QDateTime m_fixed;
    qint64 m_localMs = 0;
    bool m_valid = false;
};
