#pragma once
// A Microwire bus for the fake host: CS on channel 0, CLK 1, DI 2, DO 3. Each
// clock cycle sets DI and DO while CLK is low, raises CLK `half` samples later,
// lowers it after `half` more and stays low for `half` (a period of 3 x half,
// each change at a position of its own).
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mwtest {

enum { kCs = 0, kClk = 1, kDi = 2, kDo = 3 };

class MicrowireBus {
public:
    explicit MicrowireBus(int64_t half = 10, bool csActiveHigh = true, bool csAtStart = false)
        : m_half(half), m_csHigh(csActiveHigh) {
        m_levels[kCs] = csAtStart == csActiveHigh;
        put();
    }
    int64_t now() const { return m_t; }
    int64_t half() const { return m_half; }
    MicrowireBus& wait(int64_t samples) {
        m_t += samples;
        return *this;
    }
    MicrowireBus& cs(bool active) {
        m_levels[kCs] = active == m_csHigh;
        put();
        lastCsEdge = m_t;
        return *this;
    }
    MicrowireBus& line(int channel, int level) {
        m_levels[channel] = level;
        put();
        return *this;
    }
    // DO changes `samples` after the rising edge, as a 93xx drives it (0 < samples < half).
    MicrowireBus& doAfterRise(int64_t samples) {
        m_doDelay = samples;
        return *this;
    }
    // One clock cycle; its rising edge goes to `rises`, the falling one to `falls`.
    MicrowireBus& cycle(int di, int dout) {
        m_levels[kDi] = di;
        if (m_doDelay <= 0)
            m_levels[kDo] = dout;
        put();
        m_t += m_half;
        m_levels[kClk] = 1;
        put();
        rises.push_back(m_t);
        if (m_doDelay > 0) {
            m_t += m_doDelay;
            m_levels[kDo] = dout;
            put();
            m_t -= m_doDelay;
        }
        m_t += m_half;
        m_levels[kClk] = 0;
        put();
        falls.push_back(m_t);
        m_t += m_half;
        return *this;
    }
    // One cycle per character of `di` ('0'/'1'), DO from `dout` where it is as
    // long (else 0).
    MicrowireBus& cycles(const std::string& di, const std::string& dout = std::string()) {
        for (size_t i = 0; i < di.size(); ++i)
            cycle(di[i] == '1', i < dout.size() && dout[i] == '1');
        return *this;
    }
    // A whole transaction: CS active, the cycles, CS released `after` samples
    // after the last falling edge. Returns the index of its first rise.
    size_t transaction(const std::string& di, const std::string& dout = std::string(), int64_t after = 10) {
        wait(m_half);
        cs(true);
        wait(m_half);
        const size_t first = rises.size();
        cycles(di, dout);
        wait(after);
        cs(false);
        wait(4 * m_half);
        return first;
    }
    void install(int64_t tailExtra = 100) const {
        fakehost::capture().changes = m_changes;
        fakehost::capture().tail = m_t + tailExtra;
    }
    const std::vector<fakehost::Change>& changes() const { return m_changes; }

    std::vector<int64_t> rises, falls;
    int64_t lastCsEdge = -1;

private:
    void put() {
        uint64_t v = 0;
        for (int c = 0; c < 4; ++c)
            v |= uint64_t(m_levels[c] & 1) << c;
        if (!m_changes.empty() && m_changes.back().position == m_t)
            m_changes.back().levels = v;
        else if (m_changes.empty() || m_changes.back().levels != v)
            m_changes.push_back({m_t, v});
    }
    int64_t m_half;
    int64_t m_doDelay = 0;
    bool m_csHigh;
    int m_levels[4] = {0, 0, 0, 0};
    int64_t m_t = 0;
    std::vector<fakehost::Change> m_changes;
};

// n bits of v, first bit most significant.
inline std::string bitText(uint32_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += (v >> i) & 1 ? '1' : '0';
    return s;
}
inline std::string zeros(int n) {
    return std::string(size_t(n), '0');
}

} // namespace mwtest
