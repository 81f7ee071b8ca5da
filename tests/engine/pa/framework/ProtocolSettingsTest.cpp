// The per-window protocol settings store: stamping and storing blobs, and its
// capture-file block byte for byte, with older and malformed blocks.
#include "engine/pa/framework/PAProtocolSettings.h"

#include "tests/common/TestSupport.h"
#include "engine/foundation/vQDataStream.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>

using sxatest::hexBytes;

namespace {

// A 16-byte settings blob naming its protocol code, and an 8-byte filter blob.
QByteArray settingsBlob(int code, quint8 fill, int size = 16) {
    // The size goes in bytes 0 to 3 and the code in 4 to 7, both little-endian, so size must be at
    // least 8. The default leaves eight bytes of fill to recognise the blob by.
    QByteArray b(size, char(fill));
    qToLittleEndian<qint32>(size, b.data());
    qToLittleEndian<qint32>(code, b.data() + 4);
    return b;
}
QByteArray filterBlob(quint8 fill) {
    QByteArray b(8, char(fill));
    qToLittleEndian<qint32>(8, b.data());
    return b;
}

// The codes have to be set before any blob is stored, since a blob for a code the store lacks is
// refused. 340 is there as the target of the renamed code 105.
void makeStore(PAProtocolSettings& s) {
    s.setCount(2);
    s.setCode(0, 100);
    s.setCode(1, 340);
    s.setProtocolName(0, "I2C");
}

// Copies the bytes out, so the result stays valid when the store later replaces its blob.
QByteArray stored(const PAProtocolSettings& s, int code) {
    return QByteArray(static_cast<const char*>(s.paramBlob(code)), s.paramSize(code));
}
QByteArray storedFilter(const PAProtocolSettings& s, int code, int which) {
    return QByteArray(static_cast<const char*>(s.filterBlob(code, which)), s.filterSize(code, which));
}

} // namespace

TEST(ProtocolSettings, StoresAndStampsBlobs) {
    PAProtocolSettings s(nullptr, 0);
    makeStore(s);
    s.setDeviceValue(0x01020304);
    EXPECT_EQ(1, s.indexOf(340));
    EXPECT_EQ(-1, s.indexOf(999));
    EXPECT_FALSE(s.hasParamBlob(100));

    // 120 bytes are enough to contain both offsets this test uses, the mode byte at 28 and the
    // device value at 52.
    QByteArray big = settingsBlob(100, 0, 120);
    big[28] = 1; // laMode
    EXPECT_TRUE(s.setParamBlob(100, big.data(), big.size()));
    EXPECT_EQ(0x01020304, qFromLittleEndian<qint32>(big.constData() + 52)); // the given blob is stamped
    EXPECT_EQ(big, stored(s, 100));
    EXPECT_TRUE(s.storedLAMode(100));

    // A blob of a new size replaces the copy.
    QByteArray small = settingsBlob(100, 0x33);
    // These 16 bytes end before offset 28, so storedLAMode has to answer false instead of reading
    // past the copy.
    EXPECT_TRUE(s.setParamBlob(100, small.data(), small.size()));
    EXPECT_EQ(16, s.paramSize(100));
    EXPECT_EQ(small, stored(s, 100));
    EXPECT_FALSE(s.storedLAMode(100));

    QByteArray lying = settingsBlob(100, 0);
    // The size field claims 5000 bytes while 16 are passed. Storing it would let later readers
    // trust a length the data does not have.
    qToLittleEndian<qint32>(5000, lying.data());
    EXPECT_FALSE(s.setParamBlob(100, lying.data(), lying.size()));
    EXPECT_FALSE(s.setParamBlob(999, small.data(), small.size()));
    EXPECT_FALSE(s.setParamBlob(100, nullptr, 16));
    EXPECT_FALSE(s.setParamBlob(100, small.data(), 0));
    // None of the four refused calls may disturb the blob stored before them.
    EXPECT_EQ(small, stored(s, 100));

    const QByteArray f = filterBlob(0x44);
    EXPECT_TRUE(s.setFilterBlob(100, f.constData(), f.size(), 1));
    // Each code has two filter slots, 0 and 1, so 2 is out of range. Slot 0 was never filled and
    // therefore copies 0 bytes.
    EXPECT_FALSE(s.setFilterBlob(100, f.constData(), f.size(), 2));
    char out[8];
    EXPECT_EQ(8, s.copyFilterBlob(100, out, 1));
    EXPECT_EQ(0, std::memcmp(out, f.constData(), 8));
    EXPECT_EQ(0, s.copyFilterBlob(100, out, 0));

    PAProtocolSettings copy(nullptr, s);
    EXPECT_EQ(2, copy.count());
    EXPECT_EQ("I2C", copy.protocolName(0));
    EXPECT_EQ(small, stored(copy, 100));
    EXPECT_EQ(f, storedFilter(copy, 100, 1));
    // Equal contents at different addresses: the copy owns its own blobs, and changing or
    // destroying one store leaves the other intact.
    EXPECT_NE(s.paramBlob(100), copy.paramBlob(100));
}

