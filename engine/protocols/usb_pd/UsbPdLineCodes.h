#pragma once
// USB PD's 4b5b line code as the plug-in's decode of the CC line and the PA
// module's decode of the instrument's symbol words both read it: the K-codes,
// the ordered sets they make, and the data symbols of the nibbles.
#include <cstdint>

namespace usb_pd {

// K-codes as 5-bit symbols, the first bit on the line as bit 0.
enum : uint8_t { kSync1 = 0x18, kSync2 = 0x11, kSync3 = 0x06, kRst1 = 0x07, kRst2 = 0x19, kEop = 0x0D };

// Ordered-set kinds.
enum : uint32_t {
    kSop = 0,
    kSopPrime = 1,
    kSopDoublePrime = 2,
    kSopPrimeDebug = 3,
    kSopDoublePrimeDebug = 4,
    kHardReset = 5,
    kCableReset = 6,
    kNoOrderedSet = 7,
};
constexpr int kOrderedSetKinds = 7;

extern const uint8_t kOrderedSets[kOrderedSetKinds][4];
// The line symbol of each nibble, and the nibble of each 5-bit symbol (0xFF
// for a symbol that is no data symbol).
extern const uint8_t kSymbolOfNibble[16];
extern const uint8_t kNibbleOfSymbol[32];

// The kind of four received K-codes: the first ordered set that at least
// three of them match in place, or kNoOrderedSet.
uint32_t classifyOrderedSet(const uint8_t symbols[4]);

} // namespace usb_pd
