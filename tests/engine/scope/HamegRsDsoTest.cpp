// The HAMEG and Rohde & Schwarz drivers against the simulated scope on
// 127.0.0.1: model lookup per brand, arming and polling per family, the
// read-back's code conversion and position arithmetic, and every way a
// connection or a block can fail.
#include "platform/visa/SimHamegRsDialect.h"
#include "engine/scope/HamegRsDso.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <cmath>
#include <memory>

using namespace scopetk;

namespace {

using scopetk::channelBytes;

// Base for the tests of both brands. The simulated state belongs to the fixture, so within one
// test it carries over from one driver to the next unless it is set again.
class HamegRsDsoTest : public ScopeFixture {
protected:
    // The base prepares the scope first; the dialect then attaches to it.
    void SetUp() override {
        ScopeFixture::SetUp();
        dialect.reset(new SimHamegRsDialect(scope));
    }
    bool connectAs(StackDso& d, const std::string& identity) {
        scope.setIdentity(identity);
        return d.connectAddress(kLoopback, StackDso::ConnectTcpIp);
    }
    // Picks the driver class by the brand in the identity and connects it. A failed connection
    // gives null, so callers assert the pointer before using it.
    std::unique_ptr<StackDso> driverFor(const std::string& identity) {
        std::unique_ptr<StackDso> d;
        if (identity.find("HAMEG") != std::string::npos)
            d.reset(new HAMEGDso);
        else
            d.reset(new RSDso);
        if (!connectAs(*d, identity))
            d.reset();
        return d;
    }
    // Channel 1 alone shows `data`.
    void showOnly(const std::string& data) {
        // Hides every channel, then shows the first. Only these two fields change: points, origin
        // and scale stay as the previous case left them, and a test that wants a second channel
        // must show it after this call.
        dialect->edit([&](SimHamegRsDialect::State& s) {
            for (auto& c : s.channels)
                c.shown = false;
            s.channels[0].shown = true;
            s.channels[0].data = data;
        });
    }
    std::unique_ptr<SimHamegRsDialect> dialect;
};

const char* kHmo = "HAMEG,HMO3032,012345678,05.525";
const char* kRte = "Rohde&Schwarz,RTE,1326.2000k62/100001,3.70";

// HAMEG models are found by name: one space after HMO is accepted and a trailing X ignored, but a
// space inside the number is not. Rohde & Schwarz models are found by the order number with its
// variant key, so RTE1102 is reached from two numbers, and the name RTO2044 alone is not enough.
TEST_F(HamegRsDsoTest, IdentityFindsTheModelPerBrand) {
    struct Case {
        bool hameg;
        const char* identity;
        const char* model; // null: no supported model
        int channels, family, depth;
    } cases[] = {
        {true, "HAMEG,HMO3032,012345,05.525", "HMO3032", 2, 0, 8000000},
        {true, "HAMEG,HMO 3032,012345,05.525", "HMO3032", 2, 0, 8000000},
        {true, "HAMEG,HMO 1002,012345,05.525", "HMO1002", 2, 1, 512000},
        {true, "HAMEG,HMO3032X,0,0", "HMO3032", 2, 0, 8000000},
        {true, "HAMEG,HMO30 32,0,0", nullptr, 0, 0, 0},
        {false, "Rohde&Schwarz,RTE,1317.2500k02/100,3.70", "RTE1102", 2, 1, 10000000},
        {false, "Rohde&Schwarz,RTE,1326.2000k62/100,3.70", "RTE1102", 2, 1, 10000000},
        {false, "Rohde&Schwarz,RTO,1316.1000k44/100,4.7", "RTO1044", 4, 0, 20000000},
        {false, "Rohde&Schwarz,RTM3000,1335.8794k22/1,1.0", "RTM3002+RTM-B222", 2, 6, 80000000},
        {false, "Rohde&Schwarz,MXO5,1802.1008k08/1,1.0", "MXO58", 8, 8, 1000000000},
        {false, "Rohde&Schwarz,RTH,1317.5000k04/1,1.0", "RTH1004", 4, 7, 2000000},
        {false, "Rohde&Schwarz,RTO2044,1329.7002.44/1,1.0", nullptr, 0, 0, 0}, // no variant key
    };
    for (const Case& c : cases) {
        std::unique_ptr<StackDso> d;
        if (c.hameg)
            d.reset(new HAMEGDso);
        else
            d.reset(new RSDso);
        // Each unsupported identity must add exactly one report, so those of earlier rows are
        // cleared first.
        reports().clear();
        EXPECT_EQ(connectAs(*d, c.identity), c.model != nullptr) << c.identity;
        QString name;
        if (!c.model) {
            EXPECT_FALSE(d->modelName(&name)) << c.identity;
            EXPECT_EQ(d->lastError(), StackDso::ErrorNotFound);
            ASSERT_EQ(reports().size(), 1u) << c.identity;
            EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
            // The report carries the raw reply, including the newline that ends it.
            EXPECT_STREQ(reports()[0].reply, (std::string(c.identity) + "\n").c_str());
            continue;
        }
        ASSERT_TRUE(d->modelName(&name)) << c.identity;
        EXPECT_EQ(name, c.model);
        EXPECT_EQ(d->channelCount(), c.channels) << c.identity;
        // Nothing has been read yet; with argument 0 this is the model's full memory depth, while
        // argument 1 is used after a read for the record obtained.
        EXPECT_EQ(d->recordLength(0), c.depth) << c.identity;
        // One bit for each channel: 2 channels give 3, 8 channels give 255.
        EXPECT_EQ(d->enabledChannels(-1), (1 << c.channels) - 1);
        EXPECT_EQ(d->lastError(), StackDso::ErrorNone);
        DsoModelRecord row;
        ASSERT_TRUE(d->modelRecord(&row));
        EXPECT_EQ(row.driverCode, c.hameg ? StackDso::CodeHameg : StackDso::CodeRs);
        EXPECT_EQ(HamegRsDso::familyOf(row), c.family);
    }
}

// Code that walks these tables stops at the row whose channel count is 0, so that row must stay
// last and no real model may have a count of 0.
TEST_F(HamegRsDsoTest, ModelTablesEndWithTheirEndRow) {
    int n = 0;
    while (HAMEGDso::models()[n].channelCount)
        ++n;
    EXPECT_EQ(n, 9);
    EXPECT_STREQ(HAMEGDso::models()[n].name, "End");
    n = 0;
    while (RSDso::models()[n].channelCount)
        ++n;
    EXPECT_EQ(n, 52);
    EXPECT_STREQ(RSDso::models()[n].name, "End");
    // Pins a row by position: inserting a model above it shifts the index and the checks here must
    // follow. Both values exceed 32 bits.
    EXPECT_EQ(RSDso::models()[27].sampleRate, 20000000000LL); // RTO2044
    EXPECT_EQ(RSDso::models()[27].bandwidth, 4000000000LL);
}

// These calls fail before any scope is asked, so the user gets no report, unlike a scope that
// stays silent or has an unsupported model.
TEST_F(HamegRsDsoTest, AnEmptyAddressOrAnUnknownTypeFailsWithoutAReport) {
    RSDso d;
    EXPECT_FALSE(d.connectResource(QString(), StackDso::ConnectTcpIp));
    EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound);
    EXPECT_FALSE(d.connectResource("127.0.0.1", 5));
    EXPECT_FALSE(d.connectAny());
    EXPECT_EQ(reportsShown(), 0);
}

