// The FlexRay decoder over lines written from the coding rules: the items of
// whole frames (code and position), the bus symbols and errors as one table
// of named cases, the rate rules, the enable gate and the CRC references.
#include "plugins/flexray/cFlexRayDecoder.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/plugins/flexray/FlexRayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace flexray;
using flexraytest::Frame;
using flexraytest::Line;
using flexraytest::Marks;
using flexraytest::withPayload;

namespace {

using Item = std::pair<int64_t, uint32_t>;
using Items = std::vector<Item>;

constexpr uint16_t kRx = 2 << 1, kTx = 1 << 1;

struct Decoded {
    Items items;
    bool ok = false;
    int64_t spb = 0;
    int32_t scale = -1;
};

Decoded decodeWith(uint16_t flags, int64_t sampleRate, uint32_t rate = 0, int32_t* abortWord = nullptr,
                   const StackDsoTable* scope = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortLocal = 0;
    fakehost::initContext(&ctx, abortWord ? abortWord : &abortLocal);
    ctx.sampleRate = sampleRate;
    ctx.settingsFlags = uint16_t(flags | kFlagValid);
    ctx.roleChannels[0] = 0;
    ctx.roleChannels[1] = 1;
    ctx.reserved252 = -1;
    ctx.scopeTable = uint64_t(reinterpret_cast<uintptr_t>(scope));
    setConfiguredRate(&ctx, rate);
    cFlexRayDecoder d;
    d.resetArrays();
    Decoded r;
    r.ok = d.decodeRun(&ctx);
    for (int64_t i = 0; i < d.itemCount(); ++i)
        r.items.push_back({d.positions.at(i), d.codes.at(i)});
    r.spb = d.samplesPerBit();
    r.scale = ctx.reserved252;
    return r;
}

// The items the decoder gives for a frame, placed by its marks (bits) at `spb`.
Items expected(const Marks& m, int64_t spb, uint32_t hcrc = kHcrc, uint32_t crc = kCrc, bool dts = false) {
    Items e;
    auto at = [&](int64_t bit) { return bit * spb; };
    auto pair = [&](int64_t bit, uint32_t code, uint32_t value) {
        e.push_back({at(bit), code});
        e.push_back({at(bit), value});
    };
    e.push_back({at(m.tss), kTss});
    e.push_back({at(m.fss), kFss});
    e.push_back({at(m.bss[0]), kBss});
    for (int i = 0; i < 5; ++i)
        pair(m.data[0] + i, kBitR + uint32_t(i), (m.bytes[0] >> (7 - i)) & 1u);
    pair(m.data[1] - 5, kFid, ((m.bytes[0] << 8) | m.bytes[1]) & 0x7FF);
    e.push_back({at(m.bss[2]), kBss});
    pair(m.data[2], kPayLen, uint32_t(m.length));
    pair(m.data[3] - 1, hcrc, m.headerCrc);
    pair(m.data[4] + 2, kCycCnt, m.bytes[4] & 0x3Fu);
    const int payload = int(m.bytes.size()) - 8;
    for (int j = 0; j < payload; ++j) {
        e.push_back({at(m.bss[5 + j]), kBss});
        pair(m.data[5 + j], kDat, m.bytes[5 + j]);
    }
    e.push_back({at(m.bss[5 + payload]), kBss});
    pair(m.data[5 + payload], crc, m.frameCrc);
    e.push_back({at(m.fes), kFes});
    if (dts) {
        e.push_back({at(m.fes + 2), kDts});
        e.push_back({at(m.fes + 4), kCid});
    } else {
        e.push_back({at(m.fes + 2), kCid});
    }
    return e;
}

std::string show(const Items& items) {
    std::string s;
    for (const auto& [p, c] : items)
        s += std::to_string(p) + ":" + std::to_string(c) + " ";
    return s;
}

std::vector<uint8_t> bytesUpTo(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(0x11 * i + 3));
    return v;
}

// One frame between idle runs, and the items it gives.
Items lone(Line& l, const Frame& f, uint32_t hcrc = kHcrc, uint32_t crc = kCrc) {
    l.idle(80);
    const Marks m = l.frame(f);
    l.idle(80);
    return expected(m, 10, hcrc, crc, f.dts);
}

