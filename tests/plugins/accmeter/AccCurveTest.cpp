// The acceleration curve: the curve data file byte for byte (a three-axis
// read, a model with high registers only, a full-scale switch), the time
// labels, and the curve recorded as drawing primitives (samples left of x 0,
// a stop past the view, a low rectangle, one axis, the left margin, a full
// scale of 0, the refresh flag).
#include "engine/plugins/PluginInterface.h"
#include "plugins/accmeter/AccCurve.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A curve needs the plot bit and at least one axis bit; with either missing, nothing is drawn and
// no file is made.
constexpr uint32_t kCurvePlot = accmeter::kModePlot,
                   kCurveXYZ = accmeter::kModeCurveX | accmeter::kModeCurveY | accmeter::kModeCurveZ;
// The chip's row in the chip table, placed from bit 12 of the mode word: 5 is LIS3DH, 1 AIS328DQ
// and 10 LIS302DL. The range index goes in from bit 8, and left at 0 it selects 2 g for these
// three.
constexpr uint32_t kCurveLis3dh = 5u << 12, kCurveAis328 = 1u << 12, kCurveLis302 = 10u << 12;

// Decoded items: a command (R/W, M/S, Address) at `at`, its SDO bytes 10 samples apart.
struct CurveTx {
    // The command's position, not the sample's: the first SDO byte lies 10 later, so a one-byte
    // read at 100 gives a sample at 110.
    int64_t at;
    bool read, multi;
    int address;
    std::vector<uint8_t> sdo;
};

// An item is two entries at the same position, first its kind and then its value, so the position
// and code arrays stay in step.
void curveItem(CGSensorDecoder& d, int64_t at, uint32_t kind, uint32_t value) {
    d.addItem(at, kind);
    d.addItem(at, value);
}

void curveItems(CGSensorDecoder& d, const std::vector<CurveTx>& txs) {
    // The tests fill one decoder several times; without the reset the items of the case before
    // would still be there.
    d.resetArrays();
    curveItem(d, 0, kGsEnd, 0);
    int64_t end = 0;
    for (const CurveTx& t : txs) {
        // The command's values go in the high byte of the word, while the SDO bytes below go in
        // the low one.
        curveItem(d, t.at, kGsRW, uint32_t(t.read) << 8);
        curveItem(d, t.at + 1, kGsMS, uint32_t(t.multi) << 8);
        curveItem(d, t.at + 2, kGsAddress, uint32_t(t.address) << 8);
        // The 0xAA in the high byte appears in no expected result, so code that takes the wrong
        // half of the word fails the comparison.
        for (size_t i = 0; i < t.sdo.size(); ++i)
            curveItem(d, t.at + 10 + 10 * int64_t(i), kGsData, 0xAA00u | t.sdo[i]);
        // The end comes 20 samples after the last byte: a six-byte read at 100 has its bytes at
        // 110 to 160 and ends at 180.
        end = t.at + 20 + 10 * int64_t(t.sdo.size());
        curveItem(d, end, kGsEnd, 0);
    }
    // The closing entry is a single one, not a pair, and goes into both arrays. They are finished
    // before the tests take their views.
    d.positions.append(end + 100);
    d.codes.append(kGsEnd);
    d.codes.finish();
    d.positions.finish();
}

// The file's expected bytes: position, axis, raw and full scale, 4 bytes unused (0).
std::string curveRecord(int64_t position, int axis, int raw, int fullScale) {
    // Built byte by byte, low byte first, so the expectation does not lean on the layout of any
    // struct. The last 4 of the 24 bytes keep the zeros they start with.
    std::string r(24, '\0');
    for (int i = 0; i < 8; ++i)
        r[size_t(i)] = char(uint64_t(position) >> (8 * i));
    // A negative raw value is sign-extended to 32 bits: -0x4000 is stored as 00 C0 FF FF.
    const uint32_t words[3] = {uint32_t(axis), uint32_t(raw), uint32_t(fullScale)};
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 4; ++i)
            r[size_t(8 + 4 * w + i)] = char(words[w] >> (8 * i));
    return r;
}

std::string curveFileBytes(const CGSensorDecoder& d) {
    QFile f(QString::fromStdString(d.curveFilePath()));
    // The marker keeps a missing file apart from an empty one, which is what the case without
    // output registers expects.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<no file>");
}

