// The report of decoded encoder traffic, line by line and byte-exact: a
// standard frame, extended frames, idle rows on and off, a failed
// complement, a frame given up after its leader, the abort.
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nec;
using namespace nectest;

namespace {

std::vector<std::string> necReport(const std::string& tokens, uint16_t flags, bool abort = false) {
    EXPECT_TRUE(install(tokens));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord, flags);
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "NECTEST");
    fakehost::reportPieces().clear();
    VqNECAnalysis d;
    d.resetArrays();
    d.decode(&ctx);
    d.codes.finish();
    d.positions.finish();
    abortWord = abort ? 1 : 0;
    d.buildReport(&ctx, d.itemCount());
    return fakehost::reportLines();
}

} // namespace

TEST(NecReport, Rows) {
    struct Case {
        const char* name;
        std::string tokens;
        uint16_t flags;
        std::vector<std::string> lines;
    };
    const uint16_t std5 = kValid | kNoIdle;
    // The ten colour pairs of the default colours after the host's default pair.
    const std::string pairs = "||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99"
                              "000000FF99CC000000FF00FF0000FF99FFFF0000FFFFFFCC000000FFFFFF||";
    const std::string header = pairs + "Clock,Status,Address,/Address,Command,/Command,Stop,ASCII";
    const std::string extHeader = pairs + "Clock,Status,Address,Command,Stop,ASCII";
    // Per row the pair of each column (Clock first, pair k as letters 2k+2, 2k+3).
    const std::string frame0045 = R"x(|@0123456789ABEFKL|@20000,"Leader","00","FF","45","BA","Y","..E.")x";
    const Case cases[] = {
        {"a standard frame: 0x00 and the negative bytes as dots",
         "space:20000 frame:00,45",
         std5,
         {header, frame0045}},
        {"idle rows",
         "space:20000 frame:00,45 frame:12,34",
         kValid,
         {header, frame0045, R"x(|@01KLKLKLKLKLKLKL|@87980,"Idle"," "," "," "," "," "," ")x",
          R"x(|@0123456789ABEFKL|@127980,"Leader","12","ED","34","CB","Y","..4.")x",
          R"x(|@01KLKLKLKLKLKLKL|@195960,"Idle"," "," "," "," "," "," ")x"}},
        {"extended frames: both bytes of a field, a quote escaped",
         "space:20000 ext:1234,ABCD ext:0022,4142",
         std5 | kExtended,
         {extHeader, R"x(|@01234589EFKL|@20000,"Leader","1234","ABCD","Y","4...")x",
          R"x(|@01234589EFKL|@126850,"Leader","0022","4142","Y","\\\".BA")x"}},
        {"a failed complement: red on the Command colour",
         "space:20000 raw:10,EF,20,DE",
         std5,
         {header, R"x(|@0123456789IJEFKL|@20000,"Leader","10","EF","20","DE","Y",".. .")x"}},
        {"given up after the leader: no row", "low space:20000 lead mark:560 space:30000", std5, {header}},
        {"a repeat",
         "space:20000 frame:01,02 repeat mark:560 space:20000",
         std5,
         {header, R"x(|@0123456789ABEFKL|@20000,"Leader","01","FE","02","FD","Y","....")x",
          R"x(|@01CDKLKLKLKLEFKL|@127980,"Repeat"," "," "," "," ","Y"," ")x"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = necReport(c.tokens, c.flags);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(NecReport, AbortLeavesThePendingRowOut) {
    const std::vector<std::string> lines = necReport("space:20000 frame:00,45", kValid | kNoIdle, true);
    ASSERT_EQ(lines.size(), 1u); // the header only
}