struct WalkCase {
    const char* name;
    uint16_t flags;
    // Builds the line and the items it must give (spb 10, 100 MHz).
    std::function<Items(Line&)> build;
    bool withEnable = false;
};

const WalkCase kWalkCases[] = {
    {"TwoPayloadWords", kRx,
     [](Line& l) {
         return lone(l, withPayload({0xA5, 0x01, 0x7E, 0x80}));
     }},
    {"NoPayloadGoesToTheTrailer", kRx, [](Line& l) { return lone(l, Frame{}); }},
    {"LargestPayload", kRx,
     [](Line& l) {
         Frame f = withPayload(bytesUpTo(254));
         f.id = 2047;
         f.cycle = 63;
         return lone(l, f);
     }},
    {"HeaderCrcErrorContinues", kRx,
     [](Line& l) {
         Frame f = withPayload({1, 2});
         f.headerCrcFlip = 0x40;
         return lone(l, f, kHcrc | kErrorBit);
     }},
    {"FrameCrcError", kRx,
     [](Line& l) {
         Frame f = withPayload({1, 2});
         f.frameCrcFlip = 1;
         return lone(l, f, kHcrc, kCrc | kErrorBit);
     }},
    {"ChannelB", kRx | kFlagChannelB,
     [](Line& l) {
         Frame f = withPayload({9, 8, 7, 6});
         f.channelB = true;
         return lone(l, f);
     }},
    {"ChannelBFrameReadAsA", kRx,
     [](Line& l) {
         Frame f = withPayload({9, 8, 7, 6});
         f.channelB = true;
         return lone(l, f, kHcrc, kCrc | kErrorBit);
     }},
    {"DynamicTrailingSequence", kRx,
     [](Line& l) {
         Frame f = withPayload({0x55, 0xAA});
         f.dts = true;
         return lone(l, f);
     }},
    {"ShortTssReachedByTheCoupler", kRx,
     [](Line& l) {
         Frame f = withPayload({0x5A, 0xC3});
         f.tssBits = 2;
         Items e = lone(l, f);
         f.tssBits = 1;
         const Marks m = l.frame(f);
         l.idle(80);
         const Items one = expected(m, 10);
         e.insert(e.end(), one.begin(), one.end());
         return e;
     }},
    {"LoneShortLowThenIdle", kRx,
     [](Line& l) {
         l.idle(80);
         Items e = expected(l.frame(Frame{}), 10);
         l.idle(80);
         const int64_t low = l.at();
         l.run(0, 2).idle(100);
         e.push_back({low * 10, kTss});
         e.push_back({(low + 2) * 10, kCid});
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    {"MissingFss", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t tss = l.at();
         l.run(0, 5).run(1, 4).run(0, 4).idle(100);
         Items e = {{tss * 10, kTss}, {(tss + 5 + 2) * 10, kFss | kErrorBit}, {(tss + 5 + 4) * 10, kCid}};
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    {"WakeupSymbol", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t low = l.at();
         l.run(0, 50);
         const int64_t high = l.at();
         l.idle(200);
         Items e = {{low * 10, kWus}, {(high + 179) * 10, kCid}};
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    // A wake-up whose idle is cut short by the next frame: its CID stands
    // where that frame starts, not 179 bits into the idle.
    {"WakeupSymbolWithShortIdle", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t low = l.at();
         l.run(0, 50).idle(100);
         Items e = {{low * 10, kWus}, {l.at() * 10, kCid}};
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    {"CollisionAvoidanceSymbol", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t tss = l.at();
         l.run(0, 5).run(1, 2);
         const int64_t low = l.at();
         l.run(0, 30).idle(100);
         return Items{{tss * 10, kTss}, {(tss + 5) * 10, kFss}, {low * 10, kTss}, {(low + 15) * 10, kCas}};
     }},
    {"ByteStartErrorWaitsForIdle", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t tss = l.at();
         l.run(0, 5).bit(1);
         Marks m;
         l.byte(0x30, m); // indicator bits 00110, frame ID high bits 000
         l.run(1, 3).run(0, 2).idle(100);
         Items e = {{tss * 10, kTss}, {(tss + 5) * 10, kFss}, {m.bss[0] * 10, kBss}};
         for (int i = 0; i < 5; ++i) {
             e.push_back({(m.data[0] + i) * 10, kBitR + uint32_t(i)});
             e.push_back({(m.data[0] + i) * 10, (0x30u >> (7 - i)) & 1u});
         }
         e.push_back({(m.data[0] + 8) * 10, kBss | kErrorBit});
         e.push_back({(m.data[0] + 12) * 10, kUnknown});
         e.push_back({(m.data[0] + 8 + 3 + 2) * 10, kCid});
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    // The runs after the broken byte start end within four bits: the
    // Unknown stays before the CID where the idle begins.
    {"ByteStartErrorBeforeAShortIdle", kRx,
     [](Line& l) {
         l.idle(80);
         const int64_t tss = l.at();
         l.run(0, 5).bit(1);
         Marks m;
         l.byte(0x30, m);
         l.run(1, 2).run(0, 1);
         const int64_t idle = l.at();
         l.idle(100);
         Items e = {{tss * 10, kTss}, {(tss + 5) * 10, kFss}, {m.bss[0] * 10, kBss}};
         for (int i = 0; i < 5; ++i) {
             e.push_back({(m.data[0] + i) * 10, kBitR + uint32_t(i)});
             e.push_back({(m.data[0] + i) * 10, (0x30u >> (7 - i)) & 1u});
         }
         e.push_back({(m.data[0] + 8) * 10, kBss | kErrorBit});
         e.push_back({idle * 10, kUnknown});
         e.push_back({idle * 10, kCid});
         const Items next = expected(l.frame(Frame{}), 10);
         e.insert(e.end(), next.begin(), next.end());
         l.idle(80);
         return e;
     }},
    {"TxdFrameUnderTxEn", kTx,
     [](Line& l) {
         return lone(l, withPayload({1, 2}));
     },
     true},
    {"TxdWithoutTxEnIsIgnored", kTx,
     [](Line& l) {
         l.idle(80);
         Frame f;
         f.payload = {1, 2};
         l.frame(f);
         for (auto& e : l.enable)
             e = 1;
         l.idle(80);
         return Items{};
     },
     true},
    {"TxEnEndingMidFrameClosesIt", kTx,
     [](Line& l) {
         l.idle(80);
         Frame f;
         f.payload = {0x0F, 0xF0, 0x0F, 0xF0};
         const Marks m = l.frame(f);
         // TxEN rises in the first payload byte (after its four low bits).
         for (size_t i = size_t(m.data[5] + 4); i < l.enable.size(); ++i)
             l.enable[i] = 1;
         l.idle(80);
         Items e = expected(m, 10);
         Items cut;
         for (const Item& it : e)
             if (it.first < m.bss[5] * 10 || (it.first == m.bss[5] * 10 && it.second == kBss))
                 cut.push_back(it);
         // The run of four high bits is the first under the closed gate: the CID goes to its start.
         cut.push_back({(m.data[5] + 4) * 10, kCid});
         return cut;
     },
     true},
    {"RxdWithoutRxEnIgnoresTheEnableLine", kRx,
     [](Line& l) {
         const Items want = lone(l, withPayload({3, 4}));
         for (auto& e : l.enable)
             e = 1;
         return want;
     },
     true},
    {"RxdWithRxEnInactiveGivesNothing", kRx | kFlagRxEn,
     [](Line& l) {
         l.idle(80);
         Frame f;
         f.payload = {3, 4};
         l.frame(f);
         for (auto& e : l.enable)
             e = 1;
         l.idle(80);
         return Items{};
     },
     true},
};

class FlexRayWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FlexRayWalk, ItemsMatchTheLine) {
    const WalkCase& c = GetParam();
    Line line;
    const Items want = c.build(line);
    line.install(10, c.withEnable);
    const Decoded r = decodeWith(c.flags, 100000000, 1000);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.spb, 10);
    EXPECT_EQ(show(r.items), show(want));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlexRayWalk, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& i) {
                             return std::string(i.param.name);
                         });

// The same frame at its own rate found from the line, and at one sample a
// bit and an odd count of samples a bit from the configured rate.
// Runs of the first header byte each half a bit short (rounded up to whole
// bits): the frame ID still follows the indicator bits, counted from the
// first byte, and every item keeps its order.
TEST(FlexRayDecode, FrameIdAfterShortenedFirstByte) {
    Line line;
    line.idle(80);
    const Marks m = line.frame(Frame{});
    line.idle(80);
    line.install(10);
    auto& changes = fakehost::capture().changes;
    // Every change from the first header byte to the second byte's start
    // comes 5 samples earlier per run it follows within that span.
    int64_t shift = 0;
    for (auto& c : changes) {
        if (c.position > m.data[0] * 10 && c.position <= m.data[1] * 10) {
            shift += 5;
            c.position -= shift;
        } else if (c.position > m.data[1] * 10) {
            c.position -= shift;
        }
    }
    const Decoded r = decodeWith(kRx, 100000000, 1000);
    ASSERT_TRUE(r.ok);
    for (size_t i = 1; i < r.items.size(); ++i)
        EXPECT_LE(r.items[i - 1].first, r.items[i].first) << "item " << i << " " << show(r.items);
    const Items fid = {{(m.data[0] + 5) * 10, kFid}, {(m.data[0] + 5) * 10, 123u}};
    const auto at = std::search(r.items.begin(), r.items.end(), fid.begin(), fid.end());
    EXPECT_NE(at, r.items.end()) << show(r.items);
}

TEST(FlexRayDecode, AutoDetectAndOtherSampleCounts) {
    struct Case {
        int64_t spb;
        int64_t sampleRate;
        uint16_t flags;
        uint32_t rate;
    };
    const Case cases[] = {{10, 100000000, kFlagAutoRate, 0}, {1, 10000000, 0, 1000}, {7, 7000000, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spb);
        Line line;
        line.idle(80);
        Frame f;
        f.payload = {0x12, 0x34};
        const Marks m = line.frame(f);
        line.idle(80);
        line.install(c.spb);
        const Decoded r = decodeWith(uint16_t(kRx | kFlagShowScale | c.flags), c.sampleRate, c.rate);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.spb, c.spb);
        EXPECT_EQ(r.scale, c.spb);
        EXPECT_EQ(show(r.items), show(expected(m, c.spb)));
    }
}

struct RateCase {
    uint32_t configured;
    int64_t sampleRate;
    int64_t spb; // 0: a settings error
};

TEST(FlexRayDecode, ConfiguredRateRules) {
    const RateCase cases[] = {
        {250, 100000000, 40},  // 2.5 Mbit/s
        {50, 100000000, 100},  // raised to 1 Mbit/s
        {2500, 100000000, 10}, // held to 10 Mbit/s
        {1500, 100000000, 6},  // 15 Mbit/s, taken as given
        {100, 500000, 0},      // below one sample a bit
        {100, 0, 0},           // no sample rate
    };
    Line line;
    line.idle(80);
    line.frame(Frame{});
    line.idle(80);
    line.install(40);
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.configured);
        const Decoded r = decodeWith(kRx, c.sampleRate, c.configured);
        EXPECT_EQ(r.spb, c.spb);
        EXPECT_EQ(r.ok, c.spb != 0);
        EXPECT_EQ(r.scale, 0);
        if (c.spb == 0) {
            ASSERT_EQ(r.items.size(), 1u);
            EXPECT_EQ(r.items[0].second, kSettingsError | kErrorBit);
        }
    }
}

