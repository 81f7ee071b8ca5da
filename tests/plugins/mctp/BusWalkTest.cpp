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

// One decoded bus item, folded from a run of codes. `values` can hold several words: a PID gives
// two 24-bit halves, a DDR CRC gives the word read and the CRC computed. `errors` is a bit mask,
// and an item without error, index or value codes keeps its zeros.
struct Item {
    uint32_t type = 0, errors = 0, index = 0;
    std::vector<uint32_t> values;
    int64_t position = 0;
};

// Folds the flat code stream back into items. A type code opens an item, and the error, index and
// value codes after it belong to that item until the next type code. The stream must therefore
// begin with a type code, since `back()` on an empty vector is undefined. The item's position is
// that of its type code; the positions of its other codes are not looked at.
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
    // A type absent from this map prints as "?", so a new item type shows up as a failed
    // comparison instead of vanishing from the text.
    static const std::map<uint32_t, const char*> names = {{kActivity, "act"},
                                                          {kIdle, "idle"},
                                                          {kStart, "S"},
                                                          {kRestart, "Sr"},
                                                          {kStop, "P"},
                                                          {kHdrRestart, "HDRr"},
                                                          {kHdrExit, "HDRx"},
                                                          {kRnW, "rw"},
                                                          {kTBit, "T"},
                                                          {kAck, "ack"},
                                                          {kAddrI2c, "i2c"},
                                                          {kAddrI3c, "i3c"},
                                                          {kBroadcast, "bc"},
                                                          {kHotJoin, "hj"},
                                                          {kData, "d"},
                                                          {kDefining, "def"},
                                                          {kCcc, "ccc"},
                                                          {kPid, "pid"},
                                                          {kBcr, "bcr"},
                                                          {kDcr, "dcr"},
                                                          {kDynamicAddr, "da"},
                                                          {kTargetReset, "TRP"},
                                                          {kDdrPreamble, "pre"},
                                                          {kDdrParity, "par"},
                                                          {kDdrCommand, "cmd"},
                                                          {kDdrData, "dd"},
                                                          {kDdrCrc, "crc"},
                                                          {kDdrBroadcast, "bcmd"},
                                                          {kDdrDirectTarget, "dcmd"},
                                                          {kDdrCcc, "hccc"},
                                                          {kDdrCccData, "cd"},
                                                          {kDdrCccCrc, "ccrc"},
                                                          {kTernaryCommand, "tcmd"},
                                                          {kTernaryData, "td"},
                                                          {kTernaryBroadcast, "tbcmd"},
                                                          {kTernaryDirectTarget, "tdcmd"},
                                                          {kTernaryCcc, "tccc"},
                                                          {kTernaryCccData, "tcd"}};
    // Types whose index is printed. On any other type the index is dropped from the text, so
    // comparing tokens says nothing about it.
    static const std::set<uint32_t> indexed = {kData, kDdrData, kDdrCccData, kTernaryData, kTernaryCccData};
    std::ostringstream s;
    for (const Item& it : items) {
        if (s.tellp() > 0)
            s << ' ';
        auto n = names.find(it.type);
        s << (n == names.end() ? "?" : n->second);
        if (indexed.count(it.type))
            s << it.index;
        // The first value follows '=', later ones a comma, as in "pid=123456,789abc". Hex is
        // switched back to decimal each time because the stream keeps its base and the index of
        // the next item is printed in decimal.
        for (size_t v = 0; v < it.values.size(); ++v)
            s << (v ? "," : "=") << std::hex << it.values[v] << std::dec;
        if (it.errors)
            s << '!' << std::hex << it.errors << std::dec;
    }
    return s.str();
}

// The codes of a bus-phase or direction view, payloads in hex.
std::string viewTokens(cVqI3CAnalysis& a) {
    // In a view the codes are a plain sequence with no items to fold, so each payload is printed
    // by itself and `itemsOf` does not apply.
    std::ostringstream s;
    for (int64_t i = 0; i < a.codes().count(); ++i)
        s << (i ? " " : "") << std::hex << payloadOf(a.codes().at(i));
    return s.str();
}

