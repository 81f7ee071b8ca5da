#pragma once
// LCD1602 bus lines for the tests: RS on channel 0, RW on 1, E on 2, "DB0" ..
// "DB7" on 3 .. 10. A transfer steps 10 samples a phase.
#include "tests/plugins/LineChanges.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lcdtest {

constexpr uint64_t kRsLine = 1u << 0, kRwLine = 1u << 1, kELine = 1u << 2;
constexpr int kFirstData = 3;

// The data channels of `bits` bits of a value, "DB0" its top bit.
inline uint64_t dataLines(uint32_t value, int bits) {
    uint64_t set = 0;
    for (int i = 0; i < bits; ++i)
        if ((value >> (bits - 1 - i)) & 1)
            set |= uint64_t(1) << (kFirstData + i);
    return set;
}

class LcdLines : public linetest::LineChanges {
public:
    LcdLines& change(int64_t dt, uint64_t set, uint64_t clear) {
        LineChanges::change(dt, set, clear);
        return *this;
    }
    LcdLines& hold(int64_t samples) {
        LineChanges::hold(samples);
        return *this;
    }
    // RS, RW and the data lines of `data` (channel bits) over `lines` data
    // lines, then a high pulse on E; the position of its rising edge.
    int64_t pulse(int rs, int rw, uint64_t data, int lines = 8) {
        const uint64_t mask = ((uint64_t(1) << lines) - 1) << kFirstData | kRsLine | kRwLine;
        const uint64_t set = data | (rs ? kRsLine : 0) | (rw ? kRwLine : 0);
        change(10, set, mask & ~set).change(10, kELine, 0);
        const int64_t at = now();
        change(10, 0, kELine).hold(10);
        return at;
    }
    int64_t byte(int rs, int rw, uint8_t value) { return pulse(rs, rw, dataLines(value, 8)); }
    // The two nibbles of a 4-bit transfer; the first one's rising edge.
    int64_t pair(int rs, int rw, uint8_t value) {
        const int64_t at = pulse(rs, rw, dataLines(value >> 4, 4), 4);
        pulse(rs, rw, dataLines(value & 0xF, 4), 4);
        return at;
    }
    std::string vcd() const {
        return LineChanges::vcd({"rs", "rw", "e", "db0", "db1", "db2", "db3", "db4", "db5", "db6", "db7"});
    }
};

} // namespace lcdtest
