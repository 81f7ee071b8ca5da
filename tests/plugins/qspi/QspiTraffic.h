#pragma once
// QSPI traffic for the tests, written straight into the fake host's capture:
// CS on channel 0, CLK on 1, D0..D7 on 2..9 (the default roles). Each sample
// period puts the data on the lines, then moves CLK through its sampling
// edge; the positions of the sampling edges are kept so that a test can say
// where each byte begins.
#include "engine/plugins/PluginInterface.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qspitest {

using Item = std::pair<int64_t, uint32_t>; // position, code
using Items = std::vector<Item>;

enum Edge { kRisingEdge = 0, kFallingEdge = 1, kBothEdges = 2 };

class Traffic {
public:
    // CLK rests at the level the first sampling edge leaves (low for rising).
    explicit Traffic(Edge edge = kRisingEdge, bool csActiveHigh = false) : m_edge(edge), m_csHigh(csActiveHigh) {
        set(0, !m_csHigh);
        set(1, edge == kFallingEdge);
        m_changes.push_back({0, m_levels});
    }

    int64_t now() const { return m_t; }
    void wait(int64_t samples) { m_t += samples; }
    void cs(bool active) {
        m_t += kHalf;
        put(0, active == m_csHigh);
    }
    // One sample of the data lines (D0 in bit 0 of `lines`, `count` lines);
    // the position of its sampling edge.
    int64_t sample(uint32_t lines, int count) {
        m_t += kHalf;
        for (int i = 0; i < count; ++i)
            set(2 + i, (lines >> i) & 1u);
        push();
        m_t += kHalf;
        put(1, !level(1));
        const int64_t at = m_t;
        if (m_edge != kBothEdges) {
            m_t += kHalf;
            put(1, !level(1));
        }
        return at;
    }
    // A byte one bit per sample on D0; the position of its first bit.
    int64_t byteOnOne(uint32_t value, bool lsbFirst) {
        int64_t first = -1;
        for (int k = 0; k < 8; ++k) {
            const int64_t at = sample((value >> (lsbFirst ? k : 7 - k)) & 1u, 1);
            if (k == 0)
                first = at;
        }
        return first;
    }
    // A byte on n lines, D0 the highest bit of each group (or the lowest with lsb).
    int64_t byteOnLines(uint32_t value, int n, bool lsb) {
        int64_t first = -1;
        for (int k = 0; k < 8; k += n) {
            uint32_t lines = 0;
            for (int i = 0; i < n; ++i) {
                const int bit = lsb ? 8 - k - n + i : 7 - k - i;
                lines |= ((value >> bit) & 1u) << i;
            }
            const int64_t at = sample(lines, n);
            if (k == 0)
                first = at;
        }
        return first;
    }
    // Into the fake host's capture, `tail` samples past the last change.
    void install(int64_t tail = 40) {
        fakehost::Capture& c = fakehost::capture();
        c.changes = m_changes;
        c.tail = m_t + tail;
        c.calls = 0;
    }

    static constexpr int64_t kHalf = 4;

private:
    bool level(int ch) const { return (m_levels >> ch) & 1u; }
    void set(int ch, bool v) {
        m_levels = v ? m_levels | (uint64_t(1) << ch) : m_levels & ~(uint64_t(1) << ch);
    }
    void put(int ch, bool v) {
        set(ch, v);
        push();
    }
    void push() {
        if (!m_changes.empty() && m_changes.back().position == m_t)
            m_changes.back().levels = m_levels;
        else if (m_changes.empty() || m_changes.back().levels != m_levels)
            m_changes.push_back({m_t, m_levels});
    }

    Edge m_edge;
    bool m_csHigh;
    int64_t m_t = 0;
    uint64_t m_levels = 0;
    std::vector<fakehost::Change> m_changes;
};

// optionWord of a bus: edge, 0..3 width code, the flags, mode.
inline uint32_t options(Edge edge, int widthCode, uint32_t flags, uint32_t mode) {
    return uint32_t(edge) | uint32_t(widthCode) << 4 | flags | mode << 16;
}

} // namespace qspitest
