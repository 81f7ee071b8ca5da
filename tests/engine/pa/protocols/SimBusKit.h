#pragma once
// The simulated instrument with its real devices, bound for one test: a
// protocol's set-up sent to it and one capture's words read back through the
// read queue, as a PA window's capture thread reads them.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

namespace simbuskit {

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    }
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }
    // The words of one capture of protocol `code` at sampleRate, with the
    // instance's set-up of configSize bytes.
    std::vector<quint32> captureWords(PAProtocolInstance& instance, int code, unsigned sampleRate,
                                      int configSize) {
        EXPECT_TRUE(selectDeviceProtocol(slot, code));
        EXPECT_TRUE(callPaSetSampleRate(slot, sampleRate));
        void* block = nullptr;
        const int n = instance.buildDeviceConfig(&block);
        EXPECT_EQ(configSize, n);
        EXPECT_TRUE(callPaSendCmd(slot, 1, block, n));
        delete[] static_cast<quint8*>(block);
        EXPECT_NE(0, callPaInitReadQueue(slot, 8, 32000));
        std::vector<quint32> words;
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
};

} // namespace simbuskit
