// The M-Bus report over decoded lines: rows of each telegram in plain and
// advanced mode as one table of named reportCases (a row as its non-empty cells),
// and the item texts of DataConv.
#include "MBusLine.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mbus/MBusReport.h"
#include "plugins/mbus/VkMBus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace mbus;
using namespace mbustest;

namespace {

// Indexed by cell position after the clock, so the order must be that of the report's columns.
const char* const kShort[8] = {"F", "L", "C", "A", "CI", "UD", "CS", "Info"};

// A report row line as "<column>=<cell>" of its non-empty cells, " | " apart.
std::string rowText(const std::string& line) {
    // A row starts with "|@" and has a second "|@" before its cells. Other text, such as a header,
    // gives an empty string, which reportRows drops. For example, |@1|@2,"Short Frame"," ","5B"
    // becomes "F=Short Frame | C=5B".
    const size_t second = line.find("|@", 2);
    if (line.compare(0, 2, "|@") != 0 || second == std::string::npos)
        return "";
    std::vector<std::string> cells;
    size_t p = line.find(",\"", second);
    while (p != std::string::npos && p < line.size()) {
        const size_t start = p + 2;
        size_t end = start;
        // A quote after a backslash belongs to the cell's text. For an empty cell, line[end - 1]
        // is the opening quote, so the look back stays inside the line.
        while (end < line.size() && !(line[end] == '"' && line[end - 1] != '\\'))
            ++end;
        cells.push_back(line.substr(start, end - start));
        // Leaves p on the comma, so that the next start, p + 2, skips the comma and the opening
        // quote. Anything but a comma after the closing quote ends the row.
        p = line.compare(end, 2, "\",") == 0 ? end + 1 : std::string::npos;
    }
    std::string out;
    for (size_t c = 0; c < cells.size() && c < 8; ++c) {
        // Blank cells are skipped but still counted by c, which keeps each later cell paired with
        // its own column name.
        if (cells[c] == " " || cells[c].empty())
            continue;
        out += (out.empty() ? "" : " | ") + std::string(kShort[c]) + "=" + cells[c];
    }
    return out;
}

// Decodes whatever the last Lines::install() left in the shared capture, so callers install their
// lines first. Running it again with other settings needs no new install.
std::vector<std::string> reportRows(uint32_t mode, uint32_t rate = kBaud) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.sampleRate = kRate;
    // The mode word is assigned whole, so no mode bit from writeDefaults survives. A mode of 0 is
    // the plain report, read at the rate given in the next line.
    ctx.settingWords[kWordMode] = int32_t(mode | uint32_t(kPolarityIdleHigh) << 18);
    ctx.settingWords[kWordRate] = int32_t(rate);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "MBUSTEST");
    fakehost::reportPieces().clear();
    VkMBus d;
    d.analysis(&ctx);
    std::vector<std::string> rows;
    // Each piece is parsed alone, which relies on a report row arriving as one piece.
    for (const std::string& piece : fakehost::reportPieces()) {
        const std::string r = rowText(piece);
        if (!r.empty())
            rows.push_back(r);
    }
    return rows;
}

// One telegram list with the exact rows expected from it, in order. A row that is missing, extra
// or split elsewhere fails the case.
struct ReportCase {
    const char* name;
    uint32_t mode;
    std::vector<std::vector<uint8_t>> telegrams; // sent back to back, 20 bit times apart
    std::vector<std::string> rows;
};

// Numbers are sent low byte first: 78 56 34 12 reads as 12345678. The maker's 43 04 is 0x0443 = 1
// * 1024 + 2 * 32 + 3, the letters A, B and C. Then come generation 1, medium 7 (water), counter
// 0x55 = 85, a status of 0 and two reserved bytes.
const std::vector<uint8_t> kHeader = {0x78, 0x56, 0x34, 0x12, 0x43, 0x04, 0x01, 0x07, 0x55, 0x00, 0x00, 0x00};

