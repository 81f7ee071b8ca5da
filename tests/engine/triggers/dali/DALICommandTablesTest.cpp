// The DALI trigger's command lists: every item of the five command lists
// against a fixture written from the command tables, and the numbered lists,
// closing entries, frame and command types beside them.
#include "tests/common/TestSupport.h"
#include "engine/triggers/dali/DALI_CommandTables.h"

#include <gtest/gtest.h>

#include <QHash>
#include <sstream>

namespace {

// Each fixture row holds a list name, an index and the expected text, separated by tabs. Rows are
// checked against the lists first; the row counts are then compared with the list sizes, so an
// item without a row fails too.
TEST(DALICommandTables, CommandListsMatchTheFixture) {
    const QHash<QString, DALIList> lists = {
        {QStringLiteral("GearCommand"), DALIList::GearCommand},
        {QStringLiteral("GearSpecial"), DALIList::GearSpecial},
        {QStringLiteral("DeviceCommand"), DALIList::DeviceCommand},
        {QStringLiteral("InstanceCommand"), DALIList::InstanceCommand},
        {QStringLiteral("DeviceSpecial"), DALIList::DeviceSpecial},
    };
    QHash<QString, int> rows;
    const std::vector<std::string> fixture = sxatest::fixtureRows("triggers/dali_command_items.txt");
    ASSERT_FALSE(fixture.empty());
    for (const std::string& row : fixture) {
        // split keeps empty parts by default, so a row whose text is empty still has three fields.
        const QStringList f = QString::fromStdString(row).split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 3) << row;
        // An unknown name has to stop the test here, because QHash::value would return a default
        // DALIList and the row would be compared with the wrong list.
        ASSERT_TRUE(lists.contains(f[0])) << row;
        const QStringList items = daliListItems(lists.value(f[0]));
        const int at = f[1].toInt();
        // The index must be inside the list before at() is called, as at() does not tolerate one
        // past the end.
        ASSERT_LT(at, items.size()) << row;
        EXPECT_EQ(items.at(at).toStdString(), f[2].toStdString()) << f[0].toStdString() << " " << at;
        // operator[] creates a missing count as 0, so the first row of a list brings it to 1.
        ++rows[f[0]];
    }
    // Every item is in the fixture: no list is longer than its table.
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        EXPECT_EQ(daliListItems(it.value()).size(), rows.value(it.key())) << it.key().toStdString();
}

// The closing "any" entry is kept apart from the items: ShortAddress has 64 of them, ending at 63,
// and daliAnyItem supplies the text that follows.
TEST(DALICommandTables, NumberedListsClosingEntriesAndTypes) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(daliFrameTypes(), (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
    EXPECT_EQ(daliCommandTypes(0).size(), 5);
    EXPECT_EQ(daliCommandTypes(0).at(3), QStringLiteral("Response"));
    EXPECT_EQ(daliCommandTypes(1),
              (QStringList{QStringLiteral("Short Address"), QStringLiteral("Group Address"),
                           QStringLiteral("Broadcast"), QStringLiteral("Special Command")}));
    // Index 0 is frame type 102 and index 1 is 103; an index past these gives an empty list.
    EXPECT_TRUE(daliCommandTypes(2).isEmpty());

    const struct {
        DALIList list;
        int count;
        const char* first;
        const char* last;
        const char* closing;
    } cases[] = {
        {DALIList::ShortAddress, 64, "Short Address = 0", "Short Address = 63", "Any Short Address"},
        {DALIList::GroupAddress, 16, "Group Address = 0", "Group Address = 15", "Any Group Address"},
        {DALIList::Broadcast, 1, "254", "254", ""},
        {DALIList::Number, 256, "0", "255", "Any Resp."},
        {DALIList::ArcPower, 256, "Arc power level = 0", "Arc power level = 255", "Any arc power"},
        {DALIList::Value, 256, "value = 0", "value = 255", "Any value"},
        {DALIList::DeviceSpecialByte, 4, "C1", "C9", ""},
        {DALIList::DirectWriteOffset, 256, "DIRECT WRITE MEMORY (offset = 0)",
         "DIRECT WRITE MEMORY (offset = 255)", "Any DIRECT WRITE MEMORY offset"},
        {DALIList::DataValue, 256, "data = 0", "data = 255", "Any data value"},
        {DALIList::Dtr0, 256, "DTR0 = 0", "DTR0 = 255", "Any DTR0 value"},
        {DALIList::Dtr1, 256, "DTR1 = 0", "DTR1 = 255", "Any DTR1 value"},
        {DALIList::Dtr2, 256, "DTR2 = 0", "DTR2 = 255", "Any DTR2 value"},
        {DALIList::GearCommand, 256, "0_OFF", "255_APPLICATION EXTENDED COMMANDS", "Any command"},
        {DALIList::DeviceCommand, 256, "0_IDENTIFY DEVICE", "255_", "Any DALI_103 command"},
        {DALIList::InstanceCommand, 256, "0_", "255_", "Any DALI_103 command"},
        {DALIList::DeviceSpecial, 256, "0_TERMINATE", "255_", ""},
    };
    for (const auto& c : cases) {
        const QStringList items = daliListItems(c.list);
        SCOPED_TRACE(c.first);
        // first() and last() need a non-empty list, so a wrong count ends the test here.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(items.last(), QString::fromLatin1(c.last));
        // Lists without a closing entry have "" in the table. Qt treats a null and an empty
        // QString as equal, so either answer matches.
        EXPECT_EQ(daliAnyItem(c.list), QString::fromLatin1(c.closing));
    }
    // Rows outside the tables have no name.
    EXPECT_EQ(dali103DeviceName(73), QString());
    EXPECT_EQ(dali103InstanceName(147), QString());
    EXPECT_EQ(dali103SpecialName(-1), QString());
    // The code is a number, so 0 takes the place of the empty name for a row outside the table.
    EXPECT_EQ(dali102SpecialCode(48), 0);
    EXPECT_EQ(dali102SpecialName(16), QStringLiteral("TERMINATE"));
}

} // namespace
