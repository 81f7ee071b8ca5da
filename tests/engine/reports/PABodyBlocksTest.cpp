// The PA body's data blocks against fixtures written from the layout tables
// (tests/fixtures/pa_files/make_fixtures.py): the writer's bytes, the reader's
// records and statistics, the older magics, and crafted blocks refused.
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/reports/PABodyBlocks.h"
#include "tests/common/TestSupport.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace pabody;

namespace {

// Byte checks and round trips for the four PA body blocks: columns, records, statistics and
// bookmark rows. The fill helpers build in memory what i2c_blocks.bin holds, so the writer is
// compared with the fixture's bytes and the reader with the helper's records. A body is a run of
// tagged blocks read in order. The column block comes before the records because its formats are
// handed to the records reader, which needs them to interpret the cells. The later tests cover
// older magics, cell conversions, row ranges and malformed input.
const QStringList kI2CNames = {
    "Timestamp (h:m:s.ms.us.ns dur)", "Status", "Address(7b)", "RW", "Data", "ASCII", "Information"};
// One format per name, timestamp first. A record keeps its timestamp in a field of its own, so
// cell n belongs to column n + 1: cell 3 is the Data column, whose format 3 is a byte array.
const QList<int> kI2CFormats = {1, 10, 2, 10, 3, 2, 2};

ColumnLayout i2cLayout() {
    ColumnLayout l;
    l.names = kI2CNames;
    l.formats = kI2CFormats;
    return l;
}

// The records of i2c_blocks.bin.
void fillI2CRecords(PARecordList* list) {
    PAReportRecord r;
    r.timestamp = 1000;
    r.kind = 1;
    r.cells.setText(5, "*** Capture Start");
    list->append(&r);
    // Start from a blank record so that cell 5 of the previous row does not carry over into this
    // one.
    r = PAReportRecord();
    r.timestamp = 2500000;
    r.kind = 3;
    r.cells.setInt(0, 0);
    r.cells.setText(1, "50");
    r.cells.setInt(2, 3);
    // The array contains a zero byte, so its length of 5 is passed explicitly.
    const char data[] = {2, 0x12, 0x34, 0, 1};
    r.cells.setBytes(3, data, 5);
    r.cells.setText(4, ".4");
    list->append(&r);
    r = PAReportRecord();
    r.timestamp = 9000000;
    // The reader test expects this row, and only this one, in the marked list; the kinds 1 and 3
    // of the other rows do not put them there.
    r.kind = 0x82;
    r.cells.setInt(0, 1);
    r.cells.setText(1, "50*");
    r.cells.setInt(2, 2);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the C
    // would become part of the number.
    r.cells.setText(5, QString::fromLatin1("\xb0"
                                           "C"));
    list->append(&r);
}

// The neutral parameter names map to fields: first becomes the key, second the subCount and third
// the bytes.
PTC_STAT statItem(qint16 id, qint16 second, const char* caption, int first, int count, int third,
                  QVector<int> rows) {
    PTC_STAT s;
    s.id = id;
    s.subCount = second;
    s.setCaption(caption);
    s.key = first;
    s.count = count;
    s.bytes = third;
    for (int r : rows)
        s.records.append(r);
    return s;
}

void fillI2CStats(QList<PTC_STAT>* list) {
    PTC_STAT write = statItem(1, 1, "Write", 7, 2, 5, {2, 3});
    // The child list is allocated here and not released here; the caller has to finish with
    // freeStatItemList.
    write.children = new QList<PTC_STAT>;
    write.children->append(statItem(10, 0, "50", -1, 1, -1, {2}));
    list->append(write);
    list->append(statItem(2, 0, "Read", 0, 0, -1, {}));
}

// Takes the four tag bytes off the stream. The block readers start at the magic behind the tag, so
// this must run before each of them.
qint32 readTag(vQDataStream& s) {
    qint32 t = 0;
    s.readInt32(t);
    return t;
}

// The records block of one table of rows 0 to last.
testing::AssertionResult writeOneTable(const PARecordList& list, const QList<int>& formats, int last,
                                       QByteArray* bytes) {
    vQDataStream s(bytes, QIODevice::WriteOnly);
    RecordsTableOut t;
    t.list = &list;
    t.formats = formats;
    // The last row is included, so 0 writes one record and 1 writes two.
    t.last = last;
    QString why;
    if (!writeRecordsBlock(s, &t, 1, nullptr, nullptr, &why))
        return testing::AssertionFailure() << why.toStdString();
    return testing::AssertionSuccess();
}

TEST(PABodyBlocks, WriterLaysOutTheI2CBlocksByteForByte) {
    PARecordList list;
    fillI2CRecords(&list);
    QList<PTC_STAT> stats;
    fillI2CStats(&stats);
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        s.writeInt32(kTagColumns);
        writeColumnBlock(s, true, i2cLayout(), nullptr);
        s.writeInt32(kTagRecords);
        RecordsTableOut t;
        t.list = &list;
        t.formats = kI2CFormats;
        t.first = 0;
        t.last = 2;
        t.currentRow = 1;
        QString why;
        ASSERT_TRUE(writeRecordsBlock(s, &t, 1, nullptr, nullptr, &why)) << why.toStdString();
        s.writeInt32(kTagStatistics);
        const QList<PTC_STAT>* lists[2] = {&stats, nullptr};
        // With -1 for both range ends the row numbers go out as they are; a real range renumbers
        // them, as StatisticsOfARangeAreRenumbered shows.
        writeStatBlock(s, lists, 1, -1, -1, 3);
        s.writeInt32(kTagBookmarkRows);
        BookmarkRows rows;
        rows.rows[0][0] = {1, 2};
        writeBookmarkRowsBlock(s, rows, 1);
    }
    freeStatItemList(&stats);
    // Both sides are compared as hex text, which keeps a mismatch readable in the test output.
    EXPECT_EQ(sxatest::readFixture("pa_files/i2c_blocks.bin").toHex().toStdString(),
              bytes.toHex().toStdString());
}