// Holds one analyzer and one host context per test. `m_walk` is reused by successive `run` calls
// within a test, so the tests also rely on `decode` starting from a clean state each time.
class BusWalk : public ::testing::Test {
protected:
    // The helpers keep process-wide state, hence the reset on both sides of a test. The working
    // directory gets a trailing slash because file names are appended to it directly.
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
        // A test may set `m_abort` before calling `run`, so the context has to pick up the word by
        // its address with its value intact.
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.roleCount = 2;
        m_ctx.roleChannels[0] = 0;
        m_ctx.roleChannels[1] = 1;
        m_ctx.settingsFlags = flags;
        // This word carries two things the tests use: the start mode from bit 20 and the number of
        // configured devices from bit 24.
        m_ctx.settingWords[3] = int32_t(word1700);
        // Device words start right after that word, two per device, and are capped at 28, which
        // makes room for 14 devices.
        for (size_t i = 0; i < m_deviceWords.size() && i < 28; ++i)
            m_ctx.settingWords[4 + i] = m_deviceWords[i];
        m_ctx.sampleRate = m_rate;
        // The parameters are taken from the context here, so the context fields above have to be
        // filled in first.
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
    std::vector<int32_t> m_deviceWords; // two words per configured device
    // Copied into the context by every `run`; a test that wants another rate sets this before the
    // call.
    int64_t m_rate = 100000000;
};

// `n` bits of `v`, MSB first, one per SCL rise.
void bits(I3cBus& b, uint64_t v, int n) {
    // 64 bits wide because a PID is 48 bits long. No ninth bit is added, unlike `byte`, which
    // makes this the helper for fields that run on without an ACK or T-bit.
    for (int i = n - 1; i >= 0; --i)
        b.bit(int(v >> i & 1));
}
// HDR-DDR: one bit per SCL edge.
void ddrBits(I3cBus& b, uint32_t v, int n) {
    // SDA is set first so that it is stable when SCL changes. Toggling SCL instead of pulsing it
    // puts bits on rises and falls alike; an even number of bits leaves SCL at the level it
    // started from.
    for (int i = n - 1; i >= 0; --i)
        b.sda(int(v >> i & 1)).scl(b.scl() ^ 1);
}
// A preamble and an 18-bit word with the given parity bits.
void ddrWord(I3cBus& b, uint32_t preamble, uint32_t word, uint32_t parity) {
    // Twenty bits in all, so SCL ends where it began and words can be chained. Word 0x0024 with
    // parity 2 goes out as the 18-bit value 0x0092.
    ddrBits(b, preamble, 2);
    ddrBits(b, word << 2 | parity, 18);
}
// Ternary symbols: 0 both lines change, 1 SCL alone, 2 SDA alone.
void symbols(I3cBus& b, const char* s) {
    // SCL flips unless the symbol is '2' and SDA flips unless it is '1', so '0' flips both in a
    // single step. Symbols are changes, not levels, and the same string works from any line state.
    for (; *s; ++s)
        b.set(b.scl() ^ (*s != '2'), b.sda() ^ (*s != '1'));
}

// With this flag the first header is read as I2C, with ACKs after data bytes; in the cases with no
// flags it is read as I3C, with T-bits after written data.
constexpr uint16_t kLegacy = kOptLegacyStart;

