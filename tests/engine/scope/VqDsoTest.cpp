// The in-house scope driver against our stand-ins for the two scope
// libraries and their simulated scope (VQ_SIM_VQSCOPE): library fallback and
// error words, the identity list, rates, ranges and measurement replies,
// arming and the run state, positions and the read-back.
#include "engine/scope/VqDso.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <numeric>

using namespace scopetk;

namespace {

// Drives the scope driver against a simulated library that takes its behaviour from one
// environment variable, a list of key=value options separated by semicolons. A test writes the
// options first, then connects, then checks what the driver reports or what reached the command
// log. The environment variable, the sleep hook, the list of pauses and the allocation limit are
// shared by the whole process, so the fixture sets up or puts back each of them around a test. The
// expected samples are computed here, independently of the driver.
class VqDsoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives a test, so pauses counted earlier would otherwise add to this one's
        // sum.
        pauses().clear();
        setDsoSleepHook(countPause);
    }
    void TearDown() override {
        setDsoSleepHook(nullptr);
        // A limit of 0 means no limit; a small one left behind would make later connections fail
        // for want of buffers.
        setDsoAllocationLimit(0);
        qunsetenv("VQ_SIM_VQSCOPE");
    }
    // Replaces the whole option string, so nothing carries over from an earlier call. Call it
    // before connecting.
    static void simulate(const QByteArray& options) { qputenv("VQ_SIM_VQSCOPE", options); }
};

// The simulated scope's samples of channel k (see the library).
QByteArray simWaveform(int k, int length) {
    // Two bytes a sample, low byte first. Channel 0 has a period of 200 and climbs from 31768 to
    // 33768 at sample 100 (31768 + 100 x 20), then falls again. Channel 1 has a period of 250 and
    // runs from 30768 to 35768, so swapped channels can't compare equal.
    QByteArray out(2 * length, '\0');
    const int period = 200 + 50 * k;
    for (int i = 0; i < length; ++i) {
        const int phase = i % period;
        const int tri = phase < period / 2 ? phase : period - phase;
        const quint16 v = quint16(32768 - 1000 * (k + 1) + tri * 20 * (k + 1));
        out[2 * i] = char(v & 0xFF);
        out[2 * i + 1] = char(v >> 8);
    }
    return out;
}

// An open that fails with code 7 gives error word 3, while code 5 gives 2, the same word as no
// scope at all. The unknown model is turned down only after its library has opened, so library 1
// stays active although the connection fails; with no channels the active library is 0.
TEST_F(VqDsoTest, FallsBackToTheSecondLibraryAndReportsItsErrorWord) {
    struct Case {
        const char* name;
        const char* options; // null: no scope
        bool ok;
        int library;
        int error;
    } cases[] = {
        {"first library", "idn=Velqor RM584A,SN1;channels=4", true, 1, 0},
        {"second library", "idn=Velqor RM584A,SN1;library=2", true, 2, 0},
        {"application type refused", "idn=Velqor RM584A,SN1;library=both;apptype=refuse", true, 2, 0},
        {"no scope", nullptr, false, 0, 2},
        {"open fails with code 7", "idn=Velqor RM584A,SN1;library=0;error=7", false, 0, 3},
        {"open fails otherwise", "idn=Velqor RM584A,SN1;library=0;error=5", false, 0, 2},
        {"no channels", "idn=Velqor RM584A,SN1;channels=0", false, 0, 2},
        {"unknown model", "idn=Velqor XZ-999,SN1", false, 1, 2},
    };
    for (const Case& c : cases) {
        // The variable has to be removed, not just skipped, or the options of the case before
        // would still be found.
        if (c.options)
            simulate(c.options);
        else
            qunsetenv("VQ_SIM_VQSCOPE");
        VqDso d;
        EXPECT_EQ(d.connectAddress(0xFFFFFFFFu, 0), c.ok) << c.name;
        EXPECT_EQ(d.activeLibrary(), c.library) << c.name;
        EXPECT_EQ(d.lastError(), c.error) << c.name;
        EXPECT_EQ(d.linkOk(), c.ok) << c.name;
    }
}

