/*
 * Turns typed text into numbers in one pass, collecting hexadecimal digits until another character
 * ends the value.
 */
#include "engine/pa/protocols/spi/SPIFilterText.h"

#include "engine/foundation/HexDigit.h"

int spiParsePattern(const QString& text, qint32* out, int max) {
    if (!out || max <= 0)
        return 0;
    int count = 0;
    quint32 value = 0;
    bool pending = false;
    for (QChar c : text) {
        const int d = hexDigitValue(c.unicode());
        if (d >= 0) {
            // Words are at most 8 bits: a long run keeps its low digits, never overflows.
            value = value * 16 + quint32(d);
            pending = true;
            continue;
        }
        // Separators in a row add nothing: "1F, 03" gives 31 and 3.
        if (pending) {
            out[count++] = qint32(value);
            if (count == max)
                return count;
        }
        value = 0;
        pending = false;
    }
    // The loop returns once max is reached, so there is still room here.
    if (pending)
        out[count++] = qint32(value);
    return count;
}
