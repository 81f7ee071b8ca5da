#pragma once
// CXPI lines built bit by bit for the tests: pulse-width (a dominant quarter
// bit for 1, three quarters for 0) or NRZ coding, optionally inverted, placed
// as channel 0 of the fake host's capture. CRCs are computed here bit by bit
// (input bit against the register's top bit), apart from the decoder's form.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cxpitest {

// MSB-first CRC without reflection, one message bit at a time.
inline uint32_t crcBits(const std::vector<uint8_t>& bytes, int width, uint32_t poly, uint32_t init,
                        uint32_t xorOut) {
    const uint32_t top = 1u << (width - 1);
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    uint32_t reg = init & mask;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) {
            const bool in = (b >> i) & 1;
            const bool out = (reg & top) != 0;
            reg = (reg << 1) & mask;
            if (in != out)
                reg ^= poly;
        }
    return (reg ^ xorOut) & mask;
}

struct Crc8 {
    uint32_t poly, init, xorOut;
};
constexpr Crc8 kCrc8[5] = {{0x2F, 0xFF, 0x00}, {0x1D, 0xFF, 0xFF}, {0x07, 0, 0}, {0x31, 0, 0}, {0x4D, 0, 0}};

inline uint8_t withParity(uint8_t id) {
    int ones = 0;
    for (int i = 0; i < 7; ++i)
        ones += (id >> i) & 1;
    return uint8_t((id & 0x7F) | ((ones & 1) ? 0 : 0x80));
}

// A frame's bytes: identifier (parity added), frame information, [extended
// DLC], data, CRC (8-bit choice c8, or CRC-16 with init16 when extended).
inline std::vector<uint8_t> frame(uint8_t id, int ct, const std::vector<uint8_t>& data, int c8 = 0,
                                  bool extended = false, uint32_t init16 = 0, int nm = 0) {
    std::vector<uint8_t> b{withParity(id)};
    const int dlc = extended ? 15 : int(data.size());
    b.push_back(uint8_t(dlc | (nm << 4) | (ct << 6)));
    if (extended)
        b.push_back(uint8_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (extended) {
        const uint32_t crc = crcBits(b, 16, 0x1021, init16, 0);
        b.push_back(uint8_t(crc >> 8));
        b.push_back(uint8_t(crc));
    } else {
        b.push_back(uint8_t(crcBits(b, 8, kCrc8[c8].poly, kCrc8[c8].init, kCrc8[c8].xorOut)));
    }
    return b;
}

class Line {
public:
    Line(double bitSamples, bool pwm) : m_bit(bitSamples), m_pwm(pwm) {}
    double t = 1000; // where the next byte or gap starts

    Line& dominant(double from, double length) {
        m_edges[int64_t(from)] = 0;
        m_edges[int64_t(from + length)] = 1;
        return *this;
    }
    Line& gap(double bits) {
        t += bits * m_bit;
        return *this;
    }
    Line& pulse(double bits) {
        dominant(t, bits * m_bit);
        t += bits * m_bit;
        return *this;
    }
    // One byte: start bit, eight data bits LSB first, stop bit (dominant when badStop).
    Line& byte(uint8_t v, bool badStop = false) {
        for (int i = 0; i < 10; ++i) {
            const int bit = i == 0 ? 0 : i == 9 ? (badStop ? 0 : 1) : (v >> (i - 1)) & 1;
            const double at = t + i * m_bit;
            if (m_pwm)
                dominant(at, (bit ? 0.25 : 0.75) * m_bit);
            else if (!bit)
                dominant(at, m_bit);
        }
        t += 10 * m_bit;
        return *this;
    }
    Line& bytes(const std::vector<uint8_t>& v, double gapBits = 1) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                gap(gapBits);
            byte(v[i]);
        }
        return *this;
    }

    // Channel 0 of the fake host's capture (physical level = logical level,
    // or its inverse), ending `tailBits` after the last byte.
    void install(bool inverted = false, double tailBits = 30) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        int last = -1;
        int level = 1;
        std::map<int64_t, int> merged;
        merged[0] = 1;
        for (const auto& [p, l] : m_edges)
            merged[p] = l; // a later start at an end position keeps the line dominant
        for (const auto& [p, l] : merged) {
            level = l;
            if (level == last)
                continue;
            last = level;
            cap.changes.push_back({p, uint64_t(inverted ? 1 - level : level)});
        }
        cap.tail = int64_t(t + tailBits * m_bit);
    }

private:
    double m_bit;
    bool m_pwm;
    std::map<int64_t, int> m_edges;
};

} // namespace cxpitest
