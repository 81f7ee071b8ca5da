// The curve of the quadrature-encoder decoder as recorded primitives, on
// small captures drawn 1 pixel a sample unless a case says otherwise.
#include "QeiSignal.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace qeitest;
using namespace qei;

namespace {

typedef std::vector<std::pair<int, int>> Points;

// What a recording holds, sorted by kind.
struct Drawn {
    // Kept in recording order, each as x1, y1, x2, y2, so the checks can rely on the grid lines
    // coming first.
    std::vector<std::array<int, 4>> lines;
    std::vector<std::string> titles, timeLabels, axisLabels;
    std::vector<std::pair<int, int>> timeLabelAt;
    std::vector<Points> polylines;
    // Grows in step with polylines: entry k is the colour of the pen last selected before polyline
    // k, or 0 if there was none.
    std::vector<uint32_t> polylineColours;
    int pens = 0;

    // Walks the recording once from the first object on, because a polyline's colour depends on
    // the pen selected before it. Texts and points are copied out, so the result does not point
    // into the recorder, which the next draw clears.
    explicit Drawn(const VqG_Recorder& rec) {
        uint32_t colour = 0;
        for (int i = 0; i < rec.count; ++i) {
            const VqG_Object* o = rec.objects[i];
            switch (o->kind) {
            case VQG_SELECT_PEN: {
                auto* pen = reinterpret_cast<const VqG_CPen*>(o->attached);
                // Red goes in the lowest byte, then green, then blue, the layout in which the pen
                // is compared with backgroundColour().
                colour = uint32_t(pen->red) | uint32_t(pen->green) << 8 | uint32_t(pen->blue) << 16;
                ++pens;
                break;
            }
            case VQG_DRAW_LINE: {
                auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
                lines.push_back({l->x1, l->y1, l->x2, l->y2});
                break;
            }
            case VQG_TEXT_OUT: {
                auto* t = reinterpret_cast<const VqG_TextOut*>(o);
                // The length comes from the record, so the text need not end in a zero.
                const std::string s(t->text, size_t(t->length));
                // The suffix is tested first and the digits second: " 0.0500ms" is a time label,
                // "375000" an axis label and "Speed(RPM)" a title. An empty text has no character
                // outside the digits and would land among the axis labels.
                if (s.size() > 2 && s.compare(s.size() - 2, 2, "ms") == 0) {
                    timeLabels.push_back(s);
                    timeLabelAt.push_back({t->x, t->y});
                } else if (s.find_first_not_of("0123456789") == std::string::npos) {
                    axisLabels.push_back(s);
                } else {
                    titles.push_back(s);
                }
                break;
            }
            case VQG_POLYLINE: {
                auto* p = reinterpret_cast<const VqG_Polyline*>(o);
                Points pts;
                for (int k = 0; k < p->count; ++k)
                    pts.push_back({p->points[k].x, p->points[k].y});
                polylines.push_back(pts);
                polylineColours.push_back(colour);
                break;
            }
            default:
                break;
            }
        }
    }
};

// The first count only serves as reference for the next, so the periods are 10, 10, 20 and 40
// samples, ending at 20, 30, 50 and 90. At 16 counts a turn and 1 MHz a period of 10 is 60 / (10 x
// 16 / 10^6) = 375000 rpm, and one of 20 is half that.
QeiSignal plainSignal() {
    return QeiSignal().count(10).count(20).count(30).count(50).count(90);
}
// The index falls at 10, which is the zero edge; the counts at 20, 30, 40 and 50 are then 1 to 4
// sixteenths of a turn, 22.5 degrees apart.
QeiSignal indexSignal() {
    return QeiSignal().index(5, 1).index(10, 0).counts(20, 4, 10);
}

struct CurveCase {
    const char* name;
    std::function<QeiSignal()> signal;
    bool index;
    PluginRect rect;
    // The view runs from sample position from to sample position to. The rate applies to the
    // drawing alone, since draw() decodes at 1 MHz.
    int64_t from, to, rate;
    std::function<void(const Drawn&)> check;
};

class QeiCurve : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws into a recorder that
    // was not set up.
    void SetUp() override { ASSERT_TRUE(VqG_RecorderInit(&m_rec)); }
    void TearDown() override { VqG_RecorderRelease(&m_rec); }

    // Decodes the case's signal, then draws it. m_ctx, m_n and m_decoder stay filled afterwards,
    // so a test can call drawCurve() again on the same results.
    bool draw(const CurveCase& c) {
        // The capture has at least 100 samples even if the view is shorter: the case that ends at
        // 60 still decodes the count at 90, so the item at 50 is not the last one and gets drawn.
        c.signal().install(c.to > 100 ? c.to : 100);
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.settingsFlags = uint16_t(kValid | kDrawCurve | (c.index ? kIndexMode : 0));
        m_ctx.settingWords[kPulseWord] = 4; // 16 counts a turn
        m_ctx.sampleRate = 1000000;
        m_n = m_decoder.analysis(&m_ctx);
        // Changed only after the decode, so a rate of 0 reaches drawCurve() with the same items
        // that 1 MHz gives.
        m_ctx.sampleRate = c.rate;
        VqG_RecorderClear(&m_rec);
        VqG_XScale scale;
        scale.set(c.from, c.to, c.rect.left, c.rect.right - c.rect.left);
        return m_decoder.drawCurve(&m_ctx, m_ctx.resultCodes, m_ctx.resultPositions, m_n, &m_rec, c.rect,
                                   c.from, c.to, scale);
    }

