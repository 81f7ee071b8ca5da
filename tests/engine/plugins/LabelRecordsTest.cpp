// The operand records made from crafted label tables sent as the host sends
// them (SetMsgInfo type 8, the table's address).
#include "engine/plugins/LabelRecords.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using vqplugin::LabelRecord;

namespace {

// Builds channel label tables in memory, sends their address to the plug-in message store and
// checks the records buildLabelRecords derives from them. labelTable expands short crafted rows
// into a full table, sendTable publishes it, and recordsOf turns the output into values that can
// be compared and printed. The store is shared by the tests, so they keep the table alive until
// the records are built and reset the store at their end.
struct CraftedLabelRow {
    int32_t kind;
    int32_t channel;
    const char* name;
    uint32_t flags;
};

// Value form of a LabelRecord: the fixed channel list becomes a vector cut off before its 0xFF
// mark.
struct ExpectedRecord {
    std::string name;
    int32_t kind;
    std::vector<int> channels;
};

// Rows beyond the table's capacity are dropped. The memset leaves kind 0 in the rows after the
// crafted ones, and those give no record.
std::unique_ptr<ChannelLabelTable> labelTable(const std::vector<CraftedLabelRow>& rows) {
    std::unique_ptr<ChannelLabelTable> t(new ChannelLabelTable);
    memset(t.get(), 0, sizeof *t);
    for (size_t i = 0; i < rows.size() && i < VQ_CHANNEL_LABEL_ROWS; ++i) {
        ChannelLabelRow& r = t->rows[i];
        r.kind = rows[i].kind;
        r.channel = rows[i].channel;
        r.flags = rows[i].flags;
        if (rows[i].name)
            strncpy(r.name, rows[i].name, sizeof r.name); // a 32-byte name keeps no NUL
    }
    return t;
}

// The message carries a pointer to a 64-bit value that holds the table's address. That value is a
// local, so it has to be read during the call.
void sendTable(const ChannelLabelTable* t) {
    const uint64_t address = uint64_t(uintptr_t(t));
    vqplugin::setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &address);
}

std::vector<ExpectedRecord> recordsOf(const LabelRecord* out, int n) {
    std::vector<ExpectedRecord> r;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(out[i].size, 128u);
        // Building the string needs a NUL inside the record's name, which is why a 32-character
        // label is expected back as 31 characters.
        ExpectedRecord s{out[i].name, out[i].kind, {}};
        for (int k = 0; k < vqplugin::labelChannelCount(out[i]); ++k)
            s.channels.push_back(out[i].channels[k]);
        // The list always ends with its mark.
        EXPECT_EQ(out[i].channels[s.channels.size()], 0xFF);
        r.push_back(s);
    }
    return r;
}

// Found through argument-dependent lookup when EXPECT_EQ compares two vectors of records, so it
// belongs in the type's own namespace.
bool operator==(const ExpectedRecord& a, const ExpectedRecord& b) {
    return a.name == b.name && a.kind == b.kind && a.channels == b.channels;
}
// Makes a failed comparison readable, for example "DATA/1: 8 9 10".
std::ostream& operator<<(std::ostream& os, const ExpectedRecord& s) {
    os << s.name << "/" << s.kind << ":";
    for (int c : s.channels)
        os << " " << c;
    return os;
}

// The name goes on the first row alone. With first 0 and count 100, channel 0 opens the bus, 1 to
// 98 are middle rows and 99 closes it; a count of 1 gives just an opening row, because i == 0 is
// tested first.
std::vector<CraftedLabelRow> busRows(const char* name, int first, int count) {
    std::vector<CraftedLabelRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i == 0           ? VQ_LABEL_BUS_FIRST
                        : i == count - 1 ? VQ_LABEL_BUS_LAST
                                         : VQ_LABEL_BUS_MIDDLE,
                        first + i, i == 0 ? name : nullptr, 0});
    return rows;
}

