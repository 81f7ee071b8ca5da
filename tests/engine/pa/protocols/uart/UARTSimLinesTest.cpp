// The simulated instrument's UART lines through the read queue: the device
// words it hands out with the UART set-up, decoded by the UART row as the
// capture worker feeds it, give exactly the lines of the fixture list with
// their times.
#include "UARTWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace uarttest;

namespace {

[[maybe_unused]] const bool kUARTSimLinesRegistered = (registerUARTOps(), true);

class UARTSimLines : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        ASSERT_EQ(1, instance.selectProtocol(102));
        setLineWrap(settingsOf(instance), {16, true, true, true, 0x0D, 0x0A});
    }
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    // Programs the instrument as the capture worker does and drains the
    // queue until the scene has ended.
    Words capture() {
        EXPECT_TRUE(selectDeviceProtocol(slot, 102));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(settingsOf(instance).header.sampleRate)));
        void* block = nullptr;
        const int n = uartBuildDeviceConfig(&instance, &block);
        EXPECT_TRUE(callPaSendCmd(slot, 1, block, n));
        delete[] static_cast<quint8*>(block);
        EXPECT_NE(0, callPaInitReadQueue(slot, 8, 32000));
        Words words;
        for (int empty = 0; empty < 3;) {
            const uint32_t* chunk = nullptr;
            int length = 0;
            callPaReadQueueData(slot, &chunk, &length);
            if (!chunk || length <= 0) {
                ++empty;
                continue;
            }
            words.insert(words.end(), chunk, chunk + length / 4);
        }
        callPaCloseReadQueue(slot);
        return words;
    }

    int slot = 32;
    PAProtocolInstance instance;
};

TEST_F(UARTSimLines, LinesOfTheFixtureWithTheirTimes) {
    const Words words = capture();
    // 'H' on Tx at the end of its frame: 11 frames of 100 ticks at 100 kHz.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ((Words{0xC000044Cu, 0x80010048u}), Words(words.begin(), words.begin() + 2));
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/uart/sim_lines.txt");
    ASSERT_EQ(8u, expected.size());
    EXPECT_EQ(expected, decode(instance, words, 2048));
}

TEST_F(UARTSimLines, FramesFollowTheSetup) {
    // 8 data bits, odd parity, 1.5 stop bits at 1 MHz and 9600 baud: 104
    // samples per bit, 11.5 bits a frame.
    UARTSettingsBlob& s = settingsOf(instance);
    s.header.sampleRate = 1000000;
    s.parityIndex = 1;
    s.stopBitsIndex = 1;
    const Words words = capture();
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(0xC0000000u | (11 * 1196), words[0]);
    EXPECT_EQ(0x80010048u, words[1]);
    EXPECT_EQ(0xC0000000u | 1196, words[2]);
    const std::vector<std::string> got = decode(instance, words, 2048);
    ASSERT_EQ(8u, got.size());
    EXPECT_EQ("t=" + std::to_string(11ull * 1196 * 1000000) + " k=2 s=0 d=48 65 6C 6C 6F  a=Hello", got[0]);
}

} // namespace
