// The MCTP value-name lookups and the field table's rows by key.
#include "plugins/mctp/MctpValueNames.h"
#include "plugins/mctp/mctpFieldTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace mctp;

namespace {

std::string text(const char* t) {
    return t ? t : "<none>";
}

TEST(MctpValueNames, LookupsAndFallbacks) {
    const struct {
        const char* name;
        std::string got, want;
    } cases[] = {
        {"message type long name", text(valueLongName(0x7E, kMessageTypes)), "Vendor Defined - PCI"},
        {"low byte only", text(valueShortName(0x1205, kMessageTypes)), "SPDM"},
        {"completion 6 has no entry", text(valueShortName(6, kControlCompletions)), "<none>"},
        {"direct index", text(valueAtIndex(kControlCommands, 0x14)->shortName), "QuerySupportedInterfaces"},
        {"direct index past the end", valueAtIndex(kControlCompletions, 6) ? "entry" : "<none>", "<none>"},
        {"null table", text(valueLongName(1, nullptr)), "<none>"},
        {"response bit finds the command", text(valueLongNameWithResponseBit(0x82, kControlCommands)),
         "Get Endpoint ID"},
        {"0x7F never by the response rule", text(valueLongNameWithResponseBit(0x7F, kMessageTypes)),
         "<none>"},
        {"0xFF finds 0x7F", text(valueLongNameWithResponseBit(0xFF, kMessageTypes)), "Vendor Defined - IANA"},
        {"NVMe-MI status 0x2B", text(valueFallbackText(kNvmeMiStatus, 0x2B)), "Reserved"},
        {"NVMe-MI status 0xE0", text(valueFallbackText(kNvmeMiStatus, 0xE0)), "Vendor Specific"},
        {"NVMe-MI status 0x08", text(valueFallbackText(kNvmeMiStatus, 0x08)), "Reserved"},
        {"NVMe-MI status 0x20", text(valueFallbackText(kNvmeMiStatus, 0x20)), "<none>"},
        {"NC-SI AEN 0x75", text(valueFallbackText(kNcsiAenTypes, 0x75)), "Transport-specific AEN"},
        {"NC-SI AEN 0x80", text(valueFallbackText(kNcsiAenTypes, 0x80)), "OEM AEN"},
        {"other table", text(valueFallbackText(kMessageTypes, 0x55)), "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(MctpFieldTable, RowsByKeyAndSelector) {
    const MctpFieldRow* seq = findFieldRow(0x47);
    ASSERT_NE(seq, nullptr);
    EXPECT_STREQ(seq->name, "Sequence Number");
    EXPECT_EQ(seq->offset, 3);
    EXPECT_EQ(seq->high, 5u);
    EXPECT_EQ(seq->low, 4u);
    const MctpFieldRow* pa = findFieldRow(0xA0A65); // Get Routing Table Entries: Physical Address
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->selector, 0x0A81);
    EXPECT_EQ(pa->offset, 16);
    const MctpFieldRow* iana = findFieldRow(0x58665); // IANA form, last enterprise-number byte
    ASSERT_NE(iana, nullptr);
    EXPECT_STREQ(iana->name, "IANA Enterprise Number");
    EXPECT_EQ(iana->offset, 13);
    EXPECT_EQ(findFieldRow(0x12345678), nullptr);
    // Every control row lies inside its message and names itself.
    for (const MctpFieldRow& r : mctpFieldTable()) {
        EXPECT_NE(r.name, nullptr);
        EXPECT_LE(r.low, r.high) << std::hex << r.key;
        EXPECT_LE(r.high, 7u) << std::hex << r.key;
    }
}

// The binding and transport rows come from the field table the PA module's
// byte diagram reads too: each as the plug-in's own rows gave it.
TEST(MctpFieldTable, TransportRowsAsBefore) {
    struct Old {
        uint32_t key;
        int32_t offset;
        const char* name;
        uint32_t high, low;
    } const old[] = {{0x58, -3, "Command Code", 7, 0},
                     {0x59, -2, "Byte Count", 7, 0},
                     {0x5A, -1, "Source Slave Address", 7, 0},
                     {0x41, 0, "Reserved", 7, 4},
                     {0x42, 0, "Header Version", 3, 0},
                     {0x43, 1, "Destination EID", 7, 0},
                     {0x44, 2, "Source EID", 7, 0},
                     {0x45, 3, "SOM", 7, 7},
                     {0x46, 3, "EOM", 6, 6},
                     {0x47, 3, "Sequence Number", 5, 4},
                     {0x48, 3, "Tag Owner", 3, 3},
                     {0x49, 3, "Message Tag", 2, 0},
                     {0x4A, 4, "IC", 7, 7},
                     {0x4B, 4, "Message Type", 6, 0},
                     {0x4C, 5, "Data", 7, 0},
                     {0x4D, -4, "PEC", 7, 0}};
    const std::vector<MctpFieldRow>& rows = mctpFieldTable();
    ASSERT_GE(rows.size(), sizeof old / sizeof old[0]);
    for (size_t i = 0; i < sizeof old / sizeof old[0]; ++i) {
        const MctpFieldRow& r = rows[i];
        SCOPED_TRACE(old[i].name);
        EXPECT_EQ(r.key, old[i].key);
        EXPECT_EQ(r.offset, old[i].offset);
        EXPECT_STREQ(r.name, old[i].name);
        EXPECT_EQ(r.high, old[i].high);
        EXPECT_EQ(r.low, old[i].low);
        EXPECT_EQ(r.selector, kSelectorTransport);
        EXPECT_EQ(r.table, old[i].key == 0x4B ? kMessageTypes : nullptr);
        EXPECT_EQ(r.rest, 0u);
        EXPECT_EQ(r.length, 0);
    }
}

} // namespace
