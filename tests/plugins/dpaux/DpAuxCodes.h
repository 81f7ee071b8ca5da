#pragma once
// Item codes of the DP AUX decoder that the tests build: a field of a kind
// with its flags (request, I2C over AUX) and value, and the i-th data byte of
// a transaction.
#include <cstdint>

constexpr uint32_t REQ = 1u << 4, I2C = 1u << 8;
inline uint32_t f(uint32_t kind, uint32_t flags, uint32_t value) {
    return kind | flags | value << 12;
}
inline uint32_t byteItem(int i, uint32_t v) {
    return uint32_t(9 + 16 * i) | v << 12;
}