// An estimate of no bit period is the settings error too; the oscilloscope
// source (also as value 3) gives no items.
TEST(FlexRayDecode, NoEstimateAndScopeSource) {
    fakehost::capture().changes = {{0, 1}};
    fakehost::capture().tail = 1000;
    Decoded r = decodeWith(kRx | kFlagAutoRate, 100000000);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].second, kSettingsError | kErrorBit);

    Line line;
    line.idle(80);
    line.frame(Frame{});
    line.idle(80);
    line.install(10);
    for (uint16_t source : {0, 3}) {
        r = decodeWith(uint16_t(source << 1), 100000000, 1000);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.items.empty());
    }
}

// The oscilloscope source: BP - BM above -30000 is the line's 1, read as one
// converted line for both roles; it decodes as the digital line does.
TEST(FlexRayDecode, ScopeSourceDecodesTheBusPair) {
    Line line;
    line.idle(80);
    line.frame(Frame{});
    line.idle(80);
    line.install(10);
    const Decoded digital = decodeWith(kRx, 100000000, 1000);
    ASSERT_FALSE(digital.items.empty());
    const auto& cap = fakehost::capture();
    std::vector<double> bp(size_t(cap.tail + 1), 0.0);
    for (size_t i = 0; i < cap.changes.size(); ++i) {
        const int64_t to = i + 1 < cap.changes.size() ? cap.changes[i + 1].position : cap.tail + 1;
        for (int64_t p = cap.changes[i].position; p < to; ++p)
            bp[size_t(p)] = (cap.changes[i].levels & 1) ? 0.0 : -60000.0;
    }
    fakehost::Scope scope;
    scope.interval = 1e-8; // the capture's 100 MHz
    scope.format = 9;
    scope.raw[0].resize(bp.size() * 8);
    memcpy(scope.raw[0].data(), bp.data(), scope.raw[0].size());
    scope.raw[1].assign(bp.size() * 8, 0); // BM at 0 V
    const uint64_t origin[4] = {0, 0, 0, 0};
    vqplugin::setMsgInfo(VQ_MSG_FOUR_VALUES, origin);
    const StackDsoTable table = scope.table();
    const Decoded fromScope = decodeWith(0, 100000000, 1000, nullptr, &table);
    EXPECT_TRUE(fromScope.ok);
    EXPECT_EQ(fromScope.items, digital.items);
}