// A recorded drawing as lines of text.
std::vector<std::string> curvePrimitives(const VqG_Recorder& rec) {
    // The lines keep the order of recording, so a pen stands before what is drawn with it and a
    // test can check the first primitive by index.
    std::vector<std::string> out;
    char line[256];
    for (int i = 0; i < rec.count; ++i) {
        const VqG_Object* o = rec.objects[i];
        switch (o->kind) {
        case VQG_SELECT_PEN: {
            const auto* p = reinterpret_cast<const VqG_CPen*>(o->attached);
            // The colour prints as blue, green, red: "00FFFF" is yellow, not cyan.
            snprintf(line, sizeof line, "pen %02X%02X%02X %d", p->blue, p->green, p->red, p->width);
            break;
        }
        case VQG_DRAW_LINE: {
            const auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            snprintf(line, sizeof line, "line %d,%d %d,%d", l->x1, l->y1, l->x2, l->y2);
            break;
        }
        case VQG_TEXT_OUT: {
            const auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            // The length limits the print, so the recorded text need not end in a zero.
            snprintf(line, sizeof line, "text %d,%d %.*s", t->x, t->y, t->length, t->text);
            break;
        }
        case VQG_POLYLINE: {
            const auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            // A polyline may have hundreds of points, more than the fixed line buffer holds, so it
            // grows in a string and skips the common push below.
            std::string pts = "poly";
            for (int k = 0; k < p->count; ++k)
                pts += " " + std::to_string(p->points[k].x) + "," + std::to_string(p->points[k].y);
            out.push_back(pts);
            continue;
        }
        default:
            // A kind without a case of its own still leaves a line, so a test that expects an
            // empty drawing notices it.
            snprintf(line, sizeof line, "kind %d", o->kind);
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> curveMatching(const std::vector<std::string>& all, const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& s : all)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

// One decoder, context and recorder per test. A test fills the decoder with curveItems, then calls
// draw, which collects the samples into the decoder's file when the refresh flag is set and
// returns the recorded primitives as text.
class AccCurve : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        accmeter::writeDefaults(&ctx);
        // At 10 MHz, 10000 samples are 1 ms, which the expected time labels build on.
        ctx.sampleRate = 10000000;
        ASSERT_TRUE(VqG_RecorderInit(&rec));
        // The flag is shared by the whole process, and TheFileIsCollectedAgainOnlyWhenAsked leaves
        // it false. Without this line a later test would find its samples never collected.
        accmeter::curveRefresh() = true;
    }
    void TearDown() override { VqG_RecorderRelease(&rec); }
    // Draws the decoder's items over [first, last] into `rect`.
    std::vector<std::string> draw(uint32_t mode, PluginRect rect, int64_t first, int64_t last) {
        ctx.settingWords[accmeter::kWordMode] = int32_t(mode);
        // The recorder is reused, so a second draw in one test must not return the primitives of
        // the first.
        VqG_RecorderClear(&rec);
        VqG_XScale scale;
        // The view maps onto the width of the rectangle: 0 to 30000 over x 100 to 400 is 100
        // samples a pixel, so position 1000 falls on x 110.
        scale.set(first, last, rect.left, rect.right - rect.left);
        // Drawing nothing counts as success too: the test without an axis passes through here and
        // gets an empty list.
        EXPECT_TRUE(accmeter::drawCurve(&decoder, &ctx, decoder.codes.view(), decoder.positions.view(),
                                        decoder.itemCount(), &rec, rect, first, last, scale, 1920));
        return curvePrimitives(rec);
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    CGSensorDecoder decoder;
    VqG_Recorder rec;
};

} // namespace

TEST_F(AccCurve, CurveFileRecords) {
    struct Case {
        const char* name;
        uint32_t mode;
        std::vector<CurveTx> txs;
        std::string bytes;
    };
    // In the first case the bytes from 0x28 on arrive at 110 to 160. X is complete with its high
    // byte at 120: 0x40 over 0x10 gives 0x4010. Y's 0xC000 reads as -0x4000. In the fourth case
    // the sample at 110 keeps 2 g, as the switch to 8 g counts from the write on.
    const Case cases[] = {
        {"LIS3DH: a read of OUTX_L to OUTZ_H gives X, Y, Z at the high bytes",
         kCurveLis3dh,
         {{100, true, true, 0x28, {0x10, 0x40, 0x00, 0xC0, 0xFF, 0x7F}}},
         curveRecord(120, 0, 0x4010, 2) + curveRecord(140, 1, -0x4000, 2) + curveRecord(160, 2, 0x7FFF, 2)},
        {"LIS302DL: OUT_X alone, raw = byte x 256",
         kCurveLis302,
         {{100, true, false, 0x29, {0x81}}},
         curveRecord(110, 0, int16_t(0x8100), 2)},
        {"a high byte pairs with the axis's last low byte, across transactions",
         kCurveLis3dh,
         {{100, true, false, 0x28, {0x05}},
          {200, true, false, 0x29, {0x01}},
          {300, true, false, 0x29, {0x02}}},
         curveRecord(210, 0, 0x0105, 2) + curveRecord(310, 0, 0x0205, 2)},
        {"AIS328DQ: 0x30 written to 0x23 switches to the fourth entry, 8 g",
         kCurveAis328,
         {{100, true, false, 0x29, {0x40}},
          {200, false, false, 0x23, {0x30}},
          {300, true, false, 0x2B, {0x40}}},
         curveRecord(110, 0, 0x4000, 2) + curveRecord(310, 1, 0x4000, 8)},
        {"no output register, no sample", kCurveLis3dh, {{100, true, true, 0x20, {1, 2, 3}}}, ""},
    };
    for (const Case& c : cases) {
        curveItems(decoder, c.txs);
        ctx.settingWords[accmeter::kWordMode] = int32_t(c.mode | kCurvePlot | kCurveXYZ);
        ASSERT_TRUE(decoder.collectCurveData(&ctx, decoder.codes.view(), decoder.positions.view(),
                                             decoder.itemCount()))
            << c.name;
        EXPECT_EQ(curveFileBytes(decoder), c.bytes) << c.name;
    }
    const std::string path = decoder.curveFilePath();
    EXPECT_NE(path.find("AccMeter"), std::string::npos) << path;
    // Nothing to collect and not live: the file stays as it was.
    EXPECT_FALSE(decoder.collectCurveData(&ctx, decoder.codes.view(), decoder.positions.view(), 0));
    // The second decoder lives beside the first, so their files must have different paths. It is
    // held by pointer so that its end can be timed.
    auto other = std::make_unique<CGSensorDecoder>();
    curveItems(*other, cases[0].txs);
    ASSERT_TRUE(
        other->collectCurveData(&ctx, other->codes.view(), other->positions.view(), other->itemCount()));
    // A copy, as the path is needed after the decoder is gone.
    const std::string gone = other->curveFilePath();
    EXPECT_NE(gone, path);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(gone)));
    other.reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(gone))); // removed with its decoder
}

