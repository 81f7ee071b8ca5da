// The word layout every simulated protocol shares: time words before each
// protocol word, built into the test from the runtime's source.
#include "platform/devrt/PaWordGenerators.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vqsim::PaTimedWords;

constexpr uint32_t kT = PaTimedWords::kTimeWord;
constexpr uint32_t kP = PaTimedWords::kProto;
constexpr uint32_t kMax = PaTimedWords::kMaxTicks;

struct TimedCase {
    const char* name;
    std::vector<uint64_t> ticks; // one protocol word (bits 1) at each
    std::vector<uint32_t> words;
};

const TimedCase kTimedCases[] = {
    {"a word after its ticks", {5}, {kT | 5, kP | 1}},
    {"words at one tick share no time", {7, 7}, {kT | 7, kP | 1, kT | 0, kP | 1}},
    {"a gap as wide as a time word holds", {kMax}, {kT | kMax, kP | 1}},
    {"a wider gap takes more time words", {uint64_t(kMax) * 2 + 3}, {kT | kMax, kT | kMax, kT | 3, kP | 1}},
    // A scene that steps back must not wrap into an endless run of time words.
    {"a tick before the last adds no time", {10, 4, 12}, {kT | 10, kP | 1, kT | 0, kP | 1, kT | 2, kP | 1}},
};

TEST(PaTimedWords, TimeWordsCarryTheTicksSinceTheWordBefore) {
    for (const TimedCase& c : kTimedCases) {
        std::vector<uint32_t> out;
        PaTimedWords line{&out};
        for (uint64_t t : c.ticks)
            line.word(t, 1);
        EXPECT_EQ(out, c.words) << c.name;
    }
}

} // namespace
