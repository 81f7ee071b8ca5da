// Character sampling of the M-Bus decoder over lines of the tests'
// generator on the fake host: one table of named samplingCases (items as codes and
// positions), plus the settings that leave no bit period.
#include "MBusLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/mbus/VkMBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mbus;
using namespace mbustest;

namespace {

struct Item {
    int64_t pos;
    uint32_t code;
};

struct Decoded {
    std::vector<Item> items;
    int64_t period = 0;
    const char* error = nullptr;
};

struct LineSetup {
    uint32_t mode = 0;     // settings word 0, range selectors 0
    uint32_t rate = kBaud; // settings word 2
    int roles = 1;
    int64_t sampleRate = kRate;
};

Decoded decodeLines(const LineSetup& s) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = s.sampleRate;
    ctx.roleCount = s.roles;
    ctx.roleChannels[0] = 0;
    ctx.roleChannels[1] = 1;
    ctx.settingWords[kWordMode] = int32_t(s.mode);
    ctx.settingWords[kWordRate] = int32_t(s.rate);
    VkMBus d;
    d.resetArrays();
    d.decode(&ctx);
    Decoded r;
    for (int64_t i = 0; i < d.itemCount(); ++i)
        r.items.push_back({d.positions.at(i), d.codes.at(i)});
    r.period = ctx.reserved252;
    r.error = d.settingsError();
    return r;
}

// The characters of a decode (idle items left out), as "line:code" texts.
std::vector<std::string> characters(const Decoded& r) {
    std::vector<std::string> v;
    char b[32];
    for (const Item& i : r.items)
        if (i.code != kIdle) {
            snprintf(b, sizeof b, "%08X", i.code);
            v.push_back(b);
        }
    return v;
}

std::string hex(uint32_t c) {
    char b[16];
    snprintf(b, sizeof b, "%08X", c);
    return b;
}

const double kBit = double(kRate) / kBaud; // 416.67 samples

struct SamplingCase {
    const char* name;
    LineSetup setup;
    std::function<void(Lines&)> draw;
    std::vector<uint32_t> codes; // the characters' codes in order
};

constexpr uint32_t M = kMasterLine, S = kSlaveLine;
constexpr uint32_t F(uint32_t field) {
    return field << 20;
}

