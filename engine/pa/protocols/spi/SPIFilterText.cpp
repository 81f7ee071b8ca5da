#include "engine/pa/protocols/spi/SPIFilterText.h"

namespace {
int hexDigit(QChar qc) {
    const ushort c = qc.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

int spiParsePattern(const QString& text, qint32* out, int max) {
    if (!out || max <= 0)
        return 0;
    int count = 0;
    quint32 value = 0;
    bool pending = false;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d >= 0) {
            // Words are at most 8 bits: a long run keeps its low digits, never overflows.
            value = value * 16 + quint32(d);
            pending = true;
            continue;
        }
        if (pending) {
            out[count++] = qint32(value);
            if (count == max)
                return count;
        }
        value = 0;
        pending = false;
    }
    if (pending)
        out[count++] = qint32(value);
    return count;
}
