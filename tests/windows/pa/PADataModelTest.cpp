// The report model: time texts in every display mode, cell texts of every
// value type and format, raw-data limits, colours, marks and row updates.
#include "PAWindowKit.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <QPixmap>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using pawindowkit::col;
using pawindowkit::kNoTime;
using pawindowkit::kSec;


// Drives PADataModel the way a view does: records are appended to a PARecordList, doUpdateUI
// announces them, and data() is then read per role and compared with exact texts. The patime
// functions beneath the time column are first checked alone, from a table; times count
// picoseconds, so 1500000 reads as 0.000.001.500. The fixture resets the process-wide column
// layout before each test, and the later tests add a hiding filter, a second model borrowing the
// same list, a worker thread and a faked protocol row. Rows appended but not announced stay out of
// sight, so each check follows an update.
TEST(PATimeText, Table) {
    enum Kind { Elapsed, Delta, DeltaNs, Absolute };
    const QDateTime start(QDate(2024, 1, 5), QTime(13, 45, 0));
    const QDateTime lateStart(QDate(2024, 1, 5), QTime(23, 59, 59));
    struct Case {
        const char* name;
        Kind kind;
        quint64 a, b; // elapsed: a; delta: a → b; absolute: diff a, prev b
        // Set for Absolute cases only, the one kind that dereferences it.
        const QDateTime* start;
        const char* expected;
    } const cases[] = {
        {"elapsed zero", Elapsed, 0, 0, nullptr, "0.000.000.000"},
        {"elapsed below a second", Elapsed, 1500000, 0, nullptr, "0.000.001.500"},
        {"elapsed minutes", Elapsed, 61 * kSec, 0, nullptr, "1:01.000.000.000"},
        {"elapsed hours", Elapsed, 3723004005006000ULL, 0, nullptr, "1:02:03.004.005.006"},
        {"elapsed past a day", Elapsed, 100 * 3600 * kSec, 0, nullptr, "100:00:00.000.000.000"},
        {"delta zero", Delta, 5, 5, nullptr, " 000.000ns"},
        {"delta below a nanosecond", Delta, 0, 999, nullptr, " 000.000ns"},
        {"delta microseconds", Delta, 0, 1234567, nullptr, " 001.234us"},
        {"delta milliseconds", Delta, 0, 12345678901ULL, nullptr, " 012.345ms"},
        {"delta seconds", Delta, 0, 2500 * 1000000000ULL, nullptr, " 002.500s"},
        {"delta beyond the unit table", Delta, 0, 1234560 * 1000000000ULL, nullptr, " 1234.56s"},
        {"delta from no time", Delta, kNoTime, 5, nullptr, " 0"},
        {"delta backwards", Delta, 10, 5, nullptr, ""},
        {"delta in nanoseconds", DeltaNs, 0, 1234567, nullptr, " 1234.000ns"},
        {"absolute first row", Absolute, 12345678901000ULL, 0, &start, "13:45:12.345.678.901 (Jan-05-2024)"},
        {"absolute same day", Absolute, 12345678901000ULL, kSec, &start, "13:45:12.345.678.901"},
        {"absolute past midnight", Absolute, 2 * kSec, kSec / 2, &lateStart,
         "00:00:01.000.000.000 (Jan-06-2024)"},
    };
    // Absolute adds a to the start: 13:45:00 plus 12345678901000 ps gives 13:45:12.345.678.901. In
    // the midnight case the previous row, at half a second, still falls on Jan 5 while 2 s falls
    // on Jan 6, so the date comes back.
    for (const Case& c : cases) {
        QString text, date;
        switch (c.kind) {
        case Elapsed:
            text = patime::elapsedText(c.a);
            break;
        case Delta:
            text = patime::deltaText(c.a, c.b, false);
            break;
        case DeltaNs:
            text = patime::deltaText(c.a, c.b, true);
            break;
        case Absolute:
            // Time and date come out in separate strings, and the date stays empty when it need
            // not be shown. Joining them lets one expected text check both.
            patime::absoluteText(*c.start, c.a, c.b, false, &text, &date);
            text += date;
            break;
        }
        EXPECT_EQ(text, QString(c.expected)) << c.name;
    }
}

