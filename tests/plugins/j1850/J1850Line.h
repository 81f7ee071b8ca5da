#pragma once
// A J1850 line generator for the tests: VPW and PWM waveforms laid out from
// the coding rules on channel 0 of the fake host's capture (Debian's
// sigrok-cli has no J1850 decoder to make them), at 10 samples a microsecond.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace j1850test {

constexpr int64_t kRate = 10000000; // 10 MHz
constexpr int64_t kPerUs = 10;

// The SAE J1850 CRC-8 over bytes, most significant bit first (polynomial
// 0x1D, start 0xFF, complemented).
inline uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint32_t r = 0xFF;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) {
            const uint32_t top = (r >> 7) & 1u, bit = (b >> i) & 1u;
            r = (r << 1) & 0xFFu;
            if (top != bit)
                r ^= 0x1Du;
        }
    return uint8_t(~r);
}

// The byte whose bits in the other order are `b`.
inline uint8_t reversed(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = uint8_t(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

class Line {
public:
    explicit Line(bool invert = false) : m_invert(invert) {}

    // `samples` of `level` (1 active), merged with the segment before when equal.
    Line& hold(int level, int64_t samples) {
        if (level != m_level) {
            m_edges.push_back({m_t, level});
            m_level = level;
        }
        m_t += samples;
        return *this;
    }
    Line& holdUs(int level, double us) { return hold(level, int64_t(us * kPerUs + 0.5)); }
    int64_t now() const { return m_t; }
    int level() const { return m_level; }

    // ---- VPW: every symbol one pulse, the level alternating ----
    Line& vpwSof() { return holdUs(1, 200); }
    // A data or IFR bit after a symbol of the other level.
    Line& vpwBit(int bit) {
        const int level = m_level ^ 1;
        const bool shortPulse = level == 1 ? bit == 1 : bit == 0;
        return holdUs(level, shortPulse ? 64 : 128);
    }
    // Bytes, each MSB first unless lsbFirst.
    Line& vpwBytes(const std::vector<uint8_t>& bytes, bool lsbFirst = false) {
        for (uint8_t b : bytes)
            for (int i = 0; i < 8; ++i)
                vpwBit(lsbFirst ? (b >> i) & 1 : (b >> (7 - i)) & 1);
        return *this;
    }
    Line& vpwEod() { return holdUs(0, 200); }
    Line& vpwNb(int nb) { return holdUs(1, nb ? 64 : 128); }
    Line& idleUs(double us) { return holdUs(0, us); }

    // ---- PWM: every bit one 24 us period opening with its active phase ----
    Line& pwmPeriod(double activeUs, double periodUs) {
        return holdUs(1, activeUs).holdUs(0, periodUs - activeUs);
    }
    Line& pwmSof() { return pwmPeriod(32, 48); }
    Line& pwmBit(int bit, double periodUs = 24) { return pwmPeriod(bit ? 8 : 16, periodUs); }
    // Bytes MSB first; the last bit's period is `lastUs` (24: more bits follow).
    Line& pwmBytes(const std::vector<uint8_t>& bytes, double lastUs = 24) {
        for (size_t j = 0; j < bytes.size(); ++j)
            for (int i = 7; i >= 0; --i)
                pwmBit((bytes[j] >> i) & 1, j + 1 == bytes.size() && i == 0 ? lastUs : 24);
        return *this;
    }

    // Into the fake host: channel 0, the passive level low (high when inverted).
    void install() const {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        c.changes.push_back({0, uint64_t(m_invert ? 1 : 0)});
        for (const auto& e : m_edges)
            c.changes.push_back({e.first, uint64_t(e.second ^ (m_invert ? 1 : 0))});
        c.tail = m_t;
    }

private:
    bool m_invert;
    int64_t m_t = 0;
    int m_level = 0;
    std::vector<std::pair<int64_t, int>> m_edges;
};

} // namespace j1850test
