#pragma once
// PSI5 lines built bit by bit for the tests: Manchester bits (a falling
// mid-bit edge for 1, a rising one for 0, swapped when inverted), frames of
// start bits, data LSB first and check bits, placed as channel 0 of the fake
// host's capture; channel 1 can carry a busy neighbour.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <map>
#include <vector>

namespace psi5test {

// The PSI5 CRC-3 (x^3 + x + 1, seed 010) as a shift register stepped per
// data bit, least significant bit first.
inline uint32_t crc3(uint32_t data, int bits) {
    uint32_t r0 = 0, r1 = 1, r2 = 0; // 010
    for (int i = 0; i < bits; ++i) {
        const uint32_t fb = r2 ^ ((data >> i) & 1);
        r2 = r1;
        r1 = r0 ^ fb;
        r0 = fb;
    }
    return (r2 << 2) | (r1 << 1) | r0;
}

class Line {
public:
    Line(double bitSamples, bool inverted = false) : m_bit(bitSamples), m_inverted(inverted) {
        m_idle = m_inverted ? 1 : 0; // the first half of a start bit: no edge at the frame's start
        m_levels[0] = m_idle;
    }
    double t = 1000;

    Line& bit(int v) {
        const int sent = v ^ (m_inverted ? 1 : 0);
        m_levels[int64_t(t)] = sent;
        m_levels[int64_t(t + m_bit / 2)] = 1 - sent;
        t += m_bit;
        m_levels[int64_t(t)] = m_idle;
        return *this;
    }
    // Two start bits 0, `dataBits` data bits LSB first, then the check bits (first highest).
    Line& frame(uint32_t data, int dataBits, uint32_t check, int checkBits, uint32_t start = 0) {
        frameStarts.push_back(t);
        bit((start >> 1) & 1).bit(start & 1);
        for (int i = 0; i < dataBits; ++i)
            bit((data >> i) & 1);
        for (int i = checkBits - 1; i >= 0; --i)
            bit((check >> i) & 1);
        return *this;
    }
    Line& gap(double bits) {
        t += bits * m_bit;
        return *this;
    }
    // Channel 1 toggling every `every` samples over [from, to).
    void neighbour(double from, double to, double every) {
        for (double x = from; x < to; x += every)
            m_neighbour.push_back(int64_t(x));
    }

    void install(bool idleHigh = false, double tailBits = 10) const {
        std::map<int64_t, uint64_t> levels;
        for (const auto& [p, l] : m_levels)
            levels[p] = uint64_t(l ^ (idleHigh ? 1 : 0));
        // Merge channel 1 in: level at each point is the last set value of each channel.
        std::map<int64_t, int> n;
        int toggle = 0;
        for (int64_t p : m_neighbour)
            n[p] = toggle ^= 1;
        std::map<int64_t, uint64_t> both;
        uint64_t c0 = levels.begin()->second, c1 = 0;
        auto i0 = levels.begin();
        auto i1 = n.begin();
        while (i0 != levels.end() || i1 != n.end()) {
            const int64_t p =
                i1 == n.end() || (i0 != levels.end() && i0->first <= i1->first) ? i0->first : i1->first;
            if (i0 != levels.end() && i0->first == p)
                c0 = (i0++)->second;
            if (i1 != n.end() && i1->first == p)
                c1 = uint64_t((i1++)->second);
            both[p] = c0 | (c1 << 1);
        }
        auto& cap = fakehost::capture();
        cap.changes.clear();
        for (const auto& [p, l] : both) {
            if (!cap.changes.empty() && cap.changes.back().levels == l)
                continue;
            cap.changes.push_back({p, l});
        }
        cap.tail = int64_t(t + tailBits * m_bit);
    }

    std::vector<double> frameStarts;

private:
    double m_bit;
    bool m_inverted;
    int m_idle;
    std::map<int64_t, int> m_levels;
    std::vector<int64_t> m_neighbour;
};

} // namespace psi5test