// The whole command list is compared, so order counts as well as spelling: the trigger is fully
// set up before :SINGle starts the acquisition. The RTE differs from the other families in sending
// neither a trigger source nor a level.
TEST_F(HamegRsDsoTest, ArmsThroughTheFamilysCommandsAndPolls) {
    struct Case {
        const char* identity;
        bool mxo;
        std::vector<std::string> commands;
    } cases[] = {
        {kHmo, false,
         {":TRIGger:A:TYPE EDGE", ":TRIGger:A:SOURce EXTernanalog", ":TRIGger:EXTern:COUPling DC",
          ":TRIGger:A:EDGE:SLOPe POSitive", ":TRIGger:A:LEVel 5, 1.4", ":TRIGger:A:MODE NORMal", ":SINGle"}},
        {kRte, false,
         {":TRIGger1:TYPE EDGE", ":TRIGger1:ANEDge:COUPling DCLimit", ":TRIGger1:EDGE:SLOPe POSitive",
          ":TRIGger1:MODE NORMal", ":SINGle"}},
        {"Rohde&Schwarz,RTP,1803.7000k04/1,1", false,
         {":TRIGger1:TYPE EDGE", ":TRIGger1:SOURce EXTernanalog", ":TRIGger1:LEVel5 1.4",
          ":TRIGger1:ANEDge:COUPling DC", ":TRIGger1:EDGE:SLOPe POSitive", ":TRIGger1:MODE NORMal", ":SINGle"}},
        {"Rohde&Schwarz,RTB,1333.1005k02/1,1", false,
         {":TRIGger:A:TYPE EDGE", ":TRIGger:A:SOURce EXTernanalog", ":TRIGger:A:LEVel5 1.4",
          ":TRIGger:A:COUPling DC", ":TRIGger:A:EDGE:SLOPe POSitive", ":TRIGger:A:MODE NORMal", ":SINGle"}},
        {"Rohde&Schwarz,MXO4,1335.5050k04/1,1", true,
         {":TRIGger1:TYPE EDGE", ":TRIGger:EVENt1:SOURce EXTernanalog", ":TRIGger:ANEDge:LEVel 1.4",
          ":TRIGger:ANEDge:COUPling DCLimit", ":TRIGger1:EDGE:SLOPe POSitive", ":TRIGger1:MODE NORMal",
          ":SINGle"}},
    };
    for (const Case& c : cases) {
        // The MXO family is polled through other registers, so the simulation has to match the
        // model before the driver polls it.
        dialect->edit([&](SimHamegRsDialect::State& s) { s.mxoRegisters = c.mxo; });
        // The scope is shared by all cases and would otherwise still hold the acquisition state of
        // the previous one.
        scope.setAcquisition(SimScpiScope::Acquisition::Idle);
        auto d = driverFor(c.identity);
        ASSERT_TRUE(d) << c.identity;
        // Counted after connecting, so the identity query stays out of the compared list.
        const size_t from = scope.commands().size();
        ASSERT_TRUE(d->armTrigger(nullptr)) << c.identity;
        // :SINGle is the last command of every list; once it has arrived the list is complete. The
        // comparison comes before the polls, which may send queries of their own.
        ASSERT_TRUE(waitReceived(from, ":SINGle")) << c.identity;
        EXPECT_EQ(commandsFrom(from), c.commands) << c.identity;
        EXPECT_EQ(d->armState(), StackDso::kArmedBit) << c.identity;
        EXPECT_TRUE(d->isAcquisitionDone()) << c.identity;
    }
    // Armed but not yet triggered: not done.
    dialect->edit([](SimHamegRsDialect::State& s) {
        // Keeps the scope from triggering by itself, which would let the acquisition finish.
        s.autoTrigger = false;
        s.mxoRegisters = false;
    });
    auto d = driverFor(kRte);
    ASSERT_TRUE(d && d->armTrigger(nullptr));
    ASSERT_TRUE(waitReceived(0, ":SINGle"));
    scope.setAcquisition(SimScpiScope::Acquisition::Armed);
    EXPECT_FALSE(d->isAcquisitionDone());
}

