// The LeCroy driver against the simulated scope on 127.0.0.1: model lookup,
// arming on the external input and the register polls, the descriptor-based
// read-back, and the ways a connection or a waveform reply can fail.
#include "platform/visa/SimLeCroyDialect.h"
#include "engine/scope/LeCroyDso2.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <cstring>
#include <memory>
#include <set>

using namespace scopetk;

namespace {

using scopetk::channelBytes;

// Drives LeCroyDso2 against a scope simulated on the loopback address and checks what it sends,
// what it tells of itself and what it makes of good and broken replies. A test shapes the
// simulator through the dialect or a fault, gets a connected driver from driverFor, and then
// compares the commands received from a noted index on, or the values read back. Settings that the
// connection itself depends on must be in place before driverFor is called. This identity serves
// wherever the model is not what is tested.
const char* kWr44 = "LECROY,WR44XI,LCRY0001,6.3.0";

class LeCroyDsoTest : public ScopeFixture {
protected:
    void SetUp() override {
        ScopeFixture::SetUp();
        dialect.reset(new SimLeCroyDialect(scope));
    }
    // Connects a new driver to a scope answering with this identity. A failed connection gives
    // null and frees the driver, so callers test the pointer first and look at reports() for the
    // cause.
    std::unique_ptr<LeCroyDso2> driverFor(const std::string& identity) {
        scope.setIdentity(identity);
        std::unique_ptr<LeCroyDso2> d(new LeCroyDso2);
        if (!d->connectAddress(kLoopback, StackDso::ConnectTcpIp))
            d.reset();
        return d;
    }
    // Only channel `k` traced; every channel holds `data`, as they share
    // the timebase.
    void traceOnly(int k, const std::string& data) {
        dialect->edit([&](SimLeCroyDialect::State& s) {
            for (auto& c : s.channels) {
                c.traced = false;
                c.data = data;
            }
            s.channels[k].traced = true;
        });
    }
    // Holds a reference to the base fixture's scope. As a member of the derived class it is
    // destroyed before that scope.
    std::unique_ptr<SimLeCroyDialect> dialect;
};

TEST_F(LeCroyDsoTest, ModelTableHoldsItsRowsAndEndRow) {
    const DsoModelRecord* rows = LeCroyDso2::models();
    int n = 0;
    std::set<std::string> twoChannels;
    // The row with a channel count of zero ends the table. It is not counted, so n is both the
    // number of models and the index of the end row.
    for (; rows[n].channelCount; ++n) {
        EXPECT_EQ(rows[n].driverCode, StackDso::CodeLeCroy) << rows[n].name;
        EXPECT_EQ(rows[n].words[2], 1) << rows[n].name;
        // Two-channel names go into a set, compared as a whole below, and whatever is not in it
        // must have four channels. A wrong count in either direction therefore shows.
        if (rows[n].channelCount == 2)
            twoChannels.insert(rows[n].name);
        else
            EXPECT_EQ(rows[n].channelCount, 4) << rows[n].name;
    }
    EXPECT_EQ(n, 107);
    EXPECT_STREQ(rows[n].name, "End");
    EXPECT_EQ(twoChannels,
              (std::set<std::string>{"WR62XI", "WR6051A", "WS42MXS-B", "WS62MXS-B", "WS42XS", "WS62XS",
                                     "WS42XS-A", "WS62XS-A", "WS42MX-A", "WS62MX-A", "WS422", "WS432",
                                     "WS452", "HDO4022", "HDO4032", "HDO4022-MS", "HDO4032-MS"}));
    struct Telling {
        int row;
        const char* name;
        qint64 rate;
        int depth;
    } telling[] = {{0, "WR44XI", 5000000000LL, 10000000},
                   {18, "WR6030A", 2500000000LL, 4000000},
                   {29, "WAVERUNNER9404", 40000000000LL, 16000000},
                   {99, "WP254HD", 20000000000LL, 100000000},
                   {106, "WP804HD-MS", 20000000000LL, 100000000}};
    // Checking rows by index fixes their place as well as their values: a row added or lost
    // further up shifts the names. Row 106 is the last model before the end row.
    for (const Telling& t : telling) {
        EXPECT_STREQ(rows[t.row].name, t.name);
        EXPECT_EQ(rows[t.row].sampleRate, t.rate) << t.name;
        EXPECT_EQ(rows[t.row].memoryDepth, t.depth) << t.name;
    }
    EXPECT_EQ(rows[0].bandwidth, 400000000LL);
}

TEST_F(LeCroyDsoTest, IdentityFindsTheFirstModelNamedAfterTheMaker) {
    struct Case {
        const char* identity;
        const char* model; // null: no supported model
        int channels;
    } cases[] = {
        {kWr44, "WR44XI", 4},
        {"LECROY,WR62XI,0,1", "WR62XI", 2},
        {"LECROY,WAVERUNNER9404,0,1", "WAVERUNNER9404", 4},
        {"LECROY,HDO4032,0,1", "HDO4032", 2},
        // Rows are tried in table order: the plain name comes first.
        {"LECROY,WR44XI-A,0,1", "WR44XI", 4},
        {"LECROY,WP404HD-MS,0,1", "WP404HD", 4},
        {"WR44XI,LECROY,0,1", nullptr, 0}, // a name at the very start is no model
        {"LECROY,WR9999,0,1", nullptr, 0},
    };
    for (const Case& c : cases) {
        // Reports outlive a connection, so they are cleared for each case; otherwise the count of
        // one below would include those of earlier cases.
        reports().clear();
        auto d = driverFor(c.identity);
        EXPECT_EQ(bool(d), c.model != nullptr) << c.identity;
        if (!c.model) {
            ASSERT_EQ(reports().size(), 1u) << c.identity;
            EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
            EXPECT_STREQ(reports()[0].resource, ("TCPIP0::127.0.0.1::inst0::INSTR"));
            continue;
        }
        QString name;
        ASSERT_TRUE(d->modelName(&name));
        EXPECT_EQ(name, c.model);
        EXPECT_EQ(d->channelCount(), c.channels) << c.identity;
        // Asking for channel -1 gives the mask of all channels, one bit each: 15 for a
        // four-channel model, 3 for a two-channel one.
        EXPECT_EQ(d->enabledChannels(-1), (1 << c.channels) - 1) << c.identity;
        int number = -1;
        EXPECT_TRUE(d->modelNumber(&number));
        // The model number stays 0 for each supported identity here, though only WR44XI is row 0
        // of the table, so it can't be used as a row index.
        EXPECT_EQ(number, 0);
        EXPECT_EQ(d->lastError(), StackDso::ErrorNone);
    }
}

TEST_F(LeCroyDsoTest, NothingToTryFailsWithoutAReport) {
    LeCroyDso2 d;
    // An empty resource, a search that finds nothing and an unknown connection type all end before
    // anything is sent. They set the not-found error but show no report, unlike an unsupported
    // model, which has answered and leaves one.
    EXPECT_FALSE(d.connectResource(QString(), StackDso::ConnectTcpIp));
    EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound);
    // Only USB and TCP/IP are searched.
    EXPECT_FALSE(d.connectAny());
    EXPECT_FALSE(d.connectResource("127.0.0.1", 5));
    EXPECT_EQ(d.lastError(), StackDso::ErrorNotFound);
    EXPECT_EQ(reportsShown(), 0);
    EXPECT_TRUE(scope.commands().empty());
}

