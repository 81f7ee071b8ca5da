// Decoding crafted 1-Wire slots into result codes, one table of named cases:
// each builds its line, adjusts the settings and gives the items it expects.
#include "OneWirePlugin.h"
#include "engine/plugins/DecodeMessage.h"
#include "plugins/1_wire/OneWireAnalysis.h"

#include <functional>

using namespace onewiretest;

namespace {

using Items = std::vector<OneWireItem>;

// The reset and presence every case opens with, after the Idle at the range start.
Items openingItems(const OneWireLine& l) {
    // An item is a position and a code, and lasts until the next item's position. Edges 0 and 1
    // belong to the reset and the presence, so in every line that opens this way the first bit
    // slot falls at falls[2] and the first byte ends with falls[9].
    return {{0, IDLE}, {l.falls[0], RESET}, {l.rises[0], IDLE}, {l.falls[1], PRESENCE}, {l.rises[1], IDLE}};
}

// Takes the head by value, so the caller's list is not changed.
Items with(Items head, std::initializer_list<OneWireItem> tail) {
    head.insert(head.end(), tail);
    return head;
}

// One row of the table. A null settings function leaves the defaults in place.
struct SlotCase {
    const char* name;
    std::function<void(DecodeDataSetting&)> settings;
    // Builds and installs the line; returns the expected items.
    std::function<Items(OneWireLine&)> build;
};

// A line of the reset, the presence and eight slots whose low times are given (70-us periods).
Items lowTimes(OneWireLine& l, std::initializer_list<int64_t> lows, uint32_t expected) {
    // Each low time t is followed by 70 - t of high, so the period stays at 70 us and only the low
    // time decides the bit.
    l.resetPresence();
    for (int64_t t : lows)
        l.low(t, 70 - t);
    l.install();
    const auto& f = l.falls;
    // The byte's Idle begins 120 us after the fall of its eighth slot, falls[9]; the closing Idle
    // marks the end of the range, 1000 past the last slot.
    return with(openingItems(l), {{f[2], expected}, {f[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
}

// Three bits 1, 0, 1, then a slot of `period` us and four more 1s: the
// recovery after a slot has no upper bound, so the byte is whole.
Items threeBitsThen(OneWireLine& l, int64_t period) {
    // The first bit sent is the lowest: 1, 0, 1 and five more 1s leave only bit 1 clear, which is
    // 0xFD. The expected positions come from the recorded edges, so they move along with the long
    // period.
    l.resetPresence().bit(1).bit(0).bit(1).bit(1, period).bit(1).bit(1).bit(1).bit(1);
    l.install();
    return with(openingItems(l),
                {{l.falls[2], data(0xFD)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
}

// The reset's low time `low`: a reset, or (false) a pulse the waiting state passes over.
Items resetOf(OneWireLine& l, int64_t low, bool isReset) {
    // Without a valid reset the presence and the byte behind it must leave no trace either, which
    // is why only the two outer Idles remain in that case.
    l.low(low, 30).low(100, 400).byte(0x5A);
    l.install();
    if (!isReset)
        return {{0, IDLE}, {l.now() + 1000, IDLE}};
    return with(openingItems(l),
                {{l.falls[2], data(0x5A)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
}

// A pulse outside the presence window becomes an UNKNOWN item from its fall to its rise. The
// decoder then waits for a new reset, so the 0x5A that follows is not reported.
Items presenceOf(OneWireLine& l, int64_t low, bool isPresence) {
    l.low(500, 30).low(low, 400).byte(0x5A);
    l.install();
    if (isPresence)
        return with(openingItems(l),
                    {{l.falls[2], data(0x5A)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
    return {{0, IDLE},          {l.falls[0], RESET},   {l.rises[0], IDLE}, {l.falls[1], UNKNOWN},
            {l.rises[1], IDLE}, {l.now() + 1000, IDLE}};
}

// Write-zero 1-10 us (0.8-12 us) below write-one 30-50 us (24-60 us), a gap between.
void windowsApart(DecodeDataSetting& c) {
    // The words are in nanoseconds. Words 11 and 12 bound write-zero, words 0 and 10 write-one.
    // With 0.8 and 1.2 as tolerances write-zero ends at 12 us and write-one starts at 24 us, so a
    // low time of 18 us fits neither.
    c.settingWords[11] = 1000;
    c.settingWords[12] = 10000;
    c.settingWords[0] = 30000;
    c.settingWords[10] = 50000;
}

// The names also become test names with everything but letters and digits replaced by an
// underscore, so two names must still differ after that.
const SlotCase kSlotCases[] = {
    {"reset, presence and eight 70-us one slots give 0xFF", nullptr,
     [](OneWireLine& l) {
         return lowTimes(l, {6, 6, 6, 6, 6, 6, 6, 6}, data(0xFF));
     }},
    {"a reset of 0.8 x 480 us is one", nullptr, [](OneWireLine& l) { return resetOf(l, 384, true); }},
    {"a reset of one microsecond less is none", nullptr,
     [](OneWireLine& l) { return resetOf(l, 383, false); }},
    {"a reset of 1.2 x 640 us is one", nullptr, [](OneWireLine& l) { return resetOf(l, 768, true); }},
    {"a reset of one microsecond more is none", nullptr,
     [](OneWireLine& l) { return resetOf(l, 769, false); }},
    {"a presence of 0.8 x 60 us is one", nullptr, [](OneWireLine& l) { return presenceOf(l, 48, true); }},
    {"a presence of 47 us is unknown", nullptr, [](OneWireLine& l) { return presenceOf(l, 47, false); }},
    {"a presence of 1.2 x 240 us is one", nullptr, [](OneWireLine& l) { return presenceOf(l, 288, true); }},
    {"a presence of 289 us is unknown", nullptr, [](OneWireLine& l) { return presenceOf(l, 289, false); }},
    {"60-us slots lie below the 61-125 us period window", nullptr,
     [](OneWireLine& l) {
         // The first slot is already too short to be a bit, so it alone is shown as unknown; the
         // other seven are passed over while the decoder waits for a reset.
         l.resetPresence();
         for (int i = 0; i < 8; ++i)
             l.bit(1, 60);
         l.install();
         return with(openingItems(l), {{l.falls[2], UNKNOWN}, {l.rises[2], IDLE}, {l.now() + 1000, IDLE}});
     }},
    {"a 61-us and a 125-us period are bits", nullptr,
     [](OneWireLine& l) {
         // The only 0 is the fifth bit, value 0x10, so the byte is 0xFF - 0x10 = 0xEF. Both limits
         // are tried with a 1, and the upper one with a 0 as well.
         l.resetPresence().bit(1, 61).bit(1, 125).bit(1).bit(1).bit(0, 125).bit(1, 61).bit(1).bit(1);
         l.install();
         return with(openingItems(l),
                     {{l.falls[2], data(0xEF)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
     }},
    {"a 126-us period is a bit", nullptr, [](OneWireLine& l) { return threeBitsThen(l, 126); }},
    {"a 5-ms period is a bit", nullptr, [](OneWireLine& l) { return threeBitsThen(l, 5000); }},
    {"write-one and write-zero windows at their tolerances", nullptr,
     [](OneWireLine& l) {
         // Write-one reaches up to 1.2 x 15 = 18 us and write-zero starts at 0.8 x 60 = 48 us. The
         // bits are 1, 1, 0, 0 and four 1s, lowest first: 0xF3.
         return lowTimes(l, {1, 18, 48, 60, 6, 6, 6, 6}, data(0xF3));
     }},
    {"a low time between the one and zero windows is a slave's 0", nullptr,
     [](OneWireLine& l) {
         // 19, 30 and 47 us lie just between the two windows and give three 0s; 18 us is still a
         // 1. Lowest bit first, that is 0xF8.
         return lowTimes(l, {19, 30, 47, 18, 6, 6, 6, 6}, data(0xF8));
     }},
    // Write-one 1-50 us (0.8-60 us with the tolerance) over write-zero's 48-144 us.
    {"a low time in both windows where they overlap is a 1",
     [](DecodeDataSetting& c) { c.settingWords[10] = 50000; },
     [](OneWireLine& l) {
         // 50 and 55 us fit both windows and must read 1, while 62 us is past write-one's 60 us
         // and reads 0. That clears bit 3 only: 0xFF - 0x08 = 0xF7.
         return lowTimes(l, {6, 50, 55, 62, 6, 6, 6, 6}, data(0xF7));
     }},
    {"a write-zero window below the write-one window reads both",
     windowsApart,
     [](OneWireLine& l) {
         // Here the short pulse is the 0 and the longer one the 1. The 6-us slots are bits 0 and
         // 2, so 0xFF - 0x05 = 0xFA; 59 us is just inside write-one's upper tolerance.
         return lowTimes(l, {6, 30, 6, 30, 30, 30, 59, 30}, data(0xFA));
     }},
    {"a low time in the gap between the windows is no bit",
     windowsApart,
     [](OneWireLine& l) {
         // The slots read 0 and 1, then 18 us falls into the gap. The two bits so far come out as
         // an incomplete 0x02, the pulse itself is unknown, and the good slot after it is ignored
         // for want of a reset.
         l.resetPresence().low(6, 64).low(30, 40).low(18, 52).low(6, 64);
         l.install();
         return with(openingItems(l), {{l.falls[2], uncomplete(0x02)},
                                       {l.falls[4], UNKNOWN},
                                       {l.rises[4], IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"the Idle after a byte stays behind its last slot with a 5-ms interval maximum",
     [](DecodeDataSetting& c) { c.settingWords[9] = 5000000; },
     [](OneWireLine& l) {
         // Going back 5 ms from the next slot would put the Idle before the byte it follows. It is
         // held at rises[9], the end of the byte's last low pulse.
         l.resetPresence().bytes({0xA5, 0x3C});
         l.install();
         return with(openingItems(l), {{l.falls[2], data(0xA5)},
                                       {l.rises[9], IDLE},
                                       {l.falls[10], data(0x3C)},
                                       {l.falls[17] + 120, IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"a byte followed by a slot ends its Idle an interval before the next slot", nullptr,
     [](OneWireLine& l) {
         // The 5 us are the default interval maximum in word 9, 5000 ns. The second byte occupies
         // falls[10] to falls[17], and with no slot behind it its Idle is placed by the 120 us
         // instead.
         l.resetPresence().bytes({0xA5, 0x3C});
         l.install();
         return with(openingItems(l), {{l.falls[2], data(0xA5)},
                                       {l.falls[10] - 5, IDLE},
                                       {l.falls[10], data(0x3C)},
                                       {l.falls[17] + 120, IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"the last slot before the line rests and a reset follows is a bit", nullptr,
     [](OneWireLine& l) {
         // The last slot of 0x5A has no near successor, only a reset more than 1000 us later, and
         // must still count as the eighth bit. The second reset is edge 10 and its presence edge
         // 11, so the next byte starts at edge 12.
         l.resetPresence().byte(0x5A).idle(1000).resetPresence().byte(0x11);
         l.install();
         const auto& f = l.falls;
         const auto& r = l.rises;
         return with(openingItems(l), {{f[2], data(0x5A)},
                                       {f[9] + 120, IDLE},
                                       {f[10], RESET},
                                       {r[10], IDLE},
                                       {f[11], PRESENCE},
                                       {r[11], IDLE},
                                       {f[12], data(0x11)},
                                       {f[19] + 120, IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"a reset among the bits keeps the bits as an incomplete byte", nullptr,
     [](OneWireLine& l) {
         // The bits 0 and 1 give 0x02, lowest first. The incomplete item runs straight up to the
         // reset at falls[4] with no Idle between them, and the decoder then starts over with a
         // whole byte.
         l.resetPresence().bit(0).bit(1).resetPresence().byte(0x42);
         l.install();
         const auto& f = l.falls;
         const auto& r = l.rises;
         return with(openingItems(l), {{f[2], uncomplete(0x02)},
                                       {f[4], RESET},
                                       {r[4], IDLE},
                                       {f[5], PRESENCE},
                                       {r[5], IDLE},
                                       {f[6], data(0x42)},
                                       {f[13] + 120, IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"a 300-us pulse among the bytes is unknown and waits for the next reset", nullptr,
     [](OneWireLine& l) {
         // 300 us is above write-zero's 144 us and below the shortest reset of 384 us. The bytes
         // 0x81 and 0x99 show the difference: the one before the pulse is kept, the one after it
         // is not reported.
         l.resetPresence().byte(0x81).low(300, 100).byte(0x99);
         l.install();
         return with(openingItems(l), {{l.falls[2], data(0x81)},
                                       {l.falls[10] - 5, IDLE},
                                       {l.falls[10], UNKNOWN},
                                       {l.rises[10], IDLE},
                                       {l.now() + 1000, IDLE}});
     }},
    {"a capture that ends on the last slot's rising edge completes the byte", nullptr,
     [](OneWireLine& l) {
         // Seven 0s and a 6-us pulse, a 1 in the top bit, make 0x80. The last slot has no
         // following fall to measure its period by, so its low time alone must be enough.
         l.resetPresence();
         for (int i = 0; i < 7; ++i)
             l.bit(0);
         l.low(6, 0);
         l.install(1); // the range's last sample follows the rising edge, where its Idle is
         return with(openingItems(l), {{l.falls[2], data(0x80)}, {l.now(), IDLE}, {l.now() + 1, IDLE}});
     }},
    {"a capture that ends low ends inside a pulse, which is no slot", nullptr,
     [](OneWireLine& l) {
         // The 200-us pulse is too long for a write-zero, at most 144 us, and too short for a
         // reset. The two 1s before it are kept as an incomplete 0x03.
         l.resetPresence().bit(1).bit(1).low(200, 0);
         l.install(20);
         return with(openingItems(l), {{l.falls[2], uncomplete(0x03)},
                                       {l.falls[4], UNKNOWN},
                                       {l.rises[4], IDLE},
                                       {l.now() + 20, IDLE}});
     }},
    {"msb first puts the first bit on top", [](DecodeDataSetting& c) { c.settingsFlags |= 4; },
     [](OneWireLine& l) {
         // The second argument sends the top bit first, which matches the order chosen by the
         // flag, so the value comes back as it was sent.
         l.resetPresence().byte(0x12, true);
         l.install();
         return with(openingItems(l),
                     {{l.falls[2], data(0x12)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
     }},
    {"lsb first reads the same slots the other way", nullptr,
     [](OneWireLine& l) {
         // 0x12 is 00010010; read from the other end it is 01001000, or 0x48.
         l.resetPresence().byte(0x12, true);
         l.install();
         return with(openingItems(l),
                     {{l.falls[2], data(0x48)}, {l.falls[9] + 120, IDLE}, {l.now() + 1000, IDLE}});
     }},
};

// Lets a failure show the case by name; GoogleTest would otherwise dump the bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class OneWireSlots : public OneWirePluginTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(OneWireSlots, GiveTheirItems) {
    OneWireLine line;
    // The build installs the line that decodeAll reads, and works out the expected items from the
    // edges it recorded, so it has to run before the decode.
    const Items expected = GetParam().build(line);
    if (GetParam().settings)
        GetParam().settings(m_ctx);
    int32_t n = 0;
    const Items items = decodeAll(&n);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(n, int32_t(expected.size()) - 1); // the closing Idle is not counted
}

INSTANTIATE_TEST_SUITE_P(Crafted, OneWireSlots, ::testing::ValuesIn(kSlotCases),
                         [](const ::testing::TestParamInfo<SlotCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in such
                             // names. The cast to uint8_t keeps isalnum from being handed a
                             // negative value, which is undefined.
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(uint8_t(*c)) ? *c : '_';
                             return n;
                         });

// DS2401: the ROM layer's items.
class OneWireDs2401 : public OneWirePluginTest {
protected:
    void SetUp() override {
        OneWirePluginTest::SetUp();
        // Word 14 selects the chip set, 0 by default. It is set after the base class has done its
        // own set-up, so that nothing there can put it back.
        m_ctx.settingWords[14] = 1;
    }
};

TEST_F(OneWireDs2401, ReadRomChecksTheCrc) {
    // The serial-number example of the CRC's own documentation: CRC A2.
    for (const uint8_t crc : {uint8_t(0xA2), uint8_t(0xA3)}) {
        SCOPED_TRACE(int(crc));
        OneWireLine l;
        // The command 0x33, the family byte 0x02, six serial bytes, the CRC and one byte too many.
        // The expected codes stop at the CRC, so 0x77 must not appear.
        l.resetPresence().bytes({0x33, 0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00, crc, 0x77});
        l.install();
        // The wrong CRC is still shown with its value; only the flag beside it differs.
        const uint32_t ok = crc == 0xA2 ? 1 : 0;
        EXPECT_EQ(shownCodes(), (std::vector<uint32_t>{ds(0, 0), ds(1, 0), ds(2, 0x33, 0), ds(3, 0x02),
                                                       ds(4, 0x1C), ds(4, 0xB8), ds(4, 0x01), ds(4, 0x00),
                                                       ds(4, 0x00), ds(4, 0x00), ds(5, crc, ok)}));
    }
    // A flipped serial bit fails the CRC; 0x0F reads the ROM too.
    OneWireLine l;
    // The last serial byte is 0x80 in place of 0x00 while the CRC stays A2, so this time the data
    // is at fault and not the CRC byte.
    l.resetPresence().bytes({0x0F, 0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x80, 0xA2});
    l.install();
    const std::vector<uint32_t> codes = shownCodes();
    // Codes are indexed up to 10 below, so a shorter list has to end the test here: reset,
    // presence, command, family, six serial bytes and the CRC make 11.
    ASSERT_EQ(codes.size(), 11u);
    EXPECT_EQ(codes[2], ds(2, 0x0F, 0));
    EXPECT_EQ(codes[10], ds(5, 0xA2, 0));
}

TEST_F(OneWireDs2401, SearchRomFollowsTheMatchSequence) {
    OneWireLine good;
    // After the command come three 0 bits and three 1 bits, each with a code of its own, and only
    // then whole bytes again. The six bits must not be gathered into a byte with the start of
    // 0x63.
    good.resetPresence().byte(0xF0).bit(0).bit(0).bit(0).bit(1).bit(1).bit(1).byte(0x63);
    good.install();
    EXPECT_EQ(shownCodes(), (std::vector<uint32_t>{ds(0, 0), ds(1, 0), ds(2, 0xF0, 1), ds(6, 0), ds(6, 0),
                                                   ds(6, 0), ds(7, 1), ds(7, 1), ds(7, 1), ds(8, 0x63)}));
    // Each match bit is an item of its own, its Idle where the slot ends.
    const Items items = decodeAll();
    // Five opening items, the command and its Idle come first, so item 7 is the first match bit.
    // Its slot is edge 10, right behind the command's edges 2 to 9.
    ASSERT_GE(items.size(), 10u);
    EXPECT_EQ(items[7], (OneWireItem{good.falls[10], ds(6, 0)}));
    EXPECT_EQ(items[8], (OneWireItem{good.falls[11] - 5, IDLE}));

    // A 1 among the first three: back to waiting for a reset after the third.
    OneWireLine bad;
    // The 1 is the second of three bits. All three are still shown, with the wrong one as ds(6,
    // 1), but the remaining bits and the byte give nothing.
    bad.resetPresence().byte(0xF0).bit(0).bit(1).bit(0).bit(1).bit(1).bit(1).byte(0x63);
    bad.install();
    EXPECT_EQ(shownCodes(),
              (std::vector<uint32_t>{ds(0, 0), ds(1, 0), ds(2, 0xF0, 1), ds(6, 0), ds(6, 1), ds(6, 0)}));
}

TEST_F(OneWireDs2401, OtherCommandsWaitForTheNextReset) {
    OneWireLine l;
    // The bytes after 0xCC are not shown; the second reset starts afresh. The bits 1, 0, 1 then
    // make an incomplete 0x05, cut off by a pulse that is neither slot nor reset.
    l.resetPresence().bytes({0xCC, 0x44, 0x55}).resetPresence().bit(1).bit(0).bit(1).low(300, 100);
    l.install();
    // If the flag counted, 0xCC read the other way round would be 0x33, the command that reads the
    // ROM, and the codes would look quite different.
    m_ctx.settingsFlags |= 4; // the chip set reads LSB first whatever is stored
    EXPECT_EQ(shownCodes(), (std::vector<uint32_t>{ds(0, 0), ds(1, 0), ds(2, 0xCC, 2), ds(0, 0), ds(1, 0),
                                                   uncomplete(0x05), UNKNOWN}));
}

// What the decode does with settings of other versions and edges of the range.
TEST_F(OneWirePluginTest, OlderTimingFormatsTakeTheBuiltInWindows) {
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install();
    // The same line decoded at the defaults is the yardstick; the loop below then spoils the
    // settings in place.
    const Items expected = decodeAll();
    ASSERT_EQ(expected.size(), 8u);
    // Format 1 keeps the stored reset and presence windows, format 0 not.
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        // The format number sits from bit 3 upwards, so the formats 0 and 1 give the flags 1 and
        // 9. The default of 0x11 is format 2 by the same rule.
        m_ctx.settingsFlags = uint16_t(1 | format << 3);
        for (int w : {0, 3, 8, 9, 10, 11, 12, 13})
            m_ctx.settingWords[w] = 1; // every bit window useless
        // Word 4 is the shortest reset. Format 0 must ignore the useless 1, while format 1 uses
        // the stored word and so needs a real 480 us to find the reset.
        m_ctx.settingWords[4] = format == 0 ? 1 : 480000;
        EXPECT_EQ(decodeAll(), expected);
        // The built-in windows are written back into the settings, over the 1 stored above, so the
        // next round has to spoil them again.
        EXPECT_EQ(m_ctx.settingWords[13], 120000);
    }
}

TEST_F(OneWirePluginTest, SelectorsAndChipSetsPastTheirTablesReadTheirFirstEntry) {
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install();
    const Items expected = decodeAll();
    // The low four bits select where the range starts and the next four where it ends. 15 is past
    // both tables, and the result must be that of selector 0.
    m_ctx.settingWords[1] = 0xFF; // range selectors 15 and 15
    m_ctx.settingWords[14] = 9;   // chip set 9
    EXPECT_EQ(decodeAll(), expected);
    char text[64];
    ASSERT_EQ(dataConv(&m_ctx, data(0x3C), text, sizeof text), 1);
    EXPECT_STREQ(text, "Data: 3C");
}

TEST_F(OneWirePluginTest, RangeFromACursorReportsProgressOverTheWalk) {
    OneWireLine l;
    l.resetPresence().byte(0x01).resetPresence().byte(0x02);
    l.install();
    // The first transaction takes edges 0 to 9, so edge 10 is the second reset. Starting 20 before
    // it leaves the first byte out of the range, and item 5 is the second byte, 0x02.
    m_ctx.PositionTable[2] = uint64_t(l.falls[10] - 20); // cursor A before the second reset
    m_ctx.settingWords[1] = 2;                           // from cursor A to the buffer's tail
    m_ctx.reportName[0] = 0;
    const Items items = decodeAll();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], (OneWireItem{l.falls[10] - 20, IDLE}));
    EXPECT_EQ(items[1], (OneWireItem{l.falls[10], RESET}));
    EXPECT_EQ(items[5].code, data(0x02));
    EXPECT_EQ(m_ctx.progress, 1000); // the walk's share, then the decode whole
}

TEST_F(OneWirePluginTest, ShortRangeZeroRateStopAndRefusalGiveNoItems) {
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install(1);
    // A range of a few samples: no division by its length.
    m_ctx.PositionTable[2] = 3;
    // Only the end selector is set: the range runs from the buffer's start to cursor A, three
    // samples on.
    m_ctx.settingWords[1] = 2 << 4;
    // Starts at -1 so that a count left unwritten is noticed. The 1 expected is the opening Idle;
    // the closing one is not counted.
    int32_t n = -1;
    decodeAll(&n);
    EXPECT_EQ(n, 1);

    m_ctx.settingWords[1] = 0;
    m_ctx.sampleRate = 0;
    EXPECT_TRUE(decodeAll(&n).empty());
    EXPECT_EQ(n, 0);
    // The context is shared by all the checks in this test, so each one puts its change back
    // before the next begins.
    m_ctx.sampleRate = kRate;

    m_abort = 1;
    EXPECT_TRUE(decodeAll(&n).empty());
    EXPECT_EQ(n, 0);
    // After a stop the result pointer must be null, so no one can read items of an earlier decode
    // through it.
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    m_abort = 0;

    // This stays in place to the end, so a check added to this test belongs above it.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing; // the host refuses
    EXPECT_TRUE(decodeAll(&n).empty());
    EXPECT_EQ(n, 0);
}

// The decoder core itself: a sample rate of 0 is told to the user, not divided by.
TEST_F(OneWirePluginTest, ZeroSampleRateIsToldToTheUser) {
    // Static, so that the lambda can reach it without a capture and still convert to a plain
    // function pointer. It outlives a single run, hence the clear before use.
    static std::string told;
    told.clear();
    vqplugin::setDecodeMessageHook(
        [](const char* title, const char* text) { told = std::string(title) + ": " + text; });
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install();
    // The decoder is called directly here and not through decodeAll, so the position of the
    // buffer's end is filled in by hand.
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.sampleRate = 0;
    OneWire_Analysis decoder;
    EXPECT_EQ(decoder.analysis(&m_ctx), 0);
    // The hook is taken out before the text is checked, so later tests are not affected however
    // the checks turn out.
    vqplugin::setDecodeMessageHook(nullptr);
    // rfind with position 0 looks at the start of the text only, so this says that the title is
    // exactly "1-Wire".
    EXPECT_EQ(told.rfind("1-Wire: ", 0), 0u) << told;
    EXPECT_NE(told.find("sample rate is 0"), std::string::npos) << told;
}

TEST_F(OneWirePluginTest, StreamModeFillsTheHostsStreams) {
    OneWireLine l;
    l.resetPresence().bytes({0x10, 0x20});
    l.install();
    const Items analysed = decodeAll();
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    // Stream 0 takes the 8-byte positions and stream 1 the 4-byte codes, matching the two halves
    // of an item.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    Items streamed;
    // Pairs are made only as far as both streams reach, so a stream that is too short gives fewer
    // items and fails the comparison below.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    // A host stream offers only its newest item: the header is what can be checked.
    EXPECT_NE(fakehost::joinedReport().find("Clock,Reset/Presence,Data(h),ASCII,Information"),
              std::string::npos);
}

TEST_F(OneWirePluginTest, InfoDefaultsAndNames) {
    unsigned char bytes[176];
    // Filling the buffer with 0xAA first shows that the fields checked are really written and did
    // not just happen to be zero.
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(getPluginInfo(reinterpret_cast<PluginInfo*>(bytes)), 1);
    PluginInfo pi;
    memcpy(&pi, bytes, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, 64);
    EXPECT_STREQ(pi.name, "1-Wire");
    // These two exports are absent from this plug-in, and the lookup must say so with a null
    // pointer.
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(m_lib.resolve("GetDisplayName"), nullptr);

    DecodeDataSetting c;
    int32_t abortWord = 0;
    fakehost::initContext(&c, &abortWord);
    // With this pattern in place, a default that the plug-in forgets to write cannot pass as 0.
    memset(c.settingWords, 0x55, sizeof c.settingWords);
    c.dialogResult = 0;
    ASSERT_EQ(defaultSettings(&c), 1);
    EXPECT_EQ(c.settingsFlags, 0x0011);
    EXPECT_EQ(c.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(c.roleCount, 1);
    EXPECT_EQ(c.roleChannels[0], 0);
    // The times are in nanoseconds: words 4 and 5 are the reset's 480-640 us, 6 and 7 the
    // presence's 60-240 us, 0 and 10 write-one's 1-15 us, 11 and 12 write-zero's 60-120 us.
    const int32_t words[15] = {1000, 0,    0x630, 60000, 480000, 640000, 60000, 240000,
                               1000, 5000, 15000, 60000, 120000, 120000, 0};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(c.settingWords[i], words[i]) << i;

    char text[128];
    m_ctx.roleChannels[0] = 5;
    ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 5 1-Wire");
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Reset/Presence,Data(h),ASCII,Information");

    // The column widths follow the bytes per row once a decode found items.
    OneWireLine l;
    l.resetPresence().byte(0x3C);
    l.install();
    const uint32_t widths[3][5] = {{150, 170, 80, 120, 0}, {150, 350, 120, 120, 0}, {150, 650, 220, 120, 0}};
    for (int i = 0; i < 3; ++i) {
        // The bytes per row are chosen from bit 8 of word 1 upwards, above the two range
        // selectors, which stay 0 here.
        m_ctx.settingWords[1] = i << 8;
        decodeAll();
        // pi was copied before these decodes, yet it shows the new widths: columnWidths points
        // into the plug-in's own storage, which each decode updates.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(pi.columnWidths[k], widths[i][k]) << i << " " << k;
    }
}

} // namespace
