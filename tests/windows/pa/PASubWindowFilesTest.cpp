// The PA window's capture-file body: a real I2C capture saved, closed and
// opened again row for row; two reports, filters and bookmarks through a
// body; crafted bodies refused without touching the window; a failing write.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/reports/PABodyBlocks.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "PAWindowKit.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/core/SaveAsOption.h"

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtEndian>

using namespace pabody;

namespace {

using pawindowkit::readBodyInto;

class PAWindowFiles : public pawindowkit::Fixture {
protected:
    // The new window joins owned, the fixture's list, and then gets protocol 100, which the first
    // test's cast to cI2CParam shows to be I2C. The check is an EXPECT because a gtest ASSERT
    // can't be used in a function that returns a value.
    PASubWindow* newWindow() {
        auto* w = new PASubWindow(main.get());
        owned << w;
        EXPECT_EQ(1, w->protocolInstance()->selectProtocol(100));
        return w;
    }
};

// Copies the records of report 0 by value, so the result can still be compared after the window is
// closed, its list cleared or another body read into it. Rows of report 1 are not included.
std::vector<PAReportRecord> rowsOf(PASubWindow* w) {
    std::vector<PAReportRecord> rows;
    const PARecordList* l = w->reportModel(0)->recordList();
    for (quint64 i = 0; i < l->count(); ++i)
        rows.push_back(*l->at(i));
    return rows;
}

// Writes the window's body to memory in the non-snapshot form. With first and last left at -1 the
// rows are not limited to a range. A failed write marks the test as failed but still returns the
// bytes so far. Callers search the result for raw block bytes, so compression is not switched on
// for this stream.
QByteArray writeBodyOf(PASubWindow* w, qint64 first = -1, qint64 last = -1) {
    QByteArray bytes;
    vQDataStream s(&bytes, QIODevice::WriteOnly);
    EXPECT_TRUE(w->fileBodyPart()->writeBody(s, false, false, first, last))
        << w->fileBodyPart()->bodyError().toStdString();
    return bytes;
}

TEST_F(PAWindowFiles, I2CCaptureSavedClosedAndOpenedKeepsEveryRow) {
    PASubWindow* window = new PASubWindow(main.get());
    // An ASSERT inside a helper leaves just that helper. ASSERT_NO_FATAL_FAILURE makes its failure
    // end the test too, before a window without an instrument is used.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_EQ(1, instance->selectProtocol(100));
    // blob() is taken into a local copy, so the changes below reach the protocol when setParamBlob
    // hands the struct back. That has to happen before the capture for the rows to be decoded with
    // them.
    I2CSettingsBlob settings = static_cast<cI2CParam*>(instance->param)->blob();
    settings.stretchDetect = 1;
    settings.timeoutCheck = 1;
    settings.timeoutNs = 1000000;
    settings.header.layoutSelector = 32; // the layout with the Error column
    ASSERT_TRUE(instance->setParamBlob(&settings));
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 10, false));
    const std::vector<PAReportRecord> before = rowsOf(window);
    ASSERT_GE(before.size(), 10u);
    QStringList names;
    QList<int> formats;
    model->columnInfo(&names, &formats);
    ASSERT_FALSE(names.isEmpty());
    const QDateTime start = model->startDateTime();
    QList<PTC_STAT> stats;
    ASSERT_TRUE(instance->statList(0));
    // The expected tree is copied out because the window that holds the original is closed before
    // the comparison. The copy belongs to the test and is released with freeStatItemList near the
    // end.
    copyStatItemList(&stats, instance->statList(0));
    ASSERT_GT(stats.size(), 1); // the root and the simulated bus's addresses
    // A filter of the main report goes with the protocol settings.
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, 100);
    store->ensureEntry(100);
    // The buffer starts larger than needed. getFilterBlob fills it and returns the length used,
    // and resize cuts it to that length.
    QByteArray filter(2048, '\0');
    filter.resize(instance->getFilterBlob(filter.data(), filter.size(), 0));
    ASSERT_GT(filter.size(), 8);
    // Changes the last byte so that the stored filter differs from the one the instance hands out.
    // If opening the file put that default filter back instead of the saved one, the byte
    // comparison below would fail.
    filter[filter.size() - 1] = char(0x5a);
    ASSERT_TRUE(store->setFilterBlob(100, filter.constData(), filter.size(), 0));
    window->setProtocolSettings(store);
    QTemporaryDir dir;
    const QString path = dir.path() + "/i2c.SXW";
    ASSERT_TRUE(main->saveWholeWindow(window, path))
        << main->lastSaveError.toStdString() << window->fileBodyPart()->bodyError().toStdString();
    // With the first window gone, what the reopened one shows has to come from the file. The
    // values needed for comparison were copied before this point.
    pawindowkit::closeWindow(window);

    // Counted after the close. A newly opened window goes to the end of the list, so its index
    // equals the old count: with 2 windows before, the new one is at index 2 and the count becomes
    // 3.
    const int count = main->subWindowCount();
    main->onOpenFile(path);
    ASSERT_EQ(main->subWindowCount(), count + 1) << boxes.join(',').toStdString();
    auto* loaded = qobject_cast<PASubWindow*>(main->subWindowAt(count));
    ASSERT_TRUE(loaded);
    const std::vector<PAReportRecord> after = rowsOf(loaded);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(after[i] == before[i]) << "row " << i << ": " << i2ctest::describeRecord(after[i]);
        // The report number gets its own check, so a record that comes back under the wrong table
        // is reported as such.
        EXPECT_EQ(after[i].report, before[i].report);
    }
    QStringList loadedNames;
    QList<int> loadedFormats;
    loaded->reportModel(0)->columnInfo(&loadedNames, &loadedFormats);
    EXPECT_EQ(loadedNames, names);
    EXPECT_EQ(loadedFormats, formats);
    // Compared as milliseconds since the epoch, which leaves aside how the two QDateTime values
    // express their time zone.
    EXPECT_EQ(loaded->reportModel(0)->startDateTime().toMSecsSinceEpoch(), start.toMSecsSinceEpoch());
    ASSERT_TRUE(loaded->protocolSettings());
    const int n = loaded->protocolSettings()->filterSize(100, 0);
    ASSERT_EQ(n, filter.size());
    EXPECT_EQ(QByteArray(static_cast<const char*>(loaded->protocolSettings()->filterBlob(100, 0)), n),
              filter);
    // The statistics shown are those of the file, not the decoder's empty tree.
    QList<PTC_STAT>* shown = loaded->protocolInstance()->statList(0);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(statTreesDiffer(shown, &stats));
    // A new capture counts afresh.
    loaded->protocolInstance()->resetInstance();
    EXPECT_LE(loaded->protocolInstance()->statList(0)->size(), 1);
    freeStatItemList(&stats);
    // boxes collects the texts of the message boxes shown. An empty list means that saving and
    // opening raised no message.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

