// The simulated instrument's I2C bus through the read queue: the device words
// it hands out with the I2C set-up, decoded by the I2C row as the capture
// worker feeds it, give exactly the records of the fixture list with their
// times.
#include "I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "tests/common/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace i2ctest;

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kI2CSimBusRegistered = (registerI2COps(), true);

class I2CSimBus : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        ASSERT_EQ(1, instance.selectProtocol(100));
    }
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    I2CSettingsBlob& settings() { return static_cast<cI2CParam*>(instance.param)->blob(); }

    // Programs the instrument as the capture worker does and drains the
    // queue until the scene has ended.
    Words capture() {
        EXPECT_TRUE(selectDeviceProtocol(slot, 100));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(settings().header.sampleRate)));
        void* block = nullptr;
        const int n = i2cBuildDeviceConfig(&instance, &block);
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

    // The records of the words through the row, chunk by chunk as read.
    std::vector<std::string> decode(const Words& words) {
        vQListRAM<PAReportRecord> list;
        instance.resetInstance();
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        int phase = 3;
        for (size_t at = 0; at < words.size(); at += 2048) {
            const size_t k = std::min<size_t>(2048, words.size() - at);
            EXPECT_EQ(0, instance.processData(words.data() + at, int(k * 4), phase));
            phase = 2;
        }
        instance.processData(nullptr, 0, 0);
        std::vector<std::string> out;
        for (quint64 i = 1; i < list.size(); ++i) // the legend first
            out.push_back(describeRecord(*list.at(i)));
        return out;
    }

    int slot = 32;
    PAProtocolInstance instance;
};

TEST_F(I2CSimBus, TransfersOfTheFixtureWithTheirTimes) {
    settings().stretchDetect = 1;
    settings().timeoutCheck = 1;
    settings().timeoutNs = 1000000;
    const Words words = capture();
    // The first transfer byte for byte: 100 us of ticks at 50 MHz, START,
    // 90 us, address byte 0xA0 acknowledged.
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ((Words{0xC0001388u, 0x80000800u, 0xC0001194u, 0x80001140u}),
              Words(words.begin(), words.begin() + 4));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/i2c/sim_bus_records.txt");
    ASSERT_EQ(12u, expected.size());
    EXPECT_EQ(expected, decode(words));
}

TEST_F(I2CSimBus, WithoutStretchOptionsNoEventsAndOtherRates) {
    struct Row {
        quint64 rate;
        quint64 unitPs;
    } rows[] = {{50000000, 20000}, {200000000, 5000}, {1000000, 1000000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rate);
        settings().header.sampleRate = r.rate;
        const std::vector<std::string> got = decode(capture());
        std::vector<std::string> expected = sxatest::fixtureRows("pa/i2c/sim_bus_records.txt");
        // Without the options the stretched transfers carry no event.
        expected[6] = "t=7000000000 k=3 s=0 a=48 rw=3 d=01 55/00 00 asc=.U i= ";
        expected[7] = "t=10000000000 k=3 s=0 a=48 rw=3 d=02 66/00 00 asc=.f i= ";
        EXPECT_EQ(expected, got);
    }
}

} // namespace
