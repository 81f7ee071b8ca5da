#pragma once
// The USB 1.1 plug-in's hooks of the oscilloscope-source interface: its
// source name, its settings from the request, the compact result codes, and
// the short text of a compact code (DsoDataConv).
//
// Request fields read: +252 D+ channel, +256 D- channel, +260 speed choice,
// +264 data bytes per report row, +268 marked PID, +272 PID filter bits,
// +276 display radix choice (0 hex, 1 decimal, 2 binary, 3 ASCII).
//
// Compact code: SYNC, the ten PIDs, EOP, Idle, Unknown and the stuffing
// error as the decoder gives them; fields as a flag bit over their value:
// frame 0x80000000, address 0x40000000, endpoint 0x20000000, CRC5
// 0x10000000, CRC16 0x08000000 (without the check's result), data byte
// 0x04000000. Resets, EXT, the LPM items and the request items are left out.
#include <cstdint>

struct DecodeDataSetting;

namespace usb11 {

enum DsoRequestOffset : int {
    kDsoDPlus = 252,
    kDsoDMinus = 256,
    kDsoSpeed = 260,
    kDsoBytesPerRow = 264,
    kDsoMarkedPid = 268,
    kDsoPidFilter = 272,
    kDsoRadix = 276
};

enum : uint32_t {
    kDsoFrame = 0x80000000u,
    kDsoAddress = 0x40000000u,
    kDsoEndpoint = 0x20000000u,
    kDsoCrc5 = 0x10000000u,
    kDsoCrc16 = 0x08000000u,
    kDsoData = 0x04000000u
};

// The compact code of a decoder code; false for an item left out.
bool dsoCompactCode(uint32_t code, uint32_t* compact);
void dsoSourceName(char* name);
// `widths`: the column-width table the request receives at +116.
bool dsoSettings(DecodeDataSetting* context, uint8_t* request, const uint32_t* widths);
int64_t dsoPackResults(int64_t count, DecodeDataSetting* context, uint32_t* codes, uint32_t* positions,
                       const uint32_t* codeView, const int64_t* positionView);
// The text of a compact code in the radix of `context` (ASCII shows, and
// stays, hexadecimal); never more than `size` bytes with the NUL.
int32_t dsoDataConv(DecodeDataSetting* context, uint32_t code, char* text, int32_t size);

} // namespace usb11
