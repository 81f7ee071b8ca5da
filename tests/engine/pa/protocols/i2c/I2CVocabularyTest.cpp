// The texts and templates the I2C-family modules share: record type names,
// SMBus event texts, the per-address statistics templates and the SMBus
// reserved-address table.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(I2CVocabulary, RecordTypeNames) {
    // Values come from cells of capture files: anything outside the list is
    // an empty name, not a read past it.
    const struct {
        int index;
        const char* text;
    } rows[] = {
        {0, "Start"}, {1, "Repeat Start"}, {2, "Rd"},     {3, "Wr"},
        {4, "S"},     {5, "RS"},           {6, "P"},      {7, ""},
        {-1, ""},     {255, ""},           {INT_MIN, ""}, {INT_MAX, ""},
    };
    PAProtocolInstance instance;
    for (const auto& r : rows) {
        EXPECT_EQ(QString::fromLatin1(r.text), i2cRecordTypeName(r.index)) << r.index;
        // The I2C row reads the same table.
        EXPECT_EQ(QString::fromLatin1(r.text), i2cGetRecordTypeName(&instance, r.index)) << r.index;
    }
}

TEST(I2CVocabulary, SmbusEventNames) {
    for (int code = -1; code <= 16; ++code) {
        const QString expected = code == 1    ? "PEC"
                                 : code == 12 ? "Clock Stretching Position Violation"
                                 : code == 13 ? "Clock Stretching"
                                 : code == 14 ? "Clock Stretching Timeout"
                                              : "";
        EXPECT_EQ(expected, smbusEventName(code)) << code;
    }
}

TEST(I2CVocabulary, StatisticsTemplatesFormFlatTrees) {
    // Every child count must fit in the items that follow it, or a module
    // copying the template would build a tree that reads past its list.
    auto checkTree = [](const I2CStatTemplateItem* items, int count) {
        for (int i = 0; i < count; ++i) {
            int next = i + 1;
            for (int c = 0; c < items[i].children; ++c) {
                ASSERT_LT(next, count) << items[i].caption;
                next += 1 + items[next].children;
            }
        }
    };
    checkTree(kI2CAddressItemTemplate, kI2CAddressItemTemplateCount);
    checkTree(kI2CAddressDetailTemplate, kI2CAddressDetailTemplateCount - 1);

    EXPECT_EQ(2, kI2CAddressItemTemplate[0].id);
    EXPECT_STREQ("Read", kI2CAddressItemTemplate[1].caption);
    EXPECT_STREQ("Write", kI2CAddressItemTemplate[2].caption);
    const I2CStatTemplateItem& end = kI2CAddressDetailTemplate[kI2CAddressDetailTemplateCount - 1];
    EXPECT_EQ(-1, end.id);
    // The acknowledge items have a blank transaction figure, the length ones
    // count.
    EXPECT_STREQ("NACK", kI2CAddressDetailTemplate[3].caption);
    EXPECT_EQ(-1, kI2CAddressDetailTemplate[3].count);
    EXPECT_STREQ("> 1024", kI2CAddressDetailTemplate[11].caption);
    EXPECT_EQ(0, kI2CAddressDetailTemplate[11].count);
}

TEST(I2CVocabulary, ReservedAddresses) {
    const struct {
        int byte;
        int row;
        const char* text;
    } rows[] = {
        {0x00, 0, "General Call Address"},
        {0x01, 1, "START byte"},
        {0x02, 2, "CBUS address"},
        {0x03, 2, "CBUS address"},
        {0x04, 3, "Address reserved for different bus format"},
        {0x06, 4, "Reserved for future use"},
        {0x0A, 5, "Reserved for future use"},
        {0x0F, 5, "Reserved for future use"},
        {0x10, 10, "SMBus Host"},
        {0x16, 13, " "},
        {0x18, 11, "SMBus Alert Response Address"},
        {0x50, 6, "Reserved for ACCESS.bus host"},
        {0x6E, 7, "Reserved for ACCESS.bus default address"},
        {0xC2, 12, "SMBus Device Default Address"},
        {0xC3, 12, "SMBus Device Default Address"},
        {0xF0, 8, "10-bit slave addressing"},
        {0xF7, 8, "10-bit slave addressing"},
        {0xF8, 9, "Reserved for future use"},
        {0xFE, 9, "Reserved for future use"},
        {0xFF, 9, "Reserved for future use"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.row, reservedAddressClass(quint8(r.byte))) << r.byte;
        EXPECT_EQ(QString::fromLatin1(r.text), reservedAddressText(quint8(r.byte))) << r.byte;
    }
    EXPECT_EQ(0, reservedAddresses[kReservedAddressCount - 1].mask);
}

} // namespace