TEST(PABodyBlocks, ReaderTakesTheI2CBlocks) {
    QByteArray bytes = sxatest::readFixture("pa_files/i2c_blocks.bin");
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    QString why;
    ASSERT_EQ(readTag(s), kTagColumns);
    ColumnBlock cols;
    ASSERT_TRUE(readColumnBlock(s, nullptr, {}, &cols, &why));
    EXPECT_EQ(cols.layoutCount, 2); // the second one empty
    EXPECT_TRUE(cols.layout[1].names.isEmpty());
    EXPECT_TRUE(cols.singleLayout);
    EXPECT_EQ(cols.layout[0].names, kI2CNames);
    EXPECT_EQ(cols.layout[0].formats, kI2CFormats);

    ASSERT_EQ(readTag(s), kTagRecords);
    const QList<int> formats[2] = {cols.layout[0].formats, {}};
    // Empty lists mean that no column of either table was stored as text.
    const QVector<bool> stored[2];
    RecordsBlock rec;
    ASSERT_TRUE(readRecordsBlock(s, formats, stored, nullptr, nullptr, &rec, &why)) << why.toStdString();
    ASSERT_TRUE(rec.table[0].present);
    PARecordList expected;
    fillI2CRecords(&expected);
    const PARecordList* got = rec.table[0].list.get();
    ASSERT_EQ(got->count(), expected.count());
    for (quint64 i = 0; i < got->count(); ++i)
        EXPECT_TRUE(*got->at(i) == *expected.at(i)) << i;
    EXPECT_EQ(got->at(2)->cells.value(5).toString(), QString::fromLatin1("\xb0"
                                                                         "C"));
    EXPECT_EQ(rec.table[0].currentRow, 1);
    EXPECT_EQ(rec.table[0].marked, QVector<int>{2});

    ASSERT_EQ(readTag(s), kTagStatistics);
    StatBlock st;
    ASSERT_TRUE(readStatBlock(s, &st, &why));
    ASSERT_EQ(st.list[0].size(), 2);
    EXPECT_STREQ(st.list[0][0].caption, "Write");
    EXPECT_EQ(st.list[0][0].records, (QVector<int>{2, 3}));
    EXPECT_EQ(st.list[0][0].bytes, 5);
    ASSERT_TRUE(st.list[0][0].children);
    EXPECT_STREQ(st.list[0][0].children->at(0).caption, "50");
    EXPECT_FALSE(st.list[0][1].children);

    ASSERT_EQ(readTag(s), kTagBookmarkRows);
    BookmarkRows rows;
    ASSERT_TRUE(readBookmarkRowsBlock(s, &rows, &why));
    EXPECT_EQ(rows.rows[0][0], (QList<int>{1, 2}));
    EXPECT_TRUE(rows.rows[0][1].isEmpty());
    // Nothing may be left over. A block reader that took too few or too many bytes would already
    // have spoiled the tag after it.
    EXPECT_TRUE(s.atEnd());
}

