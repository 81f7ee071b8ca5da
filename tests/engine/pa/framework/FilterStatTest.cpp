// Filter blob exchange and the statistics trees: deep copy, comparison and
// the snapshot the window reads.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct TestFilterBlob {
    PAFilterHeader header;
    qint32 address;
};

class cTestFilter : public cProtocolFilter {
public:
    explicit cTestFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &blob) {
        resetBlob(sizeof blob);
    }
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }
    TestFilterBlob blob;
};

class cNoBlobFilter : public cProtocolFilter {
public:
    cNoBlobFilter() : cProtocolFilter(nullptr, nullptr) {}
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }
};

class cTestStat : public cProtocolStat {
public:
    using cProtocolStat::cProtocolStat;
    void rebuild() override {}
    void finishCapture() override { clearCounters(); }
};

PTC_STAT item(qint16 id, int count, QList<PTC_STAT>* children = nullptr) {
    PTC_STAT s;
    s.id = id;
    s.count = count;
    s.children = children;
    return s;
}

} // namespace

TEST(ProtocolFilter, BlobExchange) {
    cTestFilter f(nullptr);
    EXPECT_EQ(int(sizeof(TestFilterBlob)), f.blob.header.size);
    EXPECT_FALSE(f.isEnabled());

    TestFilterBlob in = {{int(sizeof(TestFilterBlob)), 1}, 0x50};
    EXPECT_TRUE(f.setFilter(&in, 0));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(0x50, f.blob.address);

    TestFilterBlob other = {{int(sizeof(TestFilterBlob)) + 4, 0}, 0x60};
    EXPECT_FALSE(f.setFilter(&other, 0));
    EXPECT_FALSE(f.setFilter(nullptr, 0));
    EXPECT_EQ(0x50, f.blob.address);

    char out[32] = {};
    EXPECT_EQ(0, f.getBlob(out, int(sizeof(TestFilterBlob)) - 1));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(int(sizeof(TestFilterBlob)), f.getBlob(out, sizeof out));
    EXPECT_EQ(0, std::memcmp(out, &f.blob, sizeof(TestFilterBlob)));

    cNoBlobFilter none;
    EXPECT_FALSE(none.isEnabled());
    EXPECT_EQ(0, none.getBlob(out, sizeof out));
    none.resetBlob(8); // no blob: nothing happens
}

TEST(ProtocolStat, DeepCopyAndComparison) {
    QList<PTC_STAT> a;
    a.append(item(1, 3, new QList<PTC_STAT>{item(10, 1)}));
    a.append(item(2, 0));
    a[0].records = {4, 5, 6};
    a[0].setCaption("I2C Bus");

    QList<PTC_STAT> b;
    copyStatItemList(&b, &a);
    ASSERT_EQ(2, b.size());
    ASSERT_NE(a[0].children, b[0].children);
    EXPECT_STREQ("I2C Bus", b[0].caption);
    EXPECT_FALSE(statTreesDiffer(&a, &b));

    b[0].id = 99; // ids and captions are not compared
    b[0].setCaption("other");
    EXPECT_FALSE(statTreesDiffer(&a, &b));
    (*b[0].children)[0].count = 2;
    EXPECT_TRUE(statTreesDiffer(&a, &b));
    (*b[0].children)[0].count = 1;
    b[1].bytes = 7;
    EXPECT_TRUE(statTreesDiffer(&a, &b));
    b[1].bytes = a[1].bytes;
    b[0].records.append(7);
    EXPECT_TRUE(statTreesDiffer(&a, &b));

    EXPECT_FALSE(statTreesDiffer(nullptr, nullptr));
    EXPECT_TRUE(statTreesDiffer(&a, nullptr));

    freeStatItemList(&a);
    freeStatItemList(&b);
    EXPECT_TRUE(a.isEmpty());

    PTC_STAT r;
    r.count = 5;
    r.key = 3;
    r.reset();
    EXPECT_EQ(-1, r.id);
    EXPECT_EQ(0, r.count);
    EXPECT_EQ(-1, r.key);
    EXPECT_EQ(-1, r.bytes);
    EXPECT_EQ(nullptr, r.children);

    // A caption longer than its field is cut on a character boundary.
    QByteArray longText(62, 'a');
    longText += "\xC3\xA9\xC3\xA9"; // two two-byte characters
    r.setCaption(longText.constData());
    EXPECT_EQ(62u, std::strlen(r.caption));
}

// A list that outgrows the heap into pages of its own keeps every number
// through each move, and copies, moves and frees alike in either form.
TEST(StatRecords, GrowsPastTheHeapKeepingNumbers) {
    constexpr int kCount = 600000; // past the size that gets pages of its own
    PAStatRecords big;
    for (int i = 0; i < kCount; ++i)
        big.append(i * 3);
    ASSERT_EQ(kCount, big.size());
    bool ordered = true;
    for (int i = 0; i < kCount; ++i)
        ordered = ordered && big[i] == i * 3;
    EXPECT_TRUE(ordered);

    PAStatRecords copy(big);
    EXPECT_EQ(big, copy);
    copy.append(7);
    EXPECT_EQ(kCount + 1, copy.size());
    EXPECT_EQ(7, copy.last());
    EXPECT_EQ((kCount - 1) * 3, big.last());

    PAStatRecords small{1, 2, 3};
    copy = small; // a mapped list takes a short one
    EXPECT_EQ(small, copy);
    small = big; // and a heap list a long one
    EXPECT_EQ(big, small);
    PAStatRecords moved(std::move(big));
    EXPECT_EQ(kCount, moved.size());
    EXPECT_TRUE(big.isEmpty());
    moved = std::move(copy);
    EXPECT_EQ((QVector<int>{1, 2, 3}), moved);

    PAStatRecords reserved;
    reserved.reserve(kCount + 5); // straight into pages of their own
    reserved.append(42);
    EXPECT_EQ(42, reserved.at(0));
}