// The model text skips six characters and runs to the first comma of the whole reply: in "Velqor
// JX-457,SN1,1.0" that comma is at index 13, which leaves the seven characters " JX-457". Row
// order matters because names contain each other: "--JX-457" has to be tried before "JX-457", and
// "NJX738S" before "NJX738". Two names can share a number, as "JX-457" and "NJX738" do with 3, so
// number and name are both checked.
TEST_F(VqDsoTest, ModelTextAndTheFirstIdentityRowThatItHolds) {
    struct Case {
        const char* reply;
        const char* text;
        int record; // -1: none
        const char* name;
    } cases[] = {
        {"Velqor --JX-457,SN1,1.0", " --JX-457", 0, "--JX-457"},
        {"Velqor JX-457,SN1,1.0", " JX-457", 3, "JX-457"},
        {"Velqor NJX738S,SN1,1.0", " NJX738S", 4, "NJX738S"},
        {"Velqor NJX738,SN1,1.0", " NJX738", 3, "NJX738"},
        {"Velqor Ostrivo RM586,SN1", " Ostrivo RM586", 8, "Ostrivo RM586"},
        {"Velqor YVS759H,SN1", " YVS759H", 9, "YVS759H"},
        {"ABCDE,RM584A,SN1", "RM584A,SN1", 7, "RM584A"}, // comma before the seventh character
        {"VELQOR,RM584A,SN1", "", -1, nullptr},          // comma at the seventh: nothing
        {"Velqor RM584A", "", -1, nullptr},              // no comma
        {"Velq,", "", -1, nullptr},                      // too short
        {"Velqor RM584A-and-a-model-text-far-too-long,SN1", "", -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VqDso::modelText(c.reply), QByteArray(c.text)) << c.reply;
        simulate(QByteArray("channels=2;idn=") + c.reply);
        VqDso d;
        EXPECT_EQ(d.connectAny(), c.record >= 0) << c.reply;
        int number = -1;
        EXPECT_EQ(d.modelNumber(&number), c.record >= 0) << c.reply;
        if (c.record < 0)
            continue;
        EXPECT_EQ(number, c.record) << c.reply;
        QString name;
        ASSERT_TRUE(d.modelName(&name));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(d.channelCount(), 2) << c.reply;
    }
}

// The model row is shared by all driver objects in the process, so the order of the cases counts:
// the four-channel connection comes first, and the drivers with six and two channels still see its
// 32000000.
TEST_F(VqDsoTest, DeepModelsGetTheirRecordLengthFromTheChannelCount) {
    struct Case {
        int channels;
        int length;
    } cases[] = {{4, 32000000}, {6, 32000000}, {2, 32000000}}; // the row keeps what the first connection set
    for (const Case& c : cases) {
        simulate("idn=Velqor RM586A,SN1;channels=" + QByteArray::number(c.channels));
        VqDso d;
        ASSERT_TRUE(d.connectAny());
        EXPECT_EQ(d.recordLength(0), c.length) << c.channels;
        // The buffer of a deep model holds the first entry of its list.
        EXPECT_EQ(d.recordLength(1), 64000000);
        EXPECT_NE(d.samples(c.channels - 1), nullptr);
    }
}

TEST_F(VqDsoTest, RatesRangesAndMeasurementsFollowTheirLists) {
    simulate("idn=Velqor JX-457,SN1;channels=2");
    VqDso d;
    ASSERT_TRUE(d.connectAny());
    // A rate between two list entries goes up to the next one, 30000000 to 50000000 and 150000 to
    // 200000, and a rate below the list becomes its first entry, 100. The list depends on the
    // model: 300000000 gives 50000000 here but 500000000 on the larger model below.
    struct Rate {
        qint64 asked, set;
    } rates[] = {{30000000, 50000000}, {300000000, 50000000}, {50, 100}, {20000, 20000}, {150000, 200000}};
    for (const Rate& r : rates) {
        EXPECT_EQ(d.setSampleRate(r.asked), r.set) << r.asked;
        EXPECT_EQ(d.querySampleRate(), r.set);
        EXPECT_DOUBLE_EQ(d.samplePeriod(), 1.0 / double(r.set));
    }
    // Settings are in microvolts and the return value is the list entry really used, held at
    // 10000000 for larger requests. Channel 11 is accepted although only two channels are
    // connected; channel 12 is out of range and returns 0.
    struct Volts {
        int channel, asked, set;
    } volts[] = {{0, 150000, 100000},
                 {1, 1500, 2000},
                 {11, 10000000, 10000000},
                 {0, 99999999, 10000000},
                 {12, 100000, 0}};
    for (const Volts& v : volts) {
        EXPECT_EQ(d.setVoltsPerDiv(v.channel, v.asked), v.set) << v.asked;
        // Channel 12 has no stored setting to read back.
        if (v.channel < 12) {
            EXPECT_EQ(d.voltsPerDiv(v.channel), v.set) << v.asked;
        }
    }
    // The scope answers VPP "250mV", VHIGH "0.2" (volts), VLOW "-50mV".
    ASSERT_TRUE(d.readWaveforms());
    // Results are in millivolts: a reply without a suffix counts as volts, so "0.2" becomes 200,
    // while "250mV" stays 250.
    const int measured[3] = {250, 200, -50};
    for (int item = 0; item < 3; ++item)
        EXPECT_EQ(d.measurement(1, item), measured[item]) << item;

    simulate("idn=Velqor RM584A,SN1;channels=2");
    VqDso large;
    ASSERT_TRUE(large.connectAny());
    EXPECT_EQ(large.setSampleRate(300000000), 500000000);
    EXPECT_EQ(large.setSampleRate(1), 100);
}