TEST(PABodyBlocks, OlderMagicsRead) {
    QString why;
    {
        // Columns stored as text in 0x99331246 read "true", "false" and digits as numbers.
        QByteArray bytes = sxatest::readFixture("pa_files/old_records_38.bin");
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_EQ(readTag(s), kTagColumns);
        ColumnLayout main = i2cLayout();
        ColumnBlock cols;
        // The current layout and the column value types are passed in here, and the formats that
        // come out are the current ones.
        ASSERT_TRUE(readColumnBlock(s, &main, {0, 9, 1, 9, 4, 1, 1}, &cols, &why));
        EXPECT_EQ(cols.layout[0].formats, kI2CFormats);
        // Flags 0 and 2 are set, and cells 0 and 2 are the ones that come back as numbers below.
        EXPECT_EQ(cols.textStored[0], (QVector<bool>{true, false, true, false, false, false, false}));
        ASSERT_EQ(readTag(s), kTagRecords);
        RecordsBlock rec;
        const QList<int> formats[2] = {cols.layout[0].formats, {}};
        ASSERT_TRUE(readRecordsBlock(s, formats, cols.textStored, nullptr, nullptr, &rec, &why))
            << why.toStdString();
        const PARecordList* l = rec.table[0].list.get();
        ASSERT_EQ(l->count(), 2u);
        EXPECT_EQ(l->at(0)->cells.toInt(0), 1);
        EXPECT_EQ(l->at(0)->cells.toInt(2), 17);
        EXPECT_EQ(l->at(0)->cells.value(1).toString(), "28");
        EXPECT_EQ(l->at(1)->cells.toInt(0), 0);
        EXPECT_TRUE(l->at(1)->cells.isNull(2));
        EXPECT_EQ(l->at(1)->cells.value(5).toString(), "x");
        EXPECT_TRUE(s.atEnd());
    }
    {
        // 0x99331234 columns, 0x99331235 records without present bytes.
        QByteArray bytes = sxatest::readFixture("pa_files/old_records_35.bin");
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_EQ(readTag(s), kTagColumns);
        ColumnBlock cols;
        // No layout is passed in, so the names and formats come from the block itself.
        ASSERT_TRUE(readColumnBlock(s, nullptr, {}, &cols, &why));
        EXPECT_EQ(cols.layoutCount, 1);
        EXPECT_EQ(cols.layout[0].names, (QStringList{"Time", "Value", "Word", "Bytes"}));
        ASSERT_EQ(readTag(s), kTagRecords);
        RecordsBlock rec;
        const QList<int> formats[2] = {cols.layout[0].formats, {}};
        ASSERT_TRUE(readRecordsBlock(s, formats, cols.textStored, nullptr, nullptr, &rec, &why))
            << why.toStdString();
        const PARecordList* l = rec.table[0].list.get();
        ASSERT_EQ(l->count(), 2u);
        EXPECT_EQ(l->at(0)->timestamp, 10u);
        EXPECT_EQ(l->at(0)->cells.toInt(0), 0x7f);
        EXPECT_EQ(l->at(0)->cells.value(1).toString(), "a");
        EXPECT_EQ(l->at(0)->cells.value(2).toByteArray(), QByteArray("\x01\x02"));
        EXPECT_EQ(l->at(1)->cells.toInt(0), -2);
        EXPECT_TRUE(l->at(1)->cells.isNull(2)); // a byte array of 0 bytes is empty
        EXPECT_EQ(rec.table[0].currentRow, 1);
        EXPECT_TRUE(s.atEnd());
    }
    {
        // 0x99331236 statistics: an 88-byte item with its child flag, a 48-byte child.
        QByteArray bytes = sxatest::readFixture("pa_files/old_stats.bin");
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_EQ(readTag(s), kTagStatistics);
        StatBlock st;
        ASSERT_TRUE(readStatBlock(s, &st, &why)) << why.toStdString();
        EXPECT_EQ(st.tableCount, 1);
        ASSERT_EQ(st.list[0].size(), 1);
        EXPECT_STREQ(st.list[0][0].caption, "Total");
        EXPECT_EQ(st.list[0][0].count, 9);
        ASSERT_TRUE(st.list[0][0].children);
        // Although the child is stored in 48 bytes instead of 88, its key, count and bytes must
        // land in the same members as those of a full item.
        const PTC_STAT& child = st.list[0][0].children->at(0);
        EXPECT_STREQ(child.caption, "Old");
        EXPECT_EQ(child.key, 2);
        EXPECT_EQ(child.count, 8);
        EXPECT_EQ(child.bytes, 3);
        EXPECT_TRUE(s.atEnd());
    }
}

