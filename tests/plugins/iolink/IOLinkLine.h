#pragma once
// IO-Link C/Q traffic built for the tests: UART characters of 8 data bits,
// even parity and one stop bit (start bit low, idle high), a master message
// of back-to-back characters, the device reply after a response gap, the
// next M-sequence after a longer gap; placed as channel 0 of the fake host's
// capture. The M-sequence builder fills in both IO-Link checksums.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <map>
#include <vector>

namespace iolinktest {

// The IO-Link checksum: 0x52 xor the octets, the eight bits folded to six.
inline uint8_t check6(const std::vector<uint8_t>& octets) {
    uint32_t c = 0x52;
    for (uint8_t o : octets)
        c ^= o;
    uint8_t r = 0;
    // Pairs (7,5,3,1), (6,4,2,0), then (7,6), (5,4), (3,2), (1,0).
    const int groups[6][4] = {{7, 5, 3, 1},   {6, 4, 2, 0},   {7, 6, -1, -1},
                              {5, 4, -1, -1}, {3, 2, -1, -1}, {1, 0, -1, -1}};
    for (int g = 0; g < 6; ++g) {
        uint32_t b = 0;
        for (int k : groups[g])
            if (k >= 0)
                b ^= (c >> k) & 1;
        r = uint8_t(r | b << (5 - g));
    }
    return r;
}

class Line {
public:
    explicit Line(double bitSamples) : m_bit(bitSamples) { m_levels[0] = 1; }
    double t = 10000;
    std::vector<int64_t> starts; // of every character

    // One character; `parityError` sends the wrong parity bit, `stopLow` a low stop bit.
    Line& ch(uint8_t v, bool parityError = false, bool stopLow = false) {
        starts.push_back(int64_t(t));
        int ones = 0;
        level(0);
        for (int i = 0; i < 8; ++i) {
            const int b = (v >> i) & 1;
            ones += b;
            level(b);
        }
        level((ones & 1) ^ (parityError ? 1 : 0));
        level(stopLow ? 0 : 1);
        m_levels[int64_t(t)] = 1;
        return *this;
    }
    Line& chars(const std::vector<uint8_t>& v, double gapBits = 0) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                gap(gapBits);
            ch(v[i]);
        }
        return *this;
    }
    Line& gap(double bits) {
        t += bits * m_bit;
        return *this;
    }
    // A low level held for `bits`.
    Line& low(double bits) {
        m_levels[int64_t(t)] = 0;
        t += bits * m_bit;
        m_levels[int64_t(t)] = 1;
        return *this;
    }
    // An M-sequence: MC, CKT of `type` (checksum filled in), the master's
    // data; after `responseGap` bits the device's data and CKS (with the
    // event and invalid flags); then `nextGap` bits of idle. `device` null:
    // no reply at all. `badCkt`/`badCks` send a wrong checksum.
    Line& mseq(uint8_t mc, int type, const std::vector<uint8_t>& masterData,
               const std::vector<uint8_t>* device, uint8_t cksFlags = 0, bool badCkt = false,
               bool badCks = false, double responseGap = 20, double nextGap = 40) {
        std::vector<uint8_t> m = {mc, uint8_t(type << 6)};
        m.insert(m.end(), masterData.begin(), masterData.end());
        m[1] = uint8_t(type << 6 | ((check6(m) ^ (badCkt ? 1 : 0)) & 63));
        chars(m);
        if (device) {
            std::vector<uint8_t> d = *device;
            d.push_back(cksFlags);
            d.back() = uint8_t(cksFlags | ((check6(d) ^ (badCks ? 1 : 0)) & 63));
            gap(responseGap).chars(d);
        }
        return gap(nextGap);
    }

    void install(double tailBits = 40) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        for (const auto& [p, l] : m_levels) {
            if (!cap.changes.empty() && cap.changes.back().levels == uint64_t(l))
                continue;
            cap.changes.push_back({p, uint64_t(l)});
        }
        cap.tail = int64_t(t + tailBits * m_bit);
    }
    // Ends the capture at `at`.
    void installUntil(int64_t at) const {
        install();
        fakehost::capture().tail = at;
    }

private:
    void level(int v) {
        m_levels[int64_t(t)] = v;
        t += m_bit;
    }
    double m_bit;
    std::map<int64_t, int> m_levels;
};

} // namespace iolinktest