// Status 16 gives the same state as 0, and 18 the same as 1, while 3, 4 and 0x87 give no state bit
// at all. A status the driver doesn't recognise therefore reads as neither of the two states.
TEST_F(VqDsoTest, ArmStateCodes) {
    struct Case {
        int status, state;
    } cases[] = {{16, 4}, {0, 4}, {18, 8}, {1, 8}, {4, 0}, {0x87, 0}, {3, 0}};
    for (const Case& c : cases) {
        simulate("idn=Velqor JX-457,SN1;channels=2;status=" + QByteArray::number(c.status));
        VqDso d;
        ASSERT_TRUE(d.connectAny());
        EXPECT_EQ(d.armState(), c.state) << c.status;
    }
}

TEST_F(VqDsoTest, ArmingLeavesTheRunStateOrGivesUpAfterItsLimit) {
    simulate("idn=Velqor JX-457,SN1;channels=2");
    {
        VqDso d;
        ASSERT_TRUE(d.connectAny());
        char block[StackDso::kArmBufferSize] = {};
        EXPECT_TRUE(d.armTrigger(block));
        EXPECT_EQ(d.armState(), StackDso::kArmedBit);
        EXPECT_TRUE(d.isAcquisitionDone());
    }
    simulate("idn=Velqor JX-457,SN1;channels=2;stuck=1");
    {
        VqDso d;
        ASSERT_TRUE(d.connectAny());
        // Connecting may pause as well; only the waits of the arming itself are to be measured.
        pauses().clear();
        char block[StackDso::kArmBufferSize] = {};
        EXPECT_FALSE(d.armTrigger(block));
        // The hook records each pause in milliseconds, so the sum is the time the driver asked to
        // wait, whatever the test really took.
        const int waited = std::accumulate(pauses().begin(), pauses().end(), 0);
        EXPECT_GE(waited, VqDso::kRunStateLimitMs);
        // The extra 600 ms leave room for pauses outside the polling limit and for the last poll
        // that crosses it.
        EXPECT_LE(waited, VqDso::kRunStateLimitMs + 600);
    }
    // A scope that was never found arms nothing.
    qunsetenv("VQ_SIM_VQSCOPE");
    VqDso none;
    char block[StackDso::kArmBufferSize] = {};
    EXPECT_FALSE(none.armTrigger(block));
    EXPECT_EQ(none.armState(), 0);
    EXPECT_FALSE(none.isAcquisitionDone());
    EXPECT_FALSE(none.readWaveforms());
}

// The setters only note the new values; arming sends them once the pending flag is set, and then
// only where they differ from the scope. The first arming shows that without the flag no channel
// command goes out, so the counts over both armings must be exactly one.
TEST_F(VqDsoTest, PendingSettingsArePushedAtArming) {
    QTemporaryDir dir;
    const QString log = dir.filePath("commands.txt");
    simulate("idn=Velqor JX-457,SN1;channels=2;log=" + log.toUtf8());
    VqDso d;
    ASSERT_TRUE(d.connectAny());
    d.setVoltsPerDiv(0, 500000);
    d.setCoupling(1, 1);
    d.setBandwidthLimit(0, 1);
    char block[StackDso::kArmBufferSize] = {};
    ASSERT_TRUE(d.armTrigger(block)); // nothing pending: no channel command
    d.setApplyPending(1);
    ASSERT_TRUE(d.armTrigger(block));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting into lines makes the count compare whole commands, so "CH1:VOLTS 500" can't match
    // a longer one such as "CH1:VOLTS 5000".
    const QList<QByteArray> lines = f.readAll().split('\n');
    const auto count = [&lines](const char* c) { return lines.count(QByteArray(c)); };
    // 500000 microvolts are sent as 500 millivolts.
    EXPECT_EQ(count("CH1:VOLTS 500"), 1);
    EXPECT_EQ(count("CH2:VOLTS 100"), 0); // already so on the scope
    EXPECT_EQ(count("CH1:BWLimit 20MHZ"), 1);
    EXPECT_EQ(count("CH2:Coupling AC"), 1);
    EXPECT_EQ(count("Horizontal:Scale 2000000"), 1); // 100 MS/s
    EXPECT_EQ(count("TRIGGER:A:SOURCE EXT"), 1);     // the second arming finds it set
}