TEST_F(BusWalk, CraftedEdgeListsGiveTheirItems) {
    struct Case {
        // Used as the failure message, since all cases share one comparison.
        const char* name;
        std::function<void(I3cBus&)> build;
        uint16_t flags;
        // The start mode counts only together with its flags: 3 << 20 with flags 0x1000 leaves
        // just "idle" for a plain frame, while the same word with flags 0 still gives the frame as
        // I3C items.
        uint32_t word1700;
        // Item tokens as a rule, but bare payloads when `flags` selects a view.
        const char* items;
    };
    // Errors print as a hex mask in which TEn is bit n: TE0 is !1, TE3 is !8, TE4 is !10 and TE5
    // is !20. T-bits on written bytes make odd parity: 0x55 has four ones, so T=1 is right and T=0
    // gives !4. A wrong T-bit on a CCC byte gives !2 instead.
    const Case cases[] = {
        {"I2C write, legacy start", [](I3cBus& b) { b.start().byte(0xA0, 0).byte(0x55, 0).stop(); }, kLegacy,
         0, "idle S i2c=a0 rw=0 ack=0 d0=55 ack=0 P idle"},
        {"I2C read with repeated START and NACK",
         [](I3cBus& b) {
             // The address token keeps the whole byte with its R/W bit, so the read header shows
             // as a1. The data index starts over after the repeated START, which is why 0x3C is d0
             // again.
             b.start().byte(0xA0, 0).byte(0x01, 0).restart().byte(0xA1, 0).byte(0x3C, 1).stop();
         },
         kLegacy, 0, "idle S i2c=a0 rw=0 ack=0 d0=1 ack=0 Sr i2c=a1 rw=1 ack=0 d0=3c ack=1 P idle"},
        {"SMBus block write with PEC",
         [](I3cBus& b) {
             // The walk attaches no SMBus meaning to the bytes: command, count, data and PEC come
             // out as d0 to d3, numbered through to the STOP.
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
             // 0x06 has two ones, so T=1 is correct. After the STOP the header 0x12 gives an i2c
             // token, and its data byte ends in an ACK instead of a T-bit.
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
             // Four SDA toggles with SCL low make the HDR Restart and seven make the HDR Exit. The
             // odd count leaves SDA low, so raising it afterwards with SCL high is a STOP.
             b.start().byte(0xFC, 0).byte(0x20, 0).sdaToggles(4).scl(0).sdaToggles(7).sda(1).wait(2);
         },
         0, 0, "idle S bc=fc rw=0 ack=0 ccc=20 T=0 HDRr HDRx P idle"},
        {"DDR start: nothing before the first HDR Restart but patterns",
         [](I3cBus& b) {
             // The whole first frame, its START and STOP included, leaves no item: until an HDR
             // Restart is seen, the DDR start mode has no word boundary to count from.
             b.start().byte(0xA0, 0).stop().start().sdaToggles(4).scl(0).sdaToggles(7).sda(1).wait(2);
         },
         kOptDdrStart, 0, "idle HDRr HDRx P idle"},
        {"start mode from the settings word: TSP waits for a restart",
         [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); }, 0x1000, 3u << 20, "idle"},
        {"start mode word ignored without its flags", [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); }, 0,
         3u << 20, "idle S i3c=a0 rw=0 ack=0 P idle"},
        {"ENTDAA: header, PID, BCR, DCR and an odd-parity address",
         [](I3cBus& b) {
             // The repeated header 0xFD is the broadcast address with the read bit set. In address
             // assignment this is the right header, whereas elsewhere a broadcast read carries
             // TE0.
             b.start().byte(0xFC, 0).byte(0x07, 0).restart().byte(0xFD, 0);
             // PID, BCR and DCR are 64 bits in one run with no ninth bit between them, so `bits`
             // is used here and `byte` only for the address that follows.
             bits(b, 0x123456789ABCull, 48);
             bits(b, 0x27, 8);
             bits(b, 0xCC, 8);
             // The low bit of this byte is the parity of the 7-bit address. 0x10 has a single one,
             // which is odd and therefore right.
             b.byte(0x10, 0).stop();
         },
         0, 0,
         "idle S bc=fc rw=0 ack=0 ccc=7 T=0 Sr bc=fd rw=1 ack=0 pid=123456,789abc bcr=27 dcr=cc da=10 ack=0 "
         "P idle"},
        {"ENTDAA: a wrong header carries TE4, an even-parity address TE3",
         [](I3cBus& b) {
             // The write header 0xFC stands where 0xFD belongs. The error is put on both the
             // address and its R/W item, and the PID, BCR, DCR and address are still collected.
             b.start().byte(0xFC, 0).byte(0x07, 0).restart().byte(0xFC, 0);
             bits(b, 0, 48);
             bits(b, 0, 16);
             // 0x11 has two ones, an even count, hence !8 on the address. The 1 in the ninth bit
             // is a NACK and is reported as usual.
             b.byte(0x11, 1).stop();
         },
         0, 0,
         "idle S bc=fc rw=0 ack=0 ccc=7 T=0 Sr bc=fc!10 rw=0!10 ack=0 pid=0,0 bcr=0 dcr=0 da=11!8 ack=1 P "
         "idle"},
        {"defining-byte CCC, then CCC data; ENTDAA ends the legacy mode RSTDAA began",
         [](I3cBus& b) {
             // The broadcast header after RSTDAA is still read as I3C, with a CCC and T-bits. The
             // byte after CCC 0x12 is its defining byte and has no index; counting starts with the
             // next byte, so 0x44 is d0. It has two ones and T=0, hence !4.
             b.start()
                 .byte(0xFC, 0)
                 .byte(0x06, 1)
                 .restart()
                 .byte(0xFC, 0)
                 .byte(0x12, 1)
                 .byte(0x33, 1)
                 .byte(0x44, 0)
                 .stop();
         },
         0, 0,
         "idle S bc=fc rw=0 ack=0 ccc=6 T=1 Sr bc=fc rw=0 ack=0 ccc=12 T=1 def=33 T=1 d0=44 T=0!4 P idle"},
        {"ENTHDR3 collects nothing until the HDR Exit; its Restart is still reported",
         [](I3cBus& b) {
             // The two loose bits after the CCC leave no trace in the items, while both patterns
             // are still found: pattern detection does not depend on words being collected.
             b.start()
                 .byte(0xFC, 0)
                 .byte(0x23, 0)
                 .bit(1)
                 .bit(0)
                 .sdaToggles(4)
                 .scl(0)
                 .sdaToggles(7)
                 .sda(1)
                 .wait(2);
         },
         0, 0, "idle S bc=fc rw=0 ack=0 ccc=23 T=0 HDRr HDRx P idle"},
        {"direction view: one code per change of direction",
         [](I3cBus& b) { b.start().byte(0xA1, 0).byte(0x10, 1).stop().start().byte(0xA0, 0).stop(); },
         kOptDirectionView, 0, "0 1 0"},
        {"bus-phase view: an I3C address whose first bit is 1 turns push-pull at bit 2",
         [](I3cBus& b) { b.start().byte(0xA0, 0).stop().start().byte(0x24, 0).stop(); }, kOptPhaseView, 0,
         "0 1 2 0 1 0 1 0 1 0"},
        {"bus-phase view wins over the direction view", [](I3cBus& b) { b.start().byte(0xA0, 0).stop(); },
         kLegacy | kOptPhaseView | kOptDirectionView, 0, "80 81 80 81 80"},
    };
    // The checks below are EXPECTs, so a failing case does not stop the later ones. The analyzer
    // is the same object throughout, and anything left from one case would show in the next.
    for (const Case& c : cases) {
        I3cBus bus;
        c.build(bus);
        run(bus, c.flags, c.word1700);
        // The view flags change what the codes mean. In a direction view a code is added only on a
        // change: a read frame followed by a write frame gives "0 1 0", the second frame adding
        // nothing.
        if (c.flags & (kOptPhaseView | kOptDirectionView))
            EXPECT_EQ(viewTokens(m_walk), c.items) << c.name;
        else
            EXPECT_EQ(tokens(itemsOf(m_walk)), c.items) << c.name;
    }
}

