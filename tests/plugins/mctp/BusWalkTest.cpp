// The I3C/I2C bus walk of the MCTP plug-in on crafted edge lists: every case
// is a capture and the bus items it must give, written as short tokens.
#include "I3cBus.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using mctptest::I3cBus;
using namespace i3c;

namespace {

struct Item {
    uint32_t type = 0, errors = 0, index = 0;
    std::vector<uint32_t> values;
    int64_t position = 0;
};

std::vector<Item> itemsOf(cVqI3CAnalysis& a) {
    std::vector<Item> out;
    for (int64_t i = 0; i < a.codes().count(); ++i) {
        const uint32_t c = a.codes().at(i);
        switch (roleOf(c)) {
        case kRoleType:
            out.push_back({});
            out.back().type = payloadOf(c);
            out.back().position = a.positions().at(i);
            break;
        case kRoleError:
            out.back().errors = payloadOf(c);
            break;
        case kRoleIndex:
            out.back().index = payloadOf(c);
            break;
        default:
            out.back().values.push_back(payloadOf(c));
        }
    }
    return out;
}

// "S i3c=a0 rw=0 T=1 d0=55!4 P idle": name, data index, values in hex, errors after '!'.
std::string tokens(const std::vector<Item>& items) {
    static const std::map<uint32_t, const char*> names = {
        {kActivity, "act"},    {kIdle, "idle"},      {kStart, "S"},      {kRestart, "Sr"}, {kStop, "P"},
        {kHdrRestart, "HDRr"}, {kHdrExit, "HDRx"},   {kRnW, "rw"},       {kTBit, "T"},     {kAck, "ack"},
        {kAddrI2c, "i2c"},     {kAddrI3c, "i3c"},    {kBroadcast, "bc"}, {kHotJoin, "hj"}, {kData, "d"},
        {kDefining, "def"},    {kCcc, "ccc"},        {kPid, "pid"},      {kBcr, "bcr"},    {kDcr, "dcr"},
        {kDynamicAddr, "da"},  {kTargetReset, "TRP"}};
    std::ostringstream s;
    for (const Item& it : items) {
        if (s.tellp() > 0)
            s << ' ';
        auto n = names.find(it.type);
        s << (n == names.end() ? "?" : n->second);
        if (it.type == kData)
            s << it.index;
        for (size_t v = 0; v < it.values.size(); ++v)
            s << (v ? "," : "=") << std::hex << it.values[v] << std::dec;
        if (it.errors)
            s << '!' << std::hex << it.errors << std::dec;
    }
    return s.str();
}

// The codes of a bus-phase or direction view, payloads in hex.
std::string viewTokens(cVqI3CAnalysis& a) {
    std::ostringstream s;
    for (int64_t i = 0; i < a.codes().count(); ++i)
        s << (i ? " " : "") << std::hex << payloadOf(a.codes().at(i));
    return s.str();
}

class BusWalk : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    // Decodes the bus with the given settings flags and start-mode word.
    bool run(const I3cBus& bus, uint16_t flags = 0, uint32_t word1700 = 0) {
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.roleCount = 2;
        m_ctx.roleChannels[0] = 0;
        m_ctx.roleChannels[1] = 1;
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[3] = int32_t(word1700);
        vqplugin::fromContext(&m_ctx, &m_params);
        vqplugin::setCurrentContext(&m_ctx);
        return m_walk.decode(&m_params);
    }

    QTemporaryDir m_dir;
    std::string m_wd;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    cVqI3CAnalysis m_walk;
};

constexpr uint16_t kLegacy = kOptLegacyStart;

