#pragma once
// The D-PHY lines of the MIPI DSI and CSI benchmarks, one sample a unit:
// Dp is bit 0, Dn bit 1, the HS clock bit 2, lanes D0..D3 bits 3..6.
#include "DecodeBenchHost.h"

#include <cstdint>
#include <vector>

namespace dphybench {

struct Writer {
    benchhost::ChangeCapture& c;
    int64_t t = 0;
    uint8_t hs = 0;
    void lp(int s, int64_t len = 10) {
        c.set(t, uint8_t(hs | (s >> 1) | (s & 1) << 1));
        t += len;
    }
    void byte(uint8_t b) { // escape-mode data, least significant bit first
        for (int i = 0; i < 8; ++i) {
            lp(b >> i & 1 ? 2 : 1);
            lp(0);
        }
    }
    // One HS burst from LP-11: the request, the leader and sync byte on every
    // lane, `bytes` spread over the lanes (byte k on lane k % lanes, each
    // least significant bit first, the lanes' data changing half a clock
    // period before the edge that samples it), four trailer bits and Stop.
    void hsBurst(int lanes, const std::vector<uint8_t>& bytes) {
        const uint8_t all = uint8_t((1u << lanes) - 1);
        int clock = 0;
        auto bit = [&](uint8_t levels) {
            c.set(t, uint8_t(clock << 2 | levels << 3));
            t += 2;
            clock ^= 1;
            c.set(t, uint8_t(clock << 2 | levels << 3));
            t += 2;
        };
        lp(3, 40);
        lp(1);
        lp(0);
        for (int i = 0; i < 8; ++i)
            bit(0);
        for (int i = 0; i < 8; ++i)
            bit(0xB8 >> i & 1 ? all : 0);
        for (size_t k = 0; k < bytes.size(); k += size_t(lanes))
            for (int i = 0; i < 8; ++i) {
                uint8_t levels = 0;
                for (int j = 0; j < lanes && k + size_t(j) < bytes.size(); ++j)
                    levels |= uint8_t((bytes[k + size_t(j)] >> i & 1) << j);
                bit(levels);
            }
        for (int i = 0; i < 4; ++i)
            bit(all);
        c.set(t, 3);
        t += 40;
    }
};

} // namespace dphybench
