// The Agilent and Keysight driver against the simulated scope on 127.0.0.1:
// model lookup, the rate rule, arming and done per family, read-back of the
// displayed channels with block growth and the fill-pattern trim, and every
// way a connection or a block can fail.
#include "platform/visa/SimAgiDialect.h"
#include "engine/scope/AgiDso.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <cstring>

using namespace scopetk;

namespace {

// Runs AgiDso over a loopback TCP link to a simulated scope and checks both ends: what the
// driver's getters report and which commands the scope logged. A typical test sets the scope's
// state through the dialect, connects with connectAs, takes the size of the command log as a mark,
// makes the driver act and then looks only at what was logged after the mark. Dialect state,
// faults and the scope's identity carry over from case to case inside a test, so a case must set
// whatever it depends on.
class AgiDsoTest : public ScopeFixture {
protected:
    void SetUp() override {
        // The base comes first because the dialect is built on the scope. GoogleTest makes a new
        // fixture for each test, so dialect state edited by one test does not reach the next. As a
        // member of the derived class, the dialect is destroyed before the members of
        // ScopeFixture.
        ScopeFixture::SetUp();
        dialect.reset(new SimAgiDialect(scope));
    }
    // A driver connected over TCP/IP to the scope answering as `identity`.
    bool connectAs(AgiDso& d, const std::string& identity) {
        // The identity must be in place before the connect, which already asks for it and fails
        // when the reply names no supported model.
        scope.setIdentity(identity);
        return d.connectAddress(kLoopback, StackDso::ConnectTcpIp);
    }
    std::unique_ptr<SimAgiDialect> dialect;
};

// Takes the bytes as numbers so that 0x00 can stand inside the string; one built from a plain
// literal would end at the first null.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

// The values lie between 20 and 219; ramp(1000, 0, 3), for example, ends at 2997 % 200 + 20 = 217.
// Callers give the channels different starts or steps, so data stored under the wrong channel does
// not compare equal. A byte of 0x00 or 0xFF at the end could be taken for the scope's fill and
// shorten the record, hence the offset of 20. The start must not be negative, or the remainder
// could be negative too.
std::string ramp(int n, int start, int step) {
    std::string s(size_t(n), '\0');
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = char((start + i * step) % 200 + 20); // never 0x00 or 0xFF
    return s;
}

// Copies a channel's samples, sized by recordLength(1), the length of the record held now;
// recordLength(0) is the model's depth instead. A channel without samples gives an empty array, so
// a comparison fails instead of reading through null.
QByteArray channelBytes(AgiDso& d, int channel) {
    const void* p = d.samples(channel);
    return p ? QByteArray(static_cast<const char*>(p), d.recordLength(1)) : QByteArray();
}

TEST_F(AgiDsoTest, IdentityFindsTheFirstRowItNamesWithOrWithoutTheBlank) {
    // The expected name is the table's spelling, not the reply's: "MSO 7104B" must come back as
    // "MSO7104B". The blank may be missing or extra only in the spellings the table knows, which
    // is why "DSO-X3034T" in the last row finds nothing.
    struct Case {
        const char* identity;
        const char* model; // null: no supported model
        int family, channels, depth;
    } cases[] = {
        {"AGILENT TECHNOLOGIES,DSO5012A,MY4,1.0", "DSO5012A", 0, 2, 8000000},
        {"AGILENT TECHNOLOGIES,DSO 5012A,MY4,1.0", "DSO5012A", 0, 2, 8000000},
        {"AGILENT,DSO6104L,MY4,1.0", "DSO6104L", 1, 4, 8000000},
        {"AGILENT,MSO 7104B,MY4,1.0", "MSO7104B", 4, 4, 8000000},
        {"KEYSIGHT TECHNOLOGIES,DSO-X 3034T,MY5,7.5", "DSO-X 3034T", 5, 4, 4000000},
        {"KEYSIGHT TECHNOLOGIES,DSO -X 3034T,MY5,7.5", "DSO-X 3034T", 5, 4, 4000000},
        {"KEYSIGHT,MSO-X 3104A,MY5,7.5", "MSO-X 3104A", 5, 4, 4000000},
        {"KEYSIGHT,MSO-X 3034G,MY5,7.5", "MSO-X 3034G", 6, 4, 4000000},
        {"AGILENT,MSO-X 2022A,MY5,2.4", "MSO-X 2022A", 8, 2, 100000},
        {"AGILENT,DSO1004A,CN5,00.04", "DSO1004A", 9, 4, 20000},
        {"AGILENT,MSO9104A,MY5,1.0", "MSO9104A", 11, 4, 10000000},
        {"AGILENT,DSO91304A,MY5,1.0", "DSO91304A", 12, 4, 20000000},
        {"KEYSIGHT,DSA-X96204Q,MY5,1.0", "DSA-X96204Q", 12, 4, 50000000},
        {"KEYSIGHT,DSAZ634A,MY5,1.0", "DSAZ634A", 12, 4, 100000000},
        {"KEYSIGHT,MSO-X 6004A,MY5,1.0", "MSO-X 6004A", 14, 4, 4000000},
        {"KEYSIGHT,EXR108A,MY5,1.0", "EXR108A", 15, 8, 100000000},
        // Both names in the reply: the earlier row of the table wins.
        {"KEYSIGHT,MSO-X 3104A/DSO5012A,MY5,1.0", "DSO5012A", 0, 2, 8000000},
        {"ACME,XYZ-0,0,0", nullptr, -1, 0, 0},
        {"KEYSIGHT,DSO-X3034T,MY5,7.5", nullptr, -1, 0, 0}, // neither spelling
    };
    for (const Case& c : cases) {
        AgiDso d;
        const bool ok = connectAs(d, c.identity);
        EXPECT_EQ(ok, c.model != nullptr) << c.identity;
        QString name;
        if (!c.model) {
            // After a failed lookup only the missing name and the error are checked; the family,
            // channel and depth columns of such a row are not used.
            EXPECT_FALSE(d.modelName(&name)) << c.identity;
            EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound) << c.identity;
            continue;
        }
        ASSERT_TRUE(d.modelName(&name)) << c.identity;
        EXPECT_EQ(name, c.model);
        EXPECT_EQ(d.family(), c.family) << c.identity;
        EXPECT_EQ(d.channelCount(), c.channels) << c.identity;
        EXPECT_EQ(d.recordLength(0), c.depth) << c.identity;
        // Before any waveform is read, every channel of the model counts as enabled: 2 channels
        // give mask 0x3, 4 give 0xF and 8 give 0xFF.
        EXPECT_EQ(d.enabledChannels(-1), (1 << c.channels) - 1) << c.identity;
        DsoModelRecord row;
        ASSERT_TRUE(d.modelRecord(&row));
        EXPECT_EQ(row.driverCode, StackDso::CodeAgi);
        EXPECT_EQ(d.lastError(), StackDso::ErrorNone);
    }
}

