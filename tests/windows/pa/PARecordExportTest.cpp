// The export written from the records: byte for byte the file the writer
// makes from the table model's own texts, for every cell value type and
// format, every time display mode, wall-clock times across day, month and
// year ends, and with rows hidden by the filter.
#include "PAWindowKit.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/reports/PARecordExport.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportExport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimeZone>

#include <cstring>
#include <vector>

namespace {

using pawindowkit::col;
using pawindowkit::kNoTime;
using pawindowkit::kSec;


// Writes the same report twice and compares the bytes: once from a source that asks the table
// model for each cell's text, once from a source set up by the model's export settings. Both go
// through the same writer, so a difference comes from the sources. The fixture puts its own
// protocol table in place of the global one, with the small callbacks here giving names, raw data
// and details. A test first calls build to fill the model, then sets time mode, start and filter,
// and only then compares.
QString typeName(PAProtocolInstance*, int type) {
    // Type 7 gets a comma and quotes, so its name needs CSV quoting; another type is its hex
    // number, for example 26 gives "T1a".
    return type == 7 ? QStringLiteral("Stop, \"late\"") : QStringLiteral("T%1").arg(type, 0, 16);
}
QString describe(PAProtocolInstance*, const QByteArray* raw) {
    // Dereferences raw without a check, so a caller has to pass a byte array, which may be empty.
    return QStringLiteral("raw:") + QString::fromLatin1(raw->toHex());
}
// The bold tags make the result markup, which the writer lays out differently from plain text. For
// id 3 and the bytes 01 41 it gives "<b>detail 3</b>: 0141". The list and the index are not used.
bool detail(PAProtocolInstance*, PARecordList*, int id, const QByteArray& data, const QModelIndex*,
            QString* out) {
    *out = QStringLiteral("<b>detail %1</b>: ").arg(id) + QString::fromLatin1(data.toHex());
    return true;
}

// The cells the table shows, asked from the model as the window asked for
// them before: the filter maps table rows to list rows.
class ModelTexts : public PAExportSource {
public:
    // Keeps plain pointers, so model and filter must outlive the source. A detailColumn of -1
    // matches no column and leaves each cell with its display text.
    ModelTexts(PADataModel* m, const PAFilterModel* f, int detailColumn)
        : m_model(m), m_filter(f), m_detail(detailColumn) {}
    int rowCount() const override { return hiding() ? m_filter->acceptedCount() : m_model->rowCount(); }
    QString title(int c) const override { return m_model->headerData(c, Qt::Horizontal).toString(); }
    bool cellText(int row, int column, QString* out) const override {
        // The tests also ask for columns past the last one; false tells the writer that there is
        // no such cell, which is not the same as an empty text.
        if (column >= m_model->columnCount())
            return false;
        // While rows are hidden, row counts the kept rows only and has to be mapped to its place
        // in the list; otherwise it is that place already.
        const int source = hiding() ? m_filter->proxyRowToSource(row) : row;
        if (source < 0)
            return false;
        const int role = column == m_detail ? int(PADataModel::DetailRole) : int(Qt::DisplayRole);
        *out = m_model->data(m_model->index(source, column), role).toString();
        return true;
    }

private:
    // A filter may be attached without hiding anything yet; then rows are counted and read as if
    // there were none.
    bool hiding() const { return m_filter && m_filter->isHidingRows(); }
    PADataModel* m_model;
    const PAFilterModel* m_filter;
    int m_detail;
};

class PARecordExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears both rows of the table, so a callback that is not set below is null and the
        // second row stays empty.
        std::memset(m_rows, 0, sizeof m_rows);
        m_rows[0].ProtocolCode = 0x7003;
        m_rows[0].GetRecordTypeName = typeName;
        m_rows[0].DescribeRawData = describe;
        m_rows[0].GetRecordDetail = detail;
        // The table pointer is global: it is kept here before the swap so that TearDown can give
        // later tests the real one back.
        m_saved = PAProtocolOpsTable;
        PAProtocolOpsTable = m_rows;
        m_instance.reset(new PAProtocolInstance);
        // Row 0 is the one row filled above.
        m_instance->rowIndex = 0;
    }
    // Undoes SetUp in reverse. The model was built on the instance and goes first, and the
    // fixture's table stays in place until both are gone.
    void TearDown() override {
        m_model.reset();
        m_instance.reset();
        PAProtocolOpsTable = m_saved;
    }

    // Columns: one per format of each value type, and records whose cells
    // walk through the values each column prints differently.
    void build(int rows) {
        struct Column {
            int format, valueType;
        };
        // Cell k of a record belongs to entry k here and shows in table column k + 1, because
        // column 0 is the time. Entry 12, the first {3, 4}, is therefore the table column 13 that
        // the tests name as the detail column. The 21 entries and the time make 22 columns.
        const Column columns[] =
            {
                {1, 1},  {3, 1},   {1, 2},   {6, 2}, {7, 2},  {8, 2}, {11, 2},
                {13, 2}, {14, 2},  {8, 3},   {1, 3}, {7, 5},  {3, 4}, {3, 4},
                {10, 9}, {10, 11}, {10, 10}, {2, 0}, {2, 99}, {9, 2}, {1, 2}, // past the record's cells
            };
        std::vector<PAColumnInfo> layout{col(1, 2)};
        QStringList names{"Time"};
        QList<int> formats{1};
        for (const Column& c : columns) {
            layout.push_back(col(c.format, c.valueType));
            names << QStringLiteral("F%1 V%2").arg(c.format).arg(c.valueType);
            formats << c.format;
        }
        // An entry of zeros closes the layout; it gets no name and no format, so the model does
        // not count it as a column.
        layout.push_back(col(0, 0));
        m_instance->mainColumns = new PAReportColumns(layout.data());
        m_model.reset(new PADataModel(m_instance.get()));
        m_model->setColumnInfo(names, formats);

        // Chosen for what a writer must treat specially: empty text, comma, quotes, line break,
        // markup, letters outside ASCII and a long run.
        const QString texts[] = {"Read",
                                 "",
                                 "a,b",
                                 "say \"hi\"",
                                 "two\nlines",
                                 "<i>markup</i>",
                                 "Grüße €",
                                 QString(50, 'x'),
                                 "Ünïcödé, \"quoted\"",
                                 "x < y"};
        // One value of each of several variant types and an invalid one last, for the two columns
        // whose value types are 0 and 99.
        const QVariant others[] = {
            2.5,       QVariant(uint(4000000000u)), -7, QString("text"), QByteArray("bytes"), QVariant(true),
            QVariant()};
        quint64 t = 0;
        for (int i = 0; i < rows; ++i) {
            PAReportRecord r;
            r.kind = quint8(i % 16);
            // Steps from a nanosecond to hours; now and then none or backwards.
            const quint64 steps[] = {
                1000, 999, 1234567, 12345678901ULL, 3 * kSec, 61 * kSec, 3700 * kSec, 25 * 3600 * kSec, 0};
            // The growing second term keeps t moving even where the step is 0: row 8 adds 0 + 8 *
            // 7919 = 63352.
            t += steps[i % 9] + quint64(i) * 7919;
            // Only the stored time is missing or halved; t itself runs on, so the next row is not
            // affected. Where both tests hold, as for row 56, the missing time wins.
            r.timestamp = i % 17 == 5 ? kNoTime : i % 13 == 4 ? t / 2 : t;
            // Spreads the row number over 32 bits; the product wraps, which is defined for
            // unsigned values. The values look random but are the same on each run, so a failing
            // line can be found again. Row 0 gives 0.
            const quint32 u = quint32(i) * 2654435761u;
            r.cells.setText(0, texts[i % 10]);
            // Every eleventh row, starting at row 3, has no value here, so a numeric column also
            // meets an unset cell.
            if (i % 11 != 3)
                r.cells.setInt(1, int(u));
            // Goes below zero for small u: row 0 gives -1000000.
            r.cells.setInt(2, int(u >> 3) - 1000000);
            // The shift grows from 9 to 18 bits, so the four columns get ever smaller numbers,
            // from at most 23 bits down to at most 14.
            for (int c = 3; c <= 6; ++c)
                r.cells.setUInt(c, u >> (c * 3));
            r.cells.setUInt(7, i % 3 == 0 ? 0xE9 : i % 3 == 1 ? 0x41 : 0);
            r.cells.setUInt(8, u >> 5);
            r.cells.setInt(9, int(u & 0x7ff));
            r.cells.setInt(10, int(u & 0x6ff));
            // Keeps bits 0 to 15 and 24 to 26, and ors the lowest three bits into the upper group,
            // so that group is zero less often.
            r.cells.setInt(11, int((u & 0x0700ffff) | ((u & 7) << 24)));
            QByteArray bytes;
            // Each non-empty value opens with a tag byte from 1 to 5, followed by data of varying
            // length. Together the cases give a tag with data, a tag alone and no bytes at all.
            switch (i % 8) {
            case 0:
                // The length i % 70 can be 0: row 0 yields the tag alone, row 8 the tag and eight
                // bytes of value 8.
                bytes = QByteArray("\x01", 1) + QByteArray(i % 70, char(i));
                break;
            case 1: {
                bytes = QByteArray("\x02", 1);
                const int n = i % 45;
                // Tag 2 carries two runs of the same length n, first the data and then one value
                // from 0 to 7 for each data byte. Row 9 has nine of each, the second run being 0
                // to 7 and then 0 again.
                for (int k = 0; k < n; ++k)
                    bytes += char(k * 3 + i);
                for (int k = 0; k < n; ++k)
                    bytes += char(k % 8);
                break;
            }
            case 2:
                // The length is given because the literal holds zero bytes; without it the array
                // would end before the first of them.
                bytes = QByteArray("\x03\x00\x00\x01\x02\x02\xAA\xBB\x01\x04", 10);
                break;
            case 3:
                bytes = QByteArray("\x04\x55\x66", 3);
                break;
            case 4:
                bytes = QByteArray("\x05\xDE\xAD\xBE\xEF", 5);
                break;
            case 5:
                bytes = QByteArray();
                break;
            case 6:
                bytes = QByteArray("\x03\x00\x00", 3);
                break;
            default: // nothing, or far longer than a line of the table
                // Row 15 gets the tag alone, row 7 gets 5001 bytes, and row 23 gets 8401 bytes:
                // the tag and two runs of 4200.
                if (i % 3 == 0)
                    bytes = QByteArray("\x01", 1);
                else if (i % 3 == 1)
                    bytes = QByteArray("\x05", 1) + QByteArray(5000, char(i));
                else
                    bytes = QByteArray("\x02", 1) + QByteArray(4200, char(i)) + QByteArray(4200, char(i & 7));
                break;
            }
            // Texts in raw-data columns: the window's own rows and LTPI's
            // incomplete frames, and such a row as a capture file keeps it.
            if (i % 16 == 6)
                r.cells.setText(12, QStringLiteral("*** Capture Started"));
            else if (r.kind == PAReportRecord::kKindInfo)
                r.cells.setBytes(12, QByteArray("*** Capture Stopped"));
            else
                r.cells.setBytes(12, bytes);
            // Odd rows put a number into a raw-data column, so the column also meets a cell that
            // holds no bytes.
            if (i % 2)
                r.cells.setInt(13, int(u));
            else
                r.cells.setBytes(13, QByteArray("\x04\x77", 2));
            r.cells.setInt(14, int(u & 0x707));
            // Rows with i % 5 == 2 leave the cell unset. The value 7 is the one for which typeName
            // returns a comma and quotes.
            if (i % 5 != 2)
                r.cells.setInt(15, i % 4 == 0 ? 7 : int(u & 0x3));
            // The order decides where tests overlap: row 1 passes both this one and the next, and
            // gets the text.
            if (i % 7 == 1)
                r.cells.setText(16, QStringLiteral("*** Capture Stopped"));
            else if (i % 3)
                r.cells.setBytes(16, QByteArray("\x01\x10\x20\x30", 4));
            else
                r.cells.setInt(16, int(u));
            // The offset of 3 gives the two columns different variants in the same row: row 4 has
            // the bytes here and 2.5 in the next cell.
            r.cells.setValue(17, others[i % 7]);
            r.cells.setValue(18, others[(i + 3) % 7]);
            r.cells.setUInt(19, u);
            // Cells 20.. are past the record: the columns stay empty.
            m_model->recordList()->append(&r);
        }
        // Runs once the whole list is filled, before either source reads the model.
        m_model->doUpdateUI();
        setReportColumns(m_instance->mainColumns, 0);
        m_model->setRawByteLimit(0);
        m_model->setRawLineBreaks(false);
    }

    // The row count defaults to a number far above any list built here, and write cuts it to the
    // rows there are.
    QByteArray expected(const PAReportWriter& w, const PAFilterModel* filter, int detail, int firstColumn,
                        int columns, int firstRow = 0, int rows = 1 << 30) {
        ModelTexts src(m_model.get(), filter, detail);
        return write(w, src, firstColumn, columns, firstRow, rows);
    }
    QByteArray actual(const PAReportWriter& w, const PAFilterModel* filter, int detail, int firstColumn,
                      int columns, int firstRow = 0, int rows = 1 << 30) {
        PARecordExportSource::Settings s;
        // Read anew for each comparison, so the settings are those the test has just given the
        // model.
        m_model->exportSettings(&s);
        s.filter = filter;
        if (detail >= 0) {
            s.detailColumn = detail;
            // The lambda holds a plain pointer to the model; that is enough, since the source
            // using it lives no longer than this call.
            PADataModel* m = m_model.get();
            s.detailText = [m](int source, int column) {
                return m->data(m->index(source, column), PADataModel::DetailRole).toString();
            };
        }
        const PARecordExportSource src(std::move(s));
        return write(w, src, firstColumn, columns, firstRow, rows);
    }
    static QByteArray write(const PAReportWriter& w, const PAExportSource& src, int firstColumn, int columns,
                            int firstRow, int rows) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Cuts the count to what is left from firstRow on: with 600 rows and a start at 250, a
        // wish for 100 stays 100 and the default becomes 350. A start past the end would make it
        // negative.
        const PAReportWriter::Result r =
            w.write(&out, src, firstRow, qMin(rows, src.rowCount() - firstRow), firstColumn, columns);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(r, PAReportWriter::Written);
        return out.data();
    }
    // Compares line by line first, for a readable failure.
    static void expectSame(const QByteArray& got, const QByteArray& want, const std::string& what) {
        const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
        // Stops at the first differing line to keep the message short. The loop covers just the
        // lines both have, so the full comparison after it is what catches one output being
        // longer.
        for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << what << ", line " << i << ":\n  records: " << a[i].toStdString()
                              << "\n  model:   " << b[i].toStdString();
                return;
            }
        }
        EXPECT_EQ(got, want) << what;
    }

    // Filled before the table pointer is set to it, and part of the fixture so that it lives as
    // long as the instance and the model.
    PAProtocolOps m_rows[2];
    const PAProtocolOps* m_saved = nullptr;
    std::unique_ptr<PAProtocolInstance> m_instance;
    std::unique_ptr<PADataModel> m_model;
};