// As a user works: a PA page added from the main window, one capture of the
// simulated I2C bus, saved and opened again with the same rows, cells and
// columns.
TEST_F(PAWindowFiles, PageFromTheMainWindowSavedAndOpenedKeepsItsRowsCellsAndColumns) {
    const int count = main->subWindowCount();
    // This goes through the main window's own action and sets neither protocol nor settings, so
    // the page is captured and saved with what it starts with.
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), count + 1) << boxes.join(',').toStdString();
    auto* page = qobject_cast<PASubWindow*>(main->subWindowAt(count));
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(page, 10, false));
    const std::vector<PAReportRecord> before = rowsOf(page);
    ASSERT_GE(before.size(), 10u);
    QStringList names;
    QList<int> formats;
    page->reportModel(0)->columnInfo(&names, &formats);
    ASSERT_FALSE(names.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.path() + "/page.SXW";
    ASSERT_TRUE(main->saveWholeWindow(page, path)) << main->lastSaveError.toStdString();

    main->onOpenFile(path);
    // The original page stays open here, unlike in the test above. The two windows therefore sit
    // at index count and count + 1, and the total grows by 2.
    ASSERT_EQ(main->subWindowCount(), count + 2) << boxes.join(',').toStdString();
    auto* loaded = qobject_cast<PASubWindow*>(main->subWindowAt(count + 1));
    ASSERT_TRUE(loaded);
    const std::vector<PAReportRecord> after = rowsOf(loaded);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << "row " << i << ": " << i2ctest::describeRecord(after[i]);
    QStringList loadedNames;
    QList<int> loadedFormats;
    loaded->reportModel(0)->columnInfo(&loadedNames, &loadedFormats);
    EXPECT_EQ(loadedNames, names);
    EXPECT_EQ(loadedFormats, formats);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

// A file the program wrote before its column-block reader took both layout
// counts: a new page's capture, whose layouts were both empty.
TEST_F(PAWindowFiles, FileOfTheEarlierWriterWithEmptyLayoutsOpensWithItsRows) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/earlier.SXW";
    // The test opens a copy in a temporary directory, so the fixture file itself is not touched by
    // anything the program does to an opened file.
    ASSERT_TRUE(QFile::copy(sxatest::fixturePath("pa_files/prev_build_empty_layout.SXW"), path));
    const int count = main->subWindowCount();
    main->onOpenFile(path);
    ASSERT_EQ(main->subWindowCount(), count + 1) << boxes.join(',').toStdString();
    auto* loaded = qobject_cast<PASubWindow*>(main->subWindowAt(count));
    ASSERT_TRUE(loaded);
    const std::vector<PAReportRecord> rows = rowsOf(loaded);
    ASSERT_EQ(rows.size(), 2u);
    for (const PAReportRecord& r : rows) {
        // All 64 bits set, that is 18446744073709551615. Both rows carry this value with the info
        // kind and cells equal to a default-constructed set, so no column data is expected from
        // them.
        EXPECT_EQ(r.timestamp, ~quint64(0));
        EXPECT_EQ(r.kind, PAReportRecord::kKindInfo);
        EXPECT_TRUE(r.cells == PARecordCells());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

// A column table of a second report for the two-report case.
const PAColumnInfo kSecond[] = {
    {1, 0, "Time", 100, false}, {2, 1, "Text", 100, false}, {10, 2, "Value", 60, false}, {}};

// Builds a record whose cells follow the column order of its report. The time is held in
// timestamp, so cell 0 belongs to the second column. Report 0 has the number first: record(10, 0,
// 1, "28") gives cell 0 = 1 and cell 1 = "28". Any other report has the text first, as in kSecond:
// record(20, 1, 7, "x") gives cell 0 = "x" and cell 1 = 7.
PAReportRecord record(quint64 t, int report, int value, const char* text) {
    PAReportRecord r;
    r.timestamp = t;
    r.kind = 3;
    r.report = quint8(report);
    if (report == 0) {
        r.cells.setInt(0, value);
        r.cells.setText(1, text);
    } else {
        r.cells.setText(0, text);
        r.cells.setInt(1, value);
    }
    return r;
}

TEST_F(PAWindowFiles, TwoReportsAndBookmarksGoThroughABody) {
    PASubWindow* a = newWindow();
    // A settings body with two tables and bookmark rows puts the window into two-table mode.
    ColumnLayout l0, l1;
    l0.names = QStringList{"Time", "Status", "Address"};
    l0.formats = {1, 10, 2};
    l1.names = QStringList{"Time", "Text", "Value"};
    l1.formats = {1, 2, 10};
    BookmarkRows marks;
    // The first index is the table. Table 0 has entries in two of its lists and table 1 in one, so
    // rows swapped between tables or lists would change the written block.
    marks.rows[0][0] = {3, 5};
    marks.rows[0][1] = {1};
    marks.rows[1][0] = {2};
    QByteArray prep;
    {
        vQDataStream s(&prep, QIODevice::WriteOnly);
        // A body starts with its version and the number of protocol entries, here 0. Tagged blocks
        // follow until kTagEnd.
        s.writeInt32(kVersion).writeInt32(0).writeInt32(kTagColumns);
        // The flag is false where a second layout follows. The single-table bodies in the other
        // tests pass true and a null pointer.
        writeColumnBlock(s, false, l0, &l1);
        s.writeInt32(kTagBookmarkRows);
        writeBookmarkRowsBlock(s, marks, 2);
        s.writeInt32(kTagEnd);
    }
    ASSERT_TRUE(readBodyInto(a, prep)) << a->fileBodyPart()->bodyError().toStdString();
    ASSERT_EQ(a->tableCount(), 2);
    // The second table's columns are set by hand, since I2C was selected but report 1 here uses a
    // made-up table. They are in place before the body is written.
    a->protocolInstance()->secondaryColumns = new PAReportColumns(kSecond);
    // Each table keeps its own report's records, the second table fewer.
    const PAReportRecord rows[] = {record(10, 0, 1, "28"), record(20, 1, 7, "x"), record(25, 0, 0, "29"),
                                   record(30, 1, 9, "y"), record(40, 0, 1, "2A")};
    // The tables must not share a list. If they did, the loop below would mix both reports into
    // one and the counts checked later would be wrong.
    EXPECT_NE(a->reportModel(1)->recordList(), a->reportModel(0)->recordList());
    for (const PAReportRecord& r : rows)
        a->reportModel(r.report)->recordList()->append(&r);
    const QByteArray body = writeBodyOf(a);

    PASubWindow* b = newWindow();
    ASSERT_TRUE(readBodyInto(b, body)) << b->fileBodyPart()->bodyError().toStdString();
    for (int t = 0; t < 2; ++t) {
        const PARecordList* l = b->reportModel(t)->recordList();
        // The expected rows are those of one report in their original order: timestamps 10, 25 and
        // 40 for table 0, and 20 and 30 for table 1.
        std::vector<const PAReportRecord*> want;
        for (const PAReportRecord& r : rows)
            if (r.report == t)
                want.push_back(&r);
        ASSERT_EQ(l->count(), want.size()) << t;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(*l->at(i) == *want[i]) << t << " " << i;
    }
    // The bookmark rows come back as they were.
    QByteArray block;
    {
        vQDataStream s(&block, QIODevice::WriteOnly);
        s.writeInt32(kTagBookmarkRows);
        writeBookmarkRowsBlock(s, marks, 2);
    }
    // Reading the body into b went without these columns. They are added here before b writes its
    // own body.
    b->protocolInstance()->secondaryColumns = new PAReportColumns(kSecond);
    EXPECT_TRUE(writeBodyOf(b).contains(block));
}

// Saves part of a capture and checks which rows arrive. Cell 0 holds the row's number counted from
// 1, so the first and last values show the exact limits of the range.
TEST_F(PAWindowFiles, RangeBodyHoldsItsRows) {
    PASubWindow* a = newWindow();
    QByteArray prep;
    ColumnLayout l;
    l.names = QStringList{"Time", "Status"};
    l.formats = {1, 10};
    {
        vQDataStream s(&prep, QIODevice::WriteOnly);
        s.writeInt32(kVersion).writeInt32(0).writeInt32(kTagColumns);
        writeColumnBlock(s, true, l, nullptr);
        s.writeInt32(kTagEnd);
    }
    ASSERT_TRUE(readBodyInto(a, prep));
    for (int i = 1; i <= 30; ++i) {
        PAReportRecord r = record(quint64(i) * 100, 0, i, "");
        // This layout has a column for cell 0 but none for cell 1, so the text that record() put
        // there is taken out again.
        r.cells.setNull(1);
        a->reportModel(0)->recordList()->append(&r);
    }
    PASubWindow* b = newWindow();
    // Row numbers in a range count from 1 and include both ends. Rows 11 to 20 are the records at
    // index 10 to 19, which is 10 rows with values 11 to 20. Limits counted from 0 would give 12
    // to 21.
    ASSERT_TRUE(readBodyInto(b, writeBodyOf(a, 11, 20))) << b->fileBodyPart()->bodyError().toStdString();
    const std::vector<PAReportRecord> got = rowsOf(b);
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got.front().cells.toInt(0), 11);
    EXPECT_EQ(got.back().cells.toInt(0), 20);
}

// One window takes all the bad bodies in turn. A read that fails must leave an error text and
// change neither rows nor columns, so a body has to be checked before any of it is applied to the
// window.
TEST_F(PAWindowFiles, CraftedBodiesAreRefusedAndTheWindowKeepsItsRows) {
    PASubWindow* w = newWindow();
    ColumnLayout l;
    l.names = QStringList{"Time", "Status", "Data"};
    l.formats = {1, 10, 3};
    QByteArray good;
    {
        vQDataStream s(&good, QIODevice::WriteOnly);
        s.writeInt32(kVersion).writeInt32(0).writeInt32(kTagColumns);
        writeColumnBlock(s, true, l, nullptr);
        s.writeInt32(kTagEnd);
    }
    // A valid body first gives the window its three columns. Their names are what the loop later
    // expects to find unchanged.
    ASSERT_TRUE(readBodyInto(w, good));
    for (int i = 0; i < 3; ++i) {
        PAReportRecord r = record(quint64(i), 0, i, "");
        // The third column has format 3, not the text format 2 used for addresses elsewhere, so
        // the empty text is replaced by a null cell.
        r.cells.setNull(1);
        w->reportModel(0)->recordList()->append(&r);
    }
    // This complete body serves twice: cut short as one of the bad cases, and read whole at the
    // end to show that the window still accepts a good one.
    const QByteArray body = writeBodyOf(w);
    const std::vector<PAReportRecord> before = rowsOf(w);

    // Gives the four bytes of an integer in the stream's big-endian order: be(51) is 00 00 00 33.
    auto be = [](qint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // The shortest valid start: the version and no protocol entries. Cases built on it get as far
    // as their block, so the refusal comes from the value under test and not from an earlier one.
    const QByteArray head = be(kVersion) + be(0);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool snapshot;
    };
    // Most cases are well formed up to one value that breaks a limit, such as 40961 where 40960 is
    // the largest size; others simply end too early. The length 0x7ffffff0 is 2147483632, still
    // positive as a qint32, so a test for negative lengths would let it through. It has to be
    // refused against a bound or the bytes left. In QByteArray(1, 22) the first number is the
    // length: one byte of value 22.
    const Case cases[] = {
        {"unknown version", be(102), false},
        {"version only", be(kVersion), false},
        {"settings blob above 40960", be(kVersion) + be(1) + be(40961), false},
        {"51 protocol entries", be(kVersion) + be(51), false},
        {"records magic", head + be(kTagRecords) + be(0x11223344), false},
        {"columns: 22",
         head + be(kTagColumns) + be(qint32(kColumnMagic)) + QByteArray(1, 1) + QByteArray(1, 22), false},
        {"statistics item of 90 bytes",
         head + be(kTagStatistics) + be(qint32(kStatMagic)) + be(1) + be(1) + be(90), false},
        {"bookmark rows of 3 tables", head + be(kTagBookmarkRows) + be(qint32(kBookmarkRowsMagic)) + be(3),
         false},
        {"11 cursor pairs, none present",
         head + be(kTagCursorMeas) + be(qint32(kCursorMeasMagic)) + be(1) + be(11), false},
        {"docks beyond bound", head + be(kTagLayout) + be(qint32(kLayoutMagic)) + be(0) + be(0) + be(100000),
         false},
        {"dock state of 2 GB", head + be(kTagLayout) + be(qint32(kLayoutMagic)) + be(0x7ffffff0), false},
        {"state text of 2 GB",
         head + be(kTagState) + be(qint32(kStateMagic)) + QByteArray(2, '\0') + be(0x7ffffff0), false},
        {"bookmark text of 2 GB",
         head + be(kTagState) + be(qint32(kStateMagic)) + QByteArray(2, '\0') + be(0) + be(0) + be(0) +
             QByteArray(8, '\0') + be(0) + be(0) + be(0) + QByteArray(1, 4) + be(1) + be(48) + be(0) + be(0) +
             be(0) + be(0x7ffffff0),
         false},
        {"chart shown", head + be(kTagChart) + be(qint32(kChartMagic)) + QByteArray(1, 1), false},
        {"body cut inside the records", body.left(body.indexOf(be(kTagRecords)) + 30), false},
        {"snapshot of nothing", QByteArray(), true},
        {"snapshot records truncated", be(kVersion) + be(kTagRecords) + be(qint32(kRecordsMagic)) + be(1),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readBodyInto(w, c.bytes, c.snapshot));
        EXPECT_FALSE(w->fileBodyPart()->bodyError().isEmpty());
        // Checked after each case and not just at the end, so the trace names the body that
        // altered the window.
        const std::vector<PAReportRecord> now = rowsOf(w);
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_TRUE(now[i] == before[i]);
        QStringList names;
        w->reportModel(0)->columnInfo(&names);
        EXPECT_EQ(names, l.names);
    }
    // The body reads whole afterwards.
    EXPECT_TRUE(readBodyInto(w, body)) << w->fileBodyPart()->bodyError().toStdString();
}

// Parking writes the window's body as a snapshot to a swap file, and activating it again reads
// that back. The test covers the records and the bookmark rows on this way.
TEST_F(PAWindowFiles, ParkedWindowComesBackFromItsSnapshot) {
    PASubWindow* w = newWindow();
    ColumnLayout l;
    l.names = QStringList{"Time", "Status", "Address"};
    l.formats = {1, 10, 2};
    QByteArray prep;
    BookmarkRows marks;
    marks.rows[0][0] = {4};
    {
        vQDataStream s(&prep, QIODevice::WriteOnly);
        s.writeInt32(kVersion).writeInt32(0).writeInt32(kTagColumns);
        writeColumnBlock(s, true, l, nullptr);
        s.writeInt32(kTagBookmarkRows);
        writeBookmarkRowsBlock(s, marks, 1);
        s.writeInt32(kTagEnd);
    }
    ASSERT_TRUE(readBodyInto(w, prep));
    for (int i = 0; i < 50; ++i) {
        PAReportRecord r = record(quint64(i) * 10, 0, i, i % 2 ? "50" : "51*");
        w->reportModel(0)->recordList()->append(&r);
    }
    const std::vector<PAReportRecord> before = rowsOf(w);
    w->setActive(true, true, false);
    // The rows were appended straight to the record list, so the flag is set by hand. It has to be
    // set before the window is deactivated, the step that writes the swap file.
    w->dataDirty = true;
    w->setActive(false, true, false); // the body goes to the swap file
    ASSERT_TRUE(w->swapFile);
    // Without this the old rows would still be in memory, and finding them afterwards would not
    // show that the snapshot was read.
    w->reportModel(0)->recordList()->clear(); // as the parked window frees its data
    w->setActive(true, true, false);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
    const std::vector<PAReportRecord> after = rowsOf(w);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << i;
    QByteArray block;
    {
        vQDataStream s(&block, QIODevice::WriteOnly);
        s.writeInt32(kTagBookmarkRows);
        writeBookmarkRowsBlock(s, marks, 1);
    }
    // The bookmark rows came in with the prepared body. Finding their block in a newly written
    // body shows that they went through the snapshot as well.
    EXPECT_TRUE(writeBodyOf(w).contains(block));
}

// Older versions and block layouts are read, then the body is written again in the current form
// and searched for the values that must survive.
TEST_F(PAWindowFiles, OlderBodyVersionsAndBlocksRead) {
    PASubWindow* w = newWindow();
    for (qint32 version : {kVersionOld, kVersionOldest}) {
        SCOPED_TRACE(version);
        QByteArray body;
        {
            vQDataStream s(&body, QIODevice::WriteOnly);
            s.writeInt32(version).writeInt32(0);
            // Layout 0x99331240: geometry dropped, docks without names, no width lists.
            s.writeInt32(kTagLayout).writeInt32(qint32(kLayoutMagic40));
            s.writeByteArray(QByteArray("geometry")).writeByteArray(QByteArray());
            // The first number is the dock count, here 1. The other four describe that dock.
            s.writeInt32(1).writeInt32(200).writeInt32(100).writeInt32(0).writeInt32(0);
            // State 0x99331243: reserved value, time label, search text 0 and its column.
            s.writeInt32(kTagState).writeInt32(qint32(0x99331243u)).writeInt16(7);
            s.writeString(QStringLiteral("00:00:09 / --:--:--"));
            s.writeString(QStringLiteral("50")).writeInt32(2);
            // The 2 is followed by the number of pairs, here 1, and then the pair itself, 3 and
            // 30.
            s.writeInt32(kTagCursorMeas).writeInt32(qint32(kCursorMeasMagic)).writeInt32(2).writeInt32(1);
            s.writeInt32(3).writeInt32(30); // the second index is out of range: cursor A
            s.writeInt32(kTagEnd);
        }
        ASSERT_TRUE(readBodyInto(w, body)) << w->fileBodyPart()->bodyError().toStdString();
        EXPECT_EQ(w->statusBarPart()->timeLabel()->text(), QStringLiteral("00:00:09 / --:--:--"));
        const QByteArray again = writeBodyOf(w);
        QByteArray state, meas;
        {
            vQDataStream s(&state, QIODevice::WriteOnly);
            // The block is read under its older magic but written under kStateMagic, with the
            // reserved 7 directly behind it.
            s.writeInt32(qint32(kStateMagic)).writeInt16(7);
        }
        {
            vQDataStream s(&meas, QIODevice::WriteOnly);
            // Written back, the list has 10 pairs. The pair (3, 30) returns as (3, 0), since the
            // index out of range became cursor A, and the next pair is (1, 2), which the body did
            // not supply.
            s.writeInt32(qint32(kCursorMeasMagic)).writeInt32(2).writeInt32(10).writeInt32(3).writeInt32(0);
            s.writeInt32(1).writeInt32(2);
        }
        EXPECT_TRUE(again.contains(state)); // the reserved value goes back unchanged
        EXPECT_TRUE(again.contains(meas));
    }
}

// A device that takes a few bytes, then fails every write.
class FailingDevice : public QIODevice {
public:
    // The device opens itself, so a stream can write to it at once. room is the number of bytes it
    // will accept in all.
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write is taken whole or refused with -1, the QIODevice sign of an error. With room for 16
    // bytes, four writes of 4 bytes pass and a fifth fails. A refused write leaves m_room as it
    // was.
    qint64 writeData(const char*, qint64 n) override {
        if (m_room < n)
            return -1;
        m_room -= n;
        return n;
    }

private:
    // Bytes the device will still accept.
    qint64 m_room;
};

TEST_F(PAWindowFiles, AFailingWriteIsAFailure) {
    PASubWindow* w = newWindow();
    for (int i = 0; i < 100; ++i) {
        PAReportRecord r = record(quint64(i), 0, i, "text");
        w->reportModel(0)->recordList()->append(&r);
    }
    // Both body forms must return false and leave an error text. Each turn creates a new device,
    // so the snapshot also starts with the full 16 bytes.
    for (bool snapshot : {false, true}) {
        FailingDevice dev(16);
        vQDataStream s(&dev);
        s.setCompressed(true);
        EXPECT_FALSE(w->fileBodyPart()->writeBody(s, snapshot, false, -1, -1)) << snapshot;
        EXPECT_FALSE(w->fileBodyPart()->bodyError().isEmpty());
    }
}

// A capture file whose body is damaged in one block: the blocks before it
// open, the user is told what was left out, and the file is replaced only
// when the user says so. Made from a real capture, written uncompressed so
// that single values can be changed in place.
TEST_F(PAWindowFiles, DamagedBlocksAreToldAndTheFileIsKeptUnlessTheUserAsks) {
    window = new PASubWindow(main.get());
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
    ASSERT_EQ(1, window->protocolInstance()->selectProtocol(100));
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 10, false));
    const size_t rows = rowsOf(window).size();
    ASSERT_GE(rows, 10u);
    QTemporaryDir dir;
    const QString path = dir.path() + "/damaged.SXW";
    {
        // Header and body are written here one after the other instead of through saveWholeWindow,
        // which leaves the stream uncompressed. The block closes the file before its size is
        // patched.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        vQDataStream s(&f);
        ASSERT_TRUE(writeCaptureFileHeader(main.get(), s, window, 0, false));
        ASSERT_TRUE(window->saveBody(s, 0, true, -1, -1, nullptr))
            << window->fileBodyPart()->bodyError().toStdString();
    }
    // The header is written before the length of the body is known, so the size is put in once the
    // file is complete.
    ASSERT_TRUE(patchCaptureFileSize(main.get(), path));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The undamaged bytes. Each case starts from a copy of them, so the damage does not add up.
    const QByteArray whole = in.readAll();
    in.close();

    auto be = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // rowsShown follows from the order of the blocks. Reading stops at the damaged one, so damage
    // in the columns, which come before the records, leaves 0 rows, while damage in the statistics
    // behind them leaves all rows. Damaged records keep the file from opening at all.
    const struct Case {
        const char* name;
        QByteArray at; // the bytes changed: the first 4 of the first match
        quint32 value;
        bool opens;
        size_t rowsShown;
        const char* told; // in the box
    } cases[] = {
        {"column magic", be(kTagColumns) + be(kColumnMagic), 0x12345678, true, 0, "column block"},
        {"column tag", be(kTagColumns) + be(kColumnMagic), 99, true, 0, "tag 99"},
        {"statistics magic", be(kTagStatistics) + be(kStatMagic), 0x12345678, true, rows, "statistics block"},
        {"records magic", be(kTagRecords) + be(kRecordsMagic), 0x12345678, false, 0, "corruption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = whole;
        // Tag and magic are searched for together, because the four bytes of a tag alone could
        // also turn up inside other data.
        const int at = bytes.indexOf(c.at);
        ASSERT_GT(at, 0);
        // The value 99 marks the one case that overwrites the tag. The others overwrite the magic,
        // 4 bytes further on. Four bytes replace four, so the length of the file and the size
        // patched into it still agree.
        const int field = c.value == 99 ? at : at + 4; // the tag or the magic after it
        qToBigEndian(c.value, bytes.data() + field);
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(bytes), bytes.size());
        }
        // Cleared so that the single box expected below is the one raised by this open.
        boxes.clear();
        const int count = main->subWindowCount();
        main->onOpenFile(path);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(',').toStdString();
        EXPECT_TRUE(boxes.at(0).contains(QLatin1String(c.told))) << boxes.at(0).toStdString();
        if (!c.opens) {
            EXPECT_EQ(main->subWindowCount(), count);
            continue;
        }
        ASSERT_EQ(main->subWindowCount(), count + 1);
        auto* loaded = qobject_cast<PASubWindow*>(main->subWindowAt(count));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(rowsOf(loaded).size(), c.rowsShown);
        EXPECT_FALSE(loaded->loadDamage.isEmpty());

        // Saving over it asks; "No" keeps the file, "Yes" replaces it.
        loaded->setModified(true);
        boxes.clear();
        // boxAnswer replies to the message boxes. This "No" stays in force for both the plain save
        // and the save-as below, and after each the file must match the damaged bytes exactly.
        boxAnswer = [](QMessageBox& box) { return vQMessageBox::answer(box, QMessageBox::No); };
        EXPECT_FALSE(main->onSave_triggered(loaded->mdiFrame()));
        EXPECT_EQ(boxes.size(), 1);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        kept.close();
        SAVE_AS_OPTION option;
        option.fileName = path;
        // Save-as to the same path is a second way to overwrite the file, so it must respect the
        // refusal too.
        main->startSaveAsJob(loaded, loaded->mdiFrame(), option);
        EXPECT_FALSE(main->lastSaveSucceeded);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        kept.close();

        boxAnswer = [](QMessageBox& box) { return vQMessageBox::answer(box, QMessageBox::Yes); };
        EXPECT_TRUE(main->onSave_triggered(loaded->mdiFrame())) << boxes.join(',').toStdString();
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_NE(kept.readAll(), bytes);
        // Once the file has been replaced, the window no longer names it as damaged.
        EXPECT_TRUE(loaded->damagedFile.isEmpty());
        // Reset so that this "Yes" does not answer the box shown when the next case opens its
        // file.
        boxAnswer = nullptr;
    }
}

} // namespace
