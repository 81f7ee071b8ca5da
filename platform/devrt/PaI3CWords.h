#pragma once
// Builder of the simulated instrument's I3C device words: bus conditions,
// SDR bytes with their ACK or T-bit, and HDR words in the parts the I3C
// decoder reads, each protocol word after a time word with the ticks since
// the previous one. The MCTP generator builds its traffic with it.
//
// Protocol word: bit 0 ACK/NACK or T-bit (in HDR the preamble or parity
// bit of the part), bits 1-8 the byte, 9 STOP, 10 repeated START, 11 START,
// 12 byte valid, 13-16 the instrument's event code.
#include "PaWordGenerators.h"

#include <cstdint>
#include <vector>

namespace vqsim {

class PaI3CWordBuilder {
public:
    explicit PaI3CWordBuilder(uint64_t sampleRate) : m_rate(sampleRate) {}
    PaI3CWordBuilder(const PaI3CWordBuilder&) = delete;
    PaI3CWordBuilder& operator=(const PaI3CWordBuilder&) = delete;

    void start(uint64_t atNs);
    void restart();
    void stop();
    // A byte with the given bit 0 and event code.
    void rawByte(int byte, int bit0, int event = 0);
    // An address byte: 7-bit address, R/W, acknowledged or not.
    void address(int address7, bool read, bool ack = true) {
        rawByte(address7 << 1 | (read ? 1 : 0), ack ? 0 : 1);
    }
    // A written SDR byte (CCC or data) with its odd-parity T-bit.
    void writeByte(int byte, int event = 0) { rawByte(byte, oddParityBit(byte), event); }
    // A read byte; the T-bit is 1 while the target has more to send.
    void readByte(int byte, bool more) { rawByte(byte, more ? 1 : 0); }
    // One HDR-DDR word: high byte and low byte with the 2-bit preamble, then
    // the parity part. The words since hdrBegin() feed the CRC.
    void ddrWord(uint16_t word, int preamble);
    void ddrCommand(uint16_t word) { ddrWord(word, 1); }
    void ddrData(uint16_t word) { ddrWord(word, 2); }
    // The CRC word over the words since hdrBegin(), preamble 01.
    void ddrCrc();
    // One HDR-TSP word as three parts: high byte, low byte, parity part.
    void tspWord(uint16_t word);
    // Two parts that the decoder takes as the CRC word when STOP follows.
    void tspCrc(int crc);
    void hdrBegin() { m_crc = 0x1F; }

    static int oddParityBit(int byte);
    static bool ddrParity(uint16_t word, int* high, int* low);
    static int crc5(int crc, uint16_t word);

    std::vector<uint32_t>& words() { return m_words; }
    // A generator's state for the words build() lays out at the capture's
    // rate; null at a rate of 0.
    static void* sceneState(const PaGenContext& context, void (*build)(PaI3CWordBuilder&));

private:
    void word(uint32_t bits);
    uint64_t ticksAt(uint64_t ns) const { return ns * m_rate / 1000000000ull; }

    uint64_t m_rate;
    uint64_t m_nowNs = 0;
    int m_crc = 0x1F;
    std::vector<uint32_t> m_words;
    PaTimedWords m_line{&m_words};
};

} // namespace vqsim
