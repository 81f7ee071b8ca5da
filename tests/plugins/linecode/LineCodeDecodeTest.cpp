// The line-code decoder on lines built by the reference encoder of the tests:
// one table of named cases for every code and mode, range and settings error.
#include "LineCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace lctest;
using namespace linecode;

namespace {

constexpr int64_t P = 10; // samples a unit interval (100 MHz, 10 MHz rate)

struct DecodeCase {
    const char* name;
    uint32_t mode;
    std::function<void(DecodeDataSetting&)> settings; // after the line is installed
    // Builds the line (installed afterwards, tail 100 after its end) and
    // returns the expected items; L is the capture's last sample index.
    std::function<std::vector<Item>(Line&)> build;
};

int64_t lastIndex(const Line& l) {
    return l.now() + 100 - 1;
}

// Edges at 10, 20 and 50 from a low start: the NRZI example of the decode rules.
std::vector<Item> nrziExample(Line& l, uint32_t one, uint32_t zero) {
    l.hold(0).hold(1).hold(0, 3).hold(1);
    return {{0, one}, {0, one}, {10, one}, {20, one}, {30, zero}, {lastIndex(l), U}};
}

// A square wave with an edge every unit from 10 to 150.
void square(Line& l) {
    l.hold(0);
    for (int i = 0; i < 15; ++i)
        l.hold(1 - (i & 1));
}

// Bytes in Biphase Mark from a low line: a transition at each bit start, one
// more in the middle of a 1, and a last one closing the last bit.
void biphaseMark(Line& l, const std::vector<uint8_t>& bytes) {
    int level = 0;
    for (uint8_t v : bytes)
        for (int i = 7; i >= 0; --i) {
            level ^= 1;
            l.hold(level);
            if ((v >> i) & 1)
                level ^= 1;
            l.hold(level);
        }
    l.hold(level ^ 1, 10);
}

// Bits 1 0 0 1 0 1 1 0, 0 0 1 1 1 1 0 0, then a 1 that closes them: 0x96 0x3C,
// whose transitions (or pauses) come 3, 3, 4, 2, 3, 2, 3, 2, 2, 2, 3, 3 half
// bits apart from 110 on; bit k starts at 100 + 20k.
const std::vector<int> kMillerBits = {1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};

// The sample positions of the transitions of Miller bits from `start`: a 1 in
// its middle, a 0 after a 0 at its start.
std::vector<int64_t> millerEdges(const std::vector<int>& bits, int64_t start) {
    std::vector<int64_t> out;
    int before = 1;
    for (size_t k = 0; k < bits.size(); ++k) {
        const int64_t at = start + 2 * P * int64_t(k);
        if (!bits[k] && !before)
            out.push_back(at);
        if (bits[k])
            out.push_back(at + P);
        before = bits[k];
    }
    return out;
}

// Miller: a line low until 100 that flips at each of those positions.
void miller(Line& l, const std::vector<int>& bits) {
    l.hold(0, 10);
    const std::vector<int64_t> edges = millerEdges(bits, l.now());
    for (int64_t at : edges)
        l.edgeAt(at);
    l.hold(int(edges.size() & 1), 20);
}

// Modified Miller: a line high until `start` with a pause of 4 samples at each
// of those positions.
void modifiedMiller(Line& l, const std::vector<int>& bits, int64_t start) {
    if (l.now() == 0)
        l.hold(1, 10);
    for (int64_t at : millerEdges(bits, start))
        l.edgeAt(at).edgeAt(at + 4);
    l.hold(1, 10);
}

// NRZ-Space: the line is the bit, one unit each.
void levels(Line& l, const std::vector<int>& bits) {
    for (int b : bits)
        l.hold(b);
}

std::vector<Item> millerBytes(Line& l) {
    miller(l, kMillerBits);
    return {{0, U}, {100, 0x96}, {260, 0x3C}, {430, U}, {lastIndex(l), U}};
}

std::vector<Item> modifiedMillerBytes(Line& l) {
    modifiedMiller(l, kMillerBits, 100);
    return {{0, U}, {100, 0x96}, {260, 0x3C}, {lastIndex(l), U}};
}

std::vector<Item> biphaseBytes(Line& l) {
    l.hold(0, 10);
    biphaseMark(l, {0x3C, 0xA5});
    return {{0, U}, {100, 0x3C}, {260, 0xA5}, {lastIndex(l) - 1, U}};
}

std::vector<Item> nrzSpaceOne(Line& l) {
    l.hold(0, 40);
    levels(l, {1, 0, 0, 0, 0, 0, 0, 0, 1});
    l.hold(0, 40);
    return {{0, U}, {400, 0x01}};
}

void range(DecodeDataSetting& c, uint32_t word) {
    c.PositionTable[VQ_POS_TRIGGER] = 25;
    c.PositionTable[VQ_POS_CURSOR_A] = 75;
    c.settingWords[kRangeWord] = int32_t(word);
}

void manualRate(DecodeDataSetting& c, int32_t rate) {
    c.settingWords[kModeWord] |= int32_t(kManualRate);
    c.settingWords[kRateWord] = rate;
}

// Two IEEE 802.3 bursts on a line idle high: 0x3C 0xA5, a gap, then 0x5A.
std::vector<Item> twoBursts(Line& l) {
    l.hold(1, 10);
    const int64_t b1 = l.now();
    l.manchester({0x3C, 0xA5}, true).hold(1, 40);
    const int64_t b2 = l.now();
    l.manchester({0x5A}, true).hold(1, 10);
    return {{b1, 0x3C}, {b1 + 16 * P, 0xA5}, {b1 + 32 * P, U}, {b2, 0x5A}, {lastIndex(l), U}};
}

const DecodeCase kCases[] = {
    {"NRZI bit mode, a transition is a 1: one item for a run of zeros", kNrziOne, nullptr,
     [](Line& l) { return nrziExample(l, 1, 0); }},
    {"NRZI bit mode, a transition is a 0", kNrziZero, nullptr, [](Line& l) { return nrziExample(l, 0, 1); }},
    {"NRZI byte mode: twelve ones give a byte, then Unknown at the incomplete one", kNrziOne | kShowBus,
     nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0);
         for (int i = 0; i < 12; ++i)
             l.hold(1 - (i & 1));
         return {{0, 0xFF}, {80, U}, {lastIndex(l), U}};
     }},
    {"NRZI byte mode: bits first received in bit 7", kNrziZero | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         // A transition is taken at the range start; each later one closes the
         // bits before it, so a last 0 is needed to close the second byte.
         l.nrzi({0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0}, 0);
         return {{0, 0x4B}, {80, 0x2C}, {lastIndex(l), U}};
     }},
    {"range from the trigger to cursor A: No Data before and after it", kNrziOne,
     [](DecodeDataSetting& c) { range(c, 0x21); },
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {{0, ND}, {25, 1}, {25, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {75, ND}, {lastIndex(l), U}};
     }},
    {"a start after the end is swapped", kNrziOne, [](DecodeDataSetting& c) { range(c, 0x12); },
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {{0, ND}, {25, 1}, {25, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {75, ND}, {lastIndex(l), U}};
     }},
    {"no transition in the range: no items", kNrziOne, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(1, 20);
         return {};
     }},
    {"Biphase Mark: a late first transition gives Unknown at the range start, then bytes", kBiphaseMark,
     nullptr, biphaseBytes},
    {"Biphase Mark bytes whatever Show Bus says, Auto-Detect off at the half-bit rate",
     kBiphaseMark | kShowBus, [](DecodeDataSetting& c) { manualRate(c, 10000000); }, biphaseBytes},
    {"Biphase Mark: a byte that ends mid-bit starts the next between the last two transitions", kBiphaseMark,
     [](DecodeDataSetting& c) {
         c.PositionTable[VQ_POS_TRIGGER] = 90;
         c.settingWords[kRangeWord] = 0x01;
         manualRate(c, 10000000); // whole bits alone would be estimated as the unit
     },
     [](Line& l) -> std::vector<Item> {
         // Zeros seen half a bit late: every whole bit lands on an odd count.
         l.hold(0, 10);
         biphaseMark(l, {0x00, 0x00});
         return {{101, U}, {101, 0xFF}, {250, 0xFF}, {lastIndex(l) - 1, U}};
     }},
    {"Miller bytes: the first two-bit interval fixes the phase of its whole run", kMiller | kShowBus, nullptr,
     millerBytes},
    {"Miller bytes, Auto-Detect off at the bit rate", kMiller | kShowBus,
     [](DecodeDataSetting& c) { manualRate(c, 5000000); }, millerBytes},
    {"Miller bit mode opens with No Data at 0 from sample 0", kMiller, nullptr,
     [](Line& l) -> std::vector<Item> {
         miller(l, kMillerBits);
         return {{0, ND},  {100, 1}, {120, 0}, {160, 1}, {180, 0},         {200, 1},
                 {240, 0}, {300, 1}, {380, 0}, {420, 1}, {lastIndex(l), U}};
     }},
    {"Modified Miller bytes from the pauses' phase", kModifiedMiller | kShowBus, nullptr,
     modifiedMillerBytes},
    {"Modified Miller bytes, Auto-Detect off at the bit rate", kModifiedMiller | kShowBus,
     [](DecodeDataSetting& c) { manualRate(c, 5000000); }, modifiedMillerBytes},
    {"Modified Miller bit mode starts with Unknown at 0", kModifiedMiller, nullptr,
     [](Line& l) -> std::vector<Item> {
         modifiedMiller(l, kMillerBits, 100);
         return {{0, U},   {110, 1}, {120, 0}, {160, 1}, {180, 0},         {200, 1},
                 {240, 0}, {300, 1}, {380, 0}, {420, 1}, {lastIndex(l), U}};
     }},
    {"Modified Miller bytes: a broken run closes and the next frame finds its phase",
     kModifiedMiller | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         const std::vector<int> frame = {1, 0, 0, 1, 0, 1, 1, 0, 1};
         modifiedMiller(l, frame, 100);
         modifiedMiller(l, frame, 600);
         return {{0, U}, {100, 0x96}, {270, U}, {600, 0x96}, {lastIndex(l), U}};
     }},
    {"Modified Miller: a broken run's phase does not carry into the next", kModifiedMiller | kShowBus,
     nullptr,
     [](Line& l) -> std::vector<Item> {
         // One and a half bits, then a gap, then a frame that starts on a 1.
         l.hold(1, 10);
         for (int64_t at : {100, 130, 300})
             l.edgeAt(at).edgeAt(at + 4);
         modifiedMiller(l, {1, 0, 0, 1, 0, 1, 1, 0, 1}, 400);
         return {{0, U}, {400, 0x96}, {lastIndex(l), U}};
     }},
    {"Modified Miller without a valid run: Unknown at 0 and No Data at the end", kModifiedMiller | kShowBus,
     nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(1, 10);
         for (int i = 0; i < 8; ++i)
             l.edgeAt(100 + 50 * i).edgeAt(104 + 50 * i);
         l.hold(1, 10);
         return {{0, U}, {lastIndex(l), ND}};
     }},
    {"NRZ-Space: Unknown covers the gap; bits 1 0 0 0 0 0 0 0 are 0x01", kNrzSpace, nullptr, nrzSpaceOne},
    {"NRZ-Space bytes whatever Show Bus says, Auto-Detect off", kNrzSpace | kShowBus,
     [](DecodeDataSetting& c) { manualRate(c, 10000000); }, nrzSpaceOne},
    {"NRZ-Space drops the bit after five ones", kNrzSpace, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0, 40);
         levels(l, {1, 1, 1, 1, 1, 0, 0, 0, 0, 1});
         l.hold(0, 40);
         return {{0, U}, {400, 0x1F}};
     }},
    {"NRZ-Space: each gap begins a new block with its own Unknown", kNrzSpace, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0, 40);
         levels(l, {1, 1, 0, 0, 1, 0, 0, 0, 1}); // 0x13
         l.hold(0, 40);
         levels(l, {1, 0, 1, 0, 0, 0, 0, 0, 1}); // 0x05
         l.hold(0, 40);
         return {{0, U}, {400, 0x13}, {480, U}, {890, 0x05}};
     }},
    {"NRZ-Space: one stretch completes several bytes, and five ones before it stuff no bit after it",
     kNrzSpace, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0, 40);
         levels(l, {1, 1, 1, 1, 1, 0});
         levels(l, std::vector<int>(27, 0));
         levels(l, {1, 0, 0, 0, 0, 0, 0, 0, 1});
         l.hold(0, 40);
         return {{0, U}, {400, 0x1F}, {490, 0x00}, {570, 0x00}, {650, 0x00}, {730, 0x01}};
     }},
    {"NRZ-Space: a burst longer than a block loses no byte", kNrzSpace, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0, 40);
         std::vector<Item> items = {{0, U}};
         for (int j = 0; j < 600; ++j) {
             levels(l, {1, 0, 1, 0, 1, 0, 1, 0});
             items.push_back({400 + 80 * j, 0x55});
         }
         l.hold(1, 40);
         return items;
     }},
    {"line code 9 has no decoder", 9, nullptr,
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {};
     }},
    {"line code 15 has no decoder", 15 | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {};
     }},
    {"Auto-Detect off counts in the rate's unit interval", kNrziOne,
     [](DecodeDataSetting& c) { manualRate(c, 5000000); },
     [](Line& l) -> std::vector<Item> {
         l.hold(0).hold(1).hold(0, 3).hold(1);
         return {{0, 1}, {0, 1}, {10, 1}, {20, 1}, {40, 0}, {lastIndex(l), U}};
     }},
    {"Auto-Detect off at a rate of 0 is a settings error", kNrziOne,
     [](DecodeDataSetting& c) { manualRate(c, 0); },
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {};
     }},
    {"Auto-Detect off at a rate above the sample rate is a settings error", kManchesterIeee | kShowBus,
     [](DecodeDataSetting& c) { manualRate(c, 200000000); },
     [](Line& l) -> std::vector<Item> {
         square(l);
         return {};
     }},
    {"Manchester IEEE 802.3 bytes: a burst closes half a bit after its last mid-bit transition",
     kManchesterIeee | kShowBus, nullptr, twoBursts},
    {"Manchester Thomas bytes are the IEEE 802.3 bytes inverted", kManchesterThomas | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         auto items = twoBursts(l);
         for (Item& i : items)
             if (isData(i.code))
                 i.code ^= 0xFF;
         return items;
     }},
    {"Manchester bytes: an incomplete last byte closes at its start", kManchesterIeee | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(1, 10);
         const int64_t b = l.now();
         l.manchester({0x3C, 0xA5}, true);
         // Four more bits, then the line is left alone.
         l.hold(1).hold(0).hold(0).hold(1).hold(1).hold(0).hold(0).hold(1).hold(1, 10);
         return {{b, 0x3C}, {b + 16 * P, 0xA5}, {b + 32 * P, U}, {lastIndex(l), U}};
     }},
    {"Manchester bytes with nothing to lock on: Unknown at the range start and end",
     kManchesterIeee | kShowBus, [](DecodeDataSetting& c) { manualRate(c, 10000000); },
     [](Line& l) -> std::vector<Item> {
         l.hold(0);
         for (int i = 0; i < 8; ++i)
             l.hold(1 - (i & 1), 3);
         return {{0, U}, {lastIndex(l), U}, {lastIndex(l), U}};
     }},
    {"Manchester bytes that lose the lock after a byte keep their positions ascending",
     kManchesterIeee | kShowBus, [](DecodeDataSetting& c) { manualRate(c, 10000000); },
     [](Line& l) -> std::vector<Item> {
         l.hold(1, 10);
         const int64_t b = l.now();
         l.manchester({0x3C}, true);
         for (int i = 0; i < 8; ++i)
             l.hold(i & 1, 3);
         const int64_t closed = b + 16 * P;
         return {{b, 0x3C}, {closed, U}, {closed, U}, {lastIndex(l), U}, {lastIndex(l), U}};
     }},
    {"Differential Manchester bytes: a bit is 1 where it equals no boundary transition",
     kDiffManchester | kShowBus, nullptr,
     [](Line& l) -> std::vector<Item> {
         // 0 = a transition at the bit start; every bit has its mid-bit one.
         l.hold(1, 10);
         const int64_t b = l.now();
         int level = 1;
         for (uint8_t v : {0x00, 0x3C, 0xA5, 0xFF})
             for (int i = 7; i >= 0; --i) {
                 if (!((v >> i) & 1))
                     level ^= 1;
                 l.hold(level);
                 level ^= 1;
                 l.hold(level);
             }
         l.hold(level, 20);
         // The last byte ends in the idle line up to the range end, as a burst does.
         return {{b, 0x00},          {b + 16 * P, 0x3C}, {b + 32 * P, 0xA5},
                 {b + 48 * P, 0xFF}, {b + 64 * P, U},    {lastIndex(l), U}};
     }},
    {"Differential Manchester bits after No Data", kDiffManchester,
     [](DecodeDataSetting& c) { range(c, 0x01); },
     [](Line& l) -> std::vector<Item> {
         l.hold(1, 10);
         int level = 1;
         for (int b : {1, 0, 0, 1, 1, 0, 1, 0}) {
             if (!b)
                 level ^= 1;
             l.hold(level);
             level ^= 1;
             l.hold(level);
         }
         l.hold(level, 10);
         // No Data stays; the first bit is compared with the level at the range
         // start; the last bit has no transition after it to close it.
         return {{0, ND},  {25, 1},  {100, 1}, {120, 0}, {140, 0},
                 {160, 1}, {180, 1}, {200, 0}, {220, 1}, {lastIndex(l), U}};
     }},
    {"Manchester Thomas bits at their bit starts", kManchesterThomas, nullptr,
     [](Line& l) -> std::vector<Item> {
         l.hold(0, 10);
         const int64_t b = l.now();
         l.manchester({0x3C, 0x96}, false).hold(0, 10);
         // The level at the range start stands in until the first bit.
         std::vector<Item> items = {{0, 0}};
         const int bits[] = {0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0};
         for (int i = 0; i < 16; ++i)
             items.push_back({b + 2 * P * i, uint32_t(bits[i])});
         items.push_back({lastIndex(l), U});
         return items;
     }},
};

