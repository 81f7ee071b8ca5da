// The GW Instek driver over a pseudo-terminal against the simulated scope:
// the port scan, record lengths per family, a mismatched block, arming and
// done judged by elapsed time, and a stacked LA capture.
#include "platform/visa/SimGwDialect.h"
#include "engine/scope/GwDso.h"
#include "tests/engine/scope/ScopeTestKit.h"
#include "tests/engine/scope/StackedCaptureKit.h"

#include <algorithm>
#include <cstring>

using namespace scopetk;

namespace {

// Milliseconds shared by both clock functions. GwDsoTest sets it back to 0 for each test, while
// the stacked capture just lets it run on.
qint64 g_now = 0;
qint64 fakeClock() {
    return g_now;
}
// Each look at the clock finds a second more gone.
qint64 runningClock() {
    // The step comes before the return, so even the first look differs from the value left behind.
    return g_now += 1000;
}

// A ramp in steps of 37 that repeats every 100 samples, from start - 1800 to start + 1863. With
// the starts used here it never passes through -1, so that marker appears only where a test puts
// it.
std::vector<int16_t> wave(int n, int start) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(start + (i % 100) * 37 - 1800);
    return v;
}

// Copies as many samples as the last read recorded. A channel without samples gives an empty
// vector, so the comparison fails instead of reading through null.
QVector<qint16> channel(GwDso& d, int k) {
    const auto* p = static_cast<const qint16*>(d.samples(k));
    return p ? QVector<qint16>(p, p + d.recordLength(1)) : QVector<qint16>();
}

// Cuts the wave to n samples and turns the marker -1 into 0, as the text-header form does.
QVector<qint16> expected(const std::vector<int16_t>& v, size_t n) {
    QVector<qint16> out;
    for (size_t i = 0; i < n && i < v.size(); ++i)
        out.append(v[i] == -1 ? 0 : v[i]);
    return out;
}

class GwDsoTest : public ::testing::Test {
protected:
    // The terminal must be open before the port list is written, since its path is only known
    // then, and both must be ready before a driver connects.
    void SetUp() override {
        pty = scope.openPty();
        ASSERT_FALSE(pty.empty());
        // COM1 does not exist; the scope answers on COM2.
        qputenv("VQ_SERIAL_PORTS", QByteArray("/nonexistent/ttyUSB0;") + QByteArray::fromStdString(pty));
        dialect.reset(new SimGwDialect(scope));
        g_now = 0;
        setDsoClockHook(fakeClock);
    }
    // The clock hook and the environment variable outlive the fixture object, so they are cleared
    // here to keep them out of later tests.
    void TearDown() override {
        setDsoClockHook(nullptr);
        qunsetenv("VQ_SERIAL_PORTS");
        scope.stop();
    }
    // Identity and header form are set before connecting, because the driver looks up its model
    // from the reply while it connects. No port is passed; the scope is found through the port
    // list.
    bool connectAs(GwDso& d, const std::string& model, bool textHeader) {
        scope.setIdentity("GW," + model + ",EI000001,V1.00");
        dialect->edit([&](SimGwDialect::State& s) { s.textHeader = textHeader; });
        return d.connectAddress(0xFFFFFFFFu, 0);
    }
    SimScpiScope scope;
    std::string pty;
    std::unique_ptr<SimGwDialect> dialect;
};

TEST_F(GwDsoTest, ScansThePortsForAKnownModel) {
    GwDso d;
    ASSERT_TRUE(connectAs(d, "GDS-2102E", true));
    QString name;
    ASSERT_TRUE(d.modelName(&name));
    EXPECT_EQ(name, "GDS-2102E");
    EXPECT_EQ(d.family(), 3);
    // Bits 0 and 1, one for each channel of a two-channel model.
    EXPECT_EQ(d.enabledChannels(-1), 3);
    EXPECT_TRUE(d.identify());
    EXPECT_EQ(d.lastError(), 0);
    scope.setIdentity("ACME,XYZ,1,1");
    GwDso unknown;
    EXPECT_FALSE(unknown.connectAny());
    EXPECT_EQ(unknown.lastError(), 0); // the dialog tells the user itself
}

