/*
 * Checks how a CHINFO record is filled with defaults, copied, compared and turned into its 160
 * stored bytes and back. A record owns its channel array through piChList, so the tests keep
 * records in a small holder that zeroes them first and frees them at the end. The stored form
 * carries the channel count but not the channel ids, so a record read back has a count and a null
 * list. The remaining tests pin the channel ids, names, colours and heights that the init
 * functions give each kind of row.
 */
#include "engine/waveform/ChInfo.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using sxatest::hexBytes;

namespace {

// Zeroing comes first because the destructor frees whatever piChList holds, also when a failed
// ASSERT leaves the test early or no channels were ever set.
struct Rec {
    CHINFO r;
    Rec() { zeroChInfo(r); }
    ~Rec() { freeChInfo(r); }
};

} // namespace

// Label save and recall store the record's 160 bytes; every field sits where
// the stored format puts it, little-endian, with the pointer zeroed.
TEST(ChInfo, StoredBytesOfABusRecord) {
    Rec a;
    CHINFO& r = a.r;
    setLabelName(r, "DATA");
    r.iLabelType = LABEL_BUS;
    const qint32 ch[3] = {5, 6, 7};
    setChannels(r, ch, 3);
    r.iColorIdx = 9;
    r.iHeight = 0x123;
    r.iDecoderIdx = -1;
    setDecoderNames(r, "I2C", "I2C (x)");
    r.iValueDisplayType = VALUE_2COMP;
    r.dwFlags = CHF_EXPANDED | CHF_SYNC_SCOPE;
    r.i64VoltDiv = 0x0102030405060708;
    r.iVoltOffset = -20;

    // By offset: name 0, kind 32, count 36, pointer 40, colour 48, height 52, decoder index 56,
    // decoder name 60, display name 76, value type 124, flags 128, padding 132, volt/div 136,
    // offset 144, reserved 148 to 159. The padding puts the 8-byte volt/div on a multiple of 8.
    // Negative values are two's complement, so -20 becomes ec ff ff ff.
    const QByteArray expected =
        hexBytes("44 41 54 41 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                 "00 00"                                             // name
                 "01 00 00 00  03 00 00 00  00 00 00 00 00 00 00 00" // kind, count, pointer
                 "09 00 00 00  23 01 00 00  ff ff ff ff"             // colour, height, decoder index
                 "49 32 43 00 00 00 00 00 00 00 00 00 00 00 00 00"   // decoder name
                 "49 32 43 20 28 78 29 00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                 "00 00"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // display name
                 "08 00 00 00  02 02 00 00  00 00 00 00"           // value type, flags, padding
                 "08 07 06 05 04 03 02 01  ec ff ff ff"            // volt/div, offset
                 "00 00 00 00 00 00 00 00 00 00 00 00");           // reserved
    ASSERT_EQ(expected.size(), 160);
    EXPECT_EQ(storedChInfoBytes(r), expected);

    Rec b;
    ASSERT_TRUE(readStoredChInfo(b.r, expected.constData(), expected.size()));
    EXPECT_EQ(labelName(b.r), "DATA");
    EXPECT_EQ(b.r.iChCount, 3);
    // The count of 3 survives while the list is null. Code that recalls a record has to supply the
    // channels before it indexes piChList.
    EXPECT_EQ(b.r.piChList, nullptr);
    EXPECT_EQ(decoderDisplayName(b.r), "I2C (x)");
    EXPECT_EQ(b.r.i64VoltDiv, r.i64VoltDiv);
    EXPECT_FALSE(readStoredChInfo(b.r, expected.constData(), 159));
}

// A stored record whose texts fill their fields reads back NUL-terminated.
TEST(ChInfo, StoredTextsWithoutTerminator) {
    // No field contains a zero byte, so each text gives up its last character to the terminator:
    // 32, 16 and 48 bytes leave 31, 15 and 47 characters.
    QByteArray bytes(160, 'x');
    Rec b;
    ASSERT_TRUE(readStoredChInfo(b.r, bytes.constData(), bytes.size()));
    EXPECT_EQ(labelName(b.r).size(), 31);
    EXPECT_EQ(decoderName(b.r).size(), 15);
    EXPECT_EQ(decoderDisplayName(b.r).size(), 47);
    // Bytes 132 to 135 are padding. They came in as 'x' and have to go out as zero, so that equal
    // records give equal bytes.
    EXPECT_EQ(storedChInfoBytes(b.r).mid(132, 4), QByteArray(4, 0));
}

