// The audio plug-ins' time ruler and the drawing pieces under it: recorded
// primitives, read back as objects, and one replay onto an image.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/TimeRuler.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paSampleCursor.h"
#include "widgets/plugins/VqG_Paint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the time ruler and its primitives into a VqG_Recorder and reads the recorded objects back
// by kind, so only the replay test needs a painter. RulerRecorder owns the recorder for one scope,
// and rulerContext supplies the sample rate and colour index. drawTimeRuler takes its
// sample-to-pixel scale from the shared VqG_ModuleScale(), which outlives a test, so each ruler
// test sets it before drawing. The remaining tests cover pens, palettes, capped polylines, the
// scale itself and the sample cursor's colour.
struct RulerRecorder {
    VqG_Recorder rec;
    RulerRecorder() { VqG_RecorderInit(&rec); }
    ~RulerRecorder() { VqG_RecorderRelease(&rec); }
    // The pointers still belong to the recorder and must not be used once this RulerRecorder is
    // gone.
    std::vector<const VqG_Object*> ofKind(int32_t kind) const {
        std::vector<const VqG_Object*> out;
        for (int32_t i = 0; i < rec.count; ++i)
            if (rec.objects[i]->kind == kind)
                out.push_back(rec.objects[i]);
        return out;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const VqG_Object* o : ofKind(VQG_TEXT_OUT)) {
            const auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            // Built from the stored length and not up to a terminator, so a wrong length field
            // shows up in the compared label.
            out.emplace_back(t->text, size_t(t->length));
        }
        return out;
    }
    // Null unless exactly one poly-polyline was recorded. A ruler that split its ticks over
    // several objects would therefore fail the callers' null check.
    const VqG_PolyPolyline* ticks() const {
        const auto all = ofKind(VQG_POLYPOLYLINE);
        return all.size() == 1 ? reinterpret_cast<const VqG_PolyPolyline*>(all[0]) : nullptr;
    }
};

std::unique_ptr<DecodeDataSetting> rulerContext(uint64_t rate, int32_t colour) {
    auto c = std::make_unique<DecodeDataSetting>();
    // Zeroes the whole structure, so the fields a test does not set, callbacks included, are 0 or
    // null.
    std::memset(c.get(), 0, sizeof *c);
    c->sampleRate = rate;
    c->colourIndex = colour;
    return c;
}

