// The M-PESTI item texts and the report: DataConv as one table (every kind,
// the bad-byte mark, short texts, the code-list flag, unknown kinds), the
// label and column texts and widths, and report rows on built lines (plain
// and detail, padding counts, checksum pass and fail, virtual-wire groups
// cut by the dialog's counts, captures ending inside a header or a group).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/m_pesti/MPestiTexts.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/m_pesti/MPestiLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mpesti;
using namespace mpestitest;

namespace {

// Checks the plug-in's text functions by direct calls and its analysis() through the rows it
// reports. The text tests fill a zeroed DecodeDataSetting by hand and compare the buffer, the
// return value and the colours. The report tests build a Line, and the fixture's report() installs
// it, prepares the context, runs analysis() and turns the collected pieces into strings that are
// compared by position or looked up by text. The pieces are held by the fake host and not by the
// fixture, so they are cleared before analysis() runs.
constexpr uint32_t kColours = 0x01312564u; // the defaults: Initiator 4, Target 6, Header 5, End Point 2, ...

// A code holds its kind in the top four bits and its byte in bits 4 to 11: 0x300005A2 is kind 3
// with byte 5A, and the 2 in the lowest digit brings the "*". Kind 4 splits again on the next
// digit, 0x40000FF0 being a broadcast and 0x4F000000 a power break.
struct ConvCase {
    const char* name;
    uint32_t code;
    uint32_t flags;
    int32_t result;
    const char* text;
    // The colour can depend on the form as well as the kind: an unknown byte has 14 in the long
    // form and 0 in the short one, while a broadcast keeps 4 in both. With -1 just the two colour
    // comparisons are skipped; colourValid is still checked.
    int colour; // palette index, -1: not set
};

TEST(MPestiTexts, DataConvOfEachKind) {
    // With this flag the label before the byte goes ("Data: 5A" becomes "5A"), and kinds shown
    // without a byte get a shorter word such as "PB" or "Break".
    const uint32_t kShort = VQ_DISPLAY_NO_ADDRESS_PREFIX;
    const ConvCase cases[] = {
        {"idle", 0x10000000u, 0, 0, "Idle", -1},
        {"unknown", 0x20000120u, 0, 1, "Unknown: 12", 14},
        {"unknown short", 0x20000120u, kShort, 1, "12", 0},
        {"data with parity error", 0x300005A2u, 0, 1, "Data: 5A*", 4},
        {"data short", 0x300005A0u, kShort, 1, "5A", 0},
        {"broadcast", 0x40000FF0u, 0, 1, "Broadcast", 4},
        {"broadcast short, no mark", 0x40000FF2u, kShort, 1, "B", 4},
        {"power break", 0x4F000000u, 0, 1, "Power Break", 4},
        {"power break short", 0x4F000000u, kShort, 1, "PB", 4},
        {"vw output", 0x50000AB0u, 0, 1, "VW Output: AB", 6},
        {"vw input", 0x60000CD0u, 0, 1, "VW Input: CD", 4},
        {"vw command", 0x70000010u, 0, 1, "VW Cmd: 01", 4},
        {"checksum fail", 0x80000330u, 0, 1, "Checksum: 33", 14},
        {"checksum pass short", 0x90000330u, kShort, 1, "33", 11},
        {"padding", 0xA0000000u, 0, 1, "Padding: 00", 3},
        {"destination wire", 0xB00000F0u, 0, 1, "Dest. Wire Descriptor: 0F", 1},
        {"endpoint", 0xC0000E60u, 0, 1, "End Pkt Descriptor: E6", 2},
        {"header", 0xD0000010u, 0, 1, "Payload Header: 01", 5},
        {"request", 0xE0000000u, 0, 1, "Request Cmd: 00", 4},
        {"break", 0xF0000000u, 0, 1, "Initiator Break", 6},
        {"break short", 0xF0000000u, kShort, 1, "Break", 6},
        {"unknown kind", 0x05000120u, 0, 1, "", 0},
        {"code-list flag: no text", 0x30000120u, VQ_DISPLAY_CODE_LIST, 0, "", -1},
    };
    for (const ConvCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        std::memset(&ctx, 0, sizeof ctx);
        // The low six digits of this word are the colours the table expects: 4 for a broadcast, 6
        // for a VW output, then 5 header, 2 endpoint, 1 destination wire, 3 padding. The 14 and 11
        // of the unknown and checksum rows are in none of its digits.
        ctx.settingWords[kColourWord] = int32_t(kColours);
        ctx.displayFlags = c.flags;
        // A value unlike the zeros of the memset, so that a colour dataConv() never wrote can't
        // pass for a palette entry that happens to be 0.
        ctx.textColour = ctx.backColour = 0xDEADBEEF;
        char text[64] = {};
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.colourValid, 24u);
        if (c.colour >= 0) {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
        }
    }
    // A short buffer keeps the text's start.
    DecodeDataSetting ctx;
    std::memset(&ctx, 0, sizeof ctx);
    // Room for five characters and the terminator: "Dest. Wire Descriptor: 0F" is cut to "Dest.",
    // and the call still returns 1.
    char small[6];
    EXPECT_EQ(dataConv(&ctx, 0xB00000F0u, small, sizeof small), 1);
    EXPECT_STREQ(small, "Dest.");
}

