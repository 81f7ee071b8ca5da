// The UART item texts, report columns and report: rows built from hand-made
// item lists of one or two directions, read back from the report callback.
#include "plugins/uart/VkUart.h"

#include "engine/plugins/PluginUtil.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uart;

namespace {

// One report row taken apart again. The two lists run side by side: index 0 is State, 1 to 16 the
// data bytes of a 16-byte row, 17 the ASCII text and 18 the information. The clock stands apart in
// `time`, so a row has one cell fewer than the header has names.
struct Row {
    std::vector<int> pairs; // colour pair of each column
    int64_t time = 0;
    std::vector<std::string> cells;
};

// The colour digits go on past F, and two neighbouring digits stand for one pair, which the
// halving folds together: '8' gives (8 - 2) / 2 = 3, 'C' gives (12 - 2) / 2 = 5 and 'K' gives (20
// - 2) / 2 = 9.
int pairOf(char c) {
    const int index = c <= '9' ? c - '0' : c - 'A' + 10;
    return (index - 2) / 2;
}

// Parses the pieces the report callback gathered, in their order. A row reads as "|@", its colour
// digits, "|@", the time, then a comma and a quoted text for each cell.
std::vector<Row> reportRows() {
    std::vector<Row> out;
    for (const std::string& s : fakehost::reportPieces()) {
        // The header begins with "||" and so is passed over here.
        if (s.rfind("|@", 0) != 0)
            continue;
        Row r;
        const size_t second = s.find("|@", 2);
        // One digit of each two is enough to tell the pair. The digits at 2 and 3 are left out,
        // which makes pairs[0] the colour of cells[0], the State column.
        for (size_t i = 4; i + 1 < second; i += 2)
            r.pairs.push_back(pairOf(s[i]));
        size_t p = second + 2;
        const size_t comma = s.find(',', p);
        r.time = std::stoll(s.substr(p, comma - p));
        p = comma;
        // p stands on the comma before a cell at each turn; anything else there ends the row.
        while (p < s.size() && s[p] == ',') {
            std::string cell;
            for (p += 2; p < s.size() && s[p] != '"'; ++p) {
                // The backslash is dropped and the character after it taken as it stands, so an
                // escaped quote does not end the cell.
                if (s[p] == '\\')
                    ++p;
                cell += s[p];
            }
            ++p;
            // A cell of a single blank counts as empty, which lets the tests compare unused
            // columns with "".
            r.cells.push_back(cell == " " ? std::string() : cell);
        }
        out.push_back(r);
    }
    return out;
}

// Three different values, so that a mixed-up colour shows in the pairs.
constexpr uint32_t kTxColour = 3, kRxColour = 5, kPatternColour = 9;

class UartReportTest : public ::testing::Test {
protected:
    // Some tests call this again for each case. It therefore has to empty the item lists itself,
    // or the items of one case would run on into the next.
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.reportTextCallback = fakehost::reportText;
        // Four bits a colour, Tx lowest: 3 | 5 << 4 | 9 << 8 gives 0x953 in the low bits.
        ctx.settingWords[kColourWord] =
            int32_t(0x01000000u | kTxColour | kRxColour << 4 | kPatternColour << 8);
        ctx.settingWords[kOptionWord] = 0x0A0D; // patterns CR, LF; no wrap on idle
        fakehost::reportPieces().clear();
        for (int d = 0; d < 2; ++d) {
            dec.codes[d].reset();
            dec.positions[d].reset();
            dec.codes[d].append(kIdle); // the first item, skipped by the report
            dec.positions[d].append(0);
        }
    }
    // Data items of direction d, one every 10 samples from `at`.
    void bytes(int d, int64_t at, const std::vector<uint32_t>& values, int dataBits = 8, bool error = false) {
        for (uint32_t v : values) {
            dec.codes[d].append(dataCode(dataBits, v, error));
            dec.positions[d].append(at);
            at += 10;
        }
    }
    void idle(int d, int64_t at, uint32_t kind = kIdle) {
        dec.codes[d].append(kind);
        dec.positions[d].append(at);
    }
    // Builds the report from the items appended so far. The default parameters read as "9600bps,
    // N-8-1"; the third is the data bits, the fourth the parity and the fifth the stop bits.
    std::vector<Row> report(UartFrameParams used = {9600, 1, 8, 0, 1, 0, 0}) {
        // The pieces are shared by all tests and calls, so a second report in one test would
        // otherwise return the first one's rows as well.
        fakehost::reportPieces().clear();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(dec.buildReport(&ctx, &used));
        return reportRows();
    }
    // The first n data cells, past the State cell. n must stay below the number of cells in the
    // row.
    static std::vector<std::string> data(const Row& r, int n) {
        return std::vector<std::string>(r.cells.begin() + 1, r.cells.begin() + 1 + n);
    }

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkUart dec;
};

