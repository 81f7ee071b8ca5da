// The SSI decoder over lines of the tests' generator: the walk as one table
// of named cases over the four frame rules, the range edges, abort, and the
// report pass over hand-made items (a frame of ten words, an Invalid item
// inside a frame, quotes in the ASCII cell).
#include "SsiLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/ssi/SSI_Analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ssi;
using namespace ssitest;

namespace {

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};

std::string show(const std::vector<Item>& v) {
    std::string s;
    char b[40];
    for (const Item& i : v) {
        snprintf(b, sizeof b, "{%lld, %08X} ", (long long)i.pos, i.code);
        s += b;
    }
    return s;
}

struct Decoded {
    int32_t count = 0;
    std::vector<Item> items;
    int32_t progress = 0;
};

Decoded decodeLine(int mode, const std::function<void(DecodeDataSetting&)>& adjust = {}) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.settingsFlags = uint16_t(kValid | mode);
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    ctx.captureEnd = fakehost::capture().tail;
    if (adjust)
        adjust(ctx);
    SSI_Analysis d;
    Decoded out;
    out.count = d.analysis(&ctx);
    for (int64_t i = 0; i < d.itemCount(); ++i)
        out.items.push_back({d.positions.at(i), d.codes.at(i)});
    out.progress = ctx.progress;
    return out;
}

constexpr uint32_t U = kUnknown, IDLE = kIdle;
uint32_t first(uint8_t w) {
    return kFirstWord + w;
}
uint32_t later(uint8_t w) {
    return kLaterWord + w;
}

struct Case {
    const char* name;
    int mode;
    // Builds and installs the line; returns the expected items.
    std::function<std::vector<Item>()> build;
};

const Case kCases[] = {
    {"Normal Transmit: one word in an FS pulse", kNormalTransmit,
     [] {
         Line l;
         l.wait(20).fs(1);
         const int64_t start = l.now();
         l.wait(3).word(0xA5).wait(3).fs(0);
         const int64_t end = l.now();
         l.wait(10).install();
         return std::vector<Item>{{0, U}, {start, first(0xA5)}, {end, IDLE}, {l.now() + 20, U}};
     }},
    {"Normal Transmit: later words at their first bit's falling edge", kNormalTransmit,
     [] {
         Line l;
         l.wait(20).fs(1);
         const int64_t start = l.now();
         l.wait(3).word(0x12).word(0x34).word(0x56).fs(0);
         const int64_t end = l.now();
         l.wait(10).install();
         return std::vector<Item>{
             {0, U},      {start, first(0x12)}, {l.falls[8], later(0x34)}, {l.falls[16], later(0x56)},
             {end, IDLE}, {l.now() + 20, U}};
     }},
    {"Normal Transmit: a word cut by FS, and an FS pulse without SCK", kNormalTransmit,
     [] {
         Line l;
         l.wait(20).fs(1);
         const int64_t start = l.now();
         l.wait(3).bits(5, 3).fs(0);
         const int64_t end = l.now();
         l.wait(20).fs(1).wait(10).fs(0);
         const int64_t bare = l.now();
         l.wait(10).install();
         return std::vector<Item>{{0, U}, {start, U}, {end, IDLE}, {bare, IDLE}, {l.now() + 20, U}};
     }},
    {"Normal Transmit: a word cut by the capture end", kNormalTransmit,
     [] {
         Line l;
         l.wait(20).fs(1);
         const int64_t start = l.now();
         l.wait(3).word(0x81).bits(1, 4).install(3);
         return std::vector<Item>{{0, U}, {start, first(0x81)}, {l.falls[8], U}, {l.now() + 3, U}};
     }},
    {"Normal Receive: FS cuts a word, the next word opens a new frame", kNormalReceive,
     [] {
         Line l;
         l.wait(20).fs(1).wait(2).fs(0).wait(3).word(0x11).word(0x22).bits(3, 3);
         l.fs(1).wait(2).fs(0).wait(3).word(0x33).wait(10).install();
         return std::vector<Item>{{0, U},           {l.falls[0], first(0x11)},  {l.falls[8], later(0x22)},
                                  {l.falls[16], U}, {l.falls[19], first(0x33)}, {l.now() + 20, U}};
     }},
    {"Network Transmit: FS alone waits for the next SCK edge", kNetworkTransmit,
     [] {
         Line l;
         l.wait(20).fs(1).wait(7).word(0x5A).word(0xC3).wait(4).fs(0).wait(6);
         const int64_t edge = l.now();
         l.sck(1).wait(5).sck(0).wait(10).install();
         return std::vector<Item>{
             {0, U}, {l.falls[0], first(0x5A)}, {l.falls[8], later(0xC3)}, {edge, IDLE}, {l.now() + 20, U}};
     }},
    {"Network Transmit: a word cut when FS falls", kNetworkTransmit,
     [] {
         Line l;
         l.wait(20).fs(1).wait(3).word(0x5A).bits(1, 2).fs(0).wait(2);
         const int64_t edge = l.now();
         l.sck(1).wait(5).sck(0).wait(10).install();
         return std::vector<Item>{
             {0, U}, {l.falls[0], first(0x5A)}, {l.falls[8], U}, {edge, IDLE}, {l.now() + 20, U}};
     }},
    {"Network Receive: FS rising with a falling SCK samples the first bit", kNetworkReceive,
     [] {
         Line l;
         l.wait(20).levels(1, -1, 1).wait(5).levels(0, 1, -1); // bit 1 of 0x9C at the frame start
         l.wait(5).fs(0).bits(0x9C, 7).wait(10).install();
         return std::vector<Item>{{0, U}, {l.falls[0], first(0x9C)}, {l.now() + 20, U}};
     }},
};

} // namespace

