// Decoding the LED line into result codes, one table of named cases: each
// builds its line, adjusts the settings and gives the items it expects.
#include "LedCtrlPlugin.h"

#include <functional>

using namespace ledtest;

namespace {


// One row of the table. An empty `settings` keeps the defaults, and `build` also receives the
// context because a range case needs positions that are known only once the line exists.
struct DecodeCase {
    const char* name;
    std::function<void(DecodeDataSetting&)> settings;
    // Builds the line (it is installed afterwards) and returns the expected items.
    std::function<std::vector<LedItem>(LedLine&, DecodeDataSetting&)> build;
    bool inverted = false;
};

// Byte k starts at rises[8 * k] and belongs to LED k / 3 as its byte k % 3, so the fourth byte, at
// r[24], is data(1, 0, ...). The rests of 25000 samples exceed the default reset of 20000.
std::vector<LedItem> twoLeds(LedLine& l, DecodeDataSetting&) {
    l.rest(kReset).bytes({0x12, 0xA5, 0xFF, 0x00, 0x80, 0x7E}).rest(kReset);
    const auto& r = l.rises;
    return {{0, IDLE},
            {0, IDLE}, // the reset before the frame starts at the range start
            {r[0], data(0, 0, 0x12)},
            {r[8], data(0, 1, 0xA5)},
            {r[16], data(0, 2, 0xFF)},
            {r[24], data(1, 0, 0x00)},
            {r[32], data(1, 1, 0x80)},
            {r[40], data(1, 2, 0x7E)},
            {l.lastFall, IDLE}, // the second reset: the last byte needed no further rise
            {l.now() + 1000, IDLE}};
}

// Two bytes apart by a low gap of `gap` samples after the first byte's last bit.
std::vector<LedItem> gapOf(LedLine& l, int64_t gap, bool isReset) {
    // 0xA5 is 10100101. Its top seven bits are sent normally and the last bit, a 1, by hand, so
    // that its low time can be the gap under test.
    l.rest(kReset).bits(0xA5 >> 1, 7).pulse(kHigh1, gap).bytes({0x3C});
    const auto& r = l.rises;
    // Without a reset, the second byte continues the LED as byte 1. The IDLE at the last fall
    // appears even though only 1080 samples of low follow it: 80 from the last bit and 1000 of
    // tail.
    if (!isReset)
        return {{0, IDLE},
                {0, IDLE},
                {r[0], data(0, 0, 0xA5)},
                {r[8], data(0, 1, 0x3C)},
                {l.lastFall, IDLE},
                {l.now() + 1000, IDLE}};
    // A reset is placed where the low begins, at the fall of bit 7, and the byte index starts
    // again from 0.
    return {{0, IDLE},
            {0, IDLE},
            {r[0], data(0, 0, 0xA5)},
            {r[7] + kHigh1, IDLE},
            {r[8], data(0, 0, 0x3C)},
            {l.lastFall, IDLE},
            {l.now() + 1000, IDLE}};
}

// Each row is checked in full, closing entry included. Rows with nullptr run on the plug-in's
// default settings.
const DecodeCase kCases[] = {
    {"two 24-bit LEDs between resets", nullptr, twoLeds},
    {"a low gap of exactly the 200-us reset is no reset", nullptr,
     [](LedLine& l, DecodeDataSetting&) { return gapOf(l, 20000, false); }},
    {"one sample past the reset limit is a reset", nullptr,
     [](LedLine& l, DecodeDataSetting&) { return gapOf(l, 20001, true); }},
    {"the stored reset time decides, not the default",
     [](DecodeDataSetting& c) { c.settingWords[2] = int32_t((0x4044442Fu & ~0x1Fu) | 0); }, // 50 us
     [](LedLine& l, DecodeDataSetting&) { return gapOf(l, 6000, true); }},
    {"a high pulse as long as the threshold is a 0, one sample more a 1", nullptr,
     [](LedLine& l, DecodeDataSetting&) -> std::vector<LedItem> {
         // The threshold of 600 ns is 60 samples here, and only a longer pulse is a 1: 61 gives 1
         // and 60 gives 0. The 22 zeros after them fill up the 24 bits, so the first byte reads
         // 0x80.
         l.rest(kReset).pulse(61, 60).pulse(60, 60);
         for (int i = 0; i < 22; ++i)
             l.pulse(kHigh0, kLow0);
         const auto& r = l.rises;
         return {{0, IDLE},
                 {0, IDLE},
                 {r[0], data(0, 0, 0x80)},
                 {r[8], data(0, 1, 0)},
                 {r[16], data(0, 2, 0)},
                 {l.lastFall, IDLE},
                 {l.now() + 1000, IDLE}};
     }},
    {"Reset High: low pulses on an idle-high line",
     [](DecodeDataSetting& c) { c.settingWords[2] = int32_t(0x4044442Fu & ~0x60u); },
     [](LedLine& l, DecodeDataSetting&) -> std::vector<LedItem> {
         // The builder calls are those of an ordinary line; the final `true` of this case flips
         // the levels, so `rises` marks falling edges on the wire.
         l.rest(kReset).bytes({0x12, 0x34, 0x56}).rest(kReset);
         const auto& r = l.rises;
         return {{0, IDLE},
                 {0, IDLE},
                 {r[0], data(0, 0, 0x12)},
                 {r[8], data(0, 1, 0x34)},
                 {r[16], data(0, 2, 0x56)},
                 {l.lastFall, IDLE},
                 {l.now() + 1000, IDLE}};
     },
     true},
    {"32-bit frames open with C1 and C2, every frame again",
     [](DecodeDataSetting& c) { c.settingWords[2] = int32_t(kChip32); },
     [](LedLine& l, DecodeDataSetting&) -> std::vector<LedItem> {
         // The second group of four bytes is the complement of the first: 0x10 pairs with 0xEF and
         // 0x3F with 0xC0.
         l.rest(kReset).bytes({0x10, 0x20, 0x30, 0x3F, 0xEF, 0xDF, 0xCF, 0xC0, 1, 2, 3, 4});
         // Kept now because the second frame moves lastFall on.
         const int64_t firstEnd = l.lastFall;
         l.rest(kReset).bytes({0x3F, 0, 0, 0});
         const auto& r = l.rises;
         std::vector<LedItem> e = {{0, IDLE}, {0, IDLE}};
         const uint8_t values[] = {0x10, 0x20, 0x30, 0x3F, 0xEF, 0xDF, 0xCF, 0xC0, 1, 2, 3, 4};
         // Word 0 has kind F, word 1 kind E and later words kind D. For i = 5 that is word 1, byte
         // 1, kind E, starting at r[40].
         for (uint32_t i = 0; i < 12; ++i)
             e.push_back({r[8 * i], data(i / 4, i % 4, values[i], i < 4 ? 0xF : i < 8 ? 0xE : 0xD)});
         e.push_back({firstEnd, IDLE});
         // The first frame took 12 bytes of 8 bits, so bit 96 opens the second one. Its word
         // number and kind start over.
         e.push_back({r[96], data(0, 0, 0x3F, 0xF)});
         for (uint32_t i = 1; i < 4; ++i)
             e.push_back({r[96 + 8 * i], data(0, i, 0, 0xF)});
         e.push_back({l.lastFall, IDLE}); // C1 alone: no C2 followed
         e.push_back({l.now() + 1000, IDLE});
         return e;
     }},
    {"48-bit words: fields of 4, 12, 4, 12, 4 and 12 bits",
     [](DecodeDataSetting& c) { c.settingWords[2] = int32_t(kChip48); },
     [](LedLine& l, DecodeDataSetting&) -> std::vector<LedItem> {
         l.rest(kReset).bits(0xF, 4).bits(0xFFF, 12).bits(0x1, 4).bits(0x800, 12).bits(0xA, 4).bits(0x5A5,
                                                                                                    12);
         // The second word stops after 4 + 12 bits. Its last bit is number 63 and is a 1, so the
         // reset starts kHigh1 after that rise.
         l.bits(0x3, 4).bits(0x123, 12).rest(kReset).pulse(kHigh0, kLow0);
         const auto& r = l.rises;
         return {{0, IDLE},
                 {0, IDLE},
                 {r[0], field48(0, 0, 0xF)},
                 {r[4], field48(0, 1, 0xFFF)},
                 {r[16], field48(0, 2, 0x1)},
                 {r[20], field48(0, 3, 0x800)},
                 {r[32], field48(0, 4, 0xA)},
                 {r[36], field48(0, 5, 0x5A5)},
                 {r[48], field48(1, 0, 0x3)},
                 {r[52], field48(1, 1, 0x123)},
                 {r[63] + kHigh1, IDLE}, // the reset after the second word's two fields
                 {r[64], IDLE},          // one lone bit never completes a field
                 {l.now() + 1000, IDLE}};
     }},
    {"a frame cut after 13 bits keeps a byte and a part byte", nullptr,
     [](LedLine& l, DecodeDataSetting&) -> std::vector<LedItem> {
         // The second byte gets only 10110 before the reset. The expected value is those bits
         // shifted left once, 0x2C, not moved up to the top of the byte. The next frame counts
         // from byte 0 again.
         l.rest(kReset).bits(0xC3, 8).bits(0x16, 5).rest(kReset).bytes({1, 2, 3});
         const auto& r = l.rises;
         return {{0, IDLE},
                 {0, IDLE},
                 {r[0], data(0, 0, 0xC3)},
                 {r[8], data(0, 1, 0x16 << 1)}, // five bits, as accumulated
                 {r[12] + kHigh0, IDLE},
                 {r[13], data(0, 0, 1)},
                 {r[21], data(0, 1, 2)},
                 {r[29], data(0, 2, 3)},
                 {l.lastFall, IDLE},
                 {l.now() + 1000, IDLE}};
     }},
    {"an end before the start is swapped; the range end closes the list",
     [](DecodeDataSetting& c) { c.settingWords[0] = int32_t(0x00010000u | 2u << 8 | 1u << 12); },
     [](LedLine& l, DecodeDataSetting& c) -> std::vector<LedItem> {
         // Selector 2 for the start points beyond the data and selector 1 for the end points at
         // sample 100. The expected range is therefore 100 to lastFall + 500, and the closing
         // entry stands at that end instead of at the tail.
         l.rest(kReset).bytes({0xAA, 0xBB, 0xCC}).rest(kReset);
         c.PositionTable[1] = 100;                        // trigger: the end selector
         c.PositionTable[2] = uint64_t(l.lastFall + 500); // cursor A: the start selector
         const auto& r = l.rises;
         return {{0, IDLE},
                 {100, IDLE}, // the reset before the frame, from the range start
                 {r[0], data(0, 0, 0xAA)},
                 {r[8], data(0, 1, 0xBB)},
                 {r[16], data(0, 2, 0xCC)},
                 {l.lastFall, IDLE},
                 {l.lastFall + 500, IDLE}};
     }},
};

TEST_F(LedCtrlPluginTest, DecodeCases) {
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // All cases share one context, so settings and positions are reset first, or one row would
        // leak into the next.
        defaultSettings(&m_ctx);
        m_ctx.settingWords[0] = int32_t(0x00010000u);
        m_ctx.PositionTable[1] = m_ctx.PositionTable[2] = 0;
        if (c.settings)
            c.settings(m_ctx);
        LedLine line(c.inverted);
        // Building comes before decoding for two reasons: the line must be installed, and the
        // range case writes its cursor positions into the context here.
        const std::vector<LedItem> expected = c.build(line, m_ctx);
        line.install();
        int32_t n = 0;
        const std::vector<LedItem> got = decodeAll(&n);
        EXPECT_EQ(n, int32_t(expected.size()) - 1); // the closing entry is no item
        EXPECT_EQ(got, expected);
    }
}

