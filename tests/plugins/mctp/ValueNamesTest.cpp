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

} // namespace