TEST_F(PARecordExportTest, EveryCellTypeAndTimeModeAsTheTableShowsIt) {
    build(600);
    const int columns = m_model->columnCount() + 2; // asks past the last column too
    const QDateTime starts[] = {
        QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 250), Qt::UTC),           // year end
        QDateTime(QDate(2024, 2, 28), QTime(23, 0, 0), Qt::OffsetFromUTC, -28800), // leap day, month end
        QDateTime(QDate(2024, 6, 30), QTime(12, 0, 0), Qt::OffsetFromUTC, 19800),
        QDateTime(QDate(2021, 3, 28), QTime(0, 59, 59), QTimeZone("Europe/Berlin")),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC), // before the epoch
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 0), Qt::UTC),  // past the four-digit years
        QDateTime::currentDateTime(),
    };
    for (int mode = 0; mode < 4; ++mode) {
        for (const QDateTime& start : starts) {
            // The start time is varied for the date mode alone; the other modes run with the first
            // one. Comparing addresses works because the loop variable refers to the array's own
            // elements.
            if (mode != PADataModel::TimeDateTime && &start != &starts[0])
                continue;
            m_model->setStartDateTime(start);
            m_model->setTimeDisplayMode(mode);
            // Each mode and start is compared four times: both duration units, each as CSV and as
            // TXT.
            for (bool ns : {false, true}) {
                m_model->setDurationInNs(ns);
                for (bool csv : {true, false}) {
                    PAReportWriter w;
                    w.csv = csv;
                    const std::string what = "mode " + std::to_string(mode) + " start " +
                                             start.toString(Qt::ISODate).toStdString() + " ns " +
                                             std::to_string(ns) + " csv " + std::to_string(csv);
                    expectSame(actual(w, nullptr, -1, 0, columns), expected(w, nullptr, -1, 0, columns),
                               what);
                }
            }
        }
    }
    // Split time, cut cells, a column range, a row range inside the list and
    // the advanced report's detail column.
    m_model->setTimeDisplayMode(PADataModel::TimeDateTime);
    m_model->setStartDateTime(starts[0]);
    PAReportWriter w;
    w.csv = true;
    w.splitTimestamp = true;
    w.limitBytes = 12;
    expectSame(actual(w, nullptr, -1, 0, columns), expected(w, nullptr, -1, 0, columns), "split, limit");
    w.splitTimestamp = false;
    // Lifts the limit of 12 again, so the comparisons below are not cut.
    w.limitBytes = -1;
    // Columns 3 to 11 of rows 250 to 349, so neither range begins at the first or stops at the
    // last.
    expectSame(actual(w, nullptr, -1, 3, 9, 250, 100), expected(w, nullptr, -1, 3, 9, 250, 100), "ranges");
    expectSame(actual(w, nullptr, 13, 0, columns), expected(w, nullptr, 13, 0, columns), "detail column");
    // Comes last because the model keeps the setting, which would change the raw-data columns of a
    // later comparison.
    m_model->setIntegerRawData(true);
    expectSame(actual(w, nullptr, -1, 0, columns), expected(w, nullptr, -1, 0, columns),
               "raw data as integers");
}