TEST_F(LeCroyDsoTest, SettingsAndStatesWithoutAScopeRound) {
    auto d = driverFor(kWr44);
    ASSERT_TRUE(d);
    // Noted after the connection, so that the commands sent while connecting stay out of the
    // comparisons.
    const size_t from = scope.commands().size();
    // Judged without asking the scope.
    EXPECT_FALSE(d->setCoupling(4, 1));
    EXPECT_FALSE(d->setBandwidthLimit(-1, 1));
    // No waveform has been read yet, so rate and volts per division are the driver's starting
    // values. The calls around them are refused or answered from the driver's own state: channels
    // run from 0 to 3, which makes 4 and -1 invalid.
    EXPECT_EQ(d->querySampleRate(), 1000000000);
    EXPECT_EQ(d->voltsPerDiv(0), 1000000);
    EXPECT_FALSE(d->setMode(StackDso::Mode16Bit));
    EXPECT_TRUE(d->setMode(StackDso::Mode8Bit));
    EXPECT_EQ(d->enabledChannels(4), 0);
    EXPECT_TRUE(commandsFrom(from).empty());

    const double position = 12.5;
    // Channels count from 0 here and from 1 on the wire, so channel 1 becomes C2. Coupling 1 is
    // sent as A1M and coupling 0 as D1M.
    ASSERT_TRUE(d->setCoupling(1, 1));
    ASSERT_TRUE(d->setCoupling(0, 0));
    ASSERT_TRUE(d->setBandwidthLimit(3, 1));
    ASSERT_TRUE(d->setBandwidthLimit(0, 0));
    ASSERT_TRUE(d->setHorizontalPosition(&position));
    ASSERT_TRUE(d->stop());
    // These commands have no reply to wait for, and the scope's thread takes them a little later.
    // Only when the last one has arrived is the list complete enough to compare.
    ASSERT_TRUE(waitReceived(from, "STOP"));
    EXPECT_EQ(commandsFrom(from),
              (std::vector<std::string>{"C2:COUPLING A1M", "C1:COUPLING D1M", "BANDWIDTH_LIMIT C4,ON",
                                        "BANDWIDTH_LIMIT C1,OFF", "TRIG_DELAY 12.5PCT", "STOP"}));
    EXPECT_EQ(d->coupling(1), 1);
    EXPECT_EQ(d->bandwidthLimit(3), 1);
    EXPECT_EQ(d->horizontalPosition(), 12.5);
}

