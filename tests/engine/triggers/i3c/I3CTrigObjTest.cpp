// The I3C condition record from what the editor's controls hold and back:
// address with R/W and ACK, CCC entries (both "All ... CCC" ones), data at
// any or a fixed offset with T choices, HDR-DDR with a word offset, and the
// ENTDAA layout in a later condition only.
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>

namespace {

// Copies condition i's record out of the block. Records lie back to back, kI3CCondSize bytes
// apart.
QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kI3CCondOffset + kI3CCondSize * i,
                      kI3CCondSize);
}

struct Case {
    const char* name;
    int index;
    I3CCondEntries entries;
    const char* bytes; // the 18 record bytes
    // The command value as a 16-bit number: 32 for 20h, 256 and 257 for the two class entries, and
    // 0 when no command is chosen.
    int cccIndex;      // block +129 + 2 i
    bool entdaa;
};

// Starts from default entries and applies the case's changes, so each table row names only what
// differs from an untouched editor.
I3CCondEntries make(std::function<void(I3CCondEntries&)> f) {
    I3CCondEntries e;
    f(e);
    return e;
}

const Case kCases[] = {
    {"address 7Eh write ACK", 1, make([](I3CCondEntries& e) {
         // 7Eh moves up one bit to FC, write leaves bit 0 at 0, and mask FF compares address and
         // R/W together.
         e.address = "7Eh";
         e.rw = 2;
         e.ack = 1;
     }),
     "01 FC 00 00 FF 00 00 10 00 00000000 00000000 00", 0, false},
    {"all broadcast CCC", 1, make([](I3CCondEntries& e) { e.ccc = I3CCondEntries::kAllBroadcast; }),
     "02 00 00 00 00 80 00 00 00 00000000 00000000 00", 256, false},
    {"all direct CCC, T 1", 1, make([](I3CCondEntries& e) {
         e.ccc = I3CCondEntries::kAllDirect;
         e.t = 2;
     }),
     "02 00 80 00 00 80 00 22 00 00000000 00000000 00", 257, false},
    {"one byte at a fixed offset", 2, make([](I3CCondEntries& e) {
         // The fixed offset sets bit 7 of byte 0, and byte 8 holds offset plus data length: 3 + 1
         // = 4. Without the fixed offset, as in the next case, byte 8 is the length alone.
         e.data[0] = "5Ah";
         e.fixedOffset = true;
         e.offset = 3;
     }),
     "81 00 00 00 00 00 00 00 04 0000005A 000000FF 00", 0, false},
    {"any offset keeps 0", 2, make([](I3CCondEntries& e) {
         e.data[0] = "5Ah";
         e.offset = 3;
     }),
     "01 00 00 00 00 00 00 00 01 0000005A 000000FF 00", 0, false},
    {"T choices on two bytes", 2, make([](I3CCondEntries& e) {
         // Data is right-aligned with the first byte highest: 01h, 02h become 00000102 under mask
         // 0000FFFF. In C8 the high nibble marks the two T bits in use and the low nibble holds
         // their values, 1 then 0.
         e.data[0] = "01h";
         e.data[1] = "02h";
         e.dataT[0] = 2;
         e.dataT[1] = 1;
     }),
     "01 00 00 00 00 00 00 00 02 00000102 0000FFFF C8", 0, false},
    {"HDR-DDR at word 2", 4, make([](I3CCondEntries& e) {
         // The offset counts words, so byte 8 is 2 * 2 + 2 = 6. An X digit is stored as 0 with a 0
         // mask digit: 12X4 gives 1204 and FF0F.
         e.ccc = I3CCondEntries::kHdrDdr;
         e.preamble = 3; // "2'b10"
         e.hdr = "12X4h";
         e.hdrFixedOffset = true;
         e.hdrOffset = 2;
     }),
     "82 00 20 00 00 FF 00 00 06 00001204 0000FF0F C4", 32, false},
    {"ENTDAA in the first condition", 0, make([](I3CCondEntries& e) {
         e.ccc = I3CCondEntries::kEntdaa;
         e.data[0] = "ABh";
     }),
     "02 00 07 00 00 FF 00 00 01 000000AB 000000FF 00", 7, false},
    {"ENTDAA in a later condition", 3, make([](I3CCondEntries& e) {
         // The address bits run through the T slots too: bits 8, 17 and 26 of the 32 (0, 1, 0) go
         // into the low nibble of E4. What stays is FF, 01, FE and the five bits 00001, stored as
         // 08, and the mask leaves out the three unused low bits.
         e.ccc = I3CCondEntries::kEntdaa;
         e.data[0] = "FFh";
         e.data[1] = "00h";
         e.data[2] = "FFh";
         e.data[3] = "81h";
     }),
     // 32 bits FF00FF81: 8 bits, a T slot, 8, a T slot, 8, a T slot, the last 5 bits
     "02 00 07 00 00 FF 00 00 04 FF01FE08 FFFFFFF8 E4", 7, true},
};