TEST(LabelRecords, CraftedTablesGiveTheseRecords) {
    const std::string longName(32, 'N');
    // The list starts at byte 40 of a 128-byte record, leaving 88 bytes: 87 channels and the end
    // mark.
    std::vector<int> first87;
    for (int i = 0; i < 87; ++i)
        first87.push_back(i);
    std::vector<CraftedLabelRow> longBus = busRows("WIDE", 0, 100);
    // Shows that the channels that did not fit are skipped and the label after the long bus still
    // gets its own record.
    longBus.push_back({VQ_LABEL_SINGLE, 5, "AFTER", 0});
    const struct {
        const char* name;
        std::vector<CraftedLabelRow> rows;
        bool includeFlagged;
        std::vector<ExpectedRecord> want;
    } cases[] = {
        {"single, bus, single",
         {{1, 3, "CLK", 0}, {2, 8, "DATA", 0}, {3, 9, nullptr, 0}, {9999, 10, nullptr, 0}, {1, 0, "CS", 0}},
         false,
         {{"CLK", 0, {3}}, {"DATA", 1, {8, 9, 10}}, {"CS", 0, {0}}}},
        {"flagged rows left out",
         {{1, 3, "CLK", 2}, {2, 8, "DATA", 0}, {3, 9, nullptr, 2}, {9999, 10, nullptr, 0}, {1, 0, "CS", 1}},
         false,
         {{"DATA", 1, {8, 10}}, {"CS", 0, {0}}}},
        {"flagged rows kept",
         {{1, 3, "CLK", 2}, {2, 8, "DATA", 0}, {3, 9, nullptr, 2}, {9999, 10, nullptr, 0}},
         true,
         {{"CLK", 0, {3}}, {"DATA", 1, {8, 9, 10}}}},
        // A bus of one channel has no last row: the next label closes it.
        {"one-channel bus",
         {{2, 4, "B1", 0}, {1, 6, "S", 0}, {2, 7, "B2", 0}},
         false,
         {{"B1", 1, {4}}, {"S", 0, {6}}, {"B2", 1, {7}}}},
        {"rows of a bus without its first",
         {{3, 4, nullptr, 0}, {9999, 5, nullptr, 0}, {1, 1, "S", 0}},
         false,
         {{"S", 0, {1}}}},
        {"channels outside the state",
         {{1, 128, "HIGH", 0}, {2, -1, "BUS", 0}, {9999, 127, nullptr, 0}},
         false,
         {{"HIGH", 0, {}}, {"BUS", 1, {127}}}},
        {"a name without its NUL", {{1, 2, longName.c_str(), 0}}, false, {{std::string(31, 'N'), 0, {2}}}},
        {"a bus longer than the list", longBus, false, {{"WIDE", 1, first87}, {"AFTER", 0, {5}}}},
        {"an unknown kind", {{7, 1, "X", 0}, {1, 2, "Y", 0}}, false, {{"Y", 0, {2}}}},
        {"empty table", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ChannelLabelTable> t = labelTable(c.rows);
        sendTable(t.get());
        LabelRecord out[vqplugin::kMaxLabelRecords];
        // A nonzero fill exposes fields the builder fails to write; zeroed memory could pass by
        // luck.
        memset(out, 0xEE, sizeof out);
        const int n = vqplugin::buildLabelRecords(out, vqplugin::kMaxLabelRecords, c.includeFlagged);
        EXPECT_EQ(recordsOf(out, n), c.want);
    }
    // The last table was freed with its loop pass, so its address must not stay in the store for a
    // later test.
    vqplugin::resetMsgStore();
}

// A table of 256 rows and no end row: every row read, none past the table;
// fewer places keep the first records.
TEST(LabelRecords, FullTableAndSmallOutput) {
    std::vector<CraftedLabelRow> rows;
    for (int i = 0; i < VQ_CHANNEL_LABEL_ROWS; ++i)
        rows.push_back({VQ_LABEL_SINGLE, i & 127, "S", 0});
    const std::unique_ptr<ChannelLabelTable> t = labelTable(rows);
    sendTable(t.get());
    std::vector<LabelRecord> out(vqplugin::kMaxLabelRecords);
    EXPECT_EQ(vqplugin::buildLabelRecords(out.data(), int(out.size()), false), 256);
    EXPECT_EQ(out[255].channels[0], 127);
    LabelRecord three[3];
    EXPECT_EQ(vqplugin::buildLabelRecords(three, 3, false), 3);
    // A null output gives 0 records even when places are claimed and a table is present.
    EXPECT_EQ(vqplugin::buildLabelRecords(nullptr, 3, false), 0);
    // No table sent, or a null one.
    vqplugin::resetMsgStore();
    EXPECT_EQ(vqplugin::buildLabelRecords(three, 3, false), 0);
    sendTable(nullptr);
    EXPECT_EQ(vqplugin::buildLabelRecords(three, 3, false), 0);
    vqplugin::resetMsgStore();
}

// The record's bytes as the math plug-in's files store them.
TEST(LabelRecords, RecordBytes) {
    // Channels 2 then 1, in descending order: the record keeps the order of the rows and does not
    // sort them.
    const std::unique_ptr<ChannelLabelTable> t =
        labelTable({{VQ_LABEL_BUS_FIRST, 2, "AB", 0}, {VQ_LABEL_BUS_LAST, 1, nullptr, 0}});
    sendTable(t.get());
    // Left uninitialised on purpose of the compare below: the builder has to set all 128 bytes,
    // including the zeros after the name and after the end mark.
    LabelRecord r;
    ASSERT_EQ(vqplugin::buildLabelRecords(&r, 1, false), 1);
    uint8_t want[128] = {};
    want[0] = 128;
    want[4] = 'A';
    want[5] = 'B';
    // The name fills bytes 4 to 35, so the kind follows at 36 and the channel list at 40.
    want[36] = 1;
    want[40] = 2;
    want[41] = 1;
    want[42] = 0xFF;
    EXPECT_EQ(memcmp(&r, want, sizeof want), 0);
    vqplugin::resetMsgStore();
}

} // namespace
