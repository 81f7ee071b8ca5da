// The simulated instrument's CAN bus through the read queue: the device
// words it hands out for the CAN set-up, decoded as the capture worker
// feeds them, give exactly the records of the fixture list.
#include "CANWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace cantest;

namespace {

class CANSimBus : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        createCAN(instance);
    }
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    // Programs the instrument as the capture worker does and drains the
    // queue until the scene has ended.
    Words capture() {
        EXPECT_TRUE(selectDeviceProtocol(slot, kCANProtocolCode));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(paramOf(instance)->sampleRate())));
        void* block = nullptr;
        const int n = canBuildDeviceConfig(&instance, &block);
        EXPECT_EQ(kCANDeviceConfigSize, n);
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

TEST_F(CANSimBus, FramesOfTheFixtureAtEitherRateAndCrcForm) {
    struct Row {
        quint64 rate;
        bool iso;
    } rows[] = {{100000000, true}, {50000000, false}, {20000000, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rate);
        cCANParam* p = paramOf(instance);
        p->setSampleRate(r.rate);
        p->setCanFd(true);
        p->setDataPhaseRate(2000);
        p->setIsoCrc(r.iso);
        const Words words = capture();
        // The first frame's first byte: 116 us of ticks, then the byte with
        // its start mark.
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ(0xC0000000u | quint32(116 * (r.rate / 1000000)), words[0]);
        EXPECT_EQ(0x80000604u, words[1]);

        std::vector<std::string> expected = sxatest::fixtureRows("pa/can/sim_bus_records.txt");
        ASSERT_EQ(13u, expected.size());
        if (!r.iso)
            for (size_t i : {4, 5, 6})
                expected[i] = expected[i].substr(0, expected[i].rfind(" i=")) + " i=";
        EXPECT_EQ(expected, decodeText(instance, words));
    }
}

} // namespace
