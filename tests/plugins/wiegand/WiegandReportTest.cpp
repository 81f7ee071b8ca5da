// The report of decoded encoder traffic, line by line and byte-exact: a
// valid frame, a parity error, a continuation row, an invalid pulse between
// frames, the abort and the flag that asks for no report.
#include "WiegandKit.h"
#include "plugins/wiegand/VkWiegand.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace wiegand;
using namespace wiegandtest;

namespace {

std::vector<std::string> wiegandReport(const std::string& tokens, bool abort = false, uint32_t flags = 0) {
    EXPECT_TRUE(install(tokens));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord);
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.displayFlags = flags;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "WIEGANDTEST");
    fakehost::reportPieces().clear();
    VkWiegand d;
    d.decodeRun(&ctx);
    d.codes.finish();
    d.positions.finish();
    abortWord = abort ? 1 : 0;
    d.buildReport(&ctx, d.itemCount());
    return fakehost::reportLines();
}

} // namespace

TEST(WiegandReport, Rows) {
    struct Case {
        const char* name;
        std::string tokens;
        std::vector<std::string> lines;
    };
    // The four colour pairs of the default colours (Data 0, Parity 1,
    // palette 7 and 14), then the columns.
    const std::string header = "||000000FFFFFF0000003099FF00000099CCFF000000FFFFFFFFFFFF3333E1||"
                               "Clock,D0,D1,D2,D3,D4,D5,D6,D7,Even parity,Odd parity,Information";
    const std::string plain = "|@012323232323232323676767|@";
    const Case cases[] = {
        {"a valid 26-bit frame",
         "idle:1000 card:12:3456 idle:10000",
         {header, plain + R"x(2000,"12","34","56"," "," "," "," "," ","0: OK","0: OK"," ")x"}},
        {"a failed even-parity check",
         "idle:1000 flip:12:3456:3 idle:10000",
         {header,
          R"x(|@012323232323232323896767|@2000,"32","34","56"," "," "," "," "," ","0: Error","0: OK"," ")x"}},
        {"a failed odd-parity check",
         "idle:1000 flip:12:3456:25 idle:10000",
         {header,
          R"x(|@012323232323232323678967|@2000,"12","34","56"," "," "," "," "," ","0: OK","1: Error"," ")x"}},
        // 94 data bits: eight bytes, then a row from the ninth byte's position.
        {"a continuation row",
         "idle:1000 bits:0" + std::string(88, '0') + "101101" + "1 idle:10000",
         {header, plain + R"x(2000,"00","00","00","00","00","00","00","00","0: OK"," "," ")x",
          plain + R"x(66000,"00","00","00","2D"," "," "," "," "," ","1: OK"," ")x"}},
        {"an invalid pulse between frames",
         "idle:1000 card:12:3456 idle:10000 bits:0:10:900 idle:10000 card:FF:0001 idle:10000",
         {header, plain + R"x(2000,"12","34","56"," "," "," "," "," ","0: OK","0: OK"," ")x",
          R"x(|@012323232323232323676789|@37000," "," "," "," "," "," "," "," "," "," ","unknown")x",
          plain + R"x(48910,"FF","00","01"," "," "," "," "," ","0: OK","0: OK"," ")x"}},
        // A capture that ends inside a frame: its broken frame's row, then
        // the invalid item's.
        {"a capture ending in a frame",
         "idle:1000 bits:0101010101",
         {header,
          R"x(|@012323232323232323896767|@2000,"AA","01"," "," "," "," "," "," ","0: Error"," "," ")x",
          R"x(|@012323232323232323676789|@11010," "," "," "," "," "," "," "," "," "," ","unknown")x"}},
        {"idle lines: the header alone", "idle:20000", {header}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = wiegandReport(c.tokens);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << i;
    }
}

// An abort ends the report before its pending row; display flag 0x200 makes none.
TEST(WiegandReport, AbortAndNoReportFlag) {
    const std::vector<std::string> lines = wiegandReport("idle:1000 card:12:3456 idle:10000", true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Clock,D0"), std::string::npos);
    EXPECT_TRUE(wiegandReport("idle:1000 card:12:3456 idle:10000", false, 0x200u).empty());
}