class PADataModelTest : public ::testing::Test {
protected:
    // The last report layout set is process-wide: a test that set one must
    // not decide how the next one's cells read.
    void SetUp() override {
        // PAReportColumns gets a bare pointer and no count, so every layout in these tests closes
        // with col(0, 0).
        const PAColumnInfo plain[] = {col(1, 0), col(0, 0)};
        const PAReportColumns cols(plain);
        setReportColumns(&cols, 0);
    }
    // Appends one record per time and announces them all in a single update. Kind 15 gives
    // ordinary rows, with none of the colouring that other kinds bring.
    void fill(std::initializer_list<quint64> times) {
        for (quint64 t : times) {
            PAReportRecord r;
            r.timestamp = t;
            r.kind = 15;
            model.recordList()->append(&r);
        }
        model.doUpdateUI();
    }
    // Reads a cell through index() and data(), as a view would, so only announced rows can give a
    // value.
    QVariant at(int row, int column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, column), role);
    }
    PADataModel model;
};

TEST_F(PADataModelTest, TimeColumnByMode) {
    model.setColumnInfo({"Time"}, {1});
    model.setTimeDisplayMode(PADataModel::TimeElapsed);
    // In microseconds the rows stand at 5, 7, 9 and 8, followed by one without a time. Row 3 steps
    // backwards on purpose.
    fill({5000000, 7000000, 9000000, 8000000, kNoTime});
    EXPECT_EQ(at(0, 0).toString(), "0.000.005.000"); // row 0 has no delta
    EXPECT_EQ(at(1, 0).toString(), "0.000.007.000 002.000us");
    EXPECT_FALSE(at(3, 0).isValid()); // earlier than the row before
    EXPECT_EQ(at(4, 0).toString(), "");
    // RawRole hands out the stored picoseconds, whatever the display mode.
    EXPECT_EQ(at(2, 0, PADataModel::RawRole).toULongLong(), 9000000u);

    model.setTimeDisplayMode(PADataModel::TimeSampleCount);
    EXPECT_EQ(at(2, 0).toULongLong(), 9000000u);

    // From zero: row 1 is the origin, its delta from row 0's own time.
    model.setTimeDisplayMode(PADataModel::TimeFromZero);
    // Rebased to the origin, row 1 stands at 0, which lies before row 0's own 5 us. That is a
    // backwards step, so the cell is empty just as row 3 was.
    EXPECT_FALSE(at(1, 0).isValid());
    // 9 us less the origin's 7 us gives 2 us elapsed, and the step from row 1 is also 2 us.
    EXPECT_EQ(at(2, 0).toString(), "0.000.002.000 002.000us");

    // The nanosecond switch of one model leaves every other model alone.
    PADataModel other(nullptr, nullptr, model.recordList(), 0);
    other.setColumnInfo({"Time"}, {1});
    other.setTimeDisplayMode(PADataModel::TimeElapsed);
    // The record list is shared but the announced row count is not: each model needs its own
    // update before it shows rows.
    other.doUpdateUI();
    model.setTimeDisplayMode(PADataModel::TimeElapsed);
    model.setDurationInNs(true);
    // The same 2 us step as before, now written as 2000 ns. The elapsed part does not change with
    // the switch.
    EXPECT_EQ(at(1, 0).toString(), "0.000.007.000 2000.000ns");
    EXPECT_EQ(other.data(other.index(1, 0)).toString(), "0.000.007.000 002.000us");
}