// Configured devices from the settings words: a legacy static address and an
// I3C device's dynamic address are both recognised.
TEST_F(BusWalk, ConfiguredDevicesMarkTheirAddresses) {
    // First device: bit 17 marks it legacy, static address 0x50. Second: bit 18 marks it I3C,
    // dynamic address 0x12. On the bus, shifted left by one, they are the header bytes 0xA0 and
    // 0x24.
    m_deviceWords = {1 << 17, 0x50 << 16, 1 << 18, 1 << 24 | 0x12 << 8};
    I3cBus bus;
    bus.start().byte(0xA0, 0).byte(0x01, 0).stop().start().byte(0x24, 0).stop().start().byte(0x26, 0).stop();
    // Flags are 0, so it is the device table alone that makes 0xA0 an I2C address. A match sets a
    // bit above the address byte, 0x10000 for the legacy device and 0x20000 for the I3C one; 0x26
    // is not configured and stays unmarked.
    run(bus, 0, 2u << 24);
    EXPECT_EQ(tokens(itemsOf(m_walk)),
              "idle S i2c=100a0 rw=0 ack=0 d0=1 ack=0 P idle S i3c=20024 rw=0 ack=0 P idle "
              "S i3c=26 rw=0 ack=0 P idle");
    // A count past the entries the settings block holds reads the 14 that fit
    // and no word beyond it.
    m_deviceWords.assign(28, 1 << 18 | 0);
    // Word 27 is the second word of the fourteenth device, the last that fits. Its address 0x13
    // becomes header 0x26, so the marked token 20026 proves that the last entry is read.
    m_deviceWords[27] = 1 << 24 | 0x13 << 8;
    run(bus, 0, 255u << 24);
    EXPECT_NE(tokens(itemsOf(m_walk)).find("i3c=20026"), std::string::npos);
}