TEST(RulerTime, FieldsDigitsAndLimits) {
    // The fields are hours, minutes, seconds and hundredths of a second with two decimals.
    // 3661.2345 s is 1 h, 1 min, 1 s and 23.45 hundredths. In the first three fields zero prints
    // as "00" and another single digit gets a leading space, while the hundredths are padded with
    // a zero, as in 01.23. Times below zero or from 100 hours up give an empty text and -1.
    const struct {
        double seconds;
        const char* text;
        double result;
    } cases[] = {
        {1.5, "00:00: 1:50.00", 1.5},
        {60, "00: 1:00:00.00", 60},
        {0, "00:00:00:00.00", 0},
        {0.3, "00:00:00:30.00", 0.3}, // not 29.99 from the binary fraction
        {0.0123, "00:00:00:01.23", 0.0123},
        {3661.2345, " 1: 1: 1:23.45", 3661.2345},
        {359999.9999, "99:59:59:99.99", 359999.9999},
        {360000, "", -1}, // 100 hours
        {-0.001, "", -1},
    };
    for (const auto& c : cases) {
        char text[24];
        EXPECT_DOUBLE_EQ(formatRulerTime(c.seconds, text, sizeof text), c.result) << c.seconds;
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
    // Room for five characters and the terminator. The return value is still the full time, so it
    // does not tell the caller that the text was cut.
    char tiny[6];
    EXPECT_EQ(formatRulerTime(3661, tiny, sizeof tiny), 3661); // cut, never overrun
    EXPECT_EQ(std::strlen(tiny), 5u);
}

TEST(RulerTicks, StepPhaseAndLabelSpacingByZoom) {
    // Glyphs 8 pixels wide: a label is 128 pixels; lines 18 high.
    const struct {
        // At 1000 samples a second one sample is 0.1 hundredths, so sample 15 is labelled 01.50.
        // The label step is the first multiple of the major step that clears 128 pixels: 10
        // samples at 10 pixels are 100 and too narrow, 15 are 150. At 1 pixel a sample 125 is
        // still too narrow, hence 150. In the zoomed-out case the step is 2621440 samples, so 10^9
        // samples hold ticks 0 to 381, and every fifth of them is a major: 77.
        const char* name;
        int64_t from, to;
        int32_t right;
        size_t ticks, majors;
        std::vector<std::string> labels;
    } cases[] = {
        // 10 pixels a sample: a tick a sample, a label every 15 samples.
        {"zoomed in",
         0,
         100,
         1000,
         100,
         20,
         {"00:00:00:00.00", "00:00:00:01.50", "00:00:00:03.00", "00:00:00:04.50", "00:00:00:06.00",
          "00:00:00:07.50", "00:00:00:09.00"}},
        // 1 pixel a sample: ticks every 5 samples, the phase starting at 1,
        // majors every 25 and labels every 150.
        {"from sample 1",
         1,
         1001,
         1000,
         200,
         40,
         {"00:00:00:15.00", "00:00:00:30.00", "00:00:00:45.00", "00:00:00:60.00", "00:00:00:75.00",
          "00:00:00:90.00"}},
        // 10^6 samples a pixel: ticks every 5 * 2^19 samples.
        {"zoomed out", 0, 1000000000, 1000, 382, 77, {}},
        // 4 pixels a sample over 40000 pixels stops at the tick cap.
        {"tick cap", 0, 10000, 40000, 8400, 1680, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RulerRecorder r;
        auto context = rulerContext(1000, 2);
        const PluginRect rect = {0, 0, c.right, 60};
        // Must come before drawTimeRuler and use the same range and width: the ruler reads this
        // shared scale, which otherwise still holds the previous case's values.
        VqG_ModuleScale().set(c.from, c.to, rect.left, rect.right - rect.left);
        drawTimeRuler(context.get(), &r.rec, rect, c.from, c.to);
        const VqG_PolyPolyline* ticks = r.ticks();
        ASSERT_NE(ticks, nullptr);
        ASSERT_EQ(size_t(ticks->lines), c.ticks);
        size_t majors = 0;
        for (int32_t i = 0; i < ticks->lines; ++i) {
            ASSERT_EQ(ticks->counts[i], 2);
            EXPECT_EQ(ticks->points[2 * i + 1].y, 42); // the baseline: bottom - line height
            // A tick's first point is its upper end. Only major ticks start at the top of the
            // strip, y 0, so counting those counts the majors.
            majors += ticks->points[2 * i].y == 0;
        }
        EXPECT_EQ(majors, c.majors);
        // An empty list in the table means that the labels are not compared, not that none are
        // expected.
        if (!c.labels.empty())
            EXPECT_EQ(r.labels(), c.labels);
        // Each label has its six-point marker.
        EXPECT_EQ(r.ofKind(VQG_POLYLINE).size(), r.labels().size());
    }
}

TEST(RulerTicks, ColourPenAndNothingToDivideBy) {
    {
        RulerRecorder r;
        auto context = rulerContext(1000, 2);
        VqG_ModuleScale().set(0, 100, 0, 1000);
        drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 1000, 60}, 0, 100);
        ASSERT_GE(r.rec.count, 2);
        ASSERT_EQ(r.rec.objects[0]->kind, VQG_SELECT_PEN);
        // The selection object carries the pen in its attached pointer. The colour word has red in
        // its low byte, so 0x241CED splits into red 0xED, green 0x1C and blue 0x24.
        const auto* pen = reinterpret_cast<const VqG_CPen*>(r.rec.objects[0]->attached);
        // Palette entry 2 of the host painter's table, 0x241CED.
        EXPECT_EQ(pen->red, 0xED);
        EXPECT_EQ(pen->green, 0x1C);
        EXPECT_EQ(pen->blue, 0x24);
        EXPECT_EQ(reinterpret_cast<const VqG_SetTextColor*>(r.rec.objects[1])->colour, 0x241CEDu);
        EXPECT_EQ(r.rec.pluginData, 0u); // no pen of the ruler's left current
    }
    {
        RulerRecorder r; // a sample rate of 0: ticks, no time
        auto context = rulerContext(0, 0);
        VqG_ModuleScale().set(0, 100, 0, 1000);
        drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 1000, 60}, 0, 100);
        EXPECT_NE(r.ticks(), nullptr);
        EXPECT_TRUE(r.labels().empty());
    }
    // Covers a range of no samples and one that runs backwards. The scale is valid here, so the
    // empty record is due to the range alone.
    for (const auto& range : {std::pair<int64_t, int64_t>{50, 50}, {60, 50}}) {
        RulerRecorder r; // an empty range
        auto context = rulerContext(1000, 0);
        VqG_ModuleScale().set(0, 100, 0, 1000);
        drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 1000, 60}, range.first, range.second);
        EXPECT_EQ(r.rec.count, 0);
    }
    {
        RulerRecorder r; // a zero scale
        auto context = rulerContext(1000, 0);
        // First and last sample are equal, which makes the factor 0. With no pixels per sample
        // there is no tick step to work out, so nothing may be recorded, not even the pen.
        VqG_ModuleScale().setPow2(7, 7, 0, 1000);
        drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 1000, 60}, 0, 100);
        EXPECT_EQ(r.rec.count, 0);
    }
}