class LineCodeDecode : public ::testing::TestWithParam<DecodeCase> {
protected:
    int32_t m_abort = 0;
};

TEST_P(LineCodeDecode, Items) {
    const DecodeCase& c = GetParam();
    Line line(P);
    const std::vector<Item> expected = c.build(line);
    line.install();
    DecodeDataSetting ctx;
    initContext(ctx, c.mode, &m_abort);
    if (c.settings)
        c.settings(ctx);
    VkDecode d;
    const std::vector<Item> items = decode(d, ctx);
    EXPECT_EQ(items, expected);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].pos, items[i].pos) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, LineCodeDecode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// NRZ-Space items start where the byte before ended: the position array
// leads with sample 0 and holds one entry more than the codes, which alone
// are counted.
TEST(LineCodeNrzSpace, PositionsHoldOneEntryMoreThanTheCodes) {
    Line line(P);
    nrzSpaceOne(line);
    line.install();
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    initContext(ctx, kNrzSpace, &abortWord);
    VkDecode d;
    EXPECT_EQ(decode(d, ctx).size(), 2u);
    EXPECT_EQ(d.codes.count(), 2);
    ASSERT_EQ(d.positions.count(), 3);
    EXPECT_EQ(ctx.resultPositions[2], 480); // the end of the last byte
}

