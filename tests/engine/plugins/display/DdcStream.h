#pragma once
// DDC item streams and EDID blocks made by the tests: items of three code
// slots (kind, 0, value) as the DDC decoder writes them, and base blocks
// from a few chosen fields with their checksum.
#include "engine/plugins/EdidInterpreter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ddctest {

struct Stream {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    int64_t time = 0;

    void item(uint32_t kind, uint32_t value) {
        const uint32_t itemSlots[3] = {kind, 0, value};
        for (uint32_t s : itemSlots) {
            codes.push_back(s);
            positions.push_back(time);
        }
        time += 10;
    }
    // START, the address byte and its ACK.
    void start(uint8_t addressByte) {
        item(edid::kDdcStart, addressByte);
        item(edid::kDdcAck, 0);
    }
    void byte(uint8_t b, bool ack = true) {
        item(edid::kDdcData, b);
        item(edid::kDdcAck, ack ? 0 : 1);
    }
    void stop() { item(edid::kDdcStop, 0); }
    void write(uint8_t addressByte, const std::vector<uint8_t>& bytes) {
        start(addressByte);
        for (uint8_t b : bytes)
            byte(b);
        stop();
    }
    // A read whose last byte the master does not acknowledge.
    void read(uint8_t addressByte, const std::vector<uint8_t>& bytes) {
        start(addressByte);
        for (size_t i = 0; i < bytes.size(); ++i)
            byte(bytes[i], i + 1 < bytes.size());
        stop();
    }
    edid::DdcItems items() const { return {codes.data(), positions.data(), int64_t(codes.size())}; }
};

// The fields of a base block the tests choose; the rest is a fixed
// digital display with one detailed timing.
struct BaseFields {
    std::string maker = "ABC";
    uint16_t product = 0x1234;
    uint32_t serial = 0x12345678;
    uint8_t week = 12;
    uint8_t year = 30; // from 1990
    uint8_t widthCm = 52;
    uint8_t heightCm = 29;
    uint8_t gamma = 120;
    uint16_t chroma[8] = {655, 338, 307, 614, 154, 61, 320, 337}; // 10-bit Rx Ry Gx Gy Bx By Wx Wy
    std::string name = "Test Monitor";
    std::string serialText = "SN12345";
};

std::vector<uint8_t> baseBlock(const BaseFields& f);
// The block's last byte set so that its 128 bytes sum to 0.
void setChecksum(std::vector<uint8_t>& block);

// Debian's edid-decode on the block: its lines as "key: value" (first
// occurrence; keys trimmed); empty when it could not run.
std::map<std::string, std::string> edidDecodeFields(const std::vector<uint8_t>& block);

} // namespace ddctest
