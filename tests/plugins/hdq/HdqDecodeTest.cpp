// The HDQ decoder over lines built in the test: one complete transaction
// byte-exact (codes and positions as they cross to the host), then the
// edge cases as one table of named lines.
#include "HdqLine.h"
#include "plugins/hdq/HdqAnalysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hdqline::Line;

struct HdqRun {
    int32_t count = 0;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
};

HdqRun hdqDecode(int64_t rate, uint32_t option = 0, uint32_t range = 0, int64_t cursorA = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = rate;
    ctx.settingWords[hdq::kWordRange] = int32_t(range);
    ctx.settingWords[hdq::kWordOption] = int32_t(option);
    ctx.PositionTable[2] = uint64_t(cursorA);
    HDQ_Analysis d;
    HdqRun r;
    r.count = d.analysis(&ctx);
    // The host reads `count` codes and one position more: code k ends where k + 1 starts.
    for (int i = 0; i < r.count && ctx.resultCodes; ++i)
        r.codes.push_back(ctx.resultCodes[i]);
    for (int i = 0; i <= r.count && ctx.resultPositions; ++i)
        r.positions.push_back(ctx.resultPositions[i]);
    return r;
}

constexpr uint32_t kI = hdq::kIdle, kB = hdq::kBreak, kBR = hdq::kBreakRecovery, kW = hdq::kWrite,
                   kR = hdq::kRead;
uint32_t cmd(uint32_t a) {
    return hdq::kCommand | a;
}
uint32_t dat(uint32_t d) {
    return hdq::kData | d;
}

TEST(HdqDecode, TransactionAfterBreakByteExact) {
    Line l(10); // 10 MHz
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    l.byte(0xA6);
    l.end();
    const HdqRun r = hdqDecode(10000000);
    ASSERT_EQ(r.count, 7);
    EXPECT_EQ(r.codes, (std::vector<uint32_t>{kI, kB, kBR, cmd(0x45), kW, dat(0xA6), kI}));
    const int64_t dataEnd = l.lastBitStart + 1900; // one 190 us cycle after the last bit's fall
    EXPECT_EQ(r.positions, (std::vector<int64_t>{0, l.breakStart, l.breakEnd, l.commandStart, l.rwStart,
                                                 l.dataStart, dataEnd, l.now()}));
}

struct HdqCase {
    const char* name;
    int64_t rate;
    uint32_t option;
    std::function<void(Line&)> build;
    std::vector<uint32_t> codes;
};

TEST(HdqDecode, EdgeCases) {
    const HdqCase cases[] = {
        {"line low at start: the first rise is no edge", 10000000, 0,
         [](Line& l) {
             l.level(false, 30);
             l.level(true, 100);
             l.brk();
             l.command(0x02, false);
             l.byte(0x10);
         },
         {kI, kB, kBR, cmd(0x02), kR, dat(0x10), kI}},
        {"no break after power-up: nothing", 10000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.command(0x02, false);
             l.byte(0x10);
         },
         {kI}},
        {"after a byte the next command needs no break", 10000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x02, false);
             l.byte(0x10);
             l.level(true, 300);
             l.command(0x7F, true);
             l.byte(0xFF);
         },
         {kI, kB, kBR, cmd(0x02), kR, dat(0x10), kI, cmd(0x7F), kW, dat(0xFF), kI}},
        {"a host 1 bit (10 us) is no data bit", 10000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false);
             for (int i = 0; i < 8; ++i)
                 l.bit(i == 2 ? 10 : 100);
         },
         {kI, kB, kBR, cmd(0x03), kR, kI}},
        {"R/W cycle over 950 us: zero-length error, then nothing", 10000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false, 1000);
             l.byte(0x55);
         },
         {kI, kB, kBR, cmd(0x03), hdq::kRwError, kI}},
        {"data cycle under 152 us: data error", 10000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false);
             l.bit(100, 140);
             l.bit(100, 200);
         },
         {kI, kB, kBR, cmd(0x03), kR, hdq::kDataError, kI}},
        {"1 MHz: a low of 190 samples is a break", 1000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 190);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI, kB, kBR, cmd(0x11), kW, dat(0x22), kI}},
        {"1 MHz: a low of 189 samples is none", 1000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 189);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI}},
        {"40 MHz: 7600 samples are a break", 40000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 7600);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI, kB, kBR, cmd(0x11), kW, dat(0x22), kI}},
        {"40 MHz: 7599 samples are none", 40000000, 0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 7599);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI}},
        {"inverse waveform", 10000000, hdq::kOptionInverse,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x45, true);
             l.byte(0x5A);
             l.end();
             Line::invert();
         },
         {kI, kB, kBR, cmd(0x45), kW, dat(0x5A), kI}},
    };
    for (const HdqCase& c : cases) {
        SCOPED_TRACE(c.name);
        Line l(double(c.rate) / 1e6);
        c.build(l);
        if (fakehost::capture().tail < l.now())
            l.end();
        const HdqRun r = hdqDecode(c.rate, c.option);
        EXPECT_EQ(r.codes, c.codes);
        EXPECT_EQ(size_t(r.count), c.codes.size());
    }
}

// An error item covers no samples: it starts where the one after it does.
TEST(HdqDecode, RwErrorHasNoLength) {
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x03, false, 1000);
    l.byte(0x55);
    l.end();
    const HdqRun r = hdqDecode(10000000);
    ASSERT_EQ(r.codes.size(), 6u);
    EXPECT_EQ(r.codes[4], hdq::kRwError);
    EXPECT_EQ(r.positions[4], l.rwStart);
    EXPECT_EQ(r.positions[5], l.rwStart);
}

// A rate of 0 or above 4 GHz is a settings error: no items, never -1.
TEST(HdqDecode, RateOutOfRangeGivesNoItems) {
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    l.byte(0xA6);
    l.end();
    for (int64_t rate : {int64_t(0), int64_t(4000000001LL)}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(hdqDecode(rate).count, 0);
    }
    EXPECT_EQ(hdqDecode(4000000000LL).count, 1); // at the limit: decoded, nothing found at that scale
}

// From and To selectors: a To in the middle of the break leaves only the idle item;
// selectors above cursor E take the buffer's head and tail.
TEST(HdqDecode, RangeSelectors) {
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    l.byte(0xA6);
    l.end();
    EXPECT_EQ(hdqDecode(10000000, 0, 0x20, l.breakStart + 100).codes, (std::vector<uint32_t>{kI}));
    EXPECT_EQ(hdqDecode(10000000, 0, 0x97, l.breakStart + 100).count, 7);
}

} // namespace
