#pragma once
// Item codes of the PECI decoder that the tests build: a write or read byte
// with its index and field or command.
#include <cstdint>

inline uint32_t WB(uint32_t j, uint32_t field, uint32_t b) {
    return 0xB0000000u | j << 16 | field << 8 | b;
}
inline uint32_t RB(uint32_t y, uint32_t command, uint32_t b) {
    return 0xA0000000u | y << 16 | command << 8 | b;
}