TEST(ProtocolStat, Snapshot) {
    PAProtocolInstance instance;
    cTestStat stat(&instance);
    QList<PTC_STAT>* shown = stat.snapshot(&instance);
    ASSERT_EQ(stat.displayTree(), shown);
    EXPECT_TRUE(shown->isEmpty());

    stat.currentTree()->append(item(1, 1, new QList<PTC_STAT>{item(2, 1)}));
    shown = stat.snapshot(&instance);
    ASSERT_EQ(1, shown->size());
    EXPECT_NE(stat.currentTree()->at(0).children, shown->at(0).children);

    (*stat.currentTree())[0].count = 2;
    EXPECT_EQ(2, stat.snapshot(&instance)->at(0).count);

    instance.statResetFlag = 1;
    shown = stat.snapshot(&instance);
    EXPECT_EQ(stat.currentTree(), shown);
    EXPECT_TRUE(shown->isEmpty());
    EXPECT_TRUE(stat.displayTree()->isEmpty());
    EXPECT_EQ(0, instance.statResetFlag);
}

TEST(StatRecords, LoggedNumbersReachTheirListsInOrderWhenRead) {
    PAStatRecords a, b, c;
    {
        PAStatRecordLog log;
        log.file(a, 1);
        log.file(b, 1);
        log.file(a, 2);
        log.file(a, 2); // a repeat stays a repeat
        EXPECT_TRUE(log.filedInto(b));
        EXPECT_FALSE(log.filedInto(c));
        EXPECT_TRUE(log.pending());
        c.append(9); // a list of the log's own is untouched by the others
        log.file(c, 3);
        log.file(b, -1); // no room for a negative number in the log: it settles
        EXPECT_FALSE(log.pending());
        log.file(b, 4);
        const PAStatRecords copy(b); // a copy reads the settled numbers
        EXPECT_EQ((QVector<int>{1, -1, 4}), copy);
        log.file(b, 5);
        log.file(copy.isEmpty() ? a : c, 5);
        EXPECT_EQ((QVector<int>{1, 2, 2}), a); // reading one list settles all
        EXPECT_EQ((QVector<int>{1, -1, 4, 5}), b);
        EXPECT_EQ((QVector<int>{9, 3, 5}), c);
        log.file(a, 6);
        log.discard(); // lets go of the lists, and of the number pending
        EXPECT_EQ(3, a.size());
        log.file(a, 7); // still fine to file again
        EXPECT_EQ(7, a.last());
        log.file(a, 8);
        log.settle();
    }
    // The lists outlive the log that filed into them.
    EXPECT_EQ((QVector<int>{1, 2, 2, 7, 8}), a);
    EXPECT_EQ(4, b.size());
}

TEST(StatRecords, AGroupFilesIntoEachOfItsListsInOrder) {
    PAStatRecords a, b, c;
    PAStatRecordLog log;
    PAStatRecords* ab[] = {&a, &b};
    PAStatRecords* bc[] = {&b, &c};
    const int first = log.groupOf(ab, 2);
    log.file(c, 1);
    log.fileInGroup(first, 1);
    const int second = log.groupOf(bc, 2);
    log.fileInGroup(second, 2);
    log.file(a, 3);
    log.fileInGroup(first, 3);
    EXPECT_TRUE(log.filedInto(b));
    EXPECT_EQ((QVector<int>{1, 3, 3}), a);
    EXPECT_EQ((QVector<int>{1, 2, 3}), b);
    EXPECT_EQ((QVector<int>{1, 2}), c);
    // Groups go with the slots they were made of.
    log.fileInGroup(second, 4);
    log.discard();
    PAStatRecords d;
    PAStatRecords* dOnly[] = {&d};
    log.fileInGroup(log.groupOf(dOnly, 1), 5);
    EXPECT_EQ((QVector<int>{5}), d);
    EXPECT_EQ(3, b.size());
    EXPECT_EQ(2, c.size());
}

TEST(ProtocolStat, FiledRecordsAreShownAndGoneWithAReset) {
    PAProtocolInstance instance;
    cTestStat stat(&instance);
    stat.currentTree()->append(item(1, 0, new QList<PTC_STAT>{item(2, 0)}));
    PTC_STAT& top = (*stat.currentTree())[0];
    PTC_STAT& child = (*top.children)[0];
    for (int record = 0; record < 3; ++record) {
        stat.fileRecord(top, record);
        stat.fileRecord(child, record * 10);
    }
    EXPECT_TRUE(stat.hasRecords(child));
    const QList<PTC_STAT>* shown = stat.snapshot(&instance);
    ASSERT_EQ(1, shown->size());
    EXPECT_EQ((QVector<int>{0, 1, 2}), shown->at(0).records);
    EXPECT_EQ((QVector<int>{0, 10, 20}), shown->at(0).children->at(0).records);
    // Filed after the window looked: the next look has it.
    stat.fileRecord(child, 30);
    EXPECT_EQ(4, stat.snapshot(&instance)->at(0).children->at(0).records.size());

    stat.fileRecord(child, 40);
    instance.statResetFlag = 1; // the window's reset frees the items first
    EXPECT_TRUE(stat.snapshot(&instance)->isEmpty());
    stat.currentTree()->append(item(1, 0));
    stat.fileRecord((*stat.currentTree())[0], 50);
    EXPECT_EQ((QVector<int>{50}), stat.currentTree()->at(0).records);
}