const std::vector<SamplingCase>& samplingCases() {
    static const std::vector<SamplingCase> k = {
        {"short frame, LSB first, no parity",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 5);
             l.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16}, 0, 1);
         },
         {M | F(14) | 0x10, M | F(10) | 0x5B, M | F(9) | 0xFE, M | F(6) | 0x59, M | F(5) | 0x16}},
        {"a long frame's opening start is relabelled",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 3);
             l.bytes(0, longFrame(0x53, 0xFE, 0x50, {0x10}), 0, 0.5);
         },
         {M | F(12) | 0x68, M | F(11) | 0x04, M | F(11) | 0x04, M | F(12) | 0x68, M | F(10) | 0x53,
          M | F(9) | 0xFE, M | F(8) | 0x50, M | F(7) | 0xFF000 | 0x10, M | F(6) | 0xB1, M | F(5) | 0x16}},
        {"even parity: good and wrong parity bits (8E1)",
         {2u << 15},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             l.character(0, 0xE5, 2);
             l.gap(0, 2);
             l.character(0, 0xE5, 2, false, true);
         },
         {M | F(15) | 0xE5, M | kParityError | F(15) | 0xE5}},
        {"odd parity",
         {1u << 15},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             l.character(0, 0x03, 1);
             l.gap(0, 2);
             l.character(0, 0x03, 1, false, true);
         },
         {M | 0x03, M | kParityError | 0x03}},
        {"MSB first",
         {kModeMsbFirst},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             l.character(0, 0xE5, 0, true);
         },
         {M | F(15) | 0xE5}},
        {"idle low with polarity auto decodes as idle high",
         {},
         [](Lines& l) {
             l.idle(0, 0);
             l.gap(0, 5);
             l.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16}, 0, 1);
         },
         {M | F(14) | 0x10, M | F(10) | 0x5B, M | F(9) | 0xFE, M | F(6) | 0x59, M | F(5) | 0x16}},
        {"idle low set in the settings",
         {uint32_t(kPolarityIdleLow) << 18},
         [](Lines& l) {
             l.idle(0, 0);
             l.gap(0, 2);
             l.character(0, 0xE5);
         },
         {M | F(15) | 0xE5}},
        {"a framing error resynchronises on the next 1-to-0 step",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             // Start, eight ones, a stop bit of 0 that starts 0x55.
             l.hold(0, 0, kBit);
             l.hold(0, 1, 8 * kBit);
             l.character(0, 0x55);
             l.gap(0, 2);
             l.character(0, 0xE5);
         },
         {M | 0x55, M | F(15) | 0xE5}},
        {"back-to-back characters have no idle between them",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             l.bytes(0, {0xE5, 0xE5, 0xE5});
         },
         {M | F(15) | 0xE5, M | F(15) | 0xE5, M | F(15) | 0xE5}},
        {"two lines: master request, slave reply",
         {0, kBaud, 2},
         [](Lines& l) {
             l.idle(0, 1);
             l.idle(1, 1);
             l.gap(0, 3);
             l.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16}, 0, 1);
             l.at(1, l.now(0) + 10 * kBit);
             l.bytes(1, {0xE5});
         },
         {M | F(14) | 0x10, M | F(10) | 0x5B, M | F(9) | 0xFE, M | F(6) | 0x59, M | F(5) | 0x16,
          S | F(15) | 0xE5}},
        {"the last character's stop bit runs into the range end",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.gap(0, 2);
             l.character(0, 0x16);
         },
         {M | F(5) | 0x16}},
        {"the capture's last change is another line's, inside the last character's ones",
         {},
         [](Lines& l) {
             l.idle(0, 1);
             l.idle(1, 1);
             l.gap(0, 2);
             l.character(0, 0xE5);
             l.at(1, l.now(0) - 2.5 * kBit);
             l.hold(1, 0, kBit);
         },
         {M | F(15) | 0xE5}},
    };
    return k;
}

} // namespace

TEST(MBusSampling, EachLineDecodesIntoItsCharacterCodes) {
    for (const SamplingCase& c : samplingCases()) {
        Lines lines;
        c.draw(lines);
        lines.install(c.name == std::string("the last character's stop bit runs into the range end") ? 1.2
                                                                                                     : 20);
        const Decoded r = decodeLines(c.setup);
        std::vector<std::string> want;
        for (uint32_t code : c.codes)
            want.push_back(hex(code));
        EXPECT_EQ(characters(r), want) << c.name;
        EXPECT_EQ(r.period, kPeriod) << c.name;
        ASSERT_FALSE(r.items.empty()) << c.name;
        EXPECT_EQ(r.items.front().pos, 0) << c.name;
        EXPECT_EQ(r.items.front().code, kIdle) << c.name;
        // Positions never fall back, and no two idle items follow each other.
        for (size_t i = 1; i < r.items.size(); ++i) {
            EXPECT_LE(r.items[i - 1].pos, r.items[i].pos) << c.name << " item " << i;
            EXPECT_FALSE(r.items[i - 1].code == kIdle && r.items[i].code == kIdle) << c.name << " item " << i;
        }
    }
}

