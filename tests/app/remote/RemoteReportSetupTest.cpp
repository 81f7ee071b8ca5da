// The parameters of the customized-report set-up and of the report saves, as
// the commands read them: a hand-made column list with decoder columns, and
// the save options in one table per kind of report.
#include "engine/waveform/CursorInfo.h"
#include "app/remote/RemoteReportSetup.h"

#include <gtest/gtest.h>

using namespace remotecmd;

namespace {

// Checks the remote commands' report helpers without a running program: selection of
// customized-report columns, and the parsing of save options into cPASaveCSVDat. The selection
// tests build a fresh sampleList(), call the fetch functions on it and read the result back
// through orders(), so an expected list follows the order of the entries, not of the selection.
// The option tests walk a table in which each row holds the command's words, the expected status
// and the expected fields. Numbers such as 1015 or 1031 are the statuses the commands report, so
// changing one changes what a remote client sees.
CustRptColumn entry(const char* label, const char* column, bool wholeLabel) {
    CustRptColumn c;
    c.setLabel(QString::fromUtf8(label));
    c.setColumnLatin1(QString::fromLatin1(column));
    c.kind = wholeLabel ? CustRptColumn::kLabelValue : CustRptColumn::kDecode;
    // -1 means not selected; a selection replaces it with 0, 1, 2 and so on in the order the items
    // are taken.
    c.order = -1;
    return c;
}

// A decoder label "SPI" with two columns between two channel labels; "SPI2"
// shares a column name with it.
CustomReportFetch sampleList() {
    CustomReportFetch l;
    // The expected lists below are written by position, so adding or moving an entry here shifts
    // every one of them. MOSI appears under both SPI and SPI2, which makes a lookup by column name
    // alone give a wrong result.
    l.entries = {entry("D0", "D0", true), entry("SPI", "MOSI", false), entry("SPI", "MISO", false),
                 entry("D1", "D1", true), entry("SPI2", "MOSI", false)};
    return l;
}

QList<int> orders(const CustomReportFetch& l) {
    QList<int> out;
    for (const CustRptColumn& c : l.entries)
        out << c.order;
    return out;
}

} // namespace

TEST(CustomReportFetch, ListsLabelsOnceAndDecoderColumnsByExactName) {
    CustomReportFetch l = sampleList();
    EXPECT_EQ(fetchLabelList(l), "D0,SPI,D1,SPI2");
    EXPECT_EQ(fetchLabelList(CustomReportFetch()), "");
    // The old text shows that the call replaces the output: the unknown name "spi" below must
    // leave it empty, not merely unchanged.
    QString text = "stale";
    EXPECT_EQ(fetchColumnList(l, {"SPI"}, &text), 1);
    EXPECT_EQ(text, "MOSI,MISO");
    EXPECT_EQ(fetchColumnList(l, {"spi"}, &text), 1); // names keep their case
    EXPECT_EQ(text, "");
    // D0 exists but is a whole-label entry without decoder columns, so it is refused, whereas an
    // unknown name succeeds with an empty text.
    EXPECT_EQ(fetchColumnList(l, {"D0"}, &text), 1033);
    EXPECT_EQ(fetchColumnList(l, {}, &text), 1015);
}

