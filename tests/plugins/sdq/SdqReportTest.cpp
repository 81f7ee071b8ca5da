// The SDQ report in both forms after a decode of a written line, through the
// fake host's report callback: cells, row times and colour pairs.
#include "SdqTestKit.h"

namespace {

using sdqtest::Traffic;
using Cells = std::vector<std::string>;
constexpr int64_t kSdqReportRate = 100000000;

std::vector<fakehost::ReportRow> sdqReport(uint32_t mode, std::vector<std::string>* lines = nullptr,
                                           uint32_t displayFlags = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    sdqtest::initSdqContext(&ctx, &abortWord, kSdqReportRate, mode);
    ctx.displayFlags = displayFlags;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "SDQTEST");
    fakehost::reportPieces().clear();
    VkSDQ d;
    EXPECT_GT(d.analysis(&ctx), 0);
    if (lines)
        *lines = fakehost::reportLines();
    return fakehost::takeReportRows();
}

TEST(SdqReport, TransactionTable) {
    // One byte (closed by the next reset's fall), three bytes, twelve bytes.
    const Traffic t = sdqtest::line(kSdqReportRate, {"high:100", "reset", "tx:CC", "high:100", "reset",
                                                     "tx:33,12,8C", "high:1000", "reset",
                                                     "tx:F0,01,02,03,04,05,06,07,08,09,0A,5E", "high:1000"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    sdqtest::install(t);
    std::vector<std::string> lines;
    const std::vector<fakehost::ReportRow> rows = sdqReport(0, &lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Clock"), std::string::npos);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (Cells{"CC ", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[0].time, t.mark("byte0", 0));
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(rows[1].cells, (Cells{"33 ", "12 ", "", "", "", "", "", "", "", "8C "}));
    EXPECT_EQ(rows[1].time, t.mark("byte0", 1));
    EXPECT_EQ(rows[1].pairs, (std::vector<int>{0, 1, 7, 7, 7, 7, 7, 7, 7, 4}));
    // Eight data columns: the tenth byte's CRC cell is taken by the last, the eleventh has none.
    EXPECT_EQ(rows[2].cells, (Cells{"F0 ", "01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ", "08 ", "5E "}));
    EXPECT_EQ(rows[2].pairs, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 4}));
}

TEST(SdqReport, CommandListing) {
    QStringList data;
    for (int i = 0; i < 20; ++i)
        data << QString::asprintf("%02X", 0x41 + i);
    data[3] = "00";  // a zero byte adds nothing to the ASCII text
    data[19] = "0A"; // a control byte reads "."
    const Traffic t =
        sdqtest::line(kSdqReportRate, {"high:200", "cmd:F0," + data.join(','), "high:100", "cmd:33",
                                       "high:100", "cmd:A5,2C,22", "high:100", "cmd:CC", "high:100"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    sdqtest::install(t);
    std::vector<std::string> lines;
    const std::vector<fakehost::ReportRow> rows = sdqReport(sdqtest::kModelBQ2025, &lines);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells,
              (Cells{"F0", "20 ", "41 42 43 00 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ", "ABCEFGHIJKLMNOP"}));
    EXPECT_EQ(rows[0].time, t.mark("byte1", 0)); // the first data byte's
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(rows[1].cells, (Cells{"", "", "51 52 53 0A ", "QRS."}));
    EXPECT_EQ(rows[1].time, t.mark("byte17", 0));
    // 33 had no data: its row is taken over by A5, whose bit 0 picks CMD_1's pair.
    EXPECT_EQ(rows[2].cells, (Cells{"A5", "2 ", "2C 22 ", ",\""}));
    EXPECT_EQ(rows[2].pairs, (std::vector<int>{1, 1, 1, 1}));
    // The last command is written without data.
    EXPECT_EQ(rows[3].cells, (Cells{"CC", "", "", ""}));
}

TEST(SdqReport, BitDisplayAndNoReportFlag) {
    const Traffic t = sdqtest::line(kSdqReportRate, {"high:200", "cmd:F0,01", "high:100"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    sdqtest::install(t);
    std::vector<std::string> lines;
    EXPECT_TRUE(sdqReport(sdqtest::kModelBQ2025 | sdq::kBitDisplay, &lines).empty());
    EXPECT_FALSE(lines.empty()) << "the header stands alone";
    EXPECT_TRUE(sdqReport(sdqtest::kModelBQ2025, &lines, 0x200).empty());
    EXPECT_TRUE(lines.empty());
}

} // namespace