TEST_F(HamegRsDsoTest, StatesJudgedWithoutAskingTheScope) {
    // The handheld is given 3 s for each state; the RTP has no bandwidth
    // limit to set.
    auto rth = driverFor("Rohde&Schwarz,RTH,1317.5000k02/1,1");
    auto rtp = driverFor("Rohde&Schwarz,RTP,1803.7000k08/1,1");
    ASSERT_TRUE(rth && rtp);
    // From here on no command may reach the scope; the last check of the test proves it.
    const size_t from = scope.commands().size();
    EXPECT_EQ(rth->armState(), StackDso::kArmedBit);
    EXPECT_TRUE(rth->isAcquisitionDone());
    // One pause for the armed state and one for the done state.
    EXPECT_EQ(pauses(), (std::vector<int>{3000, 3000}));
    EXPECT_FALSE(rtp->setBandwidthLimit(0, 1));
    EXPECT_EQ(rtp->bandwidthLimit(0), 0);
    EXPECT_FALSE(rth->setCoupling(2, 1)); // one past the last channel
    // Rate and volts per division come from the driver without a query.
    EXPECT_EQ(rth->querySampleRate(), 1000000000);
    EXPECT_EQ(rth->voltsPerDiv(0), 1000000);
    EXPECT_TRUE(commandsFrom(from).empty());
}