TEST(ChInfo, CopyOwnsItsChannelsAndCompareSkipsDisplayName) {
    Rec a, b;
    initBusLabel(a.r, 0, 8, 45);
    copyChInfo(b.r, a.r);
    // An assertion that stops the test, because with a shared array the write to b below would
    // change a as well and both holders would free the same memory.
    ASSERT_NE(b.r.piChList, a.r.piChList);
    EXPECT_TRUE(isSameChInfo(a.r, b.r));
    setDecoderNames(b.r, decoderName(a.r), "other");
    EXPECT_TRUE(isSameChInfo(a.r, b.r));
    b.r.piChList[7] = 30;
    EXPECT_FALSE(isSameChInfo(a.r, b.r));
    EXPECT_EQ(a.r.piChList[7], 7);
    copyChInfo(b.r, a.r);      // frees b's old array (checked under the sanitizers)
    b.r.szLabelName[31] = 'x'; // a byte past the terminator still counts
    EXPECT_FALSE(isSameChInfo(a.r, b.r));
}

// Each kind's channel ids, names and colours as a new row gets them.
TEST(ChInfo, DefaultRecordsOfEachKind) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, which gives the init
        // functions with their differing parameters one common signature.
        void (*init)(CHINFO&);
        int kind;
        int firstId;
        const char* name;
        int color;
    } cases[] = {
        {"logic 0", [](CHINFO& r) { initChannelLabel(r, 0, 45); }, LABEL_CHANNEL, 0, "CH-00", 10},
        {"logic 4", [](CHINFO& r) { initChannelLabel(r, 4, 45); }, LABEL_CHANNEL, 4, "CH-04", 0},
        {"logic 35", [](CHINFO& r) { initChannelLabel(r, 35, 45); }, LABEL_CHANNEL, 35, "CH-35", 9},
        {"bus 8..15", [](CHINFO& r) { initBusLabel(r, 8, 8, 45); }, LABEL_BUS, 8, "Bus_[15:8]", 5},
        {"ext scope 1", [](CHINFO& r) { initExtScopeLabel(r, 0); }, LABEL_EXT_SCOPE, 4096, "EXT DSO CH1", 4},
        {"ext scope 7", [](CHINFO& r) { initExtScopeLabel(r, 6); }, LABEL_EXT_SCOPE, 4102, "EXT DSO CH7", 4},
        {"ext scope 6", [](CHINFO& r) { initExtScopeLabel(r, 5); }, LABEL_EXT_SCOPE, 4101, "EXT DSO CH6", 2},
        {"stacked 0", [](CHINFO& r) { initStackedScopeLabel(r, 0, false, 45); }, LABEL_STACKED_SCOPE, 8192,
         "DSO CH0", 10},
        {"stacked numbering", [](CHINFO& r) { initStackedScopeLabel(r, 2, true, 45); }, LABEL_STACKED_SCOPE,
         8194, "DSO CH3", 7},
    };
    for (const Case& c : cases) {
        Rec a;
        c.init(a.r);
        EXPECT_EQ(a.r.iLabelType, c.kind) << c.what;
        // Stops the test before piChList[0] is read from an empty list. The scope ids in the table
        // are a base plus the zero-based index, as in 4096 + 6 = 4102 for "EXT DSO CH7".
        ASSERT_GE(a.r.iChCount, 1) << c.what;
        EXPECT_EQ(a.r.piChList[0], c.firstId) << c.what;
        EXPECT_EQ(labelName(a.r), c.name) << c.what;
        EXPECT_EQ(a.r.iColorIdx, c.color) << c.what;
        EXPECT_EQ(a.r.iDecoderIdx, -1) << c.what;
        if (isScopeKind(c.kind)) {
            EXPECT_EQ(a.r.i64VoltDiv, 1000000) << c.what;
        }
    }
    Rec ext;
    initExtScopeLabel(ext.r, 0);
    EXPECT_EQ(ext.r.iHeight, 75);
    EXPECT_EQ(ext.r.iVoltOffset, -20);
}

TEST(ChInfo, ProtocolRowNameAndHeight) {
    Rec a;
    initProtocolLabel(a.r, 3, "I2C", "I2C(Inter-IC)", 2, 30);
    EXPECT_EQ(labelName(a.r), "BUS_I2C");
    // The 30 passed in is raised to 40, then multiplied by 2 + 1, giving 120.
    EXPECT_EQ(a.r.iHeight, 40 * 3);
    EXPECT_EQ(a.r.dwFlags, CHF_EXPANDED);
    EXPECT_EQ(a.r.iColorIdx, 10);
    EXPECT_EQ(a.r.iDecoderIdx, 3);
    ASSERT_EQ(a.r.iChCount, 1);
    EXPECT_EQ(a.r.piChList[0], 0);
    EXPECT_EQ(decoderName(a.r), "I2C");
    // Refills the same record, so anything left over from the first row would show. The name now
    // comes from the longer text, and the height is 50 * (6 + 1) / 2 = 175.
    initProtocolLabel(a.r, 0, "QSPI", "Quad SPI", 6, 50);
    EXPECT_EQ(labelName(a.r), "BUS_Quad SPI");
    EXPECT_EQ(a.r.iHeight, 50 * 7 / 2);
}
