#include "engine/pa/protocols/uart/UARTLine.h"

#include <QtEndian>

void uartWriteFramingSetup(quint8* area, quint32 samplesPerBit, int dataBitsCode, int parity,
                           int stopBitsCode) {
    qToLittleEndian<quint32>(samplesPerBit, area + 111);
    qToLittleEndian<quint32>(samplesPerBit >> 1, area + 114);
    area[117] = quint8(dataBitsCode);
    area[118] = quint8(parity);
    area[119] = quint8(stopBitsCode);
}

UARTHexPairs::UARTHexPairs() {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
        text[v][0] = kDigits[v >> 4];
        text[v][1] = kDigits[v & 15];
        text[v][2] = ' ';
        text[v][3] = 0;
    }
}

const UARTHexPairs kUARTHexPairs;
