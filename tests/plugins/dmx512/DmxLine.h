#pragma once
// A DMX512 line generator for the tests: marks, spaces, BREAK, MAB and
// values (a start bit, eight data bits least significant first, two stop
// bits) on channel 0 of the fake host's capture, at 10 MHz (40 samples a bit
// at 250 kbit/s). It can also write the line as a VCD for other tools.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace dmxtest {

constexpr int64_t kRate = 10000000;
constexpr int64_t kBit = 40;

class Line {
public:
    // idleLow: the line rests low (marks are 0 on the wire).
    explicit Line(bool idleLow = false) : m_invert(idleLow) {}

    // `samples` of `mark` (1) or space (0), merged with an equal segment before.
    Line& hold(int mark, int64_t samples) {
        if (mark != m_level || m_edges.empty()) {
            m_edges.push_back({m_t, mark});
            m_level = mark;
        }
        m_t += samples;
        return *this;
    }
    Line& mark(int64_t samples) { return hold(1, samples); }
    Line& space(int64_t samples) { return hold(0, samples); }
    // A slot with `stop` samples of mark after the eighth data bit (two bits
    // and more).
    Line& slot(uint8_t v, int64_t stop = 2 * kBit) {
        space(kBit);
        for (int i = 0; i < 8; ++i)
            hold((v >> i) & 1, kBit);
        return mark(stop);
    }
    // BREAK, MAB and the values of one packet.
    Line& packet(const std::vector<uint8_t>& values, int64_t brk = 22 * kBit, int64_t mab = 2 * kBit) {
        space(brk).mark(mab);
        for (uint8_t v : values)
            slot(v);
        return *this;
    }
    int64_t now() const { return m_t; }

    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        for (const auto& e : m_edges)
            c.changes.push_back({e.first, uint64_t(e.second ^ (m_invert ? 1 : 0))});
        c.tail = m_t;
    }

    // The line as a one-channel VCD at 10 MHz (100 ns a tick).
    std::string vcd() const {
        std::string s = "$timescale 100 ns $end\n$scope module dmx $end\n$var wire 1 ! data $end\n"
                        "$upscope $end\n$enddefinitions $end\n";
        char line[64];
        for (const auto& e : m_edges) {
            snprintf(line, sizeof line, "#%lld\n%d!\n", (long long)e.first, e.second ^ (m_invert ? 1 : 0));
            s += line;
        }
        snprintf(line, sizeof line, "#%lld\n", (long long)m_t);
        return s + line;
    }

private:
    bool m_invert;
    int64_t m_t = 0;
    int m_level = -1;
    std::vector<std::pair<int64_t, int>> m_edges;
};

} // namespace dmxtest