// Items and positions of single runs: a character sits at its start bit, an
// idle item at the end of its stop bit; runs count in whole periods
// rounded to the nearest.
TEST(MBusSampling, RunsRoundToWholePeriodsAndItemsSitAtTheirBits) {
    struct RunCase {
        const char* name;
        std::vector<std::pair<int, int64_t>> runs; // logic level, samples, after 1000 idle samples
        std::vector<Item> items;
    };
    const int64_t P = kPeriod;
    const std::vector<RunCase> k = {
        // 0x0C: start and d0, d1 low in one run of 1250 samples (3 periods).
        {"a low run of 1250 samples is three bits",
         {{0, 1250}, {1, 2 * P}, {0, 4 * P}, {1, 30 * P}},
         {{0, kIdle}, {1000, M | 0x0C}, {1000 + 1250 + 2 * P + 4 * P + P, kIdle}}},
        {"nine bits and a half less one sample are nine",
         {{0, 9 * P + P / 2 - 1}, {1, 30 * P}},
         {{0, kIdle}, {1000, M | 0x00}, {1000 + 9 * P + P / 2 - 1 + P, kIdle}}},
        {"nine and a half bits are ten: a framing error", {{0, 9 * P + P / 2}, {1, 30 * P}}, {{0, kIdle}}},
        // The first framing error keeps bits of three runs, the middle one
        // 100 samples late; the second finds its start bit in that run.
        {"a second framing error resynchronises inside the bits the first kept",
         {{0, P}, {1, P}, {0, 3 * P + 100}, {1, 2 * P}, {0, 3 * P}, {1, P}, {0, P}, {1, 30 * P}},
         {{0, kIdle}, {1000 + 7 * P + 100, M | 0xF4}, {1000 + 17 * P + 100, kIdle}}},
        // 40 low bits fill the buffer with zeros and leave no start bit.
        {"a break longer than the buffer leaves nothing before the next character",
         {{0, 40 * P}, {1, 3 * P}, {0, P}, {1, 39 * P}},
         {{0, kIdle}, {1000 + 43 * P, M | 0xFF}, {1000 + 53 * P, kIdle}}},
    };
    for (const RunCase& c : k) {
        Lines lines(double(kRate) / double(P)); // whole periods
        lines.idle(0, 1);
        lines.hold(0, 1, 1000);
        for (auto& r : c.runs)
            lines.hold(0, r.first, double(r.second));
        lines.install(0);
        const Decoded r = decodeLines({});
        ASSERT_EQ(r.items.size(), c.items.size()) << c.name;
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(r.items[i].pos, c.items[i].pos) << c.name << " item " << i;
            EXPECT_EQ(hex(r.items[i].code), hex(c.items[i].code)) << c.name << " item " << i;
        }
    }
}

// Automatic bit rate finds the period from the edges; settings that leave
// no period give the single idle item, and a fixed rate of 0 or above the
// sample rate is reported as a settings error.
TEST(MBusSampling, BitPeriodFromSettingsOrEdgesAndTheCasesWithoutOne) {
    Lines lines;
    lines.idle(0, 1);
    lines.gap(0, 5);
    lines.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16, 0x55, 0xAA, 0x0F}, 0, 1);
    lines.install();
    const Decoded automatic = decodeLines({kModeAutoRate, 0});
    EXPECT_NEAR(double(automatic.period), kBit, 1.0);
    EXPECT_EQ(characters(automatic).size(), 8u);
    EXPECT_EQ(automatic.error, nullptr);

    struct NoPeriod {
        const char* name;
        LineSetup setup;
        bool settingsError;
    };
    const NoPeriod k[] = {{"fixed rate 0", {0, 0}, true},
                          {"fixed rate above the sample rate", {0, uint32_t(kRate + 1)}, true},
                          {"sample rate 0", {0, kBaud, 1, 0}, true}};
    for (const NoPeriod& c : k) {
        const Decoded r = decodeLines(c.setup);
        ASSERT_EQ(r.items.size(), 1u) << c.name;
        EXPECT_EQ(r.items[0].pos, 0);
        EXPECT_EQ(r.items[0].code, kIdle);
        EXPECT_EQ(r.period, 0) << c.name;
        EXPECT_EQ(r.error != nullptr, c.settingsError) << c.name;
    }
    // A flat line leaves automatic bit rate without edges: no error of the settings.
    Lines flat;
    flat.idle(0, 1);
    flat.gap(0, 100);
    flat.install();
    const Decoded none = decodeLines({kModeAutoRate, 0});
    ASSERT_EQ(none.items.size(), 1u);
    EXPECT_EQ(none.items[0].code, kIdle);
    EXPECT_EQ(none.error, nullptr);
}