// A suite name of its own, since GoogleTest does not let TEST share one with the TEST_F tests of
// AccCurve.
TEST(AccCurveTime, Labels) {
    struct Case {
        int64_t difference, rate;
        const char* text;
    };
    // 1 ms is shown in ms but 2 ms as 0.002s, and 0.5 us drops to 0us. The unit of a zero follows
    // the rate: us at 10 MHz, ms at 1 kHz. A rate of 0 gives an empty text.
    const Case cases[] = {
        {0, 10000000, "0us "},
        {10000, 10000000, "1ms "},
        {20000, 10000000, "0.002s "},
        {5, 10000000, "0us "},
        {15000, 10000000, "0.0015s "},
        {-30000, 10000000, "-3ms "},
        {0, 1000, "0ms "},
        {20000000000000, 10000000, "2e+06s "},
        {5000, 1000, "5s "},
        {10, 0, ""},
    };
    for (const Case& c : cases) {
        char text[64];
        accmeter::formatCurveTime(c.difference, c.rate, text, int(sizeof text));
        EXPECT_STREQ(text, c.text) << c.difference << " at " << c.rate;
    }
}

TEST_F(AccCurve, PlotWithoutAnAxisDrawsNothingAndMakesNoFile) {
    curveItems(decoder, {{100, true, true, 0x28, {0, 0x40}}});
    // First the plot bit without an axis, then the three axes without the plot bit.
    EXPECT_TRUE(draw(kCurveLis3dh | kCurvePlot, {0, 0, 300, 120}, 0, 300).empty());
    EXPECT_TRUE(draw(kCurveLis3dh | kCurveXYZ, {0, 0, 300, 120}, 0, 300).empty());
    EXPECT_TRUE(decoder.curveFilePath().empty());
}

