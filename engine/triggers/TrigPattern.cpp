#include "engine/triggers/TrigPattern.h"

#include <QByteArray>
#include <cstring>

namespace {
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}
bool isTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H' || c == 'X';
}
// Bits of one digit of the radix; empty for a digit the radix does not have.
QByteArray digitBits(char c, bool hex) {
    if (!hex)
        return (c == '0' || c == '1' || c == 'X') ? QByteArray(1, c) : QByteArray();
    if (c == 'X')
        return QByteArray(4, 'X');
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    if (v < 0)
        return QByteArray();
    QByteArray b(4, '0');
    for (int i = 0; i < 4; ++i)
        if (v & (8 >> i))
            b[i] = '1';
    return b;
}
} // namespace

bool patternFromText(TrigPattern* pattern, const char* text, int placed) {
    if (!pattern || !text)
        return false;
    const int n = pattern->bitCount;
    const QByteArray t = QByteArray(text).toUpper();
    int pos = 0;
    while (pos < t.size() && isSeparator(t[pos]))
        ++pos;
    if (pos >= t.size() || n < 1 || n > 64)
        return false;
    if (placed == 0)
        std::memset(pattern->bits, '0', sizeof pattern->bits);
    placed = qBound(0, placed, n);
    const auto fail = [&] {
        std::memset(pattern->bits, 'X', size_t(n));
        return false;
    };
    for (;;) {
        const int start = pos;
        while (pos < t.size() && isTokenChar(t[pos]))
            ++pos;
        const QByteArray token = t.mid(start, pos - start);
        if (token.isEmpty())
            return fail();
        const char mark = token.back();
        if (mark != 'B' && mark != 'H') {
            // Decimal: the whole token, as a 32-bit number, over all n characters.
            qint64 v = 0;
            for (char c : token) {
                if (c < '0' || c > '9')
                    return fail();
                v = qMin<qint64>(v * 10 + (c - '0'), 2147483647);
            }
            for (int i = 0; i < n; ++i) {
                const int bit = n - 1 - i;
                pattern->bits[i] = (bit < 32 && ((v >> bit) & 1)) ? '1' : '0';
            }
            return true;
        }
        const bool hex = mark == 'H';
        // A bare mark ("H" after "0h" lost its zeros) places no bits.
        const QByteArray digits = token.left(token.size() - 1);
        for (char c : digits)
            if (digitBits(c, hex).isEmpty())
                return fail();
        // The leftmost digits that reach into the room left; a digit cut at
        // the left keeps its low-order bits.
        const int per = hex ? 4 : 1;
        const int room = n - placed;
        const int keep = qMin(int(digits.size()), (room + per - 1) / per);
        QByteArray bits;
        for (int i = 0; i < keep; ++i)
            bits += digitBits(digits[i], hex);
        if (bits.size() > room)
            bits = bits.right(room);
        const int w = int(bits.size());
        std::memmove(pattern->bits + n - placed - w, pattern->bits + n - placed, size_t(placed));
        std::memcpy(pattern->bits + n - w, bits.constData(), size_t(w));
        placed += w;
        while (pos < t.size() && isSeparator(t[pos]))
            ++pos;
        if (pos >= t.size())
            return true;
    }
}
