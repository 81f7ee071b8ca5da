#pragma once
// The I2C EEPROM plug-in loaded as the host loads it, on the I2C tests' fake
// host and bus builder (SCL on channel 0, SDA on channel 1), and the item
// codes as its decoder writes them.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <string>
#include <vector>

class EepromPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis and every item it wrote, the closing idle item at the range
    // end included; the count Analysis returned in *counted.
    std::vector<Item> decodeAll(int32_t* counted = nullptr);
    // A report colour pair's two code characters, as a row's colour field holds them.
    static std::string pairCode(int pair);
    // The colour pair of `column` in a parsed row.
    static std::string columnCode(const ReportRow& row, int column);
};

namespace eepromtest {

// Settings flags the dialog's OK writes: stored bits, style, width index.
constexpr uint32_t kOk = 0x1100, kControl = 0x400, kSeven = 0x800, kEight = 0x2000, kLcs = 0x10;
constexpr uint32_t kWidth8 = 2, kWidth12 = 3, kWidth16 = 7;

constexpr uint32_t S = 0x40000000, Sr = 0x40000001, Rd = 0x02000001, Wr = 0x04000000, A = 0x08000000,
                   N = 0x00100001, U = 0x10000000, P = 0, IDLE = 0x20000000;
inline uint32_t cc(uint32_t v) {
    return 0x80000000u | v;
}
inline uint32_t cs(uint32_t v) {
    return 0x00200000u | v;
}
inline uint32_t a7(uint32_t v) {
    return 0x00000200u | v;
}
inline uint32_t rd8(uint32_t v) {
    return 0x02000100u | v;
}
inline uint32_t wr8(uint32_t v) {
    return 0x04000100u | v;
}
inline uint32_t oe(uint32_t v) {
    return 0x00400000u | v;
}
inline uint32_t cmd(uint32_t v) {
    return 0x00010000u | v;
}
inline uint32_t id(uint32_t v) {
    return 0x00800000u | v;
}
inline uint32_t wa(uint32_t v) {
    return 0x00001000u | v;
}
inline uint32_t hi(uint32_t v) {
    return 0x00002000u | v;
}
inline uint32_t lo(uint32_t v) {
    return 0x00004000u | v;
}
inline uint32_t dat(uint32_t v) {
    return 0x00020000u | v;
}

} // namespace eepromtest