// HDR-DDR and ternary words after ENTHDR0/1/2; parities and CRC-5 values from
// an independent reference.
TEST_F(BusWalk, HdrWordsGiveTheirItems) {
    // `byte` leaves SCL low, so the first DDR bit after this falls on an SCL rise.
    auto entDdr = [](I3cBus& b) { b.start().byte(0xFC, 0).byte(0x20, 0); };
    auto exitHdr = [](I3cBus& b) { b.scl(0).sdaToggles(7).sda(1).wait(2); };
    struct Case {
        const char* name;
        std::function<void(I3cBus&)> build;
        const char* items; // after the ENTHDR CCC
    } cases[] = {
        {"DDR write: command, two data words, a good CRC",
         [&](I3cBus& b) {
             // Preamble 1 opens both the command and the CRC, and the place in the frame tells
             // them apart; 2 comes before the first data word and 3 before the next.
             entDdr(b);
             ddrWord(b, 1, 0x0024, 2);
             ddrWord(b, 2, 0x1234, 0);
             ddrWord(b, 3, 0xBEEF, 0);
             ddrBits(b, 1, 2);
             // The CRC word is ten bits: four token bits, five CRC bits and one trailing bit. CRC
             // 0x14 gives 0x300 | 0x28 = 0x328, the first value of the crc item; the second is the
             // CRC computed from the words.
             ddrBits(b, 0x300 | 0x14 << 1, 10);
             ddrBits(b, 0xF, 4); // after the CRC nothing is collected
             exitHdr(b);
         },
         "pre=1 cmd=24 par=2 pre=2 dd0=1234 par=0 pre=3 dd1=beef par=0 pre=1 crc=328,14 HDRx P idle"},
        {"DDR: bad parity and a bad CRC keep both values",
         [&](I3cBus& b) {
             entDdr(b);
             // The same command word as in the case above, whose parity is 2. The error goes on
             // the parity item and the words after it are still decoded.
             ddrWord(b, 1, 0x0024, 1);
             ddrWord(b, 2, 0x1234, 0);
             ddrWord(b, 3, 0xBEEF, 0);
             ddrBits(b, 1, 2);
             // 0x15 is sent where 0x14 is computed, so the item shows the received 0x32a beside
             // 14.
             ddrBits(b, 0x300 | 0x15 << 1, 10);
             exitHdr(b);
         },
         "pre=1 cmd=24 par=1!2000 pre=2 dd0=1234 par=0 pre=3 dd1=beef par=0 pre=1 crc=32a,14!1000 HDRx P "
         "idle"},
        {"DDR CCC: broadcast command, CCC word, data, CCC CRC; then a direct target after a Restart",
         [&](I3cBus& b) {
             // A command word with address byte 0xFC starts an HDR CCC. The next word is then the
             // CCC word, and data and CRC are reported under their CCC types.
             entDdr(b);
             ddrWord(b, 1, 0x00FC, 2);
             ddrWord(b, 1, 0x8000, 3);
             ddrWord(b, 3, 0x00AB, 0);
             ddrBits(b, 2, 2);
             ddrBits(b, 0x300 | 0x09 << 1, 10);
             // The HDR CCC outlives the Restart: the next command is a direct target and its data
             // is still CCC data, numbered from 0 again. The last `scl(0)` brings SCL back down so
             // that the next word starts on a rise.
             b.scl(0).sdaToggles(4).scl(0);
             ddrWord(b, 1, 0x8024, 0);
             ddrWord(b, 2, 0x1111, 1);
             exitHdr(b);
         },
         "pre=1 bcmd=fc par=2 pre=1 hccc=8000 par=3 pre=3 cd0=ab par=0 pre=2 ccrc=312,9 HDRr pre=1 dcmd=8024 "
         "par=0 pre=2 cd0=1111 par=1 HDRx P idle"},
        {"DDR CCC word 0x1F.. ends the HDR CCC: plain data follows",
         [&](I3cBus& b) {
             // Same opening as the CCC case above, but after this CCC word the data is dd0 and not
             // cd0, and the CRC is crc and not ccrc.
             entDdr(b);
             ddrWord(b, 1, 0x00FC, 2);
             ddrWord(b, 1, 0x1F00, 0);
             ddrWord(b, 3, 0x5A5A, 1);
             ddrBits(b, 1, 2);
             ddrBits(b, 0x300 | 0x04 << 1, 10);
             exitHdr(b);
         },
         "pre=1 bcmd=fc par=2 pre=1 hccc=1f00 par=0 pre=3 dd0=5a5a par=1 pre=1 crc=308,4 HDRx P idle"},
        {"TSP: command and data words; an invalid pair gives 0",
         [](I3cBus& b) {
             // Twelve symbols make an 18-bit word: each pair, read as a base-3 number, gives three
             // bits. "012012012012" is the pairs 01 20 12 01 20 12, or 1 6 5 1 6 5, which is
             // 0xEA75.
             b.start().byte(0xFC, 0).byte(0x21, 1);
             symbols(b, "012012012012");
             // Six pairs "12", each 5 or binary 101, make 0x2DB6D.
             symbols(b, "121212121212");
             // The pair "22" would be 8, which does not fit in three bits.
             symbols(b, "220000000000");
             b.scl(b.scl() ^ 1);
             b.scl(0).sdaToggles(7).sda(1).wait(2);
         },
         "tcmd=ea75 td0=2db6d td1=0 HDRx P idle"},
        {"TSP: a broadcast command, its CCC word and CCC data",
         [](I3cBus& b) {
             b.start().byte(0xFC, 0).byte(0x21, 1);
             // The pairs 00 00 01 21 20 00 are 0 0 1 7 6 0, or 0x3F0, the broadcast command. The
             // words after it are therefore taken as CCC word and CCC data.
             symbols(b, "000001212000");
             symbols(b, "111111111111");
             symbols(b, "121212121212");
             b.scl(b.scl() ^ 1);
             b.scl(0).sdaToggles(7).sda(1).wait(2);
         },
         "tbcmd=3f0 tccc=24924 tcd0=2db6d HDRx P idle"},
        {"TSL: a lone SCL fall is no symbol",
         [](I3cBus& b) {
             b.start().byte(0xFC, 0).byte(0x22, 0);
             // Twenty-four SCL-only changes, starting from SCL low, are twelve rises and twelve
             // falls. Only the rises count here, which leaves twelve symbols "1" and one word: six
             // pairs "11", each 4, make 0x24924.
             symbols(b, "111111111111111111111111");
             b.sda(b.sda() ^ 1);
             b.scl(0).sdaToggles(7).sda(1).wait(2);
         },
         "tcmd=24924 HDRx P idle"},
    };
    for (const Case& c : cases) {
        I3cBus bus;
        c.build(bus);
        run(bus);
        std::string head = tokens(itemsOf(m_walk));
        // The first T-bit in these captures is that of the ENTHDR CCC; cutting at the space after
        // it also drops any error printed on it. Were nothing to follow, `cut` would be npos, `cut
        // + 1` would wrap to 0 and the whole text would be compared, failing the case.
        const size_t at = head.find(" T=");
        ASSERT_NE(at, std::string::npos) << c.name;
        const size_t cut = head.find(' ', at + 1);
        EXPECT_EQ(head.substr(cut + 1), c.items) << c.name << "\n" << head;
    }

    // The symbol gap at three rates: the same changes, 6 samples apart, are
    // 24 symbols at 83.3 and 100 MHz and 12 joined ones at 1 GHz.
    for (const auto& r : {std::make_pair(int64_t(83333333), "tcmd=2db6d td0=2db6d"),
                          std::make_pair(int64_t(100000000), "tcmd=2db6d td0=2db6d"),
                          std::make_pair(int64_t(1000000000), "tcmd=0")}) {
        // At 1 GHz the gap is 12 samples, so each "1" (SCL alone) joins the "2" (SDA alone) after
        // it into a change of both lines, symbol 0. Twelve zeros make the single word tcmd=0.
        I3cBus bus(6);
        bus.start().byte(0xFC, 0).byte(0x21, 1);
        symbols(bus, "121212121212121212121212");
        bus.wait(3).scl(bus.scl() ^ 1).wait(3);
        m_rate = r.first;
        run(bus);
        const std::string t = tokens(itemsOf(m_walk));
        EXPECT_EQ(t.substr(t.find("T=1 ") + 4), r.second) << r.first;
    }
    m_rate = 100000000;

    // The ternary helpers: a round trip and the digit text.
    for (uint32_t v : {0u, 0x3F0u, 0x2DB6Du, 0x3FFFFu})
        EXPECT_EQ(tritsToBits(bitsToTrits(v)), v);
    // Twelve digits and the terminating zero.
    char text[13];
    tritString(bitsToTrits(0xEA75), text);
    EXPECT_STREQ(text, "012012012012");
}

