#pragma once
// Cell texts written into a stack buffer by stream decoders that must make a
// text per row: the digits printf would write, without printf or QString.
#include <QtGlobal>

namespace pacell {

// v in upper-case hex, at least minDigits digits (as %0NX); returns p past them.
inline char* putHex(char* p, quint32 v, int minDigits) {
    static const char kDigits[] = "0123456789ABCDEF";
    int n = 1;
    while (n < 8 && (v >> (4 * n)) != 0)
        ++n;
    if (n < minDigits)
        n = minDigits;
    for (int k = n; k-- > 0;)
        *p++ = k < 8 ? kDigits[(v >> (4 * k)) & 15] : '0';
    return p;
}

// v in decimal (as %d); returns p past it.
inline char* putDec(char* p, qint64 v) {
    char t[20];
    quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    int n = 0;
    do {
        t[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        *p++ = '-';
    while (n > 0)
        *p++ = t[--n];
    return p;
}

// The characters of s (null: none); returns p past them.
inline char* putText(char* p, const char* s) {
    if (s)
        while (*s)
            *p++ = *s++;
    return p;
}

// format with one number, as snprintf(out, cap, format, v) writes it for the
// conversions %X, %0NX, %d, %u and %%; any other conversion is copied
// as it stands. Returns the characters written (at most cap - 1, then a 0).
int formatNumber(char* out, int cap, const char* format, quint32 v);

// "XX " of every byte, padded to four bytes so one copy writes it: the hex
// texts that rows carry byte by byte. Built by the compiler, so any code may
// read it at any time.
struct HexPairs {
    char text[256][4];
    constexpr HexPairs() : text{} {
        const char digits[] = "0123456789ABCDEF";
        for (int v = 0; v < 256; ++v) {
            text[v][0] = digits[v >> 4];
            text[v][1] = digits[v & 15];
            text[v][2] = ' ';
        }
    }
};
inline constexpr HexPairs kHexPairs{};

} // namespace pacell
