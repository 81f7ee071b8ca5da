// The Modbus presets, record type names, field names and statistics
// template, entry by entry with their end entries, and the readers.
#include "engine/pa/protocols/modbus/MODBUSTables.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"

#include <gtest/gtest.h>

namespace {

// Each table is walked by position, so a moved or inserted entry fails just as a changed text
// does. Entry numbers in the failure output come from the streamed i where it is given.
TEST(MODBUSTables, EntriesOrderAndEndEntries) {
    const int rates[] = {110,   300,   600,   1200,   2400,   4800,   9600,
                         19200, 38400, 57600, 115200, 230400, 460800, 921600};
    const MODBUSBaudPreset* p = modbusBaudRatePresets();
    int n = 0;
    // A rate of 0 ends the table. The ASSERT_LT stops the walk at a fifteenth rate, before
    // rates[14] is read past the end of the local array.
    for (; p[n].rate > 0; ++n) {
        ASSERT_LT(n, 14);
        EXPECT_EQ(rates[n], p[n].rate);
        EXPECT_EQ(QString::number(rates[n]), p[n].text);
    }
    EXPECT_EQ(14, n);
    // The end entry has a null text, which is stricter than an empty one: QString("") would fail
    // here.
    EXPECT_TRUE(p[14].text.isNull());

    const char* kinds[] = {"Tx(Break)", "Rx(Break)", "Tx(RTU)", "Rx(RTU)", "Tx(ASCII) 3Ah", "Rx(ASCII) 3Ah"};
    for (int i = 0; i < kMODBUSFrameKindCount; ++i) {
        EXPECT_EQ(kinds[i], modbusFrameKindNames()[i].toStdString());
        EXPECT_EQ(kinds[i], modbusRecordTypeText(i).toStdString());
    }
    // 6 and -1 lie just outside the valid indexes 0 to 5. The reader has to answer both with an
    // empty text instead of indexing the table.
    EXPECT_TRUE(modbusRecordTypeText(6).isEmpty());
    EXPECT_TRUE(modbusRecordTypeText(-1).isEmpty());

    // Cells without a name keep an empty entry, so the index stays the cell number: "CRC" must be
    // found at 5.
    const char* fields[] = {"", "Addr.", "Func.", "", "", "CRC", "", ""};
    for (int i = 0; i < kMODBUSFieldNameCount; ++i)
        EXPECT_EQ(fields[i], modbusFieldNames()[i].toStdString()) << i;

    struct Row {
        int id, second;
        const char* caption;
    } rows[kMODBUSStatTemplateRows] = {
        {1, 4, "Request"},   {2, 4, "Response"},      {3, 0, "Addr"}, {4, 0, "Function"},
        {5, 0, "CRC Error"}, {6, 0, "Timing Error"},  {7, 0, "Addr"}, {8, 0, "Function"},
        {9, 0, "CRC Error"}, {10, 0, "Timing Error"}, {-1, 0, ""},
    };
    // The template holds no counts and no child lists; those belong to the tree of an instance.
    const PTC_STAT* t = modbusStatTemplate();
    for (int i = 0; i < kMODBUSStatTemplateRows; ++i) {
        EXPECT_EQ(rows[i].id, t[i].id) << i;
        EXPECT_EQ(rows[i].second, t[i].subCount) << i;
        EXPECT_STREQ(rows[i].caption, t[i].caption) << i;
        EXPECT_EQ(0, t[i].key) << i;
        EXPECT_EQ(0, t[i].count) << i;
        EXPECT_EQ(0, t[i].bytes) << i;
        EXPECT_EQ(nullptr, t[i].children) << i;
    }
}

} // namespace
