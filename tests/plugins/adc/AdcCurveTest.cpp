// The value curves as recorded primitives: each bounds source (the full
// range, the data, the entered bounds, "ADC.txt"), inverted and zero
// spans, breaks at idle and out-of-range values, the step points, the time
// labels and their spacing, a narrow view.
#include "AdcKit.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/adc/AdcCurves.h"
#include "plugins/adc/CVqADCAnalysis.h"
#include "tests/common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace adc;
using namespace adctest;

namespace {

// The 1000 pixels of width match the default view of samples 0 to 1000 in AdcDrawing, so a
// sample's position is also its x coordinate: an entry at 150 is expected at x 150. Changing the
// width or the view shifts the x values in the expected texts.
const PluginRect kAdcRect = {0, 0, 1000, 300};

// What the recorder holds, one text a primitive.
std::vector<std::string> adcRecorded(const VqG_Recorder& rec) {
    std::vector<std::string> out;
    // One buffer serves the primitives in turn. snprintf ends the text at 1199 characters, so a
    // longer polyline would be cut short without an error; the curves expected here have few
    // points and stay far below that.
    char b[1200];
    for (int i = 0; i < rec.count; ++i) {
        const VqG_Object* o = rec.objects[i];
        switch (o->kind) {
        case VQG_SELECT_PEN: {
            // Style, width and colour are read from the attached CPen, not from the recorded
            // object itself. The hex digits come out blue first, then green, then red.
            const auto* p = reinterpret_cast<const VqG_CPen*>(o->attached);
            snprintf(b, sizeof b, "pen %d %d %02X%02X%02X", p->style, p->width, p->blue, p->green, p->red);
            break;
        }
        case VQG_DRAW_LINE: {
            const auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            snprintf(b, sizeof b, "line %d,%d %d,%d", l->x1, l->y1, l->x2, l->y2);
            break;
        }
        case VQG_TEXT_OUT: {
            const auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            snprintf(b, sizeof b, "text %d,%d '%s'", t->x, t->y, t->text);
            break;
        }
        case VQG_POLYLINE: {
            const auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            std::string s = "poly";
            for (int k = 0; k < p->count; ++k)
                s += " " + std::to_string(p->points[k].x) + "," + std::to_string(p->points[k].y);
            snprintf(b, sizeof b, "%s", s.c_str());
            break;
        }
        default:
            // An unlisted kind still yields an entry, so the output keeps one text for each
            // recorded object and a check for an empty list notices it too.
            snprintf(b, sizeof b, "kind %d", o->kind);
            break;
        }
        out.push_back(b);
    }
    return out;
}

std::vector<std::string> adcStartingWith(const std::vector<std::string>& all, const char* prefix) {
    // rfind with start 0 can match at index 0 alone, which makes it a starts-with test. The
    // recorded order is kept, so the expected lists also check the order of drawing.
    std::vector<std::string> out;
    for (const std::string& s : all)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

// The scale's value labels (time labels start with a blank).
std::vector<std::string> adcScaleLabels(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& s : adcStartingWith(all, "text ")) {
        // adcRecorded writes the text between quotes, with the closing quote last. For "text 0,5
        // '255'" the first quote is at index 9 and the length is 14, so 14 - 9 - 2 = 3 characters
        // are taken: 255.
        const size_t q = s.find('\'');
        if (s[q + 1] != ' ')
            out.push_back(s.substr(q + 1, s.size() - q - 2));
    }
    return out;
}

// A decode context with its entries and its view: a test builds it, adjusts the public fields and
// calls draw(). Entry k is codes[k] at positions[k], so the two vectors have to grow together,
// which add() sees to.
struct AdcDrawing {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    int64_t first = 0, last = 1000;
    PluginRect rect = kAdcRect;

    AdcDrawing(int width, uint32_t input, uint32_t range) {
        initAdcContext(&ctx, &abortWord);
        ctx.settingWords[kWordWidth] = width;
        // The curve bit is set for every drawing, so a case can pass 0 as input and still get a
        // curve. The test with the curve switched off has to clear the bit afterwards.
        ctx.settingWords[kWordInput] = int32_t(input | kCurve);
        ctx.settingWords[kWordRange] = int32_t(range);
        ctx.displayRadix = VQ_RADIX_DEC;
    }
    void add(int64_t position, uint32_t code) {
        positions.push_back(position);
        codes.push_back(code);
    }
    std::vector<std::string> draw() {
        // A fresh recorder for each call lets a test change fields and draw again without old
        // primitives in the result. The texts are made before the release, because adcRecorded
        // reads the recorder's objects.
        VqG_Recorder rec;
        EXPECT_EQ(VqG_RecorderInit(&rec), 1);
        VqG_XScale scale;
        scale.set(first, last, rect.left, rect.right - rect.left);
        EXPECT_TRUE(drawCurves(&ctx, codes.data(), positions.data(), int64_t(codes.size()), &rec, rect, first,
                               last, scale));
        std::vector<std::string> out = adcRecorded(rec);
        EXPECT_EQ(rec.pluginData, 0u) << "the current pen goes back";
        VqG_RecorderRelease(&rec);
        return out;
    }
};

const uint32_t kAdcRamp = kDefaultRange; // Ramp Function
// The two forms differ in the kRamp bit alone: set means ramp, clear means step. The clear bit
// counts only together with kRampStepValid in settingsFlags; without that flag the ramp is drawn.
const uint32_t kAdcStep = kDefaultRange & ~kRamp;

} // namespace

