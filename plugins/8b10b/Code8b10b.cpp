#include "plugins/8b10b/Code8b10b.h"

#include <cstdio>

namespace enc8b10b {

namespace {

// abcdei of the 5b/6b sub-block for running disparity - and +.
const uint8_t k6bNegative[32] = {0x27, 0x1D, 0x2D, 0x31, 0x35, 0x29, 0x19, 0x38, 0x39, 0x25, 0x15,
                                 0x34, 0x0D, 0x2C, 0x1C, 0x17, 0x1B, 0x23, 0x13, 0x32, 0x0B, 0x2A,
                                 0x1A, 0x3A, 0x33, 0x26, 0x16, 0x36, 0x0E, 0x2E, 0x1E, 0x2B};
const uint8_t k6bPositive[32] = {0x18, 0x22, 0x12, 0x31, 0x0A, 0x29, 0x19, 0x07, 0x06, 0x25, 0x15,
                                 0x34, 0x0D, 0x2C, 0x1C, 0x28, 0x24, 0x23, 0x13, 0x32, 0x0B, 0x2A,
                                 0x1A, 0x05, 0x0C, 0x26, 0x16, 0x09, 0x0E, 0x11, 0x21, 0x14};
// fghj of the 3b/4b sub-block for running disparity - and +; 7 is the primary form.
const uint8_t k4bNegative[8] = {0xB, 0x9, 0x5, 0xC, 0xD, 0xA, 0x6, 0xE};
const uint8_t k4bPositive[8] = {0x4, 0x9, 0x5, 0x3, 0x2, 0xA, 0x6, 0x1};

int ones(uint32_t v) {
    return __builtin_popcount(v);
}

// The code-group of data byte b sent at running disparity `positive`.
uint16_t dataForm(int b, bool positive) {
    const int x = b & 31, y = b >> 5;
    const uint32_t six = positive ? k6bPositive[x] : k6bNegative[x];
    // An unbalanced sub-block turns the disparity.
    const bool after = ones(six) == 3 ? positive : !positive;
    uint32_t four = after ? k4bPositive[y] : k4bNegative[y];
    if (y == 7 && ((!after && (x == 17 || x == 18 || x == 20)) || (after && (x == 11 || x == 13 || x == 14))))
        four = after ? 0x8 : 0x7; // the alternate form avoids a run of five
    return uint16_t(six << 4 | four);
}

struct Table {
    CodeRow rows[kRows];
    SymbolClass classes[1024];
    Table() {
        // K28.0..K28.7, K23.7, K27.7, K29.7, K30.7: positive form = the negative one inverted.
        static const uint16_t kSpecial[kKRows] = {0x0F4, 0x0F9, 0x0F5, 0x0F3, 0x0F2, 0x0FA,
                                                  0x0F6, 0x0F8, 0x3A8, 0x368, 0x2E8, 0x1E8};
        static const uint8_t kSpecialByte[kKRows] = {0x1C, 0x3C, 0x5C, 0x7C, 0x9C, 0xBC,
                                                     0xDC, 0xFC, 0xF7, 0xFB, 0xFD, 0xFE};
        for (int r = 0; r < kKRows; ++r) {
            CodeRow& row = rows[r];
            snprintf(row.name, sizeof row.name, "K%d.%d", kSpecialByte[r] & 31, kSpecialByte[r] >> 5);
            row.byte = kSpecialByte[r];
            row.negative = kSpecial[r];
            row.positive = uint16_t(~kSpecial[r] & 0x3FF);
        }
        for (int b = 0; b < kDRows; ++b) {
            CodeRow& row = rows[kKRows + b];
            snprintf(row.name, sizeof row.name, "D%d.%d", b & 31, b >> 5);
            row.byte = uint8_t(b);
            row.negative = dataForm(b, false);
            row.positive = dataForm(b, true);
        }
        // The first match in the order of the comparisons wins.
        for (SymbolClass& c : classes)
            c = {SymbolClass::kNone, 0};
        const auto put = [this](uint32_t s, decltype(SymbolClass::kind) kind, int index) {
            if (classes[s].kind == SymbolClass::kNone)
                classes[s] = {kind, uint8_t(index)};
        };
        for (int r = 0; r < kKRows; ++r) {
            put(rows[r].negative, SymbolClass::kSpecial, r);
            put(rows[r].positive, SymbolClass::kSpecial, r);
        }
        for (int b = 0; b < kDRows; ++b) {
            put(rows[kKRows + b].negative, SymbolClass::kDataNegative, b);
            put(rows[kKRows + b].positive, SymbolClass::kDataPositive, b);
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

const CodeRow& codeRow(int row) {
    return table().rows[row >= 0 && row < kRows ? row : 0];
}

SymbolClass classify(uint32_t symbol) {
    return table().classes[symbol & 0x3FF];
}

uint32_t reverse10(uint32_t symbol) {
    uint32_t r = 0;
    for (int i = 0; i < 10; ++i)
        r |= ((symbol >> i) & 1u) << (9 - i);
    return r;
}

} // namespace enc8b10b