TEST_F(AccCurve, SamplesGridScaleAndLegend) {
    // X at 1000 (+1 g), Y at 11000 (-1 g), Z at 21000 (0.5 g); the trigger at 1000.
    curveItems(decoder, {{990, true, false, 0x29, {0x40}},
                         {10990, true, false, 0x2B, {0xC0}},
                         {20990, true, false, 0x2D, {0x20}},
                         {40990, true, false, 0x29, {0x40}}});
    // The trigger sits on the X sample, so the label under x 110 reads 0us.
    ctx.triggerTime = 1000;
    const std::vector<std::string> all =
        draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {100, 0, 400, 120}, 0, 30000);
    // Grid: 11 lines 10 apart (plot height 100).
    const std::vector<std::string> lines = curveMatching(all, "line");
    // The grid is drawn first, so the first 11 entries are its lines; the ticks also begin with
    // "line".
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], "line 100,0 400,0");
    EXPECT_EQ(lines[10], "line 100,100 400,100");
    EXPECT_EQ(all[0], "pen 006000 1");
    // The curves: y = (1 - raw / 32768) x 50 + 2; the sample past the view ends the reading.
    const std::vector<std::string> polys = curveMatching(all, "poly");
    // X is 0x4000, half of full scale: (1 - 0.5) x 50 + 2 = 27. Z is 0x2000, which gives 39.5 and
    // is cut to 39. The last X sample, at 41000, adds no point.
    EXPECT_EQ(polys, (std::vector<std::string>{"poly 110,27", "poly 210,77", "poly 310,39"}));
    // Time labels under ticks, relative to the trigger (8-pixel glyphs, 18 high).
    const std::vector<std::string> texts = curveMatching(all, "text");
    ASSERT_GE(texts.size(), 3u);
    // A label is centred on its tick: "0us " is 4 glyphs or 32 pixels wide, so it starts 16 left
    // of x 110. "0.002s " has 7 glyphs and starts 28 left of x 310.
    EXPECT_EQ(texts[0], "text 94,103 0us ");
    EXPECT_EQ(texts[1], "text 194,103 1ms ");
    EXPECT_EQ(texts[2], "text 282,103 0.002s ");
    EXPECT_NE(std::find(all.begin(), all.end(), "line 110,103 110,96"), all.end());
    // Legend and scale: X, Y, Z in their pens, the g values from +2 down to -2.
    for (const char* t :
         {"text 182,2 X", "text 182,20 Y", "text 182,38 Z", "text 360,-3 2.00", "text 352,97 -2.00"})
        EXPECT_NE(std::find(all.begin(), all.end(), t), all.end()) << t;
    EXPECT_NE(std::find(all.begin(), all.end(), "pen 00FFFF 2"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "pen FFFF00 2"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "pen 00FF00 2"), all.end());
}

TEST_F(AccCurve, ViewEdgesLowRectangleOneAxisAndNoScale) {
    curveItems(decoder, {{90, true, false, 0x29, {0x40}},
                         {190, true, false, 0x2B, {0x40}},
                         {290, true, false, 0x2D, {0x40}},
                         {390, true, false, 0x29, {0x00}}});
    // From 150: the X sample at 100 lies left of x 0 and is skipped.
    std::vector<std::string> all = draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {0, 0, 300, 120}, 150, 450);
    // The polylines come in axis order, not by time: X's sample at 400 is listed before Y's at
    // 200. Its raw value of 0 lies on the middle line, y 52.
    EXPECT_EQ(curveMatching(all, "poly"),
              (std::vector<std::string>{"poly 250,52", "poly 50,27", "poly 150,27"}));

    // Only X checked: one polyline; the legend still names the three axes.
    all = draw(kCurveLis3dh | kCurvePlot | accmeter::kModeCurveX, {0, 0, 300, 120}, 0, 300);
    EXPECT_EQ(curveMatching(all, "poly"), std::vector<std::string>{"poly 100,27"});
    // The legend stands 82 pixels right of the rectangle's left edge, as "text 182,2" did for a
    // left edge of 100.
    for (const char* t : {"text 82,2 X", "text 82,20 Y", "text 82,38 Z"})
        EXPECT_NE(std::find(all.begin(), all.end(), t), all.end()) << t;

    // 21 pixels high: grid and curve, no scale and no legend.
    all = draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {0, 0, 300, 21}, 0, 300);
    EXPECT_FALSE(curveMatching(all, "poly").empty());
    // Time labels may remain here. One such as "0.002s" would match ".00" as well, so the view has
    // to stay far shorter than 2 ms.
    for (const std::string& t : curveMatching(all, "text"))
        EXPECT_TRUE(t.find(" X") == std::string::npos && t.find(".00") == std::string::npos) << t;
    // The white one-pixel pen stands for the g scale; the full-scale-of-0 test expects it where
    // the scale is drawn.
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string("pen FFFFFF 1")), 0);
}

