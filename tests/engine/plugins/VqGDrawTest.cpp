// What plug-in drawings are built from: the per-column point list, the
// sample-to-pixel scales, polylines without repeated points and a recorder
// the plug-in keeps or empties itself; and the settings dialogs' channel label.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::pair<int, int>> pointsOf(const VqG_PointList& l) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < l.count(); ++i)
        out.emplace_back(l.pointAt(i)->x, l.pointAt(i)->y);
    return out;
}

TEST(VqGPointList, KeepsFirstHighestLowestAndLastOfEachColumn) {
    VqG_PointList l;
    ASSERT_TRUE(l.init(2));
    l.addPoint(5, 10);
    l.addPoint(5, 30);
    l.addPoint(5, 2);
    l.addPoint(5, 20);
    l.addPoint(6, 7);
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pointsOf(l), (P{{5, 10}, {5, 30}, {5, 2}, {5, 20}, {6, 7}, {6, 7}, {6, 7}, {6, 7}}));
    // Columns past the room of init() are dropped, never written past the buffer.
    for (int x = 7; x < 20; ++x)
        l.addPoint(x, 0);
    EXPECT_EQ(l.count(), 4 * 2 + 16);
}

TEST(VqGXScale, LinearAndPowerOfTwoScales) {
    VqG_XScale s;
    s.set(1000, 1100, 20, 200); // 2 pixels a sample
    EXPECT_DOUBLE_EQ(s.factor(), 2.0);
    EXPECT_EQ(s.sampleToX(1000), 20);
    EXPECT_EQ(s.sampleToX(1050), 120);
    EXPECT_EQ(s.sampleToX(999), 18);
    EXPECT_EQ(s.sampleToX(INT64_MAX / 2), INT32_MAX); // far items stay within int32

    VqG_XScale same;
    same.set(5, 5, 3, 100); // an empty span changes nothing
    EXPECT_EQ(same.factor(), 0.0);

    const struct {
        int64_t first, last;
        int32_t width;
        int32_t result;
        double scale;
    } cases[] = {
        {0, 100, 300, 2, 2.0},    // 3 pixels a sample rounds down to 2
        {0, 100, 100, 1, 1.0},    // exactly 1
        {0, 1000, 100, 1, 0.125}, // 10 samples a pixel: 1/8
        {0, 4096, 1024, 1, 0.25}, // 4 samples a pixel: 1/4
        {7, 7, 640, 640, 0.0},    // an empty span
    };
    for (const auto& c : cases) {
        VqG_XScale p;
        EXPECT_EQ(p.setPow2(c.first, c.last, 0, c.width), c.result) << c.first << ".." << c.last;
        EXPECT_DOUBLE_EQ(p.factor(), c.scale) << c.first << ".." << c.last;
    }
}

TEST(VqGRecorderOwn, PolylineDropsRepeatsAndClearEmptiesTheTable) {
    VqG_Recorder rec;
    ASSERT_EQ(VqG_RecorderInit(&rec), 1);
    EXPECT_EQ(rec.textColour, 0xFFFFFFu);
    EXPECT_EQ(rec.fontHeight, 18);
    EXPECT_EQ(rec.glyphWidths[65], 8);
    const VqG_PointXY pts[] = {{1, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 5}, {1, 1}};
    ASSERT_EQ(VqG_AddPolyline(&rec, pts, 6), 1);
    ASSERT_EQ(rec.count, 1);
    const auto* line = reinterpret_cast<const VqG_Polyline*>(rec.objects[0]);
    ASSERT_EQ(line->base.kind, VQG_POLYLINE);
    ASSERT_EQ(line->count, 4);
    EXPECT_EQ(line->points[1].x, 2);
    EXPECT_EQ(line->points[3].x, 1);

    std::vector<VqG_PointXY> many(40000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {int32_t(i), 0};
    ASSERT_EQ(VqG_AddPolyline(&rec, many.data(), int32_t(many.size())), 1);
    EXPECT_EQ(reinterpret_cast<const VqG_Polyline*>(rec.objects[1])->count, 32768);

    VqG_RecorderClear(&rec);
    EXPECT_EQ(rec.count, 0);
    EXPECT_EQ(rec.objects[0], nullptr);
    ASSERT_NE(rec.objects, nullptr); // the table stays for the next drawing
    VqG_RecorderRelease(&rec);
    EXPECT_EQ(rec.objects, nullptr);
}

TEST(ChannelLabelSimple, LettersOrChannelNumbersNeverTheScopeForm) {
    const struct {
        uint32_t flags;
        int channel;
        const char* text;
    } cases[] = {
        {0, 5, " CH 5"},
        {1u << 8, 5, " CH 5"},
        {1u << 12, 35, " B3"},
        {(1u << 12) | (1u << 11), 3, " B3"},
    };
    for (const auto& c : cases) {
        char text[16];
        vqplugin::channelLabelSimple(c.flags, c.channel, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.flags;
    }
}

} // namespace
