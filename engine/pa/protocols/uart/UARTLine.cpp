/*
 * Writes the framing bytes in ascending order, because the 4-byte store at 114 also covers byte
 * 117, which the data-bits code then replaces.
 */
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
