// The BT.656 plug-in through its exports, loaded from plugin/x64 as the host
// loads it: the single-stream parser as one table of word sequences, the
// interleaved parser over four streams, the item texts, the report rows, the
// raw-data files byte for byte, generated video against the model of the
// standard, and the 8-bit words against sigrok-cli's parallel decoder.
#include "Bt656Bus.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using bt656test::Bus;
using bt656test::edgeOf;
using bt656test::Item;

namespace bt656test {
// Kept in Item's own namespace, where argument-dependent lookup lets GoogleTest find it when it
// prints a mismatch. The stream goes back to decimal so that later positions aren't printed in
// hex.
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.position << ", 0x" << std::hex << i.code << std::dec << "}";
}
} // namespace bt656test

namespace {

// An item's code is one kind flag in the high bits over the word itself. Bits 12 to 15 hold the
// stream number and bits 16 to 22 the luma index, both zero for a single stream; bit 23 marks a
// failed check. For example, 0x02053022 is Cb, index 5, stream 3, word 22.
constexpr uint32_t U = 0x80000000u, Yw = 0x01000000u, Cb = 0x02000000u, Cr = 0x04000000u, Pre = 0x08000000u,
                   Eav = 0x10000000u, Blank = 0x20000000u, Sav = 0x40000000u, Bad = 0x00800000u;
// Negative, so that neither can be mistaken for the index of a word.
constexpr int kStart = -1, kEnd = -2; // word indexes standing for position 0 and the capture end

struct Expect {
    int word; // index of the word whose edge the item sits on, or kStart / kEnd
    uint32_t code;
};

// The context outlives decode(), so a test can go on to ask for item texts or channel names under
// the settings of its last decode. The function pointers are good only until TearDown unloads the
// library.
class Bt656Decode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqITU65664.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        setMsgInfo = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
        ASSERT_TRUE(analysis && dataConv && defaults && setMsgInfo);
    }
    void TearDown() override { m_lib.unload(); }

    // Analysis over the bus with DefaultSettings' record and `range` as the
    // range word; the items and the count returned.
    std::vector<Item> decode(const Bus& bus, uint32_t range = 0, bool report = false, uint32_t options = 0) {
        bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        // DefaultSettings fills the setting words, so the range and the options have to be written
        // after it or they would be lost.
        defaults(&m_ctx);
        m_ctx.settingWords[0] = int32_t(range);
        m_ctx.settingWords[2] = int32_t(options);
        // A report is asked for by giving both a callback and a name. The collected pieces are
        // shared by the tests, so those of an earlier decode are cleared first.
        if (report) {
            m_ctx.reportTextCallback = fakehost::reportText;
            strcpy(m_ctx.reportName, "Bt656TestReport");
            fakehost::reportPieces().clear();
        }
        m_count = analysis(&m_ctx);
        std::vector<Item> items;
        // On zero or a negative count the result arrays are not touched; an aborted analysis
        // leaves them null.
        if (m_count <= 0)
            return items;
        // The bound is inclusive because Analysis returns the index of the last item, not the
        // number of items. FF 00 00 9D gives three items (start, EAV, end) and a count of 2.
        for (int32_t i = 0; i <= m_count; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
    // Turns word indexes into sample positions. The end position comes from the bus, so the bus
    // has to hold all its words before this is called.
    static std::vector<Item> expected(const Bus& bus, std::initializer_list<Expect> es) {
        std::vector<Item> out;
        for (const Expect& e : es)
            out.push_back({e.word == kStart ? 0
                           : e.word == kEnd ? bus.tail()
                                            : edgeOf(size_t(e.word)),
                           e.code});
        return out;
    }
    std::string text(uint32_t code, int32_t* result = nullptr) {
        // The buffer starts out as "x", so an item whose text is expected to be empty passes only
        // if DataConv really writes the empty string.
        char t[128] = "x";
        const int32_t r = dataConv(&m_ctx, code, t, sizeof t);
        if (result)
            *result = r;
        return t;
    }
    PluginLibrary m_lib;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_SetMsgInfo setMsgInfo = nullptr;
    DecodeDataSetting m_ctx;
    // The context keeps the address of this word, so a test stops an analysis by setting it to a
    // nonzero value.
    int32_t m_abort = 0;
    int32_t m_count = 0;
};

// The records and texts the host reads before and after a decode.
TEST_F(Bt656Decode, IdentityExports) {
    auto info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto name = m_lib.fn<PFN_GetDisplayName>("GetDisplayName");
    auto channel = m_lib.fn<PFN_ChannelName>("ChannelName");
    auto columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_TRUE(info && name && channel && columns);
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(m_lib.resolve("DecodeProc"), nullptr);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    // The filler makes a field that the plug-in leaves unwritten show up in the byte comparison
    // below.
    memset(&pi, 0xAB, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    unsigned char want[48] = {};
    const uint32_t head[4] = {176, 0x200, 0x4000009C, 11};
    const int32_t second = -1;
    // The expected record is built by offset: four words, the -1 at 16, the name at 20 padded with
    // zeros up to 40, then the pointer. The pointer is copied from the record itself, so it
    // matches by construction and is checked on its own afterwards.
    memcpy(want, head, 16);
    memcpy(want + 16, &second, 4);
    memcpy(want + 20, "ITU656", 6);
    memcpy(want + 40, &pi.columnWidths, 8);
    EXPECT_EQ(memcmp(&pi, want, 48), 0);
    ASSERT_TRUE(pi.columnWidths);
    EXPECT_EQ(pi.columnWidths[0], 0u) << "no widths before a decode with items";

    Bus bus;
    bus.add({0xFF, 0, 0, 0x80, 0x40});
    decode(bus);
    // The pointer from the earlier call is read again without asking for the record anew: it leads
    // to an array that the decode has filled in meanwhile. The eleven nonzero widths line up with
    // the columns from SAV to Information, and a zero closes the list.
    const std::vector<uint32_t> widths(pi.columnWidths, pi.columnWidths + 12);
    EXPECT_EQ(widths, (std::vector<uint32_t>{200, 50, 50, 50, 50, 50, 50, 50, 50, 200, 100, 0}));

    char text[256];
    ASSERT_EQ(name(text), 1);
    EXPECT_STREQ(text, "ITU-R BT.656 (CCIR656)");
    // Role 0 is the clock, so role 3 is Data2. The number in front of the name is the channel
    // assigned to the role, here 12.
    m_ctx.roleChannels[3] = 12;
    ASSERT_EQ(channel(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 Data2");
    ASSERT_EQ(channel(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "0 Clk");
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,SAV,CB,Y,CR,y,CB,Y,CR,y,EAV,Information");
}

struct SingleCase {
    const char* name;
    int width;
    std::vector<uint32_t> words;
    std::vector<Expect> items;
};

// XY reads 1 F V H P3 P2 P1 P0, with P3 = V^H, P2 = F^H, P1 = F^V and P0 = F^V^H. 9D has H alone
// set, so its check bits are 1101 and it is a good EAV; 9C has P0 wrong. On ten bits the same word
// sits two bits higher, 9D becoming 274, and the two bits below must be zero. A run of unknown
// words gives one item at its first word, and a capture that ends inside such a run has no item at
// its end.
const SingleCase kSingleCases[] = {
    {"EAV with its check right", 8, {0xFF, 0, 0, 0x9D}, {{kStart, U}, {0, Eav | 0x9D}, {kEnd, U}}},
    {"SAV of F=0 V=0", 8, {0xFF, 0, 0, 0x80}, {{kStart, U}, {0, Sav | 0x80}, {kEnd, U}}},
    {"one protection bit wrong", 8, {0xFF, 0, 0, 0x9C}, {{kStart, U}, {0, Eav | Bad | 0x9C}, {kEnd, U}}},
    {"10-bit EAV", 10, {0x3FF, 0, 0, 0x274}, {{kStart, U}, {0, Eav | 0x274}, {kEnd, U}}},
    {"10-bit XY with bit 0 set", 10, {0x3FF, 0, 0, 0x275}, {{kStart, U}, {0, Eav | Bad | 0x275}, {kEnd, U}}},
    {"10-bit XY with bit 1 set", 10, {0x3FF, 0, 0, 0x202}, {{kStart, U}, {0, Sav | Bad | 0x202}, {kEnd, U}}},
    {"10-bit bus: FF starts no reference", 10, {0xFF, 0, 0, 0x274}, {{kStart, U}, {0, U}}},
    {"broken preamble FF 00 05", 8, {0xFF, 0, 5, 0x9D, 0x12}, {{kStart, U}, {0, U}}},
    {"after SAV: Cb Y Cr Y",
     8,
     {0xFF, 0, 0, 0x80, 0x80, 0x10, 0x80, 0x10},
     {{kStart, U},
      {0, Sav | 0x80},
      {4, Cb | 0x80},
      {5, Yw | 0x10},
      {6, Cr | 0x80},
      {7, Yw | 0x10},
      {kEnd, U}}},
    {"after EAV: one blanking run at the first 80",
     8,
     {0xFF, 0, 0, 0x9D, 0x80, 0x10, 0x80, 0x10},
     {{kStart, U}, {0, Eav | 0x9D}, {4, Blank}, {kEnd, U}}},
    {"the next reference ends the run",
     8,
     {0xFF, 0, 0, 0x9D, 0x80, 0x10, 0xFF, 0, 0, 0x80, 0x22},
     {{kStart, U}, {0, Eav | 0x9D}, {4, Blank}, {6, Sav | 0x80}, {10, Cb | 0x22}, {kEnd, U}}},
    {"component order runs on",
     8,
     {0xFF, 0, 0, 0xC7, 1, 2, 3, 4, 5, 6},
     {{kStart, U},
      {0, Sav | 0xC7},
      {4, Cb | 1},
      {5, Yw | 2},
      {6, Cr | 3},
      {7, Yw | 4},
      {8, Cb | 5},
      {9, Yw | 6},
      {kEnd, U}}},
    {"a stray word in blanking: the run, then one unknown",
     8,
     {0xFF, 0, 0, 0x9D, 0x80, 0x10, 0x55, 0x66},
     {{kStart, U}, {0, Eav | 0x9D}, {4, Blank}, {6, U}}},
    {"no timing reference", 8, {0x12, 0x34, 0x56}, {{kStart, U}, {0, U}}},
    {"80 outside a line is ignored", 8, {0x80, 0x80}, {{kStart, U}, {kEnd, U}}},
    {"a reference after an error",
     8,
     {0x12, 0xFF, 0, 0, 0x80, 0x33},
     {{kStart, U}, {0, U}, {1, Sav | 0x80}, {5, Cb | 0x33}, {kEnd, U}}},
};

TEST_F(Bt656Decode, SingleStreamCases) {
    for (const SingleCase& c : kSingleCases) {
        SCOPED_TRACE(c.name);
        Bus bus;
        bus.width = c.width;
        bus.words = c.words;
        // 0x100 in the range word switches the parser to ten data bits; it has to agree with the
        // width of the bus.
        const std::vector<Item> items = decode(bus, c.width == 10 ? 0x100 : 0);
        std::vector<Item> want;
        // The table holds its items in a vector while expected() takes an initializer list, so
        // they are converted one at a time.
        for (const Expect& e : c.items)
            want.push_back(expected(bus, {e})[0]);
        EXPECT_EQ(items, want);
        EXPECT_EQ(m_count, int32_t(want.size()) - 1) << "the last item is not counted";
    }
}

// Four streams one word each in turn; their XY words' low nibbles name them.
TEST_F(Bt656Decode, InterleavedStreams) {
    for (int width : {8, 10}) {
        SCOPED_TRACE(width);
        // The ten-bit reference words are the eight-bit ones moved up by two, so the EAV 90
        // becomes 240.
        const int sh = width - 8;
        std::vector<uint32_t> stream[4];
        std::vector<uint32_t> codes[4];
        for (uint32_t s = 0; s < 4; ++s) {
            // Streams count from 1 in the item code: the second one, s = 1, has XY words ending in
            // 1 and the tag 0x2000.
            const uint32_t tag = (s + 1) << 12, ones = (1u << width) - 1;
            // The low nibble holds the stream's number here, so it can't serve as a check. The bad
            // word is one whose top bit is clear, and with H clear as well it is still reported as
            // a SAV.
            const uint32_t eav = (0x90 | s) << sh, sav = (0x80 | s) << sh, bad = (0x00 | s) << sh;
            stream[s] = {ones, 0,  0,  eav, 0x80u << sh, 0x10u << sh, 0x55, ones, 0, 0,  sav,
                         11,   12, 13, 14,  15,          16,          ones, 0,    0, bad};
            // Unlike the single-stream parser, this one gives each word an item of its own, the
            // three preamble words and each blanking word included. The index runs Cb 0, Y 0, Cr
            // 0, Y 1, Cb 2, Y 2: it goes up after the Cr, and again after the Y that follows it.
            codes[s] = {Pre | ones, Pre, Pre, Eav | tag | eav, Blank | tag, Blank | tag, U | tag, Pre | ones,
                        Pre, Pre, Sav | tag | sav,
                        // luma index after each Cr and second Y
                        Cb | tag | 11, Yw | tag | 12, Cr | tag | 13, Yw | 1u << 16 | tag | 14,
                        Cb | 2u << 16 | tag | 15, Yw | 2u << 16 | tag | 16, Pre | ones, Pre, Pre,
                        Sav | Bad | tag | bad};
        }
        Bus bus;
        bus.width = width;
        // There is an item at position 0 but none at the end of the capture: 4 x 21 words make 85
        // items.
        std::vector<Item> want{{0, U}};
        for (size_t j = 0; j < stream[0].size(); ++j)
            for (int s = 0; s < 4; ++s) {
                // The size before the push is the index of the word about to be added, so its
                // expected item has to be built first.
                want.push_back({edgeOf(bus.words.size()), codes[s][j]});
                bus.words.push_back(stream[s][j]);
            }
        EXPECT_EQ(decode(bus, (width == 10 ? 0x100 : 0) | 0x1000), want);
    }
}

TEST_F(Bt656Decode, StopsOnTheAbortFlagInBothModes) {
    bt656test::VideoModel model;
    model.frame(4, 64);
    // 0 runs the single-stream parser and 0x1000 the interleaved one.
    for (uint32_t range : {0u, 0x1000u}) {
        // The flag is up before the call, so each parser has to notice it by itself and leave with
        // a zero count and no result array.
        m_abort = 1;
        model.bus.install();
        fakehost::initContext(&m_ctx, &m_abort);
        defaults(&m_ctx);
        m_ctx.settingWords[0] = int32_t(range);
        EXPECT_EQ(analysis(&m_ctx), 0) << std::hex << range;
        EXPECT_EQ(m_ctx.resultCodes, nullptr);
        m_abort = 0;
    }
}

// Lines of generated video against what the standard says they hold.
TEST_F(Bt656Decode, GeneratedVideoAgreesWithTheModel) {
    bt656test::VideoModel model;
    model.frame(6, 40);
    model.line(0, 0, 4, 16, 0x9C); // a line whose EAV breaks a protection bit
    // A good line after the bad one shows that a failed check doesn't upset the parsing of what
    // follows.
    model.line(1, 1, 4, 16);
    EXPECT_EQ(decode(model.bus), model.finished());
    EXPECT_GE(m_ctx.progress, 950);
}

TEST_F(Bt656Decode, ItemTexts) {
    Bus bus;
    bus.add({0xFF, 0, 0, 0x80});
    // The texts depend on the context's settings, so a small decode fills it in first.
    decode(bus);
    const struct {
        uint32_t code;
        const char* text;
        int32_t result;
        int palette; // -1: no colours
        uint32_t radix;
    } cases[] = {
        {Sav | 0x80, "SAV(80)", 1, 1, VQ_RADIX_HEX},
        {Eav | Bad | 0x9C, "EAV(9C): Error", 1, 2, VQ_RADIX_HEX},
        {Blank, "Blanking", 1, 3, VQ_RADIX_HEX},
        {Cr | 0x10, "CR: 10", 1, 4, VQ_RADIX_HEX},
        {Cb | 0xF0, "CB: F0", 1, 5, VQ_RADIX_HEX},
        {Yw | 0xEB, "Y: EB", 1, 6, VQ_RADIX_HEX},
        {Yw | 0xEB, "Y: 235", 1, 6, VQ_RADIX_DEC},
        {Cb | 0x41, "CB: 'A'", 1, 5, VQ_RADIX_ASCII},
        {Sav | 2u << 12 | 0x81, "Ch2 SAV(81)", 1, 1, VQ_RADIX_HEX},
        {Cb | 5u << 16 | 3u << 12 | 0x22, "Ch3 CB5: 22", 1, 5, VQ_RADIX_HEX},
        {Cr | 126u << 16 | 4u << 12 | 0x22, "Ch4 CR126: 22", 1, 4, VQ_RADIX_HEX},
        {Yw | 7u << 16 | 1u << 12 | 0x33, "Ch1 Y7: 33", 1, 6, VQ_RADIX_HEX},
        {Eav | 4u << 12 | 0x93, "Ch4 EAV(93)", 1, 2, VQ_RADIX_HEX},
        {Pre | 0xFF, "", 1, 0, VQ_RADIX_HEX},
        {U, "UNKNOWN", 0, -1, VQ_RADIX_HEX},
        {U | 2u << 12, "UNKNOWN", 0, -1, VQ_RADIX_HEX},
    };
    // The table's palette numbers agree with the default colour word 0x654321, read from its
    // lowest digit: 1 for SAV, 2 for EAV, 3 for blanking, 4 for Cr, 5 for Cb and 6 for Y. Preamble
    // words take entry 0.
    static const uint32_t palette[7] = {0x3099FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        // 99 is neither of the two expected results, so DataConv has to write the field in each
        // case, for unknown items too, where it becomes 0.
        m_ctx.colourValid = 99;
        int32_t r = -1;
        EXPECT_EQ(text(c.code, &r), c.text);
        EXPECT_EQ(r, c.result);
        if (c.palette < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, palette[c.palette]);
        }
    }
    // 10 bits: the value has ten.
    m_ctx.settingWords[0] = 0x100;
    m_ctx.displayRadix = VQ_RADIX_HEX;
    EXPECT_EQ(text(Sav | 0x2D8), "SAV(2D8)");
}

TEST_F(Bt656Decode, ReportRowsOfALine) {
    Bus bus;
    bus.add({0xFF, 0, 0, 0xEC}); // SAV of F=1, V=1
    for (uint32_t w = 1; w <= 16; ++w)
        bus.add({w});
    // The blanking words after the EAV add no row of their own.
    bus.add({0xFF, 0, 0, 0xF1, 0x80, 0x10}); // its EAV
    bus.add({0xFF, 0, 0, 0x9C});             // an EAV whose check fails
    decode(bus, 0, true);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("SAV,CB,Y,CR,y,CB,Y,CR,y,EAV,Information"), std::string::npos) << lines[0];
    ASSERT_EQ(lines.size(), 4u) << "header, two rows of the line, the lone EAV";
    // Rows start at the SAV and at the ninth word.
    EXPECT_EQ(lines[1].find("@12,"), lines[1].find('|', 1) + 1) << lines[1];
    EXPECT_NE(lines[2].find("@60,"), std::string::npos) << lines[2];
    // A cell without a value holds a single blank, not an empty string.
    EXPECT_NE(
        lines[1].find(R"(,"EC: Field 2, Field blanking.","01","02","03","04","05","06","07","08"," "," ")"),
        std::string::npos)
        << lines[1];
    EXPECT_NE(
        lines[2].find(R"(," ","09","0A","0B","0C","0D","0E","0F","10","F1: Field 2, Field blanking."," ")"),
        std::string::npos)
        << lines[2];
    // With a failed check the word "Error" takes the place of the field text, as F and V can't be
    // relied on.
    EXPECT_NE(lines[3].find("9C: Error"), std::string::npos) << lines[3];
}

// A whole line of 720 active words: 90 rows of eight, the SAV's text in the
// first and the EAV's in the last, each at its first word.
TEST_F(Bt656Decode, ReportOfAFullLine) {
    Bus bus;
    bus.add({0xFF, 0, 0, 0x80});
    for (int i = 0; i < 720; ++i)
        bus.add({uint32_t(0x10 + i % 0xE0)});
    bus.add({0xFF, 0, 0, 0x9D, 0x80, 0x10});
    decode(bus, 0, true);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_EQ(lines.size(), 91u);
    for (int r = 0; r < 90; ++r) {
        // Four reference words come before the active ones, so row r starts at word 4 + 8r, row 1
        // at word 12. Row 0 starts at the SAV's own FF instead.
        std::string want = "|@" + std::to_string(r == 0 ? edgeOf(0) : edgeOf(size_t(4 + 8 * r))) + ",";
        want += r == 0 ? R"("80: Field 1, elsewhere.")" : R"(" ")";
        for (int i = 8 * r; i < 8 * r + 8; ++i) {
            char v[8];
            snprintf(v, sizeof v, ",\"%02X\"", 0x10 + i % 0xE0);
            want += v;
        }
        want += r == 89 ? R"(,"9D: Field 1, elsewhere."," ")" : R"(," "," ")";
        const std::string& l = lines[size_t(r) + 1];
        // What comes before the last "|@" is cut off, so the comparison covers only the position
        // and the cells.
        EXPECT_EQ(l.substr(l.rfind("|@")), want) << "row " << r;
    }
}

TEST_F(Bt656Decode, ReportFieldWords) {
    Bus bus;
    // The four XY words cover the texts: 80 and 9D have F and V clear, AB has V set and DA has F
    // set. Each text comes from its own word, so the last row can open in field 1 and close in
    // field 2.
    bus.add({0xFF, 0, 0, 0x80, 0x40, 0xFF, 0, 0, 0x9D, 0xFF, 0, 0, 0xAB, 0x40, 0xFF, 0, 0, 0xDA});
    decode(bus, 0, true);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(R"("80: Field 1, elsewhere.","40"," ")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("9D: Field 1, elsewhere."," ")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("AB: Field 1, Field blanking.","40"," ")"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("DA: Field 2, elsewhere."," ")"), std::string::npos) << lines[2];
}

TEST_F(Bt656Decode, NoReportUnderTheNoReportFlag) {
    Bus bus;
    bus.add({0xFF, 0, 0, 0x80, 0x40});
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    defaults(&m_ctx);
    // Callback and name are both set below, so this flag alone is what keeps the report away.
    m_ctx.displayFlags = 0x200;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "Bt656TestReport");
    fakehost::reportPieces().clear();
    // The items themselves are still made: start, SAV, Cb and end, which is a count of 3.
    EXPECT_EQ(analysis(&m_ctx), 3);
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

// "Save RAW Data": the active-video bytes of the report, in order, in files
// of at most 65,536 bytes named by the time and a counter.
TEST_F(Bt656Decode, RawDataFilesByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8(); // no closing slash: one is put in
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    Bus bus;
    QByteArray want;
    // Three lines of 30,000 active words: 90,000 bytes, one file full and one of the rest.
    for (int line = 0; line < 3; ++line) {
        bus.add({0xFF, 0, 0, 0x80});
        for (int i = 0; i < 30000; ++i) {
            // The values stay within 01 to FE, clear of the reference words. The offset of 7 per
            // line makes the lines differ, so bytes taken from the wrong line would show.
            const uint32_t w = 1 + uint32_t(line * 7 + i) % 0xFE;
            bus.add({w});
            want.append(char(w));
        }
        bus.add({0xFF, 0, 0, 0x9D, 0x80, 0x10});
    }
    // Option 1 turns saving on. The bytes are taken from the report's rows, so the report has to
    // be asked for too.
    decode(bus, 0, true, 1);
    QStringList files = QDir(dir.path()).entryList({"ITU656_*.bin"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    // The counter orders the files even where the time moved on between them.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.section('(', 1).toInt() < b.section('(', 1).toInt();
    });
    const QRegularExpression name(QStringLiteral("^ITU656_\\d{8}_\\d{6}_\\d{3}\\((\\d+)\\)\\.bin$"));
    QByteArray got;
    for (int i = 0; i < files.size(); ++i) {
        const QRegularExpressionMatch m = name.match(files[i]);
        ASSERT_TRUE(m.hasMatch()) << files[i].toStdString();
        // The counter starts at 0 and goes up by one per file.
        EXPECT_EQ(m.captured(1).toInt(), i);
        QFile f(dir.filePath(files[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The first file is full and the second takes the remaining 24,464 bytes.
        EXPECT_EQ(bytes.size(), i == 0 ? 65536 : 90000 - 65536);
        got += bytes;
    }
    EXPECT_EQ(got, want);

    // Without the option nothing is written.
    QTemporaryDir other;
    const QByteArray otherFolder = (other.path() + "/").toUtf8();
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, otherFolder.constData());
    decode(bus, 0, true, 0);
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
}

// sigrok-cli's parallel decoder reads the same 8-bit words off the same VCD
// (all but the last, which it never emits), and our items hold them.
TEST_F(Bt656Decode, EightBitWordsAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    bt656test::VideoModel model;
    model.frame(4, 32); // 8 lines: 8 x (EAV, SAV, 32 words) items that carry a word
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath("bt656.vcd");
    ASSERT_TRUE(model.bus.writeVcd(vcd.toStdString()));
    QProcess p;
    p.start(sigrok,
            {"-i", vcd, "-I", "vcd", "-P", "parallel:clk=clk:d0=d0:d1=d1:d2=d2:d3=d3:d4=d4:d5=d5:d6=d6:d7=d7",
             "-A", "parallel=items"});
    ASSERT_TRUE(p.waitForFinished(120000));
    // Debian 12's sigrok-cli aborts in the Python runtime's finalisation after
    // the parallel decoder's output is complete; any other failure counts.
    const QByteArray errors = p.readAllStandardError();
    ASSERT_TRUE((p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) ||
                errors.contains("Python runtime state: finalizing"))
        << errors.toStdString();
    std::vector<uint32_t> theirs;
    // Takes lines of the form "name: hex" and lets others pass by, so headings in the output do no
    // harm.
    const QRegularExpression word(QStringLiteral("^\\S+:\\s*([0-9a-fA-F]+)\\s*$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = word.match(l.trimmed());
        if (m.hasMatch())
            theirs.push_back(m.captured(1).toUInt(nullptr, 16));
    }
    // The list is cut to what sigrok can deliver, and the whole sequence is then compared, order
    // and length included.
    std::vector<uint32_t> sent = model.bus.words;
    sent.pop_back();
    EXPECT_EQ(theirs, sent);

    // Every word an item carries is the word sigrok read at that edge.
    const std::vector<Item> items = decode(model.bus);
    EXPECT_EQ(items, model.finished());
    size_t checked = 0;
    for (const Item& it : items) {
        // Unknown and blanking items carry no word. The items at position 0 and at the capture's
        // end are of the unknown kind, so they drop out here as well.
        if (it.code & (U | Blank))
            continue;
        // The inverse of edgeOf: sample 60 gives (60 - 12) / 4 = word 12.
        const size_t index = size_t(it.position - edgeOf(0)) / bt656test::kWordSamples;
        // An EAV or SAV sits on its FF word and carries the XY word three later.
        const size_t at = (it.code & (Eav | Sav)) ? index + 3 : index;
        // The last word sent is absent from sigrok's list, so the item on it has nothing to be
        // compared with.
        if (at < theirs.size()) {
            EXPECT_EQ(it.code & 0xFF, theirs[at]) << it;
            ++checked;
        }
    }
    // Each line gives 34 items with a word, its EAV, its SAV and 32 components. Counting them
    // keeps the loop from passing with nothing compared: 8 x 34 - 1 = 271.
    EXPECT_EQ(checked, 8u * 34u - 1) << "all but the last word, which sigrok never emits";
}

} // namespace