// Each case sends raw codes and timing settings through a full read-back and checks what the
// driver stores. The sign of the trigger position turns over on the way: 2e-6 from the scope
// becomes -2e-6.
TEST_F(HamegRsDsoTest, ReadBackConvertsCodesAndPlacesTheTrigger) {
    struct Case {
        const char* identity;
        // These strings are built with explicit lengths because some hold a zero byte, at which a
        // plain C string would end.
        std::string data;
        // 0.0106 / 0.001 gives 10.6, of which 10 is used. The second byte then becomes 16 + 10 -
        // 128 = -102, which wraps to 154, or 0x9A.
        double yOrigin; // HAMEG: with y increment 0.001 V, offset codes = yOrigin × 1000
        // For the RTO64 the position is (reference - 50) / 100 × range: a reference of 10 with a
        // range of 0.001 gives -0.0004, and a reference of 50 gives 0.
        double reference, range, position;
        std::string expected;
        double expectedPosition;
        // Zero for HAMEG too, because its offset is already in the codes and must not be applied
        // twice.
        double expectedOffset;
    } cases[] = {
        // (200 + 10 - 128) mod 256; the offset is folded into the codes.
        {kHmo, std::string("\xC8\x10\x80", 3), 0.0106, 50, 1e-6, 2e-6, std::string("\x52\x9A\x0A", 3), -2e-6, 0},
        // INT codes move to the unsigned scale around 128.
        {kRte, std::string("\x80\x00\x7F", 3), 0, 50, 1e-6, 3e-6, std::string("\x00\x80\xFF", 3), -3e-6, 0},
        // RTM codes stay as they came.
        {"Rohde&Schwarz,RTM3000,1335.8794k04/1,1", std::string("\x80\x01", 2), 0, 50, 1e-6, 1e-6,
         std::string("\x80\x01", 2), -1e-6, 0},
        // RTO64: the position follows from range and reference.
        {"Rohde&Schwarz,RTO6,1802.0001k04/1,1", std::string("\x10", 1), 0, 10, 0.001, 0, std::string("\x90", 1),
         -0.0004, 0},
        {"Rohde&Schwarz,RTO6,1802.0001k04/1,1", std::string("\x10", 1), 0, 50, 0.001, 0, std::string("\x90", 1),
         0.0, 0},
    };
    for (const Case& c : cases) {
        // All settings are in place before the driver connects and reads, so one read sees a
        // consistent state.
        showOnly(c.data);
        dialect->edit([&](SimHamegRsDialect::State& s) {
            s.channels[0].yOrigin = c.yOrigin;
            s.reference = c.reference;
            s.range = c.range;
            s.position = c.position;
        });
        auto d = driverFor(c.identity);
        ASSERT_TRUE(d) << c.identity;
        ASSERT_TRUE(d->readWaveforms()) << c.identity;
        EXPECT_EQ(d->stateFlags(), 1);
        EXPECT_EQ(d->enabledChannels(0), 1) << c.identity;
        EXPECT_EQ(channelBytes(*d, 0), QByteArray(c.expected.data(), int(c.expected.size()))) << c.identity;
        // The position is computed in floating point, so it is compared within a tolerance far
        // below the smallest value used.
        EXPECT_NEAR(d->horizontalPosition(), c.expectedPosition, 1e-12) << c.identity;
        EXPECT_EQ(d->channelOffset(0), c.expectedOffset) << c.identity;
    }
}

// The offset is counted in divisions and then scaled: (1.0 / 0.5 - 1.0) = 1 division, times 24
// codes, times 20000, gives 480000. The period is the inverse of the 2e9 rate.
TEST_F(HamegRsDsoTest, RohdeSchwarzScaleAndOffsetFromTheChannelSettings) {
    showOnly(std::string(4, '\x80'));
    dialect->edit([](SimHamegRsDialect::State& s) {
        s.channels[0].voltsPerDiv = 0.5;
        s.channels[0].position = 1.0;
        s.channels[0].offset = 1.0;
        s.sampleRate = 2e9;
    });
    auto d = driverFor(kRte);
    ASSERT_TRUE(d && d->readWaveforms());
    EXPECT_DOUBLE_EQ(d->channelScale(0), 20000.0);                   // 0.5 V × 40000
    EXPECT_DOUBLE_EQ(d->channelOffset(0), (1.0 / 0.5 - 1.0) * 24 * 20000.0);
    EXPECT_DOUBLE_EQ(d->samplePeriod(), 0.5e-9);
    EXPECT_EQ(d->recordLength(1), 4);
}

