// The bookmark record: its stream bytes against hand-made fixtures, equality
// by row, text handling of set, and stored texts that do not fit the data.
#include "engine/foundation/vQDataStream.h"
#include "engine/reports/PABookmarkRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

QByteArray written(PABookmarkRecord r) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    r.serialize(&s, true);
    return out;
}

PABookmarkRecord made(int row, int value, const char* text) {
    PABookmarkRecord r;
    r.init();
    r.set(row, value, text);
    return r;
}

TEST(PABookmarkRecord, StreamBytes) {
    // stored: one record; written: what writing the record read from it gives
    // (null = the stored bytes). text: when set, init + set(row, value, text)
    // with the size and reserved field below writes the stored bytes.
    const struct {
        const char* name;
        const char* stored;
        qint32 size, row, reserved, value;
        const char* text;
        const char* written;
    } cases[] = {
        {"empty text", "00000030 00000005 00000000 00000000 00000000", 48, 5, 0, 0, "", nullptr},
        {"a text, dropped on reading", "00000030 00000005 00000000 00000000 00000006 0061 0062 0063", 48, 5,
         0, 0, "abc", "00000030 00000005 00000000 00000000 00000000"},
        {"UTF-8 text as UTF-16", "00000030 00000002 00000000 00000007 00000004 00e9 20ac", 48, 2, 0, 7,
         "\xc3\xa9\xe2\x82\xac", "00000030 00000002 00000000 00000007 00000000"},
        {"null marker", "00000030 00000009 00000000 00000000 ffffffff", 48, 9, 0, 0, nullptr,
         "00000030 00000009 00000000 00000000 00000000"},
        {"size 0 kept", "00000000 00000001 00000000 00000000 00000000", 0, 1, 0, 0, "", nullptr},
        {"size 64 kept", "00000040 00000001 00000000 00000000 00000000", 64, 1, 0, 0, "", nullptr},
        {"reserved and value kept", "00000030 7fffffff 12345678 ffffffff 00000000", 48, 0x7fffffff,
         0x12345678, -1, "", nullptr},
    };
    for (const auto& c : cases) {
        const QByteArray stored = hex(c.stored);
        if (c.text) {
            PABookmarkRecord r = made(c.row, c.value, c.text);
            r.size = c.size;
            r.reserved = c.reserved;
            EXPECT_EQ(written(r).toHex(' '), stored.toHex(' ')) << c.name;
        }
        // The value after the record is read where the record ends.
        QByteArray data = stored + hex("5a5a5a5a");
        vQDataStream s(&data, QIODevice::ReadOnly);
        PABookmarkRecord r;
        r.init();
        r.serialize(&s, false);
        qint32 next = 0;
        s.readInt32(next);
        EXPECT_FALSE(s.hasError()) << c.name;
        EXPECT_EQ(next, 0x5a5a5a5a) << c.name;
        EXPECT_EQ(r.size, c.size) << c.name;
        EXPECT_EQ(r.row, c.row) << c.name;
        EXPECT_EQ(r.reserved, c.reserved) << c.name;
        EXPECT_EQ(r.value, c.value) << c.name;
        EXPECT_STREQ(r.text, "") << c.name;
        EXPECT_EQ(written(r).toHex(' '), (c.written ? hex(c.written) : stored).toHex(' ')) << c.name;
    }
}

TEST(PABookmarkRecord, ReadingKeepsTheRecordsOwnText) {
    QByteArray data = hex("00000030 00000003 00000000 00000000 00000004 0078 0079");
    vQDataStream s(&data, QIODevice::ReadOnly);
    PABookmarkRecord r = made(1, 0, "mine");
    r.serialize(&s, false);
    EXPECT_FALSE(s.hasError());
    EXPECT_EQ(r.row, 3);
    EXPECT_STREQ(r.text, "mine");
}

TEST(PABookmarkRecord, EqualityIsByRowOnly) {
    const PABookmarkRecord base = made(4, 0, nullptr);
    PABookmarkRecord other = made(4, 9, "text");
    other.size = 64;
    other.reserved = 77;
    EXPECT_TRUE(base == other);
    PABookmarkRecord moved = base;
    moved.row = 5;
    EXPECT_FALSE(base == moved);
    // The window finds a row's bookmark with a probe that has only the row.
    const QList<PABookmarkRecord> list = {made(1, 0, nullptr), made(4, 3, "x"), made(9, 0, nullptr)};
    PABookmarkRecord probe;
    probe.init();
    probe.row = 4;
    EXPECT_EQ(list.indexOf(probe), 1);
    probe.row = 5;
    EXPECT_EQ(list.indexOf(probe), -1);
}

TEST(PABookmarkRecord, InitAndSetLeaveNoStrayBytes) {
    // A record filled with garbage first holds only defined bytes afterwards,
    // so what is saved never depends on earlier memory.
    PABookmarkRecord r;
    std::memset(static_cast<void*>(&r), 0xcc, sizeof r);
    r.init();
    PABookmarkRecord zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    zero.size = 48;
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);

    // A shorter text leaves no tail of a longer one; a null text keeps the text.
    r.set(1, 0, "a longer text here");
    r.set(2, 0, "ab");
    EXPECT_EQ(QByteArray(r.text, sizeof r.text), QByteArray("ab") + QByteArray(30, '\0'));
    r.set(3, 8, nullptr);
    EXPECT_STREQ(r.text, "ab");
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(r.value, 8);
}

TEST(PABookmarkRecord, LongTextIsCutOnACharacterBoundary) {
    const QByteArray fits(31, 'a');
    const struct {
        const char* name;
        QByteArray given;
        QByteArray kept;
    } cases[] = {
        {"31 bytes fit", fits, fits},
        {"32 bytes lose one", fits + "b", fits},
        {"two-byte character across the end", QByteArray(30, 'a') + "\xc3\xa9", QByteArray(30, 'a')},
        {"three-byte character across the end", QByteArray(29, 'a') + "\xe2\x82\xac", QByteArray(29, 'a')},
        {"three-byte character just fits", QByteArray(28, 'a') + "\xe2\x82\xac",
         QByteArray(28, 'a') + "\xe2\x82\xac"},
    };
    for (const auto& c : cases) {
        const PABookmarkRecord r = made(0, 0, c.given.constData());
        EXPECT_EQ(QByteArray(r.text), c.kept) << c.name;
        EXPECT_EQ(r.text[31], '\0') << c.name;
    }
}

TEST(PABookmarkRecord, StoredTextPastTheDataIsAStreamError) {
    const struct {
        const char* name;
        const char* stored;
    } cases[] = {
        {"length past the end", "00000030 00000001 00000000 00000000 00000010 0041"},
        {"huge length", "00000030 00000001 00000000 00000000 7ffffffe 0041"},
        {"length with the top bit", "00000030 00000001 00000000 00000000 80000000"},
        {"cut inside the integers", "00000030 000000"},
    };
    for (const auto& c : cases) {
        QByteArray data = hex(c.stored);
        vQDataStream s(&data, QIODevice::ReadOnly);
        PABookmarkRecord r;
        r.init();
        r.serialize(&s, false);
        EXPECT_TRUE(s.hasError()) << c.name;
        EXPECT_STREQ(r.text, "") << c.name;
    }
}

} // namespace
