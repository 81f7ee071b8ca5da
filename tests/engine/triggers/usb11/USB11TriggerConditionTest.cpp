// The USB 1.1 condition's 19-byte record byte-exact against hand-made
// blocks: the PID byte, each address operator with its invert bit and
// bounds, the frame pattern, the data count and fixed offset, the bits an
// encode keeps, the host bytes beside the record, and decoding back.
#include "engine/triggers/usb11/USB11_TrigObj.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <functional>

namespace {

using C = USB11_TrigObj;
// Each condition has one operator byte from 112 and one PID byte from 120, both indexed by its
// number and both outside its record.
constexpr int kOperatorAt = 112;
constexpr int kPidKindAt = 120;
// Where only bits 3 to 7 or 3 to 6 are kept, 0x5A leaves 0x58; the cleared low bits show that the
// encoder wrote them.
constexpr quint8 kFill = 0x5A; // kept: byte 0, 0x58 of bytes 4 and 6, 0x58 of byte 10

// Points into t, so writing through it changes the block. The index is not checked and must be 0
// to 7.
quint8* recordOf(TRIG& t, int i) {
    return t.bytes() + kUSB11CondOffset + kUSB11CondSize * i;
}

// The host bytes get 0x77, which is neither an operator nor a PID index, so a byte the encoder
// fails to write stands out.
TRIG filledBlock(int i) {
    TRIG t;
    initTriggerBlock(&t);
    std::memset(recordOf(t, i), kFill, kUSB11CondSize);
    t.bytes()[kOperatorAt + i] = 0x77;
    t.bytes()[kPidKindAt + i] = 0x77;
    return t;
}

QByteArray hex(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n).toHex().toUpper();
}

struct RecordCase {
    const char* name;
    int index;
    std::function<void(C&)> fill;
    // In order: a kept byte, PID, spare byte, frame value and frame mask (two bytes each, low byte
    // first), address, limit, offset, control, four data values, four data masks.
    const char* record; // 19 bytes in hex, blanks ignored
    quint8 op, pidKind;
};

