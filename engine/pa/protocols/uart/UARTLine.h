#pragma once
// What the serial-line modules (UART, Modbus) share of the 754-byte capture
// set-up: the character framing bytes the instrument's receiver runs with,
// and the hex text of received bytes.
#include "engine/pa/framework/PACellText.h"

#include <QtGlobal>

#include <cstring>

// Bytes 111-119 of a set-up area: the low 24 bits of the samples per bit at
// 111, of half of it at 114 (overwriting the top byte of the first), then
// the data-bits code, parity and stop-bit code, each as its low byte.
void uartWriteFramingSetup(quint8* area, quint32 samplesPerBit, int dataBitsCode, int parity,
                           int stopBitsCode);

// value's low `digits` hex digits and a space at h; returns the end. Two
// digits (8 data bits or fewer) write one byte more, which the next overwrites.
inline char* uartPutHex(char* h, quint32 value, int digits) {
    if (Q_LIKELY(digits == 2)) {
        std::memcpy(h, pacell::kHexPairs.text[value & 0xFF], 4);
        return h + 3;
    }
    static const char kDigits[] = "0123456789ABCDEF";
    for (int d = digits - 1; d >= 0; --d)
        *h++ = kDigits[(value >> (4 * d)) & 15];
    *h++ = ' ';
    return h;
}
