/*
 * Converts between stored LTPI settings fields and the values the page's controls show, in both
 * directions, with no state kept between calls. The signal functions keep four rows a permutation
 * of signals 0..3, repairing a stored or edited assignment that is not one. Duty slots are split
 * over a flag mask and a word of two-bit fields. The pattern functions share one layout: a count
 * byte, then values, then a mask byte per value.
 */
#include "engine/pa/protocols/ltpi/LTPISettingsRules.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <cstring>

namespace {
constexpr int kFirstInput = 32;
constexpr int kSignals = 4;
constexpr int kCountByte = 3;
constexpr int kFirstByte = 4;
constexpr int kFirstMask = 20;
constexpr quint8 kTxLane = 0x20;

// A part that is all hexadecimal digits gives its low byte.
bool hexLowByte(const QString& part, quint8* out) {
    // Characters above 0x7F are refused first because isxdigit needs a value that fits an unsigned
    // char. "1FF" passes and gives 0xFF.
    if (part.isEmpty())
        return false;
    for (QChar c : part)
        if (c.unicode() > 0x7F || !std::isxdigit(c.toLatin1()))
            return false;
    *out = quint8(part.right(2).toUInt(nullptr, 16));
    return true;
}
} // namespace

void ltpiRowSignals(const qint32 laneChannel[4], int rowSignal[4]) {
    int taken = 0;
    bool valid = true;
    for (int s = 0; s < kSignals && valid; ++s) {
        const int row = laneChannel[s] - kFirstInput;
        // The taken mask refuses a second signal on one input. {33, 32, 34, 35} gives rows {1, 0,
        // 2, 3}.
        valid = row >= 0 && row < kSignals && !(taken & (1 << row));
        if (valid) {
            taken |= 1 << row;
            rowSignal[row] = s;
        }
    }
    // Rows filled before the bad entry was met are overwritten too, so no half-built assignment is
    // left.
    if (!valid)
        for (int r = 0; r < kSignals; ++r)
            rowSignal[r] = r;
}

// Rows {2, 1, 2, 3} after row 0 took signal 2: row 2 is the duplicate, the mask lacks signal 0,
// and row 2 receives it.
int ltpiResolveSignalSwap(int rowSignal[4], int sender) {
    const int a = rowSignal[sender];
    int duplicate = -1;
    int mask = 1 << a;
    for (int r = 0; r < kSignals; ++r) {
        if (r == sender)
            continue;
        if (duplicate < 0 && rowSignal[r] == a)
            duplicate = r;
        else
            mask |= 1 << rowSignal[r];
    }
    if (duplicate < 0)
        return -1;
    for (int s = 0; s < kSignals; ++s)
        if (!(mask & (1 << s))) {
            rowSignal[duplicate] = s;
            break;
        }
    return duplicate;
}

int ltpiDutyValue(qint32 dutyDec, qint32 dutyInc, int k) {
    if (dutyDec & (1 << k))
        return -1;
    return (dutyInc >> (2 * k)) & 3;
}

// Values {-1, 1, 2, 0} pack to dec 0x1 and inc 0x24; ltpiDutyValue reads them back.
void ltpiPackDuty(const int values[4], qint32* dutyDec, qint32* dutyInc) {
    qint32 dec = 0, inc = 0;
    for (int k = 0; k < kSignals; ++k) {
        if (values[k] < 0)
            dec |= 1 << k;
        else
            inc |= (values[k] & 3) << (2 * k);
    }
    *dutyDec = dec;
    *dutyInc = inc;
}

// Sixteen does not fit the nibble and is stored as 0; the mask byte of the sixteenth value tells
// it from an empty pattern.
int ltpiPatternCount(const quint8 pattern[kLTPIPatternSize]) {
    const int n = pattern[kCountByte] & 15;
    return n == 0 && pattern[kLTPIPatternSize - 1] != 0 ? kLTPIPatternMaxBytes : n;
}

QString ltpiPatternTailText(const quint8 pattern[kLTPIPatternSize]) {
    const int n = ltpiPatternCount(pattern);
    if (n <= 1)
        return QString();
    const QByteArray tail(reinterpret_cast<const char*>(pattern + kFirstByte + 1), n - 1);
    return QString::fromLatin1(tail.toHex(' ').toUpper());
}

int ltpiStorePattern(quint8 pattern[kLTPIPatternSize], quint8 comma, const QString& tail, bool tx) {
    std::memset(pattern, 0, kLTPIPatternSize);
    QString text = QString::number(comma, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    const QString typed = tail.trimmed();
    if (!typed.isEmpty())
        text += QLatin1Char(' ') + typed;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    int i = 0;
    for (QString part : text.split(separators, Qt::SkipEmptyParts)) {
        if (i >= kLTPIPatternMaxBytes)
            break;
        if (part.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            part.remove(0, 2);
        quint8 byte = 0;
        if (!hexLowByte(part, &byte))
            continue;
        pattern[kFirstByte + i] = byte;
        pattern[kFirstMask + i] = 0xFF;
        // A skipped part uses no slot, so the stored bytes stay contiguous. Comma 0xBC with "0x4A,
        // zz 1FF" stores BC 4A FF.
        ++i;
    }
    pattern[kCountByte] = quint8((tx ? kTxLane : 0) | (i & 15));
    return i;
}
