// The simulated instrument's DALI bus for protocol-analyzer captures: a fixed
// scene of frames (16-bit forward frames with answers, a special command,
// 24-bit DALI-2 frames, a frame with an error code and an answer whose end
// mark never comes, closed by the decoder's time-out) turned into device
// words at the capture's sample rate and the bit time of the set-up block
// (bytes 109-111, bits 0-17: half a bit in samples).
//
// Protocol word: bits 7-0 the byte, 8 end of frame, 10 byte present, 12-11
// error code (1 frame size, 2 forward frame, 3 backward frame).
//
// tests/fixtures/pa/dali/sim_bus_records.txt lists the records the scene
// decodes to; change both together.
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kPresent = 1u << 10;

struct Frame {
    uint64_t atBits; // start, in bit times from the capture start
    std::vector<uint8_t> bytes;
    int errorAt = -1; // byte carrying the error code
    int error = 0;
    bool endMark = true;
    bool endAlone = false; // the end mark in a word of its own
};

// Frames at 1200 bit/s of bit times apart: a forward frame is 19 bits plus
// the settling time, an answer follows 7 to 22 half bits later.
std::vector<Frame> scene() {
    return {
        {10, {0xFE, 0x00}},                     // broadcast arc power 0
        {60, {0x0B, 0x05}},                     // short address 5: RECALL MAX LEVEL
        {110, {0x0B, 0x90}},                    // QUERY STATUS
        {135, {0x04}},                          // its answer
        {180, {0x83, 0x10}},                    // group 1: GO TO SCENE 0
        {230, {0xB7, 0x0B}, -1, 0, true, true}, // PROGRAM SHORT ADDRESS 5, end mark alone
        {280, {0xFF, 0x99}},                    // broadcast QUERY DEVICE TYPE
        {305, {0x06}},                          // its answer: LED
        {350, {0xC7, 0x12, 0x34}},              // DTR1, DTR0
        {400, {0x03, 0xFE, 0x00}},              // 24-bit IDENTIFY DEVICE
        {450, {0x0B, 0xA0}, 1, 2},              // QUERY ACTUAL LEVEL with a forward frame error
        {500, {0x0B, 0xA0}},                    // QUERY ACTUAL LEVEL again
        {525, {0x7F}, -1, 0, false},            // an answer whose end mark never comes
    };
}

using State = PaWordList;

uint32_t setupU32(const std::vector<uint8_t>& s, size_t at) {
    return uint32_t(s[at]) | uint32_t(s[at + 1]) << 8 | uint32_t(s[at + 2]) << 16 | uint32_t(s[at + 3]) << 24;
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    // Without a DALI set-up: 1200 bit/s.
    double bitTicks = double(context.sampleRate) / 1200.0;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 116) {
        const uint32_t half = setupU32(s, 109) & 0x3FFFF;
        if (half)
            bitTicks = 2.0 * half;
    }
    auto* state = new State;
    PaTimedWords w{&state->words};
    for (const Frame& f : scene()) {
        // A byte's word comes after its 8 bits (the start bit before them).
        double t = double(f.atBits) * bitTicks + bitTicks;
        for (size_t i = 0; i < f.bytes.size(); ++i) {
            t += 8 * bitTicks;
            uint32_t bits = kPresent | f.bytes[i];
            if (int(i) == f.errorAt)
                bits |= uint32_t(f.error & 3) << 11;
            if (f.endMark && !f.endAlone && i + 1 == f.bytes.size())
                bits |= kEnd;
            w.word(uint64_t(t), bits);
        }
        if (f.endMark && f.endAlone)
            w.word(uint64_t(t + 2 * bitTicks), kEnd);
    }
    // Past the time-out (102 intervals of ten bits after the last frame
    // end) a word without byte or end mark closes the open answer.
    w.word(w.lastTick + uint64_t(1100.0 * bitTicks), 0);
    return state;
}

} // namespace

extern const PaWordGenerator kPaDALIWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
