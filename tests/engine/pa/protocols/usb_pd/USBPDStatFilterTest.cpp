// USB Power Delivery statistics list and record filter over decoded
// messages: counts per message code with their payload, the SOP* and
// message-type rules with continuation rows, and the blob's round trip.
#include "USBPDWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include <QMutexLocker>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace usbpdtest;

namespace {

// Turns an item and everything nested in it into one string, so a whole tree can be compared as
// text. The order is id/subCount, caption, #key, n=count, b=bytes, the record rows in brackets,
// and each child in braces.
std::string describeItem(const PTC_STAT& s) {
    std::string out = std::to_string(s.id) + "/" + std::to_string(s.subCount) + " " + s.caption + " #" +
                      std::to_string(s.key) + " n=" + std::to_string(s.count) +
                      " b=" + std::to_string(s.bytes) + " [";
    for (int r : s.records)
        out += std::to_string(r) + ",";
    out += "]";
    // An item without children may have a null list here.
    if (s.children)
        for (const PTC_STAT& c : *s.children)
            out += " {" + describeItem(c) + "}";
    return out;
}

// Gives one string for each top-level item; the root and the message types are neighbours in that
// list, despite what subCount suggests. The tree is read under its mutex and the strings are
// copies, so they stay valid after the unlock. Callers release their own lock first.
std::vector<std::string> describeTree(PAProtocolInstance& instance) {
    auto* stat = static_cast<cUSB_PDStat*>(instance.stat);
    QMutexLocker lock(stat->mutex());
    std::vector<std::string> out;
    for (const PTC_STAT& s : *stat->currentTree())
        out.push_back(describeItem(s));
    return out;
}

// Source_Capabilities with three PDOs (rows 0-2), a Request (3), a
// Source_Capabilities with two PDOs to SOP' (4-5), another Request (6).
Words capture() {
    // The first argument picks the ordered set, 0 for SOP and 1 for SOP'. In the header the top
    // digit is the object count and the low five bits are the type: 0x31A1 has three objects of
    // type 1, 0x1282 one of type 2.
    return wordsOf({{message(0, 0x31A1, {0x0801912C, 0x0002D12C, 0xC8DC213C}, 0)},
                    {message(0, 0x1282, {0x2304B12C}, 0)},
                    {message(1, 0x21A1, {0x0801912C, 0xC8DC213C}, 0)},
                    {message(0, 0x1482, {0x3304B12C}, 0)}});
}

} // namespace

TEST(USBPDStat, MessageItemsAndTheirData) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    // subCount is the number of items nested under an item: every message
    // type hangs under the root, none under another.
    auto root = [](int types) { return "1/" + std::to_string(types) + " USB PD #0 n=-1 b=-1 []"; };
    // A new instance already has its root, with no message types under it.
    EXPECT_EQ(std::vector<std::string>{root(0)}, describeTree(instance));

    PARecordList list;
    decodeInto(instance, capture(), list);
    ASSERT_EQ(7u, list.size());
    // n counts messages and b their payload: five source PDOs make 5 × 4 = 20 bytes, two requests
    // 8. A message item lists its first rows, and its Data item lists a row for every object,
    // which is why 1 appears twice: row 0 filed as 1, then the real row 1.
    const std::vector<std::string> expected = {
        root(2),
        // Row 0 is filed as 1.
        "2/0 Source_Capabilities #49 n=2 b=-1 [1,4,] {3/0 Data #0 n=2 b=20 [1,1,2,4,5,]}",
        "2/0 Request #50 n=2 b=-1 [3,6,] {3/0 Data #0 n=2 b=8 [3,6,]}",
    };
    EXPECT_EQ(expected, describeTree(instance));

    // An extended payload counts once with its byte count; a tree emptied
    // by the window gets its root back first.
    auto* stat = static_cast<cUSB_PDStat*>(instance.stat);
    {
        QMutexLocker lock(stat->mutex());
        // Empties the tree under the lock. The block ends before describeTree(), which takes the
        // same mutex.
        freeStatItemList(stat->currentTree());
        // The row under which the two calls below file their counts; it comes back as [9,] in both
        // items.
        stat->statRecordNumber = 9;
        stat->countMessage(81);
        stat->countPayload(26, true);
    }
    const std::vector<std::string> tree = describeTree(instance);
    ASSERT_EQ(2u, tree.size());
    EXPECT_EQ(root(1), tree[0]);
    EXPECT_NE(std::string::npos, tree[1].find("#81 n=1 b=-1 [9,] {3/0 Data #0 n=1 b=26 [9,]}")) << tree[1];

    // Resetting the instance leaves the bare root and also zeroes the type count and the row
    // number.
    protocolResetInstance(&instance);
    EXPECT_EQ(std::vector<std::string>{root(0)}, describeTree(instance));
    EXPECT_EQ(0, stat->messageTypeCount);
    EXPECT_EQ(0, stat->statRecordNumber);
}