TEST(SsiDecode, FramesOfTheFourRules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Item> expected = c.build();
        const Decoded got = decodeLine(c.mode);
        EXPECT_EQ(got.items, expected) << show(got.items) << "\nexpected " << show(expected);
        EXPECT_EQ(got.count, int32_t(expected.size()) - 1);
        EXPECT_EQ(got.progress, 1000);
    }
}

// A frame whose FS edge is at sample 0 cannot be seen (the state before it is
// the one at 0); a range that starts at the edge reads the state one sample
// before it and sees the frame.
TEST(SsiDecode, RangeEdges) {
    Line l;
    l.fs(1).wait(3).word(0x42).fs(0).wait(30).fs(1);
    const int64_t second = l.now();
    l.wait(3).word(0x43).fs(0).wait(10).install();
    const int64_t tail = l.now() + 20;
    Decoded got = decodeLine(kNormalTransmit);
    EXPECT_EQ(got.items, (std::vector<Item>{{0, U}, {second, first(0x43)}, {l.now() - 10, IDLE}, {tail, U}}))
        << show(got.items);

    got = decodeLine(kNormalTransmit, [&](DecodeDataSetting& c) {
        c.PositionTable[VQ_POS_CURSOR_A] = uint64_t(second);
        c.settingWords[kRangeWord] = VQ_POS_CURSOR_A;
    });
    EXPECT_EQ(got.items.at(1), (Item{second, first(0x43)})) << show(got.items);

    // A tiny range, and an end before the start (which becomes the start).
    for (int64_t b : {second + 1, second - 5}) {
        got = decodeLine(kNormalTransmit, [&](DecodeDataSetting& c) {
            c.PositionTable[VQ_POS_CURSOR_A] = uint64_t(second);
            c.PositionTable[VQ_POS_CURSOR_B] = uint64_t(b);
            c.settingWords[kRangeWord] = VQ_POS_CURSOR_A | VQ_POS_CURSOR_B << 4;
        });
        const int64_t end = b > second ? b : second;
        EXPECT_EQ(got.items, (std::vector<Item>{{second, U}, {end, U}})) << show(got.items);
        EXPECT_EQ(got.count, 1);
        EXPECT_EQ(got.progress, 1000);
    }
}

TEST(SsiDecode, AbortAndRefusalGiveNoItems) {
    Line l;
    l.wait(20).fs(1).wait(3).word(0xA5).fs(0).wait(10).install();
    EXPECT_EQ(decodeLine(kNormalTransmit, [](DecodeDataSetting& c) { *c.abortFlag = 1; }).count, 0);
    EXPECT_EQ(decodeLine(kNormalTransmit,
                         [](DecodeDataSetting& c) { c.stopCheckCallback = fakehost::stopCheckNothing; })
                  .count,
              0);
}

