// Protocol word: bits 15-0 the 16 input levels after a transition, 27-16 the
// ticks since the word before; a gap wider than 4095 ticks goes in time words
// before a word of tick count 0.
#include "PaPWMWords.h"

#include "PaWordGenerators.h"

#include <algorithm>
#include <map>

namespace vqsim {

namespace {

constexpr uint64_t kMs = 1000000;       // ns
constexpr uint64_t kStart = 1 * kMs;    // the first cycle
constexpr uint64_t kActive = 100 * kMs; // a whole number of every signal's periods
constexpr uint64_t kQuiet = 20 * kMs;   // every line low
constexpr int kCycles = 10;
constexpr uint64_t kEnd = kStart + kCycles * (kActive + kQuiet);
constexpr uint32_t kMaxTickDelta = 0xFFF;

// Direction lines: input 1 toggles every 30 ms from 0.5 ms on (its first
// edge is the capture's reference, so every pulse input's first counted edge
// rises), input 5 rises at 50 ms, input 3 stays low.
constexpr int kToggledDirection = 1;
constexpr uint64_t kToggleFirst = kMs / 2;
constexpr uint64_t kToggleEvery = 30 * kMs;
constexpr int kLateDirection = 5;
constexpr uint64_t kLateRise = 50 * kMs;

} // namespace

const std::vector<PwmSimSignal>& pwmSimSignals() {
    static const std::vector<PwmSimSignal> s = {
        {0, 40000, 10000},      // 25 kHz, 25 %
        {2, 100000, 50000},     // 10 kHz, 50 %
        {4, 1000000, 100000},   // 1 kHz, 10 %
        {6, 10000000, 7500000}, // 100 Hz, 75 %
        {8, 200000, 120000},    // 5 kHz, 60 %
        {10, 500000, 150000},   // 2 kHz, 30 %
        {14, 50000, 20000},     // RS485 TX: 20 kHz, 40 %
        {15, 125000, 25000},    // RS485 RX: 8 kHz, 20 %
    };
    return s;
}

std::vector<uint32_t> pwmSimWords(uint32_t sampleRate) {
    std::vector<uint32_t> out;
    if (sampleRate == 0)
        return out;
    // Level changes by time: bit -> level.
    std::map<uint64_t, std::vector<std::pair<int, bool>>> changes;
    for (int c = 0; c < kCycles; ++c) {
        const uint64_t begin = kStart + uint64_t(c) * (kActive + kQuiet);
        for (const PwmSimSignal& s : pwmSimSignals())
            for (uint64_t t = begin; t < begin + kActive; t += s.period) {
                changes[t].push_back({s.input, true});
                changes[t + s.high].push_back({s.input, false});
            }
    }
    bool level = true;
    for (uint64_t t = kToggleFirst; t < kEnd; t += kToggleEvery, level = !level)
        changes[t].push_back({kToggledDirection, level});
    changes[kLateRise].push_back({kLateDirection, true});

    uint32_t levels = 0;
    uint64_t lastTick = 0;
    for (const auto& [ns, list] : changes) {
        uint32_t next = levels;
        for (const auto& [bit, high] : list)
            next = high ? next | 1u << bit : next & ~(1u << bit);
        if (next == levels)
            continue;
        const uint64_t tick = (ns * sampleRate + 500000000) / 1000000000;
        uint64_t delta = tick - std::min(tick, lastTick);
        if (delta > kMaxTickDelta) {
            PaTimedWords w{&out, lastTick};
            w.advance(tick);
            delta = 0;
        }
        out.push_back(PaTimedWords::kProto | uint32_t(delta) << 16 | next);
        levels = next;
        lastTick = tick;
    }
    return out;
}

namespace {
void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    return paWordListOf(pwmSimWords(context.sampleRate));
}
} // namespace

extern const PaWordGenerator kPaPWMWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
