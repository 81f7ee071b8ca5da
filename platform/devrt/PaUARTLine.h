#pragma once
// Device words of characters on a simulated serial line, shared by the
// generators of the serial-line protocols (UART, Modbus): each word follows
// a time word carrying the ticks since the previous one, and a character's
// word comes at the end of its frame, framed as the set-up asks.
#include "PaWordGenerators.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vqsim {

struct UartLineWords {
    UartLineWords() = default;
    UartLineWords(const UartLineWords&) = delete; // the line writes into words
    UartLineWords& operator=(const UartLineWords&) = delete;

    uint64_t frameTicks = 100; // one character, start to stop bit
    uint32_t dataMask = 0xFF;
    std::vector<uint32_t> words;
    PaTimedWords line{&words};

    void word(uint64_t tick, uint32_t bits) { line.word(tick, bits); }

    // The frame length and data mask of the set-up's framing bytes (111-119
    // of the serial set-up); 9600 baud 8N1 without a set-up.
    void configure(const PaGenContext& context) {
        uint64_t samplesPerBit = std::max<uint64_t>(1, context.sampleRate / 9600);
        int dataBits = 8, parityBits = 0, stopHalves = 2;
        const std::vector<uint8_t>& s = context.setupBlock;
        if (s.size() >= 130) {
            // Bytes 111-113 hold the low bits of the samples per bit, bytes
            // 114-116 the count halved (byte 117 is the data-bits code).
            const uint32_t half = uint32_t(s[114]) | uint32_t(s[115]) << 8 | uint32_t(s[116]) << 16;
            samplesPerBit = std::max<uint64_t>(1, (uint64_t(half) << 1) | (s[111] & 1u));
            dataBits = std::min(16, s[117] + 4);
            parityBits = s[118] ? 1 : 0;
            stopHalves = 2 + std::min<int>(s[119], 7);
        }
        // Start bit, data, parity and stop bits, in half bits.
        frameTicks = samplesPerBit * uint64_t(2 * (1 + dataBits + parityBits) + stopHalves) / 2;
        dataMask = (1u << dataBits) - 1;
    }
};

} // namespace vqsim
