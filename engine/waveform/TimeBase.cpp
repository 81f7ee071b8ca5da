/*
 * Computes the 1-2-5 scale table and derives view spans, zoom limits and time labels from it or
 * from powers of 1000. Times are whole picoseconds; double is used only where a width in divisions
 * enters. formatRulerTickTime defers to formatRulerTime while two decimals suffice and otherwise
 * builds its own digits, borrowing just the unit. Both must therefore choose the same divisor for
 * a given time.
 */
#include "engine/waveform/TimeBase.h"

#include <cmath>

namespace {

constexpr quint64 tableEntry(int i) {
    quint64 p = 1;
    for (int k = 0; k < i / 3; ++k)
        p *= 10;
    // Each group of three entries covers a decade: entry 25 is 10^8 * 2, entry 50 is 10^16 * 5.
    return p * (i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 5);
}

} // namespace

const quint64 TimeDivTable[kTimeDivCount + 1] = {
    tableEntry(0),  tableEntry(1),  tableEntry(2),  tableEntry(3),
    tableEntry(4),  tableEntry(5),  tableEntry(6),  tableEntry(7),
    tableEntry(8),  tableEntry(9),  tableEntry(10), tableEntry(11),
    tableEntry(12), tableEntry(13), tableEntry(14), tableEntry(15),
    tableEntry(16), tableEntry(17), tableEntry(18), tableEntry(19),
    tableEntry(20), tableEntry(21), tableEntry(22), tableEntry(23),
    tableEntry(24), tableEntry(25), tableEntry(26), tableEntry(27),
    tableEntry(28), tableEntry(29), tableEntry(30), tableEntry(31),
    tableEntry(32), tableEntry(33), tableEntry(34), tableEntry(35),
    tableEntry(36), tableEntry(37), tableEntry(38), tableEntry(39),
    tableEntry(40), tableEntry(41), tableEntry(42), tableEntry(43),
    tableEntry(44), tableEntry(45), tableEntry(46), tableEntry(47),
    tableEntry(48), tableEntry(49), tableEntry(50), 0};

static_assert(tableEntry(25) == 200000000ull, "start scale");
static_assert(tableEntry(50) == 50000000000000000ull, "last scale");

quint64 spanForTimeDiv(int width, int pixelsPerDiv, int idx) {
    if (idx < 0 || idx >= kTimeDivCount || pixelsPerDiv <= 0)
        return 0;
    const double span = double(width) / double(pixelsPerDiv) * double(TimeDivTable[idx]) + 0.5;
    // A negative width gives a negative span, which must not be converted to an unsigned value.
    return span > 0 ? quint64(span) : 0;
}

int timeDivIndexAtLeast(quint64 ps) {
    for (int i = 0; i < kTimeDivCount; ++i)
        if (TimeDivTable[i] >= ps)
            return i;
    return -1;
}

int zoomLimitIndex(int width, int pixelsPerDiv, quint64 lastTime) {
    if (width < 0)
        return -1;
    const double divisions = double(width) / double(pixelsPerDiv);
    int idx = 2;
    double t = 5 * divisions;
    // With 10 divisions and lastTime 1000, the covered time grows 50, 100, 200, 500, 1000 and
    // stops at idx 6, so the result is 7. If no scale suffices, idx stops at 51, the closing zero
    // entry, and the result is 52. It is a limit, not always an index that can be read from the
    // table.
    while (t < double(lastTime) && idx <= 50) {
        ++idx;
        t = double(TimeDivTable[idx]) * divisions;
    }
    return idx + 1;
}

QString formatRulerTime(quint64 ps, bool fNoSecond, bool fTruncate, bool fNoUnit) {
    QString unit;
    if (!fNoUnit) {
        unit = ps >= 1000000000000ull ? QStringLiteral(" ")
               : ps >= 1000000000ull  ? QStringLiteral(" m")
               : ps >= 1000000ull     ? QStringLiteral(" u")
               : ps >= 1000ull        ? QStringLiteral(" n")
                                      : QStringLiteral(" p");
        if (!fNoSecond)
            unit += QLatin1Char('s');
    }
    // From 1000 s on, only whole seconds are shown, cut off regardless of fTruncate.
    if (ps >= 1000000000000000ull)
        return QString::number(ps / 1000000000000ull) + unit;
    // The value is ps / div with div a power of 1000; decimals in integers so
    // that 1.23 stays 1.23 when truncated.
    quint64 div = 1;
    while (ps / div >= 1000)
        div *= 1000;
    quint64 f = ps / div;
    const quint64 r = ps % div;
    // e is in hundredths. For 1999 ps, truncating gives 99 and "1.99 ns"; rounding gives 100,
    // which carries into the whole part as "2 ns". The unit stays as chosen, so 999999 ps rounds
    // to "1000 ns".
    quint64 e = fTruncate ? r * 100 / div : (r * 100 + div / 2) / div;
    if (e >= 100) {
        ++f;
        e = 0;
    }
    const QString whole = QString::number(f);
    if (e == 0)
        return whole + unit;
    if (e < 10)
        return whole + QStringLiteral(".0") + QString::number(e) + unit;
    if (e % 10 != 0)
        return whole + QLatin1Char('.') + QString::number(e) + unit;
    return whole + QLatin1Char('.') + QString::number(e / 10) + unit;
}

QString formatRulerTickTime(quint64 ps, quint64 stepPs) {
    quint64 div = 1;
    int digits = 2;
    if (ps >= 1000000000000000ull) {
        div = 1000000000000ull;
        digits = 0;
    } else {
        while (ps / div >= 1000)
            div *= 1000;
    }
    // The resolution is the value of the last decimal that formatRulerTime would show, or one
    // second once it drops decimals.
    quint64 resolution = div;
    for (int k = 0; k < digits && resolution > 1; ++k)
        resolution /= 10;
    if (stepPs == 0 || resolution <= stepPs)
        return formatRulerTime(ps, false, true, false);
    // For 1234567 ps and a step of 100 ps, the resolution falls from 10000 to 100 and digits rises
    // to 4, giving "1.2345 us".
    while (resolution > stepPs && resolution > 1) {
        resolution /= 10;
        ++digits;
    }
    const quint64 whole = ps / div;
    // Padding keeps the zeros after the point: 1000500 ps at a resolution of 100 gives 5, which
    // must read "0005" for "1.0005 us".
    QString decimals = QString::number((ps % div) / resolution).rightJustified(digits, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    const QString unit = formatRulerTime(ps, false, true, false).section(QLatin1Char(' '), 1);
    return QString::number(whole) + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals) +
           QLatin1Char(' ') + unit;
}
