// The MDIO decoder over buses built in the tests: crafted frames as one
// table (clause 22 and 45, falling-edge sampling, required preambles met and
// missed, the preamble pause, bad opcode and start), checked item for item;
// random traffic against sigrok-cli's mdio decoder on the same VCD; the item
// texts and colours; and the report rows.
#include "MdioBus.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mdio/VkMDIO.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace mdio;
using namespace mdiotest;

namespace {

// Position in samples and packed item code. Both are compared, so an item with the right content
// at the wrong sample still fails.
struct MdioItem {
    int64_t at;
    uint32_t code;
    bool operator==(const MdioItem& o) const { return at == o.at && code == o.code; }
};
// gtest prints the items with this when two lists differ. The code goes out in hex, and the stream
// is set back to decimal so that the next position reads right.
std::ostream& operator<<(std::ostream& os, const MdioItem& i) {
    return os << "{" << i.at << ", kind " << kindOf(i.code) << ", 0x" << std::hex << i.code << std::dec
              << "}";
}
using MdioItems = std::vector<MdioItem>;

// The items of a whole frame whose first preamble bit is bus bit b0.
void frameItems(MdioItems& out, const Bus& bus, int b0, int preamble, bool c45, int op, int port, int dev,
                uint32_t data) {
    // The clause 45 flag belongs on the seven items of the frame itself; the closing idle carries
    // neither flag nor value.
    const uint32_t f = c45 ? kClause45Flag : 0;
    // From ST on, the fields start at bits 0, 2, 4, 9, 14 and 16. With b0 = 64 and 32 ones, ST is
    // bus bit 96 and the data begins at bit 112.
    const int st = b0 + preamble;
    // An item stands where the first bit of its field is sampled, so the frame must already be on
    // the bus when its items are listed.
    out.push_back({bus.sample(b0), code(kPreamble, 0, f)});
    // The value is the two ST bits as sent: 00 for clause 45, 01 for clause 22.
    out.push_back({bus.sample(st), code(c45 ? kStart45 : kStart22, c45 ? 0 : 1, f)});
    out.push_back({bus.sample(st + 2), code(kOpcode, uint32_t(op), f)});
    out.push_back({bus.sample(st + 4), code(kPhyAddress, uint32_t(port), f)});
    out.push_back({bus.sample(st + 9), code(c45 ? kDeviceType : kRegisterAddress, uint32_t(dev), f)});
    out.push_back({bus.sample(st + 14), code(kTurnaround, 2, f)});
    // A clause 45 frame with opcode 0 carries a register address in its last 16 bits; the other
    // frames carry data there.
    out.push_back({bus.sample(st + 16), code(c45 && op == 0 ? kAddress : kData, data, f)});
    // The frame ends half a clock after its last bit, number 31 from ST, is sampled. With an even
    // clock that is the end of the bit's period.
    out.push_back({bus.sample(st + 31) + kHalf, code(kIdle, 0)});
}

// Runs the decoder over the fake host: context() loads a bus and the settings, run() decodes and
// collects the items, report() has the report written as well. The host's capture and report
// pieces outlive a test, so SetUp empties both.
class MdioDecode : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::capture() = fakehost::Capture();
        fakehost::reportPieces().clear();
    }
    // The rate and the mode are set after writeDefaults so that the test's values stand. A test
    // that needs other settings changes m_ctx between this call and run().
    void context(Bus& bus, uint32_t mode = uint32_t(kDefaultMode)) {
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.sampleRate = kRate;
        m_ctx.settingWords[kWordMode] = int32_t(mode);
    }
    // Every item, the closing idle included.
    MdioItems decode(Bus& bus, uint32_t mode = uint32_t(kDefaultMode)) {
        context(bus, mode);
        return run();
    }
    // analysis() returns the index of the last item, not their number, so the loop includes
    // m_count: 9 means ten items. A count of 0 or less gives an empty list.
    MdioItems run() {
        m_count = m_dec.analysis(&m_ctx);
        MdioItems out;
        if (m_count > 0)
            for (int32_t i = 0; i <= m_count; ++i)
                out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    // Callback, radix and report name must be in the context before analysis(), which hands out
    // the report text during the decode.
    std::vector<std::string> report(Bus& bus, uint32_t radix = VQ_RADIX_HEX,
                                    int32_t colours = kDefaultColours) {
        context(bus);
        m_ctx.settingWords[kWordColour] = colours;
        // A test may ask for two reports; without this the second would begin with the lines of
        // the first.
        fakehost::reportPieces().clear();
        m_ctx.displayRadix = radix;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "MDIOTEST");
        m_count = m_dec.analysis(&m_ctx);
        return fakehost::reportLines();
    }

    DecodeDataSetting m_ctx;
    // The context gets this word's address, so setting it to 1 tells the decoder to stop.
    int32_t m_abort = 0;
    int32_t m_count = 0;
    VkMDIO m_dec;
};