TEST_F(BusWalk, ItemsSitOnTheirEdges) {
    I3cBus bus;
    bus.start();
    // The bus steps 10 samples at a time by default, so `start` puts the SDA fall at 20 and the
    // SCL fall at 30.
    const int64_t sdaFall = 20, sclFall = 30;
    bus.byte(0xA0, 1).stop();
    ASSERT_TRUE(run(bus, kLegacy));
    const std::vector<Item> items = itemsOf(m_walk);
    // This has to be an ASSERT, as the positions below are read by fixed index and need all seven
    // items.
    ASSERT_EQ(tokens(items), "idle S i2c=a0 rw=0 ack=1 P idle");
    // bit k rises at sclFall + 30k - 10: SDA set, SCL up, SCL down per bit
    auto rise = [&](int k) { return sclFall + 30 * k - 10; };
    EXPECT_EQ(items[0].position, 0);
    EXPECT_EQ(items[1].position, sdaFall);
    // The address sits on its first bit: rise(1) is 30 + 30 - 10 = 50. The R/W item sits on the
    // eighth rise, 260, and the ACK on the ninth, 290.
    EXPECT_EQ(items[2].position, rise(1));
    EXPECT_EQ(items[3].position, rise(8));
    EXPECT_EQ(items[4].position, rise(9));
    EXPECT_EQ(items[5].position, rise(9) + 30); // STOP: the SCL rise before SDA rises
    EXPECT_EQ(items[6].position, rise(9) + 40);
    // Every SCL change is in the edge list, the range end closes it.
    const auto& edges = m_walk.sclEdgePositions();
    ASSERT_EQ(edges.size(), m_walk.sclEdgeLevels().size());
    // One SCL fall from the START, a rise and a fall for each of nine bits, and the rise of the
    // STOP.
    EXPECT_EQ(edges.size(), 1u + 18u + 1u); // the STOP's SDA rise came last: no end entry
    EXPECT_EQ(edges.front(), sclFall);
    EXPECT_EQ(m_walk.sclEdgeLevels().front(), 0);
}