TEST_F(UartReportTest, TwoBytePatternBreaksRowsAndColoursTheLeadingPattern) {
    ctx.settingsFlags = kFlagPatternWrap | kFlagSecondPattern;
    bytes(0, 100, {0x41, 0x42, 0x0D, 0x0A, 0x43});
    const auto rows = report();
    ASSERT_EQ(rows.size(), 2u);
    // The header: Clock, State, D0..D15, ASCII, Information.
    const std::string& header = fakehost::reportPieces().front();
    EXPECT_NE(header.find("||Clock,State,D0,D1,"), std::string::npos) << header;
    EXPECT_NE(header.find(",D15,ASCII,Information"), std::string::npos) << header;

    const Row& a = rows[0];
    // State, 16 data bytes, ASCII and Information: 1 + 16 + 1 + 1.
    ASSERT_EQ(a.cells.size(), 19u);
    EXPECT_EQ(a.time, 100);
    EXPECT_EQ(a.cells[0], "Tx");
    EXPECT_EQ(data(a, 3), (std::vector<std::string>{"41", "42", ""}));
    EXPECT_EQ(a.cells[17], "AB");
    EXPECT_EQ(a.cells[18], "Baud rate: 9600bps, N-8-1");
    EXPECT_EQ(a.pairs[1], int(kTxColour));

    // CR LF stay and begin the next row, which the run's end writes whole:
    // the pattern coloured, and the CR LF exception only for pattern flushes.
    const Row& b = rows[1];
    // A row takes the time of its first byte: the CR is the third item, 100 + 2 * 10.
    EXPECT_EQ(b.time, 120);
    EXPECT_EQ(data(b, 4), (std::vector<std::string>{"0D", "0A", "43", ""}));
    EXPECT_EQ(b.cells[17], "..C");
    // The baud rate text stands on the first row only.
    EXPECT_EQ(b.cells[18], "");
    EXPECT_EQ(b.pairs[0], int(kTxColour));
    EXPECT_EQ(b.pairs[1], int(kPatternColour));
    EXPECT_EQ(b.pairs[2], int(kPatternColour));
    EXPECT_EQ(b.pairs[3], int(kTxColour));
}

TEST_F(UartReportTest, PatternFlushDropsALeadingCrLfFromTheAscii) {
    ctx.settingsFlags = kFlagPatternWrap | kFlagSecondPattern;
    bytes(0, 0, {0x0D, 0x0A, 0x44, 0x0D, 0x0A});
    const auto rows = report();
    ASSERT_EQ(rows.size(), 2u);
    // The second pair flushes the first three bytes; the row starts with CR LF,
    // which leave the ASCII text, and its leading pattern is coloured.
    EXPECT_EQ(data(rows[0], 4), (std::vector<std::string>{"0D", "0A", "44", ""}));
    // Compare "..C" in the test above, where the run's end wrote the row and the leading CR LF
    // stayed in the text.
    EXPECT_EQ(rows[0].cells[17], "D");
    EXPECT_EQ(rows[0].pairs[1], int(kPatternColour));
    EXPECT_EQ(rows[0].pairs[2], int(kPatternColour));
    // The pair left over is written by the run's end: no more bytes than the
    // pattern, so no pattern colour, and its ASCII text keeps them.
    EXPECT_EQ(data(rows[1], 3), (std::vector<std::string>{"0D", "0A", ""}));
    EXPECT_EQ(rows[1].cells[17], "..");
    EXPECT_EQ(rows[1].pairs[1], int(kTxColour));
}

