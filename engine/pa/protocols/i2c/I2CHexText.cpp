/*
 * Converts between typed hexadecimal text and the address and data values of the I2C settings. The
 * parsers share one strict digit reader and write their results only on success, so a caller's old
 * values survive bad input.
 */
#include "engine/pa/protocols/i2c/I2CHexText.h"
#include "engine/foundation/HexDigit.h"

#include <QRegularExpression>
#include <QStringList>

namespace i2chex {
namespace {
// Hexadecimal digits only, at most maxDigits of them.
bool readHex(const QString& s, int maxDigits, quint32* out) {
    // The callers allow at most 8 digits, so v can't overflow 32 bits.
    if (s.isEmpty() || s.size() > maxDigits)
        return false;
    quint32 v = 0;
    for (QChar c : s) {
        const int d = hexDigitValue(c.unicode());
        if (d < 0)
            return false;
        v = v * 16 + quint32(d);
    }
    *out = v;
    return true;
}
} // namespace

bool parseAddress(const QString& text, int maxValue, int* value) {
    QString s = text.trimmed();
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        s = s.mid(2);
    // Leading zeros do not count against the width.
    while (s.size() > 1 && s.front() == QLatin1Char('0'))
        s.remove(0, 1);
    quint32 v = 0;
    // maxValue must not be negative, since the cast would turn it into a huge limit.
    if (!readHex(s, 8, &v) || v > quint32(maxValue))
        return false;
    *value = int(v);
    return true;
}

int parseDataBytes(const QString& text, quint32* values) {
    // Blank text gives no tokens and returns 0, not -1.
    const QStringList tokens = text.split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
    if (tokens.size() > kMaxDataValues)
        return -1;
    quint32 got[kMaxDataValues] = {};
    for (int i = 0; i < tokens.size(); ++i)
        if (!readHex(tokens.at(i), 2, &got[i]))
            return -1;
    // Other blank characters (line ends) are not separators here.
    for (QChar c : text)
        if (c.isSpace() && c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return -1;
    for (int i = 0; i < tokens.size(); ++i)
        values[i] = got[i];
    return tokens.size();
}

QString dataBytesText(const quint32* values, int count) {
    QString out;
    // No zero padding: 10 and 43 give "A 2B ", which parseDataBytes() reads back.
    for (int i = 0; i < count && i < kMaxDataValues; ++i)
        out += QString::number(values[i], 16).toUpper() + QLatin1Char(' ');
    return out;
}
} // namespace i2chex
