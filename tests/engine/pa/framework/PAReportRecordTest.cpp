// Report records: packed cells of every kind, copies, search matching of
// cells and byte-array tags, and the list's find operations.
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

PAColumnInfo col(int format, int valueType, const char* name) {
    PAColumnInfo c{};
    c.format = format;
    c.valueType = valueType;
    qstrncpy(c.name, name, sizeof(c.name));
    c.width = 80;
    return c;
}

// Time, text, number (format 8), number with flags (format 6), raw bytes,
// 16-bit number with flags (format 7).
const PAColumnInfo kRecordMain[] = {col(1, 2, "Time"), col(2, 1, "Type"), col(8, 2, "Addr"), col(6, 3, "Cmd"),
                              col(3, 4, "Data"), col(7, 5, "Word"), col(0, 0, "")};
// The secondary report shows cell 0 as a hex number.
const PAColumnInfo kSecond[] = {col(1, 2, "Time"), col(6, 2, "Id"), col(0, 0, "")};

class PAReportRecordMatch : public ::testing::Test {
protected:
    void SetUp() override {
        const PAReportColumns main(kRecordMain), second(kSecond);
        setReportColumns(&main, 0);
        setReportColumns(&second, 1);
    }
};

QByteArray bytes(std::initializer_list<int> b) {
    QByteArray a;
    for (int v : b)
        a.append(char(v));
    return a;
}

TEST(PAReportRecord, IsOneCacheLineAndStartsEmpty) {
    EXPECT_EQ(sizeof(PAReportRecord), 64u);
    PAReportRecord r;
    EXPECT_EQ(r.timestamp, 0u);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.report, 0);
    for (int i = 0; i < PAReportRecord::kCellCount; ++i)
        EXPECT_FALSE(r.cells[i].isValid()) << i;
}

TEST(PAReportRecord, CellsKeepEveryValueType) {
    const QByteArray longBytes(60, '\x5a');
    const QVariant cases[] = {
        QVariant(int(-7)),
        QVariant(uint(0xF1020304u)),
        QVariant(bytes({1, 0x0A, 0x1B})),
        QVariant(QByteArray()),
        QVariant(QString("*** Data Lost")),
        QVariant(QString()),
        QVariant(longBytes), // too long for the record: spilled
        QVariant(QString::fromUtf8("Temp 25 \xC2\xB0"
                                   "C")), // not ASCII: spilled
        QVariant(2.5),                    // other types: spilled
    };
    for (const QVariant& v : cases) {
        for (int cell : {0, 7, 19}) {
            PAReportRecord r;
            r.cells[3] = 42; // a neighbour that must survive
            r.cells[cell] = v;
            EXPECT_EQ(r.cells.value(cell), v) << v.typeName() << " cell " << cell;
            EXPECT_EQ(r.cells.value(cell).userType(), v.userType()) << v.typeName();
            if (cell != 3) {
                EXPECT_EQ(r.cells.toInt(3), 42) << v.typeName();
            }
            const PAReportRecord copy = r;
            EXPECT_EQ(copy, r);
        }
    }
    PAReportRecord r;
    r.cells[2] = QVariant();
    EXPECT_TRUE(r.cells.isNull(2));
}

