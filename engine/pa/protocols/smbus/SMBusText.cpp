/*
 * Appends printf-style text to a byte string, through a stack buffer when it fits and directly in
 * the string otherwise.
 */
#include "engine/pa/protocols/smbus/SMBusText.h"

#include <cstdarg>
#include <cstdio>

void appendFormat(QByteArray* out, const char* format, ...) {
    if (!out || !format)
        return;
    char small[128];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (n < int(sizeof small)) {
        out->append(small, n);
    } else {
        const int at = out->size();
        out->resize(at + n + 1);
        std::vsnprintf(out->data() + at, size_t(n) + 1, format, again);
        out->resize(at + n);
    }
    va_end(again);
}