TEST_F(BusWalk, CraftedEdgeListsGiveTheirItems) {
    struct Case {
        const char* name;
        std::function<void(I3cBus&)> build;
        uint16_t flags;
        uint32_t word1700;
        const char* items;
    };
    const Case cases[] = {
        {"I2C write, legacy start", [](I3cBus& b) { b.start().byte(0xA0, 0).byte(0x55, 0).stop(); }, kLegacy,
         0, "idle S i2c=a0 rw=0 ack=0 d0=55 ack=0 P idle"},
        {"I2C read with repeated START and NACK",
         [](I3cBus& b) {
             b.start().byte(0xA0, 0).byte(0x01, 0).restart().byte(0xA1, 0).byte(0x3C, 1).stop();
         },
         kLegacy, 0, "idle S i2c=a0 rw=0 ack=0 d0=1 ack=0 Sr i2c=a1 rw=1 ack=0 d0=3c ack=1 P idle"},
        {"SMBus block write with PEC",
         [](I3cBus& b) {
             b.start().byte(0x20, 0).byte(0x0F, 0).byte(0x02, 0).byte(0x01, 0).byte(0xC8, 0).stop();
         },
         kLegacy, 0, "idle S i2c=20 rw=0 ack=0 d0=f ack=0 d1=2 ack=0 d2=1 ack=0 d3=c8 ack=0 P idle"},
        {"SDR start: a private write takes T-bits, odd parity is right",
         [](I3cBus& b) { b.start().byte(0x12, 0).byte(0x55, 1).byte(0x55, 0).stop(); }, 0, 0,
         "idle S i3c=12 rw=0 ack=0 d0=55 T=1 d1=55 T=0!4 P idle"},
        {"invalid header 7'h3E carries TE0", [](I3cBus& b) { b.start().byte(0x7C, 0).stop(); }, 0, 0,
         "idle S i3c=7c!1 rw=0!1 ack=0 P idle"},
        {"broadcast read carries TE0; the next byte is a CCC",
         [](I3cBus& b) { b.start().byte(0xFD, 0).byte(0x06, 0).stop(); }, 0, 0,
         "idle S bc=fd!1 rw=1!1 ack=0 ccc=6 T=0!2 P idle"},
        {"RSTDAA makes later addresses legacy",
         [](I3cBus& b) {
             b.start().byte(0xFC, 0).byte(0x06, 1).stop().start().byte(0x12, 0).byte(0x00, 0).stop();
         },
         0, 0, "idle S bc=fc rw=0 ack=0 ccc=6 T=1 P idle S i2c=12 rw=0 ack=0 d0=0 ack=0 P idle"},
        {"direct GETPID written carries TE5",
         [](I3cBus& b) { b.start().byte(0xFC, 0).byte(0x8D, 1).restart().byte(0x12, 0).stop(); }, 0, 0,
         "idle S bc=fc rw=0 ack=0 ccc=8d T=1 Sr i3c=12 rw=0!20 ack=0 P idle"},
        {"Hot-Join address", [](I3cBus& b) { b.start().byte(0x04, 0).stop(); }, 0, 0,
         "idle S hj=4 rw=0 ack=0 P idle"},
        {"SDA glitch with SCL high is neither START nor STOP", [](I3cBus& b) { b.sda(0).sda(1).wait(2); },
         kLegacy, 0, "idle"},
        {"START coinciding with an SCL fall is not taken",
         [](I3cBus& b) { b.set(0, 0).byte(0xA0, 0).stop(); }, kLegacy, 0, "idle P idle"},
        {"outside activity marked once until a START",
         [](I3cBus& b) { b.scl(0).scl(1).scl(0).scl(1).start().byte(0xA0, 0).stop(); },
         kLegacy | kOptOutsideActivity, 0, "idle act S i2c=a0 rw=0 ack=0 P idle"},
        {"HDR Exit, then STOP and idle",
         [](I3cBus& b) { b.start().byte(0xA0, 0).sdaToggles(7).sda(1).wait(2); }, kLegacy, 0,
         "idle S i2c=a0 rw=0 ack=0 HDRx P idle"},
        {"Target Reset Pattern", [](I3cBus& b) { b.start().byte(0xA0, 0).sdaToggles(14).stop(); }, kLegacy, 0,
         "idle S i2c=a0 rw=0 ack=0 TRP P idle"},
        {"ENTHDR0, HDR Restart inside DDR, HDR Exit",
         [](I3cBus& b) {
             b.start().byte(0xFC, 0).byte(0x20, 0).sdaToggles(4).scl(0).sdaToggles(7).sda(1).wait(2);
         },
         0, 0, "idle S bc=fc rw=0 ack=0 ccc=20 T=0 HDRr HDRx P idle"},
        {"DDR start: nothing before the first HDR Restart but patterns",
         [](I3cBus& b) {
             b.start().byte(0xA0, 0).stop().start().sdaToggles(4).scl(0).sdaToggles(7).sda(1).wait(2);
         },
         kOptDdrStart, 0, "idle HDRr HDRx P idle"},
        {"start mode from the settings word: TSP waits for a restart",
         [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); }, 0x1000, 3u << 20, "idle"},
        {"start mode word ignored without its flags", [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); }, 0,
         3u << 20, "idle S i3c=a0 rw=0 ack=0 P idle"},
        {"direction view: one code per change of direction",
         [](I3cBus& b) { b.start().byte(0xA1, 0).byte(0x10, 1).stop().start().byte(0xA0, 0).stop(); },
         kOptDirectionView, 0, "0 1 0"},
        {"bus-phase view wins over the direction view", [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); },
         kLegacy | kOptPhaseView | kOptDirectionView, 0, "80 81 80 81 80"},
    };
    for (const Case& c : cases) {
        I3cBus bus;
        c.build(bus);
        run(bus, c.flags, c.word1700);
        if (c.flags & (kOptPhaseView | kOptDirectionView))
            EXPECT_EQ(viewTokens(m_walk), c.items) << c.name;
        else
            EXPECT_EQ(tokens(itemsOf(m_walk)), c.items) << c.name;
    }
}

