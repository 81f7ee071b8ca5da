// The customised report's text: the column plan, the label walker, the
// report readers and the row merge, over one crafted store and hand-made
// decoder report texts. Each case is one line of the table with the whole
// text the merge must write.
#include "CustRptFakeView.h"
#include "engine/la/decode/LaCustRptThread.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace custrpt;

namespace {

// The 18 colours that open every palette, as the header writes them (blue,
// green, red), worked out by hand from the palette table.
const std::string kSeeds = "3099FF99CCFF99FFFFCCFFCCFFFFCCFFCC99FF99CCFFFFFFFF00FF00CCFF00FFFF00FF"
                           "00FFFF00FFCC003333E10000000000FFFF0000";

// One decoder's report as the builder receives it: a text and how many of its bytes may be read.
struct Report {
    std::string text;
    qint64 size = -1; // -1: the whole text
};

// One selection with its inputs and the whole result. The samples must not be empty, because
// build() takes the last time from their back. widths has an entry for each column that was found
// and none for the others.
struct MergeCase {
    const char* name;
    std::vector<CustRptColumn> columns;
    std::map<std::string, Report> reports; // by decode label name
    std::vector<std::pair<quint64, quint16>> samples;
    std::string expected;
    std::vector<int> widths;
};

// CLK: channel 0; BUS: channels 1 and 2; HI: channel 9; DEC and SPI decode.
void craftLabels(LaLabelTable& t) {
    // The order fixes the table rows, from 0 for CLK to 4 for SPI; the walker test picks HI by its
    // row 2.
    addLabel(t, "CLK", LABEL_CHANNEL, {0});
    addLabel(t, "BUS", LABEL_BUS, {1, 2});
    // Channel 9 lies in the second byte of a 2-byte record, so this label fails if only the first
    // byte is compared or read.
    addLabel(t, "HI", LABEL_CHANNEL, {9});
    addLabel(t, "DEC", LABEL_PROTOCOL, {0, 1}, "I2C");
    addLabel(t, "SPI", LABEL_PROTOCOL, {2, 3}, "SPI");
}

// Channel 0 rises at 10 and stays up, so CLK has changes at 0 and 10 only. At 30 channels 1 and 2
// rise together and BUS goes from 0 to 3. The samples at 20 and 40 repeat the one before them.
const std::vector<std::pair<quint64, quint16>> kClockSamples = {
    {0, 0x000}, {10, 0x001}, {20, 0x001}, {30, 0x007}, {40, 0x007}};

// Runs the builder's steps in the order in which they need each other and returns the text
// written. Widths are appended, so the caller passes an empty vector.
std::string build(const MergeCase& c, std::vector<int>* widths) {
    LaLabelTable labels;
    craftLabels(labels);
    cSampleStore store;
    fillStore(store, c.samples);
    QList<CustRptColumn> cols;
    for (const CustRptColumn& col : c.columns)
        cols << col;
    cCustRptBuilder b(cols);
    b.setLastTime(qint64(c.samples.back().first));
    // Has to come before the loop below, which asks the plan for its decode labels.
    b.planColumns(labels.records(), labels.count());
    // Hand-made texts stand in for the decoders' reports.
    std::vector<std::string> keep;
    // setReport is given pointers into these strings. A vector that grows moves its strings, and
    // the characters of a short string move with it, so without the reserve earlier pointers could
    // dangle.
    keep.reserve(8);
    for (int k = 0; k < b.decodeLabelRows().size(); ++k) {
        // k numbers the decode labels of the plan, not the table rows. The row is looked up first,
        // then its label name finds the crafted text.
        const std::string name = labelName(labels.row(b.decodeLabelRows()[k])).toStdString();
        auto it = c.reports.find(name);
        if (it == c.reports.end()) {
            b.setReport(k, nullptr, 0, nullptr);
            continue;
        }
        keep.push_back(it->second.text);
        // In the case with size 19 the header line takes 12 bytes and the first row 6, so the
        // limit falls just after the 2 that opens the second row, and that row must not appear.
        const qint64 size = it->second.size < 0 ? qint64(keep.back().size()) : it->second.size;
        b.setReport(k, keep.back().c_str(), size, nullptr);
    }
    // The 1 leaves sample times as they are, so they compare directly with the clocks in the
    // report texts. The walker test passes 1000 instead, which turns 7000 into 7.
    b.initWalker(&store, labels.records(), labels.count(), 1, &formatLabelValue);
    // Column names are looked up in the header lines of the reports, so the reports must be set by
    // now.
    b.planFields();
    // Adds the colours the reports use; the header prints the palette, so it has to be complete
    // before writeHeader.
    b.buildPalette();
    std::string out;
    // Collects the pieces in one string, so the cases do not depend on how the builder splits its
    // output.
    const cCustRptBuilder::Sink sink = [&out](const char* p, int n) { out.append(p, size_t(n)); };
    b.writeHeader(sink);
    b.mergeRows(sink);
    for (int w : b.defaultWidths())
        widths->push_back(w);
    return out;
}

TEST(CustRptMerge, TextsOfCraftedSelections) {
    // The header every case without extra colours starts with. Each row then opens with one
    // two-character colour code per column, the clock included: three selected columns give
    // F7F7F7F7, where F7 stands for a cell without a colour of its own.
    const std::string H = "||" + kSeeds + "||Clock";
    const MergeCase cases[] = {
        {"value columns only: a header and no rows",
         {valueColumn("CLK"), valueColumn("BUS")},
         {},
         kClockSamples,
         H + ",CLK,BUS\r\n",
         {100, 100}},
        {"one clock in a decoder and a label; the label repeats; two columns of one decoder",
         {valueColumn("CLK"), decodeColumn("DEC", "I2C", "Addr"), decodeColumn("DEC", "I2C", "Data")},
         {{"DEC", {"Clock,Addr,Data\r\n10,A0,55\r\n20,A1,66\r\n"}}},
         kClockSamples,
         H + ",CLK,DEC^:Addr,DEC^:Data\r\n"
             "|@F7F7F7F7|@0,0, , \r\n"
             "|@F7F7F7F7|@10,1,A0,55\r\n"
             "|@F7F7F7F7|@20,1,A1,66\r\n",
         {100, 100, 100}},
        {"rows of blanks and empty cells are left out, the reader moves on",
         {decodeColumn("DEC", "I2C", "Addr")},
         {{"DEC", {"Clock,Addr\r\n5, \r\n6,\r\n7,B\r\n"}}},
         kClockSamples,
         H + ",DEC^:Addr\r\n|@F7F7|@7,B\r\n",
         {100}},
        {"quoted and escaped fields",
         {decodeColumn("DEC", "I2C", "Addr"), decodeColumn("DEC", "I2C", "Data")},
         {{"DEC", {"Clock,Addr,Data\r\n1,\"a\\,b\",\\\\\r\n"}}},
         kClockSamples,
         H + ",DEC^:Addr,DEC^:Data\r\n|@F7F7F7|@1,\"a,b\",\\\r\n",
         {100, 100}},
        {"a decoder colour makes the palette odd; a row colour not in it is F7",
         {decodeColumn("DEC", "I2C", "Addr")},
         {{"DEC", {"||123456FFFFFF||Clock,Addr\r\n|@XX01|@3,X1\r\n||000000FFFFFFABCDEFFFFFFF||4,X2\r\n"}}},
         kClockSamples,
         "||" + kSeeds + "123456FFFFFF||Clock,DEC^:Addr\r\n|@F7I7|@3,X1\r\n|@F7F7|@4,X2\r\n",
         {100}},
        {"a label or protocol that is not found gives blank cells and no width",
         {decodeColumn("DEC", "SPI", "Addr"), valueColumn("NOPE"), decodeColumn("DEC", "I2C", "Data")},
         {{"DEC", {"Clock,Addr,Data\r\n2,A,B\r\n"}}},
         kClockSamples,
         H + ",DEC^:Addr,NOPE,DEC^:Data\r\n|@F7F7F7F7|@2, , ,B\r\n",
         {100}},
        {"labels over both record bytes change apart from the unwalked channel",
         {valueColumn("BUS"), valueColumn("HI"), decodeColumn("DEC", "I2C", "Addr")},
         {{"DEC", {"Clock,Addr\r\n30,Z\r\n"}}},
         {{0, 0x000}, {10, 0x001}, {20, 0x201}, {30, 0x207}, {40, 0x207}},
         H + ",BUS,HI,DEC^:Addr\r\n"
             "|@F7F7F7F7|@0,0,0, \r\n"
             "|@F7F7F7F7|@20,0,1, \r\n"
             "|@F7F7F7F7|@30,3,1,Z\r\n",
         {100, 100, 100}},
        {"a report text is read within its size",
         {decodeColumn("DEC", "I2C", "Addr")},
         {{"DEC", {"Clock,Addr\r\n1,AB\r\n2,CD\r\n", 19}}},
         kClockSamples,
         H + ",DEC^:Addr\r\n|@F7F7|@1,AB\r\n",
         {100}},
        {"a decode label without a report text counts as ended",
         {valueColumn("CLK"), decodeColumn("SPI", "SPI", "MOSI")},
         {},
         kClockSamples,
         H + ",CLK,SPI^:MOSI\r\n|@F7F7F7|@0,0, \r\n|@F7F7F7|@10,1, \r\n",
         {100, 100}},
    };
    for (const MergeCase& c : cases) {
        std::vector<int> widths;
        // build() fills widths while this line is evaluated, so the width check has to follow it.
        EXPECT_EQ(build(c, &widths), c.expected) << c.name;
        EXPECT_EQ(widths, c.widths) << c.name;
    }
}

TEST(CustRptMerge, WidthsComeFromTheDecodersTable) {
    LaLabelTable labels;
    craftLabels(labels);
    QList<CustRptColumn> cols{decodeColumn("DEC", "I2C", "Data"), decodeColumn("DEC", "I2C", "Clock"),
                              decodeColumn("DEC", "I2C", "Addr"), valueColumn("CLK")};
    cCustRptBuilder b(cols);
    b.planColumns(labels.records(), labels.count());
    // A header's last name counts only when a line follows it.
    const std::string text = "Clock,Addr,Data\r\n1,a,b\r\n";
    // The table has no entry for the clock, so field n uses entry n - 1: Addr is field 1 and gets
    // 70. No expected width comes from the 0 or the 55.
    const quint32 table[] = {70, 90, 0, 55};
    // Index 0 is DEC, the only decode label among the columns, although three columns name it.
    b.setReport(0, text.c_str(), qint64(text.size()), table);
    cSampleStore store;
    fillStore(store, kClockSamples);
    b.initWalker(&store, labels.records(), labels.count(), 1, &formatLabelValue);
    b.planFields();
    // Data is field 2 (table entry 1); the clock and a missing name take 100.
    EXPECT_EQ(b.defaultWidths(), (QList<int>{90, 100, 70, 100}));
}

TEST(CustRptMerge, ReaderCellsAndColours) {
    cReportTextReader r;
    // Colours are written blue, green, red, so 0000FF is the red 0xFF0000. The comma at the end of
    // the header adds no fourth name.
    const std::string text = "||0000FF00FF00||Clock, A ,B,\r\n"
                             "|@XX01|@7,\"x\\\"y\",q\r\n";
    r.open(text.c_str(), qint64(text.size()));
    // The first name carries the colour prefix; names are trimmed.
    EXPECT_EQ(r.columnNames, (QStringList{"||0000FF00FF00||Clock", "A", "B"}));
    EXPECT_EQ(r.colours[0], reportColour(0xFF0000));
    EXPECT_EQ(r.colours[1], reportColour(0x00FF00));
    EXPECT_EQ(r.time(), 7);
    // The clock is available through time() only; its cell text stays empty, as does that of a
    // column past the last field.
    EXPECT_EQ(r.cellText(0), QByteArray());
    EXPECT_EQ(r.cellText(1), QByteArray("x\"y"));
    EXPECT_EQ(r.cellText(2), QByteArray("q"));
    EXPECT_EQ(r.cellText(3), QByteArray());
    ReportColour fg = 0, bg = 0;
    EXPECT_FALSE(r.cellColours(0, &fg, &bg)); // "XX"
    // Code 01 means text colour 0 and background colour 1 of the prefix in the header.
    ASSERT_TRUE(r.cellColours(1, &fg, &bg));
    EXPECT_EQ(fg, reportColour(0xFF0000));
    EXPECT_EQ(bg, reportColour(0x00FF00));
    EXPECT_FALSE(r.cellColours(2, &fg, &bg)); // past the codes: the clock's digits are no colours
    r.advance();
    EXPECT_TRUE(r.exhausted());
}

TEST(CustRptMerge, WalkerVisitsOnlyChangesOfItsChannels) {
    LaLabelTable labels;
    craftLabels(labels);
    cSampleStore store;
    std::vector<std::pair<quint64, quint16>> samples;
    // Channel 0 toggles every sample, channel 9 every 7th: only HI is walked.
    for (quint64 i = 0; i < 100; ++i)
        samples.push_back({i * 1000, quint16((i & 1) | ((i / 7) & 1) << 9)});
    fillStore(store, samples);
    cLabelChangeWalker w;
    // Takes table rows: 2 is HI and 99 does not exist. From here on labels are addressed by their
    // place in this list, so HI is 0 and the invalid row keeps place 1.
    w.init(&store, labels.records(), labels.count(), {2, 99}, 1000, &formatLabelValue);
    EXPECT_EQ(w.indexOfLabel("HI"), 0);
    EXPECT_EQ(w.indexOfLabel("CLK"), -1);
    // The walker already stands on the first sample after init, so its time is taken before the
    // first next(). With HI flipping every 7 samples the times are 0, 7, 14 and so on up to 98.
    std::vector<qint64> times{w.currentTime()};
    while (w.next())
        times.push_back(w.currentTime());
    EXPECT_TRUE(w.atEnd());
    std::vector<qint64> expected;
    for (qint64 i = 0; i < 100; i += 7)
        expected.push_back(i);
    EXPECT_EQ(times, expected);
    EXPECT_EQ(w.lastValueText(1), QString()); // the invalid row keeps an empty text
    // A place beyond the list is answered with an empty text as well.
    EXPECT_EQ(w.lastValueText(5), QString());
}

} // namespace
