#include "engine/pa/framework/PACellText.h"

#include <cstring>

namespace pacell {

int formatNumber(char* out, int cap, const char* format, quint32 v) {
    if (cap <= 0)
        return 0;
    // Every conversion writes at most 11 characters: room for one more.
    char buffer[256];
    char* p = buffer;
    char* const last = buffer + sizeof buffer - 12;
    for (const char* f = format; *f && p < last;) {
        if (*f != '%') {
            *p++ = *f++;
            continue;
        }
        const char* start = f++;
        int width = 0;
        const bool zeros = *f == '0';
        while (*f >= '0' && *f <= '9')
            width = width * 10 + (*f++ - '0');
        if (*f == 'X' && (zeros || width == 0) && width <= 8) {
            p = putHex(p, v, width);
            ++f;
        } else if (*f == 'd' && width == 0) {
            p = putDec(p, qint32(v));
            ++f;
        } else if (*f == 'u' && width == 0) {
            p = putDec(p, v);
            ++f;
        } else if (*f == '%' && f == start + 1) {
            *p++ = '%';
            ++f;
        } else {
            // Not one of the forms above: kept as written.
            while (start < f && p < last)
                *p++ = *start++;
        }
    }
    const int n = qMin(int(p - buffer), cap - 1);
    std::memcpy(out, buffer, size_t(n));
    out[n] = 0;
    return n;
}

} // namespace pacell
