// The per-type trigger block store: its stream bytes, counts that differ from
// the slot count, cut streams, and what a restore keeps of the current block.
#include "engine/la/capture/LaTrigSettingStore.h"
#include "engine/foundation/vQDataStream.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QtEndian>
#include <cstring>

namespace {

const QByteArray kDefaultBlock = QByteArray::fromHex("f0046500") + QByteArray(1260, '\0');

QByteArray be32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
}

// A default block with a mark at offset 700.
QByteArray markedBlock(quint8 mark) {
    QByteArray b = kDefaultBlock;
    b[700] = char(mark);
    return b;
}

TRIG toTrig(const QByteArray& bytes) {
    TRIG t;
    std::memcpy(&t, bytes.constData(), sizeof t);
    return t;
}

QByteArray slotBytes(const LaTrigSettingStore& s, int i) {
    return QByteArray(reinterpret_cast<const char*>(&s.at(i)), int(sizeof(TRIG)));
}

// Reads through the capture stream or the plain stream; afterwards the next
// value must be the sentinel the fixture put behind the store.
bool readBoth(LaTrigSettingStore& store, QByteArray bytes, bool plain, qint32* after) {
    if (plain) {
        QDataStream s(&bytes, QIODevice::ReadOnly);
        s.setVersion(QDataStream::Qt_5_4);
        const bool ok = store.readPlain(s);
        s >> *after;
        return ok;
    }
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    const bool ok = store.read(s);
    s.readInt32(*after);
    return ok;
}

} // namespace

TEST(TrigSettingStoreTest, WritesTheCountThenEverySlotRawAndReadsItBack) {
    LaTrigSettingStore store;
    store.set(0, toTrig(markedBlock(0xA0)));
    store.set(7, toTrig(markedBlock(0xA7)));
    store.set(52, toTrig(markedBlock(0xB4)));
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        store.write(s);
    }
    QByteArray expected = be32(53);
    for (int i = 0; i < 53; ++i)
        expected += i == 0    ? markedBlock(0xA0)
                    : i == 7  ? markedBlock(0xA7)
                    : i == 52 ? markedBlock(0xB4)
                              : kDefaultBlock;
    ASSERT_EQ(bytes.size(), 4 + 53 * 1264);
    ASSERT_TRUE(bytes == expected);

    for (bool plain : {false, true}) {
        LaTrigSettingStore back;
        qint32 after = 0;
        ASSERT_TRUE(readBoth(back, bytes + be32(77), plain, &after)) << plain;
        EXPECT_EQ(after, 77);
        for (int i = 0; i < 53; ++i)
            EXPECT_TRUE(slotBytes(back, i) == slotBytes(store, i)) << "slot " << i << " plain " << plain;
    }
}

TEST(TrigSettingStoreTest, StoredCountsAndCutStreams) {
    // Blocks 0.. carry marks 1..; the sentinel 77 follows whatever was written.
    const auto stream = [](qint32 count, int blocks, int cut) {
        QByteArray b = be32(count);
        for (int i = 0; i < blocks; ++i)
            b += markedBlock(quint8(i + 1));
        b += be32(77);
        return cut ? b.left(b.size() - cut) : b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        int filled; // slots that took a block
    };
    const Case cases[] = {
        {"none", stream(0, 0, 0), true, 0},
        {"fewer than the slots", stream(3, 3, 0), true, 3},
        {"as many as the slots", stream(53, 53, 0), true, 53},
        {"more than the slots", stream(56, 56, 0), true, 53},
        {"a block cut short", stream(3, 3, 4 + 10), false, 0},
        {"fewer blocks than counted", stream(5, 3, 4), false, 0},
        {"negative count", stream(-1, 0, 0), false, 0},
        {"count past anything written", stream(0x7FFFFFFF, 2, 0), false, 0},
        {"no count", QByteArray(2, '\0'), false, 0},
    };
    for (const Case& c : cases) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (plain ? " plain" : ""));
            LaTrigSettingStore store;
            store.set(4, toTrig(markedBlock(0xEE))); // what the user had before
            qint32 after = 0;
            ASSERT_EQ(readBoth(store, c.bytes, plain, &after), c.ok);
            if (!c.ok) {
                // Nothing of the store the user had is lost.
                EXPECT_TRUE(slotBytes(store, 4) == markedBlock(0xEE));
                for (int i : {0, 3, 52})
                    EXPECT_TRUE(slotBytes(store, i) == kDefaultBlock) << i;
                continue;
            }
            EXPECT_EQ(after, 77); // extra blocks were read past, not left behind
            for (int i = 0; i < 53; ++i) {
                const QByteArray want = i < c.filled ? markedBlock(quint8(i + 1)) : kDefaultBlock;
                EXPECT_TRUE(slotBytes(store, i) == want) << "slot " << i;
            }
        }
    }
}

TEST(TrigSettingStoreTest, RestoreKeepsTheSampleClockAndFlagBitsOneToThree) {
    LaTrigSettingStore store;
    TRIG slot = toTrig(markedBlock(0x42));
    slot.sampleRate = 1000;
    slot.flags = 0xFFFFFFF0u | 0x1u; // bits 1-3 clear in the slot
    store.set(9, slot);

    TRIG current = toTrig(kDefaultBlock);
    current.sampleRate = 250000000;
    current.flags = 0xEu; // bits 1-3 set, bit 0 and the rest clear
    store.restore(9, &current);
    EXPECT_EQ(current.sampleRate, 250000000u);
    EXPECT_EQ(current.flags, 0xFFFFFFFFu);
    EXPECT_EQ(reinterpret_cast<const quint8*>(&current)[700], 0x42);

    // A slot outside the table is neither written nor read.
    const TRIG before = current;
    for (int bad : {-1, 53, 1000}) {
        store.set(bad, toTrig(markedBlock(0x99)));
        store.restore(bad, &current);
        EXPECT_EQ(std::memcmp(&current, &before, sizeof current), 0) << bad;
        EXPECT_TRUE(slotBytes(store, bad) == kDefaultBlock) << bad;
    }
    for (int i = 0; i < 53; ++i)
        EXPECT_NE(reinterpret_cast<const quint8*>(&store.at(i))[700], 0x99) << i;
}