TEST(FlexRayDecode, AbortEndsTheWalk) {
    Line line;
    line.idle(80);
    line.frame(Frame{});
    line.idle(80);
    line.install(10);
    int32_t abortWord = 1;
    const Decoded r = decodeWith(kRx, 100000000, 1000, &abortWord);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.items.empty());
}

// A glitch under half a bit after a byte-start sequence's high bit: the high
// run that follows is taken as that sequence's low bit and is a BSS error.
TEST(FlexRayDecode, HighAfterByteStartHighIsByteStartError) {
    Line line;
    line.idle(80);
    const Marks m = line.frame(withPayload({3, 4}));
    line.data.resize(size_t(m.bss[1] + 1));
    line.enable.resize(line.data.size());
    line.idle(80).run(0, 1).idle(10);
    line.install(10);
    auto& changes = fakehost::capture().changes;
    const int64_t glitch = (m.bss[1] + 1) * 10;
    const auto at = std::find_if(changes.begin(), changes.end(),
                                 [glitch](const fakehost::Change& c) { return c.position > glitch; });
    changes.insert(changes.insert(at, {glitch + 3, 1}), {glitch, 0});
    Items want; // up to the indicator bits: the frame ID comes with the second byte
    for (const Item& it : expected(m, 10))
        if (it.first < (m.data[0] + 5) * 10)
            want.push_back(it);
    want.push_back({m.bss[1] * 10, kBss | kErrorBit});
    want.push_back({(m.bss[1] + 4) * 10, kUnknown});
    const Decoded r = decodeWith(kRx, 100000000, 1000);
    EXPECT_EQ(show(r.items), show(want));
}

