/*
 * Turns a trigger bit pattern into hexadecimal, decimal or binary text, falling back to binary
 * when don't-care and fixed bits share a group of four.
 */
#include "triggers/TrigPatternText.h"

#include <cstdio>
#include <cstring>

bool patternToText(const TrigPattern& pattern, char* text, int radix) {
    if (!text)
        return false;
    const int n = qBound(0, int(pattern.bitCount), 64);
    const char* bits = pattern.bits;
    // A group mixing don't-care with fixed bits has no digit of its own.
    bool mixed = false;
    for (int end = n; end > 0 && !mixed; end -= 4) {
        const int start = qMax(0, end - 4);
        int x = 0;
        for (int i = start; i < end; ++i)
            x += bits[i] == 'X';
        mixed = x != 0 && x != end - start;
    }
    if (radix == 2 || mixed) {
        std::memcpy(text, bits, size_t(n));
        text[n] = 'b';
        text[n + 1] = '\0';
        return true;
    }
    if (radix == 10) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            const int bit = n - 1 - i;
            // Bits above 31 are dropped and a don't-care counts as 0, so 32 ones print as -1.
            if (bits[i] == '1' && bit < 32)
                v |= 1u << bit;
        }
        std::snprintf(text, size_t(n) + 2, "%d", qint32(v));
        return true;
    }
    int out = 0;
    // The leftmost group takes the odd bits, keeping the rest aligned from the right: 101111
    // splits into 10 and 1111, giving 2Fh.
    const int first = n % 4 ? n % 4 : 4;
    for (int start = 0, end = qMin(first, n); start < n; start = end, end = qMin(end + 4, n)) {
        // Mixed groups have already returned as binary, so the first character speaks for its
        // whole group.
        if (bits[start] == 'X') {
            text[out++] = 'X';
            continue;
        }
        int v = 0;
        for (int i = start; i < end; ++i)
            v = v * 2 + (bits[i] == '1');
        text[out++] = "0123456789ABCDEF"[v];
    }
    text[out++] = 'h';
    text[out] = '\0';
    return true;
}
