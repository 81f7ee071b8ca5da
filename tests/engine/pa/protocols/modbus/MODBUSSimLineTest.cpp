// The simulated instrument's Modbus line through the read queue: the device
// words it hands out for the Modbus set-up, decoded by the Modbus row as
// the capture worker feeds it: RTU and ASCII, two lines and one shared
// line, a bad check and a frame past 512 characters.
#include "MODBUSWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

#include <gtest/gtest.h>

using namespace modbustest;

namespace {

[[maybe_unused]] const bool kMODBUSSimLineRegistered = (registerMODBUSOps(), true);

class MODBUSSimLine : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        ASSERT_EQ(1, instance.selectProtocol(117));
        // One record per frame: blocks of up to 512 items.
        settingsOf(instance).blockLength = 64;
    }
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    // Programs the instrument as the capture worker does and drains the
    // queue until the scene has ended.
    Words capture() {
        EXPECT_TRUE(selectDeviceProtocol(slot, 117));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(settingsOf(instance).header.sampleRate)));
        void* block = nullptr;
        const int n = modbusBuildDeviceConfig(&instance, &block);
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

    // Kinds, address cells and check marks of the decoded records.
    struct Got {
        std::vector<int> kinds;
        std::vector<std::string> addresses;
        std::vector<bool> errors;
        std::vector<std::string> info;
    };
    Got run() {
        std::vector<PAReportRecord> records;
        decode(instance, capture(), 2048, &records);
        Got g;
        for (const PAReportRecord& r : records) {
            g.kinds.push_back(r.kind);
            g.addresses.push_back(r.cells.value(kMODBUSCellAddress).toString().toStdString());
            g.errors.push_back(r.cells.value(kMODBUSCellCheck).toString().contains("(Err)"));
            g.info.push_back(r.cells.value(kMODBUSCellInfo).toString().toStdString());
        }
        return g;
    }

    int slot = 32;
    PAProtocolInstance instance;
};

TEST_F(MODBUSSimLine, RtuOnTwoLines) {
    const Got g = run();
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2, 2}), g.kinds);
    EXPECT_EQ((std::vector<std::string>{"01", "01", "11", "11", "01", "01"}), g.addresses);
    EXPECT_EQ((std::vector<bool>{false, false, true, false, true, false}), g.errors);
    EXPECT_EQ((std::vector<std::string>{"", "", "", "", "Over 512bytes", ""}), g.info);
    auto* stat = static_cast<cMODBUSStat*>(instance.stat);
    // The bad CRC and the cut long frame's check, on the request side.
    EXPECT_EQ(2, stat->currentTree()->at(3).count);
    EXPECT_EQ(0, stat->currentTree()->at(8).count);
}

TEST_F(MODBUSSimLine, RtuOnOneSharedLine) {
    MODBUSSettingsBlob& s = settingsOf(instance);
    s.rxChannel = s.txChannel;
    const Got g = run();
    // Requests and responses by timing; the long frame is a request and
    // the read after it its response.
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2, 3}), g.kinds);
    EXPECT_EQ((std::vector<bool>{false, false, true, false, true, false}), g.errors);
}

TEST_F(MODBUSSimLine, AsciiWithSevenDataBits) {
    MODBUSSettingsBlob& s = settingsOf(instance);
    s.frameMode = 2;
    s.dataBitsCode = 3;
    s.parity = 2;
    const Got g = run();
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2, 2}), g.kinds);
    EXPECT_EQ((std::vector<std::string>{"01 (30h 31h)", "01 (30h 31h)", "11 (31h 31h)", "11 (31h 31h)",
                                        "01 (30h 31h)", "01 (30h 31h)"}),
              g.addresses);
    EXPECT_EQ((std::vector<bool>{false, false, true, false, true, false}), g.errors);
    EXPECT_EQ("Over 512bytes", g.info[4]);
}

} // namespace
