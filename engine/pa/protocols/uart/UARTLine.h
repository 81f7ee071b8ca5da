#pragma once
// What the serial-line modules (UART, Modbus) share of the 754-byte capture
// set-up: the character framing bytes the instrument's receiver runs with.
#include <QtGlobal>

// Bytes 111-119 of a set-up area: the low 24 bits of the samples per bit at
// 111, of half of it at 114 (overwriting the top byte of the first), then
// the data-bits code, parity and stop-bit code, each as its low byte.
void uartWriteFramingSetup(quint8* area, quint32 samplesPerBit, int dataBitsCode, int parity,
                           int stopBitsCode);
