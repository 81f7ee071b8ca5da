// The Tektronix driver against the simulated scope on 127.0.0.1 and on a
// pseudo-terminal: model lookup and the trigger channel the name shows,
// arming per family, the register polls, the horizontal position and the
// read-back branches, and how failures end a read.
#include "platform/visa/SimTekDialect.h"
#include "engine/scope/TekDso.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <algorithm>
#include <memory>

using namespace scopetk;

namespace {

using scopetk::channelBytes;

class TekDsoTest : public ScopeFixture {
protected:
    void SetUp() override {
        ScopeFixture::SetUp();
        dialect.reset(new SimTekDialect(scope));
    }
    // A connected driver says "*CLS" as it goes, without waiting for a reply;
    // waiting for it keeps it out of the commands the next driver is checked on.
    struct DropDriver {
        TekDsoTest* fixture;
        void operator()(TekDso* d) const {
            const size_t from = fixture->scope.commands().size();
            delete d;
            fixture->waitReceived(from, "*CLS");
        }
    };
    using Driver = std::unique_ptr<TekDso, DropDriver>;

    Driver driverFor(const std::string& model) {
        scope.setIdentity("TEKTRONIX," + model + ",C012345,CF:91.1CT FV:v1.0");
        Driver d(new TekDso, DropDriver{this});
        if (!d->connectAddress(kLoopback, StackDso::ConnectTcpIp)) {
            delete d.release();
            return Driver(nullptr, DropDriver{this});
        }
        return d;
    }
    bool sent(size_t from, const std::string& command) const { return received(from, command); }
    std::unique_ptr<SimTekDialect> dialect;
};

TEST_F(TekDsoTest, ModelTableHoldsItsRowsAndEndRow) {
    const DsoModelRecord* rows = TekDso::models();
    int n = 0;
    while (rows[n].channelCount)
        ++n;
    EXPECT_EQ(n, 194);
    EXPECT_STREQ(rows[n].name, "End");
    EXPECT_EQ(rows[0].driverCode, StackDso::CodeTek);
    EXPECT_EQ(rows[0].words[1], 10000);
    EXPECT_EQ(rows[0].words[2], 1);
    EXPECT_STREQ(rows[193].name, "MSO46");
    EXPECT_EQ(TekDso::familyOf(rows[193]), 19);
    EXPECT_EQ(rows[193].channelCount, 6);
}

TEST_F(TekDsoTest, IdentityAndTriggerChannelNaming) {
    struct Case {
        const char* identity;
        const char* name; // null: no supported model
        int channels, family, depth;
    } cases[] = {
        {"TEKTRONIX,TDS2024B,C1,v1", "TDS2024B", 4, 0, 2500},
        {"TEKTRONIX,TDS 2024B,C1,v1", "TDS2024B", 4, 0, 2500},
        {"TEKTRONIX,TDS1001C,C1,v1", "TDS1001C", 2, 0, 2500},
        {"TEKTRONIX,TDS5054BE,C1,v1", "TDS5054B", 4, 3, 16000000}, // the earlier row wins
        {"TEKTRONIX,MSO56,C1,v1", "MSO56,TrigIn @ CH6", 6, 15, 62500000},
        {"TEKTRONIX,MSO58B,C1,v1", "MSO58,TrigIn @ CH8", 8, 16, 62500000},
        {"TEKTRONIX,MDO32,C1,v1", "MDO32,TrigIn @ CH2", 2, 17, 10000000},
        {"TEKTRONIX,MDO3014,C1,v1", "MDO3014,TrigIn @ CH4", 4, 12, 10000000},
        {"TEKTRONIX,MSO44B,C1,v1", "MSO44B", 4, 19, 62500000},
        {"TEKTRONIX,DPO4104B,C1,v1", "DPO4104B", 4, 2, 20000000},
        {"TDS2024B,TEKTRONIX,C1,v1", nullptr, 0, 0, 0}, // a name at the very start is no model
        {"TEKTRONIX,TBS1052,C1,v1", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        scope.setIdentity(c.identity);
        reports().clear();
        TekDso d;
        ASSERT_EQ(d.connectAddress(kLoopback, StackDso::ConnectTcpIp), c.name != nullptr) << c.identity;
        if (!c.name) {
            ASSERT_EQ(reports().size(), 1u);
            EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
            continue;
        }
        QString name;
        ASSERT_TRUE(d.modelName(&name));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(d.channelCount(), c.channels) << c.identity;
        EXPECT_EQ(d.family(), c.family) << c.identity;
        EXPECT_EQ(d.recordLength(0), c.depth) << c.identity;
        EXPECT_EQ(d.enabledChannels(-1), (1 << c.channels) - 1);
    }
    // connectAny succeeds only with an identified model.
    scope.setIdentity("TEKTRONIX,TBS1052,C1,v1");
    qputenv("VQ_VISA_ALIASES", "TCPIP::SIM::INSTR=127.0.0.1:" + QByteArray::number(scope.port()));
    TekDso any;
    EXPECT_FALSE(any.connectAny());
    scope.setIdentity("TEKTRONIX,MSO44,C1,v1");
    EXPECT_TRUE(any.connectAny());
}

TEST_F(TekDsoTest, ArmsThroughTheFamilysTriggerInput) {
    struct Case {
        const char* model;
        std::vector<std::string> commands; // as the scope splits them at ";"
        std::vector<int> pauses;
    } cases[] = {
        {"TDS3054C",
         {"HEADER OFF", "TRIGGER:A:EDGE:SOURCE EXT", "SLOPE RISE", "COUPLING DC", "TRIGGER:A:LEVEL TTL",
          "MODE NORMAL", "ACQUIRE:STOPAFTER SEQUENCE", "STATE STOP", "STATE RUN", "TRIGGER:STATE?"},
         {}},
        {"DPO5034",
         {"HEADER OFF", "TRIGGER:A:EDGE:SOURCE AUXiliary", "SLOPE RISE", "COUPLING DC", "TRIGGER:A:LEVEL TTL",
          "MODE NORMAL", "AUXIN:PROBE:GAIN 1", "HORizontal:ROLL OFF", "ACQUIRE:STOPAFTER SEQUENCE",
          "STATE STOP", "STATE RUN", "TRIGGER:STATE?"},
         {}},
        {"MSO56",
         {"HEADER OFF",
          "TRIGGER:A:EDGE:SOURCE CH6",
          "SLOPE RISE",
          "COUPLING DC",
          "TRIGGER:A:LEVEL:CH6 1.4",
          "MODE NORMAL",
          "TRIGGER:A:LEVEL TTL",
          "MODE NORMAL",
          "ACQUIRE:STOPAFTER SEQUENCE",
          "STATE STOP",
          "STATE RUN",
          "TRIGGER:A:EDGE:SOURCE AUXiliary",
          "SLOPE RISE",
          "COUPLING DC",
          "TRIGGER:A:LEVEL TTL",
          "MODE NORMAL",
          "ACQUIRE:STOPAFTER SEQUENCE",
          "STATE STOP",
          "STATE RUN",
          "TRIGGER:STATE?"},
         {500, 500, 500}},
    };
    for (const Case& c : cases) {
        auto d = driverFor(c.model);
        ASSERT_TRUE(d) << c.model;
        pauses().clear();
        const size_t from = scope.commands().size();
        qint32 block[StackDso::kArmBufferSize / 4] = {};
        ASSERT_TRUE(d->armTrigger(block)) << c.model;
        EXPECT_EQ(block[0], 1);
        EXPECT_EQ(commandsFrom(from), c.commands) << c.model;
        EXPECT_EQ(pauses(), c.pauses) << c.model;
        EXPECT_EQ(d->armState(), StackDso::kArmedBit) << c.model;
        EXPECT_TRUE(d->isAcquisitionDone()) << c.model;
    }
    // The family-0 scope takes its period from the preamble while arming.
    auto tds = driverFor("TDS2024B");
    ASSERT_TRUE(tds);
    dialect->edit([](SimTekDialect::State& s) { s.xIncrement = 4e-9; });
    const size_t from = scope.commands().size();
    ASSERT_TRUE(tds->armTrigger(nullptr));
    EXPECT_TRUE(sent(from, "TRIGGER:MAIN:EDGE:SOURCE EXT"));
    EXPECT_TRUE(sent(from, "TRIGGER:MAIN:LEVEL 1.4"));
    EXPECT_DOUBLE_EQ(tds->samplePeriod(), 4e-9);
    EXPECT_NEAR(double(tds->querySampleRate()), 250000000.0, 1.0);
}

TEST_F(TekDsoTest, PollsThatNeverReportArmedEndAfterTwenty) {
    dialect->edit([](SimTekDialect::State& s) {
        s.reportsArmed = false;
        s.autoTrigger = false;
    });
    auto d = driverFor("DPO2024B");
    ASSERT_TRUE(d);
    const size_t from = scope.commands().size();
    EXPECT_TRUE(d->armTrigger(nullptr));
    const std::vector<std::string> polls = commandsFrom(from);
    EXPECT_EQ(std::count(polls.begin(), polls.end(), "TRIGGER:STATE?"), 20);
    EXPECT_EQ(pauses(), std::vector<int>(20, 100));
    // Ready, not yet triggered.
    EXPECT_EQ(d->armState(), StackDso::kArmedBit);
    EXPECT_FALSE(d->isAcquisitionDone());
    // The newest family judges the trigger state alone.
    auto mso = driverFor("MSO44");
    ASSERT_TRUE(mso);
    scope.setAcquisition(SimScpiScope::Acquisition::Done);
    EXPECT_EQ(mso->armState(), StackDso::kArmedBit); // SAVE
    EXPECT_TRUE(mso->isAcquisitionDone());
    scope.setAcquisition(SimScpiScope::Acquisition::Idle);
    EXPECT_EQ(mso->armState(), 0);
    EXPECT_EQ(d->armState(), 0); // not busy
}

TEST_F(TekDsoTest, HorizontalPositionArithmetic) {
    struct Case {
        const char* model;
        bool delayOn;
        double delay, percent, scale;
        double expected;
    } cases[] = {
        {"DPO2024B", false, 0, 50, 1e-3, -7.4e-8},          {"DPO2024B", false, 0, 60, 1e-3, 1e-3 - 7.4e-8},
        {"DPO2024B", true, 2e-6, 50, 1e-3, -2e-6 - 7.4e-8}, {"DPO5034", false, 0, 40, 1e-6, -1e-6 - 7.4e-8},
        {"MSO44", true, -1e-6, 50, 1e-6, 1e-6 - 7.4e-8},
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimTekDialect::State& s) {
            s.delayOn = c.delayOn;
            s.delayTime = c.delay;
            s.position = c.percent;
            s.horizontalScale = c.scale;
        });
        auto d = driverFor(c.model);
        ASSERT_TRUE(d);
        EXPECT_DOUBLE_EQ(d->horizontalPosition(), -7.4e-8);
        ASSERT_TRUE(d->readWaveforms()) << c.model;
        EXPECT_NEAR(d->horizontalPosition(), c.expected, 1e-15) << c.model << ' ' << c.percent;
    }

