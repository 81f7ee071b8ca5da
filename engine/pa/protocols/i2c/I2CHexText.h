#pragma once
// Hexadecimal entries of the I2C panels, read strictly: text that is not
// exactly what the entry asks for is refused whole, never read in part.
#include <QString>

namespace i2chex {
constexpr int kMaxDataValues = 8;
// An address: blanks around, an optional "0x", hexadecimal digits, a value
// of at most maxValue. False for anything else (empty text included).
bool parseAddress(const QString& text, int maxValue, int* value);
// Data bytes: 1 to 8 values of one or two hexadecimal digits separated by
// blanks. The count of values (0 for blank text), or -1 for refused text;
// values receives up to 8 values and is left alone when refused.
int parseDataBytes(const QString& text, quint32* values);
// "%X " for each value (so the text ends with a blank).
QString dataBytesText(const quint32* values, int count);
} // namespace i2chex
