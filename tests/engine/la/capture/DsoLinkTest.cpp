// The scope-stacking link of the capture controller against a scripted
// driver: connecting, arming at a capture start, the read-out into channel
// records, the waveform-only scope block, unstacking and a failed arm.
#include "CaptureTestKit.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/scope/StackDsoBase.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace ctk;

namespace {

// The End row closes the table. The sample rate in the first row agrees with what the capture
// reports after arming, and with its sample period of 1000 ps.
const DsoModelRecord kModels[] = {
    {"SDS1102", 100000000, 1000000000, 1000, 2, {}, 0},
    {"End", 0, 0, 0, 0, {}, 0},
};

// A driver that needs no device: it answers from its public fields, which a test may change
// between steps, and counts the arm and stop calls.
class ScriptedDso : public StackDsoBase {
public:
    // 16-bit samples, as the maker's own scope delivers them.
    ScriptedDso() : StackDsoBase(kModels, 2) {
        m_modelIndex = 0;
        for (int i = 0; i < 2; ++i) {
            m_coupling[i] = 1;
            // Only channel 0 is limited, which shows up as 5 against 6 in the two coupling words.
            m_bandwidthLimit[i] = i == 0;
            m_offset[i] = 250.0;
            // Scales of 500 and 1500, the second of which is read back as 1.5 mV per code.
            m_scale[i] = 500.0 + 1000.0 * i;
        }
    }
    bool connectResource(const QString&, int) override { return true; }
    bool identify() override { return true; }
    bool isAcquisitionDone() override { return true; }
    // Reports armed only after an armTrigger() call that succeeded.
    int armState() override { return armed ? kArmedBit : 0; }
    bool armTrigger(void*) override {
        // Counted before the result is known, so a refused arm counts as well.
        ++arms;
        armed = armResult;
        return armResult;
    }
    bool readWaveforms() override {
        // The buffers must exist before samples() is used. 1000 samples of 16 bits are 2000 bytes
        // per channel, hence the sizes below.
        allocateSamples(1000);
        std::memset(samples(0), 'a', 2000);
        std::memset(samples(1), 'b', 2000);
        m_position = position;
        return true;
    }
    bool stop() override {
        ++stops;
        return true;
    }
    double channelOffsetB(int channel) override { return channel == 0 ? 3000.0 : 0.0; }
    // The top bit marks a dividing probe. 0x8000000A comes back as factor 100 in thousandths,
    // which is 0.1, while a plain 10 stays 10.
    int probeFactor(int channel, bool) override {
        return channel == 0 ? int(0x8000000Au) : 10; // channel 0 divides by 10
    }

    // Its meaning depends on the scope kind: a percentage of the record for kind 1, a trigger time
    // in seconds for kind 5.
    double position = 50;
    bool armResult = true, armed = false;
    int arms = 0, stops = 0;
};

DsoStackSettings g_dialogResult;
int g_dialogCode = 1;

int scriptedDialog(DsoStackSettings* settings, QWidget*) {
    // The caller's settings are touched only when the dialog is accepted.
    if (g_dialogCode == 1)
        *settings = g_dialogResult;
    return g_dialogCode;
}

class DsoLinkTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the capture already exists when the driver is
    // installed.
    void SetUp() override {
        driver = new ScriptedDso;
        setStackDsoDriver(driver);
        setDsoStackDialogRunner(scriptedDialog);
        g_dialogCode = 1;
    }
    void TearDown() override {
        // The runner and the driver are global, so they are cleared here to keep them out of later
        // tests.
        setDsoStackDialogRunner(nullptr);
        setStackDsoDriver(nullptr);
    }
    void connectScope(int brand) {
        // The brand picks the scope kind, and on_ConnectDSO() then fetches all these values
        // through the scripted dialog.
        g_dialogResult.brand = brand;
        g_dialogResult.modelName = "SDS1104X";
        g_dialogResult.valid = 1;
        g_dialogResult.connected = 1;
        g_dialogResult.channelCount = 2;
        capture.on_ConnectDSO();
    }
    // A capture start arms the scope; the timers are not needed here.
    void startAndHold() {
        capture.startCapture();
        capture.abortCapture(true);
    }

    ScriptedDso* driver;
    // Declared before the capture, which takes its address, and therefore destroyed after it.
    Owner owner;
    LaCapture capture{&owner};
};

