// The USB 1.1 statistics tree after a decoded packet sequence.
#include "USB11WordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

#include <gtest/gtest.h>

#include <QMutexLocker>
#include <QString>

using namespace usbtest;

namespace {

// A std::vector compares with the expected list directly, and gtest prints its elements when they
// differ.
std::vector<int> recordsOf(const PTC_STAT& s) {
    std::vector<int> v;
    for (int i = 0; i < s.records.size(); ++i)
        v.push_back(s.records.at(i));
    return v;
}

QString captionOf(const PTC_STAT& s) {
    return QString::fromLatin1(s.caption);
}

// One tree node's figures: the packets counted, their bytes, and the record numbers filed under
// it, in order and with repeats.
struct Expected {
    int count;
    int bytes;
    std::vector<int> records;
};

// Records: 0 SOF, 1 SOF, 2 SETUP, 3 DATA0 (8 data bytes), 4 ACK, 5 invalid PID 0x12.
const Words kSequence = packet({0xA5, 0xFF, 0x47}) + packet({0xA5, 0x00, 0x10}) + packet({0x2D, 0x00, 0x10}) +
                        packet({0xC3, 0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00, 0xE0, 0xF4}) +
                        packet({0xD2}) + packet({0x12, 0x34});

TEST(USB11Stat, TreeAfterADecodedSequence) {
    PAProtocolInstance instance;
    createUSB11(instance);
    PARecordList list;
    decodeInto(instance, kSequence, list);
    // One record per packet, the invalid PID included. The record numbers expected below depend on
    // this.
    ASSERT_EQ(6u, list.size());

    auto* stat = static_cast<cUSB11Stat*>(instance.stat);
    // The tree is used by reference and not copied, so the lock stays held until the checks are
    // done.
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& tree = *stat->currentTree();
    // The root and one item per distinct PID: six packets give five items, as the two SOF packets
    // share one.
    ASSERT_EQ(6, tree.size());
    EXPECT_EQ(1, tree[0].id);
    EXPECT_EQ(QString("USB1.1"), captionOf(tree[0]));
    // The list is flat. The PID items stand behind the root as its neighbours, so the root has a
    // subCount of 5 but a null children pointer, and -1 in place of its own totals.
    EXPECT_EQ(5, tree[0].subCount);
    EXPECT_EQ(-1, tree[0].count);
    EXPECT_EQ(-1, tree[0].bytes);
    EXPECT_EQ(nullptr, tree[0].children);
    // The final call cleared the record count.
    EXPECT_EQ(0, stat->statRecordNumber);

    const char* childCaptions[] = {"Frame", "FrameNumber", "Address", "Endpoint", "CRC5", "Data", "CRC16"};
    // Frame and FrameNumber share id 13, so position and caption are needed to tell the two apart.
    const int childIds[] = {13, 13, 14, 15, 16, 17, 18};
    const Expected none{0, 0, {}};
    // Items stand in the order in which their PIDs first appeared. The byte totals leave out the
    // PID byte: two SOF packets give 2 x 2 = 4, and DATA0 gives 10, split into 8 under Data and 2
    // under CRC16. Fields such as Address count packets but add no bytes. The invalid packet
    // counts on its item and in none of the seven children.
    struct Item {
        int pid;
        const char* caption;
        Expected self;
        std::vector<Expected> children; // seven
    } items[] = {
        // The first packet of the capture files its item under record 1.
        {0xA5,
         "SOF(Token)",
         {2, 4, {1, 1}},
         {{2, 4, {0, 1}}, {2, 0, {0, 1}}, none, none, {2, 0, {0, 1}}, none, none}},
        {0x2D,
         "SETUP(Token)",
         {1, 2, {2}},
         {{1, 2, {2}}, none, {1, 0, {2}}, {1, 0, {2}}, {1, 0, {2}}, none, none}},
        {0xC3, "DATA0(Data)", {1, 10, {3}}, {{1, 10, {3}}, none, none, none, none, {1, 8, {3}}, {1, 2, {3}}}},
        {0xD2, "ACK(Handshake)", {1, 0, {4}}, {{1, 0, {4}}, none, none, none, none, none, none}},
        {0x12, "Invalid PID:12", {1, 1, {5}}, {none, none, none, none, none, none, none}},
    };
    for (int i = 0; i < 5; ++i) {
        const Item& e = items[i];
        // Index 0 is the root, so item i stands at i + 1.
        const PTC_STAT& s = tree[i + 1];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(2, s.id);
        // The key is the whole PID byte as received, which also gives an invalid PID its own item.
        EXPECT_EQ(e.pid, s.key);
        EXPECT_EQ(QString(e.caption), captionOf(s));
        EXPECT_EQ(e.self.count, s.count);
        EXPECT_EQ(e.self.bytes, s.bytes);
        EXPECT_EQ(e.self.records, recordsOf(s));
        // Stops here on a null pointer, since the next line dereferences it.
        ASSERT_TRUE(s.children);
        ASSERT_EQ(7, s.children->size());
        for (int k = 0; k < 7; ++k) {
            const PTC_STAT& c = s.children->at(k);
            SCOPED_TRACE(childCaptions[k]);
            EXPECT_EQ(childIds[k], c.id);
            EXPECT_EQ(QString(childCaptions[k]), captionOf(c));
            EXPECT_EQ(e.children[size_t(k)].count, c.count);
            EXPECT_EQ(e.children[size_t(k)].bytes, c.bytes);
            EXPECT_EQ(e.children[size_t(k)].records, recordsOf(c));
        }
    }
}

TEST(USB11Stat, ResetStartsAgainAndAnEmptiedTreeGrowsItsRoot) {
    PAProtocolInstance instance;
    createUSB11(instance);
    PARecordList list;
    decodeInto(instance, kSequence, list);
    auto* stat = static_cast<cUSB11Stat*>(instance.stat);

    // A rebuild drops the PID items but keeps the root with its subCount back at 0.
    stat->rebuild();
    {
        // The inner block limits the lock, which is released before the next decode changes the
        // same tree.
        QMutexLocker lock(stat->mutex());
        ASSERT_EQ(1, stat->currentTree()->size());
        EXPECT_EQ(0, stat->currentTree()->at(0).subCount);
        EXPECT_EQ(0, stat->pidItemCount());
        // A window reset empties the tree: the next packet puts the root back.
        freeStatItemList(stat->currentTree());
    }
    PARecordList again;
    decodeInto(instance, packet({0xD2}), again);
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& tree = *stat->currentTree();
    // The root has returned ahead of the ACK item, so the tree has its usual shape although it was
    // completely empty before.
    ASSERT_EQ(2, tree.size());
    EXPECT_EQ(QString("USB1.1"), captionOf(tree[0]));
    EXPECT_EQ(1, tree[0].subCount);
    EXPECT_EQ(1, tree[1].count);
    // Record numbers start at 0 again with the new list. The check uses the Frame child because
    // the first packet's own item is filed under 1.
    EXPECT_EQ(std::vector<int>{0}, recordsOf(tree[1].children->at(0)));
}

// After a reset each PID finds its own item again, though the items now
// stand where other PIDs stood before.
TEST(USB11Stat, PidsFindTheirItemsAfterTheTreeIsRebuiltInAnotherOrder) {
    PAProtocolInstance instance;
    createUSB11(instance);
    PARecordList list;
    decodeInto(instance, kSequence, list);
    auto* stat = static_cast<cUSB11Stat*>(instance.stat);
    // Before this reset SOF stood at index 1 and ACK at 4. In the next sequence ACK comes first
    // and takes index 1, so a position remembered from the old tree would lead to the wrong item.
    stat->rebuild();
    PARecordList again;
    decodeInto(instance, packet({0xD2}) + packet({0xA5, 0xFF, 0x47}) + packet({0xD2}) + packet({0x12, 0x34}),
               again);
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& tree = *stat->currentTree();
    // Four packets with three distinct PIDs: the second ACK must join the item at index 1 and not
    // open a new one, even with SOF in between.
    ASSERT_EQ(4, tree.size());
    const int keys[] = {0xD2, 0xA5, 0x12};
    const int counts[] = {2, 1, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(keys[k], tree[k + 1].key) << k;
        EXPECT_EQ(counts[k], tree[k + 1].count) << k;
    }
    EXPECT_EQ(3, tree[0].subCount);
}

} // namespace
