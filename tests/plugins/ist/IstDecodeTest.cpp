// The IST decoder over Manchester lines laid out by the tests' generator: the
// decode as one table of named cases (items and positions), the CRC against
// the python reference, and the half-bit estimate of a whole capture against
// the plain sorted walk it replaces.
#include "IstLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/ist/VkIST.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace ist;
using namespace isttest;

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
};

// Analysis on the installed line with the default settings.
Decoded decodeLine(const std::function<void(DecodeDataSetting&)>& adjust = {}) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    ctx.captureEnd = fakehost::capture().tail;
    if (adjust)
        adjust(ctx);
    VkIST d;
    Decoded out;
    out.count = d.analysis(&ctx);
    for (int64_t i = 0; i < d.itemCount(); ++i)
        out.items.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

uint32_t code(uint32_t type, const Frame& f) {
    return type << 28 | frameFields(f.read, f.address, f.data, f.crc);
}

// The items of a decoded frame whose bits begin at `b`.
void frameItems(std::vector<Item>& v, const Frame& f, const std::vector<int64_t>& b, size_t first,
                int64_t half, bool crcOk = true) {
    const int64_t* s = b.data() + first;
    v.push_back({s[0], code(kSync, f)});
    v.push_back({s[1], code(kSync, f)});
    v.push_back({s[2], code(kReadWrite, f)});
    v.push_back({s[3], code(kAddress, f)});
    const int dataAt = f.read ? 12 : 10;
    if (f.read) {
        v.push_back({s[10], code(kDummy, f)});
        v.push_back({s[11], code(kDummy, f)});
    }
    v.push_back({s[dataAt], code(kData, f)});
    v.push_back({s[dataAt + 8], code(crcOk ? kCrcOk : kCrcError, f)});
    v.push_back({s[dataAt + 10] + 2 * half, kIdleCode});
}

// CRCs from ist_crc3.py.
const Frame kWrite = {false, 0x12, 0xA5, 0};
const Frame kRead = {true, 0x5A, 0x3C, 0, 2};
const Frame kWriteEndsHigh = {false, 0x33, 0x81, 7};
const Frame kReadFull = {true, 0x01, 0xFF, 3, 1};
constexpr int64_t H = 10;
constexpr int64_t kTail = 400;

// A line of one frame between idle stretches, and its expected items.
std::vector<Item> oneFrame(const Frame& f, int idleLevel = 0, bool crcOk = true,
                           const std::vector<int64_t>& jitter = {}) {
    Line l(H, idleLevel);
    l.rest(200).frame(f, jitter).rest(kTail);
    l.install(l.now());
    std::vector<Item> v = {{0, kIdleCode}};
    frameItems(v, f, l.starts, 0, H, crcOk);
    v.push_back({l.now(), kIdleCode});
    return v;
}

// A line of bits that make no frame: one framing error, closed by an idle
// item where the idle segment after it begins.
std::vector<Item> brokenFrame(const std::vector<int>& bits) {
    Line l(H);
    l.rest(200).bits(bits).rest(kTail);
    const int64_t end = l.lastChange();
    l.install(l.now());
    return {{0, kIdleCode}, {l.starts[0], kFramingErrorCode}, {end, kIdleCode}, {l.now(), kIdleCode}};
}

struct Case {
    const char* name;
    // Builds and installs the line; returns the expected items.
    std::function<std::vector<Item>()> build;
    bool exactPositions;
};