// Ten records, each aimed at another path of the report. 10 27 00 00 is 0x2710 = 10000, the BCD
// bytes 45 23 01 are 12345 and shown in tenths as 1234.5, and E8 03 is 1000. In FF C1 42, C1 is
// the letter 41 with the top bit saying that another byte follows, so the text is AB. join reads
// kHeader during static initialisation, so kHeader must stay defined above.
const std::vector<uint8_t> kRecords = join({kHeader,
                                            {0x04, 0x13, 0x10, 0x27, 0x00, 0x00},
                                            {0x0C, 0x78, 0x21, 0x43, 0x65, 0x87},
                                            {0x84, 0x10, 0x13, 0x01, 0x02, 0x03, 0x04},
                                            {0x0D, 0xFD, 0x0C, 0x04, 0x41, 0x42, 0x43, 0x44},
                                            {0x02, 0xFB, 0x01, 0xE8, 0x03},
                                            {0x0B, 0x5A, 0x45, 0x23, 0x01},
                                            {0x0D, 0x7C, 0x03, 0x43, 0x42, 0x41},
                                            {0x02, 0xFF, 0xC1, 0x42, 0x11, 0x22},
                                            {0x04, 0x93, 0x3B, 0x10, 0x27, 0x00, 0x00},
                                            {0x0F, 0x01, 0x02}});

std::string hex2(uint8_t v) {
    char b[8];
    snprintf(b, sizeof b, "%02X", v);
    return b;
}
// The checksum stands just before the closing 0x16. For 10 5B FE 59 16 this gives "59".
std::string cs(const std::vector<uint8_t>& f) {
    return hex2(f[f.size() - 2]);
}
std::string block(int n, const char* rest) {
    return "Info=Block " + std::to_string(n) + ": " + rest;
}