TEST_F(BusWalk, ItemsSitOnTheirEdges) {
    I3cBus bus;
    bus.start();
    const int64_t sdaFall = 20, sclFall = 30;
    bus.byte(0xA0, 1).stop();
    ASSERT_TRUE(run(bus, kLegacy));
    const std::vector<Item> items = itemsOf(m_walk);
    ASSERT_EQ(tokens(items), "idle S i2c=a0 rw=0 ack=1 P idle");
    // bit k rises at sclFall + 30k - 10: SDA set, SCL up, SCL down per bit
    auto rise = [&](int k) { return sclFall + 30 * k - 10; };
    EXPECT_EQ(items[0].position, 0);
    EXPECT_EQ(items[1].position, sdaFall);
    EXPECT_EQ(items[2].position, rise(1));
    EXPECT_EQ(items[3].position, rise(8));
    EXPECT_EQ(items[4].position, rise(9));
    EXPECT_EQ(items[5].position, rise(9) + 30); // STOP: the SCL rise before SDA rises
    EXPECT_EQ(items[6].position, rise(9) + 40);
    // Every SCL change is in the edge list, the range end closes it.
    const auto& edges = m_walk.sclEdgePositions();
    ASSERT_EQ(edges.size(), m_walk.sclEdgeLevels().size());
    EXPECT_EQ(edges.size(), 1u + 18u + 1u); // the STOP's SDA rise came last: no end entry
    EXPECT_EQ(edges.front(), sclFall);
    EXPECT_EQ(m_walk.sclEdgeLevels().front(), 0);
}

// An HDR Exit or Target Reset Pattern between units or after some bits of
// one sits on its first SDA fall, and what the unit had shifted in is gone.
TEST_F(BusWalk, PatternsSitOnTheirFirstSdaFall) {
    for (const int toggles : {7, 14})
        for (const int bitsIn : {0, 3}) {
            I3cBus bus;
            bus.start().byte(0xA0, 0);
            for (int k = 0; k < bitsIn; ++k)
                bus.bit(k & 1);
            bus.scl(0);
            if (bus.sda() == 0)
                bus.sda(1);
            const int64_t firstFall = bus.now() + 10; // sdaToggles steps once with SCL low first
            bus.sdaToggles(toggles);
            if (toggles == 7)
                bus.sda(1).wait(2);
            else
                bus.start().byte(0x52, 1).stop();
            ASSERT_TRUE(run(bus, kLegacy));
            const std::vector<Item> items = itemsOf(m_walk);
            const std::string name = std::to_string(toggles) + " toggles after " + std::to_string(bitsIn);
            EXPECT_EQ(tokens(items), toggles == 7
                                         ? "idle S i2c=a0 rw=0 ack=0 HDRx P idle"
                                         : "idle S i2c=a0 rw=0 ack=0 TRP Sr i2c=52 rw=0 ack=1 P idle")
                << name;
            ASSERT_GE(items.size(), 6u) << name;
            EXPECT_EQ(items[5].position, firstFall) << name;
        }
}

