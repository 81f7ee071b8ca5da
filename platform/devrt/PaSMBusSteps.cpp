/*
 * Turns bus steps into timed words on one running clock, which advances by a step's length before
 * its word is written, so a word marks the end of its step. The PEC is computed apart from this
 * and enters as an ordinary byte step.
 */
#include "PaSMBusSteps.h"
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint32_t kNack = 1u << 0;
constexpr uint32_t kStop = 1u << 9;
constexpr uint32_t kRepeatedStart = 1u << 10;
constexpr uint32_t kStart = 1u << 11;
constexpr uint32_t kByte = 1u << 12;
constexpr int kEventShift = 13;

} // namespace

// The register starts at 0, so no bytes give 0; the single byte 01h gives 07h.
uint8_t smbusPec(const std::vector<uint8_t>& bytes) {
    uint8_t c = 0;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = uint8_t((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
    }
    return c;
}

std::vector<uint32_t> smbusStepWords(const std::vector<SMBusStep>& steps, uint32_t sampleRate) {
    std::vector<uint32_t> words;
    // Kept fractional: at a rate of 250000 a bit is 2.5 ticks, and cutting to whole ticks only per
    // word keeps rounding from building up.
    const double bitTicks = double(sampleRate) / 100000.0;
    PaTimedWords w{&words};
    double t = 100 * bitTicks;
    for (const SMBusStep& s : steps) {
        switch (s.kind) {
        case SMBusStep::Start:
            t += 20 * bitTicks; // bus idle between transactions
            w.word(uint64_t(t), kStart);
            break;
        case SMBusStep::Restart:
            t += bitTicks;
            w.word(uint64_t(t), kRepeatedStart);
            break;
        case SMBusStep::Stop:
            t += bitTicks;
            w.word(uint64_t(t), kStop);
            break;
        case SMBusStep::Byte:
            t += 9 * bitTicks; // eight bits and the acknowledge
            // An acknowledged 16h gives 102Ch.
            w.word(uint64_t(t), kByte | uint32_t(s.value) << 1 | (s.nack ? kNack : 0));
            break;
        case SMBusStep::Event:
            t += bitTicks;
            // The code is not masked, so it must stay within 0..15.
            w.word(uint64_t(t), uint32_t(s.value) << kEventShift);
            break;
        }
    }
    return words;
}

void* smbusSceneState(const std::vector<std::vector<SMBusStep>>& transactions, uint32_t sampleRate) {
    if (sampleRate == 0)
        return nullptr;
    // Joined first, because each smbusStepWords call restarts its clock.
    std::vector<SMBusStep> all;
    for (const auto& t : transactions)
        all.insert(all.end(), t.begin(), t.end());
    return paWordListOf(smbusStepWords(all, sampleRate));
}

} // namespace vqsim