// A count of 0 is an empty layout and the second count still follows; the
// records of each table are read with its own layout.
TEST(PABodyBlocks, EmptyFirstLayoutKeepsTheSecondAndTheRecords) {
    PARecordList noCells, i2c, all;
    PAReportRecord bare;
    bare.kind = 1;
    bare.timestamp = 5;
    // The two bare records differ only in timestamp, which lets the check on row 1 tell that the
    // second was read and not the first one twice.
    noCells.append(&bare);
    bare.timestamp = 6;
    noCells.append(&bare);
    fillI2CRecords(&all);
    i2c.append(all.at(1));
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        s.writeInt32(kTagColumns);
        // The layout is static so that the pointer returned by the lambda stays valid; a local one
        // would be gone before the writer used it.
        writeColumnBlock(s, false, ColumnLayout(), [] {
            static const ColumnLayout l = i2cLayout();
            return &l;
        }());
        s.writeInt32(kTagRecords);
        RecordsTableOut t[2];
        t[0].list = &noCells;
        // The formats of this table stay empty, so its rows carry a timestamp and a kind but no
        // cells.
        t[0].last = 1;
        t[1].list = &i2c;
        t[1].formats = kI2CFormats;
        t[1].last = 0;
        QString why;
        ASSERT_TRUE(writeRecordsBlock(s, t, 2, nullptr, nullptr, &why)) << why.toStdString();
    }
    const QByteArray fixture = sxatest::readFixture("pa_files/empty_first_layout.bin");
    EXPECT_EQ(fixture.toHex().toStdString(), bytes.toHex().toStdString());

    QByteArray in = fixture;
    vQDataStream s(&in, QIODevice::ReadOnly);
    QString why;
    ASSERT_EQ(readTag(s), kTagColumns);
    ColumnBlock cols;
    ASSERT_TRUE(readColumnBlock(s, nullptr, {}, &cols, &why)) << why.toStdString();
    EXPECT_EQ(cols.layoutCount, 2);
    EXPECT_FALSE(cols.singleLayout);
    EXPECT_TRUE(cols.layout[0].names.isEmpty());
    EXPECT_EQ(cols.layout[1].names, kI2CNames);
    EXPECT_EQ(cols.layout[1].formats, kI2CFormats);
    ASSERT_EQ(readTag(s), kTagRecords);
    const QList<int> formats[2] = {cols.layout[0].formats, cols.layout[1].formats};
    RecordsBlock rec;
    ASSERT_TRUE(readRecordsBlock(s, formats, cols.textStored, nullptr, nullptr, &rec, &why))
        << why.toStdString();
    ASSERT_EQ(rec.table[0].list->count(), 2u);
    EXPECT_EQ(rec.table[0].list->at(1)->timestamp, 6u);
    EXPECT_TRUE(rec.table[0].list->at(1)->cells == PARecordCells());
    ASSERT_EQ(rec.table[1].list->count(), 1u);
    const PAReportRecord* back = rec.table[1].list->at(0);
    // A record of the second table comes back with report 1, the index of its table. The fill
    // helper never sets that field, so the members are compared singly and not as a whole record.
    EXPECT_EQ(back->report, 1);
    EXPECT_EQ(back->timestamp, all.at(1)->timestamp);
    EXPECT_TRUE(back->cells == all.at(1)->cells);
    EXPECT_TRUE(s.atEnd());
}