TEST_F(AgiDsoTest, OnlyARateInWholeKilohertzIdentifies) {
    // 2.5e9 and 4e9 samples per second are whole multiples of 1000, while 2500 is 2.5 kHz and
    // 1234567 is 1234.567 kHz. The identity is a supported one in all four cases, so the rate
    // alone decides.
    struct Case {
        double rate;
        bool ok;
        int error;
    } cases[] = {{2.5e9, true, 0}, {4e9, true, 0}, {2500, false, 3}, {1234567, false, 3}};
    for (const Case& c : cases) {
        dialect->edit([&](SimAgiDialect::State& s) { s.sampleRate = c.rate; });
        AgiDso d;
        EXPECT_EQ(connectAs(d, "KEYSIGHT,DSO-X 3034T,MY5,7.5"), c.ok) << c.rate;
        EXPECT_EQ(d.lastError(), c.error) << c.rate;
        if (!c.ok) {
            // Two cases fail one after the other and nothing here clears the list between them, so
            // a failed connect must leave just its own record, not add to the earlier one.
            ASSERT_EQ(reports().size(), 1u);
            EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
        }
    }
}

TEST_F(AgiDsoTest, ArmsOnTheFamilysTriggerInputAndPollsArmAndDone) {
    struct Case {
        const char* identity;
        const char* source;
        bool coupling;
        const char* depth; // null: none sent
        const char* view;
        int pause;
    } cases[] = {
        {"KEYSIGHT,DSO-X 3034T,MY5", ":TRIGger:EDGE:SOURce EXT", true, ":ACQuire:POINts 8000000",
         ":TIMebase:MODE MAIN", 2000},
        {"AGILENT,DSO7034B,MY5", ":TRIGger:EDGE:SOURce EXT", false, ":ACQuire:POINts 8000000",
         ":TIMebase:MODE MAIN", 2000},
        {"AGILENT,DSO-X 2002A,MY5", ":TRIGger:EDGE:SOURce EXT", true, ":WAVeform:POINts:MODE MAXimum",
         ":TIMebase:MODE MAIN", 2000},
        {"AGILENT,DSO1002A,CN5", ":TRIGger:EDGE:SOURce EXT", true, ":WAVeform:POINts:MODE MAXimum",
         ":TIMebase:MODE MAIN", 100},
        {"AGILENT,DSO9404A,MY5", ":TRIGger:EDGE:SOURce AUX", true, nullptr, ":TIMebase:VIEW MAIN", 2000},
        {"KEYSIGHT,EXR104A,MY5", ":TRIGger:EDGE:SOURce AUX", true, nullptr, ":TIMebase:VIEW MAIN", 2000},
    };
    for (const Case& c : cases) {
        for (bool trigger : {true, false}) {
            // With autoTrigger off the scope stays armed without completing, which separates a
            // true "done" from one reported too early.
            dialect->edit([&](SimAgiDialect::State& s) { s.autoTrigger = trigger; });
            // The previous round left the same scope armed or finished; without going back to
            // idle, the armed bit could be seen without this round's :SINGle.
            scope.setAcquisition(SimScpiScope::Acquisition::Idle);
            AgiDso d;
            ASSERT_TRUE(connectAs(d, c.identity)) << c.identity;
            // The mark is taken after connecting, so commands sent during identification cannot
            // satisfy the checks below.
            const size_t from = scope.commands().size();
            char scratch[StackDso::kArmBufferSize] = {};
            ASSERT_TRUE(d.armTrigger(scratch)) << c.identity;
            // Commands travel over a socket, so armTrigger can return before the scope has logged
            // them. :SINGle is waited for because it must come last: once it is there, the
            // settings sent before it are in the log too, and a setting sent after it would reach
            // a scope already running.
            ASSERT_TRUE(waitReceived(from, ":SINGle")) << c.identity;
            const std::vector<std::string> sent = commandsFrom(from);
            ASSERT_FALSE(sent.empty());
            EXPECT_TRUE(received(from, ":TRIGger:MODE EDGE")) << c.identity;
            EXPECT_EQ(sent.back(), ":SINGle") << c.identity;
            EXPECT_TRUE(received(from, c.source)) << c.identity;
            EXPECT_EQ(received(from, ":TRIGger:EDGE:COUPling DC"), c.coupling) << c.identity;
            EXPECT_TRUE(received(from, c.view)) << c.identity;
            if (c.depth) {
                EXPECT_TRUE(received(from, c.depth)) << c.identity;
            } else {
                // A null depth rules out only this one command; it does not check for other ways
                // of setting the memory depth.
                EXPECT_FALSE(received(from, ":ACQuire:POINts 8000000")) << c.identity;
            }

            // Drops the pauses made while connecting and arming, so the comparison below sees just
            // the one made by armState.
            pauses().clear();
            EXPECT_EQ(d.armState(), StackDso::kArmedBit) << c.identity;
            EXPECT_EQ(pauses(), std::vector<int>{c.pause}) << c.identity;
            // The family that asks *OPC? sees done as soon as it is armed.
            const bool done = d.isAcquisitionDone();
            // The 100 ms pause occurs in one row only, DSO1002A, and so serves as the mark of the
            // family that asks *OPC?. That row expects done even with autoTrigger off; the others
            // follow the trigger.
            EXPECT_EQ(done, trigger || c.pause == 100) << c.identity << " " << trigger;
        }
    }
}

