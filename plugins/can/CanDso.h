#pragma once
// The CAN plug-in's hooks of the oscilloscope-source interface: its source
// name, its settings from the request, one packed code per item with a value,
// and the short text of a packed code (DsoDataConv).
//
// Request fields read: +252 line (not 0 CAN_H, 0 CAN_L), +256 nominal rate
// in bit/s (0: found on the line), +296 CAN FD (not 0), +300 data-phase rate
// in bit/s, +304 CRC kind (not 0 ISO).
//
// Packed code: bits 0-4 the item type (bit 31 instead for type 0), bits 5-31
// the item's value shifted left by 5, as the oscilloscope program reads it
// (value bits above bit 26 are lost).
#include <cstdint>

struct DecodeDataSetting;

namespace can {

enum DsoRequestOffset : int {
    kDsoLine = 252,
    kDsoRate = 256,
    kDsoFd = 296,
    kDsoDataRate = 300,
    kDsoIsoCrc = 304
};

void canDsoSourceName(char* name);
// `widths`: the column-width table the request receives at +116.
bool canDsoSettings(DecodeDataSetting* context, uint8_t* request, const uint32_t* widths);
int64_t canDsoPackResults(int64_t count, DecodeDataSetting* context, uint32_t* codes, uint32_t* positions,
                          const uint32_t* codeView, const int64_t* positionView);
// The text of a packed code in `text` of `size` bytes, never past it.
int32_t dsoDataConv(uint32_t code, char* text, int32_t size);

} // namespace can
