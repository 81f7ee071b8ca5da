/*
 * Turns picosecond counts and wall-clock moments into bytes at a pointer the caller supplies. Each
 * writer returns the end of its text for the next to go on from, adds no terminator and does not
 * check the room left. Numbers pass through the header's inline short cases and fall back to the
 * digit loop here. The clock does its time-zone work once, at construction; after that a moment is
 * integer division, and a QDateTime is built again only for years outside 1 to 9999.
 */
#include "engine/pa/framework/PATimeText.h"

#include <cstring>

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Civil date of a day number in the proleptic Gregorian calendar.
void civilFromDays(qint64 z, qint64* y, int* m, int* d) {
    // Counts from 1 March of year 0, so that a leap day is the last day of its year. Day 0 becomes
    // 719468: era 4, year 369 of it, day 306, which gives 1 January 1970.
    z += 719468;
    // Division truncates towards zero; the shift makes it round down for negative days, keeping
    // doe within 0 to 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

} // namespace

namespace patext {

char* writeUIntAny(char* p, quint64 v) {
    return writePaddedAny(p, v, 0);
}

char* writeInt(char* p, qint64 v) {
    if (v < 0) {
        *p++ = '-';
        // Negated as unsigned, since the lowest qint64 has no positive counterpart.
        return writeUInt(p, quint64(0) - quint64(v));
    }
    return writeUInt(p, quint64(v));
}

char* writePaddedAny(char* p, quint64 v, int width) {
    char tmp[24];
    int n = 0;
    // Runs at least once, so 0 still gives a digit. Digits come out lowest first and are copied
    // backwards below; a number longer than width is not cut.
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int k = n; k < width; ++k)
        *p++ = '0';
    while (n)
        *p++ = tmp[--n];
    return p;
}

char* writeElapsed(char* p, quint64 ps) {
    const quint64 hours = ps / 3600000000000000ULL;
    const quint64 minutes = (ps / 60000000000000ULL) % 60;
    const quint64 seconds = (ps / 1000000000000ULL) % 60;
    // Nanoseconds within the second; smaller picoseconds are dropped. 1500000 ps gives 1500,
    // written as 000.001.500.
    const quint64 n = (ps / 1000) % 1000000000ULL;
    if (hours) {
        p = writeUInt(p, hours);
        *p++ = ':';
        p = writePadded(p, minutes, 2);
        *p++ = ':';
        p = writePadded(p, seconds, 2);
    } else if (minutes) {
        p = writeUInt(p, minutes);
        *p++ = ':';
        p = writePadded(p, seconds, 2);
    } else {
        p = writeUInt(p, seconds);
    }
    *p++ = '.';
    p = writePadded(p, n / 1000000, 3);
    *p++ = '.';
    p = writePadded(p, (n % 1000000) / 1000, 3);
    *p++ = '.';
    return writePadded(p, n % 1000, 3);
}

char* writeDelta(char* p, quint64 start, quint64 end, bool inNs) {
    static const quint64 limits[] = {1000000ULL, 1000000000ULL, 1000000000000ULL, 1000000000000000ULL};
    static const char units[][3] = {"ns", "us", "ms", "s"};
    // Tested before the order check, which would return null for nearly any end.
    if (start == ~quint64(0)) {
        std::memcpy(p, " 0", 2);
        return p + 2;
    }
    if (end < start)
        return nullptr;
    const quint64 d = end - start;
    int u = -1;
    if (inNs) {
        u = 0;
    } else {
        // Takes the first unit that keeps the whole part below 1000: 1234567 ps is past the first
        // limit, so it becomes 001.234us.
        for (int k = 0; k < 4 && u < 0; ++k)
            if (d < limits[k])
                u = k;
    }
    *p++ = ' ';
    // From 1000 s on: seconds with two decimals, cut and not rounded.
    if (u < 0) {
        p = writeUInt(p, d / 1000000000000ULL);
        *p++ = '.';
        p = writePadded(p, (d % 1000000000000ULL) / 10000000000ULL, 2);
        *p++ = 's';
        return p;
    }
    // Constant divisors per unit: the compiler turns them into multiplications.
    quint64 whole, part;
    switch (u) {
    case 0:
        // The fraction is fixed at zeros, so 1999 ps reads 001.000ns. With inNs the whole part may
        // pass three digits and is written in full.
        p = writePadded(p, d / 1000, 3);
        std::memcpy(p, ".000ns", 6);
        return p + 6;
    case 1:
        whole = d / 1000000;
        part = d % 1000000 / 1000;
        break;
    case 2:
        whole = d / 1000000000ULL;
        part = d % 1000000000ULL / 1000000;
        break;
    default:
        whole = d / 1000000000000ULL;
        part = d % 1000000000000ULL / 1000000000ULL;
        break;
    }
    p = writePadded(p, whole, 3);
    *p++ = '.';
    p = writePadded(p, part, 3);
    for (const char* s = units[u]; *s; ++s)
        *p++ = *s;
    return p;
}

} // namespace patext

PAWallClock::PAWallClock(const QDateTime& start) {
    if (!start.isValid())
        return;
    // A fixed offset keeps a daylight-saving change during the capture from shifting later times.
    m_fixed = start.toOffsetFromUtc(start.offsetFromUtc());
    // The offset is added in, so that dividing by the day length splits at local midnight, not UTC
    // midnight.
    m_localMs = m_fixed.toMSecsSinceEpoch() + qint64(m_fixed.offsetFromUtc()) * 1000;
    m_valid = true;
}

char* PAWallClock::writeTime(char* p, const Moment& m) {
    const quint32 t = m.msInDay;
    p = patext::writePadded(p, t / 3600000, 2);
    *p++ = ':';
    p = patext::writePadded(p, t / 60000 % 60, 2);
    *p++ = ':';
    p = patext::writePadded(p, t / 1000 % 60, 2);
    *p++ = '.';
    return patext::writePadded(p, t % 1000, 3);
}

char* PAWallClock::writeDate(char* p, const Moment& moment) const {
    qint64 y;
    int m, d;
    civilFromDays(moment.day, &y, &m, &d);
    if (y < 1 || y > 9999) {
        // Years the four-digit form does not hold: as the date class prints them.
        const QDateTime t = m_fixed.addMSecs(moment.day * kDayMs + moment.msInDay - m_localMs);
        // The month is clamped to stay inside the name table, and the text is cut to the length
        // callers allow for.
        const QByteArray s = (QLatin1String(kMonths[qBound(1, t.date().month(), 12) - 1]) +
                              t.toString(QStringLiteral("-dd-yyyy")))
                                 .toUtf8()
                                 .left(patext::kMaxTimeText);
        std::memcpy(p, s.constData(), size_t(s.size()));
        return p + s.size();
    }
    std::memcpy(p, kMonths[m - 1], 3);
    p += 3;
    *p++ = '-';
    p = patext::writePadded(p, quint64(d), 2);
    *p++ = '-';
    return patext::writePadded(p, quint64(y), 4);
}
