#pragma once
// The USB PD plug-in's result codes: one 32-bit code per item, kind flags in
// bits 31..20, the value below; an ordered set's code holds its kind of the
// protocol's line code.
#include "engine/protocols/usb_pd/UsbPdLineCodes.h"

#include <cstdint>

struct DecodeDataSetting;

namespace usb_pd {

// Kind flags, in DataConv's test order.
enum : uint32_t {
    kCodeError = 0x80000000u,
    kCodeIdle = 0x40000000u,
    kCodePreamble = 0x20000000u,
    kCodeOrderedSet = 0x10000000u,
    kCodeHeader = 0x08000000u,
    kCodeExtendedHeader = 0x00400000u,
    kCodeData = 0x04000000u,
    kCodeCrc = 0x02000000u,
    kCodeBadCrc = 0x00800000u,
    kCodeByte = 0x00200000u,
    kCodePadding = 0x00100000u,
    kCodeEop = 0x01000000u,
};
// Bit 16: the code carries the upper half of a data object or of the CRC.
constexpr uint32_t kUpperHalf = 0x00010000u;
constexpr int kObjectNumberShift = 17;

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();
// The report's column names, null-terminated.
extern const char* const kReportColumns[];

} // namespace usb_pd
