// The TDM decoder's items byte for byte on hand-made captures, its settings,
// range, abort and gains, and the frame-rate votes.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/RateSnap.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Bit t of the strings on SCK 0, WS 1, DATA 2: both lines set at 10 + 4t with
// the clock low, latched at the rising edge at tdmBitAt(t); the capture ends
// two samples after the last bit's clock falls.
int64_t tdmBitAt(int t) {
    return 12 + 4 * int64_t(t);
}

void tdmCapture(const std::string& ws, const std::string& data) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    c.changes.push_back({0, 0});
    for (size_t t = 0; t < ws.size(); ++t) {
        const uint64_t lines = uint64_t(ws[t] == '1') << 1 | uint64_t(data[t] == '1') << 2;
        c.changes.push_back({10 + 4 * int64_t(t), lines});
        c.changes.push_back({12 + 4 * int64_t(t), lines | 1});
    }
    c.tail = 10 + 4 * int64_t(ws.size()) + 2;
    c.changes.push_back({c.tail - 2, c.changes.back().levels & ~uint64_t(1)});
}

struct TdmCtx {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkTDM decoder;
    TdmCtx(uint32_t frame, uint32_t audio, uint32_t option) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = tdm::kSettingsValid;
        ctx.settingWords[tdm::kFrameWord] = int32_t(frame);
        ctx.settingWords[tdm::kAudioWord] = int32_t(audio);
        ctx.settingWords[tdm::kOptionWord] = int32_t(option);
    }
    std::vector<std::pair<uint32_t, int64_t>> items() {
        std::vector<std::pair<uint32_t, int64_t>> out;
        for (int64_t i = 0; i < decoder.codes.count(); ++i)
            out.push_back({decoder.codes.at(i), decoder.positions.at(i)});
        return out;
    }
};

constexpr uint32_t kTdmRisingHigh = tdm::kLatchRising | tdm::kStartPulseHigh;

} // namespace

TEST(TdmItems, MiddleAlignFramesWordForWord) {
    // Two idle bits, a sync bit, 0xA5 and 0x3C, a sync bit, then a short frame
    // holding 0x81 only.
    tdmCapture("00"
               "1"
               "0000000000000000"
               "1"
               "00000000",
               "11"
               "0"
               "1010010100111100"
               "1"
               "10000001");
    TdmCtx t(0x1308, 0x08000000, kTdmRisingHigh); // mode 3, two 8-bit channels
    ASSERT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 1);
    const std::vector<std::pair<uint32_t, int64_t>> want = {
        {0xF0000000u, 0},
        {0xF0000008u, tdmBitAt(2)},
        {0, tdmBitAt(2)}, // sync marker
        {0x00010008u, tdmBitAt(3)},
        {0xA5, tdmBitAt(3)}, // channel 0
        {0x00010108u, tdmBitAt(11)},
        {0x3C, tdmBitAt(11)}, // channel 1
        {0xF0000008u, tdmBitAt(19)},
        {0, tdmBitAt(19)}, // sync marker
        {0x08010008u, tdmBitAt(20)},
        {0x81, tdmBitAt(20)}, // short frame, channel 0
        {0x08010108u, tdmBitAt(20)},
        {0, tdmBitAt(20)}, // its partial tail: channel 1 missing
        {0xF0000000u, fakehost::capture().tail},
    };
    EXPECT_EQ(t.items(), want);
    ASSERT_EQ(t.decoder.audioSamples().size(), 3u);
    EXPECT_EQ(t.decoder.audioSamples()[2].header, 0x08010008u);
    EXPECT_EQ(t.decoder.audioSamples()[2].value, 0x81u);
}