// NRZ-Space looks short distances up in a table of 64Ki samples and divides
// past it: a gap of just over 32 units, a gap past the table, and units at
// either side of where the table stops being used, all decode alike.
TEST(LineCodeNrzSpace, GapsAndLongUnitsDecodeAlike) {
    for (int64_t u : {int64_t(10), int64_t(1927), int64_t(1928), int64_t(3001)}) {
        SCOPED_TRACE(u);
        Line line(u);
        line.hold(0, 40);
        levels(line, {1, 1, 0, 0, 1, 0, 0, 0, 1}); // 0x13
        line.hold(0, 33);
        levels(line, {1, 0, 1, 0, 0, 0, 0, 0, 1}); // 0x05
        line.hold(0, 7000);
        levels(line, {1, 0, 0, 0, 0, 0, 0, 0, 1}); // 0x01
        line.hold(0, 40);
        line.install();
        int32_t abortWord = 0;
        DecodeDataSetting ctx;
        initContext(ctx, kNrzSpace, &abortWord);
        VkDecode d;
        const std::vector<Item> expected = {{0, U},       {40 * u, 0x13}, {48 * u, U},
                                            {82 * u, 0x05}, {90 * u, U},    {7091 * u, 0x01}};
        EXPECT_EQ(decode(d, ctx), expected);
    }
}

