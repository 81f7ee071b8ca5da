#pragma once
// An IST line generator for the tests: Manchester frames laid out from the
// coding rules (a 1 is high then low, a 0 low then high, most significant bit
// first) on channel 0 of the fake host's capture. Debian's sigrok-cli has no
// IST or Manchester decoder to make them; the CRC values come from a python3
// reference (tests/plugins/ist/ist_crc3.py).
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace isttest {

struct Frame {
    bool read = false;
    uint32_t address = 0, data = 0, crc = 0;
    uint32_t dummy = 0; // the two dummy bits of a read
};

// The frame's bits in wire order.
inline std::vector<int> frameBits(const Frame& f) {
    std::vector<int> b = {1, 1, int(f.read)};
    auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            b.push_back(int((v >> i) & 1));
    };
    put(f.address, 7);
    if (f.read)
        put(f.dummy, 2);
    put(f.data, 8);
    put(f.crc, 3);
    return b;
}

class Line {
public:
    // `half` samples a half-bit; the line rests at `idleLevel`.
    explicit Line(int64_t half, int idleLevel = 0) : m_half(half), m_idle(idleLevel), m_level(idleLevel) {
        m_changes.push_back({0, uint64_t(idleLevel)});
    }
    int64_t now() const { return m_t; }
    int64_t half() const { return m_half; }
    // The half-bit of the bits laid out from here on.
    Line& setHalf(int64_t half) {
        m_half = half;
        return *this;
    }

    // `samples` of `level`.
    Line& hold(int level, int64_t samples) {
        if (level != m_level) {
            if (m_changes.back().position == m_t)
                m_changes.back().levels = uint64_t(level);
            else
                m_changes.push_back({m_t, uint64_t(level)});
            m_level = level;
        }
        m_t += samples;
        return *this;
    }
    Line& rest(int64_t samples) { return hold(m_idle, samples); }
    // One bit: 0 or 1 as coded, 2 a violation (both halves high). `jitter`
    // moves the middle edge by that many samples.
    Line& bit(int b, int64_t jitter = 0) {
        const int first = b == 2 ? 1 : b;
        const int second = b == 2 ? 1 : 1 - b;
        hold(first, m_half + jitter);
        return hold(second, m_half - jitter);
    }
    // Bits, their start positions kept in `starts`; `jitter[i % size]` per bit.
    Line& bits(const std::vector<int>& bs, const std::vector<int64_t>& jitter = {}) {
        for (size_t i = 0; i < bs.size(); ++i) {
            starts.push_back(m_t);
            bit(bs[i], jitter.empty() ? 0 : jitter[i % jitter.size()]);
        }
        return *this;
    }
    Line& frame(const Frame& f, const std::vector<int64_t>& jitter = {}) {
        return bits(frameBits(f), jitter);
    }
    void install(int64_t tail) const {
        fakehost::capture().changes = m_changes;
        fakehost::capture().tail = tail;
    }

    // The position of the last level change (where the idle after a frame begins).
    int64_t lastChange() const { return m_changes.back().position; }

    std::vector<int64_t> starts; // where each bit begins

private:
    int64_t m_half;
    int m_idle;
    int m_level;
    int64_t m_t = 0;
    std::vector<fakehost::Change> m_changes;
};

} // namespace isttest
