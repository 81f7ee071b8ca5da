// The TDM waveform's drawing primitives: the lane layout and value mapping of
// the shared audio lanes, the texts and traces over hand-made items, and the
// ruler split of the audio frame.
#include "engine/plugins/AudioDrawFrame.h"
#include "engine/plugins/AudioLanes.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/tdm/TdmDraw.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct TdmDrawing {
    VqG_Recorder rec;
    TdmDrawing() { VqG_RecorderInit(&rec); }
    ~TdmDrawing() { VqG_RecorderRelease(&rec); }
    template <class T> std::vector<const T*> all(int kind) const {
        std::vector<const T*> out;
        for (int i = 0; i < rec.count; ++i)
            if (rec.objects[i]->kind == kind)
                out.push_back(reinterpret_cast<const T*>(rec.objects[i]));
        return out;
    }
    std::vector<std::string> texts(const char* prefix) const {
        std::vector<std::string> out;
        for (const VqG_TextOut* t : all<VqG_TextOut>(VQG_TEXT_OUT))
            if (!strncmp(t->text, prefix, strlen(prefix)))
                out.push_back(std::string(t->text) + "@" + std::to_string(t->x) + "," + std::to_string(t->y));
        return out;
    }
};

// Items of n channels of S-bit samples, a frame every 10 samples, channel c
// of frame k at 10k + c, framed by the range markers.
struct TdmDrawItems {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    TdmDrawItems(int n, int s, const std::vector<std::vector<uint32_t>>& frames) {
        add(0, tdm::kRangeMarker);
        for (size_t k = 0; k < frames.size(); ++k)
            for (int c = 0; c < n; ++c) {
                const int64_t at = 10 * int64_t(k) + c;
                add(at, 1u << 16 | uint32_t(c) << 8 | uint32_t(s));
                add(at, frames[k][size_t(c)]);
            }
        add(10 * int64_t(frames.size()), tdm::kRangeMarker);
    }
    void add(int64_t at, uint32_t code) {
        positions.push_back(at);
        codes.push_back(code);
    }
};

struct TdmDrawCtx {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    double gains[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    TdmDrawCtx(int n, int s, int a, uint32_t option = 0) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.settingWords[tdm::kFrameWord] = int32_t(uint32_t(s) | uint32_t(n - 1) << 12);
        ctx.settingWords[tdm::kAudioWord] = int32_t(uint32_t(a) << 24);
        ctx.settingWords[tdm::kOptionWord] = int32_t(option);
    }
    bool draw(const TdmDrawItems& items, TdmDrawing& d, const PluginRect& rect, int64_t from, int64_t to) {
        VqG_ModuleScale().set(from, to, rect.left, rect.right - rect.left);
        return tdm::drawWaveform(&ctx, gains, items.codes.data(), items.positions.data(),
                                 int64_t(items.codes.size()), &d.rec, rect, from, to);
    }
};

} // namespace

TEST(TdmDraw, LaneLayoutAndValueMapping) {
    AudioLanes lanes;
    // 400 pixels: the ruler takes 30, two lanes of 181 share the rest.
    bool ruler = false;
    const PluginRect wave = audioWaveRect({0, 0, 500, 400}, &ruler);
    EXPECT_TRUE(ruler);
    EXPECT_EQ(wave.bottom, 370);
    ASSERT_TRUE(lanes.layout(wave, 2, 16));
    EXPECT_EQ(lanes.height, 181);
    EXPECT_EQ(lanes.top[0], 2);
    EXPECT_EQ(lanes.top[1], 183);
    EXPECT_EQ(lanes.top[2], 370);
    EXPECT_FALSE(lanes.layout(wave, 9, 16));
    EXPECT_FALSE(lanes.layout(wave, 0, 16));
    EXPECT_EQ(audioWaveRect({0, 0, 500, 59}, &ruler).bottom, 59);
    EXPECT_FALSE(ruler);
    EXPECT_EQ(audioWaveRect({0, 0, 500, 60}, &ruler).bottom, 30);
    EXPECT_TRUE(ruler);

    const struct {
        int width;
        int64_t value;
        int32_t y; // in a lane of 181 (H = 179)
    } cases[] = {
        {16, 0x7FFF, 0},     {16, 0x8000, 179},  {16, 0, 89},         {16, 30000, 7},
        {8, 255, 0},         {8, 0, 179},        {8, 127, 89},        {24, 0x7FFFFF, 0},
        {24, 0x800000, 179}, {20, 0x80000, 179}, {32, 0x7FFFFFFF, 0}, {32, 0x80000000, 179},
        {12, 127, 0},        {12, 0, 89},
    };
    for (const auto& c : cases) {
        lanes.width = c.width;
        EXPECT_EQ(lanes.sampleToY(c.value), c.y) << c.width << " bits, value " << c.value;
    }
    EXPECT_EQ(audioGrid(16).lines, 7);
    EXPECT_EQ(audioGrid(20).first, 500000);
    EXPECT_EQ(audioGrid(24).step, 1000000);
    EXPECT_EQ(audioGrid(32).lines, 21);
    EXPECT_EQ(audioGrid(12).first, 250);

    EXPECT_EQ(tdm::signedValue(0x80, 8), 0);
    EXPECT_EQ(tdm::signedValue(0xFF, 8), 127);
    EXPECT_EQ(tdm::signedValue(0x8000, 16), -32768);
    EXPECT_EQ(tdm::signedValue(0xFFFF, 16), -1);
    EXPECT_EQ(tdm::signedValue(0x7FFF, 16), 32767);
    EXPECT_EQ(tdm::signedValue(0xFFFFFFFFu, 32), -1);
}

