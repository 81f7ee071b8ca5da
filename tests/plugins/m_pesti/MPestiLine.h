#pragma once
// M-PESTI line traffic built for the tests at 10 MHz: bytes as 250000-baud
// frames (start bit low, 8 data bits LSB first, odd parity, one stop bit,
// idle high), initiator breaks and other lows given in microseconds, placed
// as channel 0 of the fake host's capture.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mpestitest {

constexpr int64_t kRate = 10000000;
constexpr double kBit = 39.936; // samples, as the decoder times 250000 baud

// CRC-8, polynomial 0x07, initial 0, MSB first.
inline uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint8_t c = 0;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = uint8_t(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
    }
    return c;
}

class Line {
public:
    Line() { m_levels[0] = 1; }
    double t = 1000;
    std::vector<int64_t> starts; // of every byte, and of every low

    Line& byte(uint8_t v, bool parityError = false) {
        starts.push_back(int64_t(t));
        int ones = 0;
        level(0);
        for (int i = 0; i < 8; ++i) {
            const int b = (v >> i) & 1;
            ones += b;
            level(b);
        }
        level(((ones & 1) ^ 1) ^ (parityError ? 1 : 0));
        level(1);
        return *this;
    }
    Line& bytes(const std::vector<uint8_t>& v) {
        for (uint8_t b : v)
            byte(b).gap(1);
        return *this;
    }
    Line& gap(double bits) {
        t += bits * kBit;
        m_levels[int64_t(t)] = 1;
        return *this;
    }
    // A low level of `us` microseconds, then two bits of idle.
    Line& low(double us) {
        starts.push_back(int64_t(t));
        m_levels[int64_t(t)] = 0;
        t += us * kRate / 1e6;
        m_levels[int64_t(t)] = 1;
        return gap(2);
    }
    void install(double tailBits = 40) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        for (const auto& [p, l] : m_levels) {
            if (!cap.changes.empty() && cap.changes.back().levels == uint64_t(l))
                continue;
            cap.changes.push_back({p, uint64_t(l)});
        }
        cap.tail = int64_t(t + tailBits * kBit);
    }

private:
    void level(int v) {
        m_levels[int64_t(t)] = v;
        t += kBit;
    }
    std::map<int64_t, int> m_levels;
};

// A discovery response after its request command 0x00: the 12 header bytes
// (payload size field `sizeField`, endpoint count `endpoints`, virtual-wire
// counts `vw`), 5 bytes per endpoint, two destination-wire bytes, padding up
// to the payload size and the CRC (or a wrong one).
inline std::vector<uint8_t> discovery(int sizeField, int endpoints, uint8_t vw = 0x11, bool badCrc = false,
                                      int deviceClass = 0) {
    std::vector<uint8_t> b = {0x00,
                              0x01,
                              uint8_t(deviceClass),
                              uint8_t(sizeField),
                              vw,
                              0x12,
                              0x34,
                              0x80,
                              0x86,
                              0x01,
                              0x20,
                              uint8_t(endpoints),
                              0x00};
    for (int e = 0; e < endpoints; ++e)
        b.insert(b.end(), {0xE6, 0x21, 0x83, 0x10, 0x25});
    b.insert(b.end(), {0xF5, 0x81});
    while (int(b.size()) - 1 < 8 * sizeField - 1)
        b.push_back(0xAA);
    b.push_back(uint8_t(crc8(b) ^ (badCrc ? 1 : 0)));
    return b;
}

} // namespace mpestitest