TEST_F(LedCtrlPluginTest, TimingsThatRoundToNoSampleAreASettingsError) {
    LedLine line;
    line.rest(kReset).bytes({1, 2, 3}).install();
    const struct {
        int64_t rate;
        bool error;
    } cases[] = {{0, true}, {500000, true}, {1000000, false}, {2000000000000LL, true}};
    // At 500 kHz the 600-ns threshold is 0.3 of a sample and rounds to none; at 1 MHz it is 0.6
    // and rounds to one, which is enough. Rates of 0 and 2000000000000 end in the same error item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        m_ctx.sampleRate = c.rate;
        const std::vector<LedItem> got = decodeAll();
        // Fatal, because the next check reads the second entry. An error stands there alone
        // between the opening and closing entries, hence the size of exactly 3.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[1].code == 0xA0000000u, c.error);
        if (c.error) {
            EXPECT_EQ(got.size(), 3u);
            EXPECT_EQ(text(got[1].code), "Settings error: the sample rate is too low for the pulse timings");
        }
    }
}

TEST_F(LedCtrlPluginTest, ARefusedDecodeHasNoItems) {
    LedLine().rest(kReset).bytes({1, 2, 3}).install();
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    // Starts at a value the analysis should not return, so the 0 checked below must come from the
    // call.
    int32_t n = -7;
    EXPECT_TRUE(decodeAll(&n).empty());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultPositions, nullptr);
}

TEST_F(LedCtrlPluginTest, ColourDisplayStoresEachWordAsAPair) {
    // Bit 4 of this word selects the colour display, the choice behind the dialog's "colorRadio".
    m_ctx.settingWords[1] |= 1 << 4;
    LedLine line;
    line.rest(kReset).bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66}).rest(kReset).install();
    const auto& r = line.rises;
    // A word becomes two entries at its first bit: one with the third byte under index 3, then the
    // three bytes packed from the top. 0x11, 0x22, 0x33 give data(0, 3, 0x33) and 0x11223300.
    // Resets are doubled as well, while the opening and closing entries stay single, which
    // explains the three entries at 0.
    const std::vector<LedItem> expected = {{0, IDLE},
                                           {0, IDLE},
                                           {0, IDLE},
                                           {r[0], data(0, 3, 0x33)},
                                           {r[0], 0x11223300u},
                                           {r[24], data(1, 3, 0x66)},
                                           {r[24], 0x44556600u},
                                           {line.lastFall, IDLE},
                                           {line.lastFall, IDLE},
                                           {line.now() + 1000, IDLE}};
    EXPECT_EQ(decodeAll(), expected);
}

} // namespace