    // Setting it: per family, and the position itself is not remembered.
    dialect->edit([](SimTekDialect::State& s) { s.horizontalScale = 1e-3; });
    struct Set {
        const char* model;
        std::vector<std::string> commands;
    } sets[] = {
        {"TDS2024B", {"HORIZONTAL:MAIN:SCALE?", "HORizontal:POSition 2.000000e-03"}},
        {"TDS3054C", {"HORIZONTAL:DELAY:STATE OFF", "HORIZONTAL:TRIGGER:POSITION 30"}},
        {"DPO2024B", {"HORizontal:DELay:MODe OFF", "HORIZONTAL:TRIGGER:POSITION 30"}},
        {"MSO44", {"HORizontal:DELay:MODe OFF", "HORizontal:POSition 30.000000"}},
    };
    for (const Set& s : sets) {
        auto d = driverFor(s.model);
        ASSERT_TRUE(d);
        const size_t from = scope.commands().size();
        const double p = 30;
        ASSERT_TRUE(d->setHorizontalPosition(&p));
        ASSERT_TRUE(waitReceived(from, s.commands.back()));
        EXPECT_EQ(commandsFrom(from), s.commands) << s.model;
        EXPECT_DOUBLE_EQ(d->horizontalPosition(), -7.4e-8);
    }
}

