#pragma once
// 8080 bus lines for the tests: WR on channel 0, RD on 1, CS on 2, Dn on
// 3 + n and D/C where the test puts it, as level changes for the fake host's
// capture and as a VCD for other tools. Bus cycles step 10 samples a phase.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace i80test {

constexpr uint64_t kWrLine = 1u << 0, kRdLine = 1u << 1, kCsLine = 1u << 2;
constexpr int kFirstData = 3;

class BusLines {
public:
    // Both strobes and CS high (idle, not selected).
    BusLines() { m_changes.push_back({0, kWrLine | kRdLine | kCsLine}); }

    // After `dt` samples: the lines of `set` high, those of `clear` low.
    BusLines& change(int64_t dt, uint64_t set, uint64_t clear) {
        m_t += dt;
        const uint64_t levels = (m_changes.back().levels | set) & ~clear;
        if (m_changes.back().position == m_t)
            m_changes.back().levels = levels;
        else if (levels != m_changes.back().levels)
            m_changes.push_back({m_t, levels});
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
        const int64_t at = m_t;
        hold(10);
        return at;
    }
    BusLines& hold(int64_t samples) {
        m_t += samples;
        return *this;
    }
    int64_t tail() const { return m_t + 10; }
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = tail();
    }
    // At 1 us a sample: wr, rd, cs and d0 .. d<lines - 1>.
    std::string vcd(int lines) const {
        std::string s = "$timescale 1 us $end\n$scope module bus $end\n";
        char text[64];
        for (int i = 0; i < 3 + lines; ++i) {
            if (i < 3)
                snprintf(text, sizeof text, "$var wire 1 %c %s $end\n", char('!' + i),
                         i == 0   ? "wr"
                         : i == 1 ? "rd"
                                  : "cs");
            else
                snprintf(text, sizeof text, "$var wire 1 %c d%d $end\n", char('!' + i), i - 3);
            s += text;
        }
        s += "$upscope $end\n$enddefinitions $end\n";
        for (const fakehost::Change& ch : m_changes) {
            snprintf(text, sizeof text, "#%lld\n", (long long)ch.position);
            s += text;
            for (int i = 0; i < 3 + lines; ++i) {
                snprintf(text, sizeof text, "%d%c\n", int((ch.levels >> i) & 1), char('!' + i));
                s += text;
            }
        }
        snprintf(text, sizeof text, "#%lld\n", (long long)tail());
        return s + text;
    }

private:
    std::vector<fakehost::Change> m_changes;
    int64_t m_t = 0;
};

} // namespace i80test
