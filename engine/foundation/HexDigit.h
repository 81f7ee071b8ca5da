#pragma once
// Hexadecimal digits in texts the user or a settings file gives.
#include <QtGlobal>

// The value of a hexadecimal digit, either case; -1 for any other character.
inline int hexDigitValue(ushort c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