// The frames are built on the first call, in the order written, and the table refers to them for
// its checksum cells, so they have to stay above it.
const std::vector<ReportCase>& reportCases() {
    // In advanced mode an information row closes the row of bytes it explains. Bytes that get no
    // such text stay in the row and are joined by the first byte of the next record, as in the
    // expected row "41, 42, 43, 44, 02".
    static const std::vector<uint8_t> variable = longFrame(0x08, 0x01, 0x72, kRecords);
    // The 12 header bytes and 6 record bytes give L = 3 + 18 = 0x15. In plain mode these 18 bytes
    // fill rows of 8, 8 and 2, and the checksum shares the last one.
    static const std::vector<uint8_t> plainVariable =
        longFrame(0x08, 0x01, 0x72, join({kHeader, {0x04, 0x13, 0x10, 0x27, 0x00, 0x00}}));
    // The status byte 00 selects BCD, so the second counter's 10 00 00 00 is the number 10. Read
    // as binary it would be 16.
    static const std::vector<uint8_t> fixedBcd =
        longFrame(0x08, 0x01, 0x73,
                  {0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x29, 0x06, 0x78, 0x56, 0x34, 0x12, 0x10, 0, 0, 0});
    // Status 0x17 has bits 0, 1, 2 and 4 set, and each shows up in the expected text: binary,
    // stored, power low and temporary error. The second counter, FF, is 255 and prints in litres
    // because its unit code 3E refers back to the first unit.
    static const std::vector<uint8_t> fixedBinary = longFrame(
        0x08, 0x01, 0x73, {0x78, 0x56, 0x34, 0x12, 0x02, 0x17, 0x29, 0x3E, 0x10, 0x27, 0, 0, 0xFF, 0, 0, 0});
    // With CI 51 the records follow at once, without the 12-byte header. The top bit of 93
    // announces the further byte 0B, whose text "Freeze Data" gets a row before the volume itself.
    static const std::vector<uint8_t> dataSend =
        longFrame(0x53, 0xFE, 0x51, {0x01, 0x7A, 0x05, 0x02, 0x93, 0x0B, 0x00, 0x00});
    static const std::vector<ReportCase> k = {
        {"single character and short frame, plain",
         0,
         {{0xE5}, {0x10, 0x5B, 0xFE, 0x59, 0x16}},
         {"F=Single Character", "F=Short Frame | C=REQ_UD2(5B) | A=FE | CS=59"}},
        {"control frame: C and CI names",
         0,
         {{0x68, 0x03, 0x03, 0x68, 0x40, 0xFE, 0x50, 0x8E, 0x16}},
         {"F=Control Frame | L=03 | C=SND_NKE(40) | A=FE | CI=Application reset(50) | CS=8E"}},
        {"long frame, plain: eight values a row, no information rows",
         0,
         {plainVariable},
         {"F=Long Frame | L=15 | C=RSP_UD(08) | A=01 | CI=Variable data respond(72) | UD=78, 56, 34, 12, 43, "
          "04, 01, 07",
          "UD=55, 00, 00, 00, 04, 13, 10, 27", "UD=00, 00 | CS=" + cs(plainVariable)}},
        {"variable data, advanced: header, DIF/DIFE texts, quantities, 0xFB and plain-text records",
         kModeAdvanced,
         {variable},
         {"F=Long Frame | L=" + hex2(uint8_t(3 + kRecords.size())) +
              " | C=RSP_UD(08) | A=01 | CI=Variable data respond(72) | UD=78, 56, 34, 12",
          "Info=Identification number = 12345678",
          "UD=43, 04",
          "Info=Manufr.: ABC",
          "UD=01",
          "Info=Generation = 1",
          "UD=07",
          "Info=medium: Water",
          "UD=55",
          "Info=Transmission counter = 85",
          "UD=00",
          "Info=No Error, no error",
          "UD=00, 00",
          "Info=Reserved",
          "UD=04",
          block(1, "unit 0, storage No. 0, no tariff, Instantaneous value, 32 Bit Integer"),
          "UD=13, 10, 27, 00, 00",
          "Info=Volume 10000 l",
          "UD=0C",
          block(2, "unit 0, storage No. 0, no tariff, Instantaneous value, 8 digit BCD"),
          "UD=78, 21, 43, 65, 87",
          "Info=fabrication number = 87654321",
          "UD=84",
          block(3, "Instantaneous value, 32 Bit Integer"),
          "UD=10",
          "Info=Unit 0, storage No. 0, tariff 1",
          "UD=13, 01, 02, 03, 04",
          "Info=Volume 67305985 l",
          "UD=0D",
          block(4, "unit 0, storage No. 0, no tariff, Instantaneous value, variable length"),
          "UD=FD, 0C",
          "Info=Model / Version",
          "UD=04",
          "Info=4 characters",
          "UD=41, 42, 43, 44, 02",
          block(5, "unit 0, storage No. 0, no tariff, Instantaneous value, 16 Bit Integer"),
          "UD=FB, 01, E8, 03",
          "Info=Energy 1000 MWh",
          "UD=0B",
          block(6, "unit 0, storage No. 0, no tariff, Instantaneous value, 6 digit BCD"),
          "UD=5A, 45, 23, 01",
          "Info=Flow Temperature 1234.5 °C",
          "UD=0D",
          block(7, "unit 0, storage No. 0, no tariff, Instantaneous value, variable length"),
          "UD=7C, 03",
          "Info=3 characters",
          "UD=43, 42, 41",
          "Info=CBA",
          "UD=02",
          block(8, "unit 0, storage No. 0, no tariff, Instantaneous value, 16 Bit Integer"),
          "UD=FF, C1, 42",
          "Info=AB",
          "UD=11, 22, 04",
          block(9, "unit 0, storage No. 0, no tariff, Instantaneous value, 32 Bit Integer"),
          "UD=93, 3B",
          "Info=Accumulation only if positive contributions",
          "UD=10, 27, 00, 00",
          "Info=Volume 10000 l",
          "UD=0F",
          block(10, "unit 0, storage No. 0, no tariff, Instantaneous value, Special Functions"),
          "UD=01, 02 | CS=" + cs(variable)}},
        {"fixed data, BCD counters",
         kModeAdvanced,
         {fixedBcd},
         {"F=Long Frame | L=13 | C=RSP_UD(08) | A=01 | CI=Fixed data respond(73) | UD=78, 56, 34, 12",
          "Info=Identification number = 12345678", "UD=01", "Info=Transmission counter = 1", "UD=00",
          "Info=Counters coded BCD, actual values, no error", "UD=29, 06",
          "Info=medium: other, unit1: l, unit2: 10KWh", "UD=78, 56, 34, 12", "Info=Counter 1 = 12345678 l",
          "UD=10, 00, 00, 00", "Info=Counter 2 = 10 10KWh", "CS=" + cs(fixedBcd)}},
        {"fixed data, binary counters stored, unit 2 same as unit 1",
         kModeAdvanced,
         {fixedBinary},
         {"F=Long Frame | L=13 | C=RSP_UD(08) | A=01 | CI=Fixed data respond(73) | UD=78, 56, 34, 12",
          "Info=Identification number = 12345678", "UD=02", "Info=Transmission counter = 2", "UD=17",
          "Info=Counters coded signed binary, stored at fixed data, Power low, Temporary error", "UD=29, 3E",
          "Info=medium: other, unit1: l, unit2: same but historic", "UD=10, 27, 00, 00",
          "Info=Counter 1 = 10000 l", "UD=FF, 00, 00, 00", "Info=Counter 2 = 255 l",
          "CS=" + cs(fixedBinary)}},
        {"reset, error and data-send telegrams from the master",
         kModeAdvanced,
         {longFrame(0x53, 0xFE, 0x50, {0x11}), longFrame(0x53, 0xFE, 0x50, {0x00}),
          longFrame(0x08, 0x01, 0x70, {0x03}), dataSend},
         {"F=Long Frame | L=04 | C=SND_UD(53) | A=FE | CI=Application reset(50) | UD=11",
          "Info=Reset telegram: User data, subtelegram No.: 1",
          "CS=" + cs(longFrame(0x53, 0xFE, 0x50, {0x11})),
          "F=Long Frame | L=04 | C=SND_UD(53) | A=FE | CI=Application reset(50) | UD=00",
          "Info=Reset telegram: All, subtelegram No.: all",
          "CS=" + cs(longFrame(0x53, 0xFE, 0x50, {0x00})),
          "F=Long Frame | L=04 | C=RSP_UD(08) | A=01 | CI=Application errors(70) | UD=03",
          "Info=Too many records",
          "CS=" + cs(longFrame(0x08, 0x01, 0x70, {0x03})),
          "F=Long Frame | L=0B | C=SND_UD(53) | A=FE | CI=Data send(51) | UD=01",
          block(1, "unit 0, storage No. 0, no tariff, Instantaneous value, 8 Bit Integer"),
          "UD=7A, 05",
          "Info=Primary address 5",
          "UD=02",
          block(2, "unit 0, storage No. 0, no tariff, Instantaneous value, 16 Bit Integer"),
          "UD=93, 0B",
          "Info=Freeze Data",
          "UD=00, 00",
          "Info=Volume 0 l",
          "CS=" + cs(dataSend)}},
        {"unknown characters get rows of their own",
         0,
         {{0x33, 0x10, 0x5B, 0xFE, 0x59, 0x16, 0x44}},
         {"UD=33", "F=Short Frame | C=REQ_UD2(5B) | A=FE | CS=59", "UD=44"}},
    };
    return k;
}

} // namespace

