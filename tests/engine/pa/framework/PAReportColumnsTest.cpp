// Column layouts of the PA reports and the instance's column queries.
#include "engine/pa/framework/PAReportColumns.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const PAColumnInfo kMain[] = {
    {0x10, 1, "Time", 120, false}, {6, 3, "Addr", 50, false}, {7, 5, "Data", 60, true},
    {2, 1, "Info", 200, true},     {0, 0, "", 0, false},
};
const int kMainOrder[] = {4, 3, 0, 1, 2};

const PAColumnInfo kSecondary[] = {
    {0x10, 1, "Time", 120, false},
    {8, 2, "Word", 90, false},
    {0, 0, "", 0, false},
};
const int kSecondaryOrder[] = {2, 1, 0};

TEST(PAReportColumns, CopiesEntriesUpToTheEndMarker) {
    const PAReportColumns c(kMain);
    ASSERT_EQ(c.count(), 4);
    EXPECT_EQ(c.entryFormat(1), 6);
    EXPECT_EQ(c.entryValueType(2), 5);
    EXPECT_EQ(c.entryWidth(3), 200);
    EXPECT_EQ(c.firstStretch(), 2);
    // Cell i is column i + 1.
    EXPECT_EQ(c.cellValueType(0), 3);
    EXPECT_EQ(c.cellFormat(1), 7);
    char name[32];
    EXPECT_TRUE(c.entryName(3, name));
    EXPECT_STREQ(name, "Info");

    const PAColumnInfo onlyEnd[] = {{0, 1, "Time", 10, true}};
    EXPECT_EQ(PAReportColumns(onlyEnd).count(), 0);
    EXPECT_EQ(PAReportColumns(onlyEnd).firstStretch(), 0);
    EXPECT_EQ(PAReportColumns(nullptr).count(), 0);
}

TEST(PAReportColumns, EqualityIsPerEntryBytes) {
    const PAReportColumns a(kMain);
    PAReportColumns b(a);
    EXPECT_TRUE(a == b);
    PAColumnInfo changed[5];
    std::memcpy(static_cast<void*>(changed), kMain, sizeof kMain);
    changed[3].width = 201;
    EXPECT_FALSE(a == PAReportColumns(changed));
    changed[3].width = 200;
    EXPECT_TRUE(a == PAReportColumns(changed));
    changed[2].format = 0; // ends the table two entries earlier
    EXPECT_FALSE(a == PAReportColumns(changed));
    b = PAReportColumns(kSecondary);
    EXPECT_TRUE(a != b);
}

TEST(PAReportColumns, NameIsBoundedAndIndexesOutsideReadEmpty) {
    PAColumnInfo full[2] = {};
    full[0].format = 1;
    std::memset(full[0].name, 'N', sizeof full[0].name); // no terminator
    const PAReportColumns c(full);
    char name[32];
    ASSERT_TRUE(c.entryName(0, name));
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_TRUE(c.entryName(5, name));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(c.entryFormat(-1), 0);
    EXPECT_EQ(c.cellValueType(3), 0);
}

TEST(PAInstanceColumns, QueriesChooseTheSecondaryOnlyWhenPresent) {
    PAInstanceColumns none;
    EXPECT_EQ(none.columns(0), nullptr);
    EXPECT_EQ(none.columnCount(0), 0);
    EXPECT_EQ(none.columnValueType(1, 0), -1);
    EXPECT_EQ(none.stretchColumn(1), 0);
    char name[32];
    EXPECT_FALSE(none.columnName(0, name, 0));
    none.replaceColumns(kMain, kMainOrder); // no main layout: nothing happens
    EXPECT_EQ(none.columns(0), nullptr);

    PAInstanceColumns one;
    one.setLayouts(kMain, kMainOrder);
    EXPECT_EQ(one.columns(1), nullptr);
    EXPECT_EQ(one.columnOrder(1), nullptr);
    EXPECT_EQ(one.columnCount(1), 4); // falls back to the main layout
    EXPECT_EQ(one.columnFormat(1, 1), 6);
    EXPECT_EQ(one.stretchColumn(1), 2);
    ASSERT_NE(one.columnOrder(0), nullptr);
    EXPECT_EQ(std::vector<int>(one.columnOrder(0), one.columnOrder(0) + 5),
              std::vector<int>(kMainOrder, kMainOrder + 5));

    PAInstanceColumns two;
    two.setLayouts(kMain, kMainOrder, kSecondary, kSecondaryOrder);
    EXPECT_EQ(two.columnCount(0), 4);
    EXPECT_EQ(two.columnCount(1), 2);
    EXPECT_EQ(two.columnFormat(1, 1), 8);
    EXPECT_EQ(two.columnWidth(1, 1), 90);
    EXPECT_EQ(two.columnValueType(1, 1), 2);
    EXPECT_TRUE(two.columnName(1, name, 1));
    EXPECT_STREQ(name, "Word");
    EXPECT_EQ(two.stretchColumn(1), 0);
    EXPECT_EQ(two.columnOrder(1)[0], 2);
}

TEST(PAInstanceColumns, ReplaceColumnsTakesNewLayoutAndOrder) {
    PAInstanceColumns cols;
    cols.setLayouts(kMain, kMainOrder, kSecondary, kSecondaryOrder);
    const PAColumnInfo wide[] = {
        {0x10, 1, "Time", 120, false}, {6, 3, "Addr", 50, false}, {8, 2, "Ext", 70, false},
        {7, 5, "Data", 60, true},      {0, 0, "", 0, false},
    };
    const int order[] = {4, 0, 1, 2, 3};
    cols.replaceColumns(wide, order);
    EXPECT_EQ(cols.columnCount(0), 4);
    EXPECT_EQ(cols.columnFormat(2, 0), 8);
    EXPECT_EQ(std::vector<int>(cols.columnOrder(0), cols.columnOrder(0) + 5),
              std::vector<int>(order, order + 5));
    EXPECT_EQ(cols.columnCount(1), 2); // the secondary report keeps its own
}

} // namespace