TEST_F(AgiDsoTest, ArmingFailsOnASilentScopeWithoutPausing) {
    AgiDso d;
    ASSERT_TRUE(connectAs(d, "KEYSIGHT,DSO-X 3034T,MY5"));
    // The fault is set after the connect, because a silent scope could not be identified in the
    // first place.
    scope.setFault(SimScpiScope::Fault::Silence);
    EXPECT_EQ(d.armState(), 0);
    EXPECT_FALSE(d.isAcquisitionDone());
    EXPECT_EQ(d.querySampleRate(), 0);
    // Polling must give up on the missing answer before it pauses, or each poll of a dead link
    // would cost the pause on top of the timeout.
    EXPECT_TRUE(pauses().empty());
}

TEST_F(AgiDsoTest, ReadsTheDisplayedChannelsWithTheirScaling) {
    struct Case {
        const char* identity;
        int displayed;
        int conversion; // 0 as read, 1 code + 128, 2 228 - code
        double offsetFactor;
    } cases[] = {
        {"KEYSIGHT,DSO-X 3034T,MY5", 0x1, 0, -24}, {"KEYSIGHT,DSO-X 3034T,MY5", 0x5, 0, -24},
        {"KEYSIGHT,DSO-X 3034T,MY5", 0xF, 0, -24}, {"KEYSIGHT,DSO-X 3034T,MY5", 0x0, 0, -24},
        {"AGILENT,DSO1004A,CN5", 0xA, 2, -24},     {"AGILENT,DSO9404A,MY5", 0x3, 1, -24},
        {"AGILENT,DSO5014A,MY5", 0x6, 0, -24},     {"KEYSIGHT,EXR104A,MY5", 0x9, 1, -30},
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimAgiDialect::State& s) {
            s.points = 500;
            s.sampleRate = 2e9;
            s.delay = 1e-6;
            s.range = 5e-6;
            s.scale = 5e-7;
            for (int i = 0; i < SimAgiDialect::kChannels; ++i) {
                // Bit i of the mask shows channel i: 0xA displays the second and fourth channels.
                // Every flag is rewritten in each case, since the previous case's flags are still
                // set.
                s.channels[i].displayed = (c.displayed >> i) & 1;
                s.channels[i].data = ramp(500, 10 * i, i + 1);
                s.channels[i].yIncrement = 0.004 * (i + 1);
                s.channels[i].yOrigin = 0.5;
                s.channels[i].voltsPerDiv = 2.0;
            }
        });
        AgiDso d;
        ASSERT_TRUE(connectAs(d, c.identity)) << c.identity;
        const size_t from = scope.commands().size();
        ASSERT_TRUE(d.readWaveforms()) << c.identity;
        // The span is set to the record's time, then restored.
        const std::string span = std::strstr(c.identity, "DSO1004A") ? ":TIMebase:SCALe" : ":TIMebase:RANGe";
        // The DSO1004A row works with the scale (5e-7) and the others with the range (5e-6), so
        // the value put back differs as well. The text must match exactly, sign and exponent
        // included.
        const std::string restored = std::strstr(c.identity, "DSO1004A") ? "+5.000000E-07" : "+5.000000E-06";
        // The restore is sent after the temporary span, so waiting for it makes the next check
        // safe without a wait. The temporary span is the record's time, 500 points / 2e9 per
        // second = 2.5e-07 s.
        EXPECT_TRUE(waitReceived(from, span + " " + restored)) << c.identity;
        EXPECT_TRUE(received(from, span + " 2.5e-07")) << c.identity;
        EXPECT_EQ(d.stateFlags(), 1);
        // With no channel displayed the mask stays at all four, 0xF, instead of becoming 0; the
        // sample loop below then has nothing to compare, but length, rate and timing are still
        // checked.
        EXPECT_EQ(d.enabledChannels(-1), c.displayed ? c.displayed : 0xF) << c.identity;
        EXPECT_EQ(d.recordLength(1), 500) << c.identity;
        EXPECT_EQ(d.querySampleRate(), 2000000000);
        EXPECT_DOUBLE_EQ(d.samplePeriod(), 0.5e-9);
        EXPECT_DOUBLE_EQ(d.horizontalPosition(), -1e-6);
        // No stray message follows the data query.
        for (const std::string& cmd : commandsFrom(from))
            EXPECT_TRUE(cmd.size() > 1) << "'" << cmd << "'";
        for (int i = 0; i < 4; ++i) {
            if (!((c.displayed >> i) & 1))
                continue;
            // The expected bytes are converted the way the family's codes are. For a raw 20,
            // conversion 1 gives 148 and conversion 2 gives 208; a raw 200 plus 128 wraps to 72,
            // which the quint8 and char casts allow for.
            QByteArray want = QByteArray::fromStdString(ramp(500, 10 * i, i + 1));
            for (char& b : want)
                b = c.conversion == 1 ? char(quint8(b) + 128) : c.conversion == 2 ? char(228 - quint8(b)) : b;
            EXPECT_EQ(channelBytes(d, i), want) << c.identity << " channel " << i;
            // The scale is yIncrement times a million: 0.004 gives 4000 for the first channel and
            // 8000 for the second.
            EXPECT_DOUBLE_EQ(d.channelScale(i), 4000.0 * (i + 1));
            // The offset is yOrigin divided by the volts per division, times the family's factor:
            // 0.5 / 2.0 * -24 = -6, or -7.5 with the EXR's -30.
            EXPECT_DOUBLE_EQ(d.channelOffset(i), 0.5 * c.offsetFactor / 2.0);
        }
        // The trigger (0 s) lies the position before the record's middle:
        // 250 + 0.5 - 2000 samples, truncated toward zero.
        EXPECT_EQ(d.timeToIndex(0.0), -1749);
    }
}