TEST_F(GwDsoTest, RecordLengthsFollowTheFamily) {
    struct Case {
        const char* name;
        const char* model;
        bool text;
        long length;     // ":ACQ:LENG?"
        double timebase; // ":TIM:SCAL?"
        int samples;     // per channel in the block
        bool ok;
        int record;       // record length after the read
        qint64 rateValue; // ten times the rate
    } cases[] = {
        // The block's period is single precision; the text's is a decimal.
        {"GDS-2000", "GDS-2102", false, 1000, 1e-6, 1000, true, 1000, qint64(10.0 / double(1e-9f))},
        {"GDS-2000, length beyond the model", "GDS-2102", false, 30000, 1e-6, 1000, false, 0, 10000000000},
        {"GDS-1000A", "GDS-1102A", false, 0, 1e-6, 4000, true, 4000, 2500000000},
        {"GDS-1000A, timebase beyond the table", "GDS-1102A", false, 0, 1.0, 4000, false, 0, 10000000000},
        {"GDS-2000E", "GDS-2204E", true, 0, 1e-6, 1500, true, 1500, qint64(10.0 / 1e-9)},
        {"GDS-3000", "GDS-3154", true, 0, 1e-6, 700, true, 700, qint64(10.0 / 1e-9)},
    };
    for (const Case& c : cases) {
        // The simulated state lasts from case to case, so every field that matters is set again,
        // including the block mismatch another test uses.
        dialect->edit([&](SimGwDialect::State& s) {
            s.length = c.length;
            s.timebaseScale = c.timebase;
            s.displayed = 0x3;
            s.announceExtra = 0;
            for (int k = 0; k < SimGwDialect::kChannels; ++k)
                s.samples[k] = wave(c.samples, 100 * k);
            // Plants the no-sample marker in the second channel, to be checked in both header
            // forms below.
            s.samples[1][5] = -1;
        });
        // A new driver for each case keeps the record and rate of the previous one from hiding a
        // failure.
        GwDso d;
        ASSERT_TRUE(connectAs(d, c.model, c.text)) << c.name;
        EXPECT_EQ(d.readWaveforms(), c.ok) << c.name;
        // The rate is checked for failing cases too. In the binary form 1e-9f is slightly under
        // 1e-9, so ten times the rate comes to 10000000282; the GDS-1000A instead takes 250000000
        // from its timebase table.
        EXPECT_EQ(d.querySampleRate(), c.rateValue) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(d.recordLength(1), c.record) << c.name;
        EXPECT_EQ(d.stateFlags(), 1) << c.name;
        EXPECT_EQ(channel(d, 0), expected(wave(c.samples, 0), size_t(c.record))) << c.name;
        // 0xFFFF stands for no sample in the text-header form; the others keep it.
        QVector<qint16> second = expected(wave(c.samples, 100), size_t(c.record));
        // The ramp itself holds no -1, so the planted sample has to be patched into the
        // expectation by hand.
        second[5] = c.text ? 0 : -1;
        EXPECT_EQ(channel(d, 1), second) << c.name;
        // The codes per division depend on the form: 0.5 × 39000 = 19500 with a text header, 19000
        // for the GDS-1102A and 21500 for the GDS-2102.
        EXPECT_DOUBLE_EQ(d.channelScale(0), 0.5 * (c.text                                   ? 39000
                                                   : std::strcmp(c.model, "GDS-1102A") == 0 ? 38000
                                                                                            : 43000))
            << c.name;
    }
}

// The read fails, yet the channel keeps its 500 samples, all zero. The simulated wave starts at
// -1800, so zeros cannot be data that slipped through.
TEST_F(GwDsoTest, AMismatchedBlockIsDrainedAndItsChannelZeroed) {
    dialect->edit([&](SimGwDialect::State& s) {
        s.length = 500;
        s.displayed = 0x1;
        s.samples[0] = wave(500, 0);
        s.announceExtra = 2;
    });
    GwDso d;
    ASSERT_TRUE(connectAs(d, "GDS-2102", false));
    EXPECT_FALSE(d.readWaveforms());
    EXPECT_EQ(channel(d, 0), QVector<qint16>(500, 0));
    // The link is in step again.
    EXPECT_TRUE(d.identify());
}

