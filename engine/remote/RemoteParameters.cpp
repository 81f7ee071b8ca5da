#include "engine/remote/RemoteParameters.h"

#include "engine/foundation/Formatting.h"

#include <cmath>
#include <limits>

namespace remotecmd {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Skips digits from *i; the number skipped.
int skipDigits(const QString& t, int* i) {
    const int from = *i;
    while (*i < t.size() && isDigit(t.at(*i)))
        ++*i;
    return *i - from;
}

// Skips a leading sign at *i; true when it is a minus.
bool skipSign(const QString& t, int* i) {
    if (*i >= t.size() || (t.at(*i) != QLatin1Char('-') && t.at(*i) != QLatin1Char('+')))
        return false;
    return t.at((*i)++) == QLatin1Char('-');
}

RemoteNumber notNumber() {
    return RemoteNumber{RemoteNumber::NotNumber, 0};
}

// The parameter at index as read(text, i, negative), its blanks trimmed and i
// past its sign; the state a missing one has when there is none.
template <class Read> RemoteNumber readParameter(const QStringList& para, int index, Read read) {
    if (index < 0 || index >= para.size())
        return RemoteNumber();
    const QString text = para.at(index).trimmed();
    int i = 0;
    const bool negative = skipSign(text, &i);
    return read(text, i, negative);
}

RemoteNumber ranged(qint64 value, bool below, bool above, qint64 min, qint64 max) {
    RemoteNumber r;
    r.value = value;
    r.state = (below || value < min)   ? RemoteNumber::TooSmall
              : (above || value > max) ? RemoteNumber::TooLarge
                                       : RemoteNumber::Ok;
    return r;
}

} // namespace

RemoteNumber wholeParameter(const QStringList& para, int index, qint64 min, qint64 max) {
    return readParameter(para, index, [min, max](const QString& t, int first, bool negative) {
        int i = first;
        if (skipDigits(t, &i) == 0 || i != t.size())
            return notNumber();
        // Accumulated as a magnitude; digits beyond 64 bits saturate.
        const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1u
                                       : quint64(std::numeric_limits<qint64>::max());
        quint64 magnitude = 0;
        bool overflow = false;
        for (int k = first; k < t.size() && !overflow; ++k) {
            const unsigned d = unsigned(t.at(k).unicode() - '0');
            if (magnitude > (limit - d) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + d;
        }
        if (overflow)
            return ranged(negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max(),
                          negative, !negative, min, max);
        const qint64 value =
            negative ? (magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude))
                     : qint64(magnitude);
        return ranged(value, false, false, min, max);
    });
}

RemoteNumber frequencyParameter(const QStringList& para, int index, qint64 min, qint64 max) {
    return readParameter(para, index, [min, max](const QString& t, int mantissa, bool negative) {
        int i = mantissa;
        int digits = skipDigits(t, &i);
        if (i < t.size() && t.at(i) == QLatin1Char('.')) {
            ++i;
            digits += skipDigits(t, &i);
        }
        if (digits == 0)
            return notNumber();
        bool nonZero = false;
        for (int k = mantissa; k < i; ++k)
            nonZero = nonZero || (isDigit(t.at(k)) && t.at(k) != QLatin1Char('0'));
        bool shrinking = false; // a negative exponent
        if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
            ++i;
            shrinking = skipSign(t, &i);
            if (skipDigits(t, &i) == 0)
                return notNumber();
        }
        while (i < t.size() && t.at(i).isSpace())
            ++i;
        // What may follow the number: one multiplier letter, then "Hz".
        QString unit = t.mid(i).toUpper();
        if (!unit.isEmpty() && QStringLiteral("KMG").contains(unit.at(0)))
            unit.remove(0, 1);
        if (!unit.isEmpty() && unit != QLatin1String("HZ"))
            return notNumber();

        const double hz = parseValueWithSuffix(t);
        if (std::isnan(hz))
            return notNumber();
        constexpr double kLimit = 9.2233720368547758e18;
        // The shared parser gives 0 for a number beyond a double: beyond every
        // range, not 0 Hz.
        if (hz == 0.0 && nonZero && !shrinking)
            return negative ? ranged(std::numeric_limits<qint64>::min(), true, false, min, max)
                            : ranged(std::numeric_limits<qint64>::max(), false, true, min, max);
        if (hz >= kLimit)
            return ranged(std::numeric_limits<qint64>::max(), false, true, min, max);
        if (hz <= -kLimit)
            return ranged(std::numeric_limits<qint64>::min(), true, false, min, max);
        // A rate that rounds to a hertz it is not (0.4 Hz as 0) is no such rate.
        const qint64 whole = qRound64(hz);
        return ranged(whole, hz<double(min), hz> double(max), min, max);
    });
}

} // namespace remotecmd