TEST(TdmItems, LeftAlignOffsetOneBitFrameAndUnfinishedTail) {
    // Mode 1, offset 1, one 8-bit channel: sync edges at bits 1, 11 and 20.
    // The bit of the first edge comes out alone at the second, short; the
    // frame after it (bits 2..11, its last bit the offset one) at the third;
    // at the end the frame in progress takes its offset bit, and the bits
    // after it say where an unfinished frame began.
    tdmCapture("0"
               "1000000000"
               "100000000"
               "10000",
               "0"
               "1110000111"
               "011001100"
               "01010");
    TdmCtx t(0x10000108, 0x08000000, kTdmRisingHigh);
    ASSERT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 1);
    const std::vector<std::pair<uint32_t, int64_t>> want = {
        {0xF0000000u, 0},
        {0x08010008u, tdmBitAt(1)},
        {1, tdmBitAt(1)}, // the one-bit frame's tail
        {0x00010008u, tdmBitAt(2)},
        {0b11000011, tdmBitAt(2)}, // bits 2..9
        {0xF0010008u, tdmBitAt(10)},
        {0, tdmBitAt(10)}, // bits 10, 11 are extra
        {0x00010008u, tdmBitAt(12)},
        {0b11001100, tdmBitAt(12)}, // bits 12..19
        {0xF0010008u, tdmBitAt(20)},
        {0, tdmBitAt(20)},
        {0x10000008u, tdmBitAt(21)}, // bits 21..24
        {0xF0000000u, fakehost::capture().tail},
    };
    EXPECT_EQ(t.items(), want);
}

TEST(TdmItems, LsbFirstReversesTheSampleBits) {
    EXPECT_EQ(VkTDM::reverseBits(0x80, 8), 0x01u);
    EXPECT_EQ(VkTDM::reverseBits(0x80000000u, 32), 0x1u);
    EXPECT_EQ(VkTDM::reverseBits(0b110, 3), 0b011u);
    // Bits 1,0,0,0,0,0,0,0 received in that order are the value 1.
    tdmCapture("0"
               "1"
               "00000000",
               "0"
               "1"
               "10000000");
    TdmCtx t(0x0308, 0x08000000, kTdmRisingHigh | tdm::kLsbFirst); // mode 3, one channel
    ASSERT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 1);
    const auto items = t.items();
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[3].first, 0x00010008u);
    EXPECT_EQ(items[4].first, 0x01u);
}

TEST(TdmSettings, DefaultsRangeAndRefusedWidths) {
    tdmCapture("0"
               "1"
               "00000000",
               "0"
               "1"
               "10000000");
    {
        // Settings not valid: the defaults are written into the block.
        TdmCtx t(0xFFFFFFFF, 0, 0);
        t.ctx.settingsFlags = 0;
        ASSERT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 1);
        EXPECT_EQ(uint32_t(t.ctx.settingWords[0]), 0x1010u);
        EXPECT_EQ(uint32_t(t.ctx.settingWords[1]), 0x10000000u);
        EXPECT_EQ(uint32_t(t.ctx.settingWords[2]), 0x10000000u);
        EXPECT_EQ(t.decoder.settings().channels, 2);
        EXPECT_TRUE(t.decoder.settings().startHigh);
        EXPECT_FALSE(t.decoder.settings().latchRising);
    }
    struct Refused {
        const char* name;
        uint32_t frame, audio;
        int64_t rate;
        int channel;
    } refused[] = {
        {"slot width 7", 0x0307, 0x08000000, 100000000, 2},
        {"slot width 33", 0x0321, 0x08000000, 100000000, 2},
        {"slot width 255", 0x03FF, 0x08000000, 100000000, 2},
        {"audio width 0", 0x0308, 0, 100000000, 2},
        {"audio width 40", 0x0308, 0x28000000, 100000000, 2},
        {"mode 7", 0x0708, 0x08000000, 100000000, 2},
        {"sample rate 0", 0x0308, 0x08000000, 0, 2},
        {"channel 128", 0x0308, 0x08000000, 100000000, 128},
    };
    for (const Refused& r : refused) {
        TdmCtx t(r.frame, r.audio, kTdmRisingHigh);
        t.ctx.sampleRate = r.rate;
        t.ctx.roleChannels[2] = r.channel;
        EXPECT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 0) << r.name;
        EXPECT_NE(t.decoder.settingsError(), nullptr) << r.name;
        EXPECT_EQ(t.decoder.codes.count(), 0) << r.name;
        EXPECT_EQ(t.decoder.detectSampleRate(&t.ctx), 0) << r.name;
    }
    // The host's check says there is nothing to decode.
    TdmCtx stop(0x0308, 0x08000000, kTdmRisingHigh);
    stop.ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(stop.decoder.runAnalysis(&stop.ctx, 0), 0);
    EXPECT_EQ(stop.decoder.settingsError(), nullptr);
    EXPECT_EQ(stop.decoder.detectSampleRate(&stop.ctx), 0);

    // Range selectors: cursors in either order, and a selector past the
    // table takes the head or the tail.
    struct Range {
        uint32_t from, to;
        int64_t start, end;
    } ranges[] = {{0, 0, 0, 1000},   {2, 3, 100, 700},  {3, 2, 100, 700}, {7, 3, 0, 700},
                  {200, 0, 0, 1000}, {2, 9, 100, 1000}, {1, 0, 50, 1000}};
    for (const Range& r : ranges) {
        DecodeDataSetting c;
        memset(&c, 0, sizeof c);
        c.PositionTable[0] = 1000;
        c.PositionTable[1] = 50;
        c.PositionTable[2] = 100;
        c.PositionTable[3] = 700;
        c.settingWords[0] = int32_t(r.from << 16 | r.to << 24);
        int64_t s = -1, e = -1;
        VkTDM::selectRange(&c, &s, &e);
        EXPECT_EQ(s, r.start) << r.from << " " << r.to;
        EXPECT_EQ(e, r.end) << r.from << " " << r.to;
    }
}