TEST_F(AgiDsoTest, ALongerBlockGrowsTheRecordKeepingTheChannelsAlreadyRead) {
    // The first block has 1000 samples and the second is longer. Where the period is recomputed,
    // it spreads the same time over the bytes offered: 1000 ns over 2000 gives 0.5 ns. In the cut
    // case it is 1000 ns over all 150000 bytes, not over the 100000 kept, hence 1e-9 / 150.
    struct Case {
        const char* name;
        const char* identity;
        int second; // bytes of channel 2's block
        int length; // record length after the read
        double period;
        bool inverted; // the family's codes are 228 - byte
    } cases[] = {
        {"grows", "KEYSIGHT,DSO-X 3034T,MY5", 2000, 2000, 0.5e-9, false},
        {"grows, rate kept", "AGILENT,DSO1004A,CN5", 2000, 2000, 1e-9, true},
        {"cut at the depth", "AGILENT,DSO-X 2004A,MY5", 150000, 100000, 1e-9 / 150, false},
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimAgiDialect::State& s) {
            s.points = 1000;
            s.sampleRate = 1e9;
            for (int i = 0; i < SimAgiDialect::kChannels; ++i)
                s.channels[i].displayed = i < 2;
            s.channels[0].data = ramp(1000, 0, 3);
            s.channels[1].data = ramp(c.second, 5, 1);
        });
        AgiDso d;
        ASSERT_TRUE(connectAs(d, c.identity)) << c.name;
        ASSERT_TRUE(d.readWaveforms()) << c.name;
        EXPECT_EQ(d.recordLength(1), c.length) << c.name;
        EXPECT_EQ(d.querySampleRate(), 1000000000) << c.name; // the scope's own answer
        // The tolerance is relative, one millionth of the period; an absolute one fit for 1 ns
        // would be too loose for the 1e-9 / 150 case.
        EXPECT_NEAR(d.samplePeriod(), c.period, c.period * 1e-6) << c.name;
        const auto codes = [&c](std::string s) {
            QByteArray b = QByteArray::fromStdString(s);
            if (c.inverted)
                for (char& x : b)
                    x = char(228 - quint8(x));
            return b;
        };
        // Channel 1 keeps its 1000 samples, held at its last one.
        const QByteArray first = channelBytes(d, 0);
        // An assertion, not an expectation, because first[999] below needs the full length; a
        // channel without samples would give an empty array.
        ASSERT_EQ(first.size(), c.length);
        EXPECT_EQ(first.left(1000), codes(ramp(1000, 0, 3))) << c.name;
        EXPECT_EQ(first.mid(1000), QByteArray(c.length - 1000, first[999])) << c.name;
        EXPECT_EQ(channelBytes(d, 1), codes(ramp(c.second, 5, 1)).left(c.length)) << c.name;
        // What did not fit was drained: the next query gets its own answer.
        EXPECT_EQ(d.querySampleRate(), 1000000000) << c.name;
    }
}

