#pragma once
// The names of serial-presence-detect bytes (SMBus addresses 0x50..0x5F) by
// memory type, for the SMBus module's Command cell and the SMBus condition
// editor's SPD lists. DDR3 is the one type both read: one row a byte or a
// run of bytes, with the editor's own text beside the module's where the
// two differ. The other types are the editor's alone. Plain C++, no Qt.
#include <cstdint>

// The condition editor's order of the memory types.
enum class SpdMemory : uint8_t { Ddr4, Ddr3, Ddr2, Ddr, SdRam };
constexpr int kSpdMemoryTypes = 5;

enum class SpdSpelling : uint8_t { Module, Trigger };

struct SpdDdr3Row {
    int16_t from, to;
    const char* name;        // the module's text
    const char* triggerName; // the editor's, null where it is the module's
    bool run;                // bytes that share a name and carry no value of their own
};
extern const SpdDdr3Row kSpdDdr3Rows[];
extern const int kSpdDdr3RowCount;

struct SpdName {
    const char* text = nullptr;
    bool whole = false; // the text carries the byte's code already
};
// The name of byte 0..255 of a memory type (another type reads as DDR4); an
// empty name outside 0..255. The module spells DDR3 its way, the editor
// every type; the other types have the editor's texts only.
SpdName spdByteName(SpdMemory memory, int byte, SpdSpelling spelling);
// The DDR3 row of a byte, null outside 0..255.
const SpdDdr3Row* spdDdr3Row(int byte);
