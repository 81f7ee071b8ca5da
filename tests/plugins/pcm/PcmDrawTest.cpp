// The PCM waveform's drawing primitives over hand-made items: one lane a
// slot, blanks measured and drawn as 0, every slot of a frame at the x of
// its slot-0 item, and the full-scale texts.
#include "engine/plugins/AudioLanes.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/pcm/PcmDraw.h"
#include "plugins/pcm/VkPCM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct PcmDrawing {
    VqG_Recorder rec;
    PcmDrawing() { VqG_RecorderInit(&rec); }
    ~PcmDrawing() { VqG_RecorderRelease(&rec); }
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

// Items at hand: a word or a blank of a slot at a position.
struct PcmDrawItems {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    void word(int slot, uint32_t value, int64_t at) {
        add(at, uint32_t(slot) << 24 | 1);
        add(at, value);
    }
    void blank(int slot, int64_t at) {
        add(at, 0x10000001u | uint32_t(slot) << 24);
        add(at, 0);
    }
    void marker(int64_t at) { add(at, pcm::kRangeMarker); }
    void add(int64_t at, uint32_t code) {
        positions.push_back(at);
        codes.push_back(code);
    }
};

struct PcmDrawCtx {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    double gains[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    PcmDrawCtx(uint32_t format, uint32_t option = 0) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.settingWords[pcm::kFormatWord] = int32_t(format);
        ctx.settingWords[pcm::kOptionWord] = int32_t(option);
    }
    bool draw(const PcmDrawItems& items, PcmDrawing& d, const PluginRect& rect, int64_t from, int64_t to) {
        VqG_ModuleScale().set(from, to, rect.left, rect.right - rect.left);
        return pcm::drawWaveform(&ctx, gains, items.codes.data(), items.positions.data(),
                                 int64_t(items.codes.size()), &d.rec, rect, from, to);
    }
};

} // namespace

TEST(PcmDraw, LanesTextsAndTraces) {
    // Two 16-bit slots in a 100-pixel area: lanes of 46 from top + 2 and top + 48.
    AudioLanes lanes;
    ASSERT_TRUE(lanes.layout({0, 0, 300, 100}, 2, 16));
    EXPECT_EQ(lanes.height, 46);
    EXPECT_EQ(lanes.top[1], 48);
    EXPECT_EQ(lanes.sampleToY(0x8000), 44);
    EXPECT_EQ(lanes.sampleToY(0x7FFF), 0);

    PcmDrawItems items;
    items.marker(0);
    items.word(0, 100, 0);
    items.word(1, 0xFF00, 1);
    items.blank(0, 5); // measured as 0 in slot 0, and a frame position
    items.word(0, 300, 10);
    items.word(1, 0xFE00, 11);
    items.marker(20);
    PcmDrawCtx t(0x1010);
    PcmDrawing d;
    ASSERT_TRUE(t.draw(items, d, {0, 0, 300, 100}, 0, 20));
    EXPECT_EQ(d.texts("Max: "), std::vector<std::string>({"Max: 300(CH1)@0,0", "Max: -256(CH2)@0,48"}));
    EXPECT_EQ(d.texts("Min: "), std::vector<std::string>({"Min: 0(CH1)@0,33", "Min: -512(CH2)@0,85"}));
    const auto traces = d.all<VqG_Polyline>(VQG_POLYLINE);
    ASSERT_EQ(traces.size(), 2u);
    // Slot 1 stands at its frame's slot-0 x: 0 and 150.
    ASSERT_EQ(traces[1]->count, 2);
    EXPECT_EQ(traces[1]->points[0].x, 0);
    EXPECT_EQ(traces[1]->points[1].x, 150);
    EXPECT_EQ(traces[0]->points[traces[0]->count - 1].x, 150);
    EXPECT_GT(traces[1]->points[0].y, 48);

    // From mid-frame: slot 1 before any slot-0 item stands at its own x.
    PcmDrawing mid;
    ASSERT_TRUE(t.draw(items, mid, {0, 0, 300, 100}, 1, 20));
    const auto late = mid.all<VqG_Polyline>(VQG_POLYLINE);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[1]->points[0].x, 0);
}

TEST(PcmDraw, FullScaleEightBitsAndNothingToDraw) {
    PcmDrawItems items;
    items.word(0, 0xFF, 0);
    items.word(0, 0x10, 10);
    PcmDrawCtx full(0x0008, pcm::kMeetFullScale); // one 8-bit slot
    full.gains[0] = 2.0;
    PcmDrawing d;
    ASSERT_TRUE(full.draw(items, d, {0, 0, 300, 200}, 0, 10));
    // 0xFF x 2 = 510 (8-bit words stay unsigned), shown at the word's scale.
    EXPECT_EQ(d.texts("Max: "), std::vector<std::string>({"Max: 255(CH1)@0,0"}));
    EXPECT_EQ(d.texts("Min: "), std::vector<std::string>({"Min: 16(CH1)@0,185"}));
    EXPECT_EQ(d.texts("125").size(), 1u); // the label 250 halved

    EXPECT_EQ(pcm::signedValue(0x8000, 16), -32768);
    EXPECT_EQ(pcm::signedValue(0x18000, 16), -32768);
    EXPECT_EQ(pcm::signedValue(0x7FFF, 16), 32767);
    EXPECT_EQ(pcm::signedValue(0x1FF, 8), 0x1FF);
    EXPECT_EQ(pcm::signedValue(0xFFFFFFFFu, 32), -1);
    EXPECT_EQ(pcm::drawnValue(0x80000000u, true, 2.0), 0u); // the low 32 bits of the product

    // Without a slot limit, or over an empty range, nothing is drawn.
    PcmDrawCtx unlimited(0x8010);
    PcmDrawing none;
    EXPECT_TRUE(unlimited.draw(items, none, {0, 0, 300, 200}, 0, 10));
    EXPECT_EQ(none.rec.count, 0);
    EXPECT_TRUE(full.draw(items, none, {0, 0, 300, 200}, 4, 4));
    EXPECT_EQ(none.rec.count, 0);
}