TEST_F(PADataModelTest, DateShownOnFirstRowsDayChangesAndEveryTwentiethRow) {
    model.setColumnInfo({"Time"}, {1});
    model.setTimeDisplayMode(PADataModel::TimeDateTime);
    model.setStartDateTime(QDateTime(QDate(2024, 1, 5), QTime(23, 58, 0)));
    model.setTimeDisplayMode(PADataModel::TimeDateTime);
    QList<quint64> times;
    for (int r = 0; r < 25; ++r) {
        PAReportRecord rec;
        // Rows lie 10 s apart from 23:58:00, so row 12, at 120 s, is the first one on Jan 6.
        rec.timestamp = quint64(r) * 10 * kSec;
        model.recordList()->append(&rec);
    }
    model.doUpdateUI();
    // The year with its closing bracket occurs only in the date suffix, so a time or delta text
    // cannot match by chance.
    const auto hasDate = [&](int row) { return at(row, 0).toString().contains("-2024)"); };
    EXPECT_EQ(at(0, 0).toString(), "23:58:00.000.000.000 (Jan-05-2024)");
    EXPECT_EQ(at(1, 0).toString(), "23:58:10.000.000.000 010.000s (Jan-05-2024)");
    EXPECT_FALSE(hasDate(2));
    EXPECT_EQ(at(12, 0).toString(), "00:00:00.000.000.000 010.000s (Jan-06-2024)");
    EXPECT_FALSE(hasDate(13));
    // Row 20 is at 00:01:20, the same day as row 19, so its date comes from the twentieth-row rule
    // and not from a day change.
    EXPECT_TRUE(hasDate(20)); // the capture spans two days
}

