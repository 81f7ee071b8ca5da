// What the host shows of the SMI items: DataConv as one table (full and short
// texts, radixes, the idle marker, colours), the column names into buffers of
// every size, the defaults, and the report's rows with continuation rows.
#include "engine/plugins/PluginUtil.h"
#include "plugins/smi/VkSMI.h"
#include "tests/plugins/smi/SmiTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace smi;
using namespace smitest;

namespace {

// Calls dataConv once per row on one shared context. The expected palettes follow the digits of
// the default colour word 0x00067320 read from the lowest: attention 0, select 2, read and write
// 3, address 7, data 6, attention deselect 0.
TEST(SmiText, DataConvTexts) {
    struct Case {
        const char* name;
        uint32_t code;
        uint32_t flags;
        uint32_t radix;
        const char* text;
        int palette; // -1: the idle marker, not coloured
    } const cases[] = {
        {"attention", kAttention, 0, 0, "ATTN", 0},
        {"attention, short", kAttention, kShortTexts, 0, "AT", 0},
        {"select", kSelect, 0, 0, "SEL", 2},
        {"select, short", kSelect, kShortTexts, 0, "S", 2},
        {"deselect", kDeselect, 0, 0, "DESEL", 2},
        {"deselect, short", kDeselect, kShortTexts, 0, "DS", 2},
        {"read", kRead, 0, 0, "READ", 3},
        {"read, short", kRead, kShortTexts, 0, "R", 3},
        {"write", kWrite, 0, 0, "WRITE", 3},
        {"write, short", kWrite, kShortTexts, 0, "W", 3},
        {"address", kAddress | 0xA5, 0, VQ_RADIX_HEX, "ADDR:A5", 7},
        {"address, short: the value alone", kAddress | 0xA5, kShortTexts, VQ_RADIX_HEX, "A5", 7},
        {"address in decimal", kAddress | 0xA5, 0, VQ_RADIX_DEC, "ADDR:165", 7},
        {"data", kData | 0x0F, 0, VQ_RADIX_HEX, "DATA:0F", 6},
        {"data in binary, short", kData | 0x05, kShortTexts, VQ_RADIX_BIN, "00000101", 6},
        {"data in ASCII", kData | 'A', 0, VQ_RADIX_ASCII, "DATA:'A'", 6},
        {"attention deselect", kAttentionDeselect, 0, 0, "ATTN_DESEL", 0},
        {"attention deselect, short", kAttentionDeselect, kShortTexts, 0, "AD", 0},
        {"the idle marker", kIdle, 0, 0, "UNKNOWN", -1},
        {"the idle marker, short", kIdle, kShortTexts, 0, "U", -1},
        {"a kind bit wins over bit 31", kIdle | kSelect, 0, 0, "SEL", 2},
        {"no kind", 0x00400001u, 0, 0, "", 0},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Must come after initContext and before the loop, because the palettes expected below depend
    // on the default colour word.
    writeDefaults(&ctx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.displayFlags = c.flags;
        ctx.displayRadix = c.radix;
        // A value dataConv must replace in both directions: 0 for the idle marker, 24 for the
        // other rows, including the one with no kind and an empty text.
        ctx.colourValid = 99;
        char text[64];
        // Leaves no terminator in the buffer, so the string comparison holds only if dataConv
        // writes its own, even for the empty text.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
        // The idle marker still gets the two colours of palette 0; only colourValid tells it from
        // a coloured item.
        const int palette = c.palette < 0 ? 0 : c.palette;
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(palette));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(palette));
        EXPECT_EQ(ctx.colourValid, c.palette < 0 ? 0u : 24u);
    }
    // Another colour word moves the colours; a short buffer is cut, never overrun.
    ctx.displayFlags = 0;
    // Read from the lowest digit this is A, B, C, D, E, F. Attention deselect takes the sixth
    // digit, 0xF, and data the fifth, 0xE.
    ctx.settingWords[kWordColour] = 0x00FEDCBA;
    char text[8];
    memset(text, 'x', sizeof text);
    // Size 4 leaves room for three characters and the terminator, so "ATTN_DESEL" becomes "ATT"
    // and text[4] keeps its fill.
    EXPECT_EQ(dataConv(&ctx, kAttentionDeselect, text, 4), 1);
    EXPECT_STREQ(text, "ATT");
    EXPECT_EQ(text[4], 'x');
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(0xF));
    EXPECT_EQ(dataConv(&ctx, kData | 1, text, sizeof text), 1);
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(0xE));
    // A missing context or a missing buffer gives 0, unlike a cut text, which still counts as
    // converted.
    EXPECT_EQ(dataConv(nullptr, kData, text, sizeof text), 0);
    EXPECT_EQ(dataConv(&ctx, kData, nullptr, 8), 0);
}