TEST_F(BusWalk, StopsFailuresAndAbortEndTheWalkAsTheyShould) {
    I3cBus busy;
    for (int i = 0; i < 200; ++i)
        busy.start().byte(0xA0, 0).byte(uint32_t(i), 0).stop();

    // A host stop before the walk: nothing.
    busy.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    m_ctx.roleChannels[1] = 1;
    vqplugin::fromContext(&m_ctx, &m_params);
    vqplugin::setCurrentContext(&m_ctx);
    EXPECT_FALSE(m_walk.decode(&m_params));
    EXPECT_EQ(m_walk.codes().count(), 0);

    // The abort word is polled every 4096 changes: the walk ends there with
    // what it had, and still succeeds.
    m_abort = 1;
    ASSERT_TRUE(run(busy, kLegacy));
    EXPECT_TRUE(m_walk.walkAborted());
    const int64_t partial = m_walk.codes().count();
    EXPECT_GT(partial, 0);
    EXPECT_EQ(partial, m_walk.positions().count());
    m_abort = 0;
    ASSERT_TRUE(run(busy, kLegacy));
    EXPECT_FALSE(m_walk.walkAborted());
    EXPECT_GT(m_walk.codes().count(), partial);

    // A range with no change to seek to, and channels outside the state record.
    I3cBus quiet;
    EXPECT_FALSE(run(quiet, kLegacy));
    EXPECT_EQ(m_walk.codes().count(), 0);
    I3cBus one;
    one.start().byte(0xA0, 0).stop();
    one.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleChannels[0] = 200;
    m_ctx.roleChannels[1] = 1;
    vqplugin::fromContext(&m_ctx, &m_params);
    vqplugin::setCurrentContext(&m_ctx);
    EXPECT_FALSE(m_walk.decode(&m_params));
}

TEST_F(BusWalk, RangeSelectorsAndSymbolGap) {
    // The symbol gap: samples in 12 ns, never a division by a zero rate.
    const struct {
        int64_t rate, gap;
    } gaps[] = {{0, 0}, {-5, 0}, {83333333, 0}, {100000000, 1}, {1000000000, 12}, {250000000, 3}};
    for (const auto& g : gaps)
        EXPECT_EQ(i3c::symbolGap(g.rate), g.gap) << g.rate;

    // A reversed "From"/"To" pair is swapped: cursor A after cursor B.
    I3cBus bus;
    bus.start().byte(0xA0, 0).stop();
    const int64_t mid = bus.now() - 5; // on the idle bus before the second START
    bus.start().byte(0xA2, 0).stop();
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.roleChannels[1] = 1;
    m_ctx.settingsFlags = kLegacy;
    m_ctx.PositionTable[2] = uint64_t(fakehost::capture().tail); // cursor A
    m_ctx.PositionTable[3] = uint64_t(mid);                      // cursor B
    m_ctx.settingWords[0] = 2 | 3 << 4;
    vqplugin::fromContext(&m_ctx, &m_params);
    vqplugin::setCurrentContext(&m_ctx);
    ASSERT_TRUE(m_walk.decode(&m_params));
    EXPECT_EQ(tokens(itemsOf(m_walk)), "idle S i2c=a2 rw=0 ack=0 P idle");
}

