#pragma once
// The PMBus vocabulary of the decoder: command names, the interpretation of a
// finished transaction's data bytes, and the SMBus packet error code.
#include <cstddef>
#include <cstdint>

namespace pmbus {

// The name of command `code` ("READ_VOUT", "MFR_SPECIFIC_C4", "Reserved").
const char* commandName(uint8_t code);

// The VOUT data format that VOUT_MODE sets for the next VOUT value of a report
// pass; both -1 while unknown.
struct VoutMode {
    int mode = -1;
    int exponent = -1;
};

constexpr int kDescribeSize = 1024;

// The readable meaning of the data bytes of a transaction's last segment for
// command `code`, appended to `text` (a buffer of `size` bytes, cut when full).
// Nothing is written for no bytes or a command without a rule. VOUT_MODE sets
// `vout`, VOUT_COMMAND and READ_VOUT consume it.
void pmbusDescribeData(uint8_t code, bool read, const uint8_t* data, int count, char* text, size_t size,
                       VoutMode& vout);

// SMBus PEC: CRC-8, polynomial 0x07, initial 0, most significant bit first.
uint8_t smbusCrc8(uint8_t crc, uint8_t byte);
// True when the last of `count` bytes is the PEC of the bytes before it.
bool smbusPecValid(const uint8_t* bytes, size_t count);

} // namespace pmbus
