// The decode report model over hand-written report texts in the plug-ins'
// format: columns and colours, cell unescaping, the three time formats, the
// row search and the text and CSV saves byte for byte.
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/app/remote/CsvReadBack.h"

#include <QDateTime>
#include <QFile>

#include <cstring>

namespace {

// Header pair 1 is red text on green (colours 2 and 3). Row 0 colours its
// Addr cell with "23" and leaves Data at "0X"; row 2 has no codes at all.
const char kReport[] = "||000000FFFFFF0000FF00FF00||Clock,Addr^:Name,Data\r\n"
                       "|@01230X|@100,\"0x50\",\"W\"\r\n"
                       "|@010101|@200,\"\\\\\",\"a\\\"b\"\r\n"
                       "|@|@300,plain,\"x,y\"\r\n"
                       "|@01|@400,\"only\"";

// Fixture that loads kReport into a fresh model before each test. With 1000 ps a sample and the
// trigger at 0, rows 0 to 3 lie at 100000, 200000, 300000 and 400000 ps, and the range and save
// tests below count on these times.
class LaDecodeReportTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The base SetUp has to run first, because the setting goes into the environment it
        // prepares. The setting is written before updateTimeFormat, which switches the model to
        // it. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(setEnvSetting(16, 0)); // relative to the trigger
        model.updateTimeFormat(nullptr, 0);
        model.setData(kReport, true, 1000, 0, false);
    }
    QString cell(int r, int c, int role = Qt::DisplayRole) const {
        // A role or index without a value gives an invalid QVariant, which reads as an empty
        // string.
        return model.data(model.index(r, c), role).toString();
    }
    QColor colour(int r, int c, int role) const {
        // A missing colour would come back as an invalid QColor, which equals neither black nor
        // white, so the default colours below are really checked.
        return model.data(model.index(r, c), role).value<QColor>();
    }
    QByteArray fileBytes(const QString& name) const {
        QFile f(name);
        // The marker text tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    LaDecodeReport model;
};

// The Clock field is shown as Timestamp. The "^:" in a column name stays as it is in columnNames
// and becomes a line break in the header cell, while row headers count from 1. Raw time is the
// number in the text, and TimePsRole multiplies it by the sample period: 200 * 1000 = 200000. A
// cell outside the time column answers -1.
TEST_F(LaDecodeReportTest, ColumnsRowsAndHeaders) {
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnNames(), QStringList({"Timestamp", "Addr^:Name", "Data"}));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Addr\nName"));
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), LaDecodeReport::RawTimeRole).toLongLong(), 200);
    EXPECT_EQ(model.data(model.index(1, 0), LaDecodeReport::TimePsRole).toLongLong(), 200000);
    EXPECT_EQ(model.data(model.index(1, 2), LaDecodeReport::RawTimeRole).toLongLong(), -1);
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), 129);

    model.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// A time field that is not a number has no time in either role: -1, never
// 0 (a click on such a row would jump to the start).
TEST_F(LaDecodeReportTest, ATimeThatIsNoNumberGivesMinusOne) {
    model.setData("Clock,A\r\n100,x\r\n\"-\",y\r\n,z\r\n", false, 1000, 0, true);
    ASSERT_EQ(model.rowCount(), 3);
    for (const int role : {int(LaDecodeReport::RawTimeRole), int(LaDecodeReport::TimePsRole)}) {
        SCOPED_TRACE(role);
        EXPECT_EQ(model.data(model.index(0, 0), role).toLongLong(),
                  role == LaDecodeReport::RawTimeRole ? 100 : 100000);
        EXPECT_EQ(model.data(model.index(1, 0), role).toLongLong(), -1);
        EXPECT_EQ(model.data(model.index(2, 0), role).toLongLong(), -1);
    }
}

// Empty header fields make no column: "Clock,A,,B," has five fields when split at the commas but
// gives three columns.
TEST_F(LaDecodeReportTest, ColumnCountSkipsDoubledAndTrailingCommas) {
    model.setData("Clock,A,,B,\r\n1,x\r\n", false, 1000, 0, true);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.columnNames(), QStringList({"Timestamp", "A", "B"}));
    EXPECT_EQ(model.rowCount(), 1);
}

