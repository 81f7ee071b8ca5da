// The PWM trend views through what they record: the view each settings word
// chooses, the curves of small hand-made result arrays (points worked out by
// hand in the comments), scales and time labels, the source reconstruction of
// a sine-modulated PWM beside a python3 reference, and the point reduction.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/pwm/VkPWM.h"
#include "plugins/pwm/VkPWMViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace pwm;

namespace {

constexpr int64_t kViewRate = 1000000;
constexpr uint32_t kSourceBit = 1u << 16;

struct ViewItems {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    void add(int64_t at, uint32_t code) {
        positions.push_back(at);
        codes.push_back(code);
    }
};

struct Period {
    int64_t at;
    uint32_t whole;
    int64_t hertz;
    uint32_t fine;
};

uint32_t pwmCode(uint32_t whole, int64_t hertz) {
    if (hertz >= 1000000)
        return whole | uint32_t(hertz / 1000) << 8 | kKiloHertz;
    return whole | uint32_t(hertz) << 8;
}

// The decoder's layout: an idle pair in front, a pair a period, the end entry.
ViewItems pwmItems(const std::vector<Period>& periods, int64_t end) {
    ViewItems v;
    v.add(0, kIdle);
    v.add(0, kIdle);
    for (const Period& p : periods) {
        v.add(p.at, pwmCode(p.whole, p.hertz));
        v.add(p.at, p.fine);
    }
    v.add(end, kIdle);
    return v;
}

// 10 kHz at 1 MHz: periods of 100 samples from 100 with duties 25, 25, 100, 50.
ViewItems tenKiloHertz() {
    return pwmItems({{100, 25, 10000, 25000},
                     {200, 25, 10000, 25000},
                     {300, 100, 10000, 100000},
                     {400, 50, 10000, 50000}},
                    499);
}

// The recorded objects as text, one line each.
std::vector<std::string> dump(const VqG_Recorder& rec) {
    std::vector<std::string> out;
    char t[96];
    for (int i = 0; i < rec.count; ++i) {
        const VqG_Object* o = rec.objects[i];
        std::string s;
        switch (o->kind) {
        case VQG_SELECT_PEN: {
            auto* p = reinterpret_cast<const VqG_CPen*>(o->attached);
            snprintf(t, sizeof t, "pen %d %d %06X", p->style, p->width,
                     unsigned(p->red | p->green << 8 | p->blue << 16));
            s = t;
            break;
        }
        case VQG_DRAW_LINE: {
            auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            snprintf(t, sizeof t, "line %d,%d,%d,%d", l->x1, l->y1, l->x2, l->y2);
            s = t;
            break;
        }
        case VQG_TEXT_OUT: {
            auto* x = reinterpret_cast<const VqG_TextOut*>(o);
            snprintf(t, sizeof t, "text %d,%d,", x->x, x->y);
            s = t + std::string(x->text, size_t(x->length));
            break;
        }
        case VQG_POLYLINE: {
            auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            s = "poly";
            for (int k = 0; k < p->count; ++k) {
                snprintf(t, sizeof t, " %d,%d", p->points[k].x, p->points[k].y);
                s += t;
            }
            break;
        }
        default:
            snprintf(t, sizeof t, "kind %d", o->kind);
            s = t;
        }
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> only(const std::vector<std::string>& all, const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& s : all)
        if (s.compare(0, strlen(prefix), prefix) == 0)
            out.push_back(s);
    return out;
}

struct Drawing {
    std::vector<std::string> all;
    std::vector<std::string> polys() const { return only(all, "poly"); }
    std::vector<std::string> pens() const { return only(all, "pen"); }
    std::vector<std::string> texts() const { return only(all, "text"); }
    bool has(const std::string& s) const {
        for (const std::string& x : all)
            if (x == s)
                return true;
        return false;
    }
};

struct ViewSetup {
    uint32_t mode = 0xBE080000u | kModeDraw;
    uint32_t options = 0x00002090;
    uint32_t speed = 0x000C0B1A;
    uint32_t lines = 255;
    PluginRect rect = {0, 0, 100, 120};
    int64_t from = 0, to = 1000;
};

// Draws `items` with the settings of `s` into a fresh recorder (8-pixel
// glyphs, lines 18 high). `owner` keeps the time-label unit across drawings.
Drawing drawItems(const ViewItems& items, const ViewSetup& s, VkPWM* owner = nullptr) {
    static DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.sampleRate = kViewRate;
    ctx.settingWords[kWordMode] = int32_t(s.mode);
    ctx.settingWords[kWordOptions] = int32_t(s.options);
    ctx.settingWords[kWordSpeed] = int32_t(s.speed);
    ctx.settingWords[kWordLines] = int32_t(s.lines);
    VqG_Recorder rec;
    EXPECT_TRUE(VqG_RecorderInit(&rec));
    VqG_XScale scale;
    scale.set(s.from, s.to, s.rect.left, s.rect.right - s.rect.left);
    VkPWM own;
    VkPWM& pwm = owner ? *owner : own;
    EXPECT_TRUE(pwm.drawView(&ctx, items.codes.data(), items.positions.data(), int64_t(items.codes.size()),
                             &rec, s.rect, s.from, s.to, scale));
    Drawing d{dump(rec)};
    VqG_RecorderRelease(&rec);
    return d;
}

ViewSetup withMode(uint32_t viewBits, uint32_t extra = 0) {
    ViewSetup s;
    s.mode = (s.mode & ~(kModeDutyView | kModeFreqView | kModeRpmView)) | viewBits | extra;
    return s;
}

const std::string kGridPen = "pen 0 1 006000", kWalkPen = "pen 0 1 A8FF30", kScalePen = "pen 0 1 FFFFFF",
                  kMarkerPen = "pen 2 1 7F7F7F", kCarrierPen = "pen 2 1 00FFFF";
std::string curvePen(int index) {
    char t[32];
    snprintf(t, sizeof t, "pen 0 3 %06X", unsigned(vqplugin::backgroundColour(index)));
    return t;
}

} // namespace

TEST(PwmViews, ViewChoiceAndFallbacks) {
    constexpr uint32_t D = kModeDutyView, F = kModeFreqView, R = kModeRpmView, Src = kSourceBit;
    constexpr uint32_t S = kOptionSpeed;
    const struct {
        const char* name;
        uint32_t mode, options;
        ViewKind view;
    } cases[] = {
        {"duty", D, 0, ViewKind::Duty},
        {"frequency", F, 0, ViewKind::Frequency},
        {"RPM", R, 0, ViewKind::Rpm},
        {"source alone", Src, 0, ViewKind::Source},
        {"source and duty", Src | D, 0, ViewKind::SourceDuty},
        {"source and frequency", Src | F, 0, ViewKind::SourceFrequency},
        {"source and RPM", Src | R, 0, ViewKind::SourceRpm},
        {"speed curves", F, S, ViewKind::Speed},
        {"source with duty and frequency both set", Src | D | F, 0, ViewKind::Duty},
        {"speed curves with the duty radio", D, S, ViewKind::Duty},
        {"speed curves with the RPM radio", R, S, ViewKind::Duty},
        {"speed curves with source", Src | F, S, ViewKind::Duty},
        {"no radio, no source", 0, 0, ViewKind::Duty},
        {"all three radios", D | F | R, 0, ViewKind::Duty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseView(c.mode | 0xBE00800Fu, c.options), c.view) << c.name;

    // What each view records, by its pens in order: the combined views draw
    // the grid once per member, the source first; the scale comes last.
    const std::vector<std::string> duty = {kGridPen, kWalkPen, curvePen(14), kScalePen};
    const std::vector<std::string> source = {kGridPen, kMarkerPen, kCarrierPen, curvePen(11)};
    std::vector<std::string> both = source;
    both.insert(both.end(), duty.begin(), duty.end());
    const struct {
        const char* name;
        ViewSetup setup;
        std::vector<std::string> pens;
    } views[] = {
        {"duty", withMode(D), duty},
        {"frequency", withMode(F), duty},
        {"source", withMode(0, Src), source},
        {"source and duty", withMode(D, Src), both},
        {"source and frequency", withMode(F, Src), both},
        {"source and RPM", withMode(R, Src), both},
        {"fallback to duty", withMode(D | F, Src), duty},
    };
    for (const auto& v : views)
        EXPECT_EQ(drawItems(tenKiloHertz(), v.setup).pens(), v.pens) << v.name;
}

TEST(PwmViews, DutyViewWholeRecording) {
    // 0.1 pixel a sample; H = 100, grid every 10, y = 98 - d * 0.96.
    const Drawing d = drawItems(tenKiloHertz(), withMode(kModeDutyView));
    std::vector<std::string> expected = {kGridPen};
    for (int y = 0; y <= 100; y += 10)
        expected.push_back("line 0," + std::to_string(y) + ",100," + std::to_string(y));
    // Middles of the periods at 150, 250, 350 (100 %: a second point at its
    // end, 400) and 449; the first label at 150 (10 kHz: milliseconds), the
    // others would overlap it.
    const std::vector<std::string> curve = {
        kWalkPen,
        "line 15,107,15,100",
        "text -25,107, 0.1500ms ",
        curvePen(14),
        "poly 15,74 25,74 35,2 40,2 44,50",
        kScalePen,
        "line 100,0,92,0",
        "line 100,2,96,2",
        "line 100,4,96,4",
        "line 100,6,96,6",
        "line 100,8,96,8",
        "text 62,-2,100%",
    };
    expected.insert(expected.end(), curve.begin(), curve.end());
    EXPECT_EQ(std::vector<std::string>(d.all.begin(), d.all.begin() + long(expected.size())), expected);
    // Labels 18 high fit every second line; "0%" sits beside the last width measured ("10%").
    EXPECT_EQ(d.texts(), (std::vector<std::string>{"text -25,107, 0.1500ms ", "text 62,-2,100%",
                                                   "text 70,18,80%", "text 70,38,60%", "text 70,58,40%",
                                                   "text 70,78,20%", "text 74,95,0%"}));
    EXPECT_EQ(d.all.back(), "text 74,95,0%");
    EXPECT_TRUE(d.has("line 100,100,92,100"));
}

TEST(PwmViews, CurvesOfSmallCaptures) {
    // Frequencies 10 k, 5 k (duty 0), 5 k (duty 0), 10 k, 10 k: y = 2 at 10 kHz and 98 at 5 kHz.
    const ViewItems dips = pwmItems({{100, 50, 10000, 50000},
                                     {200, 0, 5000, 300},
                                     {400, 0, 5000, 300},
                                     {600, 50, 10000, 50000},
                                     {700, 50, 10000, 50000}},
                                    799);
    // 10 k, 5 k, 10 k, 10 k for the RPM groups.
    const ViewItems mixed = pwmItems(
        {{100, 50, 10000, 50000}, {200, 50, 5000, 50000}, {400, 50, 10000, 50000}, {500, 50, 10000, 50000}},
        599);
    ViewSetup draw0 = withMode(kModeFreqView);
    draw0.options |= 1u << 8;
    ViewSetup rpm2 = withMode(kModeRpmView);
    rpm2.mode |= 1u << 8;
    const struct {
        const char* name;
        ViewItems items;
        ViewSetup setup;
        std::vector<std::string> polys;
    } cases[] = {
        // Middles of the periods at 150 .. 450; one value: the axis is
        // 9900 .. 10100 and the curve lies in its middle.
        {"constant frequency", tenKiloHertz(), withMode(kModeFreqView), {"poly 15,50 25,50 35,50 45,50"}},
        // From 0: 2 + 96 - 10000 * 96 / 10100 = 2.9.
        {"Draw 0 Hz", tenKiloHertz(), draw0, {"poly 15,2 25,2 35,2 45,2"}},
        // The second point keeps its own y, the third duty 0 adds nothing,
        // the pair after the zeros starts on the floor line (y10 - 2).
        {"duty 0 drops to the floor",
         dips,
         withMode(kModeFreqView),
         {"poly 15,2 30,98 50,98 65,98 65,2 75,2"}},
        // 600000 RPM, 300000 RPM; a third of 11 entries: three points.
        {"RPM of one cycle, at most a third of the entries",
         mixed,
         withMode(kModeRpmView),
         {"poly 15,2 30,50 45,2"}},
        // Two cycles a revolution: 60 / (1/10k + 1/5k) = 200000 at 200,
        // then 300000 at 500.
        {"RPM groups of two periods", mixed, rpm2, {"poly 20,34 50,2"}},
        // Half of 11 entries: five points, the 100 % period flat to its end.
        {"duty", tenKiloHertz(), withMode(kModeDutyView), {"poly 15,74 25,74 35,2 40,2 44,50"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawItems(c.items, c.setup).polys(), c.polys) << c.name;
}

TEST(PwmViews, ScalesOfFrequencyAndRpm) {
    const Drawing f = drawItems(tenKiloHertz(), withMode(kModeFreqView));
    // 10100 - 20 i in kilohertz, every second line; the minimum at the foot.
    const std::vector<std::string> texts = only(f.texts(), "text 2");
    EXPECT_EQ(f.texts().back(), "text 36,95,9.9 KHz");
    EXPECT_TRUE(f.has("text 28,-2,10.1 KHz"));
    EXPECT_TRUE(f.has("text 20,18,10.06 KHz"));

    ViewSetup enc = withMode(kModeFreqView);
    enc.options |= kOptionEncoder; // 255 lines: v * 60 / 255
    EXPECT_TRUE(drawItems(tenKiloHertz(), enc).has("text 28,-2,2376.471"));

    const Drawing r = drawItems(tenKiloHertz(), withMode(kModeRpmView));
    EXPECT_TRUE(r.has("text 44,-2,600000"));
    EXPECT_TRUE(r.has("text 44,18,480000"));
    EXPECT_EQ(r.texts().back(), "text 84,95,0");

    // A rectangle of 21 pixels has no room for labels.
    ViewSetup flat = withMode(kModeFreqView);
    flat.rect = {0, 0, 100, 21};
    EXPECT_TRUE(only(drawItems(tenKiloHertz(), flat).all, "pen 0 1 FFFFFF").empty());
}

TEST(PwmViews, NothingToPutOnAnAxisDrawsGridOnly) {
    // Only idle pairs: no frequency, no RPM, no duty point; the grid stays.
    const ViewItems idle = pwmItems({}, 499);
    ViewItems idleAll = idle;
    idleAll.add(200, kIdle);
    for (const uint32_t view : {kModeDutyView, kModeFreqView, kModeRpmView}) {
        const Drawing d = drawItems(idleAll, withMode(view));
        EXPECT_TRUE(d.polys().empty()) << view;
        EXPECT_EQ(d.pens().front(), kGridPen) << view;
    }
    ViewSetup speed = withMode(kModeFreqView);
    speed.options |= kOptionSpeed;
    ViewItems zero;
    zero.add(0, kCurveMarks[0] | kPositive);
    const Drawing s = drawItems(zero, speed);
    EXPECT_EQ(s.pens(), std::vector<std::string>{kGridPen});
    EXPECT_EQ(s.all.size(), 12u);

    // No arrays: nothing at all; a rate of 0 divides nothing.
    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    VqG_XScale sc;
    sc.set(0, 1000, 0, 100);
    VkPWM pwm;
    const PluginRect rect = {0, 0, 100, 120};
    const ViewItems items = tenKiloHertz();
    EXPECT_TRUE(pwm.drawView(&ctx, nullptr, nullptr, 0, &rec, rect, 0, 1000, sc));
    EXPECT_TRUE(pwm.drawView(&ctx, items.codes.data(), items.positions.data(), 11, &rec, rect, 0, 1000, sc));
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);
}

TEST(PwmViews, SpeedCurvesStoppedMarkerZeroLineAndComposed) {
    constexpr uint32_t c1 = kCurveMarks[0], P = kPositive, N = kNegative;
    ViewItems v;
    v.add(100, 5000 | c1 | P);
    v.add(200, 5000 | c1 | P);
    v.add(300, 2000 | c1 | N);
    v.add(400, 1000 | kSpeedStopped | c1 | P);
    for (const auto& e :
         std::vector<std::pair<int64_t, uint32_t>>{{100, 5000}, {200, 5000}, {300, 2000}, {400, 1000}})
        v.add(e.first, e.second | kComposed);
    ViewSetup s = withMode(kModeFreqView);
    s.options |= kOptionSpeed;
    s.speed |= 1u << 24 | 1u << 25;
    const Drawing d = drawItems(v, s);
    // Axis -5000 .. 5000: y = 98 - (h + 5000) * 0.0096. Points at g + rate / 2|h|:
    // 200, 300, 550; the stopped entry drops to the zero line (y5) at the x before.
    // The composed curve: 200, 300, 550 and 900 at 1 kHz.
    EXPECT_EQ(d.polys(),
              (std::vector<std::string>{"poly 20,2 30,2 55,69 55,50", "poly 20,2 30,2 55,30 90,40"}));
    EXPECT_EQ(d.pens(), (std::vector<std::string>{kGridPen, "pen 0 1 0000FF", kWalkPen, curvePen(10),
                                                  curvePen(13), kScalePen}));
    EXPECT_TRUE(d.has("line 0,50,100,50"));
    EXPECT_TRUE(d.has("text 52,-2,5 KHz"));
    EXPECT_EQ(d.texts().back(), "text 44,95,-5 KHz");
    EXPECT_EQ(d.texts().front(), "text -20,107, 0.2000ms ");
}

TEST(PwmViews, TimeLabelUnitStaysAtTheFinestUsed) {
    VkPWM pwm;
    char t[64];
    const struct {
        double f;
        int64_t relative;
        const char* text;
    } steps[] = {
        {5, 500000, " 0.5000s "},       {5000, 500, " 0.5000ms "}, {2e6, 3, " 3.0000us "},
        {5, 500000, " 500000.0000us "}, {-2e6, 1, " 1.0000us "},
    };
    for (const auto& s : steps) {
        pwm.timeLabel(s.relative, s.f, kViewRate, t, int(sizeof t));
        EXPECT_STREQ(t, s.text) << s.f;
    }
    VkPWM fresh;
    fresh.timeLabel(10, 0.5, kViewRate, t, int(sizeof t));
    EXPECT_STREQ(t, "NULL");
    fresh.timeLabel(10, 10, kViewRate, t, int(sizeof t));
    EXPECT_STREQ(t, " 0.0000s "); // below 1 Hz has no unit; a finer one is taken

    // Across drawings: a 2 MHz view, then the 10 kHz one labels in microseconds.
    ViewItems fast = pwmItems({{100, 50, 2000000, 50000}, {101, 50, 2000000, 50000}}, 199);
    VkPWM owner;
    drawItems(fast, withMode(kModeDutyView), &owner);
    EXPECT_EQ(drawItems(tenKiloHertz(), withMode(kModeDutyView), &owner).texts().front(),
              "text -33,107, 150.0000us ");
}

TEST(PwmViews, SourceReconstructionOfTheTrailStyle) {
    // Period starts 100 .. 400, duty edges 125, 225, 400, 449 (0.1 pixel a
    // sample, HIGH 0, LOW 100). The rising sawtooth meets each duty edge at
    // 100 - duty; two points a sixth of the way back before each signal
    // point after the first, and a last point one pixel below at the end.
    const Drawing d = drawItems(tenKiloHertz(), withMode(0, kSourceBit | 1u << 17));
    EXPECT_EQ(d.polys(), (std::vector<std::string>{"poly 10,100 20,0 20,100 30,0 30,100 40,0 40,100",
                                                   "poly 12,75 20,75 22,75 37,12 40,0 40,1"}));
    EXPECT_EQ(only(d.all, "line 1").front(), "line 10,100,10,0");
    EXPECT_TRUE(d.has("line 12,100,12,0"));
    EXPECT_TRUE(d.has("line 44,100,44,0"));
}

TEST(PwmViews, SourceFollowsASineModulation) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    // The reference lays out 100 periods of 1000 samples whose duty follows
    // 0.5 + 0.4 sin, and where each style's carrier meets the duty edge of
    // the period before, from the modulation alone: y = 200 (1 - duty) for
    // the centre and trail styles, 200 duty for the lead style.
    const char* script = "import math\n"
                         "T = 1000\n"
                         "for k in range(100):\n"
                         "    d = 0.5 + 0.4 * math.sin(2 * math.pi * k / 25)\n"
                         "    print('P', 1000 + k * T, round(d * 100), int(d * 100000))\n"
                         "for k in range(1, 99):\n"
                         "    d = 0.5 + 0.4 * math.sin(2 * math.pi * (k - 1) / 25)\n"
                         "    x = (1000 + (k - 1) * T + d * T) / 100\n"
                         "    print('E', int(x), 200 * (1 - d), 200 * d)\n";
    FILE* p = popen((std::string("python3 -c \"") + script + "\"").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<Period> periods;
    struct Expected {
        int x;
        double trail, lead;
    };
    std::vector<Expected> expected;
    char line[128];
    while (fgets(line, sizeof line, p)) {
        long long at;
        unsigned whole, fine;
        Expected e;
        if (sscanf(line, "P %lld %u %u", &at, &whole, &fine) == 3)
            periods.push_back({at, whole, 1000, fine});
        else if (sscanf(line, "E %d %lf %lf", &e.x, &e.trail, &e.lead) == 3)
            expected.push_back(e);
    }
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(periods.size(), 100u);
    ASSERT_EQ(expected.size(), 98u);
    const ViewItems items = pwmItems(periods, 101500);
    for (const int style : {0, 1, 2}) {
        ViewSetup s = withMode(0, kSourceBit | uint32_t(style) << 17);
        s.rect = {0, 0, 1020, 220}; // HIGH 0, LOW 200; 0.01 pixel a sample
        s.to = 102000;
        const std::vector<std::string> polys = drawItems(items, s).polys();
        ASSERT_EQ(polys.size(), 2u) << style;
        std::vector<std::pair<int, int>> points;
        const char* q = polys[1].c_str() + 4;
        int x, y, used;
        while (sscanf(q, " %d,%d%n", &x, &y, &used) == 2) {
            points.emplace_back(x, y);
            q += used;
        }
        ASSERT_GT(points.size(), 190u) << style;
        int matched = 0;
        for (const Expected& e : expected) {
            const double want = style == 2 ? e.lead : e.trail;
            for (const auto& pt : points) {
                if (std::abs(pt.first - e.x) <= 1 && std::fabs(pt.second - want) <= 3) {
                    ++matched;
                    break;
                }
            }
        }
        EXPECT_EQ(matched, 98) << "style " << style;
    }
}

TEST(PwmViews, SourceReducedPastFiveHundredPoints) {
    CPWMCarrier c;
    VqG_PointXY pts[] = {{1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}, {1, 1}, {3, 0}};
    ASSERT_EQ(c.reducePoints(pts, 7), 4);
    EXPECT_TRUE(pts[0].x == 1 && pts[0].y == 5 && pts[1].x == 2 && pts[1].y == 7 && pts[2].x == 1 &&
                pts[3].x == 3);

    // 2000 periods of 100 samples over 100 pixels: 4000 carrier points, 2 a
    // column after the reduction (first of each run), the signal likewise.
    std::vector<Period> periods;
    for (int k = 0; k < 2000; ++k)
        periods.push_back({100 + 100 * k, uint32_t(20 + k % 60), 10000, uint32_t((20 + k % 60) * 1000)});
    ViewSetup s = withMode(0, kSourceBit | 1u << 17);
    s.to = 200100;
    const std::vector<std::string> polys = drawItems(pwmItems(periods, 200099), s).polys();
    ASSERT_EQ(polys.size(), 2u);
    for (const std::string& poly : polys) {
        int x, y, used, last = -1, n = 0;
        const char* q = poly.c_str() + 4;
        while (sscanf(q, " %d,%d%n", &x, &y, &used) == 2) {
            EXPECT_NE(x, last) << poly.substr(0, 80);
            last = x;
            ++n;
            q += used;
        }
        EXPECT_GT(n, 50);
        EXPECT_LE(n, 102);
    }
    // Below 500 points nothing is reduced: the 10 kHz capture keeps its
    // vertical carrier edges.
    EXPECT_EQ(drawItems(tenKiloHertz(), withMode(0, kSourceBit | 1u << 17)).polys().front(),
              "poly 10,100 20,0 20,100 30,0 30,100 40,0 40,100");
}

TEST(PwmViews, DenseDutyViewKeepsEveryColumnsExtremes) {
    // 6000 periods over 400 pixels with random duties, idle and 100 % ones
    // among them, beside the columns worked out here point by point.
    std::vector<Period> periods;
    uint32_t seed = 7;
    int64_t at = 100;
    for (int k = 0; k < 6000; ++k) {
        seed = seed * 1103515245u + 12345u;
        const int64_t len = 40 + (seed >> 8) % 80;
        const uint32_t duty = (seed >> 16) % 23 == 0 ? 100 : (seed >> 4) % 101;
        periods.push_back({at, duty, (seed >> 20) % 37 == 0 ? 0 : kViewRate / len, duty * 1000});
        at += len;
    }
    ViewItems items = pwmItems(periods, at);
    for (size_t i = 2; i + 1 < items.codes.size(); i += 2 * 41) // some idle pairs
        items.codes[i] = items.codes[i + 1] = kIdle;
    ViewSetup s = withMode(kModeDutyView);
    s.to = at;
    s.rect = {0, 0, 400, 120};
    VqG_XScale sc;
    sc.set(s.from, s.to, 0, 400);
    // The columns: first, highest, lowest and last y of every point.
    std::vector<std::array<int, 5>> columns; // x, first, max, min, last
    auto add = [&](int x, int y) {
        if (!columns.empty() && columns.back()[0] == x) {
            auto& c = columns.back();
            c[2] = std::max(c[2], y);
            c[3] = std::min(c[3], y);
            c[4] = y;
        } else {
            columns.push_back({x, y, y, y, y});
        }
    };
    const size_t n = items.codes.size();
    size_t taken = 0;
    for (size_t i = 0; i + 2 < n && taken < n / 2; i += 2) {
        const int64_t b = items.positions[i], c = items.positions[i + 2];
        const uint32_t code = items.codes[i], d = items.codes[i + 1] / 1000;
        if ((code & kIdle) || d > 100 || ((code >> 8) & 0x3FFFFF) == 0)
            continue;
        const int y = int(2 + 96 - d * 96 / 100.0);
        add(sc.sampleToX(b + (c - b) / 2), y);
        ++taken;
        if (d == 100) {
            add(sc.sampleToX(c), y);
            ++taken;
        }
    }
    std::string expected = "poly";
    int lx = -1, ly = -1;
    for (const auto& c : columns) {
        for (int k = 1; k <= 4; ++k) {
            if (c[0] == lx && c[k] == ly)
                continue;
            lx = c[0];
            ly = c[k];
            expected += " " + std::to_string(lx) + "," + std::to_string(ly);
        }
    }
    const Drawing d = drawItems(items, s);
    ASSERT_EQ(d.polys().size(), 1u);
    EXPECT_EQ(d.polys()[0], expected);
    // The time labels keep apart: each starts right of the end of the one before.
    int end = INT32_MIN, labels = 0;
    for (const std::string& t : d.texts()) {
        int x, y;
        if (sscanf(t.c_str(), "text %d,%d,", &x, &y) != 2 || y != 107)
            continue;
        EXPECT_GT(x, end) << t;
        end = x + 8 * int(t.size() - t.find(',', t.find(',') + 1) - 1);
        ++labels;
    }
    EXPECT_GE(labels, 3);
}

TEST(PwmViews, DenseViewsDrawAsBefore) {
    // 30000 random periods over 300 pixels, so whole runs of periods fall in
    // one column of the markers, the carrier and the signal (or of the duty
    // curve) at once; idle
    // pairs, duties past 100 and at 100, and one position out of order among
    // them. Each style and duty source, over the whole span and from the
    // middle, against the recording of the point-by-point walk, as a hash.
    std::vector<Period> periods;
    uint32_t seed = 11;
    int64_t at = 100;
    for (int k = 0; k < 30000; ++k) {
        seed = seed * 1103515245u + 12345u;
        const int64_t len = 20 + (seed >> 8) % 200;
        uint32_t duty = (seed >> 16) % 101;
        uint32_t fine = duty * 1000 + (seed >> 4) % 1000;
        if ((seed >> 20) % 53 == 0)
            duty = 100, fine = 100000;
        else if ((seed >> 20) % 59 == 0)
            duty = 120, fine = 101000;
        periods.push_back({at, duty, kViewRate / len, fine});
        at += len;
    }
    ViewItems items = pwmItems(periods, at);
    for (size_t i = 2; i + 1 < items.codes.size(); i += 2 * 997)
        items.codes[i] = items.codes[i + 1] = kIdle;
    std::swap(items.positions[2 * 12345], items.positions[2 * 12346]);
    struct Case {
        uint32_t bits;
        int64_t from;
        uint64_t hash;
    };
    const uint32_t S0 = kSourceBit, S1 = kSourceBit | 1u << 17, S2 = kSourceBit | 2u << 17;
    const Case cases[] = {
        {S0, 0, 14369992531248891339ull},
        {S1, 0, 9051091283179137377ull},
        {S2, 0, 17248836386070224280ull},
        {S0 | kModeDutyView, 0, 2236814452606396382ull},
        {S1 | kModeDutyView, 0, 7303546331810762944ull},
        {S2 | kModeDutyView, 0, 5875549044766613111ull},
        {S0, at / 3, 5461659712767843680ull},
        {S2 | kModeDutyView, at / 3, 2157029882924158125ull},
        {kModeDutyView, 0, 12780793233202241092ull},
        {kModeDutyView, at / 3, 7273624872687666462ull},
    };
    for (const Case& c : cases) {
        ViewSetup s = withMode(0, c.bits);
        s.rect = {0, 0, 300, 120};
        s.from = c.from;
        s.to = at;
        uint64_t h = 14695981039346656037ull;
        for (const std::string& line : drawItems(items, s).all)
            for (const char ch : line + "\n")
                h = (h ^ uint8_t(ch)) * 1099511628211ull;
        EXPECT_EQ(h, c.hash) << std::hex << c.bits << " from " << std::dec << c.from;
    }
}