// The record length follows the data that arrives, not the header's count, but never exceeds the
// model's depth. With 4 points announced and 8 received, the period becomes 1e-9 × 4 / 8, so the
// record still spans the same time.
TEST_F(HamegRsDsoTest, ABlockLongerThanItsHeaderGrowsTheRecordWithinTheDepth) {
    // Zoomed HAMEG: twice the header's samples halve the period.
    showOnly(std::string(8, '\x90'));
    dialect->edit([](SimHamegRsDialect::State& s) {
        s.zoom = true;
        s.xIncrement = 1e-9;
        s.channels[0].points = 4;
        // Set after showOnly, which hides all channels but the first.
        s.channels[1].shown = true;
        s.channels[1].points = 4;
        s.channels[1].data = std::string(8, '\x91');
        s.channels[1].widthField = false; // a header without the sample width reads the same
    });
    auto d = driverFor(kHmo);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->readWaveforms());
    EXPECT_EQ(d->recordLength(1), 8);
    EXPECT_DOUBLE_EQ(d->samplePeriod(), 0.5e-9);
    // 0x90 is 144, and 144 - 128 = 16 = 0x10.
    EXPECT_EQ(channelBytes(*d, 0), QByteArray(8, '\x10'));
    EXPECT_EQ(channelBytes(*d, 1), QByteArray(8, '\x11'));

    // Beyond the model's depth the block is cut at the record's end.
    showOnly(std::string(600000, '\x85'));
    // The header announces 1000 points and 600000 bytes follow. The HMO1002 holds 512000, so the
    // last 88000 are dropped.
    dialect->edit([](SimHamegRsDialect::State& s) {
        s.zoom = false;
        s.channels[0].points = 1000;
    });
    // A 600 kB block must not race the fixture's short time-out cap on a busy machine.
    qputenv("VQ_VISA_MAX_TMO_MS", "10000");
    auto small = driverFor("HAMEG,HMO1002,0,0");
    ASSERT_TRUE(small);
    ASSERT_TRUE(small->readWaveforms());
    EXPECT_EQ(small->recordLength(1), 512000);
    EXPECT_EQ(channelBytes(*small, 0), QByteArray(512000, '\x05'));
    // The link stays in step after the dropped tail.
    EXPECT_EQ(small->armState(), StackDso::kArmedBit);
}

// After a failed read-back no remains of the broken block may be left on the link, or the next
// query would take them for its reply. The identify call after each fault shows that the reply is
// the right one again.
TEST_F(HamegRsDsoTest, FailuresEndTheReadBackAndLeaveTheLinkUsable) {
    struct Case {
        SimScpiScope::Fault fault;
        const char* name;
    } cases[] = {
        {SimScpiScope::Fault::MalformedBlock, "malformed header"},
        {SimScpiScope::Fault::ShortBlock, "short block"},
        {SimScpiScope::Fault::Silence, "silence"},
    };
    for (const char* identity : {kHmo, kRte}) {
        for (const Case& c : cases) {
            // A fault left from the previous case would make the new connection fail before the
            // read is reached.
            scope.setFault(SimScpiScope::Fault::None);
            showOnly(std::string(64, '\x90'));
            auto d = driverFor(identity);
            ASSERT_TRUE(d) << c.name;
            // Set only after connecting, so that it strikes the read-back alone.
            scope.setFault(c.fault);
            EXPECT_FALSE(d->readWaveforms()) << identity << ' ' << c.name;
            scope.setFault(SimScpiScope::Fault::None);
            EXPECT_TRUE(d->identify()) << identity << ' ' << c.name;
        }
    }
    // An oversized block: the extra bytes are dropped with the message.
    scope.setFault(SimScpiScope::Fault::OversizedBlock);
    auto d = driverFor(kRte);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->readWaveforms());
    // The 64 samples set in the loop above are still in place. The bytes beyond the block do not
    // grow the record here.
    EXPECT_EQ(d->recordLength(1), 64);
    scope.setFault(SimScpiScope::Fault::None);
    EXPECT_TRUE(d->identify());
}

// The fault is set before connecting, so the identity query itself gets no answer. The report then
// has a negative status, as VISA errors do, and an empty reply, whereas an unsupported model is
// reported with the text it sent.
TEST_F(HamegRsDsoTest, ASilentScopeFailsTheConnectionWithItsReport) {
    scope.setFault(SimScpiScope::Fault::Silence);
    HAMEGDso d;
    EXPECT_FALSE(connectAs(d, kHmo));
    EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_LT(reports()[0].status, 0);
    EXPECT_EQ(reports()[0].reply[0], '\0');
}

} // namespace
