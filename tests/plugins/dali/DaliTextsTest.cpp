// The DALI item texts and tables: DataConv over one table of codes (address
// classes in 16- and 24-bit frames, values classed as 8-bit, special
// commands, 0xC1 names, special pairs, empty instruction names), the response
// descriptions over their kinds and bounds, and the report rows of a decoded
// line.
#include "DaliLine.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/dali/DaliTexts.h"
#include "plugins/dali/VkDALI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace dali;
using namespace dalitest;

namespace {

std::string conv(DecodeDataSetting& ctx, uint32_t code, int32_t* result) {
    char text[128];
    memset(text, '#', sizeof text);
    text[127] = 0;
    *result = dataConv(&ctx, code, text, sizeof text);
    return text;
}

} // namespace

TEST(DaliTexts, DataConvTextsAndColours) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx); // colours: Start 8, short 3, group 5, broadcast 6, special 13, response 10, stop 8
    struct Case {
        uint32_t code;
        const char* text;
        int palette;
    } const cases[] = {
        {0xF0000590, "Start", 8},
        {0xA00090A5, "Resp: A5h", 10},
        {0x60000000, "Stop", 8},
        {0x50000000, "Stop", 8},
        // 16-bit: short, group, broadcast, special, no class.
        {0x30000590, "(05h) Shrot Address:2", 3},
        {0x20000590, "144_QUERY STATUS", 3},
        {0x200004FE, "254", 3}, // direct arc power
        {0x30008305, "(83h) Group Address:1", 5},
        {0x20008305, "5", 5}, // an odd group byte is a special-command address byte here
        {0x3000FF00, "(FFh) Broadcast:", 6},
        {0x2000FF00, "0_OFF", 6},
        {0x3000A500, "(A5h) Special command:", 13},
        {0x2000A507, "7", 13},
        {0x3000E100, "", 0},
        {0x2000FF20, "32_RESET", 6},
        {0x2000FFE5, "229_APPLICATION EXTENDED COMMANDS", 6},
        {0x2000FF0B, "11_RESERVED", 6},
        // Values of at most 256 are 8-bit frames, whatever their code.
        {0x30000000, "", 10},
        {0x30000100, "", 10},
        {0x20000100, "00h", 10},
        {0x10000100, "", 10},
        // 24-bit: special (from 0x81), short, group, broadcast, no class.
        {0x30830000, "(83h) Special command:", 13},
        {0x30820000, "(82h) Group address:1", 5},
        {0x3005FE30, "(05h) Short address:2", 3},
        {0x30FFFE30, "(FFh) Broadcast", 6},
        {0x30E00000, "", 0},
        {0x2005FE30, "FEh", 3},
        {0x1005FE30, "48_QUERY DEVICE STATUS", 3},
        {0x1005FE02, "2_", 3},
        {0x1005FE49, "49h", 3}, // past the instruction table
        // 0xC1 with and without data, a reserved byte 2; the special pairs.
        {0x20C10000, "(00h) TERMINATE", 13},
        {0x10C10005, "05h", 13},
        {0x20C10107, "(01h) INITIALISE (device)", 13},
        {0x10C10107, "7", 13},
        {0x20C12107, "(21h) WRITE MEMORY LOCATION \xE2\x80\x93 NO REPLY (DTR1, DTR0, data)", 13},
        {0x20C10B07, "0Bh", 13},
        {0x10C10B07, "07h", 13},
        {0x20C50507, "DIRECT WRITE MEMORY (offset = 5", 13},
        {0x10C50507, ",data = 7", 13},
        {0x20C70102, "DTR1 = 1", 13},
        {0x10C90102, "DTR1 = 2", 13},
        {0x10A30102, "02h", 13},
        {kSettingsError, "Settings error: sample rate 0, no DALI bit can be timed", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int32_t result = 0;
        EXPECT_EQ(conv(ctx, c.code, &result), c.text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ctx.colourValid, 24u);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
    }
    int32_t result = 1;
    EXPECT_EQ(conv(ctx, kIdle, &result), std::string(127, '#'));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ctx.colourValid, 0u);

    // A short buffer keeps a cut text with its zero.
    char small[8];
    EXPECT_EQ(dataConv(&ctx, 0x30000590, small, sizeof small), 1);
    EXPECT_STREQ(small, "(05h) S");
}

