/*
 * Turns measured numbers into short texts with a unit and reads such texts back. The scaling
 * formatters divide by 1000 per step through a unit table until the number is below 1000 or the
 * table ends; the public functions pick the table and a shared worker does the rest. The parsers
 * find a unit in the text and multiply by its factor. Further helpers map number ranges to channel
 * names and model families.
 */
#include "engine/foundation/Formatting.h"

#include <QSysInfo>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* const kFrequencyUnits[] = {"Hz", "KHz", "MHz", "GHz"};
const char* const kBitRateUnits[] = {"bps", "Kbps", "Mbps", "Gbps"};
// Smallest first, 1000 apart, because formatTimeImpl moves one entry per division. parseTime
// matches endings in the same order, so "s" has to stay last: placed first, it would also match
// "10us".
const char* const kTimeUnits[] = {"ps", "ns", "us", "ms", "s"};
const char* const kVoltageUnits[] = {"uV", "mV", "V", "kV"};
const char* const kCurrentUnits[] = {"uA", "mA", "A", "kA"};

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

// A whole number held in a double, as decimal digits ("-0" never appears).
QString wholeText(double v) {
    if (v == 0.0)
        return QStringLiteral("0");
    return QString::number(v, 'f', 0);
}

double pow10i(int n) {
    double v = 1.0;
    for (int i = 0; i < n; ++i)
        v *= 10.0;
    return v;
}

int clampDecimals(int n, int most) {
    return n < 0 ? 0 : (n > most ? most : n);
}

// The unit is chosen before rounding and not revisited: 1500000 Hz with n = 2 gives "1.50MHz",
// while 999.999 Hz gives "1000Hz". Whole values print without a fraction whatever n is.
QString formatRate(double x, int n, const char* const units[], int unitCount, const char* below) {
    if (!(x >= 0.1)) // also NaN
        return QString::fromLatin1(below);
    int u = 0;
    while (x >= 1000.0 && u + 1 < unitCount) {
        x /= 1000.0;
        ++u;
    }
    const QString unit = QString::fromLatin1(units[u]);
    n = clampDecimals(n, 15);
    const double a = std::trunc(x);
    // No decimals means truncation, not rounding: 1999 Hz becomes 1.999 and prints as "1KHz".
    if (n == 0)
        return wholeText(a) + unit;
    const double f = x - a;
    if (f == 0.0)
        return wholeText(a) + unit;
    const double v = pow10i(n);
    const double c = f * v + 0.5;
    // The fraction rounded up to one. Printed as it is, it would have n + 1 digits, so it is
    // carried into the integer part.
    if (c >= v)
        return wholeText(a + 1) + unit;
    return wholeText(a) + QLatin1Char('.') +
           QString::number(static_cast<qint64>(c)).rightJustified(n, QLatin1Char('0')) + unit;
}

