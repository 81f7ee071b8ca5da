// The simulated instrument's I2S bus for protocol-analyzer captures: 20
// samples a capture, alternately left and right, one every 10 us, with the
// bits per sample of the set-up block (byte 23 + 1, 1 to 32). A sample
// sends ceil(bits / 8) data bytes, most significant first (the last one
// holding the remaining low bits), one word each, its last carrying the
// sample marker. Samples of more than 8 bits also meet lost
// synchronisation twice: a lone byte half a period after sample 7 with a
// marker of its own (too early), and one six periods after sample 13 (too
// late); the capture ends with a sample cut after its first byte. The
// framing (I2S, left justified, TDM, PCM) and the clock edge are the
// instrument's business and do not change the words.
//
// Protocol word: bits 7-0 the byte, 8 the channel (1 left), 9 the sample
// marker, 10 the byte valid.
//
// tests/fixtures/pa/i2s/sim_samples_<bits>.txt list the records the scene
// decodes to; tests/fixtures/pa/i2s/make_sim_samples.py makes them and
// checks the values against sigrok-cli's i2s decoder; change them together.
#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {

constexpr uint32_t kChannel = 1u << 8, kMarker = 1u << 9, kValid = 1u << 10;
constexpr int kSamples = 20;

const uint32_t kValues[kSamples] = {
    0x12345678, 0x9ABCDEF0, 0x00000001, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0x0000ABCD,
    0xDEADBEEF, 0x01234567, 0x89ABCDEF, 0x00FF00FF, 0xFF00FF00, 0x13579BDF, 0x2468ACE0,
    0x0F0F0F0F, 0xF0F0F0F0, 0x55555555, 0xAAAAAAAA, 0x00000000, 0xCAFEBABE,
};

// Start of sample i in periods: the steady row leaves room for the lone
// bytes (at 8.5 and 20).
uint64_t startPeriods(int i) {
    return uint64_t(i < 14 ? i + 1 : i + 7);
}

void* create(const PaGenContext& context) {
    if (context.sampleRate < 800000)
        return nullptr;
    int bits = 16;
    if (context.setupBlock.size() >= 24)
        bits = std::min<int>(context.setupBlock[23], 31) + 1;
    const int bytes = (bits + 7) / 8;
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint64_t period = context.sampleRate / 100000; // 10 us
    const uint64_t byteTicks = period / 8;
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    // One byte of a sample: byte j of value, the last with its low bits only.
    const auto byteOf = [bits, bytes](uint32_t value, int j) {
        if (j + 1 < bytes)
            return (value >> (bits - 8 * (j + 1))) & 0xFF;
        const int low = bits - 8 * (bytes - 1);
        return value & ((1u << low) - 1);
    };
    const bool glitches = bits > 8;
    for (int i = 0; i < kSamples; ++i) {
        if (glitches && (i == 8 || i == 14)) {
            // A lone byte, then a marker of its own.
            const uint64_t at = i == 8 ? 17 * period / 2 : 20 * period;
            w.word(at, kValid | 0x5A);
            w.word(at + byteTicks, kMarker);
        }
        const uint64_t start = startPeriods(i) * period;
        const uint32_t value = kValues[i] & mask;
        const uint32_t channel = i % 2 == 0 ? kChannel : 0;
        for (int j = 0; j < bytes; ++j)
            w.word(start + uint64_t(j) * byteTicks,
                   kValid | channel | byteOf(value, j) | (j + 1 == bytes ? kMarker : 0));
    }
    if (glitches)
        w.word(27 * period, kValid | kChannel | 0x77);
    return state;
}

} // namespace

extern const PaWordGenerator kPaI2SWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