TEST_F(TekDsoTest, ReadBackPerBranch) {
    const std::string data("\x80\x00\xFF\x10", 4);
    const QByteArray codes("\x00\x80\x7F\x90", 4);
    struct Case {
        const char* model;
        double expectedPeriod;
        double expectedOffset, expectedOffsetB;
    } cases[] = {
        {"TDS2024B", 2e-9, 1.5, 0},            // branch A: period from the preamble
        {"TDS3054C", 2e-9, 1.5, 0},            // branch B, period from the preamble
        {"MSO3054", 0.5e-9, 1.5, 0},           // branch B, the main sample rate
        {"DPO5034", 0.5e-9, 1.5, 0},           // branch C
        {"MSO54", 2e-9, 0, -2.0 * 0.25 * 1e6}, // second offset from scale and position
    };
    for (const Case& c : cases) {
        dialect->edit([&](SimTekDialect::State& s) {
            for (auto& ch : s.channels)
                ch.selected = false;
            s.channels[1].selected = true;
            s.channels[1].data = data;
            s.channels[1].offset = 0.125;
            s.channels[1].position = 0.25;
            s.channels[1].scale = 2.0;
            s.sampleRate = 2e9;
            s.xIncrement = 2e-9;
            s.yOffset = 1.5;
            s.yMultiplier = 0.004;
            s.recordLength = 4;
        });
        auto d = driverFor(c.model);
        ASSERT_TRUE(d) << c.model;
        const size_t from = scope.commands().size();
        ASSERT_TRUE(d->readWaveforms()) << c.model;
        EXPECT_EQ(d->stateFlags(), 1);
        EXPECT_EQ(d->recordLength(1), 4) << c.model;
        EXPECT_EQ(channelBytes(*d, 1), codes) << c.model;
        EXPECT_DOUBLE_EQ(d->samplePeriod(), c.expectedPeriod) << c.model;
        EXPECT_DOUBLE_EQ(d->channelScale(1), 4000.0) << c.model;
        EXPECT_DOUBLE_EQ(d->channelOffset(1), c.expectedOffset) << c.model;
        EXPECT_DOUBLE_EQ(d->channelOffsetB(1), c.expectedOffsetB) << c.model;
        EXPECT_DOUBLE_EQ(d->clearChannelFactor(1), 0.125) << c.model;
        EXPECT_TRUE(sent(from, "DATA:STOP 4")) << c.model;
        if (std::string(c.model) == "TDS3054C") {
            // Each select query is sent twice; the second reply counts.
            const std::vector<std::string> all = commandsFrom(from);
            EXPECT_EQ(std::count(all.begin(), all.end(), "SELECT:CH1?"), 2);
            EXPECT_EQ(d->enabledChannels(-1), 2);
        }
    }
}

