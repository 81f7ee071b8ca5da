#pragma once
// Vocabulary of the USB Power Delivery module: the record type names (SOP*
// kinds, flags, revisions, message types), the error names of the device
// words, the record kind of each message code and the report layouts.
#include <QtGlobal>

class QString;
struct PAColumnInfo;

constexpr int kUSBPDProtocolCode = 124;
// The name list: "Hard Reset", "Cable Reset", a null entry, then code 0..111.
constexpr int kUSBPDNameCount = 115;
constexpr int kUSBPDCodeCount = 112;

// Message codes of the "Message Type" cell.
constexpr int kUSBPDControlBase = 16;
constexpr int kUSBPDDataBase = 48;
constexpr int kUSBPDExtendedBase = 80;

// Entry index of the name list (not the code): the empty QString outside it.
QString usbPdNameEntry(int index);
// The same as Latin-1 characters, "" outside the list (no QString a call).
const char* usbPdNameText(int index);
// The name of a cell code (entry code + 3).
QString usbPdCodeName(int code);
// The name of an error code of the device words: "" for 0, "SOP", "EOP",
// "CRC-32", "Chunked Bit" for 1-4; codes 5 and up have none (null).
QString usbPdErrorName(int code);
// The same name without a QString; "" past the names.
const char* usbPdErrorText(int code);
// The record kind (colour) of a message code 16-111; 15 for any other.
int usbPdMessageKind(int code);

// The 13-column layout, and the 12-column one of layouts before version 32
// (without "Extended Msg Hdr").
const PAColumnInfo* usbPdColumnTable(bool withExtendedHeader);
constexpr quint8 kUSBPDLayoutVersion = 32;
// Count, then the column indexes.
extern const int kUSBPDColumnOrder[8];