TEST(MBusReport, RowsOfEachTelegramInPlainAndAdvancedMode) {
    for (const ReportCase& c : reportCases()) {
        Lines lines;
        lines.idle(0, 1);
        // Some idle time ahead of the first start bit, so that its falling edge stands clear of
        // the capture's beginning.
        lines.gap(0, 5);
        for (const auto& t : c.telegrams) {
            lines.bytes(0, t);
            // At 8 data bits without parity a character takes 10 bit times, so the pause is two
            // characters long. Inside a telegram the characters follow without a pause.
            lines.gap(0, 20);
        }
        lines.install();
        EXPECT_EQ(reportRows(c.mode), c.rows) << c.name;
    }
}

// An idle gap inside a frame writes the row in progress early; a setting
// that leaves no bit period is said in the report.
TEST(MBusReport, GapSplitsARowAndSettingsErrorIsReported) {
    Lines lines;
    lines.idle(0, 1);
    lines.gap(0, 5);
    lines.bytes(0, {0x10, 0x5B, 0xFE});
    // Three idle bit times are enough to end the row, but not the frame: 59 is still taken as the
    // checksum of 5B and FE and lands in its own column.
    lines.gap(0, 3);
    lines.bytes(0, {0x59, 0x16});
    lines.install();
    EXPECT_EQ(reportRows(0), (std::vector<std::string>{"F=Short Frame | C=REQ_UD2(5B) | A=FE", "CS=59"}));
    // The lines drawn above are still installed. A rate of 0 yields no bit period, so the one row
    // expected is the message. The comparison with rfind at position 0 is a prefix test and leaves
    // the rest of the wording free.
    const std::vector<std::string> rows = reportRows(0, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rfind("Info=Settings error", 0), 0u) << rows[0];
}