// Puts all cases into one record, one column per case, so a single row covers every value type and
// format.
TEST_F(PADataModelTest, CellTextsByValueTypeAndFormat) {
    struct Case {
        const char* name;
        int format, valueType;
        QVariant cell;
        const char* expected;
    };
    // The first byte of a byte cell is a tag that tells how the rest is laid out and is not shown.
    // This cell is tag 1 followed by the twenty data bytes 00 to 13 hex.
    QByteArray twenty;
    twenty.append(char(1));
    for (int i = 0; i < 20; ++i)
        twenty.append(char(i));
    // Flag bits wrap a value: 1 adds "*", 2 adds "[" and 4 adds "]". So 0x0712 as an 8-bit value
    // is 12 with flags 7, "[12*] ", and 5 << 24 on 0xAB gives "00AB*] ". In tag 2 the flags follow
    // the data, one per byte: 0A 1B then 00 06 reads "0A [1B] ". Tag 3 has four id bytes and a
    // count first: 02, then AA BB, then flags 00 01, giving "AA BB* ".
    const Case cases[] = {
        {"text", 3, 1, QString("Read"), "Read"},
        {"decimal", 1, 2, -5, "-5 "},
        {"format 6", 6, 2, 0xA, "0A "},
        {"format 7", 7, 2, 0xA, "000A "},
        {"format 8", 8, 2, 0x1A, "0000001A "},
        {"format 8, 8-bit value", 8, 3, 0x0712, "[12*] "},
        {"format 11", 11, 2, 0x1A, "1A "},
        {"format 13", 13, 2, 0x41, "A "},
        {"format 14", 14, 2, 0x1A, "00001A "},
        {"16-bit with flags", 7, 5, int((5u << 24) | 0xAB), "00AB*] "},
        {"empty bytes", 3, 4, QByteArray(), "Exception"},
        {"tag 5 run", 3, 4, QByteArray("\x05\xDE\xAD", 3), "DEAD"},
        {"tag 2 flags", 3, 4, QByteArray("\x02\x0A\x1B\x00\x06", 5), "0A [1B] "},
        {"tag 3 with flags", 3, 4, QByteArray("\x03\x00\x00\x00\x09\x02\xAA\xBB\x00\x01", 10), "AA BB* "},
        {"tag 4 one byte", 3, 4, QByteArray("\x04\x55\x66", 3), "55 "},
        {"byte limit", 3, 4, twenty, "00 01 02 03 04 05 06 07..."},
        {"no type", 3, 99, 2.5, "2.5"},
    };
    // Column 0 is the time, which comes from the record's timestamp and not from a cell. Cell k
    // therefore belongs to column k + 1, here and in the checks below.
    std::vector<PAColumnInfo> layout{col(1, 2)};
    QStringList names{"Time"};
    QList<int> formats{1};
    PAReportRecord rec;
    rec.kind = 15;
    int k = 0;
    // Layout, names, formats and cells must grow in step, since the model matches them by
    // position.
    for (const Case& c : cases) {
        layout.push_back(col(c.format, c.valueType));
        names << c.name;
        formats << c.format;
        rec.cells[k++] = c.cell;
    }
    layout.push_back(col(0, 0));
    // Built only after the last push_back: growing the vector could move its storage and leave the
    // pointer from data() stale.
    const PAReportColumns cols(layout.data());
    setReportColumns(&cols, 0);
    model.setColumnInfo(names, formats);
    model.recordList()->append(&rec);
    model.doUpdateUI();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(at(0, i + 1).toString(), QString(cases[i].expected)) << cases[i].name;

    // The byte-limit case is second to last, so its index is size - 2 and its column, one further
    // on, is size - 1.
    const int raw = int(std::size(cases)) - 1; // the 20-byte cell's column
    // FullRawRole ignores the byte limit and sets a wider gap after each eight bytes, while the
    // display text stops after eight with "...".
    EXPECT_EQ(at(0, raw, PADataModel::FullRawRole).toString(),
              "00 01 02 03 04 05 06 07   08 09 0A 0B 0C 0D 0E 0F   10 11 12 13 ");
    EXPECT_TRUE(at(0, raw, PADataModel::RawRole).toString().contains("[Raw Data]"));
    // A limit of 0 means no limit, so the display text becomes the full one.
    model.setRawByteLimit(0);
    EXPECT_EQ(at(0, raw).toString(), at(0, raw, PADataModel::FullRawRole).toString());

    // Alignment follows the format: text to the left, decimal to the right, format 6 centred. The
    // time column stays left.
    EXPECT_EQ(at(0, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(at(0, 2, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(at(0, 3, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(at(0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(at(0, int(std::size(cases)) + 1).isValid()); // a null cell
    EXPECT_FALSE(at(0, 1, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "decimal");
    // Row headers count from 1, so section 2 reads 3.
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);
}

// Rows whose raw-data column holds a text (the window's "*** " rows, LTPI's
// incomplete frames) show the text, also when a capture file kept it as
// bytes; raw data that happens to read so stays raw data.
TEST_F(PADataModelTest, TextsInRawDataColumns) {
    struct Case {
        const char* name;
        quint8 kind;
        int valueType;
        QVariant cell;
        const char* expected;
    };
    // Kind decides for the bytes starting with "***": an info row shows them as text, while kind 3
    // shows hex without the tag byte, so the five bytes of "*** x" give four values. For kind 0
    // the content decides: "FC 00 02" is a complete list of hex pairs and stays text, but "FC 00
    // 0" ends in half a pair and is dumped, its leading F taken as the tag.
    const Case cases[] = {
        {"start row", PAReportRecord::kKindInfo, 4, QString("*** Capture Started"), "*** Capture Started"},
        {"LTPI incomplete frame", 0, 4, QString("FC 00 02"), "FC 00 02"},
        {"describe-raw column", PAReportRecord::kKindInfo, 10, QString("*** Capture Stopped"),
         "*** Capture Stopped"},
        {"start row from a file", PAReportRecord::kKindInfo, 4, QByteArray("*** Capture Started"),
         "*** Capture Started"},
        {"raw data of a frame", 3, 4, QByteArray("*** x"), "2A 2A 20 78 "},
        {"LTPI incomplete frame from a file", 0, 4, QByteArray("FC 00 02"), "FC 00 02"},
        {"raw data that is no byte list", 0, 4, QByteArray("FC 00 0"), "43 20 30 30 20 30 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case, so the row looked at is row 0 each time.
        PADataModel m;
        const PAColumnInfo layout[] = {col(1, 2), col(3, c.valueType), col(0, 0)};
        const PAReportColumns cols(layout);
        setReportColumns(&cols, 0);
        m.setColumnInfo({"Time", "Data"}, {1, 3});
        PAReportRecord rec;
        rec.kind = c.kind;
        rec.cells[0] = c.cell;
        m.recordList()->append(&rec);
        m.doUpdateUI();
        EXPECT_EQ(m.data(m.index(0, 1)).toString(), QString(c.expected));
    }
}

TEST_F(PADataModelTest, ColoursAndMarks) {
    model.setColumnInfo({"Time", "A", "B"}, {1, 0, 0});
    // The low four bits carry the kind proper and the high bits are flags: 0x10 highlights a row,
    // and 0x10 | 3 still counts as kind 3 for its colour.
    const quint8 kinds[] = {3, 15, 15, 0x10 | 3, 0x80 | 15};
    for (quint8 k : kinds) {
        PAReportRecord r;
        r.kind = k;
        // Only column A gets a value. B stays empty, which the highlighted row needs to show how
        // empty cells are painted.
        r.cells[0] = 1;
        model.recordList()->append(&r);
    }
    model.doUpdateUI();
    const auto bg = [&](int row, int column) { return at(row, column, Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(bg(0, 1), QColor(204, 255, 204));
    EXPECT_EQ(bg(1, 1), QColor(220, 242, 242)); // ordinary rows alternate
    EXPECT_EQ(bg(2, 1), QColor(208, 238, 238));
    EXPECT_EQ(bg(3, 0), QColor(220, 242, 242)); // highlighted: time and empty cells
    EXPECT_EQ(bg(3, 2), QColor(220, 242, 242));
    // In a highlighted row only filled cells take the kind's colour. Row 3 is odd, so its time and
    // empty cells fall back to the same shade as row 1.
    EXPECT_EQ(bg(3, 1), QColor(204, 255, 204));
    EXPECT_EQ(PADataModel::paletteColour(14), QColor(225, 51, 51));

    // The strip is three slots of 16 pixels side by side, 48 in all, and belongs to the time
    // column only.
    const QPixmap strip = at(4, 0, Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(strip.size(), QSize(48, 16));
    EXPECT_TRUE(at(4, 1, Qt::DecorationRole).value<QPixmap>().isNull());
}

TEST_F(PADataModelTest, HiddenRowsMarksAndBookmarks) {
    model.setColumnInfo({"Time", "A"}, {1, 1});
    model.setTimeDisplayMode(PADataModel::TimeElapsed);
    fill({1000000, 2000000, 4000000, 8000000});
    // Keeps every second source row.
    PAFilterModel filter;
    filter.setSourceModel(&model);
    // Rows 0 and 2 are kept, 1 and 3 hidden. The matcher works on the row number alone, so it
    // needs no access to the list from the worker's thread.
    filter.setRecordMatcher([](int row) { return row % 2 == 0; });
    filter.resetFilterModel(model.recordList());
    filter.applyFilter();
    QElapsedTimer clock;
    clock.start();
    // Hiding runs on a worker thread, so the test polls until all four rows are examined. The 10 s
    // bound turns a stuck worker into a failed assertion instead of a hang.
    while (filter.hideRowsExamined() < 4 && clock.elapsed() < 10000)
        QThread::msleep(2);
    ASSERT_EQ(filter.hideRowsExamined(), 4);
    // Search hits are indexed by position among the kept rows and bookmarks by source row, so the
    // two lists must not be mixed up: hits[1] marks source row 2, while bookmark 0 is source row
    // 0.
    QList<bool> hits{false, true}; // by kept position: source row 2 is a hit
    QMutex hitsMutex;
    model.setSearchContext(&hits, &filter, &hitsMutex);
    const QList<int> bookmarks{0};
    model.setBookmarkList(&bookmarks);

    EXPECT_FALSE(at(1, 0).isValid()); // hidden
    // The delta runs from the kept row before, not from the hidden one.
    EXPECT_EQ(at(2, 0).toString(), "0.000.004.000 003.000us");

    // Tests the pixel in the middle of a slot, for slot 1 at x = 24 and y = 8. A mark is drawn
    // there exactly when the pixel is not fully transparent.
    const auto slotShown = [&](int row, int slot) {
        const QImage strip = at(row, 0, Qt::DecorationRole).value<QPixmap>().toImage();
        return qAlpha(strip.pixel(slot * 16 + 8, 8)) != 0;
    };
    EXPECT_TRUE(slotShown(0, 0)); // bookmark
    EXPECT_FALSE(slotShown(0, 1));
    EXPECT_TRUE(slotShown(2, 1)); // found
    EXPECT_FALSE(slotShown(2, 0));
    EXPECT_FALSE(slotShown(1, 1)); // hidden rows carry no marks

    // -1 stands for "no signal seen", as no real row has that number.
    int changedFirst = -1, changedLast = -1;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         changedFirst = a.row();
                         changedLast = b.row();
                     });
    // Ten rows from row 1 would run past the end, so the range is cut to the last row, 3.
    emit model.UpdateDisplayUI(1, 10);
    EXPECT_EQ(changedFirst, 1);
    EXPECT_EQ(changedLast, 3);
    changedFirst = -1;
    // A negative first row is dropped whole, with no dataChanged at all.
    emit model.UpdateDisplayUI(-1, 10);
    EXPECT_EQ(changedFirst, -1);
}

TEST_F(PADataModelTest, RowsAreAnnouncedOnlyByUpdates) {
    int inserted = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    fill({1, 2, 3});
    EXPECT_EQ(model.rowCount(), 3);
    // The three rows are announced by one insertion, not one per record.
    EXPECT_EQ(inserted, 1);
    PAReportRecord r;
    model.recordList()->append(&r);
    EXPECT_EQ(model.rowCount(), 3); // not yet announced
    // Emitting the signal does the same as calling doUpdateUI directly.
    emit model.UpdateUI();
    EXPECT_EQ(model.rowCount(), 4);

    model.recordList()->clear();
    model.doUpdateUI();
    EXPECT_EQ(model.rowCount(), 4); // nothing until resetRows
    // The count follows the list downwards only here. An update by itself just adds rows, so
    // whoever clears the list must also reset the model.
    model.resetRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(at(0, 0).isValid());
}

// Refreshes and reads two models on the test's thread while another thread appends to their common
// list. Each record carries its own row number as cell and as time, so a torn or misplaced read
// shows up as a wrong value.
TEST_F(PADataModelTest, RefreshWhileAWorkerAppends) {
    model.setColumnInfo({"Time", "A"}, {1, 1});
    model.setTimeDisplayMode(PADataModel::TimeElapsed);
    PADataModel borrower(nullptr, nullptr, model.recordList(), 1);
    // The borrower must lock the same mutex as the writer; a lock of its own would not keep
    // appends out while it reads.
    borrower.setListMutex(model.mutex());
    borrower.setColumnInfo({"Time", "A"}, {1, 1});
    borrower.setTimeDisplayMode(PADataModel::TimeElapsed);
    constexpr int kRows = 300000;
    std::atomic<bool> done{false};
    std::atomic<bool> seen{false};
    std::thread writer([&] {
        PAReportRecord r;
        r.kind = 15;
        for (int i = 0; i < kRows; ++i) {
            r.timestamp = quint64(i) * 1000;
            r.cells.clear();
            r.cells.setInt(0, i);
            {
                // Held for the append alone. It must be free again before the wait below, or the
                // window could not take it to read the row the writer waits for.
                QMutexLocker lock(model.mutex());
                model.recordList()->append(&r);
            }
            // The rest goes on only once the window has read a row: a fast
            // machine would otherwise append them all before the first look.
            while (i == 0 && !seen)
                std::this_thread::yield();
        }
        // Set after the last append, so the refresh loop may end with rows still unannounced. The
        // updates after the join pick those up.
        done = true;
    });
    const PAReportRecord* first = nullptr;
    while (!done) {
        model.doUpdateUI();
        borrower.doUpdateUI();
        // Checks use the announced count, not the list's length, which may already be larger.
        const int n = model.rowCount();
        if (n > 0) {
            EXPECT_EQ(model.data(model.index(n - 1, 1)).toInt(), n - 1);
            // The time text reads the row before; the look-ups by row and
            // time read records beside the appends too.
            EXPECT_FALSE(model.data(model.index(n - 1, 0)).toString().isEmpty());
            EXPECT_EQ(model.recordTime(n - 1), quint64(n - 1) * 1000);
            // Times rise by 1000 with each row and never repeat, so the look-up has exactly one
            // right answer.
            EXPECT_EQ(model.findRowByTime(quint64(n - 1) * 1000), n - 1);
            if (!first) {
                // Kept to compare with record 0 after all the appends. Setting seen afterwards
                // lets the writer go on past its first row.
                first = model.recordList()->at(0);
                seen = true;
            }
        }
    }
    writer.join();
    model.doUpdateUI();
    borrower.doUpdateUI();
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(borrower.rowCount(), kRows);
    EXPECT_EQ(model.recordList()->at(0), first); // records never move
    // The last row is 299999 * 1000 ps, or 299999 ns, and lies 1000 ps = 1 ns after the row
    // before.
    EXPECT_EQ(borrower.data(borrower.index(kRows - 1, 0)).toString(), "0.000.299.999 001.000ns");
}

TEST_F(PADataModelTest, BorrowingModelReadsTheOwnersList) {
    PADataModel borrower(nullptr, nullptr, model.recordList(), 1);
    EXPECT_FALSE(borrower.ownsRecordList());
    fill({10, 20});
    // fill updates the owner only, so the borrower has to announce the rows for itself.
    borrower.doUpdateUI();
    EXPECT_EQ(borrower.rowCount(), 2);
    borrower.resetRows(); // a borrower never clears the list
    // The owner's list still has both records after the borrower's reset.
    EXPECT_EQ(model.lockedRecordCount(), 2u);
}

TEST_F(PADataModelTest, FindRowByTime) {
    fill({kNoTime, 10, 20, 30});
    EXPECT_EQ(model.findRowByTime(20), 2);
    // Between two rows the earlier one wins: 25 lies between 20 and 30, so row 2 is found. A time
    // past the end gives the last row.
    EXPECT_EQ(model.findRowByTime(25), 2);
    EXPECT_EQ(model.findRowByTime(5), 0); // no time sorts below every time
    EXPECT_EQ(model.findRowByTime(40), 3);
    PADataModel empty;
    // -1 is returned only for a model without rows; a time before all others still finds row 0
    // above.
    EXPECT_EQ(empty.findRowByTime(5), -1);
}

// A protocol row that names record types and describes raw data.
QString fakeTypeName(PAProtocolInstance*, int type) {
    return QStringLiteral("T%1").arg(type, 0, 16);
}
QString fakeDescribe(PAProtocolInstance*, const QByteArray* raw) {
    return QStringLiteral("raw:") + QString::fromLatin1(raw->toHex());
}
// The hook is a plain function pointer and cannot capture anything, so the id it was called with
// is left here for the test to read.
int g_detailId = 0;
bool fakeDetail(PAProtocolInstance*, PARecordList*, int id, const QByteArray& data, const QModelIndex*,
                QString* out) {
    g_detailId = id;
    *out = QStringLiteral("detail:") + QString::fromLatin1(data.toHex());
    return true;
}

TEST(PADataModelProtocol, TypeNamesRawDataAndDetail) {
    PAProtocolOps rows[2];
    // Clears every hook, so only those set below are there to be called.
    std::memset(rows, 0, sizeof rows);
    rows[0].ProtocolCode = 0x7002;
    rows[0].GetRecordTypeName = fakeTypeName;
    rows[0].DescribeRawData = fakeDescribe;
    rows[0].GetRecordDetail = fakeDetail;
    // The table pointer is global, so it is put back at the end. The inner block makes sure the
    // instance and the model are destroyed while the faked rows are still in place.
    const PAProtocolOps* saved = PAProtocolOpsTable;
    PAProtocolOpsTable = rows;
    {
        PAProtocolInstance instance;
        instance.rowIndex = 0;
        const PAColumnInfo layout[] = {col(1, 2), col(1, 9), col(1, 11), col(1, 10),
                                       col(3, 4), col(3, 4), col(0, 0)};
        instance.mainColumns = new PAReportColumns(layout);
        PADataModel model(&instance);
        model.setColumnInfo({"Time", "A", "B", "C", "D", "E"}, {1, 1, 1, 1, 3, 3});
        PAReportRecord r;
        // The same value goes to two columns: value type 9 names only its low part, 3, while type
        // 11 names the whole 0x1203.
        r.cells[0] = 0x1203;
        r.cells[1] = 0x1203;
        r.cells[2] = QByteArray("\x01\x02", 2);
        // Tag 3 again: the id bytes 00 00 01 02 are read high byte first as 0x102, the count is 1
        // and the data is AA. The detail hook gets the id and the data without this header.
        r.cells[3] = QByteArray("\x03\x00\x00\x01\x02\x01\xAA", 7);
        r.cells[4] = QByteArray("\x04\x55", 2);
        model.recordList()->append(&r);
        model.doUpdateUI();
        const auto at = [&](int c, int role = Qt::DisplayRole) {
            return model.data(model.index(0, c), role);
        };
        EXPECT_EQ(at(1).toString(), "T3");
        EXPECT_EQ(at(2).toString(), "T1203");
        EXPECT_EQ(at(3).toString(), "raw:0102");
        EXPECT_EQ(at(4, PADataModel::DetailRole).toString(), "detail:aa");
        EXPECT_EQ(g_detailId, 0x102);
        EXPECT_EQ(at(5, PADataModel::DetailRole).toString(), "detail:55");
        EXPECT_EQ(g_detailId, 4); // tag 4 passes the column's value type

        PAReportRecord asInt;
        asInt.cells[2] = 0x04030201;
        model.recordList()->append(&asInt);
        model.doUpdateUI();
        // With this on, an integer in a raw-data column is described as its four bytes, lowest
        // first: 0x04030201 becomes 01 02 03 04.
        model.setIntegerRawData(true);
        EXPECT_EQ(model.data(model.index(1, 3)).toString(), "raw:01020304");

        // The search asks the search instance for the same texts.
        setReportColumns(instance.mainColumns, 0);
        // matches() is given neither layout nor instance and takes both from process-wide
        // settings, so they have to be set before it is called.
        setSearchInstance(&instance);
        PAReportRecord pattern;
        pattern.kind = 1;
        pattern.cells[0] = QString("t3");
        // The search compares the displayed text, not the stored 0x1203, and ignores case: "t3"
        // finds "T3". Part of a text is enough, as "RAW:01" finds "raw:0102" below.
        EXPECT_TRUE(r.matches(pattern));
        pattern.kind = 3;
        pattern.cells[2] = QString("RAW:01");
        EXPECT_TRUE(r.matches(pattern));
        // Without an instance there are no type names to compare, so the same pattern no longer
        // matches. It also drops the pointer before the instance goes out of scope.
        setSearchInstance(nullptr);
        EXPECT_FALSE(r.matches(pattern));
    }
    PAProtocolOpsTable = saved;
}

} // namespace

// Readable texts in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// PrintTo has to stand in QString's own namespace, because GoogleTest finds it through
// argument-dependent lookup.
QT_END_NAMESPACE
