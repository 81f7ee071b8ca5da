// The scope-stacking link of the capture controller against a scripted
// driver: connecting, arming at a capture start, the read-out into channel
// records, the waveform-only scope block, unstacking and a failed arm.
#include "CaptureTestKit.h"
#include "foundation/vQDataStream.h"
#include "scope/StackDso.h"

#include <gtest/gtest.h>

using namespace ctk;

namespace {

class ScriptedDso : public StackDso {
public:
    // The armed bit shows only after armTrigger() has succeeded, so a test with armResult false
    // never sees an armed scope.
    qint32 armedState() override { return armed ? kArmedBit : 0; }
    qint32 scopeSampleRate() override { return 1000000000; }
    double sampleInterval() override { return 1e-9; }
    qint32 channelCoupling(int) override { return 1; }
    bool bandwidthLimit(int channel) override { return channel == 0; }
    double triggerPosition() override { return position; }
    bool armTrigger(void*) override {
        ++arms;
        armed = armResult;
        return armResult;
    }
    const void* channelSamples(int) override { return samples.constData(); }
    qint32 channelCount() override { return 2; }
    qint32 recordLength(int) override { return 1000; }
    double channelScale(int channel) override { return 0.5 + channel; }
    double channelOffset(int) override { return 250.0; }
    qint32 probeFactor(int channel, int) override {
        // The top bit marks a dividing probe and the low bits hold 10. The read-out turns this
        // into probeFactor 100 with probeThousandths 1, that is 100 / 1000 = 0.1, while the plain
        // 10 of channel 1 stays 10 with probeThousandths 0.
        return channel == 0 ? qint32(0x8000000Au) : 10; // channel 0 divides by 10
    }

    double position = 50;
    bool armResult = true, armed = false;
    int arms = 0;
    // Twice recordLength(), because the read-out for kind 1 takes 2000 samples from this buffer;
    // the one for kind 5 takes 1000.
    QByteArray samples = QByteArray(2000, 'a');
};

DsoStackSettings g_dialogResult;
int g_dialogCode = 1;

// Stands in for the settings dialog: code 1 hands over g_dialogResult, any other code leaves the
// caller's settings untouched.
int scriptedDialog(DsoStackSettings* settings, QWidget*) {
    if (g_dialogCode == 1)
        *settings = g_dialogResult;
    return g_dialogCode;
}

class DsoLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = new ScriptedDso;
        setStackDsoDriver(driver);
        setDsoStackDialogRunner(scriptedDialog);
        // The dialog globals outlive a test, so the code is set afresh here; connectScope() fills
        // the result.
        g_dialogCode = 1;
    }
    // Runs before the fixture's members are destroyed, so the driver is already removed when
    // capture goes.
    void TearDown() override {
        setDsoStackDialogRunner(nullptr);
        setStackDsoDriver(nullptr);
    }
    // The result must be filled first, since on_ConnectDSO() runs the scripted dialog and takes
    // its settings from there.
    void connectScope(int kind) {
        g_dialogResult.kind = kind;
        g_dialogResult.identity = "SDS1104X";
        g_dialogResult.stackFlag = 1;
        g_dialogResult.channelWord = 2;
        capture.on_ConnectDSO();
    }
    // A capture start arms the scope; the timers are not needed here.
    void startAndHold() {
        capture.startCapture();
        capture.abortCapture(true);
    }

    ScriptedDso* driver;
    // Must stay above capture, which is given its address: members are built in this order and
    // destroyed in reverse.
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
    EXPECT_EQ(r[0].sampleCount, 2000);
    // 50 percent of the record length 1000, not of the doubled 2000 samples.
    EXPECT_EQ(r[0].triggerIndex, 500);
    EXPECT_EQ(r[0].probeFactor, 100);
    EXPECT_EQ(r[0].probeThousandths, 1);
    EXPECT_EQ(r[1].probeFactor, 10);
    EXPECT_EQ(r[1].probeThousandths, 0);
    // Both channels report coupling 1, which shifted by two bits gives 4. The low bits differ, 1
    // for channel 0 and 2 for channel 1, so the words are 5 and 6.
    EXPECT_EQ(r[0].couplingWord, (1 << 2) + 1);
    EXPECT_EQ(r[1].couplingWord, (1 << 2) + 2);
    // 1e-9 s is 1000 ps.
    EXPECT_EQ(r[0].samplePeriodPs, 1000);
    // The driver's 250.0 arrives divided by 1000, whereas the scale of channel 1, 0.5 + 1, arrives
    // unchanged.
    EXPECT_EQ(r[0].verticalOffset, 0.25);
    EXPECT_EQ(r[1].verticalScale, 1.5);
    EXPECT_EQ(r[0].data, driver->samples);

    // Another vendor: index from the trigger time (1 us at 1 ns) plus half the record.
    connectScope(5);
    driver->position = 1e-6;
    startAndHold();
    capture.readDsoWaveforms();
    // Fetched again after the second read-out, so that no check rests on the pointer from the
    // first one.
    r = capture.dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(r[0].sampleCount, 1000);
    EXPECT_EQ(r[0].triggerIndex, 1500);
    EXPECT_EQ(r[0].data.size(), 1000);

    // The waveform-only scope block reads back whole ...
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        int progress = 0;
        EXPECT_EQ(capture.writeDsoChannelData(s, &progress), 2);
        EXPECT_EQ(progress, 3000);
    }
    // A fresh capture holds no records of its own, so whatever it shows below came from the bytes.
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
        // A pair count of zero is valid input: the read succeeds and the two records from before
        // stay.
        s.writeInt32(0);
    }
    {
        vQDataStream s(&empty, QIODevice::ReadOnly);
        ASSERT_TRUE(other.readDsoChannelData(s, nullptr));
    }
    other.dsoChannelData(&n);
    EXPECT_EQ(n, 2);

    // Drops the signals from connecting, so the size check counts only what unstackDso() sends:
    // one signal with an empty name.
    info.clear();
    capture.unstackDso();
    EXPECT_FALSE(capture.dsoStacked());
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0][0].toString(), "");
}

TEST_F(DsoLinkTest, AFailedArmRunsTheCaptureWithoutTheScope) {
    connectScope(2);
    // Set after connecting, so the link is up and only the arming at the capture start fails. The
    // driver counts the call even then; one arm means no second attempt.
    driver->armResult = false;
    startAndHold();
    EXPECT_EQ(driver->arms, 1);
    EXPECT_FALSE(capture.dsoStacked());
}

TEST_F(DsoLinkTest, NoScopeKindRemovesTheDriver) {
    connectScope(1);
    // The identity is still filled in from the first connection, so kind 0 alone must clear the
    // link name and the driver.
    g_dialogResult.kind = 0;
    capture.on_ConnectDSO();
    EXPECT_EQ(stackDsoDriver(), nullptr);
    EXPECT_FALSE(capture.dsoStacked());
    EXPECT_EQ(capture.dsoLink().name, "");
}

TEST_F(DsoLinkTest, ACorruptPairCountReadsNothing) {
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        // Announces 1073741824 pairs with no data behind them; the read must return false and
        // leave no records.
        s.writeInt32(0x40000000);
    }
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    EXPECT_FALSE(capture.readDsoChannelData(s, nullptr));
    // Starts at -1 so that the 0 below can only have been written by the call.
    int n = -1;
    capture.dsoChannelData(&n);
    EXPECT_EQ(n, 0);
}

} // namespace