// The advanced report's detail of raw bytes, dumped from the records: the
// text the writer makes of the model's markup, byte for byte, also where the
// markup reads back as itself or a limit cuts it.
TEST_F(PARecordExportTest, RawDataDetailAsTheWriterMakesItOfTheMarkup) {
    build(300);
    // Lengths lie on both sides of likely line and block ends: 8 and 9, 256 and 257. In the third
    // run the seven digits make the backslash byte 8 and the n byte 9.
    const QByteArray runs[] = {
        QByteArray("A"),          QByteArray("\\n\"q\",<&>;x", 12), // a "\\n" pair inside a line
        QByteArray("1234567\\n"),                                   // the pair across a line end
        QByteArray(8, '\x7f'),    QByteArray(9, ' '),
        QByteArray(17, '~'),      QByteArray(256, '\x80'),
        QByteArray(257, 'a'),     QByteArray(4097, ','),
    };
    PAReportRecord r;
    for (const QByteArray& run : runs) {
        for (int tag : {1, 2, 6}) {
            QByteArray cell(1, char(tag));
            cell += run;
            // As in build, tag 2 needs a second run as long as the first: "A" becomes 02 41 03.
            if (tag == 2)
                cell += QByteArray(run.size(), '\x03');
            // Starts each record empty, so no cell of the round before remains.
            r = PAReportRecord();
            r.timestamp = quint64(cell.size()) * 1000;
            // The detail needs cell 0, as the record after the loop shows by lacking it.
            r.cells.setText(0, QStringLiteral("x"));
            r.cells.setBytes(12, cell);
            m_model->recordList()->append(&r);
        }
    }
    r.cells.clear(); // no cell 0: no detail
    r.cells.setBytes(12, QByteArray("\x01\x41", 2));
    m_model->recordList()->append(&r);
    m_model->doUpdateUI();
    const int columns = m_model->columnCount();
    const struct {
        bool csv, split;
        int limit, firstColumn;
    } cases[] = {{true, false, -1, 0}, {false, false, -1, 0}, {true, false, -1, 13},
                 {true, true, -1, 0},  {true, false, 40, 0},  {false, true, -1, 13}};
    for (const auto& c : cases) {
        PAReportWriter w;
        w.csv = c.csv;
        w.splitTimestamp = c.split;
        w.limitBytes = c.limit;
        const std::string what = "csv " + std::to_string(c.csv) + " split " + std::to_string(c.split) +
                                 " limit " + std::to_string(c.limit) + " from " +
                                 std::to_string(c.firstColumn);
        // Taking firstColumn off the count keeps the last column the same; a start at 13 makes the
        // detail the first cell of the line.
        expectSame(actual(w, nullptr, 13, c.firstColumn, columns - c.firstColumn),
                   expected(w, nullptr, 13, c.firstColumn, columns - c.firstColumn), what);
    }
}

