#pragma once
// A DALI line generator for the tests: frames laid out from the coding rules
// (idle high, Manchester bits at 1200 bit/s, a 1 rising in the middle of its
// bit, start bit 1, two bit times of high level after a frame) on channel 0
// of the fake host's capture, at 1.2 MHz so that a bit is 1000 samples.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace dalitest {

constexpr int64_t kRate = 1200000;
constexpr int64_t kBit = 1000, kHalf = 500;

class Line {
public:
    // `samples` of `level`, merged with the segment before when equal.
    Line& hold(int level, int64_t samples) {
        if (level != m_level) {
            m_edges.push_back({m_t, level});
            m_level = level;
        }
        m_t += samples;
        return *this;
    }
    Line& idle(int64_t samples) { return hold(1, samples); }
    Line& bit(int b) { return hold(b ? 0 : 1, kHalf).hold(b ? 1 : 0, kHalf); }
    // A frame of `count` bits of `value`, most significant first, after its
    // start bit; the stop bits are the idle that follows.
    Line& frame(uint32_t value, int count) {
        bit(1);
        for (int i = count - 1; i >= 0; --i)
            bit(int((value >> i) & 1u));
        return *this;
    }
    Line& forward16(uint8_t a, uint8_t b) { return frame(uint32_t(a) << 8 | b, 16).idle(2 * kBit); }
    Line& forward24(uint8_t a, uint8_t b, uint8_t c) {
        return frame(uint32_t(a) << 16 | uint32_t(b) << 8 | c, 24).idle(2 * kBit);
    }
    Line& backward(uint8_t a) { return frame(a, 8).idle(2 * kBit); }
    int64_t now() const { return m_t; }

    // Into the fake host: channel 0, high before the first edge; the capture
    // ends at `tail` (the line's end when 0).
    void install(int64_t tail = 0) const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        c.changes.push_back({0, 1});
        for (const auto& e : m_edges)
            if (e.first > 0 && (tail == 0 || e.first <= tail))
                c.changes.push_back({e.first, uint64_t(e.second)});
        c.tail = tail ? tail : m_t;
    }

private:
    int64_t m_t = 0;
    int m_level = 1;
    std::vector<std::pair<int64_t, int>> m_edges;
};

} // namespace dalitest