struct FullRowCase {
    const char* name;
    uint16_t flags;
    uint32_t optionWord;
    // Also picks the row size: more than 17 bytes switches the case to 32-byte rows.
    int count;
    std::vector<size_t> rowLengths;
};

TEST_F(UartReportTest, FullRowsAreWrittenAtTheirSize) {
    const FullRowCase cases[] = {
        {"no pattern: one row when the 16th byte arrives", 0, 0, 16, {16}},
        {"a pattern that never matches: written at 17 bytes", kFlagPatternWrap, 0xEE, 17, {16, 1}},
        {"32-byte rows", 0, 0, 40, {32, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ctx.settingsFlags = c.flags;
        ctx.settingWords[kOptionWord] = int32_t(c.optionWord);
        if (c.count > 17)
            ctx.settingWords[kRangeWord] = int32_t(kReport32);
        std::vector<uint32_t> values;
        // The values are the digits '0' to '9' over and over. Each is one printable character, so
        // the ASCII text is as long as the row has bytes, and none equals the 0xEE pattern.
        for (int i = 0; i < c.count; ++i)
            values.push_back(uint32_t(0x30 + i % 10));
        bytes(0, 0, values);
        const auto rows = report();
        ASSERT_EQ(rows.size(), c.rowLengths.size());
        const int rowSize = c.count > 17 ? 32 : 16;
        for (size_t r = 0; r < rows.size(); ++r) {
            int filled = 0;
            for (int j = 1; j <= rowSize; ++j)
                filled += rows[r].cells[size_t(j)].empty() ? 0 : 1;
            EXPECT_EQ(size_t(filled), c.rowLengths[r]) << r;
            // The ASCII cell follows the last data column: index 17 for 16-byte rows, 33 for
            // 32-byte ones.
            EXPECT_EQ(rows[r].cells[size_t(rowSize) + 1].size(), c.rowLengths[r]) << r;
        }
    }
}

TEST_F(UartReportTest, AsciiOnlyWinsOverTheRowSize) {
    // Both bits are set on purpose: with ASCII only, the 32 data columns must not appear.
    ctx.settingWords[kRangeWord] = int32_t(kAsciiOnly | kReport32);
    bytes(0, 0, {'H', 'i', 0x07});
    const auto rows = report();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].cells.size(), 3u);
    EXPECT_EQ(rows[0].cells[0], "Tx");
    // 0x07 has no printable form and shows as a dot.
    EXPECT_EQ(rows[0].cells[1], "Hi.");
    EXPECT_EQ(rows[0].cells[2], "Baud rate: 9600bps, N-8-1");
    char text[256];
    ASSERT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,State,ASCII,Information");
}

TEST_F(UartReportTest, TwoDirectionsInTimeOrderOrOneAfterTheOther) {
    // Tx bytes at 100 and 300, Rx at 200 and 400, each run ended by an idle.
    auto build = [&] {
        // Starts from empty lists and a fresh option word, so the bits a part of this test adds
        // with |= do not reach the next part.
        SetUp();
        ctx.settingsFlags = kFlagTwoDirections;
        bytes(0, 100, {0x31});
        idle(0, 150);
        bytes(0, 300, {0x32});
        bytes(1, 200, {0x61});
        // A break start has to end the Rx run just as the plain idle ends the Tx run.
        idle(1, 250, kBreakStart);
        bytes(1, 400, {0x62});
    };
    build();
    ctx.settingWords[kOptionWord] |= int32_t(kIdleBreakWrap);
    auto rows = report();
    ASSERT_EQ(rows.size(), 4u);
    // The rows must follow the byte times 100, 200, 300 and 400, although all Tx items were
    // appended before the Rx ones.
    const char* const order[][2] = {{"Tx", "1"}, {"Rx", "a"}, {"Tx", "2"}, {"Rx", "b"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].cells[0], order[i][0]) << i;
        EXPECT_EQ(rows[i].cells[17], order[i][1]) << i;
        EXPECT_EQ(rows[i].pairs[0], rows[i].cells[0] == "Tx" ? int(kTxColour) : int(kRxColour)) << i;
    }

    // Without wrap on idle each direction is one run: Tx first.
    build();
    rows = report();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "Tx");
    EXPECT_EQ(rows[0].cells[17], "12");
    EXPECT_EQ(rows[1].cells[0], "Rx");
    EXPECT_EQ(rows[1].cells[17], "ab");

    // Rx shown: role 0 is named Rx and takes the Rx colour.
    build();
    ctx.settingWords[kOptionWord] |= int32_t(kShownIsRx);
    rows = report();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "Rx");
    EXPECT_EQ(rows[0].pairs[0], int(kRxColour));
    EXPECT_EQ(rows[1].cells[0], "Tx");
}

