// What a user reads of a 3-wire decode: the item texts and colours as one
// table, and both report passes after a decode of a written line, through
// the fake host's report callback.
#include "ThreeWireTestKit.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

namespace {

using namespace threewire;
using threewiretest::Traffic;
using Cells = std::vector<std::string>;

// Checks the texts and reports a 3-wire decode gives. The table test hands single item codes to
// dataConv, while the report tests install a scripted line, decode it with Vq3WireAnalysis and
// compare the rows collected by the fake host's callback. The capture and the collected pieces are
// shared between tests, so each one installs its line before decoding and clears the pieces before
// its report. Expected times are marks of the script, counted in clock edges from the start of the
// line.
TEST(ThreeWireText, DataConvTable) {
    struct Row {
        uint32_t device, flags, radix;
        int organisation;
        uint32_t code;
        const char* text;
        int colour; // palette index; -1 no colour check
        int32_t result;
    };
    const uint32_t ee = threewiretest::eepromDevice(0), ee66 = threewiretest::eepromDevice(1);
    const uint32_t lcd1621 = kAppLcd | 1u << 14;
    // Flag 0x400 picks the short texts, and radix 3 is binary: address 0x15 is 10101, padded to
    // 010101 because the x16 chip has six address bits. The written-with-RD bit of a data code
    // stays out of the printed value. Only the idle item returns 0; a code of no known kind gives
    // an empty text but still returns 1.
    const Row rows[] = {
        {kAppLed, 0, 0, 0, kIdle, "IDLE", 15, 0},
        {kAppLed, 0, 0, 0, kUnknown, "UNKNOWN", 15, 1},
        {kAppLed, 0x400, 0, 0, kUnknown, "UNKN", 15, 1},
        {ee, 0, 0, 0, kStart, "START", 6, 1},
        {kAppLed, 0, 0, 0, kStart, "", 0, 1}, // no start bit on the driver ICs
        {ee, 0, 0, 0, 0x01200002u, "OPER.(READ): 2", 5, 1},
        {ee, 0x400, 0, 0, 0x01010003u, "ERS: 3", 5, 1},
        {ee, 0, 1, 0, 0x01400001u, "OPER.(WRITE): 1", 5, 1},
        {kAppLed, 0x400, 0, 0, 0x01400005u, "WR: 5", 5, 1},
        {kAppLed, 0, 0, 0, 0x01800005u, "OPER.(READ-MODIFY-WRITE): 5", 5, 1},
        {kAppLed, 0x400, 0, 0, 0x01800005u, "RD-MDFY-WR: 5", 5, 1},
        {kAppLed, 0, 0, 0, 0x01010004u, "OPER.(COMMAND): 4", 5, 1},
        {ee, 0, 0, 0, kSpecial + kSpecialEwds, "EWDS", 5, 1},
        {ee, 0, 0, 0, kSpecial + kSpecialEral, "ERAL", 5, 1},
        {ee, 0, 0, 0, 0x02000015u, "ADDR: 15", 4, 1},
        {ee, 0x400, 3, 1, 0x02000015u, "A: 010101", 4, 1}, // HT93LC46 x16: six address bits
        {ee66, 0, 0, 0, 0x020001C3u, "ADDR: 1C3", 4, 1},
        {kAppLed, 0, 4, 0, 0x0200007Fu, "ADDR: 7F", 4, 1}, // ASCII shows hexadecimal
        {kAppLed, 0, 0, 0, 0x04000003u, "CMD.: 003(SYS EN)", 3, 1},
        {lcd1621, 0, 0, 0, 0x0400001Cu, "CMD.: 01C(CLR WDT)", 3, 1},
        {kAppLed, 0, 0, 0, 0x040001FFu, "CMD.: 1FF", 3, 1},
        {ee, 0, 0, 0, kData + 0x41, "DATA: 41", 2, 1},
        {ee, 0, 0, 1, kData + 0xBEEF, "DATA: BEEF", 2, 1},
        {kAppLed, 0x400, 1, 0, kData + kWrittenWithRd + 9, "D: 9", 2, 1},
        {kAppLed, 0, 0, 0, 0x10000000u, "", 0, 1},
    };
    // Each row gets a fresh record, so no flag or radix carries over to the next one.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        threewiretest::bindContext(&ctx, &abortWord, r.device, threewiretest::kDriverLine, r.organisation);
        // Set after bindContext, which writes the defaults into the record.
        ctx.displayFlags = r.flags;
        ctx.displayRadix = r.radix;
        // Zeroed so that the 24 below shows that dataConv has set the colours itself.
        ctx.colourValid = 0;
        char text[96];
        EXPECT_EQ(dataConv(&ctx, r.code, text, sizeof text), r.result);
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(ctx.colourValid, 24u);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(r.colour));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(r.colour));
    }
}

