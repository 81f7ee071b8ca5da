#pragma once
// The HDR-DDR part of the I3C benchmark traffic, shared by the bus-walk
// benchmarks: after ENTHDR0, a write command word (0x0024) and one to eight
// random data words, each behind its preamble with its two parity bits, then
// the CRC-5 word. `ddr(value, bits)` puts out one bit per SCL edge, most
// significant first.
#include "plugins/mctp/cVqI3CAnalysis.h"

#include <cstdint>

namespace benchi3c {

template <typename Rng, typename Ddr> void ddrWriteWords(Rng& rng, Ddr&& ddr) {
    uint32_t crc = 0x1F;
    const int words = 1 + int(rng() % 8);
    for (int w = 0; w <= words; ++w) {
        const uint32_t word = w ? (rng() & 0xFFFF) : 0x0024;
        const uint32_t pa1 = __builtin_popcount(word & 0xAAAA) & 1;
        const uint32_t pa0 = (__builtin_popcount(word & 0x5555) & 1) ^ 1;
        ddr(w == 0 ? 1 : w == 1 ? 2 : 3, 2);
        ddr(word << 2 | pa1 << 1 | pa0, 18);
        crc = i3c::crc5Update(crc, word);
    }
    ddr(1, 2);
    ddr(0x300 | crc << 1, 10);
}

} // namespace benchi3c
