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
        {"line low at start: the first rise is no edge",
         10000000,
         0,
         [](Line& l) {
             l.level(false, 30);
             l.level(true, 100);
             l.brk();
             l.command(0x02, false);
             l.byte(0x10);
         },
         {kI, kB, kBR, cmd(0x02), kR, dat(0x10), kI}},
        {"no break after power-up: nothing",
         10000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.command(0x02, false);
             l.byte(0x10);
         },
         {kI}},
        {"after a byte the next command needs no break",
         10000000,
         0,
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
        {"a host 1 bit (10 us) is no data bit",
         10000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false);
             for (int i = 0; i < 8; ++i)
                 l.bit(i == 2 ? 10 : 100);
         },
         {kI, kB, kBR, cmd(0x03), kR, kI}},
        {"R/W cycle over 950 us: zero-length error, then nothing",
         10000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false, 1000);
             l.byte(0x55);
         },
         {kI, kB, kBR, cmd(0x03), hdq::kRwError, kI}},
        {"data cycle under 152 us: data error",
         10000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.brk();
             l.command(0x03, false);
             l.bit(100, 140);
             l.bit(100, 200);
         },
         {kI, kB, kBR, cmd(0x03), kR, hdq::kDataError, kI}},
        {"1 MHz: a low of 190 samples is a break",
         1000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 190);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI, kB, kBR, cmd(0x11), kW, dat(0x22), kI}},
        {"1 MHz: a low of 189 samples is none",
         1000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 189);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI}},
        {"40 MHz: 7600 samples are a break",
         40000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 7600);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI, kB, kBR, cmd(0x11), kW, dat(0x22), kI}},
        {"40 MHz: 7599 samples are none",
         40000000,
         0,
         [](Line& l) {
             l.level(true, 100);
             l.levelSamples(false, 7599);
             l.level(true, 60);
             l.command(0x11, true);
             l.byte(0x22);
         },
         {kI}},
        {"inverse waveform",
         10000000,
         hdq::kOptionInverse,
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

// A rate of 0 or above 4 GHz, or a channel the capture lacks, is a settings
// error: no items (never -1), and the user is told why.
TEST(HdqDecode, RefusedSettingsGiveNoItemsAndANotice) {
    static std::string told;
    hdq::setNoticeHook([](const char* text) { told = text; });
    Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    l.byte(0xA6);
    l.end();
    struct Refused {
        int64_t rate;
        int32_t channel;
        const char* notice;
    };
    const Refused cases[] = {{0, 0, "sample rate is 0"},
                             {4000000001LL, 0, "above 4 GHz"},
                             {10000000, 128, "channel"},
                             {10000000, -1, "channel"}};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.notice);
        told.clear();
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = c.rate;
        ctx.roleChannels[0] = c.channel;
        HDQ_Analysis d;
        EXPECT_EQ(d.analysis(&ctx), 0);
        EXPECT_NE(told.find(c.notice), std::string::npos) << told;
    }
    told.clear();
    EXPECT_EQ(hdqDecode(4000000000LL).count, 1); // at the limit: decoded, nothing found at that scale
    EXPECT_EQ(hdqDecode(10000000).count, 7);
    EXPECT_TRUE(told.empty()) << told;
    hdq::setNoticeHook(nullptr);
}

// Pulses of at most 1 ns are no edges: each glitch case decodes exactly as
// the same line without it, both edges of the pulse dropped. The line holds
// a write after a break and a read in the idle that follows.
TEST(HdqDecode, GlitchesLeaveTheDecodeAsWithout) {
    struct Glitch {
        const char* name;
        int64_t rate;
        double us; // from the mark of `where`
        int where; // 0 break, 1 recovery, 2 command, 3 R/W bit, 4 data, 5 last data bit, 6 idle, 7 second
                   // command
        int64_t samples;
    };
    const Glitch cases[] = {
        {"on the break", 1000000000, 100, 0, 1},
        {"in the recovery", 1000000000, 30, 1, 1},
        {"in a command bit's low time", 1000000000, 10, 2, 1},
        {"in a command bit's high time", 1000000000, 150, 2, 1},
        {"in the seventh command bit", 1000000000, 1210, 2, 1},
        {"on the R/W bit", 1000000000, 10, 3, 1},
        {"in a data bit's low time", 1000000000, 20, 4, 1},
        {"in a data bit's high time", 1000000000, 150, 4, 1},
        {"in the last data bit", 1000000000, 20, 5, 1},
        {"in the idle between transactions", 1000000000, 100, 6, 1},
        {"in the first bit after the idle", 1000000000, 10, 7, 1},
        {"2 GHz: two samples on the break", 2000000000, 100, 0, 2},
        {"4 GHz: four samples in a data bit", 4000000000LL, 20, 4, 4},
    };
    for (const Glitch& c : cases) {
        SCOPED_TRACE(c.name);
        Line l(double(c.rate) / 1e6);
        l.level(true, 100);
        l.brk();
        l.command(0x45, true);
        l.byte(0xA6);
        const int64_t idle = l.now();
        l.level(true, 300);
        const int64_t second = l.now();
        l.command(0x3C, false);
        l.byte(0x5A);
        l.end();
        const int64_t marks[] = {l.breakStart, l.breakEnd, 0, 0, 0, 0, idle, second};
        // The first transaction's marks (the builder keeps the last ones).
        const int64_t first = l.breakEnd + l.at(60);
        const int64_t mark = c.where == 2   ? first
                             : c.where == 3 ? first + l.at(1400)
                             : c.where == 4 ? first + l.at(1650)
                             : c.where == 5 ? first + l.at(1650 + 7 * 200)
                                            : marks[c.where];
        const HdqRun clean = hdqDecode(c.rate);
        ASSERT_EQ(clean.codes, (std::vector<uint32_t>{kI, kB, kBR, cmd(0x45), kW, dat(0xA6), kI, cmd(0x3C),
                                                      kR, dat(0x5A), kI}));
        Line::glitch(mark + l.at(c.us), c.samples);
        const HdqRun r = hdqDecode(c.rate);
        EXPECT_EQ(r.codes, clean.codes);
        EXPECT_EQ(r.positions, clean.positions);
    }
}

// A pulse just over 1 ns is a real edge: a break split by one lasts too
// short on either side and nothing is decoded.
TEST(HdqDecode, PulseOverOneNanosecondIsAnEdge) {
    Line l(1000);
    l.level(true, 100);
    l.brk();
    l.command(0x45, true);
    l.byte(0xA6);
    l.end();
    Line::glitch(l.breakStart + l.at(100), 2);
    EXPECT_EQ(hdqDecode(1000000000).codes, (std::vector<uint32_t>{kI}));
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