TEST_F(AccCurve, PointListsHoldTheLeftMarginAndTheVisibleColumns) {
    // 400 samples one a pixel from x 0; the row starts at x 380 and is 20 wide.
    std::vector<CurveTx> txs;
    // The -10 puts sample i at position 100 x i, which this view maps to x = i. The mask keeps the
    // high byte at 0x3F or below, so no value turns negative.
    for (int i = 0; i < 400; ++i)
        txs.push_back({int64_t(i) * 100 - 10, true, false, 0x29, {uint8_t(i & 0x3F)}});
    curveItems(decoder, txs);
    const std::vector<std::string> all =
        draw(kCurveLis3dh | kCurvePlot | accmeter::kModeCurveX, {380, 0, 400, 120}, 38000, 40000);
    const std::vector<std::string> polys = curveMatching(all, "poly");
    ASSERT_EQ(polys.size(), 1u);
    // The visible columns up to the right edge are all there.
    EXPECT_NE(polys[0].find(" 399,"), std::string::npos);
    EXPECT_NE(polys[0].find(" 0,"), std::string::npos);
}

TEST_F(AccCurve, AFullScaleOfZeroDrawsGridAndScaleOnly) {
    // AIS328DQ's third range entry is unused (0 g).
    curveItems(decoder, {{100, true, false, 0x29, {0x40}}});
    // The 2 from bit 8 on is the range index, whose entry is 0 g for this chip.
    const std::vector<std::string> all =
        draw(kCurveAis328 | 2u << 8 | kCurvePlot | kCurveXYZ, {0, 0, 300, 120}, 0, 300);
    EXPECT_TRUE(curveMatching(all, "poly").empty());
    EXPECT_GE(curveMatching(all, "line").size(), 11u);
    EXPECT_NE(std::find(all.begin(), all.end(), "pen FFFFFF 1"), all.end());
}

TEST_F(AccCurve, TheFileIsCollectedAgainOnlyWhenAsked) {
    curveItems(decoder, {{100, true, false, 0x29, {0x40}}});
    draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {0, 0, 300, 120}, 0, 300);
    const std::string first = curveFileBytes(decoder);
    // A precondition for the rest: if the first draw had collected nothing, the unchanged file
    // below would prove nothing.
    ASSERT_EQ(first, curveRecord(110, 0, 0x4000, 2));
    accmeter::curveRefresh() = false; // an Analysis wrote its report
    curveItems(decoder, {{100, true, false, 0x29, {0x20}}});
    draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {0, 0, 300, 120}, 0, 300);
    // The items now hold 0x20, yet the file still shows 0x4000: with the flag off, a draw uses the
    // samples collected before.
    EXPECT_EQ(curveFileBytes(decoder), first);
    accmeter::curveRefresh() = true; // after the settings dialog
    draw(kCurveLis3dh | kCurvePlot | kCurveXYZ, {0, 0, 300, 120}, 0, 300);
    EXPECT_EQ(curveFileBytes(decoder), curveRecord(110, 0, 0x2000, 2));

    // An Analysis that writes its report clears the flag.
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ACCCURVE");
    decoder.buildReport(&ctx, decoder.itemCount());
    // The report pieces belong to the shared fake host and would otherwise be left for the next
    // test.
    fakehost::reportPieces().clear();
    EXPECT_FALSE(accmeter::curveRefresh());
}
