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
    // The lookups run while this array is built, before the first comparison. A lookup by value
    // uses the low byte: 0x1205 is searched as 0x05. The response rule needs bit 7 set and clears
    // it, so 0x82 finds command 0x02 and 0xFF finds 0x7F, while 0x7F itself finds nothing although
    // the table has that entry. Fallback texts depend on the table as well as the value, so
    // kMessageTypes gives none for 0x55.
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
    // ASSERT, not EXPECT: the lines below dereference the row, so a missing key must end the test
    // here.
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
    // An unknown key gives null, not the nearest row.
    EXPECT_EQ(findFieldRow(0x12345678), nullptr);
    // Every control row lies inside its message and names itself.
    for (const MctpFieldRow& r : mctpFieldTable()) {
        EXPECT_NE(r.name, nullptr);
        // Together with the next check this keeps a row's bits within one byte, with high as the
        // upper bit. The Sequence Number row, bits 5 to 4, is two bits wide.
        EXPECT_LE(r.low, r.high) << std::hex << r.key;
        EXPECT_LE(r.high, 7u) << std::hex << r.key;
    }
}

// The binding and transport rows and the control and PLDM header rows come
// from the header fields the PA module's byte diagrams read too: each as the
// plug-in's own rows gave it, each group's rows one after the other.
TEST(MctpFieldTable, HeaderRowsAsBefore) {
    // One expected row. It has no length member because every row listed here must have length 0,
    // which is checked directly in the loop.
    struct Old {
        uint32_t key;
        int32_t offset;
        const char* name;
        int32_t selector;
        uint32_t high, low;
        const MctpValueName* table;
        uint32_t rest;
    };
    const int32_t t = kSelectorTransport;
    // The order within a group is part of the expectation. Rows with the same offset split one
    // byte: 0x60 to 0x63 cover bit 7, bit 6, bit 5 and bits 4 to 0 of offset 5. In the last two
    // groups only the closing data row has rest set to 1, while the transport Data row keeps 0.
    const std::vector<std::vector<Old>> groups = {
        {{0x58, -3, "Command Code", t, 7, 0, nullptr, 0},
         {0x59, -2, "Byte Count", t, 7, 0, nullptr, 0},
         {0x5A, -1, "Source Slave Address", t, 7, 0, nullptr, 0},
         {0x41, 0, "Reserved", t, 7, 4, nullptr, 0},
         {0x42, 0, "Header Version", t, 3, 0, nullptr, 0},
         {0x43, 1, "Destination EID", t, 7, 0, nullptr, 0},
         {0x44, 2, "Source EID", t, 7, 0, nullptr, 0},
         {0x45, 3, "SOM", t, 7, 7, nullptr, 0},
         {0x46, 3, "EOM", t, 6, 6, nullptr, 0},
         {0x47, 3, "Sequence Number", t, 5, 4, nullptr, 0},
         {0x48, 3, "Tag Owner", t, 3, 3, nullptr, 0},
         {0x49, 3, "Message Tag", t, 2, 0, nullptr, 0},
         {0x4A, 4, "IC", t, 7, 7, nullptr, 0},
         {0x4B, 4, "Message Type", t, 6, 0, kMessageTypes, 0},
         {0x4C, 5, "Data", t, 7, 0, nullptr, 0},
         {0x4D, -4, "PEC", t, 7, 0, nullptr, 0}},
        {{0x60, 5, "Request", 0, 7, 7, nullptr, 0},
         {0x61, 5, "Datagram", 0, 6, 6, nullptr, 0},
         {0x62, 5, "Reserved", 0, 5, 5, nullptr, 0},
         {0x63, 5, "Instance ID", 0, 4, 0, nullptr, 0},
         {0x64, 6, "Command Code", 0, 7, 0, kControlCommands, 0},
         {0x65, 7, "Completion Code", 0, 7, 0, kControlCompletions, 0},
         {0x66, 8, "Message Data", 0, 7, 0, nullptr, 1}},
        {{0x70, 5, "rq", 1, 7, 7, nullptr, 0},
         {0x71, 5, "D", 1, 6, 6, nullptr, 0},
         {0x72, 5, "rsvd", 1, 5, 5, nullptr, 0},
         {0x73, 5, "Instance ID", 1, 4, 0, nullptr, 0},
         {0x74, 6, "Header Version", 1, 7, 6, nullptr, 0},
         {0x75, 6, "PLDM Type", 1, 5, 0, kPldmTypes, 0},
         {0x76, 7, "Command Code", 1, 7, 0, kPldmCommands, 0},
         {0x77, 8, "Completion Code", 1, 7, 0, kPldmCompletions, 0},
         {0x78, 9, "Payload", 1, 7, 0, nullptr, 1}},
    };
    const std::vector<MctpFieldRow>& rows = mctpFieldTable();
    // Comparing addresses works because the lookup returns a pointer into the same vector that
    // mctpFieldTable() refers to.
    EXPECT_EQ(findFirstFieldRow(0x58), &rows[0]); // the table opens with the binding
    for (const std::vector<Old>& group : groups) {
        // Only the first key of a group is looked up. The others are reached by stepping from that
        // row, so a row inserted, moved or removed inside a group shows up as a key mismatch.
        const MctpFieldRow* first = findFirstFieldRow(group[0].key);
        ASSERT_NE(first, nullptr);
        for (size_t i = 0; i < group.size(); ++i) {
            const Old& o = group[i];
            SCOPED_TRACE(o.name);
            const MctpFieldRow& r = first[i];
            // Must come before the members are read, as stepping could run past the last row. A
            // negative distance turns into a huge size_t and fails as well.
            ASSERT_LT(size_t(&r - rows.data()), rows.size());
            EXPECT_EQ(r.key, o.key);
            EXPECT_EQ(r.offset, o.offset);
            EXPECT_STREQ(r.name, o.name);
            EXPECT_EQ(r.selector, o.selector);
            EXPECT_EQ(r.high, o.high);
            EXPECT_EQ(r.low, o.low);
            // Compares the pointers, so the row must refer to the very same name table, not to a
            // copy with equal entries.
            EXPECT_EQ(r.table, o.table);
            EXPECT_EQ(r.rest, o.rest);
            EXPECT_EQ(r.length, 0);
        }
    }
}

} // namespace