// Auto-Detect on a line whose gaps pass 32 bits: a gap of 2^32 + 4 samples
// is no distance of 4 (which would cut the unit of 12 to a third).
TEST(LineCodeUnit, GapsBeyond32BitsCountAsNoDistance) {
    Line line(12);
    line.hold(0);
    for (int i = 0; i < 20; ++i)
        line.hold(1 - (i & 1));
    int64_t at = line.now() - 12; // the last edge
    for (int i = 0; i < 3; ++i)
        line.edgeAt(at += (int64_t(1) << 32) + 4);
    line.install();
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    initContext(ctx, kNrziOne, &abortWord);
    VkDecode d;
    decode(d, ctx);
    EXPECT_EQ(d.unitInterval(), 12);
}

// Every byte value in Biphase Mark, one after another: each decodes to
// itself at its first bit.
TEST(LineCodeBiphaseMark, EveryByteValueDecodesToItself) {
    Line line(P);
    line.hold(0, 10);
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[size_t(i)] = uint8_t(i);
    biphaseMark(line, bytes);
    line.install();
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    initContext(ctx, kBiphaseMark, &abortWord);
    VkDecode d;
    std::vector<Item> expected = {{0, U}};
    for (int i = 0; i < 256; ++i)
        expected.push_back({100 + 16 * P * i, uint32_t(i)});
    expected.push_back({lastIndex(line) - 1, U});
    EXPECT_EQ(decode(d, ctx), expected);
}