TEST(PAReportRecord, RewritingCellsInAnyOrderKeepsTheOthers) {
    PAReportRecord r;
    r.cells.setBytes(5, bytes({1, 2, 3}));
    r.cells.setInt(2, 9);
    r.cells.setText(0, "Read");
    r.cells.setBytes(5, bytes({1, 2, 3, 4, 5, 6, 7}));
    r.cells.setInt(2, 10);
    r.cells.setNull(0);
    EXPECT_FALSE(r.cells[0].isValid());
    EXPECT_EQ(r.cells[2].toInt(), 10);
    EXPECT_EQ(r.cells[5].toByteArray(), bytes({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(r.cells.isSpilled());

    // Twenty numbers do not fit inside: they move out, none is lost.
    for (int i = 0; i < PAReportRecord::kCellCount; ++i)
        r.cells.setInt(i, i * 3);
    EXPECT_TRUE(r.cells.isSpilled());
    for (int i = 0; i < PAReportRecord::kCellCount; ++i)
        EXPECT_EQ(r.cells.toInt(i), i * 3);
    r.clearCells();
    EXPECT_FALSE(r.cells.isSpilled());
    EXPECT_TRUE(r.cells.isNull(4));
}

// Texts and byte arrays around the room left inside the record (38 bytes, 4
// of them taken by a number) and around the one-byte length (below 255).
TEST(PAReportRecord, VariableCellsAtTheEdgeOfTheRecordsRoom) {
    struct Case {
        int n;
        bool spilled;     // after the variable cell
        bool spilledLast; // after a number past it
    } const cases[] = {{0, false, false}, {29, false, false}, {30, false, true}, {33, false, true},
                       {34, true, true},  {254, true, true},  {255, true, true}, {300, true, true}};
    for (const Case& c : cases) {
        for (bool text : {true, false}) {
            const QByteArray body(c.n, text ? 'T' : '\xA5');
            PAReportRecord r;
            r.cells.setInt(1, 7);
            if (text)
                r.cells.setLatin1(4, body.constData(), c.n);
            else
                r.cells.setBytes(4, body);
            EXPECT_EQ(r.cells.isSpilled(), c.spilled) << c.n << text;
            r.cells.setInt(6, 8);
            EXPECT_EQ(r.cells.isSpilled(), c.spilledLast) << c.n << text;
            const QVariant want = text ? QVariant(QString::fromLatin1(body)) : QVariant(body);
            EXPECT_EQ(r.cells.value(4), want) << c.n << text;
            EXPECT_EQ(r.cells.toInt(1), 7) << c.n;
            EXPECT_EQ(r.cells.toInt(6), 8) << c.n;
            PARecordList list;
            list.append(&r);
            EXPECT_EQ(*list.at(0), r) << c.n << text;
            EXPECT_EQ(list.at(0)->cells.value(4), want) << c.n << text;
        }
    }
    // A cell written before the last one in use, and a length below zero.
    PAReportRecord r;
    r.cells.setInt(5, 1);
    r.cells.setLatin1(2, "ab", 2);
    r.cells.setBytes(7, "x", -1);
    EXPECT_EQ(r.cells.value(2).toString(), QStringLiteral("ab"));
    EXPECT_EQ(r.cells.toInt(5), 1);
    EXPECT_EQ(r.cells.value(7).toByteArray(), QByteArray());
    EXPECT_EQ(r.cells.type(7), PARecordCells::Bytes);
}

TEST(PAReportRecord, CopiesShareSpilledCellsUntilOneIsWritten) {
    PAReportRecord a;
    a.cells[0] = QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD");
    a.cells[1] = 1;
    PAReportRecord b = a;
    b.cells[1] = 2;
    EXPECT_EQ(a.cells[1].toInt(), 1);
    EXPECT_EQ(b.cells[1].toInt(), 2);
    EXPECT_EQ(a.cells.value(0), b.cells.value(0));
    a = PAReportRecord();
    EXPECT_EQ(b.cells[0].toString(), QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"));
}

TEST(PAReportRecord, HexPatterns) {
    struct Case {
        const char* text;
        bool hex;
    } const cases[] = {{"0A", true}, {"0A 1B", true}, {"0A1B", false}, {"0a", false},
                       {"", true},   {"F", true},     {"G", false},    {"ABC", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isHexPattern(c.text), c.hex) << c.text;
}

TEST_F(PAReportRecordMatch, CellsAndTags) {
    PAReportRecord r;
    r.cells[0] = QString("Write Data");
    r.cells[1] = 0x1A;
    r.cells[2] = 0x0712; // value 0x12, flags 7
    r.cells[3] = bytes({1, 0x0A, 0x1B, 0xFF});
    r.cells[4] = int((1u << 24) | 0x0203);

    PAReportRecord flagged;
    flagged.cells[3] = bytes({2, 0x0A, 0x1B, 0x00, 0x06});
    PAReportRecord run;
    run.cells[3] = bytes({5, 0x0A, 0x1B});

    PAReportRecord second;
    second.report = 1;
    second.cells[0] = 0x41;

    struct Case {
        const char* name;
        const PAReportRecord* record;
        const char* text;
        int column; // 0 = all columns
        bool match;
    } const cases[] = {
        {"empty text matches nothing", &r, "", 0, false},
        {"text in any column, any case", &r, "write", 0, true},
        {"text in another column", &r, "write", 2, false},
        {"format 8 searched as 8 digits", &r, "0000001a", 2, true},
        {"flag decoration", &r, "[12*]", 3, true},
        {"16-bit word with flag", &r, "0203*", 5, true},
        {"hex pair", &r, "0A", 4, true},
        {"hex pairs with blank", &r, "0A 1B", 4, true},
        {"hex without blank", &r, "0A1B", 4, false},
        {"lower-case hex", &r, "0a", 4, false},
        {"bytes from all columns", &r, "1B FF", 0, true},
        {"flag bytes skip the hex check", &flagged, "[1B]", 4, true},
        {"tag 5 is one hex run", &run, "0A1B", 4, false},
        {"tag 5 hex pair", &run, "A1", 4, true},
        {"secondary layout for report 1", &second, "41", 1, true},
        {"column past the cells", &r, "x", 21, false},
    };
    for (const Case& c : cases) {
        PAReportRecord pattern;
        pattern.kind = quint8(c.column);
        pattern.cells[c.column ? qMin(c.column, 20) - 1 : 0] = QString(c.text);
        EXPECT_EQ(c.record->matches(pattern), c.match) << c.name;
    }
}

TEST_F(PAReportRecordMatch, ListFindsByMatching) {
    PARecordList list;
    PAReportRecord pattern;
    pattern.kind = 1;
    pattern.cells[0] = QString("ack");
    EXPECT_EQ(list.indexOf(&pattern, 0), -1);
    EXPECT_EQ(list.lastIndexOf(&pattern, -1), -1);

    for (int i = 0; i < 10; ++i) {
        PAReportRecord r;
        r.timestamp = quint64(i);
        r.cells[0] = QString(i % 3 == 0 ? "ACK" : "NAK");
        list.append(&r);
    }
    EXPECT_EQ(list.indexOf(&pattern, 0), 0);
    EXPECT_EQ(list.indexOf(&pattern, 1), 3);
    EXPECT_EQ(list.indexOf(&pattern, 10), -1);
    EXPECT_EQ(list.lastIndexOf(&pattern, -1), 9);
    EXPECT_EQ(list.lastIndexOf(&pattern, 8), 6);

    list.setSearchLimit(5);
    EXPECT_EQ(list.indexOf(&pattern, 4), -1);
    list.setSearchLimit(1000); // the count still ends the search
    EXPECT_EQ(list.indexOf(&pattern, 7), 9);
    const volatile char abort = 1;
    list.setAbortFlag(&abort);
    EXPECT_EQ(list.indexOf(&pattern, 0), -1);
    EXPECT_EQ(list.lastIndexOf(&pattern, -1), 9); // find last ignores the flag
}

} // namespace

// ---- cells past the inline space ----

namespace {

// Values that do not fit inside a record, each beside neighbours that do.
QVector<QVariant> longValues() {
    return {
        QVariant(QByteArray(60, '\x5a')),
        QVariant(QByteArray(70000, '\x01')), // a length past one byte
        QVariant(QString(300, QLatin1Char('A'))),
        QVariant(QString::fromLatin1("Temp 25 \xb0"
                                     "C and rising, well past the inline space")),
        QVariant(QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80")), // UTF-16 with a pair
        QVariant(2.5),
        QVariant(qulonglong(0x123456789abcdefULL)),
        QVariant(QStringList{"a", "b"}),
    };
}

PAReportRecord longRecord(int k, const QVariant& v) {
    PAReportRecord r;
    r.timestamp = quint64(k) * 1000;
    r.kind = quint8(k & 15);
    r.cells.setInt(0, k);
    r.cells.setValue(7, v);
    r.cells.setBytes(12, QByteArray(30, char('a' + k % 26)));
    r.cells.setText(19, QString::number(k));
    return r;
}

void expectLongRecord(const PAReportRecord& r, int k, const QVariant& v) {
    EXPECT_EQ(r.timestamp, quint64(k) * 1000);
    EXPECT_EQ(r.cells.toInt(0), k);
    EXPECT_EQ(r.cells.value(7), v) << v.typeName();
    EXPECT_EQ(r.cells.value(7).userType(), v.userType()) << v.typeName();
    EXPECT_EQ(r.cells.value(12).toByteArray(), QByteArray(30, char('a' + k % 26)));
    EXPECT_EQ(r.cells.value(19).toString(), QString::number(k));
    EXPECT_TRUE(r.cells.isNull(8));
}

TEST(PAReportRecordArena, LongCellsRoundTripThroughListsAndCopies) {
    const QVector<QVariant> values = longValues();
    PARecordList list;
    for (int k = 0; k < values.size(); ++k) {
        const PAReportRecord r = longRecord(k, values[k]);
        EXPECT_TRUE(r.cells.isSpilled());
        list.append(&r);
    }
    EXPECT_GT(list.arena().bytesUsed(), 70000u);
    for (int k = 0; k < values.size(); ++k) {
        SCOPED_TRACE(k);
        const PAReportRecord* e = list.at(quint64(k));
        EXPECT_TRUE(e->cells.inArena());
        expectLongRecord(*e, k, values[k]);
        const PAReportRecord copy = *e;
        EXPECT_TRUE(copy == *e);
        expectLongRecord(copy, k, values[k]);
    }
    // Copies, and another list that takes them into its own arena, outlive
    // the first list.
    std::vector<PAReportRecord> copies;
    auto other = std::make_unique<PARecordList>();
    for (quint64 i = 0; i < list.count(); ++i) {
        copies.push_back(*list.at(i));
        other->append(list.at(i));
    }
    list.clear();
    for (int k = 0; k < values.size(); ++k) {
        expectLongRecord(copies[size_t(k)], k, values[k]);
        expectLongRecord(*other->at(quint64(k)), k, values[k]);
    }
    // A record appended to the list whose arena holds its cells shares them.
    const quint64 used = other->arena().bytesUsed();
    other->append(other->at(1));
    EXPECT_EQ(other->arena().bytesUsed(), used);
    expectLongRecord(*other->at(values.size()), 1, values[1]);
}

TEST(PAReportRecordArena, WritesIntoListElementsKeepTheOtherCells) {
    const QVector<QVariant> values = longValues();
    PARecordList list;
    for (int k = 0; k < values.size(); ++k) {
        const PAReportRecord r = longRecord(k, values[k]);
        list.append(&r);
    }
    const PAReportRecord before = *list.at(2);
    PAReportRecord* e = list.at(2);
    e->cells.setInt(0, 99);                        // a number in front of the long cells
    e->cells[7] = QString(500, QLatin1Char('z'));  // a long cell rewritten
    e->cells.setBytes(13, QByteArray(45, '\x07')); // a new long cell
    e->cells.setNull(12);
    EXPECT_EQ(e->cells.toInt(0), 99);
    EXPECT_EQ(e->cells.value(7).toString(), QString(500, QLatin1Char('z')));
    EXPECT_EQ(e->cells.value(13).toByteArray(), QByteArray(45, '\x07'));
    EXPECT_TRUE(e->cells.isNull(12));
    EXPECT_EQ(e->cells.value(19).toString(), QString::number(2));
    // A copy taken before the writes and the neighbours are untouched.
    expectLongRecord(before, 2, values[2]);
    expectLongRecord(*list.at(1), 1, values[1]);
    expectLongRecord(*list.at(3), 3, values[3]);
    // A long cell written from a view of the record's own bytes.
    const uchar* p = nullptr;
    int n = 0;
    ASSERT_TRUE(e->cells.bytesView(13, &p, &n));
    e->cells.setBytes(3, p, n);
    EXPECT_EQ(e->cells.value(3).toByteArray(), QByteArray(45, '\x07'));
    EXPECT_EQ(e->cells.value(13).toByteArray(), QByteArray(45, '\x07'));
}

TEST(PAReportRecordArena, ClearedReportRefillsWithOtherRecords) {
    PARecordList list;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        list.clear();
        EXPECT_EQ(list.arena().bytesUsed(), 0u);
        PAReportRecord r;
        const int n = 2000 + round * 1000;
        for (int k = 0; k < n; ++k) {
            r.clearCells();
            r.timestamp = quint64(k);
            r.cells.setInt(0, k + round);
            // Short and long records alternate, by round in another pattern.
            const int len = (k + round) % 3 == 0 ? 4 : 40 + (k % 50);
            r.cells.setBytes(3, QByteArray(len, char(k + round)));
            r.cells.setLatin1(4, "ok", 2);
            list.append(&r);
        }
        ASSERT_EQ(list.count(), quint64(n));
        for (int k = 0; k < n; ++k) {
            const PAReportRecord* e = list.at(quint64(k));
            const int len = (k + round) % 3 == 0 ? 4 : 40 + (k % 50);
            ASSERT_EQ(e->cells.toInt(0), k + round) << k;
            ASSERT_EQ(e->cells.value(3).toByteArray(), QByteArray(len, char(k + round))) << k;
            ASSERT_EQ(e->cells.value(4).toString(), QStringLiteral("ok")) << k;
            ASSERT_EQ(e->cells.inArena(), len > 30) << k;
        }
    }
}

TEST(PAReportRecordArena, ClearedBuilderLeavesItsCopiesAlone) {
    PAReportRecord builder;
    builder.cells.setBytes(2, QByteArray(100, 'x'));
    builder.cells.setInt(5, 5);
    const PAReportRecord copy = builder; // shares the block
    builder.clearCells();
    EXPECT_FALSE(builder.cells.isSpilled());
    EXPECT_TRUE(builder.cells.isNull(2));
    builder.cells.setBytes(2, QByteArray(100, 'y'));
    builder.cells.setInt(5, 6);
    EXPECT_EQ(copy.cells.value(2).toByteArray(), QByteArray(100, 'x'));
    EXPECT_EQ(copy.cells.toInt(5), 5);
    // Filled again after clearing with short cells, the builder holds them
    // inside: one long row does not send the rows after it through a block.
    PAReportRecord again = builder;
    again.clearCells(); // shared: let go, not emptied in place
    EXPECT_EQ(builder.cells.value(2).toByteArray(), QByteArray(100, 'y'));
    builder.clearCells();
    builder.cells.setInt(0, 1);
    builder.cells.setText(1, QStringLiteral("short"));
    builder.cells.setLatin1(2, "abc", 3);
    builder.cells.setBytes(3, "\x01\x02", 2);
    EXPECT_FALSE(builder.cells.isSpilled());
    EXPECT_EQ(builder.cells.toInt(0), 1);
    EXPECT_EQ(builder.cells.value(1).toString(), QStringLiteral("short"));
    EXPECT_EQ(builder.cells.value(2).toString(), QStringLiteral("abc"));
    EXPECT_EQ(builder.cells.value(3).toByteArray(), QByteArray("\x01\x02", 2));
    PARecordList list;
    list.append(&builder);
    EXPECT_FALSE(list.at(0)->cells.isSpilled()); // short cells go inside
    EXPECT_TRUE(*list.at(0) == builder);
}

TEST(PAReportRecordArena, MovedRecordsTakeTheirCellsAndFreedBlocksServeAgain) {
    std::vector<PAReportRecord> queue;
    PAReportRecord builder;
    PAReportRecord shared;
    for (int k = 0; k < 40; ++k) {
        builder.timestamp = quint64(k);
        builder.cells.setInt(0, k);
        builder.cells.setBytes(3, QByteArray(50 + k, char('a' + k % 26)));
        if (k == 5)
            shared = builder; // shares the block the move then takes
        queue.push_back(std::move(builder));
        EXPECT_TRUE(builder.cells.isNull(0));
        EXPECT_TRUE(builder.cells.isNull(3));
        builder.clearCells();
        // Rows leave the queue while others are built: their blocks are
        // handed to later rows.
        if (queue.size() > 4)
            queue.erase(queue.begin());
    }
    ASSERT_EQ(queue.size(), 4u);
    for (size_t i = 0; i < queue.size(); ++i) {
        const int k = 36 + int(i);
        EXPECT_EQ(queue[i].cells.toInt(0), k);
        EXPECT_EQ(queue[i].cells.value(3).toByteArray(), QByteArray(50 + k, char('a' + k % 26)));
    }
    EXPECT_EQ(shared.cells.toInt(0), 5);
    EXPECT_EQ(shared.cells.value(3).toByteArray(), QByteArray(55, char('a' + 5)));
    PARecordList list;
    list.append(&queue.back());
    EXPECT_TRUE(*list.at(0) == queue.back());
}

TEST(PAReportRecordArena, NumbersWrittenAgainKeepTheEncodingOfOneWrite) {
    // Inside, in a builder's block and in a block a copy shares.
    for (int longCell : {0, 1}) {
        PAReportRecord r;
        r.cells.setInt(0, 1);
        r.cells.setLatin1(1, "abc", 3);
        r.cells.setUInt(4, 7);
        if (longCell)
            r.cells.setBytes(9, QByteArray(60, 'z'));
        const PAReportRecord before = r;
        r.cells.setInt(0, -5);
        r.cells.setInt(4, 9); // UInt becomes Int
        r.cells.setUInt(0, 0xFFFFFFF0u);
        PAReportRecord once;
        once.cells.setUInt(0, 0xFFFFFFF0u);
        once.cells.setLatin1(1, "abc", 3);
        once.cells.setInt(4, 9);
        if (longCell)
            once.cells.setBytes(9, QByteArray(60, 'z'));
        EXPECT_TRUE(r == once) << longCell;
        EXPECT_EQ(r.cells.type(4), PARecordCells::Int);
        EXPECT_EQ(r.cells.value(0), QVariant(0xFFFFFFF0u));
        EXPECT_EQ(before.cells.toInt(0), 1) << longCell;
        EXPECT_EQ(before.cells.value(4), QVariant(7u)) << longCell;
    }
}

TEST(PAReportRecordArena, ACellTakenFromItsOwnRecordSurvivesTheSpill) {
    PAReportRecord r;
    r.cells.setBytes(1, QByteArray(30, 'q'));
    const uchar* p = nullptr;
    int n = 0;
    ASSERT_TRUE(r.cells.bytesView(1, &p, &n));
    r.cells.setBytes(2, p, n); // does not fit inside: both move out
    EXPECT_TRUE(r.cells.isSpilled());
    EXPECT_EQ(r.cells.value(1).toByteArray(), QByteArray(30, 'q'));
    EXPECT_EQ(r.cells.value(2).toByteArray(), QByteArray(30, 'q'));
}

TEST(PAReportRecordArena, TextViewsAndLatin1Cells) {
    PAReportRecord r;
    r.cells.setLatin1(0,
                      "\xb0"
                      "C",
                      2);
    r.cells.setText(1, QString::fromUtf8("\xE4\xBD\xA0"));
    r.cells.setText(2, QString(80, QLatin1Char('q')));
    const char* p = nullptr;
    int n = 0;
    ASSERT_TRUE(r.cells.textView(0, &p, &n));
    EXPECT_EQ(QByteArray(p, n), QByteArray("\xb0"
                                           "C"));
    EXPECT_EQ(r.cells.value(0).toString(), QString::fromLatin1("\xb0"
                                                               "C"));
    EXPECT_FALSE(r.cells.textView(1, &p, &n)); // past Latin-1: no view
    EXPECT_EQ(r.cells.type(1), PARecordCells::Text);
    EXPECT_EQ(r.cells.value(1).toString(), QString::fromUtf8("\xE4\xBD\xA0"));
    ASSERT_TRUE(r.cells.textView(2, &p, &n));
    EXPECT_EQ(n, 80);
    EXPECT_FALSE(r.cells.textView(3, &p, &n));
}

// A row set in any order, short or long, set again at other sizes and with
// cells emptied, packs into the list as the row set once in column order.
// A walk over the cells in column order reads what the lookup by index reads,
// whatever form the record keeps them in.
void expectWalkReadsAsLookup(const PARecordCells& c) {
    PARecordCells::Walk w(c);
    for (int i = 0; i < PARecordCells::kCount; ++i) {
        SCOPED_TRACE(i);
        const PARecordCells::Type t = w.seek(i);
        ASSERT_EQ(t, c.type(i));
        int n = 0;
        const uchar* body = w.body(&n);
        if (t == PARecordCells::Int || t == PARecordCells::UInt) {
            EXPECT_EQ(w.word(), c.toInt(i));
        } else if (t == PARecordCells::Bytes) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(body), n), c.value(i).toByteArray());
        } else if (t == PARecordCells::Text && body) {
            EXPECT_EQ(QString::fromLatin1(reinterpret_cast<const char*>(body), n), c.value(i).toString());
        } else {
            EXPECT_EQ(body, nullptr);
        }
        EXPECT_EQ(w.seek(i), t); // asked again: the same cell
    }
}

TEST(PAReportRecordArena, CellsSetInAnyOrderPackAsInColumnOrder) {
    const QByteArray data(70, '\x3c');
    struct Cell {
        int index;
        QVariant value;
    };
    const std::vector<Cell> cells = {
        {0, QVariant(1)},
        {2, QVariant(qulonglong(0x8877665544332211ull))},
        {3, QVariant(QString("Read"))},
        {5, QVariant(qlonglong(-3))},
        {9, QVariant(data)},
        {19, QVariant(uint(0xFFFFFFFEu))},
    };
    for (bool withLong : {false, true}) {
        PAReportRecord once;
        for (const Cell& c : cells)
            if (withLong || c.index != 9)
                once.cells[c.index] = c.value;
        EXPECT_EQ(once.cells.isSpilled(), withLong);
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(testing::Message() << "long " << withLong << " order " << order);
            PAReportRecord r;
            std::vector<Cell> todo = cells;
            if (order == 1)
                std::reverse(todo.begin(), todo.end());
            if (order == 2)
                std::rotate(todo.begin(), todo.begin() + 3, todo.end());
            r.cells.setBytes(4, QByteArray(90, 'w')); // emptied again below
            for (const Cell& c : todo) {
                if (!withLong && c.index == 9)
                    continue;
                r.cells.setLatin1(c.index, "placeholder text", 16); // set again below
                r.cells[c.index] = c.value;
            }
            r.cells.setNull(4);
            for (const Cell& c : cells) {
                if (!withLong && c.index == 9)
                    continue;
                EXPECT_EQ(r.cells.value(c.index), c.value) << c.index;
                EXPECT_EQ(r.cells.value(c.index).userType(), c.value.userType()) << c.index;
            }
            EXPECT_TRUE(r.cells.isNull(4));
            EXPECT_TRUE(r == once);
            expectWalkReadsAsLookup(r.cells);
            PARecordList list;
            list.append(&r);
            const PAReportRecord* e = list.at(0);
            expectWalkReadsAsLookup(e->cells);
            EXPECT_EQ(e->cells.inArena(), withLong);
            EXPECT_TRUE(*e == once);
            EXPECT_EQ(std::memcmp(e, &r, 16), 0); // time and cell types
            int n = 0;
            QByteArray keep;
            const uchar* got = e->cells.bytesOf(9, &n, &keep);
            if (withLong)
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(got), n), data);
        }
    }
}