TEST(MPestiTexts, LabelColumnsAndWidths) {
    DecodeDataSetting ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.roleChannels[0] = 3;
    char text[64];
    ASSERT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 3 M-PESTI");
    // The same channel 33 is named in two ways: group letters count in blocks of 32 from 0, so 33
    // = 32 + 1 gives B1, while the DSO form counts from 1 and gives 34. The plain form above
    // prints the stored number unchanged.
    ctx.roleChannels[0] = 33;
    ctx.displayFlags = VQ_DISPLAY_GROUP_LETTERS;
    channelName(&ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, " B1 M-PESTI");
    ctx.displayFlags = VQ_DISPLAY_DSO_CHANNELS;
    channelName(&ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, " DSO 34 M-PESTI");
    ASSERT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Payload,Data (h),Information");

    // The pointer is fetched once and read after both updates, so updateColumnWidths() has to
    // rewrite this table in place. Four widths match the four column titles; the fifth entry stays
    // 0.
    uint32_t* w = columnWidthTable();
    ctx.settingWords[kColourWord] = 0;
    updateColumnWidths(&ctx);
    EXPECT_EQ(std::vector<uint32_t>(w, w + 5), (std::vector<uint32_t>{170, 260, 250, 150, 0}));
    ctx.settingWords[kColourWord] = int32_t(kDetailReport);
    updateColumnWidths(&ctx);
    EXPECT_EQ(std::vector<uint32_t>(w, w + 5), (std::vector<uint32_t>{220, 280, 260, 180, 0}));
}

class MPestiReport : public ::testing::Test {
protected:
    // The rows of the report of the line as "col0|col1|col2".
    std::vector<std::string> report(const Line& line, bool detail, int vwIn, int vwOut, int64_t endAt = 0) {
        line.install();
        if (endAt)
            fakehost::capture().tail = endAt;
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        m_ctx.reportTextCallback = fakehost::reportText;
        std::strcpy(m_ctx.reportName, "mpesti");
        // The detail flag has to be part of kColours already: this line can clear it for the plain
        // report but never sets it.
        m_ctx.settingWords[kColourWord] = int32_t(kColours & ~(detail ? 0u : kDetailReport));
        // Input count from bit 16, output count from bit 20: two in and one out give 0x00120000.
        m_ctx.settingWords[kRangeWord] = vwIn << 16 | vwOut << 20;
        fakehost::reportPieces().clear();
        m_dec.analysis(&m_ctx);
        std::vector<std::string> out;
        for (const std::string& s : fakehost::reportPieces()) {
            if (s.rfind("|@", 0) != 0)
                continue;
            std::string row;
            // A row piece carries two "|@" marks, and its cells begin at the first comma after the
            // second. With no comma p is npos, the loop below doesn't run and the row comes out
            // empty.
            size_t p = s.find(',', s.find("|@", 2) + 2);
            for (int cell = 0; p < s.size() && s[p] == ','; ++cell) {
                std::string t;
                // Steps over the comma and the opening quote, then reads up to the closing one. A
                // backslash is dropped and the character after it kept, so an escaped quote
                // doesn't end the cell.
                for (p += 2; p < s.size() && s[p] != '"'; ++p) {
                    if (s[p] == '\\')
                        ++p;
                    t += s[p];
                }
                ++p;
                // A cell holding a single space counts as empty, so the cells "Padding", " " and
                // "Padding (x1)" become "Padding||Padding (x1)". The clock is not among these
                // cells.
                row += (cell ? "|" : "") + (t == " " ? std::string() : t);
            }
            out.push_back(row);
        }
        return out;
    }
    DecodeDataSetting m_ctx;
    // initContext() is given its address, so it lives beside the context for the whole test;
    // nothing here sets it.
    int32_t m_abort = 0;
    VkMPESTI m_dec;
};