TEST_F(TekDsoTest, FailuresEndTheReadBack) {
    struct Case {
        SimScpiScope::Fault fault;
        bool ok;
        const char* name;
    } cases[] = {
        {SimScpiScope::Fault::MalformedBlock, false, "malformed header"},
        {SimScpiScope::Fault::ShortBlock, false, "short block"},
        {SimScpiScope::Fault::Silence, false, "silence"},
        {SimScpiScope::Fault::OversizedBlock, true, "oversized block"},
    };
    for (const Case& c : cases) {
        scope.setFault(SimScpiScope::Fault::None);
        auto d = driverFor("DPO2024B");
        ASSERT_TRUE(d);
        scope.setFault(c.fault);
        EXPECT_EQ(d->readWaveforms(), c.ok) << c.name;
        scope.setFault(SimScpiScope::Fault::None);
        EXPECT_TRUE(d->identify()) << c.name;
    }
}

TEST_F(TekDsoTest, ProbeAndLabelPerFamily) {
    auto tds = driverFor("TDS3054C");
    auto mso = driverFor("MSO44");
    ASSERT_TRUE(tds && mso);
    dialect->edit([](SimTekDialect::State& s) { s.channels[0].probe = 10; });
    EXPECT_DOUBLE_EQ(tds->queryProbeAttenuation(0), 10.0);
    EXPECT_DOUBLE_EQ(mso->queryProbeAttenuation(0), 10.0); // 1 / gain
    EXPECT_DOUBLE_EQ(mso->queryProbeAttenuation(9), 1.0);
    const size_t from = scope.commands().size();
    EXPECT_TRUE(tds->queryChannelLabel(0));
    EXPECT_TRUE(mso->queryChannelLabel(0));
    EXPECT_FALSE(mso->queryChannelLabel(4));
    EXPECT_TRUE(tds->setProbeAttenuation(0, 10.7));
    EXPECT_TRUE(mso->setProbeAttenuation(0, 10));
    ASSERT_TRUE(waitReceived(from, "CH1:PRObe:GAIN 0.100000"));
    ASSERT_TRUE(waitReceived(from, "CH1:PRObe 10"));
    // Two connections: their commands interleave in any order.
    std::vector<std::string> all = commandsFrom(from);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"CH1:LABel:NAMe?", "CH1:PRObe 10", "CH1:PRObe:GAIN 0.100000"}));
    EXPECT_FALSE(tds->setMode(2));
    EXPECT_TRUE(tds->setMode(0));
    EXPECT_EQ(tds->modeBit(), 8);
    EXPECT_FALSE(tds->setCoupling(4, 1));
}

class TekSerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        pty = scope.openPty();
        ASSERT_FALSE(pty.empty());
        qputenv("VQ_SERIAL_PORTS",
                QByteArray("/nonexistent/ttyUSB0;/nonexistent/ttyUSB1;") + QByteArray::fromStdString(pty));
        setShortVisaTimeout();
        reports().clear();
        reportsShown() = 0;
        setStackConnectReportRunner(catchReport);
        setDsoSleepHook(countPause);
        dialect.reset(new SimTekDialect(scope));
    }
    void TearDown() override {
        setStackConnectReportRunner(nullptr);
        setDsoSleepHook(nullptr);
        qunsetenv("VQ_SERIAL_PORTS");
        qunsetenv("VQ_VISA_MAX_TMO_MS");
        scope.stop();
    }
    SimScpiScope scope;
    std::string pty;
    std::unique_ptr<SimTekDialect> dialect;
};

TEST_F(TekSerialTest, WithoutAUsbInstrumentTheSerialPortsAreScanned) {
    scope.setIdentity("TEKTRONIX,TDS2024B,C1,v1");
    dialect->edit([](SimTekDialect::State& s) { s.channels[0].data = std::string(8, '\x90'); });
    TekDso d;
    ASSERT_TRUE(d.connectResource(QString(), StackDso::ConnectUsb));
    EXPECT_TRUE(d.onSerial());
    EXPECT_EQ(reportsShown(), 0);
    // On the serial line the record holds one more byte and the position
    // is left to the scope.
    const size_t before = scope.commands().size();
    const double p = 30;
    EXPECT_TRUE(d.setHorizontalPosition(&p));
    EXPECT_EQ(scope.commands().size(), before);
    ASSERT_TRUE(d.readWaveforms());
    EXPECT_EQ(d.recordLength(1), 9);
    EXPECT_EQ(channelBytes(d, 0).left(8), QByteArray(8, '\x10'));

    // No scope on any port: one report with the last status.
    scope.setIdentity("TEKTRONIX,TBS1052,C1,v1");
    TekDso none;
    EXPECT_FALSE(none.connectResource(QString(), StackDso::ConnectUsb));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].status, kNotSupportedDevice);
    EXPECT_EQ(reports()[0].searched, 1);
}

} // namespace