TEST(USBPDFilter, SopAndMessageTypeRules) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    PARecordList list;
    decodeInto(instance, capture(), list);
    ASSERT_EQ(7u, list.size());
    auto* filter = static_cast<cUSB_PDFilter*>(instance.filter);

    // kept has one letter per row of capture(), k where matchRecord() is true. Rows that a rule
    // names come out as h: choosing Request (rows 3 and 6) gives kkkhkkh. The message rule also
    // covers continuation rows, the SOP rule just the first row of a message. Codes are matched by
    // value, so 50 works in slot 5 as well.
    struct Case {
        const char* name;
        std::function<void(USBPDFilterBlob&)> set;
        const char* kept;
    };
    const Case cases[] = {
        {"enabled, both rules off", [](USBPDFilterBlob&) {}, "kkkkkkk"},
        {"Request rows", [](USBPDFilterBlob& f) { f.messageRule = 1, f.messageCodes[5] = 50; }, "kkkhkkh"},
        {"Source_Capabilities with its continuation rows",
         [](USBPDFilterBlob& f) { f.messageRule = 1, f.messageCodes[0] = 49; }, "hhhkhhk"},
        {"codes without the rule", [](USBPDFilterBlob& f) { f.messageCodes[0] = 49; }, "kkkkkkk"},
        {"SOP' rows, not their continuation rows",
         [](USBPDFilterBlob& f) { f.sopRule = 1, f.sopKinds[1] = 1; }, "kkkkhkk"},
        {"SOP rows", [](USBPDFilterBlob& f) { f.sopRule = 1, f.sopKinds[0] = 0; }, "hkkhkkh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null blob puts the defaults back, so no rule leaks from one case into the next.
        ASSERT_TRUE(instance.setFilterBlob(nullptr, 0));
        USBPDFilterBlob& f = filter->blob();
        // The defaults leave zeros in the slots, and 0 would name plain SOP, so both arrays are
        // emptied to -1 before the case sets its own.
        for (qint32& slot : f.messageCodes)
            slot = -1;
        for (qint32& slot : f.sopKinds)
            slot = -1;
        f.header.enable = 1;
        c.set(f);
        std::string got;
        for (int i = 0; i < int(list.size()); ++i)
            got += instance.matchRecord(i, 0) ? 'k' : 'h';
        // Compared as one string, so a failure shows the verdict on every row at once.
        EXPECT_EQ(std::string(c.kept), got);
        // The hide worker's walk over the list judges the same.
        ASSERT_TRUE(filter->canMatchListed(&list, 0));
        std::string listed;
        for (quint64 i = 0; i < list.size(); ++i)
            listed += filter->matchListedRow(*list.at(i), i, 0) ? 'k' : 'h';
        EXPECT_EQ(std::string(c.kept), listed);
    }
    // The listed walk is accepted for the list the instance decoded into, not for an unrelated
    // one.
    PARecordList other;
    EXPECT_FALSE(filter->canMatchListed(&other, 0));
}

TEST(USBPDFilter, SopKindNeedsTheWholeName) {
    // The name has to end at a space or at the end of the text: "SOP''" is kind 2 and "SOPX" is
    // none. The longer name wins, so "SOP'_Debug" is 3, not 1. Continuation rows start with spaces
    // and give -1, in line with the SOP rule passing over them.
    const std::pair<const char*, int> rows[] = {
        {"SOP H:1282", 0},    {"SOP' H:1282", 1}, {"SOP''", 2},          {"SOP'_Debug H:0", 3},
        {"SOP''_Debug x", 4}, {"Hard Reset", 5},  {"Cable Reset", 6},    {"SOPX", -1},
        {"     D[1]:00", -1}, {"", -1},           {"*** Data Lost", -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.second, usbPdSopKindOf(r.first, int(std::strlen(r.first)))) << r.first;
}

TEST(USBPDFilter, BlobRoundTripAndRefusal) {
    PAProtocolInstance instance;
    createUSBPD(instance);
    auto* filter = static_cast<cUSB_PDFilter*>(instance.filter);
    // The layout is a 40-byte header, 64 codes of 4 bytes up to 296, the message rule, 8 SOP kinds
    // from 300 to 332, and the SOP rule. The first two bytes, 50 01, read low byte first as 0x150
    // = 336, the size of the blob.
    QByteArray reset(336, '\0');
    reset[0] = char(0x50);
    reset[1] = 1;
    QByteArray blob(336, '\0');
    ASSERT_EQ(336, instance.getFilterBlob(blob.data(), blob.size(), 0));
    EXPECT_EQ(reset, blob);

    filter->blob().header.enable = 1;
    // The last slot of each array is used, so a wrong array length or offset would move the bytes
    // checked below.
    filter->blob().messageCodes[63] = 0x12345678;
    filter->blob().messageRule = 1;
    filter->blob().sopKinds[7] = 7;
    filter->blob().sopRule = 1;
    ASSERT_EQ(336, instance.getFilterBlob(blob.data(), blob.size(), 0));
    // Slot 63 starts at 40 + 252 = 292 and is stored low byte first: 0x78 at 292, 0x12 at 295.
    EXPECT_EQ(char(0x78), blob[40 + 63 * 4]);
    EXPECT_EQ(char(0x12), blob[40 + 63 * 4 + 3]);
    EXPECT_EQ(1, blob[296]);
    EXPECT_EQ(7, blob[300 + 28]);
    EXPECT_EQ(1, blob[332]);

    // A second instance, so the values can reach it through the blob's bytes and no other way.
    PAProtocolInstance other;
    createUSBPD(other);
    ASSERT_TRUE(other.setFilterBlob(blob.constData(), 0));
    QByteArray back(336, '\0');
    ASSERT_EQ(336, other.getFilterBlob(back.data(), back.size(), 0));
    EXPECT_EQ(blob, back);
    QByteArray wrong = reset;
    // Turns the leading value into 0x14C = 332, which no longer equals the size, and the blob is
    // refused.
    wrong[0] = char(0x4C);
    EXPECT_FALSE(other.setFilterBlob(wrong.constData(), 0));
    // A refused blob must leave the filter loaded before it untouched.
    ASSERT_EQ(336, other.getFilterBlob(back.data(), back.size(), 0));
    EXPECT_EQ(blob, back);
}
