#pragma once
// Segment lines for the tests: a list of steady states of the eight lines
// (A .. G on channels 0 .. 6 in bits 0 .. 6, DP on channel 7 in bit 7), each
// held for its samples, as the fake host's capture and as a VCD for other
// tools.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sevensegtest {

// Segment bits of the digits as the display table has them.
constexpr uint8_t kDigit[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
constexpr uint8_t kDp = 0x80;

struct Hold {
    uint8_t levels;
    int64_t samples;
};

class SegmentLines {
public:
    SegmentLines& hold(uint8_t levels, int64_t samples = 100) {
        m_holds.push_back({levels, samples});
        return *this;
    }
    int64_t tail() const {
        int64_t t = 0;
        for (const Hold& h : m_holds)
            t += h.samples;
        return t;
    }
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        int64_t t = 0;
        for (const Hold& h : m_holds) {
            if (c.changes.empty() || c.changes.back().levels != h.levels)
                c.changes.push_back({t, h.levels});
            t += h.samples;
        }
        c.tail = t;
    }
    // At 1 us a sample, one wire per line named a .. g and dp.
    std::string vcd() const {
        static const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "dp"};
        std::string s = "$timescale 1 us $end\n$scope module seg $end\n";
        char line[64];
        for (int i = 0; i < 8; ++i) {
            snprintf(line, sizeof line, "$var wire 1 %c %s $end\n", char('!' + i), names[i]);
            s += line;
        }
        s += "$upscope $end\n$enddefinitions $end\n";
        int64_t t = 0;
        for (const Hold& h : m_holds) {
            snprintf(line, sizeof line, "#%lld\n", (long long)t);
            s += line;
            for (int i = 0; i < 8; ++i) {
                snprintf(line, sizeof line, "%d%c\n", (h.levels >> i) & 1, char('!' + i));
                s += line;
            }
            t += h.samples;
        }
        snprintf(line, sizeof line, "#%lld\n", (long long)t);
        return s + line;
    }

private:
    std::vector<Hold> m_holds;
};

} // namespace sevensegtest
