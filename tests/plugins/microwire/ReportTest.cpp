// The Microwire item texts and colours, the report's columns and widths, and
// the report rows over hand-made buses, through the fake host's callback.
#include "MicrowireDecode.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

namespace {

using namespace mwtest;
namespace mw = microwire;

// Checks the text side of the plug-in: item texts and colours, column titles and widths, and
// finished report rows. The first two tests call dataConv, reportColumnText and updateColumnWidths
// directly on a context with default settings. The others build a bus, let report() decode it with
// the fake host's report callback in place, and compare the collected rows with RowWant lists.
// Expected row times are taken from the bus's recorded rising clock edges, so an index into them
// is a count of clocks.
struct ConvCase {
    uint32_t code;
    int part;
    uint32_t radix;
    const char* longText;
    const char* shortText;
    int colour;
};

// Every kind in both forms, at the default colours (EWEN 4, WRITE 6, READ 3,
// EWDS 5, ERASE 10, ERAL 12, WRAL 0).
TEST(MicrowireTexts, DataConvKindsWidthsAndColours) {
    // The part sets how many bits of a value are shown: 0xCE0012F0 on the 8-bit part 0 gives F0,
    // 0xDE01BEEF on the 16-bit part 1 gives BEEF, and address 0x55 in binary has the seven digits
    // 1010101. A dummy bit of 1 takes colour 14 where a 0 takes 15.
    const ConvCase cases[] = {
        {0xDE0000A5, 0, VQ_RADIX_HEX, "Data: A5", "A5", 3},
        {0xDE01BEEF, 1, VQ_RADIX_HEX, "Data: BEEF", "BEEF", 3},
        {0xDF000055, 0, VQ_RADIX_BIN, "Address: 1010101", "A: 1010101", 3},
        {0xDF0007FF, 8, VQ_RADIX_HEX, "Address: 7FF", "A: 7FF", 3},
        {0xD0000002, 0, VQ_RADIX_HEX, "Read", "R", 3},
        {0xCE0012F0, 0, VQ_RADIX_HEX, "Data: F0", "F0", 6},
        {0xCF000012, 0, VQ_RADIX_HEX, "Address: 12", "A: 12", 6},
        {0xC0000001, 0, VQ_RADIX_HEX, "Write", "W", 6},
        {0xBF00007F, 0, VQ_RADIX_HEX, "Address: 7F", "A: 7F", 10},
        {0xB0000003, 0, VQ_RADIX_HEX, "Erase", "E", 10},
        {0xAF00005A, 0, VQ_RADIX_HEX, "Data: 5A", "5A", 0},
        {0xA0000001, 0, VQ_RADIX_HEX, "Write All", "WRAL", 0},
        {0x90000002, 0, VQ_RADIX_HEX, "Erase All", "ERAL", 12},
        {0x80000000, 0, VQ_RADIX_HEX, "Erase / Write Disable", "EWDS", 5},
        {0x70000003, 0, VQ_RADIX_HEX, "Erase / Write Enable", "EWEN", 4},
        {0x60000155, 6, VQ_RADIX_BIN, "Dummy: 01010101", "01010101", 15},
        {0x6E000003, 2, VQ_RADIX_BIN, "Dummy: 1", "1", 15},
        {0x6F000000, 0, VQ_RADIX_BIN, "Dummy: 0", "0", 15},
        {0x6F000001, 0, VQ_RADIX_BIN, "Dummy: 1", "1", 14},
        {0x50000000, 0, VQ_RADIX_HEX, "Unknown", "U", 14},
        {0x4000000D, 0, VQ_RADIX_BIN, "Uncomplete Byte: 00001101", "00001101", 14},
        {0xE0000000, 0, VQ_RADIX_HEX, "Start Bit", "S", 2},
        {0x30000000, 0, VQ_RADIX_HEX, "Settings error", "Error", 14},
    };
    for (const ConvCase& c : cases) {
        for (bool shortForm : {false, true}) {
            SCOPED_TRACE(c.longText + std::string(shortForm ? " (short)" : ""));
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            fakehost::initContext(&ctx, &abortWord);
            mw::writeDefaults(&ctx);
            ctx.settingWords[mw::kModeWord] |= int32_t(uint32_t(c.part) << mw::kPartShift);
            ctx.displayRadix = c.radix;
            // The flag shortens the whole text and not just addresses: "Erase / Write Enable"
            // becomes "EWEN", while an address still keeps "A: ".
            ctx.displayFlags = shortForm ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
            char text[64];
            ASSERT_EQ(mw::dataConv(&ctx, c.code, text, sizeof text), 1);
            EXPECT_STREQ(text, shortForm ? c.shortText : c.longText);
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.colourValid, 24u);
        }
    }
    // Idle: its name, 0, and no colours.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    mw::writeDefaults(&ctx);
    // Filled beforehand, so the comparison with "Idle" shows that the text is written even though
    // the call returns 0.
    char text[64] = "x";
    EXPECT_EQ(mw::dataConv(&ctx, 0xF0000000u, text, sizeof text), 0);
    EXPECT_STREQ(text, "Idle");
    EXPECT_EQ(ctx.colourValid, 0u);
}