// Puts the required preamble length into the mode word and sets the bit that makes it count. The
// OR works because the default mode has no length bits set.
uint32_t requiredMode(int length) {
    return uint32_t(kDefaultMode) | uint32_t(length) << kModeLengthShift | kModeBitCount;
}

} // namespace

// Each case builds its bus and its expected items side by side. The loop adds the leading and the
// closing idle, so a case that lists nothing expects just these two.
TEST_F(MdioDecode, CraftedFramesGiveTheirItems) {
    struct Case {
        const char* name;
        bool onRise;
        uint32_t mode;
        // Builds the bus and the items after the leading idle, before the closing one.
        void (*build)(Bus& bus, MdioItems& items);
    };
    const Case cases[] = {
        {"clause 22 read of register 1 from PHY 3", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             b.frame(false, 2, 3, 1, 0xABCD).idle(400);
             frameItems(it, b, 0, 32, false, 2, 3, 1, 0xABCD);
         }},
        {"clause 45 address frame, then read, write and read-increment", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // Clause 45 opcodes 0, 3, 1 and 2 are address, read, write and read-increment, so one
             // capture goes through all four.
             const struct {
                 int op;
                 uint32_t data;
             } frames[] = {{0, 0x0000}, {3, 0xBEEF}, {1, 0x1234}, {2, 0x8001}};
             for (int i = 0; i < 4; ++i) {
                 b.frame(true, frames[i].op, 3, 1, frames[i].data).idle(400);
                 // A frame takes 32 preamble bits and 32 more, so frame i starts at bus bit 64 *
                 // i. An idle adds time but no bits.
                 frameItems(it, b, 64 * i, 32, true, frames[i].op, 3, 1, frames[i].data);
             }
         }},
        {"falling-edge sampling, MDIO set as MDC rises", true,
         uint32_t(kDefaultMode) ^ kModeRising ^ kModeFalling,
         [](Bus& b, MdioItems& it) {
             // The mode flips both edge bits of the default, turning rising off and falling on.
             // The bus is built with onRise, so its sample() positions are falling edges.
             b.frame(false, 1, 31, 17, 0x5A5A).idle(400);
             frameItems(it, b, 0, 32, false, 1, 31, 17, 0x5A5A);
         }},
        {"a preamble of the required 32 ones", false, requiredMode(32),
         [](Bus& b, MdioItems& it) {
             b.frame(false, 2, 5, 2, 0x0F0F).idle(400);
             frameItems(it, b, 0, 32, false, 2, 5, 2, 0x0F0F);
         }},
        {"31 ones of a required 32: a broken preamble, then a frame", false, requiredMode(32),
         [](Bus& b, MdioItems& it) {
             // The zero stands where the 32nd one was due. The preamble item carries the error
             // flag, and the idle after it lies half a clock past that zero, bit 31.
             b.ones(31).bit(0).idle(400);
             it.push_back({b.sample(0), code(kPreamble, 0, kErrorFlag)});
             it.push_back({b.sample(31) + kHalf, code(kIdle, 0)});
             b.frame(false, 1, 1, 1, 0x0001).idle(400);
             frameItems(it, b, 32, 32, false, 1, 1, 1, 0x0001);
         }},
        {"34 ones of a required 32: ST 11, no frame", false, requiredMode(32),
         [](Bus& b, MdioItems&) { b.ones(34).idle(400); }},
        {"ST 10 after a required preamble: no frame", false, requiredMode(32),
         [](Bus& b, MdioItems& it) {
             // The 34 bits with the bad start leave no item, not even their preamble. The first
             // one expected is the preamble of the frame at bit 34.
             b.ones(32).bits("10").idle(400);
             b.frame(true, 0, 2, 3, 0x0007).idle(400);
             frameItems(it, b, 34, 32, true, 0, 2, 3, 0x0007);
         }},
        {"a pause of 30 us restarts the preamble after it", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // 3000 samples of 10 ns make the 30 us. The ten ones before the pause are dropped, so
             // the preamble item stands at bit 10.
             b.ones(10).idle(3000);
             b.frame(false, 2, 4, 4, 0x4444).idle(400);
             frameItems(it, b, 10, 32, false, 2, 4, 4, 0x4444);
         }},
        {"a pause of 10 us keeps the preamble", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // 1000 samples are 10 us, so the ten ones and the 32 after the pause count as one
             // preamble of 42.
             b.ones(10).idle(1000);
             b.frame(false, 2, 4, 4, 0x4444).idle(400);
             frameItems(it, b, 10, 32, false, 2, 4, 4, 0x4444);
             // frameItems put the preamble at bit 10. It adds eight items a frame, so the eighth
             // from the end is the one to move.
             it[it.size() - 8].at = b.sample(0); // the preamble from its first one
         }},
        {"clause 22 opcode 11 stops at the opcode, the next frame decodes", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // bits() skips the space: 32 ones and four bits are sent, and the next frame starts
             // at bit 36.
             b.ones(32).bits("01 11").idle(400);
             it.push_back({b.sample(0), code(kPreamble, 0)});
             it.push_back({b.sample(32), code(kStart22, 1)});
             // The flagged opcode is the last item of this frame. No address, data or idle follows
             // it; the next preamble comes straight after.
             it.push_back({b.sample(34), code(kOpcode, 3, kErrorFlag)});
             b.frame(false, 2, 3, 1, 0x0796).idle(400);
             frameItems(it, b, 36, 32, false, 2, 3, 1, 0x0796);
         }},
        {"clause 22 opcode 00 alike", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // Opcode 00 means something in clause 45 only. No frame follows here, so the item
             // after the opcode is the closing idle.
             b.ones(32).bits("01 00").idle(400);
             it.push_back({b.sample(0), code(kPreamble, 0)});
             it.push_back({b.sample(32), code(kStart22, 1)});
             it.push_back({b.sample(34), code(kOpcode, 0, kErrorFlag)});
         }},
        {"an uneven last clock: the frame end stops at the next frame's first item", false,
         uint32_t(kDefaultMode),
         [](Bus& b, MdioItems& it) {
             // frame() can't stretch a single bit, so this one is spelled out. MDC stays low for
             // 100 samples before the last rise, which therefore comes 20 + 100 = 120 after the
             // one before; half of such a clock is 60.
             b.ones(32).bits("01 10 00011 00001 10 101010101010101").bit(0, 100);
             frameItems(it, b, 0, 32, false, 2, 3, 1, 0xAAAA);
             b.frame(false, 1, 3, 1, 0x0001).idle(400);
             // Without an idle between the frames, bit 64 is sampled only 40 after bit 63, sooner
             // than those 60, so the first frame's end is expected there.
             it.back().at = b.sample(64);
             frameItems(it, b, 64, 32, false, 1, 3, 1, 0x0001);
         }},
        {"a frame cut by the range end gives nothing", false, uint32_t(kDefaultMode),
         [](Bus& b, MdioItems&) { b.ones(32).bits("0110 00011 00001"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bus bus(c.onRise);
        MdioItems want = {{0, code(kIdle, 0)}};
        c.build(bus, want);
        // install() puts the capture's tail 200 samples past the last bit or idle, and the closing
        // idle is expected exactly on it.
        want.push_back({bus.now() + 200, code(kIdle, 0)});
        EXPECT_EQ(decode(bus, c.mode), want);
        // decode() on the line before has set m_count, the index of the last item.
        EXPECT_EQ(m_count, int32_t(want.size()) - 1);
    }
}

// Four runs over two frames, bits 0 to 63 and 64 to 127. Each starts with context(), then changes
// the one thing it tests.
TEST_F(MdioDecode, RangeAndSettingsErrors) {
    Bus bus;
    bus.frame(false, 2, 3, 1, 0xABCD).idle(400).frame(false, 1, 3, 1, 0x1111).idle(400);
    // From cursor A (between the frames) to the buffer's tail: the second frame only.
    context(bus);
    // The first frame ends 20 samples after bit 63 is sampled, so 100 after it lies well inside
    // the 400 samples of idle.
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(bus.sample(63) + 100);
    // The low four bits select the start of the range and the next four its end, where 0 is the
    // buffer's tail.
    m_ctx.settingWords[kWordRange] = VQ_POS_CURSOR_A;
    MdioItems got = run();
    // The leading idle, the eight items of the second frame and the closing idle.
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got.front(), (MdioItem{bus.sample(63) + 100, code(kIdle, 0)}));
    // Index 0 is the leading idle and 1 the preamble, which makes 7 the data. Its first bit is 32
    // + 16 = 48 bits into the frame.
    EXPECT_EQ(got[7], (MdioItem{bus.sample(64 + 48), code(kData, 0x1111)}));

    // No sample rate: the pause cannot be timed; a settings error, nothing decoded.
    context(bus);
    m_ctx.sampleRate = 0;
    got = run();
    // The error item takes the place of the leading idle at position 0; the closing idle still
    // marks the tail.
    ASSERT_EQ(got, (MdioItems{{0, code(kSettingsError, 0, kErrorFlag)}, {bus.now() + 200, code(kIdle, 0)}}));
    char text[128];
    EXPECT_EQ(dataConv(&m_ctx, got[0].code, text, sizeof text), 1);
    EXPECT_STREQ(text, settingsErrorText());
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(14));

    // A channel outside the capture's state: nothing.
    context(bus);
    m_ctx.roleChannels[1] = 200;
    // run() gives an empty list for a negative count too, so the count is also checked to be 0.
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(m_count, 0);

    // An abort before the walk: what was found stays, the walk ends.
    context(bus);
    m_abort = 1;
    got = run();
    m_abort = 0;
    // A whole frame has eight items, so at most two means that no frame was decoded.
    EXPECT_LE(got.size(), 2u);
}

