#pragma once
// LCD1602 bus lines for the tests: RS on channel 0, RW on 1, E on 2, "DB0" ..
// "DB7" on 3 .. 10, as level changes for the fake host's capture and as a VCD
// for sigrok. A transfer steps 10 samples a phase.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lcdtest {

constexpr uint64_t kRsLine = 1u << 0, kRwLine = 1u << 1, kELine = 1u << 2;
constexpr int kFirstData = 3;
constexpr int kLines = 11;

// The data channels of `bits` bits of a value, "DB0" its top bit.
inline uint64_t dataLines(uint32_t value, int bits) {
    uint64_t set = 0;
    for (int i = 0; i < bits; ++i)
        if ((value >> (bits - 1 - i)) & 1)
            set |= uint64_t(1) << (kFirstData + i);
    return set;
}

class LcdLines {
public:
    LcdLines() { m_changes.push_back({0, 0}); }

    LcdLines& change(int64_t dt, uint64_t set, uint64_t clear) {
        m_t += dt;
        const uint64_t levels = (m_changes.back().levels | set) & ~clear;
        if (m_changes.back().position == m_t)
            m_changes.back().levels = levels;
        else if (levels != m_changes.back().levels)
            m_changes.push_back({m_t, levels});
        return *this;
    }
    // RS, RW and the data lines of `data` (channel bits) over `lines` data
    // lines, then a high pulse on E; the position of its rising edge.
    int64_t pulse(int rs, int rw, uint64_t data, int lines = 8) {
        const uint64_t mask = ((uint64_t(1) << lines) - 1) << kFirstData | kRsLine | kRwLine;
        const uint64_t set = data | (rs ? kRsLine : 0) | (rw ? kRwLine : 0);
        change(10, set, mask & ~set).change(10, kELine, 0);
        const int64_t at = m_t;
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
    LcdLines& hold(int64_t samples) {
        m_t += samples;
        return *this;
    }
    int64_t tail() const { return m_t + 10; }
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = tail();
    }
    // At 1 us a sample: rs, rw, e, db0 .. db7.
    std::string vcd() const {
        static const char* const names[kLines] = {"rs", "rw", "e", "db0", "db1", "db2", "db3", "db4", "db5", "db6", "db7"};
        std::string s = "$timescale 1 us $end\n$scope module lcd $end\n";
        char text[64];
        for (int i = 0; i < kLines; ++i) {
            snprintf(text, sizeof text, "$var wire 1 %c %s $end\n", char('!' + i), names[i]);
            s += text;
        }
        s += "$upscope $end\n$enddefinitions $end\n";
        for (const fakehost::Change& ch : m_changes) {
            snprintf(text, sizeof text, "#%lld\n", (long long)ch.position);
            s += text;
            for (int i = 0; i < kLines; ++i) {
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

} // namespace lcdtest