// One decoder, two captures: a frame whose CRC is followed by a high bit, a
// two-bit low and a one-bit high names a FES place it never saw, and that
// place must not be the one the decode before left behind. A second decode
// gives what a fresh decoder gives.
TEST(FlexRayDecode, ADecodeKeepsNothingOfTheOneBefore) {
    const auto decodeOn = [](cFlexRayDecoder& d, const Line& line) {
        line.install(10);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = 100000000;
        ctx.settingsFlags = uint16_t(kRx | kFlagValid);
        ctx.roleChannels[0] = 0;
        ctx.roleChannels[1] = 1;
        setConfiguredRate(&ctx, 1000);
        d.resetArrays();
        d.decodeRun(&ctx);
        Items items;
        for (int64_t i = 0; i < d.itemCount(); ++i)
            items.push_back({d.positions.at(i), d.codes.at(i)});
        return items;
    };
    Line first;
    first.idle(80);
    first.frame(withPayload({1, 2}));
    first.idle(80);
    Line second;
    second.idle(80);
    second.frame(withPayload({5, 6}));
    second.data.resize(second.data.size() - 2); // no FES
    second.enable.resize(second.data.size());
    second.bit(1).run(0, 2).bit(1).bit(0).idle(80);
    cFlexRayDecoder reused, fresh;
    decodeOn(reused, first);
    const Items again = decodeOn(reused, second);
    const Items want = decodeOn(fresh, second);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(show(again), show(want));
}