// The legacy items of an I2C capture agree with sigrok-cli's i2c decoder run
// on the same changes written as VCD.
TEST_F(BusWalk, I2cItemsAgreeWithSigrok) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    I3cBus bus;
    bus.wait(3).start().byte(0xA0, 0).byte(0x0F, 0).byte(0x02, 0).byte(0x01, 0).byte(0xC8, 0).stop();
    bus.start().byte(0xA0, 0).byte(0x01, 0).restart().byte(0xA1, 0).byte(0x3C, 0).byte(0x7E, 1).stop();
    bus.start().byte(0x34, 1).stop();
    const QString vcd = QString::fromStdString(m_wd) + "smbus.vcd";
    FILE* f = fopen(vcd.toUtf8().constData(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = bus.vcd();
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);

    QProcess p;
    p.start(tool, {"-I", "vcd", "-i", vcd, "-P", "i2c:scl=scl:sda=sda"});
    ASSERT_TRUE(p.waitForFinished(60000));
    std::string theirs;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QString a = line.section(": ", 1).trimmed();
        std::string t;
        if (a == "Start")
            t = "S";
        else if (a == "Start repeat")
            t = "Sr";
        else if (a == "Stop")
            t = "P";
        else if (a == "ACK")
            t = "ack=0";
        else if (a == "NACK")
            t = "ack=1";
        else if (a.startsWith("Address write: "))
            t = "a=" + QString::number(a.mid(15).toInt(nullptr, 16) << 1, 16).toStdString();
        else if (a.startsWith("Address read: "))
            t = "a=" + QString::number(a.mid(14).toInt(nullptr, 16) << 1 | 1, 16).toStdString();
        else if (a.startsWith("Data write: ") || a.startsWith("Data read: "))
            t = "d=" + QString::number(a.section(": ", 1).toInt(nullptr, 16), 16).toStdString();
        if (!t.empty())
            theirs += (theirs.empty() ? "" : " ") + t;
    }
    ASSERT_FALSE(theirs.empty()) << p.readAllStandardError().constData();

    ASSERT_TRUE(run(bus, kLegacy));
    std::string ours;
    for (const Item& it : itemsOf(m_walk)) {
        std::string t;
        char v[16];
        snprintf(v, sizeof v, "%x", it.values.empty() ? 0u : it.values[0] & 0xFF);
        switch (it.type) {
        case kStart:
            t = "S";
            break;
        case kRestart:
            t = "Sr";
            break;
        case kStop:
            t = "P";
            break;
        case kAck:
            t = std::string("ack=") + v;
            break;
        case kAddrI2c:
            t = std::string("a=") + v;
            break;
        case kData:
            t = std::string("d=") + v;
            break;
        default:
            break;
        }
        if (!t.empty())
            ours += (ours.empty() ? "" : " ") + t;
    }
    EXPECT_EQ(ours, theirs);
}

// The address rules the walk shares with the analyzer's I3C decoder: every
// CCC code and both R/W bits against the direct commands' fixed directions,
// and every header byte against the TE0 list.
TEST_F(BusWalk, HeaderAndDirectionRulesCoverEveryCode) {
    const std::set<uint32_t> writeOnly = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
                                          0x88, 0x89, 0x8A, 0x93, 0x96, 0x98, 0x9B, 0x9C};
    const std::set<uint32_t> readOnly = {0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x94, 0x95, 0x99};
    const std::set<uint32_t> te0 = {0x7C, 0x7D, 0xBC, 0xBD, 0xDC, 0xDD, 0xEC, 0xED,
                                    0xF4, 0xF5, 0xF8, 0xF9, 0xFD, 0xFE, 0xFF};
    for (uint32_t c = 0; c < 0x100; ++c) {
        EXPECT_EQ(isMisdirectedDirectCcc(c, 1), writeOnly.count(c) == 1) << c;
        EXPECT_EQ(isMisdirectedDirectCcc(c, 0), readOnly.count(c) == 1) << c;
        EXPECT_EQ(isInvalidHeaderByte(c), te0.count(c) == 1) << c;
        EXPECT_EQ(isInvalidHeaderByte(c | 0x100), te0.count(c) == 1) << c; // the byte alone counts
    }
    EXPECT_FALSE(isMisdirectedDirectCcc(0x180, 1)); // no command beyond a byte
}

} // namespace