// A 16-bit cell holds its flag byte in bits 8-15; an address cell (value
// type 5) keeps its not-acknowledged mark in bit 24 and gets it back.
TEST(PABodyBlocks, SixteenBitCellsKeepTheirFlagByte) {
    const QList<int> formats = {1, 6, 6, 13};
    PARecordList list;
    PAReportRecord r;
    r.timestamp = 0x0102;
    r.kind = 2;
    // Only 16 bits are written: bit 24 becomes the upper byte 01 and 0x50 the lower one, giving 01
    // 50.
    r.cells.setUInt(0, 0x01000050u); // address 50, not acknowledged
    // Produces the same 01 50 as the cell before, so the bytes alone cannot tell an address mark
    // from an ordinary flag byte.
    r.cells.setInt(1, 0x0150);       // value type 3: 50 with flag byte 1
    r.cells.setInt(2, -2);
    list.append(&r);
    QByteArray bytes;
    ASSERT_TRUE(writeOneTable(list, formats, 0, &bytes));
    // In order: the magic, the table count, an 8-byte record count, then for the record an 8-byte
    // timestamp and a kind byte. Each cell has a present byte of 01 ahead of its two bytes; -2
    // becomes ff fe.
    EXPECT_EQ(bytes.toHex().toStdString(), "99331248"
                                           "00000001"
                                           "0000000000000001"
                                           "0000000000000102"
                                           "02"
                                           "010150"
                                           "010150"
                                           "01fffe"
                                           "00000000");
    const QList<int> f[2] = {formats, {}};
    const QVector<bool> stored[2];
    // Value types are listed per column, timestamp included, so the 5 belongs to cell 0 and the 3
    // to cell 1.
    const QVector<int> types[2] = {{2, 5, 3, 2}, {}};
    for (bool withTypes : {true, false}) {
        SCOPED_TRACE(withTypes);
        QByteArray in = bytes;
        vQDataStream s(&in, QIODevice::ReadOnly);
        RecordsBlock rec;
        QString why;
        ASSERT_TRUE(readRecordsBlock(s, f, stored, nullptr, nullptr, &rec, &why, withTypes ? types : nullptr))
            << why.toStdString();
        const PAReportRecord* back = rec.table[0].list->at(0);
        // Type 5 makes the reader move the mark from the upper byte back to bit 24. Without types
        // the cell stays the plain 16-bit value.
        EXPECT_EQ(quint32(back->cells.toInt(0)), withTypes ? 0x01000050u : 0x0150u);
        EXPECT_EQ(back->cells.toInt(1), 0x0150);
        EXPECT_EQ(back->cells.toInt(2), -2);
    }
}

// An earlier build kept a column as type codes (format 10) that is text now
// (value type 1): its cells read back as the codes' texts; a code without a
// text, or a column still of codes, keeps the number.
TEST(PABodyBlocks, TypeCodesOfAColumnNowTextReadAsTheirTexts) {
    const QList<int> formats = {1, 10, 10, 2};
    PARecordList list;
    PAReportRecord r;
    r.timestamp = 7;
    // Cells 0 and 1 get the same code, so a difference after reading can only come from their
    // value types, 1 and 11.
    r.cells.setInt(0, 0x4000025A);
    r.cells.setInt(1, 0x4000025A);
    r.cells.setLatin1(2, "x", 1);
    list.append(&r);
    // The other cells are kept, so the second row differs from the first in this code alone.
    r.cells.setInt(0, 3);
    list.append(&r);
    QByteArray bytes;
    ASSERT_TRUE(writeOneTable(list, formats, 1, &bytes));
    const QList<int> f[2] = {formats, {}};
    const QVector<bool> stored[2];
    const QVector<int> types[2] = {{2, 1, 11, 1}, {}};
    const auto codeText = [](int code) {
        // The low byte is shown as two hex digits: 0x4000025A gives "IDL = 5a;". A code without
        // the tested bit, such as 3, gives a null string, and the reader then keeps the number.
        return code & 0x40000000 ? QStringLiteral("IDL = %1;").arg(code & 0xFF, 2, 16) : QString();
    };
    QByteArray in = bytes;
    vQDataStream s(&in, QIODevice::ReadOnly);
    RecordsBlock rec;
    QString why;
    ASSERT_TRUE(readRecordsBlock(s, f, stored, nullptr, nullptr, &rec, &why, types, codeText))
        << why.toStdString();
    const PAReportRecord* first = rec.table[0].list->at(0);
    EXPECT_EQ(first->cells.value(0).toString(), "IDL = 5a;");
    EXPECT_EQ(first->cells.toInt(1), 0x4000025A);
    EXPECT_EQ(first->cells.value(2).toString(), "x");
    EXPECT_EQ(rec.table[0].list->at(1)->cells.toInt(0), 3);
}