TEST(MBusReport, PlainNumbersDropTrailingZeros) {
    // The zeros of a whole number must survive; the ones to drop are those after the decimal
    // point, as in 0.001000.
    EXPECT_EQ(plainNumber(10000), "10000");
    EXPECT_EQ(plainNumber(1234.5), "1234.5");
    EXPECT_EQ(plainNumber(0.001), "0.001");
    EXPECT_EQ(plainNumber(0), "0");
    // Whole values past 32 bits and below zero, and fractions "%f" rounds away.
    EXPECT_EQ(plainNumber(99999999 * 1e6), "99999999000000");
    EXPECT_EQ(plainNumber(1e16), "10000000000000000");
    EXPECT_EQ(plainNumber(-3), "-3");
    EXPECT_EQ(plainNumber(-2.5), "-2.5");
    // Six decimals turn this into 0.000000, which must shrink to a bare "0" without a point.
    EXPECT_EQ(plainNumber(1e-7), "0");
    EXPECT_EQ(plainNumber(0.1), "0.1");
}

TEST(MBusDataConv, PrefixesSuffixesErrorMarkAndShortForm) {
    // Hides the namespace's ReportCase inside this test. In code, the low byte is the character
    // and bits 20 to 23 pick the prefix: 0x00B00003 has B there and 03 below, hence "L: 03h". With
    // 0 in those bits the value stands without a prefix.
    struct ReportCase {
        uint32_t code;
        // As the rows show, 0 gives hex with an "h", 3 gives binary with a "b", and 1 gives
        // decimal followed by a space.
        uint32_t radix;
        // Drops the prefix and the ", E" mark from the text. The colour still shows the error:
        // both forms of the checksum row expect palette 6.
        bool shortForm;
        const char* text;
        int32_t result;
        // A value of -1 stands for a code that gets no colour.
        int palette; // colour word 0x06543210: slot i is palette i
    } const k[] = {
        {kIdle, 0, false, "UNKNOWN", 0, -1},
        {0x00F00000u | 0xE5, 0, false, "UNKNOWN", 0, -1}, // no line
        {kMasterLine | 0x00F000E5u, 0, false, "S: E5h", 1, 0},
        {kSlaveLine | 0x00500016u, 0, false, "Stop: 16h", 1, 0},
        {kMasterLine | 0x04600059u, 0, false, "CS: 59h, E", 1, 6},
        {kMasterLine | 0x04600059u, 0, true, "59h", 1, 6},
        {kMasterLine | kParityError | 0x007E2010u, 0, false, "D: 10h, E", 1, 5},
        {kMasterLine | 0x00800072u, 3, false, "CI: 01110010b", 1, 4},
        {kMasterLine | 0x00900001u, 1, false, "A: 1 ", 1, 3},
        {kMasterLine | 0x00A00008u, 0, false, "C: 08h", 1, 2},
        {kMasterLine | 0x00B00003u, 0, false, "L: 03h", 1, 1},
        {kMasterLine | 0x00000033u, 0, false, "33h", 1, 5},
    };
    for (const ReportCase& c : k) {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        // Provides the colour word that the palette numbers rely on, so it comes before the
        // conversion.
        writeDefaults(&ctx);
        ctx.displayRadix = c.radix;
        ctx.displayFlags = c.shortForm ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        char text[64];
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result) << c.text;
        // Checked for a result of 0 as well: an unknown code must still leave terminated text in
        // the buffer.
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.colourValid, c.palette < 0 ? 0u : 24u) << c.text;
        // Without a palette there is no colour to compare, and -1 must not reach the colour
        // lookups.
        if (c.palette >= 0) {
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette)) << c.text;
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette)) << c.text;
        }
    }
}