TEST(MicrowireTexts, ColumnsAndWidthsOfBothLayouts) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    mw::writeDefaults(&ctx);
    char text[512];
    ASSERT_EQ(mw::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII (D0 - D7),Information");
    mw::updateColumnWidths(&ctx);
    // The width table has no entry for Clock, so entry 0 is Command and the narrow layout has 2 +
    // 8 + 2 = 12 entries against 13 titles.
    const uint32_t* w = mw::columnWidthTable();
    EXPECT_EQ(std::vector<uint32_t>(w, w + 12),
              (std::vector<uint32_t>{120, 80, 70, 70, 70, 70, 70, 70, 70, 70, 130, 130}));

    // Bit 8 of the mode word selects the sixteen data columns.
    ctx.settingWords[mw::kModeWord] |= 1 << 8;
    ASSERT_EQ(mw::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Command,Address,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,"
                       "ASCII (D0 - D15),Information");
    mw::updateColumnWidths(&ctx);
    // The pointer fetched before the update is used again, so the table has to be rewritten in
    // place. Entries 16 to 19 are D14, D15, ASCII and Information, as D0 sits at 2.
    EXPECT_EQ(std::vector<uint32_t>(w + 16, w + 20), (std::vector<uint32_t>{70, 70, 130, 130}));
    EXPECT_EQ(mw::reportColumnText(&ctx, text, 20), 0) << "no room";
}

struct RowWant {
    int64_t time;
    std::vector<std::pair<int, std::string>> cells; // column (after the clock), text; others blank
};

std::string dump(const std::vector<fakehost::ReportRow>& rows) {
    std::string s;
    for (const auto& r : rows) {
        s += std::to_string(r.time);
        for (const auto& c : r.cells)
            s += "|" + c;
        s += "\n";
    }
    return s;
}

// Decodes a bus with the report switched on and hands back the rows that reached the callback. The
// decoded items themselves are dropped.
class MicrowireReport : public ::testing::Test {
protected:
    std::vector<fakehost::ReportRow> report(const MicrowireBus& bus, int part, bool wide = false) {
        bus.install();
        // The context takes the capture's extent when it is made.
        fakehost::initContext(&run.ctx, &run.abortWord);
        mw::writeDefaults(&run.ctx);
        // Report pieces gather in storage outside the fixture, so what an earlier report left
        // there must go before decoding starts.
        fakehost::reportPieces().clear();
        // Replaces the whole mode word, with DO read on the rising edge instead of the default
        // falling one. That is why readOut() gives the dummy zero a clock of its own after the
        // address.
        run.ctx.settingWords[mw::kModeWord] = int32_t(mw::kCsActiveHigh | mw::kDiRising | mw::kDoRising |
                                                      uint32_t(part) << mw::kPartShift | (wide ? 1u << 8 : 0));
        run.ctx.reportTextCallback = fakehost::reportText;
        strcpy(run.ctx.reportName, "MWTEST");
        run.decode();
        return fakehost::takeReportRows();
    }
    void expectRows(const std::vector<fakehost::ReportRow>& rows, const std::vector<RowWant>& want, int columns) {
        ASSERT_EQ(rows.size(), want.size()) << dump(rows);
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(rows[r].time, want[r].time) << dump(rows);
            // Columns a RowWant does not name are expected empty, so text in a wrong column fails
            // as well as missing text.
            std::vector<std::string> cells(size_t(columns), "");
            for (const auto& c : want[r].cells)
                cells[size_t(c.first)] = c.second;
            EXPECT_EQ(rows[r].cells, cells);
        }
    }
    MicrowireRun run;
};

// DO stays low through the start bit, the two opcode bits and the address, then come the dummy
// zero and the words. One 8-bit word with 7 address bits takes 3 + 7 + 1 + 8 = 19 clocks.
std::string readOut(const std::vector<uint32_t>& words, int bits, int addressBits, int dummy = 0) {
    std::string dout = zeros(3 + dummy + addressBits) + "0";
    for (uint32_t w : words)
        dout += bitText(w, bits);
    return dout;
}

TEST_F(MicrowireReport, SequentialReadOverThreeRows) {
    MicrowireBus bus;
    std::vector<uint32_t> words;
    for (int i = 0; i < 20; ++i)
        words.push_back(uint32_t('A' + i));
    // A quote and a control character among the letters: the quote must come through the report
    // text unharmed, and 07 must show as a dot in the ASCII column.
    words[5] = '"';
    words[6] = 0x07;
    const std::string dout = readOut(words, 8, 7);
    bus.transaction("110" + bitText(0x10, 7) + zeros(int(dout.size()) - 10), dout);
    const auto& x = bus.rises;
    const std::vector<fakehost::ReportRow> rows = report(bus, 0);
    // The first word starts at clock 3 + 7 + 1 = 11 and a row holds eight words of 8 clocks, so
    // the second row begins at 11 + 64 and the third at 11 + 128 with the last four words.
    // Continued rows leave Command and Address blank.
    expectRows(rows,
               {{x[0], {{0, "Read"}, {1, "10"}, {2, "41"}, {3, "42"}, {4, "43"}, {5, "44"}, {6, "45"},
                        {7, "22"}, {8, "07"}, {9, "48"}, {10, "ABCDE\"\x2eH"}}},
                {x[11 + 8 * 8], {{2, "49"}, {3, "4A"}, {4, "4B"}, {5, "4C"}, {6, "4D"}, {7, "4E"}, {8, "4F"},
                                 {9, "50"}, {10, "IJKLMNOP"}}},
                {x[11 + 16 * 8], {{2, "51"}, {3, "52"}, {4, "53"}, {5, "54"}, {10, "QRST"}}}},
               12);
    // A failed ASSERT inside expectRows() ends that function alone, so rows[0] needs its own check
    // here.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].pairs[0], 2);
    EXPECT_EQ(rows[0].pairs[2], 2);
    EXPECT_EQ(rows[0].pairs[10], 7);
    EXPECT_EQ(rows[0].pairs[11], 7);
}

