// The 10BASE-T1S condition's 52-byte record byte-exact against hand-made
// blocks: what each field writes, the bits and bytes an encode keeps, the
// data type and enable bits beside the record, and decoding back.
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr int kTypeAt = 129;
// A fill that is not zero makes kept bits visible. 0x5A is 0101 1010: its bits 3-6 give 0x58 and
// its upper nibble 0x50, the bases on which the expected bytes +34 and +35 are built.
constexpr quint8 kFill = 0x5A; // bits 3-6 of +34 and 4-7 of +35: 0x58, 0x50

// Points into t, so it can be used for writing and is valid as long as that block lives.
quint8* recordOf(TRIG& t, int i) {
    return t.bytes() + kT1SCondOffset + kT1SCondSize * i;
}

// Everything an encode should write gets a value it would not produce: 5A throughout the record
// and 0x77 as the type, which is neither raw (0) nor IPv4 (1). A field the encode skips therefore
// shows up in the comparison.
TRIG filledBlock(int i, quint8 enabled) {
    TRIG t;
    initTriggerBlock(&t);
    std::memset(recordOf(t, i), kFill, kT1SCondSize);
    t.bytes()[kTypeAt + i] = 0x77;
    t.bytes()[kTrigCondEnabledOffset] = enabled;
    return t;
}

struct RecordCase {
    const char* name;
    int index;
    bool set;
    // The block's enable byte before the encode, bit i for condition i. Starting from both 00 and
    // FF shows that a bit is set or cleared without touching its neighbours: index 0 turns FF into
    // FE, index 3 turns 00 into 08.
    quint8 enabledBefore;
    std::function<void(XBaseT1S_TrigObj&)> fill;
    const char* record; // 52 bytes in hex, blanks ignored
    quint8 type, enabledAfter;
};

TEST(T1STriggerCondition, RecordBytes) {
    // With an editor attached a store would take the form's values. Without one the fields set in
    // fill go straight into the record.
    XBaseT1S_TrigObj::setEditorFactory(nullptr);
    const RecordCase cases[] = {
        {"untouched fields: values, masks and count 0, bytes 0-2 and kept bits stay", 0, false, 0xFF,
         [](XBaseT1S_TrigObj&) {},
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 00 58 50"
         " 0000000000000000 0000000000000000",
         0, 0xFE},
        {"addresses and Ethertype in their places", 1, true, 0x00,
         [](XBaseT1S_TrigObj& o) {
             // The bytes differ from each other so that a swapped order or a shifted place cannot
             // pass.
             const quint8 da[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
             const quint8 sa[6] = {0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0};
             std::memcpy(o.ucDA, da, 6);
             std::memset(o.ucDAMask, 0xFF, 6);
             std::memcpy(o.ucSA, sa, 6);
             std::memset(o.ucSAMask, 0xF0, 6);
             o.ucEthType[0] = 0x08;
             o.ucEthTypeMask[0] = 0xFF;
             o.ucEthTypeMask[1] = 0x0F;
         },
         "5A5A5A 0000 010203040506 FFFFFFFFFFFF A0B0C0D0E0F0 F0F0F0F0F0F0 0800 FF0F 00 58 50"
         " 0000000000000000 0000000000000000",
         0, 0x02},
        {"the count is of non-zero masks, not the last byte used", 2, true, 0x04,
         [](XBaseT1S_TrigObj& o) {
             o.ucData[0] = 0x12;
             // Byte 1 between the two keeps mask 0. The count is then 2, where the last used
             // position would give 3; with the kept upper nibble the byte reads 50 | 2 = 52.
             o.ucData[2] = 0x34;
             o.ucDataMask[0] = 0xFF;
             o.ucDataMask[2] = 0xFF;
             o.ucDataCnt = 7; // recounted
         },
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 00 58 52"
         " 1200340000000000 FF00FF0000000000",
         0, 0x04},
        {"offset 1499 split over +33 and bits 0-2 of +34, flag in bit 7", 3, true, 0x00,
         [](XBaseT1S_TrigObj& o) {
             // 1499 is 0x5DB: DB goes to +33 and 5 to the low bits of +34, which becomes 58 | 05 |
             // 80 = DD.
             o.usOffset = 1499;
             o.fOffsetEn = true;
         },
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 DB DD 50"
         " 0000000000000000 0000000000000000",
         0, 0x08},
        {"offset bits above 10 do not reach the record", 4, false, 0x10,
         [](XBaseT1S_TrigObj& o) { o.usOffset = 0xF812; },
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 12 58 50"
         " 0000000000000000 0000000000000000",
         0, 0x00},
        {"IPv4 addresses with eight masks, the data type beside the record", 5, true, 0x00,
         [](XBaseT1S_TrigObj& o) {
             const quint8 ip[8] = {192, 168, 1, 10, 10, 0, 0, 0};
             std::memcpy(o.ucData, ip, 8);
             std::memset(o.ucDataMask, 0xFF, 4);
             // The fifth non-zero mask; the other three stay 0, so the count byte is 50 | 5 = 55.
             o.ucDataMask[4] = 0xFF;
             o.usOffset = 12;
             o.fOffsetEn = true;
             o.ucDataType = XBaseT1S_TrigObj::DataIPv4;
         },
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 0C D8 55"
         " C0A8010A0A000000 FFFFFFFFFF000000",
         1, 0x20},
        {"a disabled condition clears only its own enable bit", 3, false, 0xFF, [](XBaseT1S_TrigObj&) {},
         "5A5A5A 0000 000000000000 000000000000 000000000000 000000000000 0000 0000 00 58 50"
         " 0000000000000000 0000000000000000",
         0, 0xF7},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = filledBlock(c.index, c.enabledBefore);
        // Taken after the fill and before the encode, as the reference for every byte that has to
        // stay.
        const TRIG before = t;
        XBaseT1S_TrigObj o(c.index, c.index);
        o.setSet(c.set);
        c.fill(o);
        ASSERT_TRUE(o.encode(true, &t));
        const QByteArray want = QByteArray::fromHex(c.record);
        // fromHex() skips characters that are not hex digits, so a slip in the table would shorten
        // the record unnoticed. This catches it before the comparison.
        ASSERT_EQ(want.size(), kT1SCondSize);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(recordOf(t, c.index)), kT1SCondSize).toHex(' '),
                  want.toHex(' '));
        EXPECT_EQ(t.bytes()[kTypeAt + c.index], c.type);
        EXPECT_EQ(t.bytes()[kTrigCondEnabledOffset], c.enabledAfter);
        // Nothing else in the block moves.
        TRIG rest = t;
        // The three places an encode may change are put back from the earlier copy: the record,
        // its type byte and the shared enable byte. Any difference left in the whole block is then
        // a stray write.
        std::memcpy(recordOf(rest, c.index), before.bytes() + kT1SCondOffset + kT1SCondSize * c.index,
                    kT1SCondSize);
        rest.bytes()[kTypeAt + c.index] = before.bytes()[kTypeAt + c.index];
        rest.bytes()[kTrigCondEnabledOffset] = before.bytes()[kTrigCondEnabledOffset];
        EXPECT_EQ(0, std::memcmp(rest.bytes(), before.bytes(), sizeof(TRIG)));
    }
    // The single enable byte has bits for indices 0 to 7, so condition 8 has no place in the block
    // and encode() returns false.
    XBaseT1S_TrigObj outside(8, 8);
    TRIG t;
    initTriggerBlock(&t);
    EXPECT_FALSE(outside.encode(true, &t));
    EXPECT_FALSE(outside.encode(true, nullptr));
}