TEST(DaliTexts, ResponseDescriptions) {
    struct Case {
        uint32_t index, byte;
        const char* text;
    } const cases[] = {
        {160, 0xFE, "level = 254(0xFEh)"},
        {185, 0x10, "level = 16(0x10h)"},
        {145, 0xFF, "Yes(0xFFh)"},
        {145, 0x00, "No(0x00h)"},
        {268, 0x7F, "No(0x7Fh)"},
        {153, 6, "device for light-emitting diodes (LED) (0x06h)"},
        {153, 4, "device for dimming of incandescent lamps (0x04h)"},
        {153, 7, "(0x07h)"},
        {165, 0x53, "Fade time = 5Fade rate = 3(0x53h)"},
        {269, 0xFF, "MASK255(0xFFh)"},
        {269, 0x05, "0AAAAAA1 = 5(0x05h)"},
        {269, 0x00, "MASK0(0x00h)"},
        {192, 0x01, "not belonging to group, belonging to group0(0x01h)"}, // bit 7 of the standard's numbering
        {192, 0x80, "not belonging to group, belonging to group1(0x80h)"},
        {151, 0x21, "VERSION NUMBER = 33(0x21h)"},
        {264, 0xAB, "random address = 171(0xABh)"},
        {272, 0x06, "6(0x06h)"},
        // Count 0 with eight fields: only the first one is within the count.
        {144, 0x80, "1(0x80h)"},
        {144, 0x7F, "0(0x7Fh)"},
        // Kind 0, the last entry and past the table: the tail alone.
        {0, 0x12, "(0x12h)"},
        {299, 0x12, "(0x12h)"},
        {300, 0x12, "(0x12h)"},
        {4095, 0x12, "(0x12h)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        char out[120];
        memset(out, '#', sizeof out);
        describeResponse(c.index, c.byte, out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(DaliTexts, TablesAndTheResponseIndexAgree) {
    EXPECT_EQ(commandEntry(0).name, nullptr);
    EXPECT_STREQ(commandEntry(16).name, "TERMINATE");
    EXPECT_EQ(commandEntry(16 + 16).value, 272);
    EXPECT_STREQ(commandEntry(16 + 16).name, "ENABLE DEVICE TYPE");
    EXPECT_STREQ(commandEntry(47).name, "RESERVED");
    EXPECT_EQ(commandEntry(303).value, 255);
    EXPECT_EQ(commandEntry(304).name, nullptr);
    EXPECT_STREQ(opcodeName(31), "GO TO SCENE 15");
    EXPECT_STREQ(opcodeName(127), "REMOVE FROM GROUP 15");
    EXPECT_STREQ(opcodeName(191), "QUERY SCENE 15 LEVEL");
    EXPECT_STREQ(instructionName(26), "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )");
    EXPECT_STREQ(instructionName(73), "");
    // The decoder's response index is the table's value column.
    for (uint32_t b = 0x81; b <= 0xDF; b += 2)
        EXPECT_EQ(responseIndexAfter(b, 0x55), uint32_t(specialCommand(b).value)) << b;
    EXPECT_EQ(responseIndexAfter(0x05, 0x90), 0x90u);
}

namespace {

// The report rows of the installed line after a decode, header lines dropped.
std::vector<std::string> reportRows(uint32_t colours = kDefaultColours, uint32_t displayFlags = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.settingWords[kWordColours] = int32_t(colours);
    ctx.displayFlags = displayFlags;
    ctx.sampleRate = kRate;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "DALITEST");
    fakehost::reportPieces().clear();
    VkDALI d;
    d.resetArrays();
    d.beginDecode(&ctx);
    d.codes.finish();
    d.positions.finish();
    d.buildReport(&ctx, d.itemCount());
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        if (p != "<end>")
            all += p;
    std::vector<std::string> out;
    for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
        if (all.compare(at, 3, "|@0") == 0)
            out.push_back(all.substr(at, end - at));
    return out;
}

} // namespace

TEST(DaliReport, RowsOfFrames) {
    Line l;
    l.idle(5000)
        .forward16(0x05, 0x90) // QUERY STATUS to short address 2
        .idle(8000)
        .backward(0x80)
        .idle(8000)
        .forward16(0x83, 0x05) // group 1: RECALL MAX LEVEL
        .idle(8000)
        .forward16(0xFE, 0x80) // broadcast arc power
        .idle(8000)
        .forward16(0xFF, 0x00)
        .idle(8000)
        .forward16(0xA5, 0x00) // INITIALISE
        .idle(8000)
        .forward16(0x04, 0xA0) // QUERY ACTUAL LEVEL with arc power bit: arc power
        .idle(8000)
        .forward16(0x05, 0xA0) // QUERY ACTUAL LEVEL
        .idle(8000)
        .backward(0xFE)
        .idle(8000)
        .forward24(0x05, 0xFE, 0x30)
        .idle(8000)
        .forward24(0x05, 0x10, 0x30)
        .idle(8000)
        .forward24(0x05, 0x10, 0x80) // no instruction entry
        .idle(8000)
        .forward24(0xC1, 0x01, 0x07)
        .idle(8000)
        .forward24(0xC1, 0x0B, 0x07)
        .idle(8000)
        .forward24(0xC7, 0x01, 0x02)
        .idle(8000)
        .forward16(0x00, 0x80) // value at most 256: Data(h) alone
        .idle(8000);
    l.install();
    const std::vector<std::string> got = reportRows();
    // Pair codes: short 3 -> "89", group 5 -> "CD", broadcast 6 -> "EF",
    // special 13 -> "ST", response 10 -> "MN", column 4 pair 7 -> "GH"; an
    // empty cell is written as one blank.
    const std::vector<std::string> expect = {
        "|@0189898989GH|@5000,\"0590\",\"Short address\",\"2\",\"(144)QUERY STATUS\",\" \"",
        "|@01MNMNMNMNGH|@32000,\"80\",\"Response\",\" \",\"1(0x80h)\",\" \"",
        "|@01CDCDCDCDGH|@51000,\"8305\",\"Group address\",\"1\",\"(5)RECALL MAX LEVEL\",\" \"",
        "|@01EFEFEFEFGH|@78000,\"FE80\",\"Broadcast\",\"All\",\"Arc power level = 128\",\" \"",
        "|@01EFEFEFEFGH|@105000,\"FF00\",\"Broadcast\",\"All\",\"(0)OFF\",\" \"",
        "|@01STSTSTSTGH|@132000,\"A500\",\"Special command\",\" \",\"(258)INITIALISE = 0\",\" \"",
        "|@0189898989GH|@159000,\"04A0\",\"Short address\",\"2\",\"Arc power level = 160\",\" \"",
        "|@0189898989GH|@186000,\"05A0\",\"Short address\",\"2\",\"(160)QUERY ACTUAL LEVEL\",\" \"",
        "|@01MNMNMNMNGH|@213000,\"FE\",\"Response\",\" \",\"level = 254(0xFEh)\",\" \"",
        "|@0189898989GH|@232000,\"05FE30\",\"Short address\",\"2\",\"QUERY DEVICE STATUS\",\" \"",
        "|@0189898989GH|@267000,\"051030\",\"Short address\",\"2\",\"48_QUERY DEVICE STATUS = 16\",\" \"",
        "|@0189898989GH|@302000,\"051080\",\"Short address\",\"2\",\"80h\",\" \"",
        "|@01STSTSTSTGH|@337000,\"C10107\",\"Special command\",\" \",\"INITIALISE (device) = 7\",\" \"",
        "|@01STSTSTSTGH|@372000,\"C10B07\",\"Special command\",\" \",\"Reserved = 7\",\" \"",
        "|@01STSTSTSTGH|@407000,\"C70102\",\"Special command\",\" \",\"DTR1 = 1, DTR0 = 2\",\" \"",
        "|@01MNMNMNMNGH|@442000,\"80\",\" \",\" \",\" \",\" \"",
    };
    EXPECT_EQ(got, expect);
}

TEST(DaliReport, CaptureEndingBeforeTheStopBitAndPair15) {
    // The last frame's row is written when the pass ends.
    Line l;
    l.idle(5000).forward16(0xFF, 0x05).idle(3000);
    l.install(5000 + 17000 + 500);
    // Broadcast given palette index 15, whose pair the report refuses: the plain pair 7.
    const std::vector<std::string> got = reportRows((kDefaultColours & ~0xF000u) | 0xF000u);
    ASSERT_EQ(got.size(), 1u);
    // Display flag 0x200: no report at all.
    EXPECT_TRUE(reportRows(kDefaultColours, 0x200u).empty());
    EXPECT_TRUE(fakehost::reportPieces().empty());
    EXPECT_EQ(got[0], "|@01GHGHGHGHGH|@5000,\"FF05\",\"Broadcast\",\"All\",\"(5)RECALL MAX LEVEL\",\" \"");
}