// Accepts negative values, unlike formatRate: the unit is chosen by magnitude and the fraction
// computed unsigned. 1234567 ps with n = 2 gives "1.23us".
QString formatTimeImpl(double x, int n, bool trimZeros, const char* space) {
    int u = 0;
    while (std::fabs(x) >= 1000.0 && u + 1 < 5) {
        x /= 1000.0;
        ++u;
    }
    const QString unit = QString::fromLatin1(space) + QString::fromLatin1(kTimeUnits[u]);
    const double v = pow10i(n);
    qint64 f = static_cast<qint64>(std::fabs(x - std::trunc(x)) * v + 0.5);
    double e = std::trunc(x);
    if (f >= v) {
        f = 0;
        e += x < 0 ? -1.0 : 1.0;
    }
    // True only for a value that was whole before rounding. One made whole by the carry keeps its
    // zeros: 1.999 with n = 2 prints "2.00", or "2.0" with trimZeros.
    if (x == e)
        return wholeText(e) + unit;
    QString frac = QString::number(f).rightJustified(n, QLatin1Char('0'));
    if (trimZeros) {
        while (frac.size() > 1 && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    }
    // Between -1 and 0 of the unit the integer part carries no sign; show it
    // whenever a non-zero fraction is printed.
    const QString sign = (e == 0.0 && x < 0 && f > 0) ? QStringLiteral("-") : QString();
    return sign + wholeText(e) + QLatin1Char('.') + frac + unit;
}

QString trimDecimalText(QString s) {
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A small negative value such as -0.0001 is printed as "-0.000" and has become "-0" by now.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString formatScaled(double x, int step, const char* const units[], int unitCount) {
    if (step > 0) {
        const int h = step / 2;
        // Rounds to a multiple of step in the base unit, before any scaling: with step 5, 12
        // becomes 10 and 13 becomes 15. Adding h on the side of the sign mirrors this for negative
        // values.
        x = x >= 0 ? step * std::trunc((x + h) / step) : step * std::trunc((x - h) / step);
    }
    int u = 0;
    while (std::fabs(x) >= 1000.0 && u + 1 < unitCount) {
        x /= 1000.0;
        ++u;
    }
    return trimDecimalText(QString::asprintf("%.3lf", x)) + QString::fromLatin1(units[u]);
}

// Changes the caller's number in place and drops the remainder at each division: 1234567 becomes
// 1234, then 1, and the third unit is returned. A null pointer gives the first unit.
QString scaleUnit(qint64* value, const char* const units[], int unitCount) {
    int u = 0;
    if (value) {
        while ((*value >= 1000 || *value <= -1000) && u + 1 < unitCount) {
            *value = static_cast<qint64>(static_cast<double>(*value) / 1000.0);
            ++u;
        }
    }
    return QString::fromLatin1(units[u]);
}

} // namespace

double leadingNumber(const QString& text, bool* found) {
    if (found)
        *found = false;
    const QByteArray s = text.toLatin1();
    int i = 0;
    const int n = s.size();
    while (i < n &&
           (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    const int start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counted on both sides of the point, so ".5" is a number while a lone sign or point is not.
    int digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (found)
        *found = true;
    int end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        // The exponent counts only with a digit behind it; "2e" and "2e+" both read as 2.
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9')
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = QByteArray(s.constData() + start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}

QString formatFrequency(double hz, int decimals) {
    return formatRate(hz, decimals, kFrequencyUnits, 4, "< 0.1Hz");
}

QString formatBitRate(double bps, int decimals) {
    return formatRate(bps, decimals, kBitRateUnits, 4, "< 0.1bps");
}

QString formatTime(double ps, int decimals, bool trimZeros) {
    return formatTimeImpl(ps, clampDecimals(decimals, 15), trimZeros, "");
}

QString formatTimeWithSpace(double ps, int decimals, bool trimZeros) {
    return formatTimeImpl(ps, clampDecimals(decimals, 9), trimZeros, " ");
}

QString formatPs(quint64 ps, bool withUnit) {
    QString s = QString::number(ps);
    if (withUnit)
        s += QLatin1String(" ps");
    return s;
}

QString formatPsAsSeconds(qint64 ps, bool withUnit) {
    const double s = static_cast<double>(ps) / 1e12;
    return withUnit ? QString::asprintf("%0.12lf S", s) : QString::asprintf("%0.12lf", s);
}

QString formatVoltage(double microvolts, int step) {
    return formatScaled(microvolts, step, kVoltageUnits, 4);
}

QString formatCurrent(double microamperes, int step) {
    return formatScaled(microamperes, step, kCurrentUnits, 4);
}

QString scaleVoltageUnit(qint64* value) {
    return scaleUnit(value, kVoltageUnits, 4);
}

QString scaleCurrentUnit(qint64* value) {
    return scaleUnit(value, kCurrentUnits, 4);
}

QString formatMegabytes(qint64 bytes) {
    return trimDecimalText(QString::asprintf("%0.3f", static_cast<double>(bytes) / 1048576.0)) +
           QLatin1String("MB");
}

// Tiny percentages get more decimals so that they do not print as zero: 0.00123 percent gives
// "0.001%". At most one trailing zero is removed, so a ratio of 0.5 gives "50.0%".
QString formatPercent(double ratio) {
    const double x = ratio * 100.0;
    int p = 2;
    double a = x;
    while (std::fabs(a) < 0.01 && a != 0.0) {
        ++p;
        a *= 10.0;
    }
    QString s = QString::asprintf("%0.*f", p, x);
    if (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s + QLatin1Char('%');
}

QString formatValue(bool gray, quint64 value, int radix, int bitWidth) {
    // Converts binary to Gray code, in which neighbouring values differ in one bit: 5 (101)
    // becomes 7 (111).
    if (gray)
        value ^= value >> 1;
    // Hex digits, rounded up: 10 bits need 3. Padding only lengthens, so a value wider than
    // bitWidth still prints in full.
    const int digits = (bitWidth + 3) / 4;
    switch (radix) {
    case 0:
        return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    case 1:
        return QString::number(value);
    case 2:
        return QString::number(value, 8);
    case 3:
        return QString::number(value, 2).rightJustified(bitWidth, QLatin1Char('0'));
    case 4: {
        const unsigned b = static_cast<unsigned>(value & 0xFF);
        if (b < 32)
            return QString::fromLatin1(kControlNames[b]);
        if (b == 32)
            return QStringLiteral("<Space>");
        if (b == 127)
            return QStringLiteral("<DEL>");
        if (b < 127)
            return QLatin1Char('\'') + QChar(b) + QLatin1Char('\'');
        return QStringLiteral("<%1h>").arg(QString::number(b, 16).rightJustified(digits, QLatin1Char('0')));
    }
    default:
        return QString();
    }
}

QString elideText(const QString& text, int n) {
    if (text.size() <= n)
        return text;
    return text.left(n < 0 ? 0 : n) + QLatin1String("...");
}

// The external range counts from 1 (4096 is "EXT DSO CH1"), the last one from 0 (8192 is "DSO
// CH0"). channelDisplayName differs in that last range alone, where it counts from 1.
QString channelName(int id) {
    if (id < 4096)
        return QString::number(id);
    if (id < 8192)
        return QStringLiteral("EXT DSO CH%1").arg(id - 4095);
    return QStringLiteral("DSO CH%1").arg(id - 8192);
}

QString channelDisplayName(int id) {
    if (id < 8192)
        return channelName(id);
    return QStringLiteral("DSO CH%1").arg(id - 8191);
}

double parseValueWithSuffix(const QString& text) {
    double v = leadingNumber(text);
    const QString up = text.toUpper();
    if (up.contains(QLatin1Char('K')))
        v *= 1000.0;
    else if (up.contains(QLatin1Char('M')))
        v *= 1e6;
    else if (up.contains(QLatin1Char('G')))
        v *= 1e9;
    return v;
}

// The case of the last letter decides between bytes and bits, while the prefix may have either
// case: "2kB" gives 16000 and "2kb" 2000. The number is truncated first, so "1.9Mb" gives 1000000.
qint64 parseBitSize(const QString& text) {
    const bool bytes = text.endsWith(QLatin1Char('B'));
    if (!bytes && !text.endsWith(QLatin1Char('b')))
        return 0;
    const QString up = text.toUpper();
    double m = 0.0;
    if (up.endsWith(QLatin1String("KB")))
        m = 1e3;
    else if (up.endsWith(QLatin1String("MB")))
        m = 1e6;
    else if (up.endsWith(QLatin1String("GB")))
        m = 1e9;
    double v = std::trunc(leadingNumber(text)) * m;
    if (bytes)
        v *= 8.0;
    // Saturate instead of converting an out-of-range double (undefined).
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    // Both limits are 2^63 in size. The largest qint64 has no exact double and rounds up to 2^63,
    // so the upper test must include equality.
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

// The first unit in table order that ends the text wins, and its result is final even when the
// rest is not a number. A unit that is the ending of another must therefore come after it. Text
// with no listed unit is read as a plain, unscaled number.
ParsedNumber parseNumberWithUnit(const QString& text, const char* const units[], const double factors[],
                                 int count, bool caseSensitive) {
    ParsedNumber r;
    const QString t = text.trimmed();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < count && units && factors; ++i) {
        const QString unit = QString::fromLatin1(units[i]);
        if (unit.isEmpty() || !t.endsWith(unit, cs))
            continue;
        const double v = t.left(t.size() - unit.size()).trimmed().toDouble(&r.ok);
        r.value = r.ok ? v * factors[i] : 0.0;
        return r;
    }
    r.value = t.toDouble(&r.ok);
    return r;
}

ParsedNumber parseTime(const QString& text) {
    static const double factors[] = {1.0, 1e3, 1e6, 1e9, 1e12};
    return parseNumberWithUnit(text, kTimeUnits, factors, 5, false);
}

int indexOfAnyChar(const QString& text, const char* chars, int from) {
    if (!chars || !*chars)
        return -1;
    for (int i = from < 0 ? 0 : from; i < text.size(); ++i) {
        const char c = text.at(i).toLatin1();
        // toLatin1 gives 0 for a character outside Latin-1, and strchr would find that 0 at the
        // terminator of chars, a false match.
        if (c != 0 && std::strchr(chars, c))
            return i;
    }
    return -1;
}

// Rows hold first code, end code and family, with the end excluded: 143 is family 0, 144 has none.
// The table in isExtendedModel includes its ends, so bounds cannot be copied across unchanged.
int modelFamilyOf(int modelCode) {
    static const int table[][3] = {{100, 144, 0}, {200, 228, 1}, {270, 296, 2}, {300, 306, 3}, {311, 314, 3},
                                   {320, 324, 3}, {331, 334, 3}, {400, 444, 4}, {500, 554, 4}};
    for (const auto& row : table) {
        if (modelCode >= row[0] && modelCode < row[1])
            return row[2];
    }
    return -1;
}

bool isExtendedModel(int modelCode) {
    // Inclusive ranges.
    static const int ranges[][2] = {{200, 201}, {210, 211}, {220, 222}, {225, 227}, {270, 273}, {275, 278},
                                    {280, 285}, {290, 295}, {303, 303}, {313, 313}, {323, 323}, {333, 333},
                                    {400, 404}, {406, 407}, {410, 411}, {415, 416}, {420, 422}, {432, 434},
                                    {443, 443}, {500, 504}, {550, 552}, {554, 554}};
    for (const auto& r : ranges) {
        if (modelCode >= r[0] && modelCode <= r[1])
            return true;
    }
    return false;
}

bool kernelVersionContainsFive() {
    return QSysInfo::kernelVersion().contains(QLatin1Char('5'));
}

// Overwrites the pointers without freeing them, so it suits a new pair; one that owns arrays goes
// through clearStringArrayPair.
void initStringArrayPair(StringArrayPair* pair) {
    if (!pair)
        return;
    pair->names = nullptr;
    pair->values = nullptr;
    pair->count = 0;
}

// Both arrays must come from new[]. The reset makes a second call harmless, since delete[] accepts
// null.
void clearStringArrayPair(StringArrayPair* pair) {
    if (!pair)
        return;
    delete[] pair->names;
    delete[] pair->values;
    initStringArrayPair(pair);
}

QString timeUnitName(int unit) {
    switch (unit) {
    case 2:
        return QStringLiteral("us");
    case 3:
        return QStringLiteral("ms");
    case 4:
        return QStringLiteral("s");
    default:
        return QStringLiteral("ns");
    }
}
