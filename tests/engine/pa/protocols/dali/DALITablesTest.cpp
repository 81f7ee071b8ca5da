// The DALI statistics item table and the three tables beside it, entry by
// entry with their end rows, and the statistics tree built from it.
#include "engine/pa/protocols/dali/DALITables.h"
#include "engine/pa/protocols/dali/cDALIStat.h"

#include <gtest/gtest.h>

#include <QMutexLocker>

namespace {

// The expected rows are sized by kDALIStatItemRows: a smaller constant no longer compiles, and a
// larger one leaves zero-filled rows here whose null caption matches no real text. A change to the
// table therefore has to be repeated in this list, in the same order.
TEST(DALITables, EntriesOrderAndEndRows) {
    struct Row {
        int id;
        const char* caption;
        int key;
    } rows[kDALIStatItemRows] = {
        {1, "Short address", 0}, {2, "CMD0", 0},      {3, "R1", 0},
        {4, "Group address", 0}, {5, "Read", 0},      {6, "Write", 0},
        {7, "Broadcast", 0},     {8, "1 Secotrs", 1}, {9, "Special command", 0},
        {10, "1 Secotrs", 1},    {11, "Response", 0}, {12, "Error", 0},
        {13, "CRC7", 0},         {14, "CRC16", 0},    {15, "Read CRC16", 0},
        {16, "Write CRC16", 0},  {-1, "", 0},
    };
    const PTC_STAT* t = daliStatItems();
    for (int i = 0; i < kDALIStatItemRows; ++i) {
        EXPECT_EQ(rows[i].id, t[i].id) << i;
        EXPECT_STREQ(rows[i].caption, t[i].caption) << i;
        EXPECT_EQ(rows[i].key, t[i].key) << i;
        EXPECT_EQ(0, t[i].subCount) << i;
        EXPECT_EQ(0, t[i].count) << i;
        EXPECT_EQ(nullptr, t[i].children) << i;
    }
    // Compares addresses, not contents: a second call has to hand out the same table, so an equal
    // copy would fail.
    EXPECT_EQ(daliStatItems(), t) << "one copy";

    const QString* names = daliFrameSizeNames();
    EXPECT_EQ((QStringList{"", "Frame Size", "Forward Frame", "Backward Frame"}),
              (QStringList{names[0], names[1], names[2], names[3]}));
    EXPECT_EQ(2, daliAddressItemTemplate()->id);
    EXPECT_STREQ("Address", daliAddressItemTemplate()->caption);
    const PTC_STAT* cmd = daliCommandItemTemplates();
    EXPECT_EQ(1, cmd[0].id);
    EXPECT_STREQ("Command", cmd[0].caption);
    EXPECT_EQ(2, cmd[1].id);
    EXPECT_STREQ("Response", cmd[1].caption);
    // The end row is known by its id of -1, as in the item table above.
    EXPECT_EQ(-1, cmd[2].id);
}

TEST(DALITables, StatisticsTreeTakesItsItemsFromTheTable) {
    cDALIStat stat(nullptr);
    // The lock is held to the end of the test, so the countItem calls below run while this thread
    // owns the mutex.
    QMutexLocker lock(stat.mutex());
    // A reference into the live tree: the children and counts that countItem adds later are read
    // through it without fetching it again.
    const QList<PTC_STAT>& tree = *stat.currentTree();
    ASSERT_EQ(kDALIStatCategories, tree.size());
    const char* captions[] = {"Short address",   "Group address", "Broadcast",
                              "Special command", "Response",      "Error"};
    // Top items keep their table ids, so the numbers have gaps: Response is the fifth item of the
    // tree but carries id 11 from table row 10.
    const int ids[] = {1, 4, 7, 9, 11, 12};
    for (int k = 0; k < kDALIStatCategories; ++k) {
        EXPECT_STREQ(captions[k], tree[k].caption);
        EXPECT_EQ(ids[k], tree[k].id);
    }
    // A child under top item k comes from row k + 2.
    stat.countItem(5, kDALIStatShort);
    stat.countItem(254, kDALIStatBroadcast);
    stat.countItem(0x12, kDALIStatResponse);
    stat.countItem(0x1234, kDALIStatError);
    // Rows count from 0 and ids from 1, so the child id is k + 3: Error is k = 5, takes row 7 and
    // gets id 8. The key is the counted value, and the caption is made from it, in decimal for
    // commands and in hex for responses and errors.
    struct Child {
        int category, id, key;
        const char* caption;
    } children[] = {{kDALIStatShort, 3, 5, "CMD 5"},
                    {kDALIStatBroadcast, 5, 254, "CMD 254"},
                    {kDALIStatResponse, 7, 0x12, "0x12h"},
                    {kDALIStatError, 8, 0x1234, "Error = 0x1234h"}};
    for (const Child& c : children) {
        // Stops the test before a null children pointer is dereferenced. One value was counted per
        // category, so the child is at index 0 with a count of 1.
        ASSERT_TRUE(tree[c.category].children) << c.category;
        const PTC_STAT& child = tree[c.category].children->at(0);
        EXPECT_EQ(c.id, child.id) << c.category;
        EXPECT_EQ(c.key, child.key) << c.category;
        EXPECT_STREQ(c.caption, child.caption) << c.category;
        EXPECT_EQ(1, child.count) << c.category;
    }
}

} // namespace