// Each cell is written by its column's format whatever form the record keeps
// it in: a row spilled out of the record by a long text, a text with
// characters past Latin-1, a 64-bit number, cells of another type than their
// column's.
TEST(PABodyBlocks, CellsAreWrittenByColumnFormatFromAnyForm) {
    const QList<int> formats = {1, 2, 2, 3, 6, 4, 2};
    // Fifty characters are enough to make the record spill, which is asserted below before the
    // bytes are compared.
    const QByteArray longText(50, 'x');
    PARecordList list;
    PAReportRecord r;
    r.timestamp = 5;
    r.cells.setLatin1(0, longText.constData(), longText.size());
    // The first character has no Latin-1 form and is written as a question mark: 3f 31 00, with a
    // length of 3 that counts the ending zero.
    r.cells.setText(1, QString(QChar(0x3a9)) + "1");
    // A byte array carries its length twice, as a count and as the array's own length: 00000003
    // 00000003 01 02 03.
    r.cells.setBytes(2, "\x01\x02\x03", 3);
    // In the 16-bit column the top byte 05 becomes the flag byte in front of the low byte, so the
    // cell is 05 12.
    r.cells.setUInt(3, 0x05000012u);
    // This value needs more than 32 bits; format 4 writes eight bytes, 0000000123456789.
    r.cells.setValue(4, QVariant(qulonglong(0x123456789ull)));
    list.append(&r);
    ASSERT_TRUE(list.at(0)->cells.isSpilled());
    r = PAReportRecord();
    r.timestamp = 6;
    r.kind = 4;
    // A number in a text column is written as its digits: 7 becomes 37 00 with a length of 2.
    r.cells.setInt(0, 7);
    // A text in a byte-array column gets no ending zero: both lengths are 2, then 61 62.
    r.cells.setText(2, "ab");
    // Must widen without a sign, to 00000000ffffffff and not to eight bytes of ff.
    r.cells.setUInt(4, 0xffffffffu);
    r.cells.setText(5, "z");
    list.append(&r);
    QByteArray bytes;
    ASSERT_TRUE(writeOneTable(list, formats, 1, &bytes));
    // The long text has length 0x33 = 51, its 50 characters and an ending zero. A cell that was
    // never set is a single 00 byte with no length or value after it.
    const std::string expected = std::string("99331248"
                                             "00000001"
                                             "0000000000000002"
                                             "0000000000000005"
                                             "00"
                                             "0100000033") +
                                 longText.toHex().toStdString() +
                                 "00"
                                 "01000000033f3100"
                                 "0100000003000000030102"
                                 "03"
                                 "010512"
                                 "010000000123456789"
                                 "00"
                                 "0000000000000006"
                                 "04"
                                 "01000000023700"
                                 "00"
                                 "0100000002000000026162"
                                 "00"
                                 "0100000000ffffffff"
                                 "01000000027a00"
                                 "00000000";
    EXPECT_EQ(bytes.toHex().toStdString(), expected);
}

TEST(PABodyBlocks, StatisticsOfARangeAreRenumbered) {
    QList<PTC_STAT> stats;
    // The range 11 to 20 includes both ends, and its rows are counted from 1: 11, 15 and 20 become
    // 1, 5 and 10, while 5 and 21 are dropped.
    stats.append(statItem(1, 0, "A", 0, 4, 9, {5, 11, 15, 20, 21}));
    stats.append(statItem(2, 0, "B", 0, -1, 9, {12}));
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        const QList<PTC_STAT>* lists[2] = {&stats, nullptr};
        writeStatBlock(s, lists, 1, 11, 20, 100);
    }
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    StatBlock st;
    QString why;
    ASSERT_TRUE(readStatBlock(s, &st, &why));
    EXPECT_EQ(st.list[0][0].records, (QVector<int>{1, 5, 10}));
    // The count is now the number of rows kept, not the 4 given above.
    EXPECT_EQ(st.list[0][0].count, 3);
    // The old total of 9 is not carried over to the reduced row list; -1 takes its place.
    EXPECT_EQ(st.list[0][0].bytes, -1);
    EXPECT_EQ(st.list[0][1].records, (QVector<int>{2}));
    EXPECT_EQ(st.list[0][1].count, -1); // a count of -1 stays
    EXPECT_EQ(st.list[0][1].bytes, 9);
    freeStatItemList(&stats);
}