TEST(CustomReportFetch, SelectTakesItemsInOrderAndStopsAtTheFirstBadOne) {
    const struct {
        const char* name;
        QStringList first; // a selection made before
        QStringList items;
        int status;
        // Each number is the entry's place in the selection. For "SPI:MOSI", "D0" the MOSI entry
        // gets 0 and D0 gets 1, which reads {1, 0, -1, -1, -1} here. Items taken before a refused
        // one keep their place: "D0", "NOSUCH", "D1" leaves D0 at 0 and D1 at -1.
        QList<int> orders; // D0, SPI:MOSI, SPI:MISO, D1, SPI2:MOSI
    } cases[] = {
        {"column then label", {}, {"SPI:MOSI", "D0"}, 0, {1, 0, -1, -1, -1}},
        {"label picks its first column", {}, {"SPI2", "SPI"}, 0, {-1, 1, -1, -1, 0}},
        {"whole label by its own column", {}, {"D1:D1"}, 0, {-1, -1, -1, 0, -1}},
        {"again is refused", {"SPI:MOSI", "D0"}, {"SPI:MOSI"}, 1032, {1, 0, -1, -1, -1}},
        {"later items after a refusal stay", {}, {"D0", "NOSUCH", "D1"}, 1031, {0, -1, -1, -1, -1}},
        {"empty label side", {}, {":MOSI"}, 1030, {-1, -1, -1, -1, -1}},
        {"empty column side", {}, {"D1", "SPI:"}, 1030, {-1, -1, -1, 0, -1}},
        {"label case differs", {}, {"spi:MOSI"}, 1031, {-1, -1, -1, -1, -1}},
        {"column of another label", {}, {"D0:MOSI"}, 1031, {-1, -1, -1, -1, -1}},
        {"split at the first colon", {}, {"SPI:MOSI:x"}, 1031, {-1, -1, -1, -1, -1}},
        {"empty item", {}, {"D0", ""}, 1015, {0, -1, -1, -1, -1}},
        {"no item", {}, {}, 1015, {-1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        CustomReportFetch l = sampleList();
        // An empty item list is itself refused with 1015, so the earlier selection is made only
        // where a case has one.
        if (!c.first.isEmpty())
            ASSERT_EQ(fetchSelect(l, c.first), 0) << c.name;
        EXPECT_EQ(fetchSelect(l, c.items), c.status) << c.name;
        EXPECT_EQ(orders(l), c.orders) << c.name;
    }
}

TEST(CustomReportFetch, ClearingStartsTheOrdersAtZeroAgain) {
    CustomReportFetch l = sampleList();
    ASSERT_EQ(fetchSelect(l, {"D0", "D1", "SPI:MISO"}), 0);
    fetchClearSelection(l);
    EXPECT_EQ(orders(l), (QList<int>{-1, -1, -1, -1, -1}));
    // Three items held 0 to 2 before the clearing; a count carried over would give D1 a 3 instead
    // of 0.
    EXPECT_EQ(fetchSelect(l, {"D1"}), 0);
    EXPECT_EQ(orders(l), (QList<int>{-1, -1, -1, 0, -1}));
}

TEST(ReportSaveOptions, LaReportRangesAndColumns) {
    CURSOR_INFO cursors{};
    const struct {
        const char* params;
        bool measurement;
        int status;
        // The kind tells how to read from and to: 0 is cursor to cursor, 1 row to row, 16 a cursor
        // plus a duration, 17 a row plus a duration. Cursors are stored as letter codes, so
        // CURSORA gives 65. rangeGiven becomes 1 even when the value cannot be read; the rows then
        // stay 0 to 40.
        int rangeGiven, kind, from, to;
        // In picoseconds: 5us is 5000000 and 2.5ns is 2500.
        quint64 duration;
        quint64 options;
        // The csv flag depends on the case of the file name: "out.csv" gives 0, "OUT.CSV" gives 1.
        int csv, noHeader;
    } cases[] = {
        {"out.csv", false, 0, 0, 1, 0, 40, 0, 0x40, 0, 0},
        {"out.Csv", false, 0, 0, 1, 0, 40, 0, 0x40, 0, 0},
        {"OUT.CSV -nots -UseSec -NoHeader", false, 0, 0, 1, 0, 40, 0, 0x1, 1, 1},
        {"t.csv -BEGIN CURSORA -END cursorb", false, 0, 1, 0, 65, 66, 0, 0x40, 0, 0},
        {"t.csv -BEGIN CURSORA -END 100", false, 1021, 0, 0, 0, 0, 0, 0, 0, 0},
        {"t.csv -BEGIN CURSORA -DURATION 5us", false, 0, 1, 16, 65, 40, 5000000, 0x40, 0, 0},
        // The one time parser takes the unit in any case.
        {"t.csv -BEGIN 3 -DURATION 5US", false, 0, 1, 17, 3, 40, 5000000, 0x40, 0, 0},
        {"t.csv -DURATION 1500", false, 0, 1, 17, 0, 40, 1500, 0x40, 0, 0}, // no unit: picoseconds
        {"t.csv -DURATION 2.5ns", false, 0, 1, 17, 0, 40, 2500, 0x40, 0, 0},
        {"t.csv -DURATION", false, 0, 0, 1, 0, 40, 0, 0x40, 0, 0},
        {"t.csv -DURATION soon", false, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},
        {"t.csv -DURATION -5us", false, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},
        {"t.csv -DURATION 1e300s", false, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},
        {"t.csv -BEGIN 7 -END 9", false, 0, 1, 1, 7, 9, 0, 0x40, 0, 0},
        {"t.csv -BEGIN CURSOR -END CURSOR1", false, 0, 1, 1, 0, 40, 0, 0x40, 0, 0}, // no letter
        {"t.csv -BEGIN 99999999999 -END x", false, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},  // not a 32-bit row
        {"t.csv -END", false, 0, 0, 1, 0, 40, 0, 0x40, 0, 0},
        {"t.csv -BEGIN -END 12", false, 0, 1, 1, 0, 12, 0, 0x40, 0, 0}, // the value is a word too
        {"", false, 1010, 0, 0, 0, 0, 0, 0, 0, 0},
        {"m.txt -BEGIN 2 -END 5", true, 0, 1, 1, 2, 5, 0, 0x40, 0, 0},
        {"m.txt -BEGIN 2 -END x", true, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},
        {"m.txt -BEGIN CURSORA -DURATION 5us", true, 0, 1, 1, 0, 40, 0, 0x40, 0, 0},
    };
    for (const auto& c : cases) {
        // Skipping empty parts turns "" into an empty list, not a list with one empty word; that
        // is the missing file name answered with 1010.
        const QStringList para = QString::fromLatin1(c.params).split(' ', Qt::SkipEmptyParts);
        cPASaveCSVDat s;
        // A marker to prove that a refused command writes no file name into the caller's
        // structure.
        s.strFileName = "untouched";
        // 40 is the last row, used as the end of the range when the command names none.
        EXPECT_EQ(readLaSaveOptions(para, c.measurement, 40, &cursors, &s), c.status) << c.params;
        if (c.status != 0) {
            EXPECT_EQ(s.strFileName, "untouched") << c.params;
            continue;
        }
        EXPECT_EQ(s.strFileName, para.value(0)) << c.params;
        EXPECT_EQ(int(s.fSaveRange), c.rangeGiven) << c.params;
        EXPECT_EQ(s.iRangeKind, c.kind) << c.params;
        EXPECT_EQ(s.iRangeFrom, c.from) << c.params;
        EXPECT_EQ(s.iRangeTo, c.to) << c.params;
        EXPECT_EQ(s.i64Duration, c.duration) << c.params;
        EXPECT_EQ(s.u64CheckedOptions, c.options) << c.params;
        EXPECT_EQ(int(s.fCsv), c.csv) << c.params;
        EXPECT_EQ(int(s.fNoHeader), c.noHeader) << c.params;
        EXPECT_EQ(s.iSplitLines, 0) << c.params;
        EXPECT_EQ(int(s.fSaveSplit), 0) << c.params;
        // The structure keeps the caller's pointer, so the cursor data must live as long as the
        // structure is used.
        EXPECT_EQ(s.lpCursorFlags, &cursors) << c.params;
    }
}

TEST(ReportSaveOptions, PaSplitRangeAndFlags) {
    // A list of 50 rows and 6 columns.
    const struct {
        const char* params;
        int status;
        // Without a range the rows run from 1 to 49 and both column fields hold 6, the column
        // count. Reversed pairs are put in order: "20 5 1 2" gives rows 5 to 20 and columns 1 to
        // 2. With a split in force the numbers are still stored, but range, rowSelect and
        // colSelect stay 0.
        int split, splitLines, range, rowSelect, from, to, colSelect, colFrom, colTo;
        int adv, byDuration, csv;
    } cases[] = {
        {"p.csv", 0, 0, 0, 0, 0, 1, 49, 0, 6, 6, 0, 0, 0},
        {"p.CSV -SAVESPLIT 1000", 0, 1, 1000, 0, 0, 1, 49, 0, 6, 6, 0, 0, 1},
        {"p.CSV -savesplit abc", 0, 0, 0, 0, 0, 1, 49, 0, 6, 6, 0, 0, 1},
        {"p.CSV -SAVESPLIT 0", 0, 0, 0, 0, 0, 1, 49, 0, 6, 6, 0, 0, 1},
        {"p.CSV -SAVESPLIT -3", 0, 0, 0, 0, 0, 1, 49, 0, 6, 6, 0, 0, 1},
        {"p.CSV -SAVESPLIT 10 -SAVEALL", 0, 0, 10, 0, 0, 1, 49, 0, 6, 6, 0, 0, 1},
        // A range: rows as given, the column pair outside the list keeps all columns.
        {"p.CSV -SAVERANGE 5 20", 0, 0, 0, 1, 1, 5, 20, 0, 6, 6, 0, 0, 1},
        {"p.CSV -SAVERANGE 20 5 1 2", 0, 0, 0, 1, 1, 5, 20, 1, 1, 2, 0, 0, 1},
        {"p.CSV -SAVERANGE 0 49 5 0", 0, 0, 0, 1, 1, 0, 49, 1, 0, 5, 0, 0, 1}, // the list's edges
        {"p.CSV -SAVERANGE 3 7 -ADVRPT", 0, 0, 0, 1, 1, 3, 7, 0, 6, 6, 1, 0, 1},
        {"p.CSV -saverange 4 -SAVERANGE 9", 0, 0, 0, 1, 1, 9, 49, 0, 6, 6, 0, 0, 1},
        // A range value that is no row or column of the list refuses the save.
        {"p.CSV -SAVERANGE 2 abc 99999999999 -5", 1013},
        {"p.CSV -SAVERANGE x 7", 1013},
        {"p.CSV -SAVERANGE a b", 1013},
        {"p.CSV -SAVERANGE 30 900 4 99", 1013},
        {"p.CSV -SAVERANGE 30 50", 1013},
        {"p.CSV -SAVERANGE -1 5", 1013},
        {"p.CSV -SAVERANGE 1 5 6", 1013},
        {"p.CSV -SAVERANGE 1 5 0 -1", 1013},
        {"p.CSV -SAVERANGE 99999999999", 1013},
        {"p.CSV -SAVERANGE 1.5", 1013},
        {"p.CSV -SAVERANGE 1 5 -NOHEADER", 0, 0, 0, 1, 1, 1, 5, 0, 6, 6, 0, 0, 1}, // an option word ends them
        {"p.CSV -SAVESPLIT 10 -SAVERANGE 1 2 3 4 5", 0, 1, 10, 0, 0, 1, 2, 0, 3, 4, 0, 0,
         1}, // a fifth is no value
        {"p.txt -SPLITDUR -advrpt", 0, 0, 0, 0, 0, 1, 49, 0, 6, 6, 1, 1, 0},
        {"", 1010, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QStringList para = QString::fromLatin1(c.params).split(' ', Qt::SkipEmptyParts);
        // A new structure for each case, so that no option of the row before can show up in this
        // one.
        cPASaveCSVDat s;
        ASSERT_EQ(readPaSaveOptions(para, 50, 6, &s), c.status) << c.params;
        // Refused rows mostly list only their status; the members left out are zero and say
        // nothing about the structure.
        if (c.status != 0)
            continue;
        EXPECT_EQ(int(s.fSaveSplit), c.split) << c.params;
        EXPECT_EQ(s.iSplitLines, c.splitLines) << c.params;
        EXPECT_EQ(int(s.fSaveRange), c.range) << c.params;
        EXPECT_EQ(int(s.fRowSelect), c.rowSelect) << c.params;
        EXPECT_EQ(s.iRangeFrom, c.from) << c.params;
        EXPECT_EQ(s.iRangeTo, c.to) << c.params;
        EXPECT_EQ(int(s.fColSelect), c.colSelect) << c.params;
        EXPECT_EQ(s.iColFrom, c.colFrom) << c.params;
        EXPECT_EQ(s.iColTo, c.colTo) << c.params;
        EXPECT_EQ(int(s.fAdvReport), c.adv) << c.params;
        EXPECT_EQ(int(s.fSplitTimestamp), c.byDuration) << c.params;
        EXPECT_EQ(int(s.fCsv), c.csv) << c.params;
        EXPECT_EQ(s.iTotalLines, 50) << c.params;
        EXPECT_EQ(s.iColumnCount, 6) << c.params;
        // PA ranges are always row to row, kind 1 as in the LA table.
        EXPECT_EQ(s.iRangeKind, 1) << c.params;
    }
}