    VqG_Recorder m_rec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_n = 0;
    cVqQEIAnalysis m_decoder;
};

// Both hold for the colour setting that writeDefaults() leaves; other defaults would need other
// palette indexes here.
const uint32_t kSpeedColour = vqplugin::backgroundColour(1);
const uint32_t kAngleColour = vqplugin::backgroundColour(0);

TEST_F(QeiCurve, RecordedPrimitives) {
    const CurveCase cases[] = {
        {"without index",
         plainSignal,
         false,
         {0, 0, 100, 120},
         0,
         100,
         1000000,
         [](const Drawn& d) {
             // Eleven grid lines 10 apart; speeds 375000 (top) and 187500 (half way); the
             // start marker counts as 0; the last item is not drawn.
             ASSERT_GE(d.lines.size(), 11u);
             // The grid spans 0 to 100 of the 120 pixels; the time labels lie below it.
             for (int i = 0; i <= 10; ++i)
                 EXPECT_EQ(d.lines[size_t(i)], (std::array<int, 4>{0, 10 * i, 100, 10 * i}));
             ASSERT_EQ(d.polylines.size(), 1u);
             // Speed 0 lies at y = 98 and the maximum at y = 2, so 187500 of 375000 is at 98 - 96
             // / 2 = 50. The item at 90 is the last, so the curve ends at 50.
             EXPECT_EQ(d.polylines[0], (Points{{0, 98}, {20, 2}, {30, 2}, {50, 50}}));
             EXPECT_EQ(d.polylineColours[0], kSpeedColour);
             // Labels at 0 and 20 would start left of the rectangle's edge.
             EXPECT_EQ(d.timeLabels, (std::vector<std::string>{" 0.0500ms"}));
             // A label starts 36 pixels left of its point. The point at 30 would put it at -6,
             // outside the rectangle as well, which leaves only the one at 50.
             EXPECT_EQ(d.timeLabelAt[0], (std::pair<int, int>{50 - 36, 107}));
             EXPECT_EQ(d.titles, (std::vector<std::string>{"Speed(RPM)"}));
             EXPECT_EQ(d.axisLabels,
                       (std::vector<std::string>{"375000", "300000", "225000", "150000", "75000"}));
         }},
        {"with index",
         indexSignal,
         true,
         {0, 0, 100, 120},
         0,
         100,
         1000000,
         [](const Drawn& d) {
             // The middle line again in the tick colour.
             ASSERT_GE(d.lines.size(), 12u);
             EXPECT_EQ(d.lines[11], (std::array<int, 4>{0, 50, 100, 50}));
             // The angle comes before the speed. It rises from y = 48 to y = 2 for 360 degrees,
             // with the offset cut to whole pixels: 90 degrees is 46 x 90 / 360 = 11.5, so 48 - 11
             // = 37. Unlike the speed curve, it has a point at the last position, 50.
             ASSERT_EQ(d.polylines.size(), 2u);
             // 0, 22, 45, 67 and 90 degrees over the upper half.
             EXPECT_EQ(d.polylines[0], (Points{{10, 48}, {20, 46}, {30, 43}, {40, 40}, {50, 37}}));
             EXPECT_EQ(d.polylineColours[0], kAngleColour);
             // The index edge's speed point on the bottom line, then the counts at the top of the lower half.
             EXPECT_EQ(d.polylines[1], (Points{{10, 98}, {20, 52}, {30, 52}, {40, 52}}));
             EXPECT_EQ(d.polylineColours[1], kSpeedColour);
             // Labels for 10, 20 and 30 would start at -26, -16 and -6; the one for 40 starts at
             // 4.
             EXPECT_EQ(d.timeLabels, (std::vector<std::string>{" 0.0400ms"}));
             EXPECT_EQ(d.titles, (std::vector<std::string>{"Angle(Degree)", "Speed(RPM)"}));
             // At half the height each curve gets three labels, at 1, 3/5 and 1/5 of its maximum,
             // instead of five in steps of 1/5.
             EXPECT_EQ(d.axisLabels,
                       (std::vector<std::string>{"360", "216", "72", "375000", "225000", "75000"}));
         }},
        {"rectangle too low for axes",
         plainSignal,
         false,
         {0, 0, 100, 21},
         0,
         100,
         1000000,
         [](const Drawn& d) {
             EXPECT_TRUE(d.titles.empty());
             EXPECT_TRUE(d.axisLabels.empty());
             // Losing the axis texts must not cost the curve or its time label.
             EXPECT_EQ(d.polylines.size(), 1u);
             EXPECT_EQ(d.timeLabels.size(), 1u);
         }},
        {"overlapping time labels",
         [] { return QeiSignal().count(10).count(20).count(22).count(40).count(90); },
         false,
         {0, 0, 1000, 120},
         0,
         100,
         1000000,
         [](const Drawn& d) {
             // 22 lies 20 pixels right of 20: its label would overlap.
             EXPECT_EQ(d.timeLabels, (std::vector<std::string>{" 0.0200ms", " 0.0400ms"}));
         }},
        {"items before from and after to",
         plainSignal,
         false,
         {0, 0, 100, 120},
         25,
         60,
         1000000,
         [](const Drawn& d) {
             // Positions 0, 20 and 90 lie outside the view. With 35 samples on 100 pixels, 30 maps
             // to 5 x 100 / 35 = 14 and 50 to 25 x 100 / 35 = 71, both cut to whole pixels.
             ASSERT_EQ(d.polylines.size(), 1u);
             EXPECT_EQ(d.polylines[0], (Points{{14, 2}, {71, 50}}));
         }},
        {"a single angle point",
         indexSignal,
         true,
         {0, 0, 100, 120},
         15,
         25,
         1000000,
         [](const Drawn& d) { EXPECT_TRUE(d.polylines.empty()); }},
        // Under one turn a minute: every speed is 0.
        {"maximum speed 0",
         [] { return QeiSignal().count(10).count(5000010).count(10000010); },
         false,
         {0, 0, 100, 120},
         0,
         10000100,
         1000000,
         [](const Drawn& d) {
             // A period of 5000000 samples is 60 / (5 x 16) = 0.75 rpm, cut to 0. A maximum of 0
             // cannot serve as divisor for the height, so the points stay on the bottom line and a
             // single axis label remains. Position 5000010 of 10000100 falls just short of pixel
             // 50.
             ASSERT_EQ(d.polylines.size(), 1u);
             EXPECT_EQ(d.polylines[0], (Points{{0, 98}, {49, 98}}));
             EXPECT_EQ(d.axisLabels, (std::vector<std::string>{"0"}));
         }},
        {"sample rate 0",
         plainSignal,
         false,
         {0, 0, 100, 120},
         0,
         100,
         0,
         [](const Drawn& d) {
             // Without a rate neither times nor speeds can be computed: the time labels go, and
             // the points keep their x but drop to the bottom line.
             EXPECT_TRUE(d.timeLabels.empty());
             ASSERT_EQ(d.polylines.size(), 1u);
             EXPECT_EQ(d.polylines[0], (Points{{0, 98}, {20, 98}, {30, 98}, {50, 98}}));
             EXPECT_EQ(d.axisLabels, (std::vector<std::string>{"0"}));
         }},
        {"a rectangle with no height",
         plainSignal,
         false,
         {0, 10, 100, 10},
         0,
         100,
         1000000,
         [](const Drawn& d) {
             EXPECT_TRUE(d.titles.empty());
             EXPECT_EQ(d.polylines.size(), 1u);
         }},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed draw ends the whole test, whereas a failed ASSERT inside c.check only leaves
        // that lambda, so the later cases still run.
        ASSERT_TRUE(draw(c));
        c.check(Drawn(m_rec));
    }
}

