#pragma once
// The LED controller plug-in loaded as the host loads it, and a builder of the
// one-wire LED line it decodes (Data on channel 0) for the fake host.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ledtest {

// 100 MHz: the default 600-ns bit threshold is 60 samples, the default
// 200-us reset 20000 samples.
constexpr int64_t kRate = 100000000;
constexpr int64_t kHigh0 = 35, kLow0 = 80; // a 0: 350 ns high, 800 ns low
constexpr int64_t kHigh1 = 70, kLow1 = 60; // a 1: 700 ns high, 600 ns low
constexpr int64_t kReset = 25000;

constexpr uint32_t IDLE = 0xC0000000u;
inline uint32_t data(uint32_t word, uint32_t index, uint32_t value, uint32_t kind = 0xD) {
    return kind << 28 | word << 12 | index << 8 | value;
}
inline uint32_t field48(uint32_t word, uint32_t field, uint32_t value) {
    return 0xB0000000u | word << 16 | field << 12 | value;
}

// A line at rest at its idle level (low, or high with `inverted`); every bit
// is one pulse away from it.
class LedLine {
public:
    explicit LedLine(bool inverted = false);
    int64_t now() const { return m_t; }
    std::vector<int64_t> rises; // where each bit's pulse starts
    int64_t lastFall = -1;      // where the last pulse ended

    LedLine& rest(int64_t samples);
    LedLine& pulse(int64_t high, int64_t low);
    LedLine& bits(uint32_t value, int count);
    LedLine& bytes(std::initializer_list<uint8_t> values);
    // Into the fake host's capture, the tail `tailExtra` after the last change.
    void install(int64_t tailExtra = 1000) const;
    bool writeVcd(const char* path, int64_t sampleRate) const;

private:
    void set(int level);
    bool m_inverted;
    int m_level = 0;
    int64_t m_t = 0;
    std::vector<fakehost::Change> m_changes;
};

} // namespace ledtest

struct LedItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const LedItem& o) const { return pos == o.pos && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const LedItem& i);

class LedCtrlPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis on the installed line: the items shown and the closing entry.
    std::vector<LedItem> decodeAll(int32_t* count = nullptr);
    // DataConv of a code group, as the host hands codes sharing a position.
    std::string groupText(std::initializer_list<uint32_t> codes, int32_t* result = nullptr);

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};

// Chip-type codes of the decoder's items: 24-, 32- and 48-bit cells.
constexpr uint32_t kChip24 = 0x4044442Fu;
constexpr uint32_t kChip32 = kChip24 | 1u << 29;
constexpr uint32_t kChip48 = kChip24 | 1u << 28;