// An HDR Exit or Target Reset Pattern between units or after some bits of
// one sits on its first SDA fall, and what the unit had shifted in is gone.
TEST_F(BusWalk, PatternsSitOnTheirFirstSdaFall) {
    // Seven toggles are an HDR Exit and fourteen a Target Reset Pattern, each tried on a unit
    // boundary and three bits into a data byte.
    for (const int toggles : {7, 14})
        for (const int bitsIn : {0, 3}) {
            I3cBus bus;
            bus.start().byte(0xA0, 0);
            for (int k = 0; k < bitsIn; ++k)
                bus.bit(k & 1);
            bus.scl(0);
            // The first toggle must be a fall for `firstFall` to hold. SDA is low here after the
            // ACK or the last bit, and raising it while SCL is low is no STOP.
            if (bus.sda() == 0)
                bus.sda(1);
            const int64_t firstFall = bus.now() + 10; // sdaToggles steps once with SCL low first
            bus.sdaToggles(toggles);
            // After seven toggles SDA is low, so raising it gives the STOP. After fourteen it is
            // high again and a START can follow, which is reported as Sr because no STOP came in
            // between.
            if (toggles == 7)
                bus.sda(1).wait(2);
            else
                bus.start().byte(0x52, 1).stop();
            ASSERT_TRUE(run(bus, kLegacy));
            const std::vector<Item> items = itemsOf(m_walk);
            const std::string name = std::to_string(toggles) + " toggles after " + std::to_string(bitsIn);
            // Neither text has a data item, even with three bits shifted in before the pattern.
            EXPECT_EQ(tokens(items), toggles == 7
                                         ? "idle S i2c=a0 rw=0 ack=0 HDRx P idle"
                                         : "idle S i2c=a0 rw=0 ack=0 TRP Sr i2c=52 rw=0 ack=1 P idle")
                << name;
            // The pattern is the sixth item, so there must be at least six before index 5 is read.
            ASSERT_GE(items.size(), 6u) << name;
            EXPECT_EQ(items[5].position, firstFall) << name;
        }
}

TEST_F(BusWalk, StopsFailuresAndAbortEndTheWalkAsTheyShould) {
    I3cBus busy;
    // Two bytes alone make 36 SCL changes per frame, so 200 frames give at least 7200 changes,
    // well past the first abort poll at 4096.
    for (int i = 0; i < 200; ++i)
        busy.start().byte(0xA0, 0).byte(uint32_t(i), 0).stop();

    // A host stop before the walk: nothing.
    busy.install();
    // Set up by hand instead of through `run`, because the callback has to be put in after
    // `initContext` and before `fromContext`.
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
    // Codes and positions must stay parallel even when the walk is cut short, as `itemsOf` reads
    // both with the same index.
    EXPECT_EQ(partial, m_walk.positions().count());
    m_abort = 0;
    // The same capture with the abort word cleared gives more codes, so the shorter result above
    // was due to the abort and the flag does not stick.
    ASSERT_TRUE(run(busy, kLegacy));
    EXPECT_FALSE(m_walk.walkAborted());
    EXPECT_GT(m_walk.codes().count(), partial);

    // A range with no change to seek to, and channels outside the state record.
    I3cBus quiet;
    // The analyzer still held the codes of the full walk; the count of 0 shows that a failing
    // decode clears them.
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
        // Fractions are cut off: 83333333 Hz is just under one sample in 12 ns and gives 0, 100
        // MHz is 1.2 and gives 1, and 250 MHz is exactly 3. A zero or negative rate gives 0.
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
    // The low four bits pick the position entry for "From" and the next four the one for "To".
    // "From" is thus entry 2, the end of the capture, and "To" is entry 3, the middle.
    m_ctx.settingWords[0] = 2 | 3 << 4;
    vqplugin::fromContext(&m_ctx, &m_params);
    vqplugin::setCurrentContext(&m_ctx);
    ASSERT_TRUE(m_walk.decode(&m_params));
    // Only the second frame appears, so the range ran from the middle to the end; the first
    // frame's address a0 is outside it.
    EXPECT_EQ(tokens(itemsOf(m_walk)), "idle S i2c=a2 rw=0 ack=0 P idle");
}

