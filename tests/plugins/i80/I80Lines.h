#pragma once
// 8080 bus lines for the tests: WR on channel 0, RD on 1, CS on 2, Dn on
// 3 + n and D/C where the test puts it. Bus cycles step 10 samples a phase.
#include "tests/plugins/LineChanges.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace i80test {

constexpr uint64_t kWrLine = 1u << 0, kRdLine = 1u << 1, kCsLine = 1u << 2;
constexpr int kFirstData = 3;

class BusLines : public linetest::LineChanges {
public:
    // Both strobes and CS high (idle, not selected).
    BusLines() : LineChanges(kWrLine | kRdLine | kCsLine) {}

    BusLines& change(int64_t dt, uint64_t set, uint64_t clear) {
        LineChanges::change(dt, set, clear);
        return *this;
    }
    BusLines& hold(int64_t samples) {
        LineChanges::hold(samples);
        return *this;
    }
    BusLines& select(bool on) { return on ? change(10, 0, kCsLine) : change(10, kCsLine, 0); }
    // Data lines D0.. to `lines` (bit n = Dn) over `width` lines, D/C (when
    // `dcChannel` >= 0) to `dc`, a low pulse on `strobe`; the position of
    // its rising edge.
    int64_t cycle(uint64_t strobe, uint32_t lines, int width = 8, int dcChannel = -1, int dc = 1) {
        const uint64_t mask = ((uint64_t(1) << width) - 1) << kFirstData;
        uint64_t set = uint64_t(lines) << kFirstData & mask, clear = mask & ~set;
        if (dcChannel >= 0)
            (dc ? set : clear) |= uint64_t(1) << dcChannel;
        change(10, set, clear).change(10, 0, strobe).change(10, strobe, 0);
        const int64_t at = now();
        hold(10);
        return at;
    }
    // wr, rd, cs and d0 .. d<lines - 1>.
    std::string vcd(int lines) const {
        std::vector<std::string> names = {"wr", "rd", "cs"};
        for (int i = 0; i < lines; ++i)
            names.push_back("d" + std::to_string(i));
        return LineChanges::vcd(names);
    }
};

} // namespace i80test
