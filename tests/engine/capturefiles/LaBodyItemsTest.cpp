// The measurement settings of an LA body (cursor measurement, measurement
// report, customised report): the defaults byte for byte against a fixture
// made from the layout tables (tests/fixtures/la_files/make_fixtures.py), and
// crafted blocks refused or cut so that the reads after them stay aligned.
#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/LaBodyItems.h"
#include "tests/common/TestSupport.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray be(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray pairs(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += be(i % 26) + be((i + 1) % 26);
    return b;
}

TEST(LaBodyItems, DefaultsAreWrittenByteForByte) {
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        LaBodyItems().write(s);
    }
    EXPECT_EQ(sxatest::readFixture("la_files/items_default.bin").toHex().toStdString(),
              bytes.toHex().toStdString());
    // What the defaults write reads back as the defaults.
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    LaBodyItems back;
    back.cursorMeas.view = 0;
    QString why;
    ASSERT_TRUE(back.read(s, 20181225, &why)) << why.toStdString();
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(back.cursorMeas.view, 1);
    EXPECT_EQ(back.measReport.rowCount, 200);
    EXPECT_EQ(back.measReport.descriptions.size(), 200);
    EXPECT_TRUE(back.customReport.columns.isEmpty());
}

// One block at a time after a marker int32 that must still be read in place.
TEST(LaBodyItems, CraftedBlocksAreRefusedOrCutInPlace) {
    const QByteArray marker = be(0x5a5a5a5a);
    const QByteArray row(136, '\x01');
    const QByteArray oldRow(88, '\x02');
    // Row i is filled with the byte i, description i is the character i.
    QByteArray manyRows;
    for (int i = 0; i < 250; ++i)
        manyRows += QByteArray(136, char(i));
    QByteArray manyTexts;
    for (int i = 0; i < 201; ++i)
        manyTexts += be(2) + QByteArray(1, '\0') + QByteArray(1, char(i));
    const struct Case {
        const char* name;
        int block; // 0 cursor measurement, 1 measurement report, 2 customised report
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"12 cursor pairs: ten kept", 0, be(1) + be(12) + pairs(12), true},
        {"-1 cursor pairs", 0, be(1) + be(-1), false},
        {"3 cursor pairs, two present", 0, be(1) + be(3) + pairs(2), false},
        {"unknown report tag: nothing more", 1, be(0x123456), true},
        {"250 rows: the first 200 kept", 1, be(0x220629) + be(250) + manyRows, true},
        {"250 rows, 249 present", 1, be(0x220629) + be(250) + manyRows.left(249 * 136), false},
        {"-1 rows", 1, be(0x220629) + be(-1), false},
        {"old rows cut short", 1, be(0x160419) + be(2) + oldRow, false},
        {"201 descriptions: the first 200 kept", 1, be(0x230620) + be(0) + be(201) + manyTexts, true},
        {"description of odd length", 1, be(0x230620) + be(0) + be(1) + be(3) + "abc", false},
        {"description of 2 GB", 1, be(0x230620) + be(0) + be(1) + be(0x7ffffff0), false},
        {"-1 descriptions", 1, be(0x230620) + be(0) + be(-1), false},
        {"70000 columns", 2, be(70000) + be(96), false},
        {"columns of 5000 bytes", 2, be(1) + be(5000), false},
        {"column cut short", 2, be(1) + be(96) + QByteArray(50, 'c'), false},
        {"-1 widths", 2, be(0) + be(96) + be(-1), false},
        {"a million widths", 2, be(0) + be(96) + be(1000000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes + (c.ok ? marker : QByteArray());
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        QString why;
        bool ok = false;
        LaBodyItems items;
        switch (c.block) {
        case 0:
            ok = items.cursorMeas.read(s, &why);
            break;
        case 1:
            ok = items.measReport.read(s, &why);
            break;
        default:
            ok = items.customReport.read(s, 20181225, &why);
            break;
        }
        EXPECT_EQ(ok, c.ok) << why.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        qint32 next = 0;
        s.readInt32(next);
        EXPECT_EQ(next, 0x5a5a5a5a);
        EXPECT_TRUE(s.atEnd());
        const LaMeasReportBlock& m = items.measReport;
        if (c.block == 1 && m.tag == 0x220629) {
            EXPECT_EQ(m.rows.size(), 200 * 136);
            EXPECT_EQ(m.rows.at(199 * 136), char(199));
            EXPECT_EQ(m.rows.at(199 * 136 + 128), '\0'); // the valid byte is cleared
        }
        if (c.block == 1 && m.tag == 0x230620) {
            EXPECT_EQ(m.rowCount, 200);
            ASSERT_EQ(m.descriptions.size(), 200);
            EXPECT_EQ(m.descriptions.at(199), QString(QChar(199)));
        }
    }
}

TEST(LaBodyItems, ReadValuesAndTheRowsTheyLeave) {
    QString why;
    {
        // Three pairs over the defaults; indexes out of 0..25 become cursor A.
        QByteArray b = be(0) + be(3) + be(4) + be(5) + be(26) + be(-1) + be(7) + be(25);
        vQDataStream s(&b, QIODevice::ReadOnly);
        LaCursorMeasBlock m;
        ASSERT_TRUE(m.read(s, &why));
        EXPECT_EQ(m.view, 0);
        const qint32 expected[10][2] = {{4, 5}, {0, 0}, {7, 25}, {2, 3}, {2, 3},
                                        {2, 3}, {2, 3}, {2, 3},  {2, 3}, {2, 3}};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(m.pairs[i][0], expected[i][0]) << i;
            EXPECT_EQ(m.pairs[i][1], expected[i][1]) << i;
        }
    }
    {
        // Old 88-byte rows keep their first 84 bytes; no row stays valid.
        QByteArray old(88, '\x07');
        QByteArray b = be(LaMeasReportBlock::kTagOld) + be(1) + old;
        vQDataStream s(&b, QIODevice::ReadOnly);
        LaMeasReportBlock r;
        r.rows[130 + 136] = '\x09'; // a byte of row 1, which the block leaves
        r.rows[128 + 136] = '\x01';
        ASSERT_TRUE(r.read(s, &why));
        EXPECT_TRUE(s.atEnd());
        EXPECT_EQ(r.tag, LaMeasReportBlock::kTagOld);
        EXPECT_EQ(r.rows.left(84), QByteArray(84, '\x07'));
        EXPECT_EQ(r.rows.mid(84, 52), QByteArray(52, '\0'));
        EXPECT_EQ(r.rows.at(130 + 136), '\x09');
        EXPECT_EQ(r.rows.at(128 + 136), '\0');
        EXPECT_EQ(r.rowCount, 200);
    }
    {
        // A record longer than 96 bytes gives its first 96; an older body has no widths.
        QByteArray rec(100, 'r');
        QByteArray b = be(1) + be(100) + rec;
        vQDataStream s(&b, QIODevice::ReadOnly);
        LaCustomReportBlock c;
        c.savedWidths = {5};
        ASSERT_TRUE(c.read(s, 20181224, &why));
        EXPECT_TRUE(s.atEnd());
        ASSERT_EQ(c.columns.size(), 1);
        EXPECT_EQ(c.columns[0], QByteArray(96, 'r'));
        EXPECT_EQ(c.savedWidths, QList<qint32>{5});
    }
}

} // namespace