TEST(TdmDraw, TextsTracesAndGrid) {
    // Channel 0 rises, channel 1 falls.
    TdmDrawItems items(2, 16, {{100, 0xFF00}, {300, 0xFE00}, {200, 0xFD00}, {150, 0xFC00}});
    TdmDrawCtx t(2, 16, 16);
    const struct {
        const char* name;
        int32_t height;
        std::vector<std::string> max, min;
    } rows[] = {
        {"lanes of 181",
         370,
         {"Max: 300(CH1)@0,0", "Max: -256(CH2)@0,183"},
         {"Min: 100(CH1)@0,168", "Min: -1024(CH2)@0,355"}},
        // The last lane takes what the division leaves: 35 and 20 pixels here.
        {"lanes of 29 and 35: Max, no Min", 66, {"Max: 300(CH1)@0,0", "Max: -256(CH2)@0,31"}, {}},
        {"lanes of 14 and 20: only the first Max", 36, {"Max: 300(CH1)@0,0"}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TdmDrawing d;
        ASSERT_TRUE(t.draw(items, d, {0, 0, 300, r.height}, 0, 30));
        EXPECT_EQ(d.texts("Max: "), r.max);
        EXPECT_EQ(d.texts("Min: "), r.min);
    }

    TdmDrawing d;
    ASSERT_TRUE(t.draw(items, d, {0, 0, 300, 370}, 0, 30));
    // Seven grid lines a lane, then the separators at the second lane's top.
    const auto lines = d.all<VqG_DrawLine>(VQG_DRAW_LINE);
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0]->y1, 2 + 7); // 30000 in the first lane
    EXPECT_EQ(lines[1]->y1, 183 + 7);
    EXPECT_EQ(lines[14]->y1, 183);
    EXPECT_EQ(lines[15]->y1, 182);
    // Both channels of a frame at the x of its channel-0 sample.
    const auto traces = d.all<VqG_Polyline>(VQG_POLYLINE);
    ASSERT_EQ(traces.size(), 2u);
    ASSERT_EQ(traces[0]->count, traces[1]->count);
    for (int i = 0; i < traces[0]->count; ++i)
        EXPECT_EQ(traces[0]->points[i].x, traces[1]->points[i].x);
    EXPECT_EQ(traces[0]->points[0].x, 0);
    EXPECT_EQ(traces[0]->points[traces[0]->count - 1].x, 300);
    EXPECT_GT(traces[1]->points[0].y, 183);
    EXPECT_EQ(d.texts("30000").size(), 2u);

    // From the middle of a frame, its channel 1 stands at its own x.
    TdmDrawing mid;
    ASSERT_TRUE(t.draw(items, mid, {0, 0, 300, 370}, 11, 30));
    const auto late = mid.all<VqG_Polyline>(VQG_POLYLINE);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[1]->points[0].x, 0);
    EXPECT_EQ(late[0]->points[0].x, int32_t(double(20 - 11) * 300 / 19));
    EXPECT_EQ(late[1]->points[1].x, late[0]->points[0].x);
}

TEST(TdmDraw, EightBitTextsNineChannelsAndEmptyRanges) {
    TdmDrawItems items(1, 8, {{0xFF}, {0x80}, {0x05}});
    TdmDrawCtx t(1, 8, 8);
    TdmDrawing d;
    ASSERT_TRUE(t.draw(items, d, {0, 0, 300, 200}, 0, 30));
    EXPECT_EQ(d.texts("Max: "), std::vector<std::string>({"Max: 127(CH1)@0,0"}));
    EXPECT_EQ(d.texts("Min: "), std::vector<std::string>({"Min: 0(CH1)@0,185"}));

    // More than eight channels, or an empty range: nothing drawn.
    TdmDrawItems many(9, 8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}});
    TdmDrawCtx nine(9, 8, 8);
    TdmDrawing none;
    EXPECT_TRUE(nine.draw(many, none, {0, 0, 300, 400}, 0, 10));
    EXPECT_EQ(none.rec.count, 0);
    EXPECT_TRUE(t.draw(items, none, {0, 0, 300, 200}, 5, 5));
    EXPECT_EQ(none.rec.count, 0);

    // Full scale: the Max texts and the labels at the sample scale.
    TdmDrawCtx full(1, 8, 8, tdm::kMeetFullScale);
    full.gains[0] = 2.0;
    TdmDrawing scaled;
    ASSERT_TRUE(full.draw(items, scaled, {0, 0, 300, 200}, 0, 30));
    EXPECT_EQ(scaled.texts("Max: "), std::vector<std::string>({"Max: 63(CH1)@0,0"}));
    EXPECT_EQ(scaled.texts("125").size(), 1u); // 250 halved
}