TEST(AdcCurve, ScaleLabelsByBoundsSource) {
    struct Case {
        const char* name;
        int width;
        uint32_t input, range;
        int32_t top, bottom;
        std::vector<std::string> labels;
    };
    // Ten equal steps between the bounds give eleven labels. Unsigned 8 bits fall by 25.5 a step
    // and halves round up, so 229.5 reads 230 and 178.5 reads 179. The signed range takes five
    // steps from 127 to 0 and five more to -128. The data's bounds 50 and 10 step by 4. A span of
    // 9, from 12 to 3, leaves the two end labels.
    const Case cases[] = {
        {"unsigned 8 bits: the full range",
         8,
         0,
         kAdcRamp,
         255,
         0,
         {"255", "230", "204", "179", "153", "128", "102", "77", "51", "26", "0"}},
        {"signed 8 bits: symmetric, 0 in the middle",
         8,
         0,
         kAdcRamp | kSigned,
         255,
         0,
         {"127", "102", "76", "51", "25", "0", "-26", "-52", "-77", "-103", "-128"}},
        {"entered bounds",
         8,
         0,
         kAdcRamp | kEnteredBounds,
         200,
         100,
         {"200", "190", "180", "170", "160", "150", "140", "130", "120", "110", "100"}},
        {"entered 5 and 5: two labels", 8, 0, kAdcRamp | kEnteredBounds, 5, 5, {"5", "5"}},
        {"inverted entered bounds: the full range",
         8,
         0,
         kAdcRamp | kEnteredBounds,
         10,
         100,
         {"255", "230", "204", "179", "153", "128", "102", "77", "51", "26", "0"}},
        {"inverted entered bounds, signed ramp: the unsigned full range",
         8,
         0,
         kAdcRamp | kEnteredBounds | kSigned,
         10,
         100,
         {"255", "230", "204", "179", "153", "128", "102", "77", "51", "26", "0"}},
        {"the data's bounds",
         8,
         kDataBounds,
         kAdcRamp,
         0,
         0,
         {"50", "46", "42", "38", "34", "30", "26", "22", "18", "14", "10"}},
        {"a narrow span", 8, 0, kAdcRamp | kEnteredBounds, 12, 3, {"12", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdcDrawing d(c.width, c.input, c.range);
        // The stored bounds are written in each case but count only with kEnteredBounds: the case
        // of the data's bounds stores 0 and 0 and still expects 50 and 10.
        d.ctx.settingWords[kWordTop] = c.top;
        d.ctx.settingWords[kWordBottom] = c.bottom;
        d.add(100, 10);
        d.add(200, 50);
        d.add(300, 30);
        // The last entry is the idle marker that goes with the chosen signedness. It has to stay
        // out of the data's bounds, since kIdleUnsigned taken as a value would lift the top far
        // above 50.
        d.add(400, d.ctx.settingWords[kWordRange] & int32_t(kSigned) ? kIdleSigned : kIdleUnsigned);
        EXPECT_EQ(adcScaleLabels(d.draw()), c.labels);
    }
}

// Points in the 300-pixel row: the curve's height is 300 - 24, its top 2.
TEST(AdcCurve, PolylinesStepsAndBreaks) {
    struct Case {
        const char* name;
        uint32_t range;
        bool stepValid;
        // Position and value, in rising position. In the case with breaks, the idle entry at 200
        // and the value 200 at position 350, above the top of 100, are not drawn, so eight entries
        // become three polylines of two points each.
        std::vector<std::pair<int64_t, uint32_t>> items;
        std::vector<std::string> polylines;
    };
    const uint32_t entered = kEnteredBounds; // 0 .. 100
    // A value v lands at y = 2 + 276 * (100 - v) / 100 with the fraction dropped: 50 gives 140, 10
    // gives 250 from 250.4 and 20 gives 222 from 222.8. The step form adds the corner 150,250,
    // where the old value is held up to the next entry's position.
    const Case cases[] = {
        {"ramp", kAdcRamp | entered, true, {{100, 0}, {200, 50}, {300, 100}}, {"poly 100,278 200,140 300,2"}},
        {"step: each value held to the next",
         kAdcStep | entered,
         true,
         {{100, 10}, {150, 20}},
         {"poly 100,250 150,250 150,222"}},
        {"the step form needs its valid bit",
         kAdcStep | entered,
         false,
         {{100, 10}, {150, 20}},
         {"poly 100,250 150,222"}},
        {"an idle entry and a value out of range break the curve",
         kAdcRamp | entered,
         true,
         {{100, 10}, {150, 20}, {200, 0xFFFFFFFFu}, {250, 30}, {300, 40}, {350, 200}, {400, 50}, {450, 60}},
         {"poly 100,250 150,222", "poly 250,195 300,167", "poly 400,140 450,112"}},
        // A point list keeps a column's four points: a lone point is recorded.
        {"a lone point between breaks",
         kAdcRamp | entered,
         true,
         {{100, 10}, {150, 200}, {200, 20}},
         {"poly 100,250", "poly 200,222"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdcDrawing d(8, 0, c.range);
        d.ctx.settingWords[kWordTop] = 100;
        d.ctx.settingWords[kWordBottom] = 0;
        if (c.stepValid)
            d.ctx.settingsFlags |= kRampStepValid;
        for (const auto& i : c.items)
            d.add(i.first, i.second);
        EXPECT_EQ(adcStartingWith(d.draw(), "poly"), c.polylines);
    }
}

// A zero span puts the values on the middle line; top and bottom labels only.
TEST(AdcCurve, ZeroSpanDrawsOnTheMiddleLine) {
    AdcDrawing d(8, 0, kAdcRamp | kEnteredBounds);
    d.ctx.settingWords[kWordTop] = 5;
    d.ctx.settingWords[kWordBottom] = 5;
    // The value equals both bounds, so the usual scaling would divide by a span of 0. The expected
    // y is the middle of the curve's height instead: 2 + 276 / 2 = 140.
    d.add(100, 5);
    d.add(200, 5);
    const std::vector<std::string> all = d.draw();
    EXPECT_EQ(adcStartingWith(all, "poly"), std::vector<std::string>{"poly 100,140 200,140"});
    EXPECT_EQ(adcScaleLabels(all), (std::vector<std::string>{"5", "5"}));
}

// 32 bits unsigned: the range 0 .. 2^32 - 1 is scaled in 64 bits.
TEST(AdcCurve, ThirtyTwoBitsUnsigned) {
    AdcDrawing d(32, 0, kAdcRamp);
    d.add(100, 0);
    // This is just above half of the range: 2 + 276 * 2147483647 / 4294967295 is slightly under
    // 140, and dropping the fraction gives 139. The product does not fit into 32 bits.
    d.add(200, 0x80000000u);
    // One below the maximum, because 0xFFFFFFFF is the unsigned idle marker and would break the
    // curve instead of reaching the top.
    d.add(300, 0xFFFFFFFEu);
    const std::vector<std::string> all = d.draw();
    EXPECT_EQ(adcStartingWith(all, "poly"), std::vector<std::string>{"poly 100,278 200,139 300,2"});
    EXPECT_EQ(adcScaleLabels(all), (std::vector<std::string>{"4294967295", "0"}));
}

TEST(AdcCurve, TimeLabels) {
    struct Rate {
        int64_t rate;
        const char* text;
    };
    // 1234 samples are 12.34 us at 100 MHz, 1.234 ms at 1 MHz and 0.1234 s at 10 kHz; the unit
    // follows the size and four decimals are kept. The blanks at both ends belong to the text, and
    // adcScaleLabels uses the leading one to tell time labels apart.
    const Rate rates[] = {{100000000, " 12.3400us "}, {1000000, " 1.2340ms "}, {10000, " 0.1234s "}};
    char text[64];
    for (const Rate& r : rates) {
        formatSeconds(1234, text, sizeof text, r.rate);
        EXPECT_STREQ(text, r.text);
    }
    // At 8 pixels a character a label is 80 wide: one at 0 has no room left
    // of it, one 50 after another overlaps it, one 100 after it does not.
    AdcDrawing d(8, 0, kAdcRamp);
    d.ctx.sampleRate = 1000000;
    for (int64_t p : {0, 100, 150, 200, 300})
        d.add(p, 10);
    const std::vector<std::string> all = d.draw();
    std::vector<std::string> times;
    // Keeps the texts with one blank after the opening quote and drops those with two. The closing
    // quote ends the string, so it cannot match either pattern.
    for (const std::string& s : adcStartingWith(all, "text "))
        if (s.find("'  ") == std::string::npos && s.find("' ") != std::string::npos)
            times.push_back(s);
    // Labels are centred on their entry: the one for 100 runs from 60 to 140. The one for 150
    // would start at 110 and is left out, and the one for 200 starts at 160, clear of the first.
    EXPECT_EQ(times, (std::vector<std::string>{"text 60,287 ' 0.1000ms '", "text 160,287 ' 0.2000ms '",
                                               "text 260,287 ' 0.3000ms '"}));
    // The step form counts from the trigger.
    AdcDrawing s(8, 0, kAdcStep);
    s.ctx.settingsFlags |= kRampStepValid;
    s.ctx.sampleRate = 1000000;
    // 300 - 100 = 200 samples at 1 MHz make 0.2000 ms, where counting from 0 would give 0.3000 ms.
    // The trigger changes the text but not the place: x stays at 300 - 40 = 260.
    s.ctx.triggerTime = 100;
    s.add(300, 10);
    s.add(310, 11);
    const std::vector<std::string> step = s.draw();
    EXPECT_EQ(adcStartingWith(step, "text 260,287"), std::vector<std::string>{"text 260,287 ' 0.2000ms '"});
}

// A view of one sample draws the grid and the scale, no curve.
TEST(AdcCurve, NarrowViewAndCurveOff) {
    AdcDrawing d(8, 0, kAdcRamp);
    d.add(100, 10);
    d.add(200, 20);
    // The view lies between the two entries, and with first equal to last it has no span to spread
    // over the 1000 pixels.
    d.first = d.last = 150;
    const std::vector<std::string> narrow = d.draw();
    EXPECT_TRUE(adcStartingWith(narrow, "poly").empty());
    EXPECT_EQ(adcStartingWith(narrow, "line 0,").size(), 11u);
    EXPECT_EQ(adcScaleLabels(narrow).size(), 11u);
    d.first = 0;
    d.last = 1000;
    // With the curve bit clear not even a pen, a grid line or a label may be recorded, while
    // draw() still expects drawCurves to return true.
    d.ctx.settingWords[kWordInput] &= ~int32_t(kCurve);
    EXPECT_TRUE(d.draw().empty());
}

// "ADC.txt": the first 64 bytes, LF or CR LF.
TEST(AdcCurve, BoundsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("ADC.txt")).toStdString();
    struct Case {
        const char* file;
        int64_t top, bottom;
    };
    const Case cases[] = {
        {"two_lines.txt", 200, -50},       {"crlf.txt", 200, -50},
        {"one_line.txt", 200, 200},        // both bounds from the one line
        {"blanks_and_signs.txt", 7, -3},   // a number ends at another character
        {"empty_first_line.txt", 255, -5}, // the full range, then the second line
        {"no_line_feed.txt", 0, 0},        // neither bound is set
        {"long_first_line.txt", 0, 0},     // no line feed in the first 64 bytes
        {"empty_second_line.txt", 255, 0}, // the full range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = sxatest::fixturePath(QStringLiteral("plugins/adc/") + c.file).toStdString();
        // Width 8 sets the full range, 255 and 0, that the cases with an empty line fall back on.
        // A file without a line feed gives 0 and 0 instead.
        const Bounds b = readBoundsFile(file.c_str(), 8);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.bottom, c.bottom);
    }
    // A file that does not exist gives the full range of the width: 2^12 - 1 = 4095 down to 0.
    const Bounds missing = readBoundsFile((path + ".none").c_str(), 12);
    EXPECT_EQ(missing.top, 4095);
    EXPECT_EQ(missing.bottom, 0);

    // The signed step curve reads it from the host's working directory.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("60\n-40\n", f);
    fclose(f);
    const std::string wd = dir.path().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    EXPECT_EQ(boundsFilePath(), wd + "ADC.txt");
    // Signed, step and entered bounds together make the file the source of the bounds. The span
    // from 60 to -40 is 100, enough for the full eleven labels.
    AdcDrawing d(8, 0, kAdcStep | kSigned | kEnteredBounds);
    d.ctx.settingsFlags |= kRampStepValid;
    d.add(100, 10);
    const std::vector<std::string> labels = adcScaleLabels(d.draw());
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels.front(), "60");
    EXPECT_EQ(labels.back(), "-40");
    // The message store outlives this test, so the working directory is taken out before a later
    // test could look into the deleted temporary one.
    vqplugin::resetMsgStore();
}