TEST(USB11TriggerCondition, RecordBytes) {
    // Clears any factory left installed, so that the conditions are tested without an editor.
    C::setEditorFactory(nullptr);
    const quint8 ff00[4] = {0xFF, 0x00, 0x00, 0x00}, x0ff0[4] = {0x00, 0xFF, 0x00, 0x00};
    const quint8 values[4] = {0xDE, 0xAD, 0xBE, 0xEF}, none[4] = {};
    // The operator byte is needed because the record cannot tell = from >= or != from <=. In the
    // control byte the low bits are the data count and bit 7 the fixed offset: 0x58 | 0x80 | 2 =
    // 0xDA. With any offset the 9 passed in is stored as 0.
    const RecordCase cases[] = {
        {"untouched: PID Any, all fields 0, kept bits stay", 0, [](C&) {},
         "5A 00 00 0058 0058 00 00 00 58 00000000 00000000", 0, 0},
        {"SETUP", 1, [](C& o) { o.pidKind = 2; }, "5A FD 00 0058 0058 00 00 00 58 00000000 00000000", 0, 2},
        {"ACK", 2, [](C& o) { o.pidKind = 7; }, "5A F2 00 0058 0058 00 00 00 58 00000000 00000000", 0, 7},
        {"PRE, the last row", 7, [](C& o) { o.pidKind = 10; },
         "5A FC 00 0058 0058 00 00 00 58 00000000 00000000", 0, 10},
        {"a PID index past the table is Any", 3, [](C& o) { o.pidKind = 11; },
         "5A 00 00 0058 0058 00 00 00 58 00000000 00000000", 0, 0},
        {"= 0x0B mask 0x5F", 0, [](C& o) { o.setAddressComparison(C::OpEqual, 0x0B, 0x5F); },
         "5A 00 00 0058 0058 0B 5F 00 58 00000000 00000000", 0, 0},
        {"!= sets the invert bit", 0, [](C& o) { o.setAddressComparison(C::OpNotEqual, 0x0B, 0x5F); },
         "5A 00 00 0058 0058 8B 5F 00 58 00000000 00000000", 1, 0},
        {">= stores as =", 0, [](C& o) { o.setAddressComparison(C::OpAtLeast, 0x0B, 0x5F); },
         "5A 00 00 0058 0058 0B 5F 00 58 00000000 00000000", 2, 0},
        {"<= stores as !=", 0, [](C& o) { o.setAddressComparison(C::OpAtMost, 0x0B, 0x5F); },
         "5A 00 00 0058 0058 8B 5F 00 58 00000000 00000000", 3, 0},
        {"In Range 10..20", 0, [](C& o) { o.setAddressComparison(C::OpInRange, 10, 20); },
         "5A 00 00 0058 0058 0A 14 00 58 00000000 00000000", 4, 0},
        {"Not In Range 10..20", 0, [](C& o) { o.setAddressComparison(C::OpNotInRange, 10, 20); },
         "5A 00 00 0058 0058 8A 14 00 58 00000000 00000000", 5, 0},
        {"address texts keep 7 bits, an unknown operator is =", 0,
         [](C& o) { o.setAddressComparison(9, 0xFF, 0xFF); },
         "5A 00 00 0058 0058 7F 7F 00 58 00000000 00000000", 0, 0},
        {"frame pattern: 11 bits, bits 11-15 kept", 4,
         [](C& o) {
             // Only 11 bits are taken: 0xFFFF becomes 0x07FF, joined with the kept 0x5800 to
             // 0x5FFF and stored as FF 5F. The mask 0x0123 becomes 0x5923, stored as 23 59.
             o.frameValue = 0xFFFF;
             o.frameMask = 0x0123;
         },
         "5A 00 00 FF5F 2359 00 00 00 58 00000000 00000000", 0, 0},
        {"masks FF 00 00 00: one byte, any offset", 5,
         [&](C& o) { o.setDataPattern(values, ff00, false, 9); },
         "5A 00 00 0058 0058 00 00 00 59 DEADBEEF FF000000", 0, 0},
        {"masks 00 FF 00 00: two bytes at fixed offset 16", 6,
         [&](C& o) { o.setDataPattern(values, x0ff0, true, 16); },
         "5A 00 00 0058 0058 00 00 10 DA DEADBEEF 00FF0000", 0, 0},
        {"no mask: no byte, the fixed offset still on", 6,
         [&](C& o) { o.setDataPattern(values, none, true, 3); },
         "5A 00 00 0058 0058 00 00 03 D8 DEADBEEF 00000000", 0, 0},
        {"the spare byte is written back", 1, [](C& o) { o.spare = 0xA5; },
         "5A 00 A5 0058 0058 00 00 00 58 00000000 00000000", 0, 0},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = filledBlock(c.index);
        // Copied before encoding, as the reference for every byte the condition must leave alone.
        const TRIG before = t;
        C o(c.index, c.index);
        c.fill(o);
        ASSERT_TRUE(o.encode(true, &t));
        EXPECT_EQ(QByteArray(c.record).replace(' ', ""), hex(recordOf(t, c.index), kUSB11CondSize));
        EXPECT_EQ(c.op, t.bytes()[kOperatorAt + c.index]);
        EXPECT_EQ(c.pidKind, t.bytes()[kPidKindAt + c.index]);
        // Nothing else of the block changes (the enable bit stays clear).
        for (int k = 0; k < int(sizeof t); ++k) {
            // r is the position relative to this condition's record. Bytes inside it and the two
            // host bytes are left out, having been checked above.
            const int r = k - (kUSB11CondOffset + kUSB11CondSize * c.index);
            if ((r < 0 || r >= kUSB11CondSize) && k != kOperatorAt + c.index && k != kPidKindAt + c.index)
                ASSERT_EQ(before.bytes()[k], t.bytes()[k]) << "byte " << k;
        }
    }
}