TEST_F(DsoLinkTest, ArmsAtTheStartAndReadsTheRecordsBack) {
    Signals info(&capture, &LaCapture::sig_UpdateDsoInfo);
    connectScope(1);
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info[0][0].toString(), "SDS1104X");
    EXPECT_EQ(info[0][1].toInt(), 2);
    EXPECT_TRUE(capture.dsoStacked());

    startAndHold();
    EXPECT_EQ(driver->arms, 1);
    EXPECT_EQ(capture.dsoSampleRate(), 1000000000);

    // The maker's own scope (kind 1): twice the record, index by percent.
    capture.readDsoWaveforms();
    int n = 0;
    const DsoChannelRecord* r = capture.dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    // For kind 1 the count is in bytes, 2 x 1000, but the trigger index is 50 percent of the 1000
    // samples, so it is 500 and not doubled.
    EXPECT_EQ(r[0].sampleCount, 2000);
    EXPECT_EQ(r[0].triggerIndex, 500);
    EXPECT_EQ(r[0].probeFactor, 100);
    EXPECT_EQ(r[0].probeThousandths, 1);
    EXPECT_EQ(r[1].probeFactor, 10);
    EXPECT_EQ(r[1].probeThousandths, 0);
    EXPECT_EQ(r[0].couplingWord, (1 << 2) + 1);
    EXPECT_EQ(r[1].couplingWord, (1 << 2) + 2);
    EXPECT_EQ(r[0].samplePeriodPs, 1000);
    EXPECT_EQ(r[0].offset, 250.0);
    EXPECT_EQ(r[0].secondOffsetMv, 3.0);
    EXPECT_EQ(r[1].mvPerCode, 1.5);
    EXPECT_EQ(r[0].data, QByteArray(2000, 'a'));
    EXPECT_EQ(r[1].data, QByteArray(2000, 'b'));

    // Another vendor: index from the trigger time (1 us at 1 ns) plus half the record.
    connectScope(5);
    driver->position = 1e-6;
    startAndHold();
    capture.readDsoWaveforms();
    // Fetched again, because the second read-out has replaced the records.
    r = capture.dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(r[0].sampleCount, 1000);
    // 1e-6 s at 1 ns per sample is 1000, plus half of the 1000-sample record gives 1500.
    EXPECT_EQ(r[0].triggerIndex, 1500);
    EXPECT_EQ(r[0].data, QByteArray(1000, 'a'));

    // The waveform-only scope block reads back whole ...
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        int progress = 0;
        EXPECT_EQ(capture.writeDsoChannelData(s, &progress), 2);
        EXPECT_EQ(progress, 3000);
    }
    LaCapture other(&owner);
    {
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(other.readDsoChannelData(s, nullptr));
    }
    const DsoChannelRecord* o = other.dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(o[1].triggerIndex, 1500);
    EXPECT_EQ(o[1].couplingWord, r[1].couplingWord);
    EXPECT_EQ(o[1].data, r[1].data);
    // ... and one with no pairs keeps the records there are.
    QByteArray empty;
    {
        vQDataStream s(&empty, QIODevice::WriteOnly);
        s.writeInt32(0);
    }
    {
        vQDataStream s(&empty, QIODevice::ReadOnly);
        ASSERT_TRUE(other.readDsoChannelData(s, nullptr));
    }
    other.dsoChannelData(&n);
    EXPECT_EQ(n, 2);

    // Emptied so that the size check below counts only the signal from unstacking.
    info.clear();
    capture.unstackDso();
    EXPECT_FALSE(capture.dsoStacked());
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0][0].toString(), "");
}

TEST_F(DsoLinkTest, AFailedArmRunsTheCaptureWithoutTheScope) {
    connectScope(2);
    // Set after connecting, so the scope is stacked and only the arm itself fails.
    driver->armResult = false;
    startAndHold();
    EXPECT_EQ(driver->arms, 1);
    EXPECT_FALSE(capture.dsoStacked());
}

TEST_F(DsoLinkTest, AStopWhileTheScopeArmsStopsTheScopeToo) {
    connectScope(2);
    startAndHold(); // sends the arm request
    // The stop arrives while the arm is still pending. The first poll leaves the stop count at 0,
    // and only the second, which finds the scope armed, passes the stop on.
    capture.stopCapture();
    capture.CheckDsoReady(); // polls the arm state
    EXPECT_EQ(driver->stops, 0);
    capture.CheckDsoReady(); // armed: the analyzer starts and the scope stops
    capture.abortCapture(true);
    EXPECT_EQ(driver->stops, 1);
}

TEST_F(DsoLinkTest, NoScopeKindRemovesTheDriver) {
    connectScope(1);
    // Only the brand changes. The result still says valid and connected, so the brand alone makes
    // the capture drop the driver.
    g_dialogResult.brand = 0;
    capture.on_ConnectDSO();
    EXPECT_EQ(stackDsoDriver(), nullptr);
    EXPECT_FALSE(capture.dsoStacked());
    EXPECT_EQ(capture.dsoLink().name, "");
}

TEST_F(DsoLinkTest, ACorruptPairCountReadsNothing) {
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        // Claims 1073741824 pairs in a stream that ends right after the count.
        s.writeInt32(0x40000000);
    }
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    EXPECT_FALSE(capture.readDsoChannelData(s, nullptr));
    // Starts at -1, so the 0 expected below must come from the call.
    int n = -1;
    capture.dsoChannelData(&n);
    EXPECT_EQ(n, 0);
}

} // namespace