TEST(ProtocolSettings, SaveIsByteExact) {
    PAProtocolSettings s(nullptr, 0);
    s.setCount(1);
    s.setCode(0, 100);
    QByteArray blob = settingsBlob(100, 0xAB);
    s.setParamBlob(100, blob.data(), blob.size());
    const QByteArray f = filterBlob(0xCD);
    s.setFilterBlob(100, f.constData(), f.size(), 0);

    QByteArray out;
    {
        // The inner scope ends the stream before the array is compared.
        vQDataStream w(&out, QIODevice::WriteOnly);
        EXPECT_TRUE(s.save(w));
    }
    // In order: entry count 1, settings size 16, the settings, the ffffffff marker, main filter
    // size 8 with its bytes, and size 0 for the unset second filter. The stream's own numbers are
    // big-endian while those inside the blobs stay little-endian, hence 00000010 followed by
    // 10000000.
    EXPECT_EQ(hexBytes("00000001 00000010"
                       "10000000 64000000 abababab abababab"
                       "ffffffff"
                       "00000008 08000000 cdcdcdcd"
                       "00000000"),
              out);
}

TEST(ProtocolSettings, LoadTable) {
    const QByteArray i2c = settingsBlob(100, 0x11);
    const QByteArray old105 = settingsBlob(105, 0x22);
    struct Case {
        const char* name;
        QByteArray block;
        bool ok;
        std::function<void(const PAProtocolSettings&)> check;
    };
    // The refused numbers sit just past a limit or below zero: 0x33 is 51 entries, 0xa001 is 40961
    // bytes, and fffffff0 is -16. In the size field case the bytes 00 01 00 00 read little-endian
    // as 256, more than the 16 supplied.
    const Case cases[] = {
        {"current form",
         hexBytes("00000001 00000010") + i2c + hexBytes("ffffffff 00000008") + filterBlob(1) +
             hexBytes("00000008") + filterBlob(2),
         true,
         [&](const PAProtocolSettings& s) {
             EXPECT_EQ(i2c, stored(s, 100));
             EXPECT_EQ(filterBlob(1), storedFilter(s, 100, 0));
             EXPECT_EQ(filterBlob(2), storedFilter(s, 100, 1));
         }},
        {"older form without the marker has only the main filter",
         hexBytes("00000001 00000010") + i2c + hexBytes("00000008") + filterBlob(3), true,
         [&](const PAProtocolSettings& s) {
             EXPECT_EQ(i2c, stored(s, 100));
             EXPECT_EQ(filterBlob(3), storedFilter(s, 100, 0));
             // Without the marker the word after the settings is already the main filter's size.
             // The block says nothing about the second filter, so the one stored before the load
             // stays.
             EXPECT_EQ(filterBlob(9), storedFilter(s, 100, 1)); // kept
         }},
        {"renamed code 105 goes to 340",
         hexBytes("00000001 00000010") + old105 + hexBytes("ffffffff 00000000 00000000"), true,
         [&](const PAProtocolSettings& s) { EXPECT_EQ(old105, stored(s, 340)); }},
        {"a code the store lacks is discarded",
         hexBytes("00000001 00000010") + settingsBlob(777, 0x55) + hexBytes("ffffffff 00000000 00000000"),
         true,
         [&](const PAProtocolSettings& s) {
             // The sum is 0 when indexOf returns -1, meaning the load did not add the unknown code
             // to the store.
             EXPECT_EQ(0, s.indexOf(777) + 1);
             EXPECT_FALSE(s.hasParamBlob(340));
         }},
        {"an entry without settings is skipped",
         hexBytes("00000002 00000000 ffffffff 00000008") + filterBlob(4) + hexBytes("00000000 00000010") +
             i2c + hexBytes("ffffffff 00000000 00000000"),
         true,
         [&](const PAProtocolSettings& s) {
             // The first entry has no settings but still carries a marker and an 8-byte filter.
             // They must be read past, or the second entry would be parsed from the wrong
             // position.
             EXPECT_EQ(i2c, stored(s, 100));
             // A filter size of 0 in the block does not erase the filter already stored.
             EXPECT_EQ(filterBlob(9), storedFilter(s, 100, 1));
         }},
        {"more entries than a store holds", hexBytes("00000033"), false, nullptr},
        {"a negative entry count", hexBytes("ffffffff"), false, nullptr},
        {"a settings blob beyond 40960 bytes", hexBytes("00000001 0000a001"), false, nullptr},
        {"a blob whose size field exceeds its bytes",
         hexBytes("00000001 00000010") + settingsBlob(100, 0x11).replace(0, 4, hexBytes("00010000")) +
             hexBytes("ffffffff 00000000 00000000"),
         false, nullptr},
        {"a negative filter size", hexBytes("00000001 00000010") + i2c + hexBytes("ffffffff fffffff0"), false,
         nullptr},
        {"the data ends inside a blob", hexBytes("00000001 00000010") + i2c.left(10), false, nullptr},
        {"a good entry followed by a truncated one keeps nothing",
         hexBytes("00000002 00000010") + settingsBlob(340, 0x66) +
             hexBytes("ffffffff 00000000 00000000 00000010") + i2c.left(3),
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAProtocolSettings s(nullptr, 0);
        makeStore(s);
        // Code 100 starts with known settings and a second filter, while 340 stays empty. This
        // lets the checks tell replaced, kept and newly loaded data apart.
        QByteArray before = settingsBlob(100, 0x99);
        s.setParamBlob(100, before.data(), before.size());
        s.setFilterBlob(100, filterBlob(9).constData(), 8, 1);
        QByteArray block = c.block;
        vQDataStream r(&block, QIODevice::ReadOnly);
        QString why;
        EXPECT_EQ(c.ok, s.load(r, &why));
        if (c.ok) {
            c.check(s);
        } else {
            EXPECT_FALSE(why.isEmpty());
            // Loading is all or nothing. In the last case the complete entry for 340 precedes the
            // truncated one, and neither may reach the store, so entries cannot be applied while
            // the block is still being read.
            EXPECT_EQ(before, stored(s, 100));
            EXPECT_FALSE(s.hasParamBlob(340));
        }
    }
}
