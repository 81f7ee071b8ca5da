// The HDQ report (normal form) after a decode of a built line, through the
// fake host's report callback.
#include "HdqLine.h"
#include "plugins/hdq/HdqAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using hdqline::Line;

// Decodes the line that a test has just built in the fake host's capture and returns the report as
// rows, with the item count and, on request, the raw text lines. A fresh context and decoder serve
// each call, so one capture can be decoded again under another option word. The sample rate is
// fixed at 10 MHz, so lines have to be built with 10 samples per microsecond.
std::vector<fakehost::ReportRow> hdqReportRows(int32_t* count, std::vector<std::string>* lines = nullptr,
                                              uint32_t option = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 10000000;
    ctx.settingWords[hdq::kWordOption] = int32_t(option);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDQTEST");
    fakehost::reportPieces().clear();
    HDQ_Analysis d;
    *count = d.analysis(&ctx);
    if (lines)
        *lines = fakehost::reportLines();
    return fakehost::takeReportRows();
}

TEST(HdqReport, OneRowPerTransactionWithErrors) {
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    const int64_t first = l.commandStart;
    l.byte(0xA6);
    // The next command begins after the 300 us of idle below, 3000 samples on from here.
    const int64_t second = l.now() + 3000;
    l.level(true, 300);
    l.command(0x0B, false);
    // Low for 100 us and high for 40 us. The address and direction were already read, so they stay
    // in the row beside the error.
    l.bit(100, 140); // data cycle too short
    l.bit(100, 200);
    l.level(true, 100);
    // A new break lets the decoder start over after the error.
    l.brk();
    const int64_t third = l.breakStart;
    // The direction bit itself fails here, so the row keeps the address but leaves direction and
    // data empty, even though a good byte follows.
    l.command(0x03, false, 1000); // R/W cycle too long
    l.byte(0x55);
    l.end();
    int32_t count = 0;
    const std::vector<fakehost::ReportRow> rows = hdqReportRows(&count);
    EXPECT_GT(count, 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"45", "Write", "A6", "", ""}));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"0B", "Read", "", "", "Data Error"}));
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"03", "", "", "", "Rd/Wr bit Error"}));
    EXPECT_EQ(rows[0].time, first);
    EXPECT_EQ(rows[1].time, second);
    EXPECT_EQ(rows[2].time, l.commandStart);
    // A row's time is the start of its address, not of the break before it.
    EXPECT_GT(rows[2].time, third);
    EXPECT_EQ(rows[1].pairs[4], 6);
    // The second pair tells the directions apart: 4 for Write, 3 for Read.
    EXPECT_EQ(rows[0].pairs[1], 4);
    EXPECT_EQ(rows[1].pairs[1], 3);
}

TEST(HdqReport, NoTransactionHeaderOnly) {
    Line l(10);
    l.level(true, 100);
    l.command(0x45, true); // no break after power-up
    l.end();
    int32_t count = 0;
    std::vector<std::string> lines;
    EXPECT_TRUE(hdqReportRows(&count, &lines).empty());
    // The command gives no items of its own without a break, and the report is just its header
    // line.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Address/Command Code"), std::string::npos);
}

// Model 4 with battery information names commands, units and Control()
// subcommands; model 5 keeps the plain form.
TEST(HdqReport, ModelFourNamesAndModelFivePlain) {
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x00, true);
    l.byte(0x05);
    l.level(true, 300);
    l.command(0x08, false);
    l.byte(0x10);
    l.end();
    int32_t count = 0;
    const uint32_t battery = hdq::kOptionBattery;
    // The model number sits from bit 1 up, so model 4 adds 8 to the battery flag.
    std::vector<fakehost::ReportRow> rows = hdqReportRows(&count, nullptr, battery | 4u << 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"(00h) Control()", "Write", "5, RESET_DATA", "", ""}));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"(08h) Voltage()", "Read", "16", "mV", ""}));
    // Same capture, other model: the byte 0x10 was 16 mV in decimal and is now plain hex 10
    // without a unit.
    rows = hdqReportRows(&count, nullptr, battery | 5u << 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"08", "Read", "10", "", ""}));
}

} // namespace
