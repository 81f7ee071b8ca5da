#pragma once
// The 8b/10b code-group table: the twelve special code-groups, then the 256
// data code-groups in byte order, each with its forms for negative and
// positive running disparity (first transmitted bit a as bit 9).
#include <cstdint>

namespace enc8b10b {

struct CodeRow {
    char name[8]; // "K28.5", "D21.5"
    uint8_t byte;
    uint16_t negative;
    uint16_t positive;
};

constexpr int kKRows = 12;
constexpr int kDRows = 256;
constexpr int kRows = kKRows + kDRows;

// Row 0..11: K28.0 .. K28.7, K23.7, K27.7, K29.7, K30.7; row 12 + b: D code of byte b.
const CodeRow& codeRow(int row);

// What a 10-bit symbol is, in the decoder's order of comparison: a special
// code-group first (either form), then a data code-group (its negative form
// before its positive one), else none.
struct SymbolClass {
    enum : uint8_t { kNone = 0, kSpecial = 1, kDataNegative = 2, kDataPositive = 3 } kind;
    uint8_t index; // the K row, or the byte
};
SymbolClass classify(uint32_t symbol);

// The ten bits in the other order.
uint32_t reverse10(uint32_t symbol);

} // namespace enc8b10b
