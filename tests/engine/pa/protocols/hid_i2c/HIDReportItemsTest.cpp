// Report-descriptor item lookups and value texts: one line a prefix and value.
#include "engine/protocols/hid_i2c/HIDReportItems.h"

#include <gtest/gtest.h>

namespace {

// Checks the report-item table from a list of prefix and value pairs. Each prefix goes through
// hidLookupItem, whose row then goes with the value to hidItemValueText, so the row number is what
// ties the two calls together.
struct ItemCase {
    int prefix;
    const char* name; // null: not in the table
    // Whole item in bytes, prefix included: 0x05 gives 2, 0x06 gives 3 and 0x3B gives 5.
    int length;
    uint32_t value;
    // Empty where a value has no text. UNIT_EXPONENT reads the low four bits as signed: 0x0E is 14
    // - 16 = -2, and 0xF8 has low bits 8, so -8.
    const char* text;
};

const ItemCase kCases[] = {
    {0x05, "USAGE_PAGE", 2, 0x0D, "Digitizers"},
    {0x06, "USAGE_PAGE", 3, 0xFF00, "Vendor Defined Page 1"},
    {0x05, "USAGE_PAGE", 2, 0x06, ""},
    {0x09, "USAGE", 2, 0x22, "Finger"},
    {0x09, "USAGE", 2, 0xFF, "Vendor Usage"},
    {0x19, "USAGE_MINIMUM", 2, 0x00, "Undefined"},
    {0x29, "USAGE_MAXIMUM", 2, 0x60, "Latency Mode"},
    {0xA1, "COLLECTION", 2, 0x01, "Application"},
    {0xA1, "COLLECTION", 2, 0x03, ""},
    {0xC0, "END_COLLECTION", 1, 0, ""},
    {0x3B, "DESIGNATOR_INDEX", 5, 7, ""},
    {0x8A, "STRING_MAXIMUM", 3, 7, ""},
    {0x81, "INPUT", 2, 0x02, "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol"},
    {0x82, "INPUT", 3, 0x102, "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol,Buf"},
    {0xB1, "FEATURE", 2, 0xFF, "Cnst,Var,Rel,Wrap,NLin,NPrf,Null,Vol"},
    {0x92, "OUTPUT", 3, 0x03, "Cnst,Var,Abs,NWrap,Lin,Prf,NNull,NVol"},
    {0x17, "LOGICAL_MINIMUM", 5, 0x80000000, ""},
    {0x55, "UNIT_EXPONENT", 2, 0x0E, "-2"},
    {0x55, "UNIT_EXPONENT", 2, 0x07, "7"},
    {0x55, "UNIT_EXPONENT", 2, 0xF8, "-8"},
    {0x65, "UNIT", 2, 0x11, "SI Lin:Distance"},
    {0x67, "UNIT", 5, 0xF0D121, "SI Lin:Volts"},
    {0x66, "UNIT", 3, 0x1234, ""},
    {0x77, "REPORT_SIZE", 5, 8, ""},
    {0x85, "REPORT_ID", 2, 0x00, "Reserved"},
    {0x85, "REPORT_ID", 2, 0x01, ""},
    {0x97, "REPORT_COUNT", 5, 2, ""},
    {0xA4, "PUSH", 1, 0, ""},
    {0xB4, "POP", 1, 0, ""},
    {0xA9, "DELIMITER", 2, 0x01, "Open"},
    {0xA9, "DELIMITER", 2, 0x02, "Close"},
    // Not in the table: one data byte, no name.
    {0xF0, nullptr, 2, 0, ""},
    {0x00, nullptr, 2, 0, ""},
    {0x07, nullptr, 2, 0, ""},
};

TEST(HIDReportItems, LookupsAndValueTexts) {
    for (const ItemCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.prefix << " " << c.value);
        HIDItemInfo info;
        // A failed lookup still has to fill in the length and a row that gives empty text, as both
        // are checked below for unlisted prefixes too.
        EXPECT_EQ(hidLookupItem(uint8_t(c.prefix), &info), c.name != nullptr);
        EXPECT_EQ(info.length, c.length);
        if (c.name) {
            EXPECT_STREQ(info.name, c.name);
        }
        EXPECT_EQ(hidItemValueText(info.row, c.value), c.text);
    }
}

TEST(HIDReportItems, RowsOutsideTheTableGiveNoText) {
    // One row below the table and one far above it: both ends of the range check have to hold
    // before the table is indexed.
    EXPECT_EQ(hidItemValueText(-1, 1), "");
    EXPECT_EQ(hidItemValueText(100000, 1), "");
}

} // namespace
