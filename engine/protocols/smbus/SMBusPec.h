#pragma once
// The SMBus Packet Error Code (CRC-8, x^8 + x^2 + x + 1, register 0, no
// reflection), shared by the PA SMBus family and the decoder plug-ins over
// SMBus (PMBus, MCTP): plain C++, no Qt.
#include <cstdint>

struct SMBusCrc8Table {
    uint8_t t[256];
};

constexpr SMBusCrc8Table makeSMBusCrc8Table() {
    SMBusCrc8Table table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t c = uint8_t(i);
        for (int k = 0; k < 8; ++k)
            c = uint8_t((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
        table.t[i] = c;
    }
    return table;
}

// Built by the compiler, so the decoders' per-byte step is one look-up.
inline constexpr SMBusCrc8Table kSMBusCrc8 = makeSMBusCrc8Table();

// The code continued from crc over one more byte.
inline uint8_t smbusPecStep(uint8_t crc, uint8_t byte) {
    return kSMBusCrc8.t[crc ^ byte];
}