// One sample per bit, a bit of 1.5*10^8 samples (runs still divided by the
// multiply) and one of 2*10^8 (divided without it), on one line and on the
// master line of two: the characters and their positions are the same.
TEST(MBusSampling, ExtremeBitPeriodsSampleTheSameCharacters) {
    struct Extreme {
        uint32_t baud;
        int64_t sampleRate;
    };
    for (int roles : {1, 2}) {
        for (const Extreme& e : {Extreme{1000, 1000}, Extreme{1, 150000000}, Extreme{1, 200000000}}) {
            Lines lines(e.baud, e.sampleRate);
            lines.idle(0, 1);
            lines.idle(1, 1);
            lines.gap(0, 5);
            lines.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16}, 0, 1);
            lines.install();
            const Decoded r = decodeLines({0, e.baud, roles, e.sampleRate});
            const int64_t bit = e.sampleRate / e.baud;
            EXPECT_EQ(r.period, bit) << e.sampleRate << " on " << roles;
            EXPECT_EQ(characters(r), (std::vector<std::string>{hex(M | F(14) | 0x10), hex(M | F(10) | 0x5B),
                                                               hex(M | F(9) | 0xFE), hex(M | F(6) | 0x59),
                                                               hex(M | F(5) | 0x16)}))
                << e.sampleRate << " on " << roles;
            // Each character 11 bits after the one before, the first after 5 idle bits.
            std::vector<int64_t> at;
            for (const Item& i : r.items)
                if (i.code != kIdle)
                    at.push_back(i.pos);
            ASSERT_EQ(at.size(), 5u) << e.sampleRate << " on " << roles;
            for (size_t k = 0; k < at.size(); ++k)
                EXPECT_EQ(at[k], int64_t(5 + 11 * k) * bit)
                    << e.sampleRate << " on " << roles << " character " << k;
        }
    }
}

// The slave's 0x68 starts inside the master's last character, so its item
// is dropped; the long frame its L then shows must not relabel the start of
// a control frame that has left the window of open items.
TEST(MBusSampling, AStartDroppedOnTwoLinesRelabelsNoClosedFrame) {
    Lines l;
    l.idle(0, 1);
    l.idle(1, 1);
    l.gap(0, 3);
    const std::vector<uint8_t> control = {0x68, 0x03, 0x03, 0x68, 0x53, 0xFE, 0x51, 0xA2, 0x16};
    l.bytes(0, control, 0, 1);
    l.bytes(0, std::vector<uint8_t>(10, 0xE5), 0, 1);
    const double d5 = l.now(0) + 6 * kBit; // the master's bit d5 of its last 0xE5
    l.character(0, 0xE5);
    l.gap(0, 1);
    l.character(0, 0x00);
    l.at(1, d5 + 1.2 * kBit);
    l.character(1, 0x68);
    l.at(1, d5 + 16 * kBit);
    l.character(1, 0x10);
    l.install();
    const std::vector<std::string> got = characters(decodeLines({0, kBaud, 2}));
    ASSERT_GE(got.size(), control.size());
    const std::vector<std::string> head(got.begin(), got.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{hex(M | F(13) | 0x68), hex(M | F(11) | 0x03),
                                              hex(M | F(11) | 0x03), hex(M | F(13) | 0x68)}));
}

// Hundreds of characters of every run pattern, with no gap, half a bit or a
// bit and a half between them: the decoder's batches of changes end inside
// characters at every bit, and each character still sits at its start bit
// with its value.
TEST(MBusSampling, CharactersDecodeWhereverTheBatchesCutThem) {
    Lines l;
    l.idle(0, 1);
    l.gap(0, 2);
    std::vector<std::pair<int64_t, uint32_t>> want;
    for (int k = 0; k < 600; ++k) {
        uint8_t b = uint8_t(k * 37 + k / 256);
        if (b == 0x10 || b == 0x68 || b == 0x16 || b == 0xE5)
            b = 0x55; // no frame opens or closes: every field is 0
        want.push_back({std::llround(l.now(0)), M | b});
        l.character(0, b);
        l.gap(0, 0.5 * (k % 3) + (k % 7 == 0 ? 1 : 0));
    }
    l.install();
    const Decoded r = decodeLines({});
    std::vector<std::pair<int64_t, uint32_t>> got;
    for (const Item& i : r.items)
        if (i.code != kIdle)
            got.push_back({i.pos, i.code});
    EXPECT_EQ(got, want);
}