namespace {
int32_t* g_tdmAbortWord = nullptr;
int g_tdmAbortAfter = 0;
// The host's answer, setting the abort word after a number of calls.
int64_t tdmAbortingState(int64_t position, uint8_t state[16]) {
    if (--g_tdmAbortAfter == 0)
        *g_tdmAbortWord = 1;
    return fakehost::sampleState(position, state);
}
} // namespace

TEST(TdmSettings, AbortKeepsTheItemsSoFarWithoutTheEndMarker) {
    std::string ws = "0", data = "0";
    for (int f = 0; f < 40; ++f) {
        ws += "1" + std::string(16, '0');
        data += "0" + std::string(f % 2 ? "1010101011110000" : "0101010100001111");
    }
    tdmCapture(ws, data);
    TdmCtx whole(0x1310, 0x10000000, kTdmRisingHigh);
    ASSERT_EQ(whole.decoder.runAnalysis(&whole.ctx, 0), 1);
    const auto all = whole.items();

    TdmCtx t(0x1310, 0x10000000, kTdmRisingHigh);
    g_tdmAbortWord = &t.abortWord;
    g_tdmAbortAfter = 600; // in the third batch of changes
    t.ctx.sampleStateCallback = tdmAbortingState;
    t.decoder.runAnalysis(&t.ctx, 0);
    const auto part = t.items();
    ASSERT_GT(part.size(), 1u);
    ASSERT_LT(part.size(), all.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
    EXPECT_NE(part.back().first, tdm::kRangeMarker);
    EXPECT_LE(t.ctx.progress, 500);
    EXPECT_GT(t.ctx.progress, 0);
    // Aborted before the first change: the start marker alone.
    TdmCtx at0(0x1310, 0x10000000, kTdmRisingHigh);
    at0.abortWord = 1;
    at0.decoder.runAnalysis(&at0.ctx, 0);
    EXPECT_EQ(at0.decoder.codes.count(), 1);
}

TEST(TdmSettings, FullScaleGains) {
    // Mode 3, one 16-bit channel: the extremes of the raw slot values.
    auto bits16 = [](uint32_t v) {
        std::string s;
        for (int i = 15; i >= 0; --i)
            s += (v >> i & 1) ? '1' : '0';
        return s;
    };
    struct Gains {
        std::vector<uint32_t> values;
        double gain;
    } cases[] = {
        {{0xC000, 0x4000}, 32767.0 / 16384},          // min(32767 / 16384, 32768 / 16384)
        {{0x8000 + 100, 0x8000 - 50}, 32767.0 / 100}, // the largest swing rules
        {{0x8000}, 1.0},                              // both divisors 0
        {{0x8000, 0x4000}, 2.0},                      // largest at m: its term left out, 32768 / 16384
    };
    for (const Gains& g : cases) {
        std::string ws = "0", data = "0";
        for (uint32_t v : g.values) {
            ws += "1" + std::string(16, '0');
            data += "0" + bits16(v);
        }
        tdmCapture(ws, data);
        TdmCtx t(0x0310, 0x10000000, kTdmRisingHigh | tdm::kMeetFullScale);
        ASSERT_EQ(t.decoder.runAnalysis(&t.ctx, 0), 1);
        EXPECT_DOUBLE_EQ(t.decoder.gain(0), g.gain) << g.values[0];
        EXPECT_DOUBLE_EQ(t.decoder.gain(8), 1.0); // none past the eighth channel
    }
}

TEST(TdmRates, VotesSnapToTheTable) {
    struct Vote {
        int64_t rate, entry; // -1: no vote
    } votes[] = {{32000, 32000},   {46000, 44100}, {46050, 44100},   {46051, 48000},  {800000, -1},
                 {768000, 768000}, {768001, -1},   {7999, 8000},     {1, 8000},       {0, 8000},
                 {12000, 8000},    {12001, 16000}, {576000, 384000}, {576001, 768000}};
    for (const Vote& v : votes) {
        const int i = tdm::rateVote(v.rate);
        EXPECT_EQ(i < 0 ? -1 : tdm::kSampleRates[i], v.entry) << v.rate;
    }
    const int64_t table[] = {10, 20, 40};
    EXPECT_EQ(vqplugin::nearestTableEntry(9, table, 3), -1);
    EXPECT_EQ(vqplugin::nearestTableEntry(41, table, 3), -1);
    EXPECT_EQ(vqplugin::nearestTableEntry(30, table, 3), 1);
    EXPECT_EQ(vqplugin::nearestTableEntry(31, table, 3), 2);
    EXPECT_EQ(vqplugin::nearestTableEntry(40, table, 3), 2);
    EXPECT_EQ(vqplugin::nearestTableEntry(5, table, 0), -1);
}

TEST(TdmRates, DetectedFromTheSyncPeriods) {
    // WS on channel 1 given as its edge distances; 100 MHz sampling (10 000 ps).
    struct Detect {
        const char* name;
        std::vector<int64_t> periods; // frame periods in samples, one WS pulse each
        int64_t rate;
    } cases[] = {
        {"48 kHz", {2083, 2083, 2083, 2083}, 48000},
        {"44.1 kHz", {2268, 2268, 2268}, 44100},
        {"more votes win", {2083, 2268, 2268, 2083, 2268}, 44100},
        {"equal votes: the lower rate", {2083, 2268, 2083, 2268}, 44100},
        {"above the table: no vote", {100, 100, 100}, 0},
        {"one period", {3125}, 32000},
        {"ten periods counted",
         {3125, 3125, 3125, 3125, 3125, 3125, 3125, 3125, 3125, 3125, 2083,
          2083, 2083, 2083, 2083, 2083, 2083, 2083, 2083, 2083, 2083},
         32000},
    };
    for (const Detect& d : cases) {
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        c.changes.push_back({0, 0});
        int64_t t = 100;
        for (int64_t p : d.periods) {
            c.changes.push_back({t, 2});
            c.changes.push_back({t + 40, 0});
            t += p;
        }
        c.changes.push_back({t, 2});
        c.changes.push_back({t + 40, 0});
        c.tail = t + 100;
        TdmCtx x(0x1010, 0x10000000, kTdmRisingHigh);
        EXPECT_EQ(x.decoder.detectSampleRate(&x.ctx), d.rate) << d.name;
    }
    // Fewer than three WS edges cast no vote.
    fakehost::Capture& c = fakehost::capture();
    c.changes = {{0, 0}, {100, 2}, {140, 0}};
    c.tail = 1000;
    TdmCtx x(0x1010, 0x10000000, kTdmRisingHigh);
    EXPECT_EQ(x.decoder.detectSampleRate(&x.ctx), 0);
}
