// The simulated instrument's I3C bus for protocol-analyzer captures: a fixed
// scene of SDR, CCC, ENTDAA and HDR transfers turned into device words at
// the capture's sample rate (see PaI3CWords.h for the word layout).
//
// tests/fixtures/pa/i3c/sim_bus_transfers.txt lists the transfer parts the
// scene decodes to; change both together.
#include "PaI3CWords.h"

#include "PaWordGenerators.h"

namespace vqsim {

namespace {
constexpr uint64_t kBitNs = 80;             // 12.5 MHz SDR clock
constexpr uint64_t kByteNs = 9 * kBitNs;    // eight bits and the ninth
constexpr uint64_t kHdrPartNs = 4 * kBitNs; // a third of an HDR-DDR word
} // namespace

int PaI3CWordBuilder::oddParityBit(int byte) {
    int ones = 0;
    for (int b = byte & 0xFF; b; b >>= 1)
        ones += b & 1;
    return (ones & 1) ? 0 : 1;
}

bool PaI3CWordBuilder::ddrParity(uint16_t word, int* high, int* low) {
    int odd = 0, even = 0;
    for (int k = 0; k < 16; k += 2) {
        even ^= (word >> k) & 1;
        odd ^= (word >> (k + 1)) & 1;
    }
    *high = odd;
    *low = even ^ 1;
    return true;
}

int PaI3CWordBuilder::crc5(int crc, uint16_t word) {
    for (int k = 15; k >= 0; --k) {
        const int f = ((crc >> 4) & 1) ^ ((word >> k) & 1);
        crc = ((crc << 1) & 0x1F) ^ (f ? 0x05 : 0);
    }
    return crc;
}

void* PaI3CWordBuilder::sceneState(const PaGenContext& context, void (*build)(PaI3CWordBuilder&)) {
    if (context.sampleRate == 0)
        return nullptr;
    PaI3CWordBuilder g(context.sampleRate);
    build(g);
    return paWordListOf(std::move(g.words()));
}

void PaI3CWordBuilder::word(uint32_t bits) {
    m_line.word(ticksAt(m_nowNs), bits);
}

void PaI3CWordBuilder::start(uint64_t atNs) {
    if (atNs > m_nowNs)
        m_nowNs = atNs;
    word(1u << 11);
}

void PaI3CWordBuilder::restart() {
    m_nowNs += kBitNs;
    word(1u << 10);
}

void PaI3CWordBuilder::stop() {
    m_nowNs += kBitNs;
    word(1u << 9);
}

void PaI3CWordBuilder::rawByte(int byte, int bit0, int event) {
    m_nowNs += kByteNs;
    word((1u << 12) | uint32_t(byte & 0xFF) << 1 | uint32_t(bit0 & 1) | uint32_t(event & 0xF) << 13);
}

void PaI3CWordBuilder::ddrWord(uint16_t w, int preamble) {
    int high = 0, low = 0;
    ddrParity(w, &high, &low);
    m_crc = crc5(m_crc, w);
    m_nowNs += kHdrPartNs;
    word((1u << 12) | uint32_t(w >> 8) << 1 | uint32_t((preamble >> 1) & 1));
    m_nowNs += kHdrPartNs;
    word((1u << 12) | uint32_t(w & 0xFF) << 1 | uint32_t(preamble & 1));
    m_nowNs += kHdrPartNs;
    word((1u << 12) | uint32_t(high) << 1 | uint32_t(low));
}

void PaI3CWordBuilder::ddrCrc() {
    // Token 1100b and the CRC's four high bits, then its low bit in bit 1 of
    // the second part, where the decoder takes it from.
    m_nowNs += kHdrPartNs;
    word((1u << 12) | uint32_t(0xC0 | (m_crc >> 1)) << 1);
    m_nowNs += kHdrPartNs;
    word((1u << 12) | uint32_t((m_crc & 1) << 1) << 1 | 1u);
}

void PaI3CWordBuilder::tspWord(uint16_t w) {
    int high = 0, low = 0;
    ddrParity(w, &high, &low);
    rawByte(w >> 8, 0);
    rawByte(w & 0xFF, 0);
    rawByte(high, low);
}

void PaI3CWordBuilder::tspCrc(int crc) {
    rawByte(0xC0 | ((crc >> 1) & 0x0F), 0);
    rawByte((crc & 1) << 7, 0);
}

namespace {

// ENTDAA: the 72 bits of PID, BCR, DCR and the assigned address with its
// parity bit, as eight bytes each followed by its ninth bit.
void entdaaRound(PaI3CWordBuilder& g, const uint8_t pid[6], uint8_t bcr, uint8_t dcr, int address) {
    uint8_t e[9];
    for (int k = 0; k < 6; ++k)
        e[k] = pid[k];
    e[6] = bcr;
    e[7] = dcr;
    e[8] = uint8_t(address << 1 | PaI3CWordBuilder::oddParityBit(address));
    int bit = 0;
    auto next = [&] {
        const int v = (e[bit / 8] >> (7 - bit % 8)) & 1;
        ++bit;
        return v;
    };
    for (int k = 0; k < 8; ++k) {
        int b = 0;
        for (int i = 0; i < 8; ++i)
            b = b << 1 | next();
        g.rawByte(b, next());
    }
}

void buildScene(PaI3CWordBuilder& g) {
    // RSTDAA to all targets.
    g.start(100000);
    g.address(0x7E, false);
    g.writeByte(0x06);
    g.stop();
    // ENTDAA: one target takes 0x30, then no one answers.
    const uint8_t pid[6] = {0x04, 0x6A, 0x00, 0x00, 0x00, 0x01};
    g.start(200000);
    g.address(0x7E, false);
    g.writeByte(0x07);
    g.restart();
    g.address(0x7E, true);
    entdaaRound(g, pid, 0x06, 0x44, 0x30);
    g.restart();
    g.address(0x7E, true, false);
    g.stop();
    // GETPID of the new target.
    g.start(300000);
    g.address(0x7E, false);
    g.writeByte(0x8D);
    g.restart();
    g.address(0x30, true);
    for (int k = 0; k < 6; ++k)
        g.readByte(pid[k], k < 5);
    g.stop();
    // Private write of three bytes, then a read of four.
    g.start(400000);
    g.address(0x30, false);
    for (int b : {0x10, 0x20, 0x30})
        g.writeByte(b);
    g.stop();
    g.start(500000);
    g.address(0x30, true);
    for (int k = 0; k < 4; ++k)
        g.readByte(0xA0 + k, k < 3);
    g.stop();
    // A legacy I2C device at the custom static address 0x50: acknowledge
    // bits in place of T-bits.
    g.start(600000);
    g.address(0x50, false);
    g.rawByte(0x00, 0);
    g.rawByte(0x42, 0);
    g.stop();
    // HDR-DDR: a write command to 0x30 with two data words and the CRC,
    // then the exit.
    g.start(700000);
    g.address(0x7E, false);
    g.writeByte(0x20);
    g.hdrBegin();
    g.ddrCommand(0x2060); // write, command 20h, target 30h
    g.ddrData(0x1234);
    g.ddrData(0xABCD);
    g.ddrCrc();
    g.stop();
    // HDR-TSP: a command word, one data word and a CRC.
    g.start(800000);
    g.address(0x7E, false);
    g.writeByte(0x21);
    g.tspWord(0x2060);
    g.tspWord(0x5AA5);
    g.tspCrc(0x0B);
    g.stop();
    // TE1: a CCC byte with the wrong T-bit; TE0: 7Eh with read as the
    // first address.
    g.start(900000);
    g.address(0x7E, false);
    g.rawByte(0x06, 0);
    g.stop();
    g.start(1000000);
    g.address(0x7E, true);
    g.stop();
    // The instrument reports a timeout (event 14) on a written byte.
    g.start(1100000);
    g.address(0x30, false);
    g.writeByte(0x55, 14);
    g.stop();
}

void* create(const PaGenContext& context) {
    return PaI3CWordBuilder::sceneState(context, buildScene);
}

} // namespace

extern const PaWordGenerator kPaI3CWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