TEST_F(AgiDsoTest, TheFillPatternLeftAtTheEndIsTrimmed) {
    // Fill is a run of 0x00 and 0xFF at the end of the block. Three such bytes after 997 samples
    // leave 997, and a single 0xFF after 999 leaves 999. The 600-byte block has no fill, yet the
    // record must still shrink from the 1000 points announced.
    struct Case {
        const char* name;
        std::string data;
        int length;
    } cases[] = {
        {"short block", ramp(600, 0, 1), 600},
        {"ends in the pattern", ramp(997, 0, 1) + bytes({0x00, 0xFF, 0x00}), 997},
        {"ends in 0xFF after a sample", ramp(999, 0, 1) + bytes({0xFF}), 999},
        {"ends in a sample", ramp(1000, 0, 1), 1000},
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimAgiDialect::State& s) {
            s.points = 1000;
            for (int i = 0; i < SimAgiDialect::kChannels; ++i)
                s.channels[i].displayed = i == 0;
            s.channels[0].data = c.data;
        });
        AgiDso d;
        ASSERT_TRUE(connectAs(d, "KEYSIGHT,DSO-X 3034T,MY5")) << c.name;
        ASSERT_TRUE(d.readWaveforms()) << c.name;
        EXPECT_EQ(d.recordLength(1), c.length) << c.name;
        EXPECT_EQ(channelBytes(d, 0), QByteArray::fromStdString(c.data).left(c.length)) << c.name;
    }
}