TEST_F(VqDsoTest, PositionAndTimeToIndex) {
    simulate("idn=Velqor JX-457,SN1;channels=2");
    VqDso d;
    ASSERT_TRUE(d.connectAny());
    EXPECT_DOUBLE_EQ(d.horizontalPosition(), 50.0);
    // Half of 64000 samples is 32000; the expected index lies 9 samples before it.
    EXPECT_EQ(d.timeToIndex(0.0), 31991);
    double p = 150.0;
    // The argument goes both ways: a position outside the range is refused and the position in
    // force, 50, is written back over the 150.
    EXPECT_FALSE(d.setHorizontalPosition(&p));
    EXPECT_DOUBLE_EQ(p, 50.0);
    p = 75.0;
    EXPECT_TRUE(d.setHorizontalPosition(&p));
    // A quarter of the record later: 25% of 64000 samples of 10 ns.
    EXPECT_DOUBLE_EQ(d.triggerOffset(), 0.25 * 64000 * 1e-8 - 4.5e-8);
}

TEST_F(VqDsoTest, ReadsEveryChannelAndKeepsValuesWhoseReplyFailed) {
    simulate("idn=Velqor JX-457,SN1;channels=3;length=2000;xincr=4000");
    VqDso d;
    ASSERT_TRUE(d.connectAny());
    ASSERT_TRUE(d.readWaveforms());
    EXPECT_EQ(d.stateFlags(), 1);
    // The interval is in picoseconds: 4000 ps a sample is 250000000 samples a second, and it
    // replaces the rate the driver had.
    EXPECT_EQ(d.querySampleRate(), 250000000);
    for (int k = 0; k < 3; ++k) {
        // The buffer is compared as raw bytes, two for each of the 2000 samples, so a wrong byte
        // order would show too.
        const QByteArray got(static_cast<const char*>(d.samples(k)), 2 * 2000);
        EXPECT_EQ(got, simWaveform(k, 2000)) << k;
        EXPECT_DOUBLE_EQ(d.channelScale(k), 30.0 * (k + 1));
        EXPECT_DOUBLE_EQ(d.channelOffset(k), 32768.0);
        EXPECT_DOUBLE_EQ(d.channelOffsetB(k), 0.5);
        EXPECT_EQ(d.effectiveValue(k, 99), int(std::lround(2.0 * (k + 1)))); // -4 x -0.5(k+1)
        int high = 0, low = 0;
        d.levelRange(k, &high, &low);
        EXPECT_GT(high, low) << k;
    }
    // Three channels have indexes 0 to 2; the next one has no buffer.
    EXPECT_EQ(d.samples(3), nullptr);
    // A sample interval of 0 leaves the rate as it was.
    simulate("idn=Velqor JX-457,SN1;channels=3;length=2000;xincr=0");
    ASSERT_TRUE(d.connectAny());
    ASSERT_TRUE(d.readWaveforms());
    // No rate can be derived from a zero interval, so the 100000000 in force after connecting
    // again stands, not the 250000000 read earlier.
    EXPECT_EQ(d.querySampleRate(), 100000000);
}

TEST_F(VqDsoTest, ABufferThatCannotBeHadFailsTheConnection) {
    simulate("idn=Velqor RM586A,SN1;channels=4");
    // Far below what the 64000000-entry buffer of this deep model takes, so the connection itself
    // has to fail.
    setDsoAllocationLimit(1 << 20);
    VqDso d;
    EXPECT_FALSE(d.connectAny());
    EXPECT_EQ(d.lastError(), StackDso::ErrorDriver);
    EXPECT_EQ(d.samples(0), nullptr);
    setDsoAllocationLimit(0);
    // The same object must be able to connect after the failure, which shows that no half-made
    // state is left in it.
    simulate("idn=Velqor JX-457,SN1;channels=2");
    ASSERT_TRUE(d.connectAny());
    // Set only after connecting, so that the connection gets its own buffers and just the explicit
    // request fails.
    setDsoAllocationLimit(1 << 10);
    EXPECT_EQ(d.allocateSamples(100000), nullptr);
    EXPECT_EQ(d.lastError(), StackDso::ErrorDriver);
    // The length drops to 0 together with the buffer, so no caller can index by the old length.
    EXPECT_EQ(d.recordLength(1), 0);
}

} // namespace
