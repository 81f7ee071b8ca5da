// The report-save settings shared by the LA and PA windows, and the names of
// the parts of a split report.
#include "engine/reports/cPASaveCSVDat.h"

#include <gtest/gtest.h>

namespace {

TEST(PASaveCSVDat, DefaultsAndResetAfterUse) {
    cPASaveCSVDat s;
    EXPECT_EQ(s.iSplitLines, 32000);
    EXPECT_EQ(s.iRangeFrom, -1);
    EXPECT_EQ(s.iRangeTo, -1);
    EXPECT_EQ(s.lpCursorFlags, nullptr);
    s.strFileName = "a.csv";
    s.iSplitLines = 10;
    s.iRangeFrom = 3;
    cPASaveCSVDat copy;
    copy = s;
    EXPECT_EQ(copy.strFileName, "a.csv");
    s.reset();
    EXPECT_TRUE(s.strFileName.isEmpty());
    EXPECT_EQ(s.iSplitLines, 32000);
    EXPECT_EQ(s.iRangeFrom, -1);
}

TEST(PASaveCSVDat, SplitNamesCutOnlyTheFileName) {
    struct Case {
        const char* file;
        int n;
        const char* expected;
    } const cases[] = {
        {"report.csv", 2, "report_2.csv"},
        {"report.tar.gz", 1, "report_1.tar.gz"},
        {"/home/u/run.1/report.csv", 3, "/home/u/run.1/report_3.csv"}, // a dotted folder stays whole
        {"C:\\a.b\\rep.txt", 4, "C:\\a.b\\rep_4.txt"},
        {"/tmp/noext", 5, "/tmp/noext_5"},
    };
    for (const Case& c : cases) {
        cPASaveCSVDat s;
        s.strFileName = QString::fromUtf8(c.file);
        EXPECT_EQ(splitFileName(s, c.n), QString::fromUtf8(c.expected)) << c.file;
    }
}

} // namespace
