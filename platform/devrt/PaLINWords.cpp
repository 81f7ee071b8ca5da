// The simulated instrument's LIN bus for protocol-analyzer captures: a fixed
// scene of frames (a LIN 2.x or LIN 1.3 layout as the set-up block asks, a
// header without response, sync, parity, stop-bit and checksum errors)
// turned into device words at the capture's sample rate and the bit time of
// the set-up block (bytes 111-113: samples per bit; byte 110 bit 5: LIN
// 2.x, bit 6: enhanced checksum).
//
// Protocol word: bits 7-0 the byte, 8 end of frame, 9 break, 10 byte
// received, 13-11 error code (1 sync, 2 parity, 3 checksum, 4 stop bit).
// LIN 2.x ends a frame with a word of its own that carries one byte past the
// checksum; LIN 1.3 puts the end mark on the checksum byte. A checksum error
// comes in a word of its own with the end mark and no byte.
//
// tests/fixtures/pa/lin/sim_bus_records*.txt list the records the scene
// decodes to; change them together.
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kBreak = 1u << 9;
constexpr uint32_t kByte = 1u << 10;

enum Fault { kNone, kSync, kParity, kChecksum, kStopBit };

struct Frame {
    uint64_t atBits; // break start, in bit times from the capture start
    int id;
    std::vector<uint8_t> data;
    Fault fault = kNone;
    bool response = true; // false: a header without response
};

std::vector<Frame> scene() {
    return {
        {100, 0x3C, {0x11, 0x22}},
        {400, 0x10, {'S', 'X', 'A', ' ', 'L', 'I', 'N', '!'}},
        {700, 0x21, {}, kNone, false},
        {1000, 0x05, {0x01, 0x02, 0x03}, kSync},
        {1300, 0x22, {0xAA, 0xBB}, kParity},
        {1600, 0x23, {0xCC}, kStopBit},
        {1900, 0x24, {0x01, 0x02}, kChecksum},
        {2200, 0x01, {0x41}},
        {2500, 0x2A, {0x55, 0x66, 0x77, 0x88}},
    };
}

int protectedId(int id) {
    const auto bit = [id](int b) { return (id >> b) & 1; };
    const int p0 = bit(0) ^ bit(1) ^ bit(2) ^ bit(4);
    const int p1 = 1 ^ bit(1) ^ bit(3) ^ bit(4) ^ bit(5);
    return (id & 0x3F) | p0 << 6 | p1 << 7;
}

uint8_t checksum(int pid, const std::vector<uint8_t>& data, bool enhanced) {
    unsigned sum = enhanced ? unsigned(pid) : 0;
    for (uint8_t b : data) {
        sum += b;
        if (sum > 0xFF)
            sum -= 0xFF;
    }
    return uint8_t(~sum);
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    // Without a LIN set-up: 9600 bit/s, LIN 2.x, classic checksum.
    double bitTicks = double(context.sampleRate) / 9600.0;
    bool lin2 = true, enhanced = false;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 118) {
        const uint32_t samples = uint32_t(s[111]) | uint32_t(s[112]) << 8 | uint32_t(s[113]) << 16;
        if (samples)
            bitTicks = samples;
        lin2 = (s[110] & 0x20) != 0;
        enhanced = (s[110] & 0x40) != 0;
    }
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    for (const Frame& f : scene()) {
        // The break (13 low bits and the delimiter) is reported at its end,
        // each byte after its ten bits.
        double t = double(f.atBits) * bitTicks + 14 * bitTicks;
        w.word(uint64_t(t), kBreak);
        t += 10 * bitTicks;
        w.word(uint64_t(t), kByte | 0x55 | (f.fault == kSync ? 1u << 11 : 0));
        const int pid = protectedId(f.id);
        const uint32_t pidError = f.fault == kParity ? 2 : f.fault == kStopBit ? 4 : 0;
        t += 10 * bitTicks;
        w.word(uint64_t(t), kByte | uint32_t(pid) | pidError << 11);
        if (!f.response)
            continue;
        for (uint8_t b : f.data) {
            t += 10 * bitTicks;
            w.word(uint64_t(t), kByte | b);
        }
        t += 10 * bitTicks;
        const uint32_t check = checksum(f.id == 0x3C || f.id == 0x3D ? 0 : pid, f.data, enhanced);
        if (f.fault == kChecksum) {
            w.word(uint64_t(t), kByte | check);
            w.word(uint64_t(t + bitTicks), kEnd | 3u << 11);
        } else if (lin2) {
            w.word(uint64_t(t), kByte | check);
            w.word(uint64_t(t + 10 * bitTicks), kEnd | kByte | 0xFF);
        } else {
            w.word(uint64_t(t), kEnd | kByte | check);
        }
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaLINWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