TEST_F(MicrowireReport, InstructionRowsAndCuts) {
    MicrowireBus bus;
    bus.transaction("110" + bitText(0x01, 7) + zeros(9), readOut({0x31}, 8, 7));           // READ 0
    bus.transaction("110" + bitText(0x02, 7) + zeros(9), readOut({0x32}, 8, 7));           // READ 5
    bus.transaction("111" + bitText(0x7F, 7));                                            // ERASE 10
    bus.transaction("101" + bitText(0x12, 7) + bitText(0x5C, 8));                          // WRITE 20
    bus.transaction("100" "01" + zeros(5) + bitText(0x5A, 8));                             // WRAL 38
    bus.transaction("100" "11" + zeros(5));                                                // EWEN 56
    // Three of seven address bits arrive, so the row has no address and says Unknown. The WRITE
    // after it has its address but four of eight data bits, and 1101 appears as 0D under
    // Information.
    bus.transaction("110" "101");                                                          // cut READ 66
    bus.transaction("101" + bitText(0x01, 7) + "1101");                                    // cut WRITE 72
    const auto& x = bus.rises;
    // Start clocks add up over the transactions: 19 for each READ, 10 for ERASE, 18 for WRITE and
    // for WRAL, 10 for EWEN and 6 for the cut READ. The last WRITE begins at 100, and its partial
    // word at 100 + 10.
    expectRows(report(bus, 0),
               {{x[0], {{0, "Read"}, {1, "01"}, {2, "31"}, {10, "1"}}},
                {x[19], {{0, "Read"}, {1, "02"}, {2, "32"}, {10, "2"}}},
                {x[38], {{0, "Erase"}, {1, "7F"}}},
                {x[48], {{0, "Write"}, {1, "12"}, {2, "5C"}, {10, "\\"}}},
                {x[66], {{0, "Write All"}, {2, "5A"}, {10, "Z"}}},
                {x[84], {{0, "Erase/Write Enable"}}},
                {x[94], {{0, "Read"}, {11, "Unknown"}}},
                // The partial word takes the open row, at its own time.
                {x[110], {{0, "Write"}, {1, "01"}, {11, "0D"}}}},
               12);
}

// Settings naming no part: the one row says so, at the range start.
TEST_F(MicrowireReport, SettingsErrorRow) {
    MicrowireBus bus;
    bus.transaction("110" + bitText(0x01, 7) + zeros(9), readOut({0x31}, 8, 7));
    // Part 40 is not in the table, so the valid READ on the bus yields no row of its own.
    expectRows(report(bus, 40), {{0, {{11, "Settings error"}}}}, 12);
}

TEST_F(MicrowireReport, SixteenBitWordsInTheWideLayout) {
    MicrowireBus bus;
    std::vector<uint32_t> words;
    for (int i = 0; i < 17; ++i)
        words.push_back(uint32_t(0x4100 + i));
    const std::string dout = readOut(words, 16, 6);
    bus.transaction("110" + bitText(0x2A, 6) + zeros(int(dout.size()) - 9), dout);
    const auto& x = bus.rises;
    std::vector<std::pair<int, std::string>> first{{0, "Read"}, {1, "2A"}};
    std::string ascii;
    char hex[8];
    for (int i = 0; i < 16; ++i) {
        snprintf(hex, sizeof hex, "%04X", 0x4100 + i);
        first.push_back({2 + i, hex});
        ascii += 'A';
        // A word gives two characters, high byte first: 0x4105 is an A and then 0x05, which the
        // loop below turns into a dot. The sixteen words end as "A." sixteen times.
        ascii += i < 2 ? '.' : char(i);
    }
    for (char& c : ascii)
        if (uint8_t(c) < 30)
            c = '.';
    first.push_back({18, ascii});
    // With 6 address bits the words start at clock 3 + 6 + 1 = 10, and sixteen words of 16 clocks
    // fill the row, so the seventeenth opens a new one at 10 + 256. ASCII is column 18 in this
    // layout.
    expectRows(report(bus, 1, true), {{x[0], first}, {x[10 + 16 * 16], {{2, "4110"}, {18, "A."}}}}, 20);
}

} // namespace