TEST_F(LeCroyDsoTest, ArmsOnTheExternalInputAndPollsTheRegister) {
    auto d = driverFor(kWr44);
    ASSERT_TRUE(d);
    const size_t from = scope.commands().size();
    ASSERT_TRUE(d->armTrigger(nullptr));
    ASSERT_TRUE(waitReceived(from, "TRIG_MODE SINGLE"));
    EXPECT_EQ(commandsFrom(from),
              (std::vector<std::string>{"CHDR OFF", "STOP", "TRIG_SELECT EDGE,SR,EX10,HT,OFF",
                                        "EX10:TRIG_SLOPE POS", "EX10:TRIG_COUPLING DC",
                                        "EX10:TRIG_LEVEL 1.4V", "TRIG_MODE NORM", "TRIG_MODE SINGLE"}));
    // 4 channels × 1000 points at 5 GS/s is under a second: 2 s per poll.
    EXPECT_EQ(d->armState(), StackDso::kArmedBit);
    // The pause went to the hook, which records it without sleeping. Exactly one entry means that
    // the armed state was seen on the first poll.
    EXPECT_EQ(pauses(), std::vector<int>{2000});
    EXPECT_TRUE(d->isAcquisitionDone());
    // Once an acquisition was seen the scope no longer counts as armed.
    scope.setAcquisition(SimScpiScope::Acquisition::Armed);
    EXPECT_EQ(d->armState(), 0);

    // Bit 13 never set: two polls, then no more arming reports even with it.
    dialect->edit([](SimLeCroyDialect::State& s) {
        // With armedInr at 0 the register never shows bit 13, so the driver runs out of polls.
        // Setting 0x2000 afterwards, which is that bit, comes too late for this arming.
        s.autoTrigger = false;
        s.armedInr = 0;
    });
    ASSERT_TRUE(d->armTrigger(nullptr));
    EXPECT_EQ(d->armState(), 0);
    EXPECT_EQ(d->armState(), 0);
    dialect->edit([](SimLeCroyDialect::State& s) { s.armedInr = 0x2000; });
    EXPECT_EQ(d->armState(), 0);

    // Bit 0 never set: done on the third poll all the same.
    ASSERT_TRUE(d->armTrigger(nullptr));
    ASSERT_TRUE(waitReceived(from, "TRIG_MODE SINGLE"));
    scope.setAcquisition(SimScpiScope::Acquisition::Armed);
    // Arming again starts the polling afresh: the driver had given up on the armed state above,
    // yet reports it now that the register holds 0x2000.
    EXPECT_EQ(d->armState(), StackDso::kArmedBit);
    EXPECT_FALSE(d->isAcquisitionDone());
    EXPECT_FALSE(d->isAcquisitionDone());
    EXPECT_TRUE(d->isAcquisitionDone());
}