TEST_F(PARecordExportTest, HiddenRowsAndDeltasFromTheKeptRowBefore) {
    build(2500);
    PAFilterModel filter;
    filter.setSourceModel(m_model.get());
    m_model->setSearchContext(nullptr, &filter, nullptr);
    // Depends on the row number alone and captures nothing, so it gives the same answer whenever
    // and wherever it is called. Rows 0, 3, 5 and 6 stay, rows 1, 2 and 4 go; of 2500 rows it
    // accepts 1429.
    filter.setRecordMatcher([](int row) { return row % 3 != 1 && row % 7 != 2; });
    filter.resetFilterModel(m_model->recordList());
    filter.applyFilter();
    QElapsedTimer clock;
    clock.start();
    // Rows are examined in the background, so the test polls every 2 ms for at most 20 s. The
    // assertion after the loop tells a finished run from a timeout.
    while (filter.hideRowsExamined() < 2500 && clock.elapsed() < 20000)
        QThread::msleep(2);
    ASSERT_EQ(filter.hideRowsExamined(), 2500);
    // Without hiding in effect both sources would export the full list, and the comparison would
    // say nothing about the filter.
    ASSERT_TRUE(filter.isHidingRows());
    ASSERT_LT(filter.acceptedCount(), 2500);
    const int columns = m_model->columnCount();
    for (int mode = 0; mode < 4; ++mode) {
        m_model->setTimeDisplayMode(mode);
        m_model->setStartDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0), Qt::UTC));
        PAReportWriter w;
        w.csv = true;
        const std::string what = "hidden, mode " + std::to_string(mode);
        expectSame(actual(w, &filter, -1, 0, columns), expected(w, &filter, -1, 0, columns), what);
        // Rows 1001 to 1300 are counted among the kept ones. By the matcher, kept row 1001 is list
        // row 1754 and the one before it 1751, since 1752 and 1753 are hidden; a delta has to
        // start from 1751, though that row is not exported.
        expectSame(actual(w, &filter, -1, 0, 3, 1001, 300), expected(w, &filter, -1, 0, 3, 1001, 300),
                   what + " from row 1001");
    }
    // The filter is a local that goes before the model does: its worker is stopped first, then the
    // model's pointer to it is cleared.
    filter.stopHideWorker();
    m_model->setSearchContext(nullptr, nullptr, nullptr);
}

} // namespace