TEST(RulerTicks, ReplaysOntoAnImage) {
    int argc = 1;
    char name[] = "ruler";
    char* argv[] = {name, nullptr};
    // A process may hold one application object only, so an existing one is used. QGuiApplication
    // keeps references to argc and argv, which is why both are declared before it and destroyed
    // after it.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance())
        app = std::make_unique<QGuiApplication>(argc, argv);
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    RulerRecorder r;
    // Has to run before the ruler is drawn, because the label spacing depends on the glyph widths
    // and line height held in the recorder.
    measureFont(&r.rec, &painter);
    auto context = rulerContext(48000, 0);
    VqG_ModuleScale().set(0, 4800, 0, 400);
    drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 400, 60}, 0, 4800);
    EXPECT_FALSE(r.labels().empty());
    EXPECT_TRUE(paintRecorder(&r.rec, &painter));
    // Ends painting before the pixels are read and before the image goes out of scope.
    painter.end();
    bool drawn = false;
    // Row 5 lies near the top of the strip, well above the baseline at 60 minus the line height.
    // Colour index 0 is white in the host table, so a tick stands out from the black fill.
    for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = image.pixel(x, 5) != qRgb(0, 0, 0);
    EXPECT_TRUE(drawn); // the major ticks reach the top of the strip
}

