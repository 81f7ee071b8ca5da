#pragma once
// Word generators of the protocol-analyzer read queue, one per protocol code.
// A protocol module adds its generator to the table in PaWordGenerators.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vqsim {

// What a generator learns of the capture it feeds.
struct PaGenContext {
    uint32_t protocolCode; // as selected on the slot
    uint32_t sampleRate;   // hertz; one time-word tick is one sample period
    uint32_t channelMask;
    std::vector<uint8_t> setupBlock; // the last paSendCmd kind 1
    // LA mode is on (paEnableLAMode): every protocol word also carries the
    // levels of LA channels 0-10 in bits 17-27.
    bool waveform = false;
    bool dedicatedPort = false; // the protocol's own port: its lines are LA channels 9 and up
};
constexpr int kPaLevelShift = 17;
constexpr uint32_t kPaLevelMask = 0x7FFu << kPaLevelShift;

struct PaWordGenerator {
    // State for one capture; null refuses the capture (no words).
    void* (*create)(const PaGenContext& context);
    // Up to maxWords words into out; returns the count (0: none for now,
    // negative: the stream has ended).
    int (*generate)(void* state, uint32_t* out, int maxWords);
    void (*destroy)(void* state);
};

// Generators that lay out a capture's words at create time hand them out
// from one of these with paWordListGenerate and paWordListDestroy.
struct PaWordList {
    std::vector<uint32_t> words;
    std::size_t pos = 0;
};
int paWordListGenerate(void* state, uint32_t* out, int maxWords);
void paWordListDestroy(void* state);
// A new list state holding words.
void* paWordListOf(std::vector<uint32_t> words);

// A capture's words as the queue hands them out: every protocol word after
// time words that carry the ticks since the word before (more than one where
// the gap is wider than a time word holds).
struct PaTimedWords {
    static constexpr uint32_t kProto = 0x80000000u;
    static constexpr uint32_t kTimeWord = 0xC0000000u;
    static constexpr uint32_t kMaxTicks = 0x1FFFFFFFu;

    std::vector<uint32_t>* out;
    uint64_t lastTick = 0;

    // The time words up to tick; a tick before the last one adds no time.
    void advance(uint64_t tick);
    void word(uint64_t tick, uint32_t bits) {
        advance(tick);
        out->push_back(kProto | bits);
    }
};

// The generator registered for a protocol code; null when there is none.
const PaWordGenerator* findPaWordGenerator(uint32_t protocolCode);

} // namespace vqsim