TEST_F(UartReportTest, WideValuesAndParityErrors) {
    bytes(0, 0, {0x1FF}, 9);
    bytes(0, 100, {0x41}, 8, true);
    // The information text comes from these parameters and not from the items: it says 9 data bits
    // although the second byte has 8.
    const auto rows = report({9600, 1, 9, 1, 1, 0, 0});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(data(rows[0], 2), (std::vector<std::string>{"1FF", "41*"}));
    EXPECT_EQ(rows[0].cells[17], "A"); // the 9-bit value adds nothing
    EXPECT_EQ(rows[0].cells[18], "Baud rate: 9600bps, O-9-1");
}

// A value's text is made once a pass: an error mark or another width must not
// carry over to the next cell of that value.
TEST_F(UartReportTest, RepeatedValuesKeepTheirOwnWidthAndErrorMark) {
    const struct {
        uint32_t radix;
        // Expected cells for 8 bits, 8 with an error, 4, 8 again and 4 with an error. Hex and
        // binary are padded to the item's width (5 is "05" at 8 bits, "5" at 4), decimal is not.
        std::vector<std::string> cells;
    } cases[] = {
        {VQ_RADIX_HEX, {"05", "05*", "5", "05", "5*"}},
        {VQ_RADIX_BIN, {"00000101", "00000101*", "0101", "00000101", "0101*"}},
        {VQ_RADIX_DEC, {"5", "5*", "5", "5", "5*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radix);
        SetUp();
        ctx.displayRadix = c.radix;
        bytes(0, 0, {0x05});
        bytes(0, 10, {0x05}, 8, true);
        bytes(0, 20, {0x05}, 4);
        bytes(0, 30, {0x05});
        bytes(0, 40, {0x05}, 4, true);
        const auto rows = report();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(data(rows[0], 5), c.cells);
    }
}

TEST_F(UartReportTest, NoReportSinkLeavesTheItemsAlone) {
    ctx.reportTextCallback = nullptr;
    ctx.reportName[0] = 0;
    bytes(0, 0, {0x41});
    // With neither a callback nor a report name there is nothing to write. That counts as success,
    // and the parameters may then be null.
    EXPECT_TRUE(dec.buildReport(&ctx, nullptr));
    EXPECT_TRUE(fakehost::reportPieces().empty());
    // The idle from the set-up and the one byte.
    EXPECT_EQ(dec.codes[0].count(), 2);
}

// A fraction of the baud rate is cut off, not rounded: 115200.9 gives 115200. One value out of
// range replaces the whole text: a rate of 0 with parity 1 gives "N-8-1", not "O-8-1".
TEST(UartTexts, FormatTextFallsBackOutsideItsRanges) {
    const struct {
        UartFrameParams p;
        const char* text;
    } cases[] = {
        {{115200.9, 1, 8, 2, 1, 0, 0}, "Baud rate: 115200bps, E-8-1"},
        {{9600, 1, 8, 0, 2.5, 0, 0}, "Baud rate: 9600bps, N-8-2.5"},
        {{300, 0, 7, 3, 1.5, 0, 0}, "Baud rate: 300bps, M-7-1.5"},
        {{1200, 0, 5, 4, 2, 0, 0}, "Baud rate: 1200bps, S-5-2"},
        {{0, 1, 8, 1, 1, 0, 0}, "Baud rate: 9600bps, N-8-1"},
        {{1e300, 1, 8, 1, 1, 0, 0}, "Baud rate: 9600bps, N-8-1"},
        {{9600, 1, 0, 0, 1, 0, 0}, "Baud rate: 9600bps, N-8-1"},
        {{9600, 1, 8, 7, 1, 0, 0}, "Baud rate: 9600bps, N-8-1"},
        {{9600, 1, 8, 0, 0, 0, 0}, "Baud rate: 9600bps, N-8-1"},
    };
    for (const auto& c : cases) {
        char text[64];
        formatText(&c.p, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(UartTexts, DataConvTextsColoursAndResults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[kColourWord] = int32_t(kTxColour | kRxColour << 4);
    ctx.displayRadix = VQ_RADIX_HEX;
    const struct {
        uint32_t code;
        const char* text;
        // 0 for the three idle kinds, which still get a text, and 1 for the rest, even for the
        // last code, which gets none.
        int32_t result;
    } cases[] = {
        {kStart, "S", 1},
        {parityCode(1, false), "1", 1},
        {parityCode(0, true), "0", 1},
        {kStop, "P", 1},
        {dataCode(8, 0x41, false), "41", 1},
        {dataCode(8, 0x41, true), "41*", 1},
        {dataCode(9, 0x1FF, false), "1FF", 1},
        {dataCode(5, 0x3F, false), "1F", 1}, // masked to its data bits
        {dataCode(16, 0xBEEF, false), "BEEF", 1},
        {dataCode(8, 0x41, false) | 1u << 29, "41", 1},
        {kIdle, "IDLE", 0},
        {kShortIdle, "IDLE", 0},
        {kBreakStart, "IDLE", 0},
        {0x20000000u, "unchanged", 1},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that a call which writes no text can be told from one that does.
        // Bit 29 alone leaves the buffer as it was, while on top of a data code it changes
        // nothing.
        char text[32] = "unchanged";
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result) << std::hex << c.code;
        EXPECT_STREQ(text, c.text) << std::hex << c.code;
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(int(kTxColour)));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(int(kTxColour)));
        EXPECT_EQ(ctx.colourValid, 0u);
    }
    // Rx shown: every item takes the Rx colour.
    ctx.settingWords[kOptionWord] = int32_t(kShownIsRx);
    char text[32];
    dataConv(&ctx, kStart, text, sizeof text);
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(int(kRxColour)));
    // ASCII radix: the character's name.
    ctx.displayRadix = VQ_RADIX_ASCII;
    dataConv(&ctx, dataCode(8, 0x41, false), text, sizeof text);
    EXPECT_STREQ(text, "'A'");
}

TEST(UartTexts, ColumnSetsAndTheLiveWidthTable) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    char text[512];
    ASSERT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,State,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information");

    const struct {
        uint32_t word1;
        // The widths with the 0 that closes the table: 19 of them for the 20 column names of a
        // 16-byte report.
        std::vector<uint32_t> widths;
    } sets[] = {
        {0,
         [] {
             std::vector<uint32_t> w{65};
             w.insert(w.end(), 16, 35);
             w.insert(w.end(), {150, 220, 0});
             return w;
         }()},
        {kReport32,
         [] {
             std::vector<uint32_t> w{65};
             w.insert(w.end(), 32, 35);
             w.insert(w.end(), {150, 220, 0});
             return w;
         }()},
        {kAsciiOnly | kReport32, {65, 350, 150, 0}},
    };
    for (const auto& s : sets) {
        ctx.settingWords[kRangeWord] = int32_t(s.word1);
        // The table is rewritten by this call and not by the change of the setting, so it has to
        // come before the read.
        updateColumnWidths(&ctx);
        const uint32_t* live = columnWidthTable();
        // The closing 0 is compared too. Going from 32 bytes to ASCII only, a table that was not
        // closed again would still hold 35 at index 3.
        EXPECT_EQ(std::vector<uint32_t>(live, live + s.widths.size()), s.widths) << std::hex << s.word1;
    }
    ctx.settingWords[kRangeWord] = int32_t(kReport32);
    ASSERT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_NE(std::string(text).find(",D31,ASCII,Information"), std::string::npos);
}

} // namespace