TEST(I3CTrigObj, ConditionRecords) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TRIG t;
        initTriggerBlock(&t);
        {
            I3C_TrigObj o(c.index, c.index);
            // Entries are stored first, then the condition is marked as set, and encode(true)
            // writes both into the block.
            o.storeEntries(c.entries);
            o.setSet(true);
            ASSERT_TRUE(o.encode(true, &t));
        }
        EXPECT_EQ(record(t, c.index).toHex(' ').toUpper(), sxatest::hexBytes(c.bytes).toHex(' ').toUpper());
        EXPECT_EQ(qFromLittleEndian<quint16>(t.bytes() + 129 + 2 * c.index), c.cccIndex);
        EXPECT_EQ(t.bytes()[145 + c.index], c.entdaa ? 1 : 0);
        // An exact comparison, so no other condition may be marked: index 3 must give 8.
        EXPECT_EQ(t.clause.conditionSetFlags, 1 << c.index);

        // A new object reads the block, so nothing left in the first one can hide a field that was
        // not stored.
        I3C_TrigObj back(c.index, c.index);
        ASSERT_TRUE(back.encode(false, &t));
        I3CCondEntries shown;
        back.loadEntries(&shown);
        const I3CCondEntries& in = c.entries;
        EXPECT_EQ(shown.address, in.address);
        EXPECT_EQ(shown.rw, in.rw);
        EXPECT_EQ(shown.ack, in.ack);
        EXPECT_EQ(shown.ccc, in.ccc);
        EXPECT_EQ(shown.t, in.t);
        if (in.ccc == I3CCondEntries::kHdrDdr) {
            EXPECT_EQ(shown.hdr, in.hdr);
            EXPECT_EQ(shown.preamble, in.preamble);
            EXPECT_EQ(shown.hdrOffset, in.hdrOffset);
        } else {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(shown.data[j], in.data[j]) << j;
                EXPECT_EQ(shown.dataT[j], in.dataT[j]) << j;
            }
            // An offset typed while "any offset" is chosen is not stored and therefore loads as 0.
            EXPECT_EQ(shown.offset, in.fixedOffset ? in.offset : 0);
        }
        // HDR and plain data each have their own flag for the fixed offset. The two are joined so
        // that one check serves both kinds.
        EXPECT_EQ(shown.fixedOffset || shown.hdrFixedOffset, in.fixedOffset || in.hdrFixedOffset);
    }
}

TEST(I3CTrigObj, RecordsFromFilesAreBounded) {
    TRIG t;
    initTriggerBlock(&t);
    quint8* r = t.bytes() + kI3CCondOffset;
    r[0] = 0x60; // kind 0, bits 5 and 6
    // 4000 is beyond the command list and must fall back to 0.
    qToLittleEndian<quint16>(4000, t.bytes() + 129);
    t.bytes()[145] = 1; // ENTDAA in the first condition
    r[5] = 0x80;
    r[2] = 0x85; // a broadcast mask with a direct value
    I3C_TrigObj o(0, 0);
    ASSERT_TRUE(o.encode(false, &t));
    // Reading also cleans the block: the stray bits 5 and 6 are cleared in place, while the object
    // takes kind 0 as 1.
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(o.i8Kind, 1);
    EXPECT_EQ(o.i16CccIndex, 0);
    EXPECT_FALSE(o.fEntdaa);
    // Only the bits under the mask count: 0x85 & 0x80 = 0x80, which is the direct class and not
    // command 85h.
    EXPECT_EQ(o.cccEntry(), I3CCondEntries::kAllDirect);
    // Eight command fields of two bytes fill 129 to 144, right up to the ENTDAA flags at 145.
    // Index 8 would reach into those, so encode must refuse it.
    I3C_TrigObj outside(8, 8);
    EXPECT_FALSE(outside.encode(false, &t));
}

} // namespace