// Decodes the installed capture with the report callback in place and returns the report's rows
// without the heading. A caller that wants the heading passes `lines` and finds it in lines[0].
std::vector<fakehost::ReportRow> threeWireReport(uint32_t device, uint32_t line, int organisation,
                                                 std::vector<std::string>* lines = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    threewiretest::bindContext(&ctx, &abortWord, device, line, organisation);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "THREEWIRE");
    // Pieces of an earlier report would otherwise be read as rows of this one.
    fakehost::reportPieces().clear();
    Vq3WireAnalysis d;
    // An EXPECT, because the fatal ASSERT macros of GoogleTest cannot be used in a function that
    // returns a value.
    EXPECT_GT(d.analysis(&ctx), 0);
    // The raw lines are copied before the rows are taken from the same pieces.
    if (lines)
        *lines = fakehost::reportLines();
    return fakehost::takeReportRows();
}

TEST(ThreeWireReport, DriverRowsWithRunningAddresses) {
    const Traffic t = threewiretest::line({"drv:mode=101,addr=5,nibbles=1.2.3", "drv:mode=100,cmds=003.012"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    std::vector<std::string> lines;
    const std::vector<fakehost::ReportRow> rows =
        threeWireReport(kAppLed, threewiretest::kDriverLine, 0, &lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Operation,Command,Address,Data"), std::string::npos);
    ASSERT_EQ(rows.size(), 5u);
    // The mode and the start address are sent once, so only the first row names the mode. The
    // later rows leave it blank and count the address on by one for each nibble: 05, 06, 07.
    EXPECT_EQ(rows[0].cells, (Cells{"5(WRITE)", "", "05", "1"}));
    EXPECT_EQ(rows[0].time, t.mark("e", 0)); // the mode's time
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(rows[1].cells, (Cells{"", "", "06", "2"}));
    // Three mode bits, six address bits and the first nibble take edges 0 to 12, so the second
    // nibble starts at edge 13.
    EXPECT_EQ(rows[1].time, t.mark("e", 13));
    EXPECT_EQ(rows[2].cells, (Cells{"", "", "07", "3"}));
    EXPECT_EQ(rows[3].cells, (Cells{"4(COMMAND)", "003(SYS EN)", "", ""}));
    EXPECT_EQ(rows[4].cells, (Cells{"", "012(BLINK ON)", "", ""}));
    // The write ends after 9 + 3 * 4 = 21 edges. Three mode bits and the nine bits of the first
    // command follow, which puts the second command at edge 33.
    EXPECT_EQ(rows[4].time, t.mark("e", 33));
}

TEST(ThreeWireReport, ReadModifyWriteKeepsTheReadAddress) {
    const Traffic t = threewiretest::line({"drv:mode=101,addr=9,seq=r1.w2.r3.w4"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    // The line word must include kLineRd here, since the read nibbles come on the RD channel.
    const std::vector<fakehost::ReportRow> rows =
        threeWireReport(kAppLed, threewiretest::kDriverLine | kLineRd, 0);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> addresses;
    for (const fakehost::ReportRow& r : rows)
        addresses.push_back(r.cells[2]);
    // A read and the write after it belong to one address, so it moves on only after the write: r1
    // and w2 at 09, r3 and w4 at 0A.
    EXPECT_EQ(addresses, (Cells{"09", "09", "0A", "0A"}));
    EXPECT_EQ(rows[0].cells[0], "5(READ-MODIFY-WRITE)");
}

TEST(ThreeWireReport, EepromTableX8AndX16) {
    // A read of one byte, a write of ten bytes (a ninth opens a second row),
    // an erase and EWEN.
    const Traffic t = threewiretest::line({"cs:high", "ee:op=read,addr=15,ab=7,words=41",
                                           "ee:op=write,addr=1,ab=7,words=1F.7F.30.31.32.33.34.35.36.37",
                                           "ee:op=erase,addr=2,ab=7", "ee:op=special,addr=60,ab=7"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    std::vector<std::string> lines;
    const std::vector<fakehost::ReportRow> rows =
        threeWireReport(threewiretest::eepromDevice(0), threewiretest::kEepromLine, 0, &lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7)"), std::string::npos);
    ASSERT_EQ(rows.size(), 5u);
    // The address and data are hexadecimal, and the last cell shows the byte as a character: 0x41
    // is "A".
    EXPECT_EQ(rows[0].cells, (Cells{"2(READ)", "15", "41", "", "", "", "", "", "", "", "A"}));
    EXPECT_EQ(rows[0].time, t.mark("e", 0));
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // 0x1F goes in as it is and the writer shows it as "."; 0x7F reads "." itself.
    EXPECT_EQ(rows[1].cells,
              (Cells{"1(WRITE)", "01", "1F", "7F", "30", "31", "32", "33", "34", "35", "..012345"}));
    // D0 to D7 hold eight bytes, so the ninth and tenth open a row of their own. Its instruction
    // and address stay blank, and its ASCII cell covers only these two bytes.
    EXPECT_EQ(rows[2].cells, (Cells{"", "", "36", "37", "", "", "", "", "", "", "67"}));
    // The ninth byte's mark: 17 for the read before, 10 for the write's start, instruction and
    // address bits (1 + 2 + 7), and 64 for eight bytes, 91 in all.
    EXPECT_EQ(rows[2].time, t.mark("e", 17 + 10 + 8 * 8));
    EXPECT_EQ(rows[3].cells[0], "3(ERASE)");
    // Address 0x60 is 1100000 in seven bits. Its two top bits, 11, make the special instruction
    // EWEN, and the address cell stays empty.
    EXPECT_EQ(rows[4].cells, (Cells{"EWEN", "", "", "", "", "", "", "", "", "", ""}));

    const Traffic w = threewiretest::line({"cs:high", "ee:op=write,addr=3,ab=6,wb=16,words=1234"});
    // The script ran for the first line, so a failure now is an error and no reason to skip.
    ASSERT_TRUE(w.ok);
    changescript::install(w);
    const std::vector<fakehost::ReportRow> x16 =
        threeWireReport(threewiretest::eepromDevice(0), threewiretest::kEepromLine, 1, &lines);
    EXPECT_NE(lines[0].find("Instruction,Address,D0,D1,D2,D3,D4,D5,D6,D7"), std::string::npos);
    EXPECT_EQ(lines[0].find("ASCII"), std::string::npos);
    ASSERT_EQ(x16.size(), 1u);
    // A 16-bit word fills a single cell, and the row has ten cells instead of eleven because the
    // ASCII column is gone.
    EXPECT_EQ(x16[0].cells, (Cells{"1(WRITE)", "03", "1234", "", "", "", "", "", "", ""}));
}

TEST(ThreeWireReport, NoReportFlag) {
    const Traffic t = threewiretest::line({"drv:mode=101,addr=5,nibbles=1"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    changescript::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    threewiretest::bindContext(&ctx, &abortWord, kAppLed, threewiretest::kDriverLine);
    ctx.reportTextCallback = fakehost::reportText;
    // Flag 0x200 turns the report off. The callback stays in place, so the empty result below
    // comes from the flag and not from a host that cannot report.
    ctx.displayFlags = 0x200;
    strcpy(ctx.reportName, "THREEWIRE");
    fakehost::reportPieces().clear();
    Vq3WireAnalysis d;
    // The decode itself is not affected: its five items are still counted.
    EXPECT_EQ(d.analysis(&ctx), 5);
    EXPECT_TRUE(fakehost::takeReportRows().empty());
}

} // namespace
