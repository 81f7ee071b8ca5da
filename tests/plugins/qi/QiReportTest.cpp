// The report of decoded encoder traffic, line by line and byte-exact: the
// packet rows, the field rows of advanced decode (one a field, the checksum
// on the last), a reserved End Power Transfer value, a bad checksum in the
// colours of pair 3, and bit errors.
#include "QiKit.h"
#include "plugins/qi/VkQi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qi;
using namespace qitest;

namespace {

// Installs the signal, builds the context from it, then reports into the fake host. The order
// matters: the context takes its end from the installed capture, and the options go in after the
// defaults, which would clear them. The install is checked with EXPECT because ASSERT cannot leave
// a function that returns a value.
std::vector<std::string> qiReport(const std::string& tokens, uint32_t options) {
    EXPECT_TRUE(install(tokens));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initQiContext(&ctx, &abortWord);
    ctx.settingWords[kWordOptions] = int32_t(options);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "QITEST");
    // Pieces pile up over calls; without this the rows of the previous case would stand before
    // those of this one.
    fakehost::reportPieces().clear();
    VkQi d;
    EXPECT_GT(d.analysis(&ctx), 0);
    EXPECT_EQ(ctx.progress, 1000);
    return fakehost::reportLines();
}

} // namespace

TEST(QiReport, Rows) {
    // The default colours as pairs 0-2, then 14 as itself and inverted.
    const std::string header = "||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCCFFFFFF3333E13333E1FFFFFF||"
                               "Clock,Header(h),Message(h),CheckSum(h),Error";
    struct Case {
        const char* name;
        std::string tokens;
        uint32_t options;
        // A row opens with two colour digits per column, indexes into the twelve colours of the
        // header line: the checksum column has 67, or 89 for a bad checksum, which selects FFFFFF
        // and 3333E1.
        std::vector<std::string> rows;
    };
    // C8 is 11 001000, so Power Class 3 and Maximun Power 08. 83 gives Prop 1 from its top bit and
    // Count 3 from its low three; 2B is 00101 011, Window Size 05 and Window Offset 3.
    const std::string config = "idle:1000 packet:51,C8,00,83,2B,00";
    // 12 splits into major 1 and minor 2. The top bit of 87 is Ext, and the 07 left over opens the
    // device identifier.
    const std::string ident = "idle:1000 packet:71,12,34,56,87,9A,BC,DE idle:1000 packet:02,01";
    // Positions follow from 500 samples a bit: 1000 idle, 11 preamble bits and the header's start
    // bit make 1000 + 5500 + 500 = 7000. In the cut packet two bytes of 11 bits and 3000 of idle
    // come before the next packet, so its row stands at 1000 + 5500 + 11000 + 3000 + 6000 = 26500.
    const Case cases[] = {
        {"Configuration, message bytes in one cell",
         config,
         0,
         {R"x(|@01234567AB|@7000,"Configuration (51)","C8 00 83 2B 00","31"," ")x"}},
        {"Configuration, advanced: six field rows",
         config,
         kAdvancedDecode,
         {R"x(|@01234567AB|@7000,"Configuration (51)","Maximun Power (08)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Power Class (3)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Count (3)"," "," ")x", R"x(|@01234567AB|@7000," ","Prop (1)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Window Offset (3)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Window Size (05)","31"," ")x"}},
        {"Identification and End Power Transfer",
         ident,
         0,
         {R"x(|@01234567AB|@7000,"Identification (71)","12 34 56 87 9A BC DE","7E"," ")x",
          R"x(|@01234567AB|@68000,"End Power Transfer (02)","01","03"," ")x"}},
        {"Identification, advanced: continued fields joined",
         ident,
         kAdvancedDecode,
         {R"x(|@01234567AB|@7000,"Identification (71)","Minor Version (2)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Major Version (1)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Manufacturer Code (34 56)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Basic Device Identifier (07 9A BC DE)"," "," ")x",
          R"x(|@01234567AB|@7000," ","Ext (1)","7E"," ")x",
          R"x(|@01234567AB|@68000,"End Power Transfer (02)","Charge Complete (1)","03"," ")x"}},
        {"a reserved End Power Transfer value",
         "idle:1000 packet:02,09",
         kAdvancedDecode,
         {R"x(|@01234567AB|@7000,"End Power Transfer (02)","Reserved (09h)","0B"," ")x"}},
        {"a bad checksum",
         "idle:1000 packet:01,80:55",
         0,
         {R"x(|@01234589AB|@7000,"Signal Strength (01)","80","55","Err: Check Sum Error ")x"}},
        {"a start error",
         "idle:1000 pre:11 byte:01 byte:80:S byte:81 end idle:5000",
         0,
         {R"x(|@01234567AB|@7000,"Signal Strength (01)","80","81","Err: Start != 0 ")x"}},
        {"parity and stop errors",
         "idle:1000 pre:11 byte:01 byte:80:P byte:81:T end idle:5000",
         0,
         {R"x(|@01234567AB|@7000,"Signal Strength (01)","80","81","Err: Parity Error!  Stop != 1 ")x"}},
        {"a packet cut by a silence keeps its bytes",
         "idle:1000 pre:11 byte:51 byte:01 idle:3000 packet:01,80",
         0,
         {R"x(|@01234567AB|@7000,"Configuration (51)","01"," "," ")x",
          R"x(|@01234567AB|@26500,"Signal Strength (01)","80","81"," ")x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = qiReport(c.tokens, c.options);
        // Must hold before the rows are indexed; the extra line is the column header.
        ASSERT_EQ(lines.size(), c.rows.size() + 1);
        EXPECT_EQ(lines[0], header);
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(lines[i + 1], c.rows[i]) << i;
    }
}
