#pragma once
// The I3C common-command vocabulary of the bus analysis: CCC names and kinds,
// defining-byte and sub-command names, and DCR device types. Static tables,
// built once.
#include <cstdint>

namespace i3c {

enum CccKind : uint8_t { kCccBroadcast = 0, kCccDirect = 1, kCccReserved = 2 };

struct CccEntry {
    uint8_t code;
    uint8_t kind; // CccKind
    const char* shortName;
    const char* longName;
};

// The row of a CCC code (low byte); with debugNames the codes 0x58, 0xD7 and
// 0xD8 give their debug-command rows instead.
const CccEntry& cccEntry(uint32_t code, bool debugNames);

struct DefiningByteEntry {
    uint8_t code;
    int16_t maximum; // data bytes that get field rows; -1 no limit
    const char* name;
};

// The 256-row defining-byte table a CCC code reads (ENDXFER, RSTACT, MLANE,
// GETSTATUS, GETMXDS, GETCAPS), or nullptr for the other codes.
const DefiningByteEntry* definingByteTable(uint32_t ccc);
// The name of a SETXTIME sub-command ("Reserved" when not listed).
const char* setxtimeSubCommandName(uint32_t subCommand);
// The device type of a DCR value; empty when not listed.
const char* dcrDeviceType(uint32_t dcr);

struct DebugActionEntry {
    const char* shortName;
    const char* longName;
};
// The action a DBGACTION data byte (low byte) names.
const DebugActionEntry& debugAction(uint32_t byte);
// The name of HDR mode 0 to 3 ("HDR-DDR" ...); nullptr for the others.
const char* hdrModeName(uint32_t mode);

} // namespace i3c