// Auto-Detect with two distances counted equally often: the one seen first
// is the unit's, wherever it first comes among the neighbours counted
// together, and whatever rarer distance comes before both.
TEST(LineCodeUnit, EqualCountsGoToTheDistanceSeenFirst) {
    for (int before = 0; before < 8; ++before) {
        SCOPED_TRACE(before);
        Line line(1);
        line.hold(0, 100);
        int64_t at = 100;
        line.edgeAt(at);
        std::vector<int64_t> distances(size_t(before), 40);
        distances.push_back(15);
        for (int i = 0; i < 7; ++i)
            distances.insert(distances.end(), {10, 15});
        distances.push_back(10);
        for (const int64_t d : distances)
            line.edgeAt(at += d);
        line.install();
        int32_t abortWord = 0;
        DecodeDataSetting ctx;
        initContext(ctx, kNrziOne, &abortWord);
        VkDecode d;
        decode(d, ctx);
        EXPECT_EQ(d.unitInterval(), 15); // 10 first would give 10
    }
}

// Lines of random intervals, from glitches to gaps, in every newer code and
// mode with the unit estimated or from a rate down to a sample: items stay
// in order and the decode returns what it published.
TEST(LineCodeNewerCodes, RandomLinesKeepTheirItemsInOrder) {
    std::mt19937 rng(346);
    for (int round = 0; round < 4; ++round) {
        Line line(1);
        int level = 0;
        for (int i = 0; i < 3000; ++i) {
            const uint32_t r = rng();
            line.hold(level ^= 1, (r & 7) == 0 ? 1 + (r >> 8) % 400 : 1 + (r >> 8) % 45);
        }
        line.install();
        for (uint32_t code : {kBiphaseMark, kMiller, kModifiedMiller, kNrzSpace})
            for (uint32_t mode :
                 {0u, uint32_t(kShowBus), uint32_t(kManualRate), uint32_t(kManualRate | kShowBus)})
                for (int32_t rate : {100000000, 10000000, 3000000}) {
                    SCOPED_TRACE(testing::Message() << "round " << round << " code " << code << " mode "
                                                    << mode << " rate " << rate);
                    int32_t abortWord = 0;
                    DecodeDataSetting ctx;
                    initContext(ctx, code | mode, &abortWord);
                    ctx.settingWords[kRateWord] = rate;
                    VkDecode d;
                    const std::vector<Item> items = decode(d, ctx);
                    EXPECT_EQ(int64_t(items.size()), d.codes.count());
                    for (size_t i = 1; i < items.size(); ++i)
                        ASSERT_LE(items[i - 1].pos, items[i].pos) << "item " << i;
                    if (!(mode & kManualRate))
                        break; // the rate is not read
                }
    }
}

} // namespace