TEST_F(QeiCurve, NothingWithoutTheCurveFlagOrItems) {
    // draw() does not use check, so it may be null here.
    const CurveCase c = {"", plainSignal, false, {0, 0, 100, 120}, 0, 100, 1000000, nullptr};
    ASSERT_TRUE(draw(c));
    // Proves that this setup does draw, so that the zero counts below come from the condition
    // changed in each step.
    EXPECT_GT(m_rec.count, 0);
    m_ctx.settingsFlags &= uint16_t(~kDrawCurve);
    VqG_RecorderClear(&m_rec);
    VqG_XScale scale;
    scale.set(0, 100, 0, 100);
    EXPECT_TRUE(m_decoder.drawCurve(&m_ctx, m_ctx.resultCodes, m_ctx.resultPositions, m_n, &m_rec, c.rect, 0,
                                    100, scale));
    EXPECT_EQ(m_rec.count, 0);
    // The flag is put back so that the null arrays are the only reason left for an empty
    // recording.
    m_ctx.settingsFlags |= kDrawCurve;
    EXPECT_TRUE(m_decoder.drawCurve(&m_ctx, nullptr, nullptr, m_n, &m_rec, c.rect, 0, 100, scale));
    EXPECT_EQ(m_rec.count, 0);
    cVqQEIAnalysis empty; // holds no results
    // The arrays in m_ctx are still filled, yet nothing is drawn: the decoder's own results decide
    // as well.
    EXPECT_TRUE(empty.drawCurve(&m_ctx, m_ctx.resultCodes, m_ctx.resultPositions, m_n, &m_rec, c.rect, 0, 100,
                                scale));
    EXPECT_EQ(m_rec.count, 0);
}

} // namespace
