// The LIN baud-rate presets and statistics templates, entry by entry with
// their end rows, and the descriptor's rate position read from them.
#include "LINWordsSupport.h"

#include "engine/pa/protocols/lin/LINTables.h"
#include "engine/pa/protocols/lin/cLINParam.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(LINTables, EntriesOrderAndEndRows) {
    const int values[] = {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000};
    const LINBaudRate* r = linBaudRates();
    int n = 0;
    // Nine presets are expected, so r[9] is the end row, with a value that is not positive and a
    // null text. The bound is asserted before values[n] is read, so a table without its end row
    // stops the test there.
    for (; r[n].value > 0; ++n) {
        ASSERT_LT(n, 9);
        EXPECT_EQ(values[n], r[n].value);
        EXPECT_EQ(QString::number(values[n]), r[n].text);
    }
    EXPECT_EQ(9, n);
    EXPECT_TRUE(r[9].text.isNull());

    const PTC_STAT* item = linIdItemTemplate();
    EXPECT_EQ(1, item[0].id);
    EXPECT_STREQ("", item[0].caption);
    EXPECT_EQ(0, item[0].key);
    EXPECT_EQ(0, item[0].count);
    EXPECT_EQ(nullptr, item[0].children);
    EXPECT_EQ(-1, item[1].id);
    const PTC_STAT* fields = linIdFieldItems();
    EXPECT_EQ(2, fields[0].id);
    EXPECT_STREQ("Data Cnt", fields[0].caption);
    EXPECT_EQ(-1, fields[1].id);
}

TEST(LINTables, DescriptorStoresTheRatePosition) {
    PAProtocolInstance instance;
    lintest::createLIN(instance);
    // The position counts from one and zero means no preset: 9600 is the sixth entry and gives 6,
    // 20000 is the ninth and gives 9, while 19000 lies between two presets and gives 0. The
    // descriptor holds it as four little-endian bytes from offset 9.
    const struct {
        int rate, position;
    } cases[] = {{300, 1}, {9600, 6}, {19200, 8}, {20000, 9}, {19000, 0}, {0, 0}};
    for (const auto& c : cases) {
        lintest::paramOf(instance)->blob().baudRate = c.rate;
        quint8 d[kLINDescriptorSize];
        ASSERT_EQ(1, instance.getLADecodeSettings(d, sizeof d, nullptr, nullptr));
        EXPECT_EQ(quint32(c.position), qFromLittleEndian<quint32>(d + 9)) << c.rate;
    }
}

} // namespace