// Crafted blocks: each refused with a reason, without a large allocation.
TEST(PABodyBlocks, CraftedBlocksAreRefused) {
    // Counts and sizes in the stream are big-endian, so the crafted ones are built the same way on
    // any host.
    auto be = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    auto be64 = [](quint64 v) {
        QByteArray b(8, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    const QByteArray recHead = be(kRecordsMagic) + be(1);
    // Timestamp 1 and kind 3, nine bytes in all; the cells are appended by the cases that use it.
    QByteArray oneRecord = be64(1) + QByteArray(1, '\x03');
    struct Case {
        const char* name;
        int block; // 0 columns, 1 records, 2 statistics, 3 bookmark rows
        QByteArray bytes;
    };
    // A timestamp and one byte-array column, so a record here has exactly one cell.
    const QList<int> twoCols = {1, 3};
    QByteArray deep;
    // Builds kMaxStatDepth + 2 nested lists of one item each. Byte 80 of an item says that a child
    // list follows, which leads the reader down until it passes the limit.
    for (int d = 0; d <= kMaxStatDepth + 1; ++d) {
        QByteArray rec(92, '\0');
        rec[80] = 1;
        deep += be(1) + be(92) + rec;
    }
    char item[92] = {};
    // Inside the 92-byte item numbers are little-endian, unlike the counts around it. Offset 84
    // holds the number of rows, here claiming 0x7fffffff with none following.
    const qint32 manyRows = qToLittleEndian<qint32>(0x7fffffff);
    std::memcpy(item + 84, &manyRows, 4);
    const QByteArray rowsItem(item, 92);
    // Several cases claim more than the bytes behind them hold. A billion records need at least
    // ten bytes each (timestamp, kind, one present byte) but only three follow, so the count has
    // to be checked against what is left before memory is reserved. The truncated case declares
    // two records and supplies four of the second one's eight timestamp bytes.
    const Case cases[] = {
        {"22 columns", 0, be(kColumnMagic) + QByteArray(1, 1) + QByteArray(1, 22)},
        {"column name of 2 GB", 0, be(kColumnMagic) + QByteArray(1, 1) + QByteArray(1, 1) + be(0x7fffffff)},
        {"records magic", 1, be(0x12345678)},
        {"3 tables", 1, be(kRecordsMagic) + be(3)},
        {"negative record count", 1, recHead + be64(quint64(-5))},
        {"record count beyond int", 1, recHead + be64(quint64(1) << 40)},
        {"a billion records, three bytes", 1, recHead + be64(1000000000) + QByteArray(3, '\0')},
        {"cell above 16 MiB", 1, recHead + be64(1) + oneRecord + QByteArray(1, 1) + be(kMaxCellBytes + 1)},
        {"cell count and array disagree", 1,
         recHead + be64(1) + oneRecord + QByteArray(1, 1) + be(4) + be(5)},
        {"truncated record", 1, recHead + be64(2) + oneRecord + QByteArray(1, 0) + be(0)},
        {"3 statistics tables", 2, be(kStatMagic) + be(3)},
        {"statistics item of 90 bytes", 2, be(kStatMagic) + be(1) + be(1) + be(90)},
        {"a million statistics items", 2, be(kStatMagic) + be(1) + be(1000000) + be(92)},
        {"statistics nested too deep", 2, be(kStatMagic) + be(1) + deep},
        {"statistics rows beyond bound", 2, be(kStatMagic) + be(1) + be(1) + be(92) + rowsItem},
        {"bookmark rows of 3 tables", 3, be(kBookmarkRowsMagic) + be(3)},
        {"bookmark list beyond bound", 3, be(kBookmarkRowsMagic) + be(1) + be(2) + be(0x10000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        QString why;
        // Starts as true so that only a reader's refusal can make the case pass.
        bool ok = true;
        switch (c.block) {
        case 0: {
            ColumnBlock b;
            ok = readColumnBlock(s, nullptr, {}, &b, &why);
            break;
        }
        case 1: {
            RecordsBlock b;
            const QList<int> formats[2] = {twoCols, twoCols};
            const QVector<bool> stored[2];
            ok = readRecordsBlock(s, formats, stored, nullptr, nullptr, &b, &why);
            break;
        }
        case 2: {
            StatBlock b;
            ok = readStatBlock(s, &b, &why);
            break;
        }
        default: {
            BookmarkRows b;
            ok = readBookmarkRowsBlock(s, &b, &why);
            break;
        }
        }
        EXPECT_FALSE(ok);
    }
}

} // namespace