// Uses condition 3 with a different value in each field, so that fields swapped on the way would
// show.
TEST(USB11TriggerCondition, EncodeThenDecodeRestoresEveryField) {
    C::setEditorFactory(nullptr);
    TRIG t = filledBlock(3);
    C a(3, 3);
    a.pidKind = 9; // STALL
    a.setAddressComparison(C::OpNotInRange, 0x21, 0x42);
    a.spare = 0x33;
    a.frameValue = 0x0456;
    a.frameMask = 0x07F0;
    // The third mask is the last that is not zero, so the data count is 3 even though the second
    // is zero.
    const quint8 v[4] = {1, 2, 3, 4}, m[4] = {0x0F, 0, 0xF0, 0};
    a.setDataPattern(v, m, true, 200);
    a.setSet(true);
    ASSERT_TRUE(a.encode(true, &t));
    // Condition 3 owns bit 3 of the enable byte, 1 << 3 = 0x08.
    EXPECT_EQ(0x08, t.bytes()[kTrigCondEnabledOffset]);
    // Record byte 1 is not read back: the PID comes from its host byte.
    recordOf(t, 3)[1] = 0xF5;

    // Decoding goes into a fresh object, so nothing can be left over from the one that encoded.
    C b(3, 3);
    ASSERT_TRUE(b.encode(false, &t));
    EXPECT_TRUE(b.isSet());
    EXPECT_EQ(9, b.pidKind);
    EXPECT_EQ(C::OpNotInRange, b.addressOperator);
    // The address field keeps the invert bit: 0x21 | 0x80 = 0xA1.
    EXPECT_EQ(0xA1, b.address);
    EXPECT_EQ(0x42, b.addressLimit);
    EXPECT_EQ(0x33, b.spare);
    EXPECT_EQ(0x0456, b.frameValue);
    EXPECT_EQ(0x07F0, b.frameMask);
    EXPECT_EQ(200, b.dataOffset);
    // In memory the fixed offset flag sits in dataControl beside the count; the record has it in
    // bit 7 of the control byte.
    EXPECT_EQ(3 | C::kFixedOffset, b.dataControl);
    EXPECT_EQ(0, std::memcmp(v, b.dataValue, 4));
    EXPECT_EQ(0, std::memcmp(m, b.dataMask, 4));
    // Records run from 0 to 7, and encode refuses index 8 by returning false.
    EXPECT_FALSE(C(8, 8).encode(true, &t)); // no record 8
}

TEST(USB11TriggerCondition, HostBytesOutsideTheTablesDecodeAsAnyAndEqual) {
    C::setEditorFactory(nullptr);
    // The first pair is the smallest that is out of range: operators end at 5 and PID indexes at
    // 10.
    const quint8 stored[][2] = {{6, 11}, {0xFF, 0xFF}, {0x80, 200}};
    for (const auto& s : stored) {
        TRIG t = filledBlock(2);
        t.bytes()[kOperatorAt + 2] = s[0];
        t.bytes()[kPidKindAt + 2] = s[1];
        C o(2, 2);
        // Both fields start at valid values other than the expected ones, so decoding has to
        // overwrite them and not merely skip the bad byte.
        o.addressOperator = C::OpInRange;
        o.pidKind = 4;
        ASSERT_TRUE(o.encode(false, &t));
        EXPECT_EQ(C::OpEqual, o.addressOperator) << int(s[0]);
        EXPECT_EQ(0, o.pidKind) << int(s[1]);
        // After decoding, both indexes must be usable directly in the text tables.
        EXPECT_STREQ("Any", C::pid(o.pidKind).text);
        EXPECT_STREQ("=", C::kOperatorTexts[o.addressOperator]);
    }
}

} // namespace
