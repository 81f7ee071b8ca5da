/*
 * Checks LaLabelTable without any view: records are built with the CHINFO helpers, appended, and
 * read back through the table's accessors. The tests pin down how names, order, decoder hosts,
 * backups, channel masks and flags change together when rows are added, moved, removed or
 * remapped. Decoder hosts are plain integers cast to pointers, so code reached from here may
 * store, compare or pass them on but must not dereference them. The role-channel function is
 * static state shared by all tables, so the test that installs it also takes it out again.
 */
#include "engine/waveform/LaLabelTable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>

namespace {

// A channel label with the given name.
bool addNamed(LaLabelTable& t, const QString& name, int ch = 0) {
    CHINFO r;
    zeroChInfo(r);
    initChannelLabel(r, ch, 45);
    setLabelName(r, name);
    // The record is freed right after the append while the tests go on reading the row, so the
    // table has to keep its own channel list.
    const bool ok = t.append(r);
    freeChInfo(r);
    return ok;
}

QStringList names(const LaLabelTable& t) {
    QStringList l;
    for (int i = 0; i < t.count(); ++i)
        l << labelName(t.row(i));
    return l;
}

} // namespace

TEST(LaLabelTable, AppendedNamesAreMadeUnique) {
    // 31 bytes is the longest name kept whole. A cut to 25 leaves room for the longest suffix in a
    // full table: 25 + "(249)" is 30 bytes.
    const QString name31 = QString(31, QLatin1Char('n'));
    // "ä" is two bytes: 24 ASCII + "ä" straddles byte 25.
    const QString straddle = QString(24, QLatin1Char('a')) + QString::fromUtf8("\xC3\xA4") + "bcdef";
    // A number suffix is dropped first, then the lowest free number is added. With SCL and SCL(1)
    // present, another SCL(1) becomes SCL, finds both taken and ends as SCL(2).
    struct Case {
        const char* what;
        QStringList added;
        QStringList expected;
    } cases[] = {
        {"copies count up", {"SCL", "SCL", "SCL"}, {"SCL", "SCL(1)", "SCL(2)"}},
        {"copy of a copy", {"SCL", "SCL(1)", "SCL(1)"}, {"SCL", "SCL(1)", "SCL(2)"}},
        {"case-sensitive", {"scl", "SCL"}, {"scl", "SCL"}},
        {"number suffix dropped when free", {"X(7)"}, {"X"}},
        {"not a number suffix", {"A(b)", "A(b)"}, {"A(b)", "A(b)(1)"}},
        {"arabic-indic digits are digits", {"D", QString::fromUtf8("D(\xD9\xA3)")}, {"D", "D(1)"}},
        {"31-byte name cut to 25 before the suffix",
         {name31, name31},
         {name31, QString(25, QLatin1Char('n')) + "(1)"}},
        {"cut on a character boundary",
         {straddle, straddle},
         {straddle, QString(24, QLatin1Char('a')) + "(1)"}},
        {"long names compare as stored",
         {QString(40, 'z'), QString(40, 'z')},
         {QString(31, 'z'), QString(25, 'z') + "(1)"}},
    };
    for (const Case& c : cases) {
        LaLabelTable t;
        for (const QString& n : c.added)
            ASSERT_TRUE(addNamed(t, n)) << c.what;
        EXPECT_EQ(names(t), c.expected) << c.what;
    }
}

TEST(LaLabelTable, HoldsAtMost250Rows) {
    LaLabelTable t;
    for (int i = 0; i < LaLabelTable::kMaxLabels; ++i)
        ASSERT_TRUE(addNamed(t, "L")) << i;
    // The first L has no suffix, so the 250th row, at index 249, is L(249).
    EXPECT_TRUE(t.isFull());
    EXPECT_EQ(labelName(t.row(249)), "L(249)");
    EXPECT_FALSE(addNamed(t, "M"));
    EXPECT_EQ(t.count(), 250);
    EXPECT_EQ(labelName(t.row(249)), "L(249)");
    // Removing frees a place; the rows below move up and the last is zero.
    EXPECT_EQ(t.removeAt(0), nullptr);
    EXPECT_EQ(labelName(t.row(0)), "L(1)");
    EXPECT_EQ(t.row(249).piChList, nullptr);
    EXPECT_EQ(t.row(249).szLabelName[0], 0);
    // Removing row 0 freed the plain name, so the new row needs no number although L(1) to L(249)
    // are still there.
    EXPECT_TRUE(addNamed(t, "L"));
    EXPECT_EQ(labelName(t.row(249)), "L");
    EXPECT_EQ(t.removeAt(250), nullptr);
    EXPECT_EQ(t.removeAt(-1), nullptr);
    EXPECT_EQ(t.count(), 250);
}