// The names take 60 characters and the terminator one more. Unlike dataConv, reportColumnText
// returns 0 when the text does not fit.
TEST(SmiText, ColumnNamesNeedSixtyOneBytes) {
    const char* const whole = "Clock,Sel/Desel,R/W,Addr,Data0,Data1,Data2,Data3,Information";
    ASSERT_EQ(strlen(whole), 60u);
    char text[80];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(reportColumnText(nullptr, text, 61), 1);
    EXPECT_STREQ(text, whole);
    for (int size : {60, 20, 1}) {
        SCOPED_TRACE(size);
        memset(text, 'x', sizeof text);
        EXPECT_EQ(reportColumnText(nullptr, text, size), 0);
        // Even a refused call has to leave a terminated string inside the given size; with size 1
        // that can only be the empty string.
        EXPECT_LT(strlen(text), size_t(size));
        EXPECT_EQ(text[size], 'x') << "nothing past the buffer";
    }
    EXPECT_EQ(reportColumnText(nullptr, nullptr, 61), 0);
    EXPECT_EQ(reportColumnText(nullptr, text, 0), 0);
}

TEST(SmiText, Defaults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Values other than the defaults go in first, so the zeros and channels checked below show
    // that writeDefaults overwrites them.
    ctx.settingWords[kWordRange] = 0x23;
    ctx.settingWords[kWordSpare] = 7;
    ctx.roleChannels[0] = 5;
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1u);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x00067320u);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.settingWords[kWordSpare], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

// Fixture that takes a step list through the encoder, the decoder and the report callback. The
// capture and the report pieces live in the fake host, outside the fixture, so each run has to
// replace them.
class SmiReport : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running. A temporary folder that could not be
        // made also lands here.
        if (!m_encoder.available())
            GTEST_SKIP() << "python3 is not installed";
    }
    // The report of `steps` through the host's text callback: its lines.
    std::vector<std::string> report(const std::string& steps, uint32_t flags = 0) {
        Items owed;
        std::string error;
        // EXPECT rather than ASSERT, since the fatal form cannot be used in a function that
        // returns a value. The encoder has to run before the analysis because it installs the
        // capture.
        EXPECT_TRUE(m_encoder.run(steps, &owed, &error)) << error;
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.displayFlags = flags;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SMITEST");
        // Drops the pieces of an earlier run before the analysis adds its own.
        fakehost::reportPieces().clear();
        // The analysis returns the item count, and the items are then copied out of the context's
        // result arrays.
        m_items = resultItems(m_ctx, m_decoder.analysis(&m_ctx));
        std::vector<std::string> lines;
        for (const std::string& p : fakehost::reportPieces())
            if (p != "<end>")
                lines.push_back(p);
        return lines;
    }
    // A row's time and its cells, " | " apart ("|@..." lines: codes, time, cells).
    static std::string cells(const std::string& line) {
        std::string out;
        bool first = true;
        // Starts at the first comma, so the text before it, which holds the time, is not part of
        // the result.
        size_t p = line.find(',');
        while (p != std::string::npos) {
            const size_t q = line.find(',', p + 1);
            std::string cell = line.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
            // The last cell carries the line break, which must go before the check for a closing
            // quote.
            while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n'))
                cell.pop_back();
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
                cell = cell.substr(1, cell.size() - 2);
            if (cell == " ")
                cell.clear();
            // The flag, not an empty `out`, decides on the separator, so leading blank cells keep
            // theirs: a continuation row starts with "|||05".
            out += (first ? "" : "|") + cell;
            first = false;
            p = q;
        }
        return out;
    }
    Encoder m_encoder;
    VkSMI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    Items m_items;
};

TEST_F(SmiReport, RowsWithContinuationRows) {
    const std::vector<std::string> lines =
        report("w A5 01 02 03 04 05 06\ngap 20\nr 3C 7F\ngap 20\nr 11 noattn sel=1");
    // One line of column names and four rows; the check also guards the use of lines[0].
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].find("Clock,Sel/Desel,R/W,Addr,Data0,Data1,Data2,Data3,Information"),
              std::string::npos)
        << lines[0];
    std::vector<std::string> rows;
    for (const std::string& l : lines)
        if (l.compare(0, 2, "|@") == 0)
            rows.push_back(l);
    ASSERT_EQ(rows.size(), 4u);
    // Six bytes: a row with four, a continuation row with the last two at the same time.
    const int64_t firstSelect = m_items[2].first;
    EXPECT_EQ(cells(rows[0]), "Sel|Write|A5|01|02|03|04|");
    EXPECT_EQ(cells(rows[1]), "|||05|06|||");
    const auto timeOf = [](const std::string& row) { return row.substr(0, row.find(',')); };
    EXPECT_EQ(timeOf(rows[0]), timeOf(rows[1]));
    // The time of a row must contain the position of the third decoded item.
    EXPECT_NE(timeOf(rows[0]).find(std::to_string(firstSelect)), std::string::npos) << rows[0];
    EXPECT_EQ(cells(rows[2]), "Sel|Read|3C|7F||||");
    EXPECT_EQ(cells(rows[3]), "Desel|Read|11|||||") << "a select without attention opens a row";
    EXPECT_NE(timeOf(rows[2]), timeOf(rows[3]));
}

TEST_F(SmiReport, NoReportFlagWritesNothing) {
    report("w A5 01", kNoReport);
    // Looks at the pieces themselves, because report() filters out "<end>" and would hide an end
    // marker written on its own.
    EXPECT_TRUE(fakehost::reportPieces().empty());
    EXPECT_EQ(m_items.size(), 8u) << "the decode stands";
}

} // namespace
