// The MDIO condition record, byte for byte, and the host bytes beside it.
#include "engine/triggers/mdio/MDIO_TrigObj.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using Rec = std::array<quint8, kMDIOCondSize>;
using C = MDIO_TrigObj;

// set fills the fields of a fresh condition, record is what encode must then write, and the two
// comparison codes are expected in the host bytes, outside the record.
struct RecordCase {
    const char* name;
    std::function<void(C&)> set;
    Rec record;
    quint8 phyCmp;
    quint8 regCmp;
};

// invert and cmp are separate on purpose: invert ends up as bit 7 of the first record byte, cmp in
// the host byte. A caller has to pass a matching pair, for example true with CmpNotEqual. second
// is a mask for the single-value comparisons and the upper bound for the ranges.
C::Address addr(quint8 first, quint8 second, bool invert, quint8 cmp, bool spare = false) {
    C::Address a;
    a.first = first;
    a.second = second;
    a.invert = invert;
    a.spare = spare;
    a.comparison = cmp;
    return a;
}

TEST(MDIOTriggerCondition, RecordBytesAndHostBytes) {
    // The factory is static, so one installed by another test in the same process would still
    // apply. Without it the fields set by hand are the only source of the record.
    C::setEditorFactory(nullptr);
    const RecordCase cases[] = {
        {"any", [](C&) {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"clause45 read",
         [](C& c) {
             // A compared ST gives 20h, its value 0 adds nothing, and the OP mask fills the low
             // four bits: 20h + 08h = 28h.
             c.stCompared = true;
             c.opMask = 0x8;
         },
         {0x28, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"clause22 op1",
         [](C& c) {
             // 20h for compared, 10h for an ST value of 1 and 02h for the OP mask add up to 32h.
             c.stCompared = true;
             c.stValue = true;
             c.opMask = 0x2;
         },
         {0x32, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"phy = 1Fh",
         [](C& c) { c.phy = addr(31, 31, false, C::CmpEqual); },
         {0, 0x1F, 0x1F, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"phy >= keeps = bytes",
         [](C& c) { c.phy = addr(31, 31, false, C::CmpAtLeast); },
         {0, 0x1F, 0x1F, 0, 0, 0, 0, 0, 0},
         2,
         0},
        {"phy != inverts",
         [](C& c) { c.phy = addr(3, 31, true, C::CmpNotEqual); },
         {0, 0x83, 0x1F, 0, 0, 0, 0, 0, 0},
         1,
         0},
        {"phy <= as !=",
         [](C& c) { c.phy = addr(3, 31, true, C::CmpAtMost); },
         {0, 0x83, 0x1F, 0, 0, 0, 0, 0, 0},
         3,
         0},
        {"phy spare",
         [](C& c) { c.phy = addr(0, 0, false, C::CmpEqual, true); },
         {0, 0x40, 0, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"reg in range",
         [](C& c) { c.reg = addr(2, 5, false, C::CmpInRange); },
         {0, 0, 0, 2, 5, 0, 0, 0, 0},
         0,
         4},
        {"reg not in range",
         [](C& c) { c.reg = addr(2, 5, true, C::CmpNotInRange); },
         {0, 0, 0, 0x82, 5, 0, 0, 0, 0},
         0,
         5},
        {"fields kept to 5 bits",
         [](C& c) { c.reg = addr(0xFF, 0xFF, false, C::CmpEqual); },
         {0, 0, 0, 0x1F, 0x1F, 0, 0, 0, 0},
         0,
         0},
        {"data 1234h",
         [](C& c) {
             // Value and mask are stored high byte first, unlike the little-endian numbers
             // elsewhere in the block: 1234h becomes 12h, 34h.
             c.dataValue = 0x1234;
             c.dataMask = 0xFFFF;
         },
         {0, 0, 0, 0, 0, 0x12, 0x34, 0xFF, 0xFF},
         0,
         0},
        {"data 12X4h",
         [](C& c) {
             // The X digit is zero in the value and in the mask, so 12X4h gives 1204h with FF0Fh.
             c.dataValue = 0x1204;
             c.dataMask = 0xFF0F;
         },
         {0, 0, 0, 0, 0, 0x12, 0x04, 0xFF, 0x0F},
         0,
         0},
    };
    for (const RecordCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        TRIG t;
        initTriggerBlock(&t);
        quint8* b = t.bytes();
        // Condition 3 is used so that a wrong offset shows: its record starts at 339 + 3 * 9 =
        // 366, and its host bytes are 123 and 115.
        C c(3, 3);
        tc.set(c);
        c.setSet(true);
        // A5h has bit 3 clear, so ADh afterwards proves that encode added 08h and touched no
        // neighbour.
        b[231] = 0xA5; // bits of the other conditions
        ASSERT_TRUE(c.encode(true, &t));
        Rec got;
        std::copy(b + 339 + 27, b + 339 + 36, got.begin());
        EXPECT_EQ(got, tc.record);
        EXPECT_EQ(b[120 + 3], tc.phyCmp);
        EXPECT_EQ(b[112 + 3], tc.regCmp);
        EXPECT_EQ(b[231], 0xAD); // bit 3 set, the rest as they were
        // The 72 bytes are eight records of nine. Apart from 366 to 374, which belong to condition
        // 3, they must still be zero.
        for (int at = 339; at < 339 + 72; ++at) {
            if (at < 366 || at >= 375) {
                ASSERT_EQ(b[at], 0) << at;
            }
        }

        // The reader needs the same index as the writer, since the index selects the record, the
        // host bytes and the set bit.
        C back(3, 3);
        ASSERT_TRUE(back.encode(false, &t));
        EXPECT_EQ(back.isSet(), true);
        EXPECT_EQ(back.opMask, c.opMask & 0x0F);
        EXPECT_EQ(back.stCompared, c.stCompared);
        EXPECT_EQ(back.stValue, c.stValue);
        // Just five bits of an address are stored, so a field set to FFh comes back as 1Fh; the OP
        // mask is cut to four bits in the same way.
        EXPECT_EQ(back.phy.first, c.phy.first & 0x1F);
        EXPECT_EQ(back.phy.invert, c.phy.invert);
        EXPECT_EQ(back.phy.spare, c.phy.spare);
        // This can come from the host byte only: "=" and ">=" write identical records and differ
        // there as 0 and 2.
        EXPECT_EQ(back.phy.comparison, c.phy.comparison);
        EXPECT_EQ(back.reg.second, c.reg.second & 0x1F);
        EXPECT_EQ(back.reg.comparison, c.reg.comparison);
        EXPECT_EQ(back.dataValue, c.dataValue);
        EXPECT_EQ(back.dataMask, c.dataMask);
    }
}

TEST(MDIOTriggerCondition, KeepsInstrumentBitsAndReadsUnknownComparisonsAsEqual) {
    C::setEditorFactory(nullptr);
    TRIG t;
    initTriggerBlock(&t);
    quint8* b = t.bytes();
    quint8* r = b + 339;
    // Byte 1 has bit 5 set but not bits 6 and 7, because those are the spare and invert flags,
    // which the condition writes itself. In bytes 2 and 4 all three upper bits are foreign.
    const Rec stored = {0xC0, 0x20, 0xE0, 0x20, 0xE0, 0, 0, 0, 0};
    std::copy(stored.begin(), stored.end(), r);
    C c(0, 0);
    ASSERT_TRUE(c.encode(true, &t));
    // Bits 6-7 of byte 0 are cleared; bits 5-7 of the field bytes stay.
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0x20);
    EXPECT_EQ(r[2], 0xE0);
    EXPECT_EQ(r[3], 0x20);
    EXPECT_EQ(r[4], 0xE0);

    // Only the low four bits count, and codes from 6 up read as 0 (equal). So 06h and 0Fh give 0,
    // while F2h gives 2 despite its upper bits.
    for (quint8 stored : {quint8(6), quint8(0x0F), quint8(0xF2)}) {
        b[112] = stored;
        b[120] = stored;
        C back(0, 0);
        back.encode(false, &t);
        const quint8 want = (stored & 0x0F) < 6 ? (stored & 0x0F) : 0;
        EXPECT_EQ(back.reg.comparison, want) << int(stored);
        EXPECT_EQ(back.phy.comparison, want) << int(stored);
    }
}

} // namespace