// Frames with ever longer preambles, so that the changes of the capture
// fall into the decoder's batches at every offset: a frame whose last bit
// comes first in a batch still ends half a clock past it.
TEST_F(MdioDecode, FramesEndAlikeAtEveryBatchOffset) {
    Bus bus;
    MdioItems want{{0, code(kIdle, 0)}};
    int b0 = 0;
    for (int i = 0; i < 96; ++i) {
        // From 32 to 127 ones: each frame is a bit longer than the last, which moves its final bit
        // against the batch borders.
        const int preamble = 32 + i;
        // At most 0x1000 + 95 * 37 = 0x1DBB, so it fits in 16 bits, and it differs in every frame.
        const uint32_t data = uint32_t(0x1000 + i * 37);
        // The clauses alternate with i. Opcode 2 is valid in both, a read in clause 22 and a
        // read-increment in clause 45.
        bus.frame(i & 1, 2, i & 31, 1, data, preamble).idle(400);
        frameItems(want, bus, b0, preamble, i & 1, 2, i & 31, 1, data);
        b0 += preamble + 32;
    }
    want.push_back({bus.now() + 200, code(kIdle, 0)});
    EXPECT_EQ(decode(bus), want);
}

namespace {

// The spelling has to match what sigrok's decoder prints, as the two lists are compared as text.
const char* mdioOpName(bool c45, uint32_t op) {
    static const char* const k45[] = {"ADDR", "WRITE", "READINC", "READ"};
    static const char* const k22[] = {"?", "WRITE", "READ", "?"};
    return c45 ? k45[op & 3] : k22[op & 3];
}

// "C22 READ 3 1 ABCD" per frame, from our items.
std::vector<std::string> ourFrames(const MdioItems& items) {
    // Fields are kept as the items pass, and the address or data item writes the line. Start 45,
    // opcode 3, port 2, device 1 and data 0x2040 give "C45 READ 2 1 2040"; a frame that stops at
    // its opcode gives none.
    std::vector<std::string> out;
    bool c45 = false;
    uint32_t op = 0, port = 0, dev = 0;
    for (const MdioItem& i : items) {
        const uint32_t v = i.code & 0xFFFF;
        switch (kindOf(i.code)) {
        case kStart22:
        case kStart45:
            c45 = kindOf(i.code) == kStart45;
            break;
        case kOpcode:
            op = v;
            break;
        case kPhyAddress:
            port = v;
            break;
        case kRegisterAddress:
        case kDeviceType:
            dev = v;
            break;
        case kAddress:
        case kData: {
            char t[64];
            snprintf(t, sizeof t, "C%d %s %u %u %04X", c45 ? 45 : 22, mdioOpName(c45, op), port, dev, v);
            out.push_back(t);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

std::vector<std::string> sigrokMdioFrames(const QString& sigrok, const QString& vcd) {
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", "mdio", "-A", "mdio=frame"});
    std::vector<std::string> out;
    // On a timeout or a failing exit the list comes back empty, and the caller's comparison fails
    // along with this.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    // Group 2 is the clause, 3 the opcode, 5 a port, device or register number and 6 the data. A
    // match fills exactly one of them, which the chain of tests below relies on.
    const QRegularExpression field(
        QStringLiteral("^mdio-1: (ST \\(Clause (\\d+)\\)|OP: (\\w+)|(PHYAD|PRTAD|REGAD|DEVAD): (\\d+)|DATA: "
                       "([0-9A-Fa-f]+))"));
    std::string cur;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = field.match(l);
        if (!m.hasMatch())
            continue;
        // A start replaces whatever was collected, so a frame that never got its data is not
        // joined to the next.
        if (!m.captured(2).isEmpty())
            cur = "C" + m.captured(2).toStdString();
        else if (!m.captured(3).isEmpty())
            cur += " " + m.captured(3).toStdString();
        else if (!m.captured(5).isEmpty())
            cur += " " + std::to_string(m.captured(5).toInt());
        else {
            // The data ends the frame. It is put in upper case to match the %04X of ourFrames.
            out.push_back(cur + " " + m.captured(6).toUpper().toStdString());
            cur.clear();
        }
    }
    return out;
}

} // namespace

// Random clause 22 and 45 frames with random preambles and pauses.
TEST_F(MdioDecode, AgreesWithSigrokOnRandomTraffic) {
    // With a fixed seed a failing run can be repeated.
    std::mt19937 random(281);
    Bus bus;
    int frames = 0;
    for (; frames < 300; ++frames) {
        const bool c45 = random() % 2 != 0;
        // Clause 22 gets 1 or 2 only: opcodes 0 and 3 give no data item, and the frame count below
        // would fall short.
        const int op = c45 ? int(random() % 4) : 1 + int(random() % 2);
        bus.frame(c45, op, int(random() % 32), int(random() % 32), uint32_t(random() % 65536),
                  32 + int(random() % 8));
        // Pauses of 0.4 to about 40 us, some of which restart the preamble. At least 32 ones
        // follow each, so the frames decode either way.
        bus.idle(40 + int64_t(random() % 4000));
    }
    const std::vector<std::string> ours = ourFrames(decode(bus));
    // Checked before sigrok-cli is looked for, so a machine without it still tests the frame
    // count.
    ASSERT_EQ(ours.size(), size_t(frames));

    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "frames decoded; sigrok-cli is not installed (Debian package sigrok-cli)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("mdio.vcd"));
    QFile f(vcd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(bus.vcd()));
    f.close();
    EXPECT_EQ(ours, sigrokMdioFrames(sigrok, vcd));
}

TEST_F(MdioDecode, ItemTextsAndColours) {
    struct Case {
        uint32_t code;
        uint32_t radix;
        bool brief;
        const char* text;
        int32_t result;
        int colour;
    };
    const uint32_t F = kClause45Flag, E = kErrorFlag;
    // The error flag wins over an item's own colour: a preamble goes from 10 to 14, an opcode from
    // 1 to 14. Data under the ASCII radix still prints in hex, and 0x4142 in decimal is 65 * 256 +
    // 66 = 16706.
    const Case cases[] = {
        {code(kIdle, 0), VQ_RADIX_HEX, false, "Idle", 0, 15},
        {code(kIdle, 0), VQ_RADIX_HEX, true, "I", 0, 15},
        {code(kPreamble, 0), VQ_RADIX_HEX, false, "Preamble", 1, 10},
        {code(kPreamble, 0, E), VQ_RADIX_HEX, true, "P", 1, 14},
        {code(kStart22, 1), VQ_RADIX_HEX, false, "ST: Clause 22", 1, 0},
        {code(kStart22, 1), VQ_RADIX_HEX, true, "22", 1, 0},
        {code(kStart45, 0, F), VQ_RADIX_HEX, false, "ST: Clause 45", 1, 0},
        {code(kStart45, 0, F), VQ_RADIX_HEX, true, "45", 1, 0},
        {code(kOpcode, 0, F), VQ_RADIX_HEX, false, "OP: Address", 1, 1},
        {code(kOpcode, 1, F), VQ_RADIX_HEX, false, "OP: Write", 1, 1},
        {code(kOpcode, 2, F), VQ_RADIX_HEX, false, "OP: Read Inc.", 1, 1},
        {code(kOpcode, 3, F), VQ_RADIX_HEX, false, "OP: Read", 1, 1},
        {code(kOpcode, 1), VQ_RADIX_HEX, false, "OP:Write", 1, 1},
        {code(kOpcode, 2), VQ_RADIX_HEX, false, "OP:Read", 1, 1},
        {code(kOpcode, 3, E), VQ_RADIX_HEX, false, "Unknown", 1, 14},
        {code(kOpcode, 2), VQ_RADIX_BIN, true, "10", 1, 1},
        {code(kTurnaround, 2), VQ_RADIX_HEX, false, "TA", 1, 4},
        {code(kTurnaround, 2), VQ_RADIX_HEX, true, "T", 1, 4},
        {code(kPhyAddress, 3), VQ_RADIX_HEX, false, "PHYADR: 03", 1, 2},
        {code(kPhyAddress, 31), VQ_RADIX_DEC, false, "PHYADR: 31", 1, 2},
        {code(kPhyAddress, 3), VQ_RADIX_HEX, true, "03", 1, 2},
        {code(kRegisterAddress, 1), VQ_RADIX_HEX, false, "REGADR: 01", 1, 3},
        {code(kDeviceType, 1, F), VQ_RADIX_HEX, false, "DEVTYPE: PMD/PMA (01)", 1, 5},
        {code(kDeviceType, 20, F), VQ_RADIX_HEX, false, "DEVTYPE: Reserved (14)", 1, 5},
        {code(kDeviceType, 29, F), VQ_RADIX_BIN, true, "11101", 1, 5},
        {code(kAddress, 0, F), VQ_RADIX_HEX, false, "ADDR: 0000", 1, 5},
        {code(kData, 0xBEEF), VQ_RADIX_HEX, false, "DATA: BEEF", 1, 6},
        {code(kData, 0xBEEF), VQ_RADIX_ASCII, false, "DATA: BEEF", 1, 6},
        {code(kData, 0x4142), VQ_RADIX_DEC, true, "16706", 1, 6},
        {code(kUnknown, 0), VQ_RADIX_HEX, false, "U", 1, 15},
        {code(kUnknown, 0), VQ_RADIX_HEX, true, "P", 1, 15},
        {code(13, 0), VQ_RADIX_HEX, false, "", 1, 0},
    };
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    writeDefaults(&ctx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.displayRadix = c.radix;
        ctx.displayFlags = c.brief ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        // A value to be overwritten: a colour that dataConv leaves alone would still read 0xDEAD.
        ctx.backColour = ctx.textColour = 0xDEAD;
        char text[64];
        // With the buffer full of x, even the empty text of kind 13 needs a terminator written by
        // dataConv.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
        EXPECT_EQ(ctx.colourValid, 24u);
    }
    // A short buffer is cut and terminated; no buffer or context is refused.
    char small[6];
    EXPECT_EQ(dataConv(&ctx, code(kData, 0xBEEF), small, sizeof small), 1);
    // "DATA: BEEF" needs eleven bytes; six hold five characters and the terminator.
    EXPECT_EQ(std::string(small).size(), 5u);
    EXPECT_EQ(dataConv(&ctx, code(kData, 0xBEEF), nullptr, 8), 0);
    EXPECT_EQ(dataConv(nullptr, code(kData, 0xBEEF), small, sizeof small), 0);
    // Gray display over the value's own width.
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.displayFlags = VQ_DISPLAY_GRAY_ENCODE;
    char text[64];
    dataConv(&ctx, code(kData, 0x0003), text, sizeof text);
    // The Gray code of 3 is 3 ^ (3 >> 1) = 3 ^ 1 = 2.
    EXPECT_STREQ(text, "DATA: 0002");
}

TEST_F(MdioDecode, ReportRowsNameDevicesAndRegisters) {
    Bus bus;
    bus.frame(true, 0, 2, 1, 0x0000).idle(400);  // address of PMA/PMD control 1
    bus.frame(true, 3, 2, 1, 0x2040).idle(400);  // its data
    bus.ones(32).bits("01 11").idle(400);        // bad opcode: no row
    bus.frame(false, 2, 3, 1, 0x796D).idle(400); // clause 22 read
    bus.frame(true, 0, 2, 20, 0x9000).idle(400); // a reserved device names no register
    const std::vector<std::string> rows = report(bus);
    // The header and four rows; the frame with the bad opcode gives none.
    ASSERT_EQ(rows.size(), 5u) << (rows.empty() ? "" : rows[0]);
    EXPECT_NE(rows[0].find("||Clock,ST,OP,PHYADR,REGADR/DEVTYPE,ADDR/DATA"), std::string::npos) << rows[0];
    // Looks for a row's time and cells together, so the right cells at another frame's time fail.
    auto row = [&](int i, int64_t time, const std::string& cells) {
        SCOPED_TRACE(i);
        EXPECT_NE(rows[size_t(i)].find("|@" + std::to_string(time) + "," + cells), std::string::npos)
            << rows[size_t(i)];
    };
    row(1, bus.sample(0), R"x("Clause 45","Address","02","PMD/PMA (01)","PMA/PMD control 1(0000)")x");
    row(2, bus.sample(64), R"x("Clause 45","Read","02","PMD/PMA (01)","2040")x");
    // Two frames of 64 bits and the 36 bits of the bad one come first: 64 + 64 + 36 = 164. The
    // last frame is 64 further on, at 228.
    row(3, bus.sample(164), R"x("Clause 22","Read","03","01","796D")x");
    row(4, bus.sample(228), R"x("Clause 45","Address","02","Reserved (14)","Reserved(9000)")x");
    // Column colours: ST 0, OP 1, PHYADR 2, DEVTYPE 5, ADDR 5 (pairs from code '2' on).
    EXPECT_EQ(rows[1].substr(0, 14), "|@01234567CDCD") << rows[1];

    // An OP coloured 15 has no pair of its own: its column keeps pair 7 ("GH").
    const std::vector<std::string> plain = report(bus, VQ_RADIX_DEC, int32_t(0x655432F0));
    ASSERT_EQ(plain.size(), 5u);
    // The pairs run through 0-9 and then A-Z, and colour c starts at place 2 + 2 * c: colour 5 at
    // 12 gives "CD", 7 at 16 gives "GH". The colour word is read from its lowest four bits, ST
    // first, so the F is OP's.
    EXPECT_EQ(plain[1].substr(0, 14), "|@0123GH67CDCD") << plain[1];
    // The radix reaches the cells: 0x796D is 31085, and the addresses lose their leading zero.
    EXPECT_NE(plain[3].find(R"x("Clause 22","Read","3","1","31085")x"), std::string::npos) << plain[3];
}