// A builder that keeps its block across rows writes each row as a builder
// cleared the usual way does, and a copy sharing the block keeps its cells.
TEST(PAReportRecordArena, BuilderKeepingItsBlockWritesTheSameRows) {
    PARecordList kept, cleared;
    PAReportRecord a, b;
    PAReportRecord copy;
    for (int k = 0; k < 40; ++k) {
        a.cells.clearKeepingBlock();
        b.clearCells();
        for (PAReportRecord* r : {&a, &b}) {
            r->timestamp = quint64(k);
            r->cells.setInt(0, k);
            const int len = k % 3 == 0 ? 3 : 40 + k;
            r->cells.setLatin1(2, QByteArray(len, char('a' + k % 26)).constData(), len);
            r->cells.setUInt(4, uint(k) * 7);
        }
        if (k == 10)
            copy = a;
        EXPECT_TRUE(a == b) << k;
        kept.append(&a);
        cleared.append(&b);
    }
    for (quint64 k = 0; k < 40; ++k)
        EXPECT_TRUE(*kept.at(k) == *cleared.at(k)) << k;
    EXPECT_EQ(copy.cells.toInt(0), 10);
    EXPECT_EQ(copy.cells.value(2).toString(), QString(50, QLatin1Char('a' + 10)));
    EXPECT_EQ(kept.arena().bytesUsed(), cleared.arena().bytesUsed());
}