// A payload length of 127 words with fewer bytes on the wire: the CRC
// bytes read as payload, the FES ends the frame without a CRC item, and the
// next frame decodes.
TEST(FlexRayDecode, ShortPayloadForItsLength) {
    Line line;
    line.idle(80);
    Frame f;
    f.payloadLength = 127;
    f.payload = bytesUpTo(6);
    const Marks m = line.frame(f);
    line.idle(300);
    const Marks next = line.frame(Frame{});
    line.idle(300);
    line.install(10);
    const Decoded r = decodeWith(kRx, 100000000, 1000);
    int data = 0, crcs = 0;
    bool sawNextFrame = false;
    for (size_t i = 0; i < r.items.size(); ++i) {
        const Item& it = r.items[i];
        const bool label = i == 0 || r.items[i - 1].first != it.first || !(r.items[i - 1].second <= kCrc);
        if (it.first < next.tss * 10) {
            data += label && it.second == kDat;
            crcs += label && (it.second & 0x7FFF) == kCrc;
        }
        sawNextFrame |= it.first == next.tss * 10 && it.second == kTss;
    }
    EXPECT_EQ(data, 9);
    EXPECT_EQ(crcs, 0);
    EXPECT_TRUE(sawNextFrame);
    EXPECT_NE(std::find(r.items.begin(), r.items.end(), Item{m.fes * 10, kFes}), r.items.end());
}

// A byte-start sequence whose low bit is high, before each byte of a frame in
// turn (the header's before and after its length byte, the payload's, the
// trailer's; some runs then too long for a frame): the items of the bytes
// before it, the BSS error, and the next frame whole.
TEST(FlexRayDecode, ByteStartErrorBeforeEachByte) {
    const Frame f = withPayload({0xFF, 0xFF, 0x00, 0x5A});
    Line plain;
    const Marks m = plain.frame(f);
    const int cells = int(m.bss.size());
    for (int k = 1; k < cells; ++k) {
        SCOPED_TRACE(k);
        Line line;
        line.idle(80);
        const Marks broken = line.frame(f);
        line.data[size_t(broken.bss[k] + 1)] = 1;
        line.idle(80);
        const Items next = expected(line.frame(Frame{}), 10);
        line.idle(80);
        line.install(10);
        // A field comes with its byte, the frame ID, the header CRC and the
        // frame CRC with a later one; each label with its value.
        const auto needs = [&](uint32_t label) {
            const uint32_t bare = label & 0x7FFF;
            return bare == kFid ? 2 : bare == kHcrc ? 5 : bare == kCrc ? cells : 0;
        };
        const auto paired = [](uint32_t label) {
            const uint32_t bare = label & 0x7FFF;
            return bare <= kCrc || (bare >= kBitR && bare <= kBitS);
        };
        Items want;
        const Items all = expected(broken, 10);
        for (size_t i = 0; i < all.size(); ++i) {
            const size_t n = paired(all[i].second) ? 2 : 1;
            if (all[i].first < broken.bss[k] * 10 && k >= needs(all[i].second))
                want.insert(want.end(), all.begin() + std::ptrdiff_t(i), all.begin() + std::ptrdiff_t(i + n));
            i += n - 1;
        }
        const int64_t idle = (broken.fes + 1) * 10;
        want.push_back({broken.bss[k] * 10, kBss | kErrorBit});
        want.push_back({std::min((broken.bss[k] + 4) * 10, idle), kUnknown});
        want.push_back({idle, kCid});
        want.insert(want.end(), next.begin(), next.end());
        EXPECT_EQ(show(decodeWith(kRx, 100000000, 1000).items), show(want));
    }
}