TEST_F(MPestiReport, PlainRows) {
    Line line;
    // The header's third byte gives the payload size in units of eight bytes, checksum included: 2
    // x 8 = 16, less 12 header bytes, 2 descriptor bytes and 1 checksum, leaves the one padding
    // byte expected below.
    const auto d = discovery(2, 0);
    line.low(50).bytes(d).low(50).bytes(discovery(2, 0, 0x11, true)).low(50).bytes(discovery(5, 5));
    // The byte 00 that opens an earlier message as "Request Cmd" is reported as PWR_BRK when it
    // follows the broadcast byte FF.
    line.low(50).bytes({0x01, 0x03, 0x05, 0x07}).low(50).bytes({0xFF, 0x00, 0xFF, 0x12, 0x42});
    const auto rows = report(line, false, 2, 1);
    char crc[8];
    // The expected checksum is the last byte of the built message, so the row stays right if
    // discovery() changes its contents.
    std::snprintf(crc, sizeof crc, "%02X", d.back());
    const std::vector<std::string> expected = {
        "Initiator Break||",
        "Request Cmd|00|",
        "Header|01 00 02 11 12 34 80 86 01 20 00 00|",
        "Destination Wire Descriptor|F5 81|",
        "Padding||Padding (x1)",
        std::string("Checksum|") + crc + "|Pass",
    };
    ASSERT_GE(rows.size(), expected.size() * 2);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << i;
    // Row 11 closes the second message, built with a wrong checksum. Its value is left open and
    // just the verdict is compared.
    EXPECT_EQ(rows[11].rfind("Checksum|", 0), 0u);
    EXPECT_EQ(rows[11].substr(rows[11].size() - 5), "|Fail");
    // Five endpoint descriptors filling the payload: one row each, no padding row.
    EXPECT_EQ(rows[15], "EndPoint Descriptor|E6 21 83 10 25|");
    EXPECT_EQ(rows[19], "|E6 21 83 10 25|");
    EXPECT_EQ(rows[20], "Destination Wire Descriptor|F5 81|");
    EXPECT_EQ(rows[21].rfind("Checksum|", 0), 0u);
    // The payload headers set one byte each way for the decode; the rows
    // still group by the dialog's counts (two in, one out).
    const std::vector<std::string> tail = {"Initiator Break||",
                                           "Virtual Wire Command|01|",
                                           "Virtual Wire Input|03|",
                                           "Virtual Wire Output|05|",
                                           "|07|",
                                           "Initiator Break||",
                                           "Broadcast||",
                                           "PWR_BRK||",
                                           "Broadcast||",
                                           "|12|Unknown Byte",
                                           "|42|"};
    // The first 22 rows are 6 + 6 + 10: two messages with one padding row each, and one with five
    // endpoint rows and none for padding.
    ASSERT_EQ(rows.size(), 22 + tail.size());
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(rows[22 + i], tail[i]) << i;
}