TEST_F(LeCroyDsoTest, ReadBackScalesFromTheDescriptor) {
    // The length is given because the second sample is a zero byte, at which a plain C string
    // would end.
    traceOnly(1, std::string("\x80\x00\xFF\x10", 4));
    dialect->edit([](SimLeCroyDialect::State& s) {
        s.triggerDelay = 3e-6;
        auto& c = s.channels[1];
        c.voltsPerDiv = 0.5;
        c.verticalGain = 0.02;
        c.verticalOffset = 0.1;
        c.offset = -0.25;
        c.horizInterval = 2e-9;
    });
    auto d = driverFor(kWr44);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->readWaveforms());
    // A mask of 2 is bit 1 alone: only channel 1 was traced, so only that channel counts as
    // enabled after the read.
    EXPECT_EQ(d->enabledChannels(-1), 2);
    EXPECT_EQ(d->recordLength(1), 4);
    // Each code has 128 taken off, modulo 256: 0x80 gives 0x00, 0x00 gives 0x80, 0xFF gives 0x7F
    // and 0x10 gives 0x90.
    EXPECT_EQ(channelBytes(*d, 1), QByteArray("\x00\x80\x7F\x90", 4));
    // With 0.5 V per division and a gain of 0.02 the scale is 500 × 25 = 12500. The offset below
    // is 64 × 0.1 = 6.4.
    EXPECT_DOUBLE_EQ(d->channelScale(1), 1000.0 * 0.5 * (0.5 / 0.02));
    EXPECT_DOUBLE_EQ(d->channelOffset(1), 32.0 / 0.5 * 0.1);
    EXPECT_DOUBLE_EQ(d->clearChannelFactor(1), -0.25);
    EXPECT_DOUBLE_EQ(d->clearChannelFactor(1), -0.25); // read, not cleared
    EXPECT_DOUBLE_EQ(d->samplePeriod(), 2e-9);
    EXPECT_EQ(d->querySampleRate(), qint64(1.0 / 2e-9));
    // The scope's trigger delay comes back with its sign turned. In the index check below, a time
    // of 3e-6 plus this position is zero, which lands on the middle of the four samples, index 2.
    EXPECT_DOUBLE_EQ(d->horizontalPosition(), -3e-6);
    EXPECT_EQ(d->stateFlags(), 1);
    // The trigger sits in the middle of the record, moved by the position.
    EXPECT_EQ(d->timeToIndex(3e-6), 2);

    // A zero gain gives no scale instead of an infinite one.
    dialect->edit([](SimLeCroyDialect::State& s) { s.channels[1].verticalGain = 0; });
    // Reading again on the same driver must take the new descriptor, not keep the scale of 12500
    // from the read before.
    ASSERT_TRUE(d->readWaveforms());
    EXPECT_EQ(d->channelScale(1), 0.0);

    // No trace on: the read-back succeeds with its starting rate.
    dialect->edit([](SimLeCroyDialect::State& s) { s.channels[1].traced = false; });
    ASSERT_TRUE(d->readWaveforms());
    EXPECT_EQ(d->enabledChannels(-1), 15); // an empty mask stands for every channel
    EXPECT_EQ(d->enabledChannels(1), 0);
    // The starting period has passed through single precision, so the expected value takes the
    // same way; the double 1e-9 would not compare equal.
    EXPECT_EQ(d->samplePeriod(), double(float(1e-9)));
    EXPECT_EQ(d->querySampleRate(), 10000000000LL);
}