// The legacy items of an I2C capture agree with sigrok-cli's i2c decoder run
// on the same changes written as VCD.
TEST_F(BusWalk, I2cItemsAgreeWithSigrok) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    I3cBus bus;
    // The three frames cover a write, a read after a repeated START that ends in a NACK, and an
    // address that is not acknowledged at all.
    bus.wait(3).start().byte(0xA0, 0).byte(0x0F, 0).byte(0x02, 0).byte(0x01, 0).byte(0xC8, 0).stop();
    bus.start().byte(0xA0, 0).byte(0x01, 0).restart().byte(0xA1, 0).byte(0x3C, 0).byte(0x7E, 1).stop();
    bus.start().byte(0x34, 1).stop();
    QStringList annotations;
    QString errors;
    ASSERT_TRUE(
        sigrokI2cAnnotations(tool, bus, QString::fromStdString(m_wd) + "smbus.vcd", &annotations, &errors));
    std::string theirs;
    // Annotations are turned into short tokens and those of no known kind are skipped. The decoder
    // gives 7-bit addresses, so 0x50 is shifted and the R/W bit added to get the bus bytes a0 and
    // a1. Passing numbers through `toInt` evens out case and leading zeros: "0F" becomes "f".
    for (const QString& a : annotations) {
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
    // Without this, two empty strings could agree and the test would pass with nothing compared.
    ASSERT_FALSE(theirs.empty()) << errors.toStdString();

    ASSERT_TRUE(run(bus, kLegacy));
    std::string ours;
    for (const Item& it : itemsOf(m_walk)) {
        std::string t;
        char v[16];
        // The mask keeps the byte alone, without the device marks the walk may set above it, and
        // an item with no value counts as 0.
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
        // Idle and R/W items have no token on the other side and are left out; the direction is
        // still compared through the low bit of the address byte.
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
    // Direct CCCs that may only be written, so reading them, R/W bit 1, is the misuse. A code in
    // neither list, such as 0x92, must pass in both directions.
    const std::set<uint32_t> writeOnly = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
                                          0x88, 0x89, 0x8A, 0x93, 0x96, 0x98, 0x9B, 0x9C};
    const std::set<uint32_t> readOnly = {0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x94, 0x95, 0x99};
    // The broadcast header is 0xFC. The list holds the addresses one bit away from it, with either
    // R/W bit, and the broadcast read 0xFD: 0x7C is 0xFC with its top bit flipped. 0xFC itself is
    // valid and not listed.
    const std::set<uint32_t> te0 = {0x7C, 0x7D, 0xBC, 0xBD, 0xDC, 0xDD, 0xEC, 0xED,
                                    0xF4, 0xF5, 0xF8, 0xF9, 0xFD, 0xFE, 0xFF};
    // Comparing both ways over all 256 values also catches a rule that is too wide, not just a
    // missing code.
    for (uint32_t c = 0; c < 0x100; ++c) {
        EXPECT_EQ(isMisdirectedDirectCcc(c, 1), writeOnly.count(c) == 1) << c;
        EXPECT_EQ(isMisdirectedDirectCcc(c, 0), readOnly.count(c) == 1) << c;
        EXPECT_EQ(isInvalidHeaderByte(c), te0.count(c) == 1) << c;
        EXPECT_EQ(isInvalidHeaderByte(c | 0x100), te0.count(c) == 1) << c; // the byte alone counts
    }
    // Unlike the header check, this rule does not cut its argument down to a byte: 0x80 read is
    // misdirected, but 0x180 is not taken for it.
    EXPECT_FALSE(isMisdirectedDirectCcc(0x180, 1)); // no command beyond a byte
}

} // namespace