// 64-bit numbers read back as the variant set, count as Other cells, and
// print, convert and compare as that variant does.
TEST(PAReportRecord, WideNumbersReadBackAsTheirVariant) {
    const QVariant cases[] = {QVariant(qulonglong(0)), QVariant(qulonglong(~0ull)), QVariant(qlonglong(-1)),
                              QVariant(qlonglong(0x7FFFFFFF12345678ll))};
    for (const QVariant& v : cases) {
        PAReportRecord r;
        r.cells.setInt(0, 5);
        r.cells[1] = v;
        EXPECT_FALSE(r.cells.isSpilled());
        EXPECT_EQ(r.cells.type(1), PARecordCells::Other);
        EXPECT_EQ(r.cells.value(1), v);
        EXPECT_EQ(r.cells.value(1).userType(), v.userType());
        EXPECT_EQ(r.cells.toInt(1), v.toInt());
        EXPECT_EQ(r.cells[1].toString(), v.toString());
        EXPECT_EQ(r.cells.toInt(0), 5);
    }
    PAReportRecord a, b;
    a.cells.setULongLong(3, 7);
    b.cells.setValue(3, QVariant(qulonglong(7)));
    EXPECT_TRUE(a == b);
    PARecordList list;
    list.append(&a);
    EXPECT_EQ(list.at(0)->cells.value(3), QVariant(qulonglong(7)));
}

} // namespace
