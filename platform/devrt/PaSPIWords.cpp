// The simulated instrument's SPI bus for protocol-analyzer captures: a fixed
// scene of chip-select frames of several lengths (one past a packet's eight
// words, one of exactly eight) and two words before the first frame, turned
// into device words at the capture's sample rate with a clock of 1 MHz.
// The instrument shifts each word in MSB first, whatever the bus's bit
// order (the host turns LSB-first words round), and keeps the word width of
// the set-up block (byte 114, 8 without a set-up): a word narrower than a
// byte is the scene byte's low bits.
//
// Protocol word: bits 7-0 SDI, 15-8 SDO, 16 frame end, 17 frame start, 18
// word valid; with LA mode, bits 27-19 the levels of LA channels 0-8 (here
// the chip select, active low while a frame runs).
//
// tests/fixtures/pa/spi/sim_frames.txt lists the scene and
// sim_bus_records.txt the records it decodes to; change them together.
#include "PaWordGenerators.h"

#include <utility>

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 16;
constexpr uint32_t kStart = 1u << 17;
constexpr uint32_t kValid = 1u << 18;
constexpr int kLevelShift = 19;

struct Frame {
    uint64_t atBits; // chip select's edge, in clock periods from the capture start
    bool framed;     // false: words without a frame start
    std::vector<std::pair<uint8_t, uint8_t>> words; // SDI, SDO
};

std::vector<Frame> scene() {
    return {
        {20, false, {{0x11, 0x22}, {0x33, 0x44}}},
        {100, true, {{0x53, 0x00}, {0x58, 0xFF}, {0x41, 0x7E}}},
        {300,
         true,
         {{0x01, 0x30},
          {0x80, 0x31},
          {0x0F, 0x32},
          {0xF0, 0x33},
          {0x5A, 0x34},
          {0xA5, 0x35},
          {0x3C, 0x36},
          {0xC3, 0x37},
          {0x41, 0x38}}},
        {500, true, {{0x41, 0x0A}}},
        {700,
         true,
         {{'S', 0x00},
          {'t', 0x01},
          {'r', 0x02},
          {'a', 0x03},
          {'n', 0x04},
          {'d', 0x05},
          {'i', 0x06},
          {'x', 0x07}}},
        {900, true, {{0x41, 0x20}, {0x0A, 0x7E}, {0x7F, 0x1F}}},
    };
}

// The lowest channel of a 16-bit mask in the set-up, or fallback.
int channelOf(const std::vector<uint8_t>& s, size_t at, int fallback) {
    if (s.size() < at + 2)
        return fallback;
    const uint32_t mask = uint32_t(s[at]) | uint32_t(s[at + 1]) << 8;
    for (int c = 0; c < 16; ++c)
        if (mask & (1u << c))
            return c;
    return fallback;
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    const std::vector<uint8_t>& s = context.setupBlock;
    int bits = 8;
    if (s.size() > 114 && s[114] >= 1 && s[114] <= 8)
        bits = s[114];
    const uint32_t mask = (1u << bits) - 1;
    const uint64_t bitTicks = context.sampleRate >= 2000000 ? context.sampleRate / 1000000 : 1;
    const int cs = channelOf(s, 2, 1);
    // The chip select's level while idle (high) and in a frame (low).
    const auto levels = [&](bool inFrame) -> uint32_t {
        if (!context.waveform || inFrame || cs > 8)
            return 0;
        return 1u << (kLevelShift + cs);
    };
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    for (const Frame& f : scene()) {
        uint64_t t = f.atBits * bitTicks;
        if (f.framed)
            w.word(t, kStart | levels(true));
        for (const auto& word : f.words) {
            t += uint64_t(bits) * bitTicks;
            w.word(t, kValid | (word.first & mask) | (word.second & mask) << 8 | levels(true));
        }
        if (f.framed)
            w.word(t + bitTicks, kEnd | levels(false));
    }
    // A frame end with nothing pending writes nothing.
    w.word(w.lastTick + 10 * bitTicks, kEnd | levels(false));
    return state;
}

} // namespace

extern const PaWordGenerator kPaSPIWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