const Case kCases[] = {
    {"write frame, line resting low", [] { return oneFrame(kWrite); }, true},
    {"read frame with its dummy bits", [] { return oneFrame(kRead); }, true},
    {"first and last half-bits merged into a high idle level", [] { return oneFrame(kWrite, 1); }, true},
    {"last half-bit merged into a low idle level", [] { return oneFrame(kWriteEndsHigh); }, true},
    {"a Manchester violation: one framing error closed where its frame ends",
     [] {
         std::vector<int> bits = frameBits(kWrite);
         bits[6] = 2; // between a 1 and a 0: no run long enough to end the frame
         return brokenFrame(bits);
     },
     true},
    {"too few bits",
     [] {
         std::vector<int> bits = frameBits(kWrite);
         bits.resize(15);
         return brokenFrame(bits);
     },
     true},
    {"a bad CRC is an item of its own type",
     [] {
         return oneFrame({false, 0x12, 0xA5, 5}, 0, false);
     },
     true},
    {"a read frame whose CRC bits fail the check",
     [] {
         return oneFrame({true, 0x01, 0xFF, 4, 1}, 0, false);
     },
     true},
    {"jittered middle edges still decode (codes only)",
     [] {
         return oneFrame(kReadFull, 0, true, {1, -2, 0, 2, -1, 0, 1});
     },
     false},
    {"a late last middle edge is left out of the frame's half-bit estimate",
     [] {
         // Alternating bits make most segments whole bits, so the few
         // half-bit segments set the estimate alone.
         Frame f = {false, 0x55, 0x55, 0};
         f.crc = expectedCrc(f.read, f.address, f.data);
         std::vector<int> bits = frameBits(f);
         const int lastBit = bits.back();
         bits.pop_back();
         Line l(H);
         l.rest(200).bits(bits);
         l.starts.push_back(l.now());
         // Its last segment, four samples long, before the idle level.
         if (lastBit)
             l.hold(1, H + 4);
         else
             l.hold(0, H).hold(1, H + 4);
         l.rest(kTail);
         l.install(l.now());
         std::vector<Item> v = {{0, kIdleCode}};
         frameItems(v, f, l.starts, 0, H);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    {"a read frame of half-bits too long for the decoder's 32-bit lanes",
     [] {
         constexpr int64_t kLong = int64_t(1) << 19;
         Line l(kLong);
         l.rest(20 * kLong).frame(kRead).rest(40 * kLong);
         l.install(l.now());
         std::vector<Item> v = {{0, kIdleCode}};
         frameItems(v, kRead, l.starts, 0, kLong);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    {"two frames five half-bits apart",
     [] {
         Line l(H);
         l.rest(200).frame(kWrite).rest(5 * H).frame(kRead).rest(kTail);
         l.install(l.now());
         std::vector<Item> v = {{0, kIdleCode}};
         frameItems(v, kWrite, l.starts, 0, H);
         frameItems(v, kRead, l.starts, frameBits(kWrite).size(), H);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    {"three hundred frames, more segments than the decoder first holds",
     [] {
         Line l(H);
         l.rest(200);
         std::vector<Frame> frames;
         for (uint32_t i = 0; i < 300; ++i) {
             Frame f = {bool(i & 1), (i * 37) & 0x7F, (i * 91) & 0xFF, 0, i & 3};
             f.crc = expectedCrc(f.read, f.address, f.data);
             frames.push_back(f);
             l.frame(f).rest(100);
         }
         l.rest(kTail);
         l.install(l.now());
         std::vector<Item> v = {{0, kIdleCode}};
         size_t first = 0;
         for (const Frame& f : frames) {
             frameItems(v, f, l.starts, first, H);
             first += frameBits(f).size();
         }
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    // The search for frames first takes its gap and idle level from the
    // line's first segments; these lines make the whole line's differ.
    {"a frame cut before its last half-bit, completed by the idle level of a late long segment",
     [] {
         // Ten frames fill the first batch of changes, whose longest segment
         // is low; a longer high one follows. The cut frame's last bit (a 0)
         // then ends in the low idle, and only a high idle level gives its
         // second half.
         Line l(H);
         l.rest(1000);
         std::vector<Item> v = {{0, kIdleCode}};
         for (int i = 0; i < 10; ++i) {
             const size_t at = l.starts.size();
             l.frame(kWrite).rest(200);
             frameItems(v, kWrite, l.starts, at, H);
         }
         l.hold(1, 5000).rest(200);
         const size_t first = l.starts.size();
         std::vector<int> bits = frameBits(kWrite);
         bits.pop_back();
         l.bits(bits);
         l.starts.push_back(l.now());
         l.rest(kTail);
         l.install(l.now());
         frameItems(v, kWrite, l.starts, first, H);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    {"a pulse that the whole line's gap, not the first frames', counts as a frame start",
     [] {
         // Frames of 10-sample half-bits first, then more of 12: the line's
         // gap (three half-bits) rises above the pulse's 31 samples.
         Line l(H);
         l.rest(200);
         std::vector<Item> v = {{0, kIdleCode}};
         for (int i = 0; i < 50; ++i) {
             const int64_t half = i < 10 ? H : 12;
             const size_t at = l.starts.size();
             l.setHalf(half).frame(kWrite).rest(200);
             frameItems(v, kWrite, l.starts, at, half);
         }
         const int64_t pulse = l.now();
         l.hold(1, 31).rest(200);
         v.push_back({pulse, kFramingErrorCode});
         v.push_back({pulse + 31, kIdleCode});
         const size_t at = l.starts.size();
         l.frame(kWrite).rest(kTail);
         l.install(l.now());
         frameItems(v, kWrite, l.starts, at, 12);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
    {"a framing error and then a good frame",
     [] {
         Line l(H);
         std::vector<int> bits = frameBits(kWrite);
         bits[6] = 2;
         l.rest(200).bits(bits).rest(100);
         const int64_t end = l.lastChange();
         l.frame(kWriteEndsHigh).rest(kTail);
         l.install(l.now());
         std::vector<Item> v = {{0, kIdleCode}, {l.starts[0], kFramingErrorCode}, {end, kIdleCode}};
         frameItems(v, kWriteEndsHigh, l.starts, bits.size(), H);
         v.push_back({l.now(), kIdleCode});
         return v;
     },
     true},
};

} // namespace

TEST(IstDecode, FramesAsLaidOut) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Item> expected = c.build();
        const Decoded got = decodeLine();
        EXPECT_EQ(got.count, int32_t(expected.size()) - 1);
        if (c.exactPositions) {
            EXPECT_EQ(got.items, expected) << show(got.items) << "\nexpected " << show(expected);
        } else {
            ASSERT_EQ(got.items.size(), expected.size()) << show(got.items);
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(got.items[i].code, expected[i].code) << i;
                EXPECT_NEAR(double(got.items[i].pos), double(expected[i].pos), 3.0) << i;
            }
        }
    }
}

// Only the two idle items: no change at all, or too few to frame anything.
TEST(IstDecode, QuietLinesGiveTheTwoIdleItems) {
    Line(H).rest(1000).install(1000);
    Decoded got = decodeLine();
    EXPECT_EQ(got.count, 1);
    EXPECT_EQ(got.items, (std::vector<Item>{{0, kIdleCode}, {1000, kIdleCode}}));

    Line l(H);
    l.rest(100).hold(1, 30).rest(100);
    l.install(l.now());
    got = decodeLine();
    EXPECT_EQ(got.count, 1);
    EXPECT_EQ(got.items, (std::vector<Item>{{0, kIdleCode}, {l.now(), kIdleCode}}));
}

// The range of the selectors: a cursor pair in either order, and a selector
// the position table has no entry for read as 0 (buffer head / buffer tail).
TEST(IstDecode, RangeSelectors) {
    Line l(H);
    l.rest(200).frame(kWrite).rest(300).frame(kRead).rest(kTail);
    l.install(l.now());
    const int64_t second = l.starts[frameBits(kWrite).size()];
    const Decoded got = decodeLine([&](DecodeDataSetting& c) {
        c.PositionTable[VQ_POS_CURSOR_A] = uint64_t(l.now() - 50);
        c.PositionTable[VQ_POS_CURSOR_B] = uint64_t(second - 100);
        c.settingWords[kRangeWord] =
            int32_t(uint32_t(VQ_POS_CURSOR_A) << 8 | uint32_t(VQ_POS_CURSOR_B) << 12);
    });
    ASSERT_FALSE(got.items.empty());
    EXPECT_EQ(got.items.front(), (Item{second - 100, kIdleCode}));
    EXPECT_EQ(got.items.back(), (Item{l.now() - 50, kIdleCode}));
    EXPECT_EQ(got.count, 9 + 1); // the read frame alone

    const Decoded past =
        decodeLine([](DecodeDataSetting& c) { c.settingWords[kRangeWord] = 0xF00 | 0xF000; });
    EXPECT_EQ(past.items.front(), (Item{0, kIdleCode}));
    EXPECT_EQ(past.items.back(), (Item{l.now(), kIdleCode}));
    EXPECT_EQ(past.count, 7 + 9 + 1);
}

TEST(IstDecode, AbortAndRefusalGiveNoItems) {
    Line l(H);
    l.rest(200).frame(kWrite).rest(kTail);
    l.install(l.now());
    EXPECT_EQ(decodeLine([](DecodeDataSetting& c) { *c.abortFlag = 1; }).count, 0);
    EXPECT_EQ(
        decodeLine([](DecodeDataSetting& c) { c.stopCheckCallback = fakehost::stopCheckNothing; }).count, 0);
}

// Against ist_crc3.py.
TEST(IstDecode, Crc3MatchesTheReference) {
    struct {
        bool read;
        uint32_t address, data, crc;
    } const cases[] = {{false, 0x12, 0xA5, 0}, {true, 0x5A, 0x3C, 0},  {false, 0x7F, 0x00, 0},
                       {true, 0x01, 0xFF, 3},  {false, 0x33, 0x81, 7}, {false, 0x40, 0x02, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(expectedCrc(c.read, c.address, c.data), c.crc) << c.address << " " << c.data;
    // A read frame's CRC check: the 19 bits leave 0 with the right CRC only.
    uint8_t bits[19] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
    EXPECT_EQ(crc3(bits, 19), 0u);
    bits[18] = 0;
    EXPECT_NE(crc3(bits, 19), 0u);
}

namespace {
// The estimate as the plain sorted walk gives it.
double sortedEstimate(std::vector<int64_t> d) {
    d.erase(std::remove_if(d.begin(), d.end(), [](int64_t x) { return x <= 0; }), d.end());
    if (d.empty())
        return 0;
    std::sort(d.begin(), d.end());
    const size_t m = std::max<size_t>(2, d.size() / 6);
    size_t chosen = 0, end = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        size_t j = i;
        while (j < d.size() && double(d[j]) <= 1.5 * double(d[i]))
            ++j;
        if (j - i >= m) {
            chosen = i;
            end = j;
            break;
        }
        if (i == 0)
            end = j;
    }
    double sum = 0;
    for (size_t k = chosen; k < end; ++k)
        sum += double(d[k]);
    return sum / double(end - chosen);
}
} // namespace

// Short lists are sorted, a whole capture's counted in a table: both pick the
// cluster of the sorted walk, also with durations past the table and with
// too few durations for any cluster to qualify.
TEST(IstDecode, HalfBitEstimateOfLongListsPicksTheSortedCluster) {
    std::mt19937_64 rng(7);
    struct {
        const char* name;
        size_t count;
        std::vector<int64_t> pool;
    } const cases[] = {
        {"short Manchester mix", 300, {10, 10, 11, 9, 20, 21, 19, 0, 400}},
        {"long Manchester mix", 20000, {10, 10, 11, 9, 20, 21, 19, 0, 400}},
        {"long, rare short glitches", 20000, {1, 50, 50, 51, 49, 100, 100, 99, 101, 200000}},
        {"long, all past the table", 10000, {70000, 70001, 69999, 140000, 140003, 5000000}},
        {"two durations", 2, {7, 30}},
        {"short, sums past 64 bits", 8, {int64_t(1) << 60, (int64_t(1) << 60) + (1 << 20), (int64_t(1) << 60) - (1 << 20)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> d(c.count);
        for (int64_t& x : d)
            x = c.pool[rng() % c.pool.size()];
        std::vector<int64_t> copy = d;
        EXPECT_DOUBLE_EQ(estimateHalfBit(copy.data(), int64_t(copy.size())), sortedEstimate(d));
    }
    // A short list whose glitch is too rare to make the cluster and whose
    // long durations come first.
    const std::vector<int64_t> longFirst = {40, 41, 20, 21, 19, 20, 1, 20, 40, 20, 19, 21};
    std::vector<int64_t> copy = longFirst;
    EXPECT_DOUBLE_EQ(estimateHalfBit(copy.data(), int64_t(copy.size())), sortedEstimate(longFirst));
    int64_t none[] = {0, 0, -3};
    EXPECT_EQ(estimateHalfBit(none, 3), 0.0);
}
