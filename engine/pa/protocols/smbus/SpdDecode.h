#pragma once
// DDR3 Serial Presence Detect bytes (7-bit SMBus addresses 0x50..0x5F): the
// name of an SPD byte number (the module's spelling of the protocol's DDR3
// names) and the text of its value, for the SMBus decoder's Command and
// Information cells.
#include "engine/protocols/smbus/SpdByteNames.h"

#include <QByteArray>
#include <QtGlobal>

// What one SPD read teaches the decoding of the next; zeroed per capture.
struct SpdDecodeContext {
    qint32 previous = 0; // first data byte of the previous SPD record
    qint32 bank = 0;     // manufacturer ID bank (1-based)
    qint32 upper = 0;    // upper-nibble byte of tRAS/tRC or tFAW
    double timebase = 0; // medium timebase in ns
};

using SpdFieldDecoder = bool (*)(SpdDecodeContext* context, int byteNumber, const int* values, int length,
                                 int index, QByteArray* out);

// The value rule of a byte; its name is the DDR3 row's.
struct SpdFieldEntry {
    qint32 byte; // -1 ends the table
    SpdFieldDecoder decoder;
    qint32 contextOffset;
};
extern const SpdFieldEntry spdFields[];

// The range name of a byte number outside the field rows; false for none.
bool spdRangeName(int byteNumber, QByteArray* out);
// The same texts as static strings (null: no range), for callers that copy
// them straight into a record.
const char* spdRangeText(int byteNumber);
const char* spdByteNameText(int byteNumber);
// The range or field name, else "Unknown"; false only without out.
bool spdByteName(int byteNumber, QByteArray* out);
// out is emptied first. False for no values, a length of 0 or below, a
// negative index or a row without decoder; true with an empty text for a
// number in a range or without a row. The decoders read the last of the
// length values from index.
bool formatSpdValue(SpdDecodeContext* context, int byteNumber, const int* values, int length, int index,
                    QByteArray* out);

// The JEP106 manufacturer name of a code (odd-parity bit included) in bank
// 3..6; null when the program does not carry it.
const char* jep106Name(int bank, int code);
