#pragma once
// The single-wire interface of the crypto-authentication device: its token
// timings, I/O flags and command rows with their parameter patterns and field
// names, as data for every reader of the protocol.
#include <cstdint>

namespace swi {

// Result and field kinds (bits 24-27 of an item code).
enum : uint8_t {
    kKindSettingsError = 0x01,
    kKindCrcWrong = 0x02,
    kKindCrcRight = 0x03,
    kKindData = 0x04,
    kKindParam2 = 0x05,
    kKindParam1 = 0x06,
    kKindOpcode = 0x07,
    kKindCount = 0x08,
    kKindSleep = 0x09,
    kKindIdleFlag = 0x0A,
    kKindTransmit = 0x0B,
    kKindCommand = 0x0C,
    kKindReserved = 0x0D,
    kKindWake = 0x0E,
    kKindIdle = 0x0F
};

// Nanosecond limits of one timing set (set 0 from the device, set 1 to it).
struct SwiTiming {
    int64_t wakeLow;
    int64_t startMin, startMax;
    int64_t gapMin, gapMax; // high time between the start pulse and the zero pulse
    int64_t zeroMin, zeroMax;
    int64_t bitMin, bitTypical;
    int64_t turnaround;
};
extern const SwiTiming swiTimingTable[2];

// The flag kind of a packet's first byte.
uint8_t flagKind(uint8_t byte);

struct SwiFieldDescriptor {
    struct Entry {
        const char* name;
        uint8_t kind;
    } fields[6]; // packet bytes 0-5
};

struct SwiCommandRow {
    const char* name;
    uint8_t opcode;
    uint8_t param1Value, param1Mask;
    uint16_t param2Value, param2Mask;
    uint8_t fieldCount;
    const SwiFieldDescriptor* fields;
};
constexpr int kSwiCommandRows = 62;
extern const SwiCommandRow swiCommandTable[kSwiCommandRows];

// The row of a command row index, row 0 for an index past the table.
const SwiCommandRow& commandRow(int row);
// The last row whose opcode and parameter patterns match, else `previous`.
int matchCommand(uint8_t opcode, uint8_t param1, uint16_t param2, int previous);
// The last row of the opcode, parameters not compared, else `previous`.
int matchOpcode(uint8_t opcode, int previous);
// The names of Param1 and Param2 of a row.
const char* param1Name(int row);
const char* param2Name(int row);

// The check the packets carry: CRC-16 (0x8005, reflected, initial 0).
uint16_t crc16(const uint8_t* bytes, int count, uint16_t crc = 0);
uint16_t crc16Byte(uint16_t crc, uint8_t byte);
// The CRC as the packet's last two bytes hold it (low byte first), bits reversed.
uint16_t packetCrc(uint8_t low, uint8_t high);

} // namespace swi