TEST_F(LeCroyDsoTest, FailedRepliesEndTheReadBackAndLeaveTheLinkUsable) {
    struct Case {
        SimScpiScope::Fault fault;
        long long points; // the descriptor's record length; -1: the data's
        const char* name;
    } cases[] = {
        {SimScpiScope::Fault::MalformedBlock, -1, "malformed header"},
        {SimScpiScope::Fault::ShortBlock, -1, "short block"},
        {SimScpiScope::Fault::None, 80, "block shorter than the record"},
        {SimScpiScope::Fault::Silence, -1, "silence"},
    };
    for (const Case& c : cases) {
        // The fault of the previous case must be gone before connecting, and the new one is set
        // only after it, so that it hits the waveform read and not the identity query.
        scope.setFault(SimScpiScope::Fault::None);
        traceOnly(0, std::string(64, '\x90'));
        // With points at 80 the descriptor promises more than the 64 bytes the block brings, so
        // the read must fail rather than hand out a partly filled record.
        dialect->edit([&](SimLeCroyDialect::State& s) { s.channels[0].points = c.points; });
        auto d = driverFor(kWr44);
        ASSERT_TRUE(d) << c.name;
        scope.setFault(c.fault);
        EXPECT_FALSE(d->readWaveforms()) << c.name;
        scope.setFault(SimScpiScope::Fault::None);
        // Once the fault is lifted, an identity query on the same connection must work: nothing
        // left over from the broken reply may be taken for the next answer.
        EXPECT_TRUE(d->identify()) << c.name;
    }
    // An oversized block and one longer than the record: the record is
    // filled from the block's start and the rest dropped.
    for (long long points : {-1LL, 16LL}) {
        std::string data(64, '\x90');
        // A first byte unlike the rest shows that the record is filled from the block's start:
        // 0x81 becomes 0x01, the others go from 0x90 to 0x10.
        data[0] = '\x81';
        traceOnly(0, data);
        dialect->edit([&](SimLeCroyDialect::State& s) { s.channels[0].points = points; });
        // Set before connecting, unlike the faults above, because the connection has to succeed
        // with this one in force.
        scope.setFault(SimScpiScope::Fault::OversizedBlock);
        auto d = driverFor(kWr44);
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->readWaveforms()) << points;
        // At -1 the record has all 64 samples of the data; at 16 only the first 16 are kept.
        const int n = points < 0 ? 64 : int(points);
        QByteArray expected(n, '\x10');
        expected[0] = '\x01';
        EXPECT_EQ(channelBytes(*d, 0), expected) << points;
        scope.setFault(SimScpiScope::Fault::None);
        EXPECT_TRUE(d->identify());
    }
}

TEST_F(LeCroyDsoTest, ASilentScopeFailsTheConnectionWithItsReport) {
    scope.setFault(SimScpiScope::Fault::Silence);
    EXPECT_FALSE(driverFor(kWr44));
    ASSERT_EQ(reports().size(), 1u);
    // VISA error codes are negative. The reply field is empty because the scope never answered the
    // identity query.
    EXPECT_LT(reports()[0].status, 0);
    EXPECT_EQ(reports()[0].reply[0], '\0');
}

} // namespace
