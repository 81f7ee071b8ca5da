// Report-descriptor item lookups and value texts: one line a prefix and value.
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ItemCase {
    int prefix;
    const char* name; // null: not in the table
    int length;
    uint32_t value;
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
    // The size from the prefix's low bits, the name from the tag's row.
    {0x0A, "USAGE", 3, 0x22, "Finger"},
    {0x2A, "USAGE_MAXIMUM", 3, 0xFF, "Vendor Usage"},
    {0x07, "USAGE_PAGE", 5, 0x0D, "Digitizers"},
    {0x83, "INPUT", 5, 0x02, "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol"},
    {0xB3, "FEATURE", 5, 0x00, "Dat,Ary,Abs,NWrap,Lin,Prf,NNull,NVol"},
    // A tag the table lacks: no name, its size still from the prefix.
    {0xF0, nullptr, 1, 0, ""},
    {0x00, nullptr, 1, 0, ""},
    {0xF1, nullptr, 2, 0, ""},
    {0xD2, nullptr, 3, 0, ""},
    {0xF3, nullptr, 5, 0, ""},
};

TEST(HIDReportItems, LookupsAndValueTexts) {
    for (const ItemCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.prefix << " " << c.value);
        HIDItemInfo info;
        EXPECT_EQ(hidLookupItem(uint8_t(c.prefix), &info), c.name != nullptr);
        EXPECT_EQ(info.length, c.length);
        if (c.name) {
            EXPECT_STREQ(info.name, c.name);
        }
        EXPECT_EQ(hidItemValueText(info.row, c.value), c.text);
    }
}

TEST(HIDReportItems, RowsOutsideTheTableGiveNoText) {
    EXPECT_EQ(hidItemValueText(-1, 1), "");
    EXPECT_EQ(hidItemValueText(100000, 1), "");
}

// Usages are named on their own page: the table is the Digitizers page's,
// a vendor page's usages are "Vendor Usage", other pages show hex.
TEST(HIDReportItems, UsageNamesFollowTheirPage) {
    const struct {
        uint32_t page, usage;
        const char* name; // null: none
    } cases[] = {
        {0x0D, 0x30, "Tip Pressure"}, {0x00, 0x30, "Tip Pressure"}, {0x0D, 0x99, "Vendor Usage"},
        {0x01, 0x30, nullptr},        {0x07, 0x04, nullptr},        {0xFF00, 0x01, "Vendor Usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.page << ":" << c.usage);
        const char* name = hidUsageName(c.usage, c.page);
        EXPECT_STREQ(name ? name : "(none)", c.name ? c.name : "(none)");
    }
}

// A descriptor read byte by byte: short items of 0, 1, 2 and 4 data bytes,
// a long item skipped whole, the page kept over PUSH and POP.
TEST(HIDReportItems, TheReaderTakesEachItemsOwnSize) {
    const uint8_t bytes[] = {0x05, 0x0D, 0x2A, 0xFF, 0x00, 0xA4, 0x07, 0x01, 0x00, 0x00, 0x00, 0xFE, 0x03,
                             0xF1, 0x09, 0x09, 0x09, 0xB4, 0x0B, 0x30, 0x00, 0x01, 0x00, 0x09, 0x30, 0xC0};
    HIDItemReader reader;
    std::vector<std::string> items;
    for (uint8_t b : bytes)
        if (reader.feed(b)) {
            const HIDItemReader::Item& i = reader.item();
            char head[64];
            std::snprintf(head, sizeof head, "%02X/%d/%X%s ", i.prefix, i.dataBytes, i.value,
                          i.longItem ? "/long" : "");
            items.push_back(head + std::string(i.info.name ? i.info.name : "?") + "(" + i.text + ")");
        }
    const std::vector<std::string> want = {
        "05/1/D USAGE_PAGE(Digitizers)",
        "2A/2/FF USAGE_MAXIMUM(Vendor Usage)",
        "A4/0/0 PUSH()",
        "07/4/1 USAGE_PAGE(Generic Desktop)",
        "FE/3/F1/long ?()",
        "B4/0/0 POP()",
        "0B/4/10030 USAGE()",
        "09/1/30 USAGE(Tip Pressure)",
        "C0/0/0 END_COLLECTION()",
    };
    EXPECT_EQ(items, want);
}

} // namespace