// A row's code string holds two characters per column, foreground then background, each an index
// into the header's colours. Row 0 has "01230X", so Addr takes "23": colour 2 is 0000FF, read as
// blue, green, red and therefore red, and colour 3 is green. Where no usable pair exists the cell
// falls back to black on white.
TEST_F(LaDecodeReportTest, CellColoursFollowTheRowCodes) {
    EXPECT_EQ(colour(0, 1, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_EQ(colour(0, 1, Qt::BackgroundRole), QColor(0, 255, 0));
    EXPECT_EQ(colour(0, 2, Qt::ForegroundRole), QColor(Qt::black)); // "0X": no colour
    EXPECT_EQ(colour(0, 2, Qt::BackgroundRole), QColor(Qt::white));
    EXPECT_EQ(colour(2, 1, Qt::BackgroundRole), QColor(Qt::white)); // no codes
    EXPECT_EQ(colour(3, 2, Qt::ForegroundRole), QColor(Qt::black)); // codes end before the column
}

// Quotes around a field are dropped and a backslash escape gives the character after it. The comma
// inside "x,y" does not split the field, and an unquoted field passes unchanged.
TEST_F(LaDecodeReportTest, CellsAreUnquotedAndUnescaped) {
    EXPECT_EQ(cell(0, 1), QStringLiteral("0x50"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("\\")); // a quoted backslash pair
    EXPECT_EQ(cell(1, 2), QStringLiteral("a\"b"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("plain"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("x,y"));
    EXPECT_EQ(cell(3, 2), QString()); // beyond the line's fields
}

TEST_F(LaDecodeReportTest, TimeColumnInItsThreeFormats) {
    // At 5000 ps a sample, row 0 lies at 100 * 5000 = 500000 ps, which is 500 ns before the
    // trigger at 1000000 ps. Row 2 at 1500000 ps is as far behind it.
    model.setData(kReport, true, 5000, 1000000, false); // the trigger at sample 200
    EXPECT_EQ(cell(0, 0), QStringLiteral("-500ns"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("500ns"));

    ASSERT_TRUE(setEnvSetting(16, 2));
    // The second argument is a sample rate in Hz: 10^12 / 200000000 = 5000 ps. Times then read as
    // samples from the trigger, so raw 200 shows 0 and raw 100 shows -100.
    model.updateTimeFormat(nullptr, 200000000); // 5000 ps a sample
    EXPECT_TRUE(model.isSampleNumbers());
    EXPECT_EQ(cell(1, 0), QStringLiteral("0"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("-100"));

    // Clock time needs a capture start; without one it stays off.
    ASSERT_TRUE(setEnvSetting(16, 1));
    model.updateTimeFormat(nullptr, 0);
    EXPECT_FALSE(model.isAbsoluteTime());
    // The start is one millisecond before midnight, so that a few rows are enough to cross into a
    // new day and year. It is built from local time, and the expected hours are local as well.
    const quint64 start = quint64(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
    model.updateTimeFormat(&start, 0);
    EXPECT_TRUE(model.isAbsoluteTime());
    model.setData("Clock,V\r\n0,a\r\n500,b\r\n1500,c\r\n1600,d\r\n", false, 1000000, 0,
                  true); // 1 us a sample
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Timestamp (hh:mm:ss.ms.us.ns)"));
    // The date stands on the first row and again on the row where the day changes. Raw 1500 is
    // 1500 us after the start: 1000 us reach midnight and 500 us remain, so row 2 carries the new
    // date and row 3 does without.
    EXPECT_EQ(cell(0, 0), QStringLiteral("23:59:59.999.000.000 (Dec-31-2026)"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("23:59:59.999.500.000"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("00:00:00.000.500.000 (Jan-01-2027)"));
    EXPECT_EQ(cell(3, 0), QStringLiteral("00:00:00.000.600.000"));
}

// Row i lies at 10 * i samples, or 10000 * i ps. A time between two rows belongs to the earlier
// one: 505000 gives row 50, and 739999 gives 73 because row 74 starts at 740000. A time past the
// end gives the last row, 99.
TEST_F(LaDecodeReportTest, RowForTimeFindsTheRowAtOrBefore) {
    QByteArray text = "Clock,V\r\n";
    for (int i = 0; i < 100; ++i)
        text += QByteArray::number(10 * i) + ",x\r\n";
    model.setData(text.constData(), false, 1000, 0, true);
    const struct {
        quint64 ps;
        int row;
    } cases[] = {{0, 0}, {10000, 1}, {500000, 50}, {505000, 50}, {990000, 99}, {999999999, 99}, {739999, 73}};
    for (const auto& c : cases)
        EXPECT_EQ(model.rowForTime(c.ps), c.row) << c.ps;
}

// Cursor positions are in picoseconds and both ends of the range are inclusive. A at 150000 falls
// after row 0, so the range starts at row 1, and B at 300000 is exactly row 2, which still belongs
// to it. Swapping the two ends must not give an empty or reversed range.
TEST_F(LaDecodeReportTest, CursorRangeInEitherOrderSavesTheSameRows) {
    CURSOR_INFO cursors{};
    cursors.fShown[0] = cursors.fShown[1] = 1;
    cursors.i64Pos[0] = 150000; // between rows 0 and 1: row 1 starts the range
    cursors.i64Pos[1] = 300000;
    cPASaveCSVDat s;
    s.fSaveRange = 1;
    s.iRangeKind = 0;
    s.setCursorSource(&cursors);
    int first = -1, last = -1;
    for (const auto& ends : {std::pair<int, int>{'A', 'B'}, {'B', 'A'}}) {
        s.iRangeFrom = ends.first;
        s.iRangeTo = ends.second;
        model.exportRange(s, &first, &last);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
    }
    s.iRangeFrom = 'A';
    s.iRangeTo = 0; // buffer end
    model.exportRange(s, &first, &last);
    EXPECT_EQ(last, 3);
    // With 16 in the kind, the end is the start plus i64Duration and iRangeTo is not what decides.
    // 150000 + 260000 = 410000 ps takes in row 3 at 400000.
    s.iRangeKind = 16; // A plus a span
    s.i64Duration = 260000;
    model.exportRange(s, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    // The span counts from the time of the row, not from the buffer start: row 0 at 100000 ps plus
    // 100000 reaches 200000, exactly row 1, which is included.
    s.iRangeKind = 1 | 16; // rows: row 0 plus a span
    s.iRangeFrom = 0;
    s.i64Duration = 100000;
    model.exportRange(s, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
}

// The text save keeps the quotes of the source and removes backslashes without resolving the
// escapes, so a quoted backslash pair becomes an empty quoted field. Times are plain picoseconds
// whatever the display format. The last line has no line end because the report's last line has
// none.
TEST_F(LaDecodeReportTest, SaveTextWritesRawCellsWithoutBackslashes) {
    const QString name = tmp.path() + "/r.txt";
    cPASaveCSVDat s; // timestamp column on by default
    double progress = 0;
    ASSERT_TRUE(model.saveText(name, s, &progress));
    EXPECT_EQ(model.lastSaveError, 0);
    EXPECT_EQ(fileBytes(name), QByteArray("Timestamp,Addr^:Name,Data\r\n"
                                          "100000,\"0x50\",\"W\"\r\n"
                                          "200000,\"\",\"a\"b\"\r\n"
                                          "300000,plain,\"x,y\"\r\n"
                                          "400000,\"only\""));
    EXPECT_DOUBLE_EQ(progress, 1.0);

    // In seconds the time has twelve decimals, enough for one picosecond: 100000 ps is
    // 0.000000100000 S. Kind 1 takes the range ends as row numbers, so 0 to 0 saves a single row.
    // The new save replaces the earlier content of the file, and a null progress pointer is
    // accepted.
    s.u64CheckedOptions = SAVE_OPT_TIMESTAMP_COLUMN | SAVE_OPT_TIME_IN_SECONDS | SAVE_OPT_TIME_UNIT;
    s.fSaveRange = 1;
    s.iRangeKind = 1;
    s.iRangeFrom = s.iRangeTo = 0;
    ASSERT_TRUE(model.saveText(name, s, nullptr));
    EXPECT_EQ(fileBytes(name),
              QByteArray("Timestamp,Addr^:Name,Data\r\n0.000000100000 S,\"0x50\",\"W\"\r\n"));

    s.u64CheckedOptions = 0; // no time column: it starts at Addr
    s.fNoHeader = 1;
    ASSERT_TRUE(model.saveText(name, s, nullptr));
    EXPECT_EQ(fileBytes(name), QByteArray("\"0x50\",\"W\"\r\n"));
}

// Cells are written as ="..." so that a spreadsheet keeps them as text instead of turning them
// into numbers. A cell with a comma gets plain quotes instead, and an inner quote is doubled.
// Unlike the text save, this one writes the unescaped cell, so the backslash of row 1 survives,
// and it fills the missing Data cell of row 3 with an empty one.
TEST_F(LaDecodeReportTest, SaveCsvQuotesForSpreadsheets) {
    const QString name = tmp.path() + "/r.csv";
    cPASaveCSVDat s;
    s.u64CheckedOptions = SAVE_OPT_TIMESTAMP_COLUMN | SAVE_OPT_TIME_UNIT;
    double progress = 0;
    ASSERT_TRUE(model.saveCsv(name, s, &progress));
    EXPECT_EQ(fileBytes(name), QByteArray("Timestamp,Addr^:Name,Data,\n"
                                          "=\"100000 ps\",=\"0x50\",=\"W\",\n"
                                          "=\"200000 ps\",=\"\\\",=\"a\"\"b\",\n"
                                          "=\"300000 ps\",=\"plain\",\"x,y\",\n"
                                          "=\"400000 ps\",=\"only\",=\"\",\n"));
    // Progress stays at the index of the last row over the row count, 3 / 4, where saveText ends
    // at 1.0. A caller must take the return value as the sign that the save is done.
    EXPECT_DOUBLE_EQ(progress, 0.75);

    // The column range wins over the timestamp option, which is still set: column 0 lies outside 2
    // to 2 and is left out.
    s.iColFrom = 2; // one column only
    s.iColTo = 2;
    ASSERT_TRUE(model.saveCsv(name, s, nullptr));
    EXPECT_TRUE(fileBytes(name).startsWith("Data,\n=\"W\",\n"));
}

// A report in the decoders' own form, every line ended by a comma: a CSV
// reader finds as many fields in the header as in each row of both saves,
// also when the last columns are left out.
TEST_F(LaDecodeReportTest, SavesReadBackWithAsManyFieldsAsTheHeader) {
    LaDecodeReport decoded;
    decoded.setData("||000000FFFFFF||Clock,Addr,Data,Info,\r\n"
                    "|@|@100,\"0x50\",\"W\",ok,\r\n"
                    "|@|@200,\"0x51\",\"x,y\",,\r\n",
                    true, 1000, 0, false);
    for (const char* suffix : {".csv", ".txt"}) {
        // With -1 the save runs to the last column, and with 2 it drops Info. The second row has
        // an empty Info field, which must still count as a field.
        for (int lastColumn : {-1, 2}) {
            const QString name = tmp.path() + "/fields" + suffix;
            cPASaveCSVDat s;
            s.iColTo = lastColumn;
            ASSERT_TRUE(QString(suffix) == ".csv" ? decoded.saveCsv(name, s, nullptr)
                                                  : decoded.saveText(name, s, nullptr));
            const csvback::Table rows = csvback::readCsv(name);
            ASSERT_EQ(rows.size(), 3) << suffix;
            for (int r = 1; r < rows.size(); ++r)
                EXPECT_EQ(rows[r].size(), rows[0].size())
                    << suffix << " last column " << lastColumn << ": " << qPrintable(fileBytes(name));
            // The comma inside the cell must not have split it in either format.
            EXPECT_EQ(rows[2].value(2), "x,y") << suffix;
        }
    }
}

// Error 1 stands for a file that cannot be opened, error 2 for a report without rows. The row
// check has to come before the file is opened, since opening it for writing would already wipe the
// old content.
TEST_F(LaDecodeReportTest, FailedSavesSayWhyAndWriteNothing) {
    cPASaveCSVDat s;
    const QString missingDir = tmp.path() + "/no/such/dir/r.txt";
    EXPECT_FALSE(model.saveText(missingDir, s, nullptr));
    EXPECT_EQ(model.lastSaveError, 1);
    EXPECT_FALSE(model.saveCsv(missingDir, s, nullptr));
    EXPECT_EQ(model.lastSaveError, 1);

    const QString name = tmp.path() + "/kept.txt";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    model.reset();
    EXPECT_FALSE(model.saveText(name, s, nullptr));
    EXPECT_EQ(model.lastSaveError, 2);
    EXPECT_FALSE(model.saveCsv(name, s, nullptr));
    EXPECT_EQ(model.lastSaveError, 2);
    EXPECT_EQ(fileBytes(name), QByteArray("old"));
}

// With the second argument false no colour header is read, and the table loaded in SetUp stays in
// force. Code prefixes on the rows are still parsed: "23" picks red for column 1, and the time
// field after the prefix is read as 7.
TEST_F(LaDecodeReportTest, TextWithoutColourHeaderKeepsTheColourTable) {
    model.setData("Clock,A\r\n|@0123|@7,\"v\"\r\n", false, 1000, 0, true);
    EXPECT_EQ(colour(0, 1, Qt::ForegroundRole), QColor(255, 0, 0)); // colours of the earlier header
    EXPECT_EQ(cell(0, 1), QStringLiteral("v"));
    EXPECT_EQ(model.data(model.index(0, 0), LaDecodeReport::RawTimeRole).toLongLong(), 7);
}

} // namespace