TEST(T1STriggerCondition, DecodeReadsTheRecordBack) {
    XBaseT1S_TrigObj::setEditorFactory(nullptr);
    struct {
        const char* name;
        // Only 1 means IPv4; 0, 2 and 0xFF all come out as raw data, so a byte outside the known
        // range never reaches ucDataType.
        quint8 typeByte;
        quint8 enabled;
        quint8 wantType;
    } const cases[] = {
        {"raw data", 0, 0x40, XBaseT1S_TrigObj::DataRaw},
        {"IPv4", 1, 0x00, XBaseT1S_TrigObj::DataIPv4},
        {"unknown type from a file reads as raw data", 0xFF, 0x40, XBaseT1S_TrigObj::DataRaw},
        {"type 2 reads as raw data", 2, 0x00, XBaseT1S_TrigObj::DataRaw},
    };
    // Chosen so that the parts of shared bytes can be told apart: 7D holds offset bits 5, kept
    // bits 78 and a clear flag; 93 holds count 3 and a kept upper nibble of 9.
    const QByteArray record = QByteArray::fromHex(
        "AABBCC 1234 010203040506 FFFFFFFFFF00 A1A2A3A4A5A6 F0F0F0F0F0F0 88B5 FFFF DB 7D 93"
        " 1122334455667788 FF00FF0000000000");
    ASSERT_EQ(record.size(), kT1SCondSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t;
        initTriggerBlock(&t);
        std::memcpy(recordOf(t, 6), record.constData(), kT1SCondSize);
        t.bytes()[kTypeAt + 6] = c.typeByte;
        t.bytes()[kTrigCondEnabledOffset] = c.enabled;
        XBaseT1S_TrigObj o(6, 6);
        ASSERT_TRUE(o.encode(false, &t));
        EXPECT_EQ(o.ucRsvd[0], 0x12);
        EXPECT_EQ(o.ucRsvd[1], 0x34);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.ucDAMask), 6).toHex(), "ffffffffff00");
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.ucSA), 6).toHex(), "a1a2a3a4a5a6");
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.ucEthType), 2).toHex(), "88b5");
        EXPECT_EQ(o.usOffset, 1499); // 0xDB + 256 * (0x7D & 7)
        EXPECT_FALSE(o.fOffsetEn);   // bit 7 of 0x7D
        EXPECT_EQ(o.ucDataCnt, 3);   // as stored, not recounted
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.ucData), 8).toHex(), "1122334455667788");
        EXPECT_EQ(o.ucDataType, c.wantType);
        // The enable bit of condition 6 is 0x40 in the shared byte.
        EXPECT_EQ(o.isSet(), (c.enabled >> 6) & 1);

        // Written again: bytes 3-4 cleared, the count recounted, the rest kept.
        o.encode(true, &t);
        QByteArray again = record;
        again[3] = again[4] = 0;
        // The masks FF 00 FF give a count of 2, and the upper nibble 9 stays because the block
        // still holds it. DB 7D is unchanged too: the offset is written even with its flag off.
        again[35] = char(0x92);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(recordOf(t, 6)), kT1SCondSize).toHex(' '),
                  again.toHex(' '));
        // The store writes the normalised type, so an unknown 0xFF or 2 in the block becomes 0.
        EXPECT_EQ(t.bytes()[kTypeAt + 6], c.wantType);
    }
}

} // namespace
