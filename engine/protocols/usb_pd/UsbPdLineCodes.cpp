/*
 * Holds the ordered sets and the two tables between nibbles and line symbols, which are inverses
 * and must change together, and matches received K-codes against the sets.
 */
#include "engine/protocols/usb_pd/UsbPdLineCodes.h"

namespace usb_pd {

const uint8_t kOrderedSets[kOrderedSetKinds][4] = {
    {kSync1, kSync1, kSync1, kSync2}, {kSync1, kSync1, kSync3, kSync3}, {kSync1, kSync3, kSync1, kSync3},
    {kSync1, kRst2, kRst2, kSync3},   {kSync1, kRst2, kSync3, kSync2},  {kRst1, kRst1, kRst1, kRst2},
    {kRst1, kSync1, kRst1, kSync3}};

const uint8_t kSymbolOfNibble[16] = {0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F,
                                     0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D};

const uint8_t kNibbleOfSymbol[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1, 0x4,
                                     0x5,  0xFF, 0xFF, 0x6,  0x7,  0xFF, 0xFF, 0x8,  0x9,  0x2, 0x3,
                                     0xA,  0xB,  0xFF, 0xFF, 0xC,  0xD,  0xE,  0xF,  0x0,  0xFF};

uint32_t classifyOrderedSet(const uint8_t r[4]) {
    for (int k = 0; k < kOrderedSetKinds; ++k) {
        const uint8_t* s = kOrderedSets[k];
        const int off = (r[0] != s[0]) + (r[1] != s[1]) + (r[2] != s[2]) + (r[3] != s[3]);
        // One wrong symbol is tolerated. Sets may differ in only two places, so kSync1, kSync1,
        // kSync1, kSync3 is one off from kinds 0, 1 and 2; the lowest kind wins.
        if (off <= 1)
            return uint32_t(k);
    }
    return kNoOrderedSet;
}

} // namespace usb_pd