// Every change of a frame up to two samples early or late: the frame read whole
// gives the items the run steps give when its FES low bit is two bits long
// and the frame is theirs to the end (up to its CRC).
TEST(FlexRayDecode, FrameReadWholeAsRunByRun) {
    const auto decodeJittered = [](bool fesTooLong) {
        Line line;
        line.idle(80);
        line.frame(withPayload({0xFF, 0x00, 0x81, 0x7E, 0x01, 0x80}));
        if (fesTooLong) {
            line.data[line.data.size() - 1] = 0;
            line.bit(1);
        }
        line.idle(80);
        line.install(10);
        int64_t j = 0;
        for (auto& c : fakehost::capture().changes)
            if (c.position > 0)
                c.position += (j++ * 7) % 5 - 2;
        return decodeWith(kRx, 100000000, 1000).items;
    };
    const Items whole = decodeJittered(false), steps = decodeJittered(true);
    const auto crc = [](const Items& items) {
        return std::find_if(items.begin(), items.end(), [](const Item& it) { return it.second == kCrc; });
    };
    ASSERT_NE(crc(whole), whole.end());
    ASSERT_NE(crc(steps), steps.end());
    const Items wholeToCrc(whole.begin(), crc(whole) + 2), stepsToCrc(steps.begin(), crc(steps) + 2);
    EXPECT_EQ(show(wholeToCrc), show(stepsToCrc));
    EXPECT_EQ(whole[wholeToCrc.size()].second, kFes);
    EXPECT_EQ(steps[stepsToCrc.size()].second, kBss | kErrorBit);
}

TEST(FlexRayCrc, ReferencesAndDecoderAgree) {
    // python3-crcmod: mkCrcFun(0x15D6DCB, initCrc=0xFEDCBA / 0xABCDEF, rev=False, xorOut=0).
    const std::vector<uint8_t> a = {0x00, 0x7B, 0x04, 0x00, 0x00};
    const std::vector<uint8_t> b = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    EXPECT_EQ(flexraytest::refFrameCrc(a, false), 0x94C034u);
    EXPECT_EQ(flexraytest::refFrameCrc(a, true), 0x7F4E51u);
    EXPECT_EQ(flexraytest::refFrameCrc(b, false), 0x48B886u);
    EXPECT_EQ(flexraytest::refFrameCrc(b, true), 0x6E3857u);
    EXPECT_EQ(frameCrc(b.data(), int(b.size()), false), 0x48B886u);
    EXPECT_EQ(frameCrc(b.data(), int(b.size()), true), 0x6E3857u);
    // Every count of bytes over a step of the decoder's CRC.
    for (size_t n = 0; n <= b.size(); ++n) {
        const std::vector<uint8_t> head(b.begin(), b.begin() + std::ptrdiff_t(n));
        for (bool channelB : {false, true})
            EXPECT_EQ(frameCrc(head.data(), int(n), channelB), flexraytest::refFrameCrc(head, channelB)) << n;
    }
    for (uint32_t id : {0u, 1u, 123u, 1000u, 2047u})
        for (uint32_t len : {0u, 1u, 64u, 127u})
            for (uint32_t ind : {0u, 1u, 2u, 3u}) {
                const uint32_t ref =
                    flexraytest::refHeaderCrc((ind >> 1) << 19 | (ind & 1) << 18 | id << 7 | len);
                EXPECT_EQ(headerCrc(ind >> 1, ind & 1, id, len), ref) << id << " " << len << " " << ind;
            }
}

} // namespace