namespace {
DecodeDataSetting* g_ssiWatchedContext = nullptr;
int32_t g_ssiProgressSeen = 0;
} // namespace

// The progress word rises by one for each change that passes the next 900th
// of the range, so a dense run late in a sparse range counts its changes
// rather than jumping to where it lies.
TEST(SsiDecode, ProgressStepsByOnePerChange) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    c.changes.push_back({0, 0});
    for (int i = 0; i < 300; ++i)
        c.changes.push_back({4500 + i, (i & 1) ? 0 : ~uint64_t(0)});
    c.tail = 9000; // a step of 10 samples
    g_ssiProgressSeen = 0;
    const Decoded got = decodeLine(kNormalTransmit, [](DecodeDataSetting& ctx) {
        g_ssiWatchedContext = &ctx;
        ctx.sampleStateCallback = [](int64_t position, uint8_t state[16]) {
            g_ssiProgressSeen = std::max(g_ssiProgressSeen, g_ssiWatchedContext->progress);
            return fakehost::sampleState(position, state);
        };
    });
    g_ssiWatchedContext = nullptr;
    EXPECT_GT(g_ssiProgressSeen, 0); // the first batch has been counted
    EXPECT_LE(g_ssiProgressSeen, 300);
    EXPECT_EQ(got.progress, 1000);
}

namespace {
// The report of hand-made items: the raw rows (header first).
std::vector<std::string> reportOf(const std::vector<Item>& items, uint32_t radix = VQ_RADIX_HEX) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.PositionTable[0] = 10000;
    ctx.captureEnd = 10000;
    ctx.displayRadix = radix;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "SsiTestReport");
    fakehost::reportPieces().clear();
    SSI_Analysis d;
    d.resetArrays();
    for (const Item& i : items)
        d.addItem(i.pos, i.code);
    d.buildReport(&ctx, int64_t(items.size()));
    std::vector<std::string> rows;
    for (const std::string& p : fakehost::reportPieces()) {
        const size_t last = p.find_last_not_of("\r\n");
        if (last != std::string::npos && p != "<end>")
            rows.push_back(p.substr(0, last + 1));
    }
    return rows;
}
// A row's time and cells, as the writer lays them out after its colour codes.
std::string body(const std::string& row) {
    return row.substr(row.find("|@", 2) + 2);
}
} // namespace

TEST(SsiReport, RowsOfEightWordsAnInvalidItemAndTheAsciiCell) {
    std::vector<Item> items = {{0, U}};
    for (int i = 0; i < 10; ++i)
        items.push_back({100 + 10 * i, (i ? kLaterWord : kFirstWord) + uint32_t(0x41 + i)});
    items.push_back({300, first(0x11)});
    items.push_back({310, kInvalid});
    items.push_back({320, later(0x01)});
    items.push_back({330, IDLE});
    items.push_back({10000, U});
    const auto rows = reportOf(items);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NE(rows[0].find("||Clock,Event,D0,D1,D2,D3,D4,D5,D6,D7,ASCII"), std::string::npos) << rows[0];
    EXPECT_EQ(body(rows[1]),
              "100,\" \",\"41\",\"42\",\"43\",\"44\",\"45\",\"46\",\"47\",\"48\",\"ABCDEFGH\"");
    EXPECT_EQ(body(rows[2]), "180,\" \",\"49\",\"4A\",\" \",\" \",\" \",\" \",\" \",\" \",\"IJ\"");
    EXPECT_EQ(body(rows[3]), "300,\" \",\"11\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\".\"");
    EXPECT_EQ(body(rows[4]).substr(0, 14), "310,\"Invalid\",");
    EXPECT_EQ(body(rows[5]).substr(0, 9), "320,\" \",\"");
    // A highlighted word takes its entry's pair (0x44 pair 3, 0x11 pair 0),
    // every other cell the plain pair 4.
    EXPECT_EQ(rows[1].substr(4, 20), "ABABABAB89ABABABABAB");
    EXPECT_EQ(rows[3].substr(4, 6), "AB23AB");
}
