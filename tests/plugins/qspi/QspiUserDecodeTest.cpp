// The user-defined format decoder: the four bit mappings, then one table of
// formats and transactions, each with the items (position and code) it owes.
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiUserDecode.h"
#include "plugins/qspi/VkQSPI.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace qspi {
namespace {

using qspitest::Edge;
using qspitest::Items;
using qspitest::Traffic;

// Stage field 15 with all other fields zero. The stages in the table run from 0 to 3, so no
// expected data item can equal this marker.
constexpr uint32_t kUserIdle = 0xF0000000u;

// Packs an expected code: stage in bits 28 to 31, command index in 24 to 27, colour in 20 to 23,
// item count in 8 to 19, byte value in 0 to 7. userCode(1, 0, 2, 3, 0x56) gives 0x10200356. The
// count is masked to 12 bits, so 4096 becomes 0; the other fields are not masked and must fit.
uint32_t userCode(uint32_t stage, uint32_t command, uint32_t colour, uint32_t count, uint32_t value) {
    return stage << 28 | command << 24 | colour << 20 | (count & 0xFFF) << 8 | value;
}

// Holds for one byte only, as the high part is shifted down without a mask: 0xC3 becomes 0x3C.
uint32_t swapNibbles(uint32_t v) {
    return (v & 0xF) << 4 | v >> 4;
}

TEST(QspiUserDecode, BitMappings) {
    // The value is cut into groups as wide as the line count. The rows show a reversing the order
    // of the groups, and b set to false reversing the bits inside each one. 0x1B on four lines is
    // the groups 1 and B: swapping them gives 0xB1, while reversing each in place turns 0001 into
    // 1000 and 1011 into 1101, so 0x8D. Doing both reverses the whole value, 0xD8.
    const struct {
        uint32_t value;
        int bits, lines;
        bool a, b;
        uint32_t want;
    } cases[] = {
        {0x1B, 8, 4, true, true, 0xB1},   // 1: first group lowest
        {0x1B, 8, 4, false, false, 0x8D}, // 2: groups in place, each reversed
        {0x1B, 8, 4, true, false, 0xD8},  // 3: the whole value reversed
        {0x1B, 8, 4, false, true, 0x1B},  // 4: as received
        {0x1B, 8, 2, true, true, 0xE4},
        {0x1B, 8, 2, false, false, 0x27},
        {0x0001, 16, 1, true, false, 0x8000},
        {0x12345678, 32, 8, true, true, 0x78563412},
        {0x1B, 8, 3, true, false, 0x1B}, // three lines: unchanged
        {0x1B, 6, 4, true, false, 0x1B}, // not a multiple of the lines
        {0x1B, 0, 1, true, false, 0x1B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(mapBits(c.value, c.bits, c.lines, c.a, c.b), c.want);
    }
}

class QspiUserDecodeRun : public ::testing::Test {
protected:
    // The profile (null: the built-in block) and the bus options.
    Items run(const QSPIUserProfile* profile, uint32_t optionWord) {
        // The context is rebuilt for each run, but the decoder is the fixture's own and is used
        // again for every row of a table. Items left from an earlier analysis would therefore show
        // up in the next comparison.
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        if (profile) {
            // convertProfile works on unsigned words while the context holds signed ones, hence
            // the copy out and back. The copy starts from the defaults, so words the conversion
            // leaves alone keep their default value.
            uint32_t words[kWordCount];
            for (int i = 0; i < kWordCount; ++i)
                words[i] = uint32_t(m_ctx.settingWords[i]);
            EXPECT_TRUE(convertProfile(*profile, words));
            for (int i = 0; i < kWordCount; ++i)
                m_ctx.settingWords[i] = int32_t(words[i]);
        }
        // Set after the defaults and the profile, so that the caller's options win over whatever
        // those steps left in this word.
        m_ctx.settingWords[kOptionWord] = int32_t(optionWord);
        m_decoder.analysis(&m_ctx);
        Items out;
        for (int64_t i = 0; i < m_decoder.itemCount(); ++i)
            out.push_back({m_decoder.positions.at(i), m_decoder.codes.at(i)});
        return out;
    }

    VkQSPI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

struct UserCase {
    const char* name;
    std::function<void(QSPIUserProfile&)> profile; // empty: the built-in block
    Edge edge;
    // Plays the traffic and returns the items owed for it. Each call on Traffic moves the line
    // forward and gives the position of what it sent, so the order of the calls is both the wire
    // order and the expected item order. The opening and closing markers are left out; the test
    // loop adds them.
    std::function<Items(Traffic&)> send;
};

// Two bits on D0..D1 a clock in the order the mapping "2" reads back as the value.
int64_t twoLineByte(Traffic& t, uint32_t v) {
    return t.byteOnLines(v, 2, false);
}

TEST_F(QspiUserDecodeRun, TransactionsMatchTheTable) {
    // Only the first two commands are given a value. The third keeps its defaults and serves as
    // the fallback, which is why the unmatched 0x9F below is expected with command index 2.
    // Command values are hex text, bit counts decimal text.
    const auto threeCommands = [](QSPIUserProfile& p) {
        p.commandCount = 3;
        strcpy(p.commands[0].commandValue, "03");
        strcpy(p.commands[0].addressBits, "24");
        strcpy(p.commands[1].commandValue, "0B");
        strcpy(p.commands[1].addressBits, "24");
        strcpy(p.commands[1].dummyBits, "8");
    };
    const UserCase cases[] = {
        {"built-in format: command, three address bytes, a dummy byte time, two-line data until CS ends", nullptr,
         qspitest::kRisingEdge,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0x9F, false), userCode(0, 0, 1, 1, 0x9F)}};
             uint32_t n = 0;
             // The count runs on through the stage: the three address bytes carry 1, 2 and 3, and
             // the next stage starts at 1 again.
             for (uint32_t a : {0x12u, 0x34u, 0x56u})
                 w.push_back({t.byteOnOne(a, false), userCode(1, 0, 2, ++n, a)});
             w.push_back({t.byteOnOne(0xA5, false), userCode(2, 0, 3, 1, 0xA5)});
             w.push_back({twoLineByte(t, 0xB4), userCode(3, 0, 4, 1, 0xB4)});
             w.push_back({twoLineByte(t, 0x3C), userCode(3, 0, 4, 2, 0x3C)});
             // One clock on two lines brings 2 of the 8 bits a data item needs.
             t.sample(3, 2); // a cut unit: not written
             t.cs(false);
             // The marker sits where CS is released, so now() has to be read after cs(false).
             w.push_back({t.now(), kUserIdle});
             // The counts start again in the next transaction.
             t.cs(true);
             w.push_back({t.byteOnOne(0x01, false), userCode(0, 0, 1, 1, 0x01)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             return w;
         }},
        {"two commands and a fallback: 0x0B takes its dummy byte, 0x9F the fallback's stages", threeCommands,
         qspitest::kRisingEdge,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0x0B, false), userCode(0, 1, 1, 1, 0x0B)}};
             uint32_t n = 0;
             for (uint32_t a : {0x01u, 0x02u, 0x03u})
                 w.push_back({t.byteOnOne(a, false), userCode(1, 1, 2, ++n, a)});
             w.push_back({t.byteOnOne(0xFF, false), userCode(2, 1, 3, 1, 0xFF)});
             // Data on four lines, mapping "1": the first nibble lowest.
             w.push_back({t.byteOnLines(0x5A, 4, true), userCode(3, 1, 4, 1, 0xA5)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             t.cs(true);
             w.push_back({t.byteOnOne(0x9F, false), userCode(0, 2, 1, 1, 0x9F)});
             // The fallback has no address or dummy stage, so the expected stage goes from 0
             // straight to 3. Mapping "1" puts the first nibble lowest, so 0xC3 reads as 0x3C.
             w.push_back({t.byteOnLines(0xC3, 4, true), userCode(3, 2, 4, 1, swapNibbles(0xC3))});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             return w;
         }},
        {"8- and 16-bit commands sharing a first byte: the longer match wins, CS ending early gives the shorter",
         [](QSPIUserProfile& p) {
             p.commandCount = 2;
             strcpy(p.commands[0].commandValue, "00");
             strcpy(p.commands[1].commandValue, "34");
             // With 16 bits, "34" stands for 0x0034. Its first byte on the line is 0x00, the whole
             // of command 0, so one byte is not enough to tell the two apart.
             strcpy(p.commands[1].commandBits, "16");
             // One data line with mapping "2" makes each data byte read back as it was sent.
             p.stageIoLines[3] = 1;
             p.stageMappings[3] = 2;
         },
         qspitest::kRisingEdge,
         [](Traffic& t) {
             t.cs(true);
             // The first byte is already expected under command 1, although only the second byte
             // settles the match. Both belong to the command stage and count 1 and 2.
             Items w = {{t.byteOnOne(0x00, false), userCode(0, 1, 1, 1, 0x00)}};
             w.push_back({t.byteOnOne(0x34, false), userCode(0, 1, 1, 2, 0x34)});
             w.push_back({t.byteOnOne(0x77, false), userCode(3, 1, 4, 1, 0x77)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             t.cs(true);
             w.push_back({t.byteOnOne(0x00, false), userCode(0, 0, 1, 1, 0x00)});
             // 0x0035 is not 0x0034, so the match falls back to the 8-bit command, and the byte
             // read while the choice was open becomes the first data item. 0x36 then follows as
             // number 2.
             w.push_back({t.byteOnOne(0x35, false), userCode(3, 0, 4, 1, 0x35)}); // replayed as data
             w.push_back({t.byteOnOne(0x36, false), userCode(3, 0, 4, 2, 0x36)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             t.cs(true);
             // CS ends with only 0x00 received. The 16-bit command can no longer complete, and the
             // 8-bit one is taken.
             w.push_back({t.byteOnOne(0x00, false), userCode(0, 0, 1, 1, 0x00)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             return w;
         }},
        {"a DDR data stage on four lines: one byte a clock period",
         [](QSPIUserProfile& p) {
             strcpy(p.commands[0].commandValue, "9F");
             strcpy(p.stageRates[3], "DDR");
             p.stageMappings[3] = 4;
         },
         qspitest::kBothEdges,
         [](Traffic& t) {
             t.cs(true);
             // Rising edges sample the command: each bit but the last held over
             // a falling edge too; the data stage takes the next edge already.
             int64_t first = -1;
             // Bits go out highest first in 15 samples, 8 on rising and 7 on falling edges. The
             // item's position is that of the first bit, so only the time of k == 0 is kept.
             for (int k = 0; k < 8; ++k) {
                 const int64_t at = t.sample((0x9Fu >> (7 - k)) & 1u, 1);
                 if (k < 7)
                     t.sample((0x9Fu >> (7 - k)) & 1u, 1);
                 first = k == 0 ? at : first;
             }
             Items w = {{first, userCode(0, 0, 1, 1, 0x9F)}};
             const int64_t d0 = t.byteOnLines(0x5E, 4, true);
             const int64_t d1 = t.byteOnLines(0x81, 4, true);
             // A byte on four lines takes two samples, so neighbouring bytes start two samples
             // apart.
             EXPECT_EQ(d1 - d0, 2 * Traffic::kHalf * 2);
             w.push_back({d0, userCode(3, 0, 4, 1, 0x5E)});
             w.push_back({d1, userCode(3, 0, 4, 2, 0x81)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             return w;
         }},
        {"no match and no fallback: only the closing marker",
         [](QSPIUserProfile& p) { strcpy(p.commands[0].commandValue, "03"); }, qspitest::kRisingEdge,
         [](Traffic& t) {
             t.cs(true);
             // The returned positions are dropped on purpose: neither the unmatched command byte
             // nor the data after it owes an item.
             t.byteOnOne(0x9F, false);
             t.byteOnLines(0x11, 4, true);
             t.cs(false);
             return Items{{t.now(), kUserIdle}};
         }},
        {"the item count wraps after 4095 items of a stage", nullptr, qspitest::kRisingEdge,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0x9F, false), userCode(0, 0, 1, 1, 0x9F)}};
             for (uint32_t n = 1; n <= 3; ++n)
                 w.push_back({t.byteOnOne(0, false), userCode(1, 0, 2, n, 0)});
             w.push_back({t.byteOnOne(0, false), userCode(2, 0, 3, 1, 0)});
             // Runs two items past the wrap: item 4095 carries count 0xFFF, 4096 carries 0 and
             // 4097 carries 1. userCode applies the same 12-bit mask to the expected side.
             for (uint32_t n = 1; n <= 4097; ++n)
                 w.push_back({twoLineByte(t, n & 0xFF), userCode(3, 0, 4, n, n & 0xFF)});
             t.cs(false);
             w.push_back({t.now(), kUserIdle});
             return w;
         }},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        Traffic t(c.edge);
        // The decoder opens its list with an idle marker at sample 0, before the first CS edge.
        Items want = {{0, kUserIdle}};
        for (const auto& i : c.send(t))
            want.push_back(i);
        // The capture is installed once the traffic is complete, and before run() decodes it or
        // its tail is read below.
        t.install();
        QSPIUserProfile p;
        // Defaults go in first, so a case's callback needs to set only the fields in which its
        // format differs.
        setProfileDefaults(&p, 0);
        if (c.profile)
            c.profile(p);
        // Both edges are written as 0 in the option word; the other edge values go in as they are.
        const uint32_t edge = c.edge == qspitest::kBothEdges ? 0 : uint32_t(c.edge);
        const Items got = run(c.profile ? &p : nullptr, qspitest::options(Edge(edge), 0, kUseCS | kUserDefineFormat, 0));
        want.push_back({fakehost::capture().tail, kUserIdle});
        EXPECT_FALSE(m_decoder.failed());
        // Positions and codes must match exactly, with no tolerance.
        EXPECT_EQ(got, want);
    }
}

TEST_F(QspiUserDecodeRun, FailsWithoutCS) {
    Traffic t;
    t.cs(true);
    t.byteOnOne(0x9F, false);
    t.cs(false);
    t.install();
    // Both runs use the same capture and the same decoder and differ only in kUseCS. The second
    // run therefore also proves that failed() is cleared by a new analysis.
    run(nullptr, qspitest::options(qspitest::kRisingEdge, 0, kUserDefineFormat, 0));
    EXPECT_TRUE(m_decoder.failed());
    run(nullptr, qspitest::options(qspitest::kRisingEdge, 0, kUseCS | kUserDefineFormat, 0));
    EXPECT_FALSE(m_decoder.failed());
    EXPECT_EQ(m_ctx.roleCount, 4); // CS, CLK, D0, D1 of the two-line data stage
}

// Words without a valid block: the default QSPI_Params.csv goes into the
// working folder and the decode runs on it.
TEST_F(QspiUserDecodeRun, DefaultParamsFileStandsInForInvalidWords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Kept in a variable so that the bytes behind constData() stay valid through the analysis
    // below.
    const QByteArray folder = dir.path().toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    Traffic t;
    t.cs(true);
    t.byteOnOne(0x9F, false);
    t.cs(false);
    t.install();
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    // Clears everything from the format header to the last word, so no part of the default block
    // is left. The option word is set afterwards and so survives wherever it lies.
    for (int i = kFormatHeaderWord; i < kWordCount; ++i)
        m_ctx.settingWords[i] = 0;
    m_ctx.settingWords[kOptionWord] = int32_t(qspitest::options(qspitest::kRisingEdge, 0, kUseCS | kUserDefineFormat, 0));
    m_decoder.analysis(&m_ctx);
    EXPECT_FALSE(m_decoder.failed());
    // The folder starts out empty, so the file can only come from the analysis.
    EXPECT_TRUE(QFile::exists(dir.path() + "/" + kParamsFileName));
    // The folder is removed at the end of this test, so later tests must not find it as the
    // working directory. The checks above are EXPECTs, so a failing one still reaches this line.
    vqplugin::resetMsgStore();
}

} // namespace
} // namespace qspi