TEST_F(AgiDsoTest, FailedConnectionsReportWhatWasTried) {
    struct Case {
        const char* name;
        SimScpiScope::Fault fault;
        bool closedPort;
        bool emptyAddress;
        qint32 status; // of the one record
        const char* reply;
        int error;
    } cases[] = {
        {"silence", SimScpiScope::Fault::Silence, false, false, VI_ERROR_TMO, "", 1},
        {"VISA error", SimScpiScope::Fault::None, true, false, 0, "", 1},
        {"unknown model", SimScpiScope::Fault::UnknownIdentity, false, false, kNotSupportedDevice,
         "ACME,XYZ-0,0,0\n", 1},
        {"empty address", SimScpiScope::Fault::None, false, true, 0, "", 1},
    };
    for (const Case& c : cases) {
        // Both the list and the counter are reset so that each case is judged on its own single
        // report.
        reports().clear();
        reportsShown() = 0;
        scope.setFault(c.fault);
        scope.setIdentity("KEYSIGHT,DSO-X 3034T,MY5");
        if (c.closedPort)
            qputenv("VQ_VISA_INSTR_PORT", "1");
        AgiDso d;
        const bool ok = c.emptyAddress ? d.connectResource(QString(), StackDso::ConnectTcpIp)
                                       : d.connectAddress(kLoopback, StackDso::ConnectTcpIp);
        // Put back right after the attempt, before any check can leave the test, so that later
        // connects find the simulated scope again.
        qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(d.lastError(), c.error) << c.name;
        QString name;
        EXPECT_FALSE(d.modelName(&name)) << c.name;
        // An empty address is refused without showing a report, so there is no record to look at.
        if (c.emptyAddress) {
            EXPECT_EQ(reportsShown(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(reportsShown(), 1) << c.name;
        ASSERT_EQ(reports().size(), 1u) << c.name;
        const StackConnectRecord& r = reports()[0];
        EXPECT_EQ(r.searched, 0) << c.name;
        // A failed read records its status only.
        EXPECT_STREQ(r.resource,
                     c.fault == SimScpiScope::Fault::Silence ? "" : "TCPIP::127.0.0.1::inst0::INSTR")
            << c.name;
        // The exact VISA code of a refused connection is left open and only has to be negative;
        // the 0 in that row of the table is not compared.
        if (c.closedPort) {
            EXPECT_LT(r.status, 0) << c.name;
        } else {
            EXPECT_EQ(r.status, c.status) << c.name;
        }
        EXPECT_STREQ(r.reply, c.reply) << c.name;
    }
    scope.setFault(SimScpiScope::Fault::None);
}

TEST_F(AgiDsoTest, ABadBlockEndsTheChannelLoopAndLeavesTheLinkInStep) {
    struct Case {
        const char* name;
        SimScpiScope::Fault fault;
        int length; // record length after the read
    } cases[] = {
        {"malformed header", SimScpiScope::Fault::MalformedBlock, 1000},
        {"short block", SimScpiScope::Fault::ShortBlock, 500},
        {"oversized block", SimScpiScope::Fault::OversizedBlock, 1000},
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimAgiDialect::State& s) {
            s.points = 1000;
            for (int i = 0; i < SimAgiDialect::kChannels; ++i) {
                s.channels[i].displayed = i < 2;
                s.channels[i].data = ramp(1000, i, 1);
            }
        });
        AgiDso d;
        ASSERT_TRUE(connectAs(d, "KEYSIGHT,DSO-X 3034T,MY5")) << c.name;
        // Set only after the connect, so that the waveform blocks are hit and not the
        // identification. It is cleared again before the last query, which would otherwise not
        // show whether leftover bytes are still in the link.
        scope.setFault(c.fault);
        // A bad block does not fail the read as a whole: it still returns true and leaves no
        // error. The short block shows up only in the length, 500 of 1000 samples.
        EXPECT_TRUE(d.readWaveforms()) << c.name;
        scope.setFault(SimScpiScope::Fault::None);
        EXPECT_EQ(d.recordLength(1), c.length) << c.name;
        if (c.fault == SimScpiScope::Fault::ShortBlock) {
            EXPECT_EQ(channelBytes(d, 0), QByteArray::fromStdString(ramp(500, 0, 1))) << c.name;
        }
        if (c.fault == SimScpiScope::Fault::OversizedBlock) {
            // The second channel's ramp starts one higher than the first's, so a match proves that
            // the loop went on past the first oversized block and that its surplus did not end up
            // in this channel.
            EXPECT_EQ(channelBytes(d, 1), QByteArray::fromStdString(ramp(1000, 1, 1))) << c.name;
        }
        EXPECT_EQ(d.lastError(), StackDso::ErrorNone) << c.name;
        // The next exchange gets its own answer.
        EXPECT_EQ(d.querySampleRate(), 1000000000) << c.name;
    }
}

TEST_F(AgiDsoTest, SearchAndAnyConnectOnlyToAKnownModel) {
    // The alias gives the simulated scope a USB resource name, so a search can find it although it
    // is reached over TCP. Each driver below lives in its own block and is destroyed before the
    // next one connects.
    qputenv("VQ_VISA_ALIASES",
            QByteArray("USB0::0x0957::0x1796::SIM1::INSTR=127.0.0.1:") + QByteArray::number(scope.port()));
    scope.setIdentity("KEYSIGHT,DSO-X 3034T,MY5");
    {
        AgiDso d;
        // With this address the driver searches for the device instead of opening a given one, as
        // the record's searched flag shows further down.
        EXPECT_TRUE(d.connectAddress(0xFFFFFFFFu, StackDso::ConnectUsb));
        EXPECT_EQ(d.channelCount(), 4);
        EXPECT_TRUE(d.identify());
    }
    {
        AgiDso d;
        EXPECT_TRUE(d.connectAny());
        EXPECT_EQ(d.channelCount(), 4);
    }
    scope.setFault(SimScpiScope::Fault::UnknownIdentity);
    {
        AgiDso d;
        EXPECT_FALSE(d.connectAny());
        EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound);
        EXPECT_EQ(d.channelCount(), 0);
        EXPECT_FALSE(d.connectAddress(0xFFFFFFFFu, StackDso::ConnectUsb));
        // Two attempts have failed on this driver by now, yet one record is expected, and it must
        // describe the search: flag set, and the resource under its USB name, not the loopback
        // address behind it.
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].searched, 1);
        EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
        EXPECT_STREQ(reports()[0].resource, "USB0::0x0957::0x1796::SIM1::INSTR");
    }
    scope.setFault(SimScpiScope::Fault::None);
}

} // namespace
