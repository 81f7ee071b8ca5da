#pragma once
// The texts of BiSS-C records: the status names of the Status cell, the
// device error names of the Error cell, and the Information text, which the
// decoder gathers as a code (IDL, command kind, IDA) while a frame lasts.
#include <QString>
#include <QtGlobal>

// The status text of code 0..3 ("Non-implement", "Write", "Read",
// "Non-implement"); empty for any other code.
const char* bisscTypeName(int code);
// The error text of device error code 0..4 (0 the empty text); null for 5-7.
const char* bisscErrorName(int code);

// The Information code of a frame: the IDL (8 or 9 bits, or none), the
// command kind and the IDA beside it.
namespace bisscinfo {
constexpr quint32 kIdlMask = 0x1FFu;
constexpr quint32 kIdl8 = 1u << 9;
constexpr quint32 kIdl9 = 1u << 10;
constexpr quint32 kBroadcast = 1u << 11;
constexpr quint32 kAddressed = 1u << 12;
constexpr quint32 kHasIda = 1u << 13;
constexpr int kIdaShift = 16; // 8 bits

// "IDL = %02X;" or "IDL = %03X;", " Broadcast Command; ", " Addressed
// Command; " and "IDA = %02X;", in the order the frame brought them, written
// at out (room for kTextRoom characters); the end of what was written.
constexpr int kTextRoom = 64;
char* writeText(char* out, quint32 code);
// Files of earlier builds hold the Information cell as this code with bit 30
// set (which no status code has): GetRecordTypeName gives its text.
constexpr quint32 kStoredCodeMark = 0x40000000u;
// What the filter looks for in an Information text.
constexpr char kAddressedWord[] = "Addressed";
constexpr char kBroadcastWord[] = "Broadcast";
} // namespace bisscinfo

// GetRecordTypeName of the row: the status text of a Status cell, the
// Information text of a stored code.
QString bisscRecordTypeName(int code);