TEST_F(MPestiReport, DetailRowsCarryTheFieldTexts) {
    Line line;
    line.low(50).bytes(discovery(3, 1, 0x12)).low(50).bytes({0x01, 0x0E, 0x05, 0x01});
    const auto rows = report(line, true, 2, 1);
    ASSERT_GT(rows.size(), 10u);
    // In detail each field has its own row, and the byte stands only in the first of them. Row 5
    // opens the fourth header byte, 12: high digit 1 for outputs, low digit 2 for inputs.
    EXPECT_EQ(rows[2], "Header|01|[7:0]    PAYLOAD_VERSION = 01h");
    EXPECT_EQ(rows[5], "|12|[7:4]    NUM_VIRTUAL_WIRE_OUTPUT BYTES = 1h (1 bytes)");
    EXPECT_EQ(rows[6], "||[3:0]    NUM_VIRTUAL_WIRE_INPUT BYTES = 2h (2 bytes)");
    // Returns the first row equal to the whole text, or -1, which is why the result is a signed
    // int and is tested before it serves as an index.
    auto at = [&](const std::string& s) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == s)
                return int(i);
        return -1;
    };
    // E6 is 1110 0110 in binary: bits 7 to 5 give 7, and bits 4 to 2 give 1 for the row after it.
    const int ep = at("EndPoint Descriptor|E6|[7:5]    SMB_UP_CH = 7h (D4B Connector)");
    ASSERT_GE(ep, 0);
    EXPECT_EQ(rows[size_t(ep) + 1], "||[4:2]    SMB_MUX_DCH = 1h (downstream channel 1)");
    EXPECT_GE(at("||[3:0]    EP_LANE_OFFSET_B = 5h (Lane 5 Dest. to EP Lane 0)"), 0);
    EXPECT_GE(at("Destination Wire Descriptor|F5|[7]      P_D4 = 1h (Valid)"), 0);
    EXPECT_GE(at("Padding||Padding (x4)"), 0);
    // The virtual-wire input group: its first byte explained, the next one gathered.
    const int vw = at("Virtual Wire Input|0E|[7:2]    AFU = 03h");
    ASSERT_GE(vw, 0);
    // The first input byte takes three rows, so the second, 05, stands at +3, and the output group
    // opens at +4.
    EXPECT_EQ(rows[size_t(vw) + 3], "|05|");
    EXPECT_EQ(rows[size_t(vw) + 4], "Virtual Wire Output|01|[7:1]    AFU = 00h");
}

TEST_F(MPestiReport, CapturesEndingInsideAGroup) {
    struct Cut {
        const char* name;
        std::vector<uint8_t> bytes;
        int vwIn;
        // Only the closing rows are listed: the bytes gathered so far keep their own row, and the
        // notice follows in a row of its own. The first cut has 3 of 12 header bytes, the second 1
        // of 3 input bytes, the third 1 of 2 descriptor bytes.
        std::vector<std::string> last;
    };
    const Cut cuts[] = {
        {"inside a header", {0x00, 0x01, 0x00, 0x05}, 1, {"Header|01 00 05|", "||Uncomplete Header"}},
        {"inside a virtual-wire input group",
         {0x01, 0x03},
         3,
         {"Virtual Wire Input|03|", "||Uncomplete Virtual Wire Input"}},
        {"inside a destination wire descriptor",
         {0x00, 0x01, 0x00, 0x02, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0xF5},
         1,
         {"Header|01 00 02 11 00 00 00 00 00 00 00 00|", "Destination Wire Descriptor|F5|",
          "||Uncomplete Destination Wire Descriptor"}},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        Line line;
        line.low(50).bytes(c.bytes);
        const auto rows = report(line, false, c.vwIn, 1);
        ASSERT_GE(rows.size(), c.last.size());
        // The size check above keeps this start from falling before rows.begin().
        EXPECT_EQ(std::vector<std::string>(rows.end() - long(c.last.size()), rows.end()), c.last);
    }
}

} // namespace
