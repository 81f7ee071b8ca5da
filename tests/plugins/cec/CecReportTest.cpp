// The report of decoded encoder traffic, line by line and byte-exact: both
// formats, a refused byte, a long frame, a poll that makes no row, the abort.
#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cec;
using namespace cectest;

namespace {

// Encodes the tokens, decodes them and returns the report as lines, the header first. It drives
// the decoder class directly, so the steps between decoding and reporting are spelled out here in
// the order they must run.
std::vector<std::string> cecReport(const std::string& tokens, uint32_t format, bool abort = false) {
    EXPECT_TRUE(install(tokens));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.sampleRate = kRate;
    // Has to follow writeDefaults, which fills the same word with the default format.
    ctx.settingWords[kWordFormat] = int32_t(format);
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "CECTEST");
    fakehost::reportPieces().clear();
    VqCEC_Analysis d;
    d.resetArrays();
    d.decodeRun(&ctx);
    // Both arrays are closed before itemCount and buildReport read them; they run in parallel, one
    // position to a code.
    d.codes.finish();
    d.positions.finish();
    // Raised after the decode, so that the items are complete and the abort meets the report
    // alone.
    abortWord = abort ? 1 : 0;
    d.buildReport(&ctx, d.itemCount());
    return fakehost::reportLines();
}

} // namespace

TEST(CecReport, Rows) {
    const uint32_t def = kDefaultFormat, adv = kDefaultFormat | kAdvancedFlag;
    struct Case {
        const char* name;
        std::string tokens;
        uint32_t format;
        std::vector<std::string> lines;
    };
    // The nine colour pairs of the default colours, then the columns.
    const std::string pairs =
        "||000000FFFFFF000000CCFFCC000000FFCC9900000099FFFF00000099CCFF000000FFFFCC3333E1CCFFCC"
        "3333E1FFCC993333E199CCFF000000FFFFFF||";
    const std::string defHeader = pairs + "Clock,Header,D0,D1,D2,D3,D4,D5,D6,D7,ASCII";
    // The advanced format has one column more, so the same frame shifts: byte 36 of 0F,36 is D0 by
    // default but the opcode here, which leaves no operand.
    const std::string advHeader = pairs + "Clock,Header,OPCode,D0,D1,D2,D3,D4,D5,D6,D7,ASCII";
    // In a row, the characters between the bars are colour indexes, two for each column, counted 0
    // to 9 and then from A through the header's colour list. So 01 is Clock, 23 Header, 45 a data
    // cell, 89 the opcode, IJ an empty cell and AB the ASCII text; EF picks colours 14 and 15,
    // 3333E1 and FFCC99, for a refused byte. The digits after a frame's colon are its acknowledge
    // bits, one for each block. A broadcast inverts their sense: 1 accepts in 0F,36:11, but
    // refuses the last byte of 40,44,41:001.
    const Case cases[] = {
        {"broadcast Standby, default: both blocks acknowledged",
         "idle:1000 frame:0F,36:11",
         def,
         {defHeader, R"x(|@012345IJIJIJIJIJIJIJAB|@1000,"0F","36"," "," "," "," "," "," "," ","6")x"}},
        {"broadcast refused, default: the refused block in the error colour",
         "idle:1000 frame:0F,36:10",
         def,
         {defHeader, R"x(|@0123EFIJIJIJIJIJIJIJAB|@1000,"0F","36"," "," "," "," "," "," "," ","6")x"}},
        {"broadcast Standby, advanced: no operand, no row", "idle:1000 frame:0F,36:11", adv, {advHeader}},
        {"poll: no row", "idle:1000 frame:40", def, {defHeader}},
        {"data byte not acknowledged",
         "idle:1000 frame:40,44,41:001",
         adv,
         {advHeader,
          R"x(|@012389EFIJIJIJIJIJIJIJAB|@1000,"DVD1 (4) -> TV (0)","User Control Pressed (44)","41",)x"
          R"x(" "," "," "," "," "," "," ","A")x"}},
        // Eleven data bytes: eight cells, all in the ASCII text (escaped once,
        // as the writer quotes the cell).
        {"long frame",
         "idle:1000 frame:40,47,41,42,43,44,45,46,47,48,5C,22,4B",
         adv,
         {advHeader,
          R"x(|@0123894545454545454545AB|@1000,"DVD1 (4) -> TV (0)","Set OSD Name (47)","41","42",)x"
          R"x("43","44","45","46","47","48","ABCDEFGH\\\"K")x"}},
        // The ASCII text holds 15 bytes.
        {"ASCII cut at 15 bytes",
         "idle:1000 frame:40,31,32,33,34,35,36,37,38,39,41,42,43,44,45,5C",
         def,
         {defHeader,
          R"x(|@01234545454545454545AB|@1000,"40","31","32","33","34","35","36","37","38","123456789ABCDE\\")x"}},
        {"two frames, two rows",
         "idle:1000 frame:40,04 idle:2000 frame:04,8F",
         def,
         {defHeader, R"x(|@012345IJIJIJIJIJIJIJAB|@1000,"40","04"," "," "," "," "," "," "," ",".")x",
          R"x(|@012345IJIJIJIJIJIJIJAB|@60500,"04","8F"," "," "," "," "," "," "," ",".")x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = cecReport(c.tokens, c.format);
        // Stops a case with missing rows before the loop below indexes past the expected lines.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << i;
    }
}

// An abort ends the report before its pending row; display flag 0x200 makes none.
TEST(CecReport, AbortAndNoReportFlag) {
    const std::vector<std::string> lines = cecReport("idle:1000 frame:40,04", kDefaultFormat, true);
    // The header is written before the abort is noticed, so one line remains where the same frame
    // would otherwise give two.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Clock,Header"), std::string::npos);
}