// Two waits run from the same mark. Done needs more than 500 ms, one division; armed needs more
// than 2500 ms, five divisions. From 10000, the report at 12501 sets a new mark, so done is false
// again until 13002. A done report leaves the mark alone, or 12501 would not yet count as armed.
TEST_F(GwDsoTest, ArmedAndDoneByTheTimeSinceArming) {
    dialect->edit([&](SimGwDialect::State& s) {
        s.timebaseScale = 0.5; // 500 ms a division
        s.record = 10000000;
    });
    GwDso d;
    ASSERT_TRUE(connectAs(d, "GDS-2204E", true));
    g_now = 10000;
    // Marks where the connection's traffic ends, so that the search below sees only what arming
    // sent.
    const size_t from = dialect->state().received.size();
    ASSERT_TRUE(d.armTrigger(nullptr));
    EXPECT_DOUBLE_EQ(d.timebaseScale(), 0.5);
    struct Step {
        qint64 at;
        int arm;
        bool done;
    } steps[] = {{10000, 0, false}, {12500, 0, true}, {12501, 4, false}, {13001, 0, false}, {13002, 0, true}};
    for (const Step& s : steps) {
        g_now = s.at;
        // This must be asked before the done state: at 12501 the other order would still find 2501
        // ms elapsed and report done.
        EXPECT_EQ(d.armState(), s.arm) << s.at; // an armed report starts the time anew
        EXPECT_EQ(d.isAcquisitionDone(), s.done) << s.at;
    }
    // A ten-megasample record is cut to one megasample at arming.
    for (int i = 0; i < 100 && dialect->state().record != 1000000; ++i)
        scope.waitForCommands(scope.commands().size() + 1, 20);
    // Arming can return before the scope has handled its commands, hence the bounded wait above.
    EXPECT_EQ(dialect->state().record, 1000000);
    // One copy serves both ends of the search, so the iterators belong to the same vector.
    const std::vector<std::string> got = dialect->state().received;
    EXPECT_NE(std::find(got.begin() + long(from), got.end(), ":TRIG:SOUR EXT"), got.end());
}

// Uses the same kind of port as GwDsoTest but a clock that advances by itself: with a standing
// clock the driver would never see itself armed, and the capture would have nothing to wait for.
class GwStackedCapture : public StackedCaptureFixture {
protected:
    void SetUp() override {
        StackedCaptureFixture::SetUp();
        pty = scope.openPty();
        ASSERT_FALSE(pty.empty());
        qputenv("VQ_SERIAL_PORTS", QByteArray::fromStdString(pty));
        setDsoClockHook(runningClock);
    }
    void TearDown() override {
        // The base goes first, while the clock, the port and the scope are still in place.
        StackedCaptureFixture::TearDown();
        setDsoClockHook(nullptr);
        qunsetenv("VQ_SERIAL_PORTS");
        scope.stop();
    }
    SimScpiScope scope;
    std::string pty;
};

TEST_F(GwStackedCapture, SignedSixteenBitChannelsComeBackWhole) {
    SimGwDialect dialect(scope);
    dialect.edit([](SimGwDialect::State& s) {
        s.textHeader = true;
        s.timebaseScale = 1e-6;
        s.displayed = 0x3;
        s.samples[0] = wave(800, 0);
        s.samples[1] = wave(800, 300);
    });
    scope.setIdentity("GW,GDS-2102E,EI1,V1.00");
    auto* d = new GwDso;
    ASSERT_TRUE(d->connectAny());
    LaSubWindow* w = captureStacked(d, StackDso::BrandGwInstek, 2);
    ASSERT_TRUE(w);
    int n = 0;
    const DsoChannelRecord* r = w->capture()->dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(r[k].sampleCount, 800) << k;
        ASSERT_EQ(r[k].data.size(), 1600) << k; // two bytes a sample, every sample
        // The size was asserted above because this pointer reads 800 samples with no check of its
        // own.
        const auto* p = reinterpret_cast<const qint16*>(r[k].data.constData());
        EXPECT_EQ(QVector<qint16>(p, p + 800), expected(wave(800, 300 * k), 800)) << k;
    }
}

} // namespace
