// The simulated I2C bus's first words with and without LA mode: the levels
// of SCL and SDA ride in bits 17-27 on their LA channels, and level-only
// words mark the edges between the conditions.
#include "platform/devrt/PaWordGenerators.h"

#include <gtest/gtest.h>

#include <vector>

namespace vqsim {
extern const PaWordGenerator kPaI2CWordGenerator;
}

namespace {

using vqsim::PaTimedWords;

constexpr uint32_t T = PaTimedWords::kTimeWord;
constexpr uint32_t P = PaTimedWords::kProto;
constexpr uint32_t kStart = 1u << 11;

struct Case {
    const char* name;
    bool waveform;
    bool port;
    std::vector<uint32_t> first;
};

// SCL on channel 2 and SDA on channel 5 (set-up masks 0x0004, 0x0020); at
// 10 MHz the first START lies at tick 1000 and the first bit (1) of 0xA0
// is set 1250 ns after it, clocked 5 us after it; the byte ends 90 us on.
constexpr uint32_t scl = 1u << 19, sda = 1u << 22;
constexpr uint32_t pScl = 1u << 26, pSda = 1u << 27; // LA channels 9 and 10
const Case kCases[] = {
    {"no levels without LA mode", false, false, {T | 1000, P | kStart, T | 900, P | (1u << 12) | 0xA0u << 1}},
    {"idle, START, clock low, data high, clock high",
     true,
     false,
     {T | 0, P | scl | sda, T | 1000, P | kStart | scl, T | 6, P, T | 6, P | sda, T | 38, P | scl | sda}},
    {"the protocol port's lines are channels 9 and 10",
     true,
     true,
     {T | 0, P | pScl | pSda, T | 1000, P | kStart | pScl, T | 6, P}},
};

TEST(PaI2CLevelWords, FirstWordsOfTheBus) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        vqsim::PaGenContext context{100, 10000000, 0xFFFF, {0x04, 0x00, 0x20, 0x00}};
        context.waveform = c.waveform;
        context.dedicatedPort = c.port;
        void* state = vqsim::kPaI2CWordGenerator.create(context);
        ASSERT_TRUE(state);
        std::vector<uint32_t> got(c.first.size());
        ASSERT_EQ(int(got.size()), vqsim::kPaI2CWordGenerator.generate(state, got.data(), int(got.size())));
        vqsim::kPaI2CWordGenerator.destroy(state);
        EXPECT_EQ(c.first, got);
    }
}

} // namespace
