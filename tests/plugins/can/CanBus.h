#pragma once
// A CAN frame builder for the decoder tests: it lays frames out bit by bit
// (stuffing, fixed stuff bits, CRC, stuff count) on channel 0 of the fake
// host's capture, and records the words a correct decoder writes for them.
#include <cstdint>
#include <string>
#include <vector>

namespace cantest {

// CRC register of a bit sequence (one bit per element), polynomial division
// most significant bit first; `poly` without its x^length term.
uint32_t crc(const std::vector<int>& bits, int length, uint32_t poly, uint32_t init);

struct Frame {
    uint32_t id = 0x123;
    bool ext = false;
    bool rtr = false;
    bool fd = false;
    bool brs = false;
    bool iso = true;
    int dlc = 0;
    std::vector<uint8_t> data; // missing bytes are 0
    int ack = 0;               // the bit in the ACK slot
    int crcFlip = -1;          // CRC bit (from the first sent) to invert
};

struct Word {
    int64_t pos;
    uint32_t word;
    bool operator==(const Word& o) const { return pos == o.pos && word == o.word; }
};

class CanBus {
public:
    // t: nominal bit time, td: data bit time in samples; samplePoint in percent.
    CanBus(int64_t t, int64_t td = 0, int samplePoint = 80, bool txLine = false);

    CanBus& idle(int bits);
    CanBus& frame(const Frame& f);
    // Raw logical bits (0 dominant), each of the nominal bit time.
    CanBus& bits(int value, int count);
    // A pulse of `samples` of `value` (a glitch when shorter than a bit).
    CanBus& pulse(int value, int64_t samples);

    int64_t now() const { return m_t; }
    // Expected words of the frames built so far.
    std::vector<Word> expected;
    // Start of the first CRC bit of the last frame.
    int64_t lastCrcStart = 0;
    // Writes the capture into the fake host; CAN_H levels unless a Tx line.
    void install(int64_t tail) const;
    void install() const { install(m_t); }
    // The line as a VCD file: one wire "can_rx", the logical bit (recessive
    // high), one time unit a sample at `sampleRate`. False when not written.
    bool writeVcd(const char* path, int64_t sampleRate) const;

private:
    void put(int bit, int64_t duration);
    int64_t m_t = 0;
    int64_t m_T, m_Td;
    int m_sp;
    bool m_tx;
    int m_level = 1;
    std::vector<std::pair<int64_t, int>> m_edges; // position, logical bit
};

} // namespace cantest
