// The word layout every simulated protocol shares: time words before each
// protocol word, built into the test from the runtime's source.
#include "platform/devrt/PaWordGenerators.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vqsim::PaTimedWords;

constexpr uint32_t T = PaTimedWords::kTimeWord;
constexpr uint32_t P = PaTimedWords::kProto;
constexpr uint32_t kMax = PaTimedWords::kMaxTicks;

struct Case {
    const char* name;
    std::vector<uint64_t> ticks; // one protocol word (bits 1) at each
    std::vector<uint32_t> words;
};

const Case kCases[] = {
    {"a word after its ticks", {5}, {T | 5, P | 1}},
    {"words at one tick share no time", {7, 7}, {T | 7, P | 1, T | 0, P | 1}},
    {"a gap as wide as a time word holds", {kMax}, {T | kMax, P | 1}},
    {"a wider gap takes more time words", {uint64_t(kMax) * 2 + 3}, {T | kMax, T | kMax, T | 3, P | 1}},
    // A scene that steps back must not wrap into an endless run of time words.
    {"a tick before the last adds no time", {10, 4, 12}, {T | 10, P | 1, T | 0, P | 1, T | 2, P | 1}},
};

TEST(PaTimedWords, TimeWordsCarryTheTicksSinceTheWordBefore) {
    for (const Case& c : kCases) {
        std::vector<uint32_t> out;
        PaTimedWords line{&out};
        for (uint64_t t : c.ticks)
            line.word(t, 1);
        EXPECT_EQ(out, c.words) << c.name;
    }
}

} // namespace