// Moving the selected rows 2 and 3 of rows 0..5 before position 5 gives
// 0, 1, 4, 2, 3, 5; records take their decoder hosts and backups along.
TEST(LaLabelTable, MovesSelectedRowsBeforeTarget) {
    LaLabelTable t;
    for (int i = 0; i < 6; ++i)
        addNamed(t, QString("R%1").arg(i), i);
    auto* host = reinterpret_cast<LaDecodeHandler*>(0x1000);
    t.setDecoder(3, host);
    initBusLabel(t.backup(3)[BACKUP_BUS], 3, 2, 45);
    const QVector<bool> sel = {false, false, true, true, false, false};
    // The result gives, for each new position, the row's index before the call: position 3 now
    // holds old row 2.
    EXPECT_EQ(t.moveRows(sel, 5), QVector<int>({0, 1, 4, 2, 3, 5}));
    EXPECT_EQ(names(t), QStringList({"R0", "R1", "R4", "R2", "R3", "R5"}));
    EXPECT_EQ(t.decoder(4), host);
    EXPECT_EQ(t.decoder(3), nullptr);
    EXPECT_EQ(t.backup(4)[BACKUP_BUS].iChCount, 2);
    EXPECT_EQ(t.row(4).piChList[0], 3);

    // These indexes refer to the order left by the first move, not to the names R0 to R5.
    EXPECT_EQ(t.moveRows({false, false, false, false, false, true}, 0), QVector<int>({5, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(t.moveRows(sel, 250).isEmpty());
    EXPECT_TRUE(t.moveRows({}, 0).isEmpty());
}

TEST(LaLabelTable, ChannelMaskAndSelectedBits) {
    LaLabelTable t;
    CHINFO r;
    zeroChInfo(r);
    initStackedScopeLabel(r, 3, false, 45); // id 8195
    t.append(r);
    initBusLabel(r, 64, 2, 45); // 64, 65: bits 0 and 1
    t.append(r);
    initProtocolLabel(r, 0, "I2C", "I2C", 2, 45); // placeholder 0, no host
    t.append(r);
    initChannelLabel(r, 20, 45);
    t.append(r);
    freeChInfo(r);
    // The ids act modulo 64 here: 8195 gives bit 3, and 64 and 65 give bits 0 and 1.
    EXPECT_EQ(t.channelMask(), (1ull << 3) | (1ull << 0) | (1ull << 1) | (1ull << 20));

    quint8 bits[9];
    // Filling with ones shows which bytes the call clears: with a size of 3, byte 3 must keep its
    // 0xff.
    std::memset(bits, 0xff, sizeof bits);
    // Scope rows add nothing, the protocol row without host nothing, and
    // channels that do not fit are skipped.
    EXPECT_TRUE(t.selectedChannelBits({0, 1, 2, 3}, bits, 3));
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 0);
    // Channel 20 is byte 2, bit 4. Bus channels 64 and 65 would need byte 8, which three bytes do
    // not reach.
    EXPECT_EQ(bits[2], 0x10);
    EXPECT_EQ(bits[3], 0xff);
    EXPECT_TRUE(t.selectedChannelBits({1}, bits, 9));
    EXPECT_EQ(bits[8], 0x03);
    EXPECT_FALSE(t.selectedChannelBits({}, bits, 9));
}

// A protocol row with a host uses the host's role channels.
TEST(LaLabelTable, ProtocolRowChannelsComeFromItsHost) {
    // Static, because the function hands out a pointer to this array and a lambda without captures
    // can still use it.
    static const int roles[2] = {7, 9};
    LaLabelTable::setRoleChannelsFn([](LaDecodeHandler*, int* n) -> const int* {
        *n = 2;
        return roles;
    });
    LaLabelTable t;
    CHINFO r;
    zeroChInfo(r);
    initProtocolLabel(r, 0, "I2C", "I2C", 2, 45);
    t.append(r);
    freeChInfo(r);
    // Without a host the mask still counts the placeholder channel 0, unlike selectedChannelBits.
    EXPECT_EQ(t.channelMask(), 1ull);
    t.setDecoder(0, reinterpret_cast<LaDecodeHandler*>(0x10));
    EXPECT_EQ(t.channelMask(), (1ull << 7) | (1ull << 9));
    quint8 bits[2];
    t.selectedChannelBits({0}, bits, 2);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x02);
    // Left installed, the function would also answer for the tables of later tests.
    LaLabelTable::setRoleChannelsFn(nullptr);
}

// Pod-B mapping on moves channel 40 to 8 in rows and backups; scope ids and
// the protocol placeholder stay.
TEST(LaLabelTable, PodBShiftMovesLogicChannelsOnly) {
    LaLabelTable t;
    CHINFO r;
    zeroChInfo(r);
    initChannelLabel(r, 40, 45);
    t.append(r);
    initExtScopeLabel(r, 0);
    t.append(r);
    initProtocolLabel(r, 0, "I2C", "I2C", 2, 45);
    t.append(r);
    freeChInfo(r);
    initBusLabel(t.backup(0)[BACKUP_BUS], 40, 2, 45);
    t.shiftLogicChannels(-32);
    EXPECT_EQ(t.row(0).piChList[0], 8);
    EXPECT_EQ(t.backup(0)[BACKUP_BUS].piChList[1], 9);
    EXPECT_EQ(t.row(1).piChList[0], 4096);
    EXPECT_EQ(t.row(2).piChList[0], 0);
    // Low channels go below zero and come back.
    t.shiftLogicChannels(-32);
    // 8 - 32 = -24 and -24 + 64 = 40. Clamping at zero on the way down would lose the channel.
    t.shiftLogicChannels(64);
    EXPECT_EQ(t.row(0).piChList[0], 40);
}

TEST(LaLabelTable, MappedPortBit) {
    LaLabelTable t;
    for (int ch : {3, 4, 6})
        addNamed(t, "C", ch);
    // Two port names from channel 4 cover 4 and 5, so 3 and 6 test both edges.
    t.setMappedPorts(true, {"P0", "P1"}, 4);
    EXPECT_EQ(t.row(0).dwFlags & CHF_MAPPED_PORT, 0u);
    EXPECT_EQ(t.row(1).dwFlags & CHF_MAPPED_PORT, CHF_MAPPED_PORT);
    EXPECT_EQ(t.row(2).dwFlags & CHF_MAPPED_PORT, 0u);
    // A row appended after the mapping was set gets the bit as well.
    addNamed(t, "C", 5);
    EXPECT_EQ(t.row(3).dwFlags & CHF_MAPPED_PORT, CHF_MAPPED_PORT);
    t.setMappedPorts(false, {}, 0);
    EXPECT_EQ(t.mappedPortBegin(), -1);
    for (int i = 0; i < t.count(); ++i)
        EXPECT_EQ(t.row(i).dwFlags & CHF_MAPPED_PORT, 0u) << i;
}

TEST(LaLabelTable, VoltDivSteps) {
    struct {
        qint64 from;
        int steps;
        bool ok;
        qint64 to;
    } cases[] = {
        {1000000, 1, true, 500000},   {1000000, -1, true, 2000000}, {0, 1, true, 500000},
        {1000, 1, false, 0},          {5000000000, -1, false, 0},   {3000000, 1, false, 0},
        {5000000000, 20, true, 1000}, {1000, -3, true, 10000},
    };
    // Positive steps go down a 1-2-5 scale and 0 starts like 1000000. A long step stops at the end
    // of the scale and succeeds, but starting at that end or off the scale fails.
    for (const auto& c : cases) {
        qint64 out = 0;
        EXPECT_EQ(LaLabelTable::stepVoltDiv(c.from, c.steps, &out), c.ok) << c.from << " " << c.steps;
        if (c.ok) {
            EXPECT_EQ(out, c.to) << c.from << " " << c.steps;
        }
    }
}

// Dragging a scope row's zero line: row at top 100, 80 px high (10 px per
// division); the zero line drawn for an offset is where dragging to it sets it.
TEST(LaLabelTable, ScopeOffsetFromDrag) {
    struct {
        int y;
        int offset;
    } cases[] = {{140, 0}, {135, 5}, {145, -5}, {160, -20}, {100, 40}, {0, 100}, {400, -100}, {131, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(LaLabelTable::scopeOffsetAt(100, 80, c.y, 7), c.offset) << c.y;
        // Clamped offsets stand for many y positions and have no single way back. At this height
        // the offset is 140 - y, limited to 100 either way.
        if (c.offset > -100 && c.offset < 100 && c.offset % 5 == 0) {
            EXPECT_EQ(LaLabelTable::scopeZeroLineY(100, 80, c.offset), c.y) << c.y;
        }
    }
    // 80 px at 10 px per division means eight divisions, so a 7 px row has less than a pixel for
    // each and the offset passed in comes back.
    EXPECT_EQ(LaLabelTable::scopeOffsetAt(100, 7, 103, 7), 7);
}