TEST(VqGPolyPolyline, DropsRepeatsPerLineWithinTheCaps) {
    RulerRecorder r;
    // The second line begins with the very point the first one ended on. It keeps that point,
    // because the search for repeats restarts with each line; a comparison carried across lines
    // would leave it empty.
    const VqG_PointXY twoEqual[] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const int32_t pairs[] = {2, 2};
    ASSERT_EQ(VqG_AddPolyPolyline(&r.rec, twoEqual, pairs, 2), 1);
    const auto* pp = reinterpret_cast<const VqG_PolyPolyline*>(r.rec.objects[0]);
    ASSERT_EQ(pp->lines, 2);
    EXPECT_EQ(pp->counts[0], 1); // each line compares its first point afresh
    EXPECT_EQ(pp->counts[1], 1);

    // No two points are equal, so only the caps shorten this record: 20000 lines are cut to 16384,
    // and at two points a line that gives 32768 points.
    std::vector<VqG_PointXY> many(40000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {int32_t(i), 1};
    std::vector<int32_t> counts(20000, 2);
    ASSERT_EQ(VqG_AddPolyPolyline(&r.rec, many.data(), counts.data(), 20000), 1);
    const auto* capped = reinterpret_cast<const VqG_PolyPolyline*>(r.rec.objects[1]);
    EXPECT_EQ(capped->lines, 16384);
    int64_t total = 0;
    for (int32_t i = 0; i < capped->lines; ++i)
        total += capped->counts[i];
    EXPECT_EQ(total, 32768);

    // A leading (-1, -1) equals the "no point yet" value that the first comparison starts from, so
    // it is dropped like a repeat. What stays is (5, 5) and (6, 5).
    const VqG_PointXY startsAtNone[] = {{-1, -1}, {5, 5}, {5, 5}, {6, 5}, {6, 5}};
    ASSERT_EQ(VqG_AddPolyline(&r.rec, startsAtNone, 5), 1);
    EXPECT_EQ(reinterpret_cast<const VqG_Polyline*>(r.rec.objects[2])->count, 2);
}

TEST(VqGPalette, BothTablesAndIndexesOutside) {
    // An index outside 0 to 15 falls back to the colour of entry 0 in the table asked for: 16
    // gives white in the host's table, 99 gives black in the other one.
    const struct {
        int32_t index;
        bool host;
        uint32_t colour;
    } cases[] = {
        {0, true, 0xFFFFFF},   {2, true, 0x241CED},   {15, true, 0xE7BFC8}, {-1, true, 0xFFFFFF},
        {16, true, 0xFFFFFF},  {0, false, 0x000000},  {9, false, 0xFF0000}, {15, false, 0xFFFFFF},
        {-1, false, 0x000000}, {99, false, 0x000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(waveformPaletteColour(c.index, c.host), c.colour) << c.index << " " << c.host;
}

TEST(VqGPens, SelectionKeepsACopyOfTheCurrentPen) {
    RulerRecorder r;
    VqG_CPen red, other;
    VqG_SetPen(&red, VQG_PS_DASH, 2, 0x0000FF);
    std::memset(&other, 0, sizeof other);
    // A pen structure whose kind is not a pen's. It shows that becoming the current pen and being
    // recorded are separate steps.
    other.base.kind = VQG_TEXT_OUT;
    EXPECT_EQ(VqG_SelectPen(&r.rec, &red).base.kind, 0);     // none before
    const VqG_CPen current = VqG_SelectPen(&r.rec, nullptr); // a null pen changes nothing
    EXPECT_EQ(current.base.kind, VQG_PEN);
    EXPECT_EQ(current.style, VQG_PS_DASH);
    EXPECT_EQ(current.width, 2);
    EXPECT_EQ(current.red, 0xFF);
    EXPECT_EQ(VqG_SelectPen(&r.rec, &other).style, VQG_PS_DASH); // current, but not recorded
    EXPECT_EQ(r.rec.count, 1);
    VqG_SetPen(&red, VQG_PS_SOLID, 9, 0); // the record is a copy
    const auto* copy = reinterpret_cast<const VqG_CPen*>(r.rec.objects[0]->attached);
    EXPECT_EQ(copy->style, VQG_PS_DASH);
    EXPECT_EQ(copy->width, 2);
    EXPECT_EQ(copy->red, 0xFF);
    // Returns the pen that was current until now. Its text kind proves that the unrecorded
    // selection above did take effect.
    EXPECT_EQ(VqG_SelectPen(&r.rec, &current).base.kind, VQG_TEXT_OUT);
    EXPECT_EQ(r.rec.count, 2); // the copy selected again is recorded again
}

// A drawing call selects a pen on its stack and returns; the ruler drawn after
// it restores that pen's values, not whatever the stack holds by then.
TEST(VqGPens, RulerRestoresThePenOfACallThatHasReturned) {
    RulerRecorder r;
    auto gone = std::make_unique<VqG_CPen>();
    VqG_SetPen(gone.get(), VQG_PS_DOT, 3, 0x123456);
    VqG_SelectPen(&r.rec, gone.get());
    // Overwrites the pen before freeing it, so a recorder that had kept the pointer and not the
    // values could not restore the right pen by luck.
    std::memset(gone.get(), 0xEE, sizeof *gone);
    gone.reset();
    auto context = rulerContext(1000, 2);
    VqG_ModuleScale().set(0, 100, 0, 1000);
    drawTimeRuler(context.get(), &r.rec, PluginRect{0, 0, 1000, 60}, 0, 100);
    // At least the dotted pen, the ruler's own pen and the restored one. The restoring selection
    // must be the last object, so that whatever is drawn next uses the caller's pen.
    ASSERT_GE(r.rec.count, 3);
    const VqG_Object* last = r.rec.objects[r.rec.count - 1];
    ASSERT_EQ(last->kind, VQG_SELECT_PEN);
    const auto* pen = reinterpret_cast<const VqG_CPen*>(last->attached);
    EXPECT_EQ(pen->style, VQG_PS_DOT);
    EXPECT_EQ(pen->width, 3);
    EXPECT_EQ(pen->red, 0x56);
    EXPECT_EQ(pen->green, 0x34);
    EXPECT_EQ(pen->blue, 0x12);
    EXPECT_EQ(VqG_SelectPen(&r.rec, nullptr).style, VQG_PS_DOT);
}

TEST(VqGModuleScale, ModeFollowsTheLastScaleAndAnEmptySpanKeepsTheFactor) {
    VqG_XScale& s = VqG_ModuleScale();
    s.set(0, 100, 0, 200);
    EXPECT_TRUE(s.hostPainterMode());
    s.set(40, 40, 7, 200); // keeps 2 pixels a sample, takes the new origin
    EXPECT_DOUBLE_EQ(s.factor(), 2.0);
    // One sample past the new origin: 7 + (41 - 40) * 2 = 9.
    EXPECT_EQ(s.sampleToX(41), 9);
    // 10 / 3 is 3.33 pixels a sample, rounded down to the power of two 2. Below one pixel a sample
    // it is the samples per pixel that round down, 100 to 64, so 1000 samples take about 15.6
    // pixels and not the 10 asked for.
    EXPECT_EQ(s.setPow2(0, 3, 0, 10), 2); // 10 pixels for 3 samples
    EXPECT_FALSE(s.hostPainterMode());
    s.setPow2(0, 1000, 0, 10); // 10 pixels for 1000 samples: 64 a pixel
    EXPECT_DOUBLE_EQ(s.factor(), 1.0 / 64);
    s.setPow2(5, 5, 3, 10);
    EXPECT_EQ(s.factor(), 0.0);
    // With a factor of 0 the result is 0 and not the origin 3.
    EXPECT_EQ(s.sampleToX(1000), 0);
}

TEST(SampleCursorLabel, ColourOfTheBoundContext) {
    auto context = rulerContext(1000, 11);
    context->captureEnd = 10;
    paSampleCursor cursor;
    // Before setRange binds a context there is no colour to read, and the index is 0.
    EXPECT_EQ(cursor.labelColour(), 0);
    cursor.setRange(context.get(), 0, 10);
    EXPECT_EQ(cursor.labelColour(), 11);
}

} // namespace
