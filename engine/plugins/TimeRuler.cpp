/*
 * Turns a sample range into a strip of recorded ruler graphics and formats the times printed on
 * it. drawTimeRuler reads the module scale set beforehand, selects a pen, derives a tick step from
 * span and width, then walks the ticks from left to right, collecting their lines and recording
 * labels as it goes. The collected lines go out together at the end, after which the previous pen
 * is selected again. formatRulerTime builds its text through two bounded append helpers that share
 * a write position.
 */
#include "engine/plugins/TimeRuler.h"

#include "engine/plugins/VqG_Draw.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Sixteen characters: the fourteen of a formatted time plus a space on either side, so the
// measured width includes a gap between neighbouring labels.
const char kRulerSample[] = " 00:00:00:00.00 ";

int floorLog2(uint64_t v) {
    // __builtin_clzll is undefined for 0, hence the separate case; 100 gives 6.
    return v ? 63 - __builtin_clzll(v) : 0;
}

// Floor division and its remainder for positions left of sample 0 too.
int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero, so one is taken off when the signs differ and something
    // remains: -1 / 320 gives -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void appendField(char* text, size_t size, size_t& used, int64_t value) {
    // "%2.0d:" prints a zero field as blanks; a field is only printed above zero.
    const int n = std::snprintf(text + used, size - used, "%2.0d:", int(value));
    // snprintf returns the length it wanted, not what fitted, so used is clamped to the
    // terminator's place and size - used stays at least 1.
    if (n > 0)
        used += size_t(n) < size - used ? size_t(n) : size - used - 1;
}

void appendText(char* text, size_t size, size_t& used, const char* piece) {
    const size_t n = std::strlen(piece);
    const size_t room = size - used - 1;
    const size_t copied = n < room ? n : room;
    std::memcpy(text + used, piece, copied);
    used += copied;
    text[used] = 0;
}

} // namespace

double formatRulerTime(double seconds, char* text, size_t size) {
    if (!text || size == 0)
        return -1;
    text[0] = 0;
    // The negated test refuses NaN too.
    if (!(seconds >= 0) || seconds >= 360000.0)
        return -1;
    // Whole ten-thousandths first, so that 0.3 s reads 30.00 and not 29.99;
    // the epsilon only absorbs the binary error of the product.
    const int64_t ticks = int64_t(std::floor(seconds * 10000.0 + 1e-6));
    int64_t whole = ticks / 10000;
    const int64_t fraction = ticks % 10000;
    size_t used = 0;
    // 3725.5 s makes whole 3725: 1 hour leaves 125, 2 minutes leave 5, and the text reads " 1: 2:
    // 5:50.00".
    const int64_t hours = whole / 3600;
    if (hours > 0) {
        appendField(text, size, used, hours);
        whole -= hours * 3600;
    } else {
        appendText(text, size, used, "00:");
    }
    const int64_t minutes = whole / 60;
    if (minutes > 0) {
        appendField(text, size, used, minutes);
        whole -= minutes * 60;
    } else {
        appendText(text, size, used, "00:");
    }
    if (whole > 0)
        appendField(text, size, used, whole);
    else
        appendText(text, size, used, "00:");
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d%d.%d%d", int(fraction / 1000), int(fraction / 100 % 10),
                  int(fraction / 10 % 10), int(fraction % 10));
    appendText(text, size, used, digits);
    return seconds;
}

void drawTimeRuler(const DecodeDataSetting* context, VqG_Recorder* rec, const PluginRect& rect, int64_t from,
                   int64_t to) {
    const VqG_XScale& scale = VqG_ModuleScale();
    const int64_t width = int64_t(rect.right) - rect.left;
    if (!context || !rec || to <= from || width <= 0 || !(scale.factor() > 0))
        return;

    const uint32_t colour = waveformPaletteColour(context->colourIndex, scale.hostPainterMode());
    VqG_CPen pen;
    VqG_SetPen(&pen, VQG_PS_SOLID, 1, colour);
    const VqG_CPen previousPen = VqG_SelectPen(rec, &pen);
    VqG_RecordTextColor(rec, colour);

    const int32_t labelWidth = VqG_TextWidth(rec, kRulerSample, int32_t(sizeof kRulerSample - 1));
    const int32_t labelHeight = rec->fontHeight;
    const int32_t y0 = rect.bottom - labelHeight;
    const int32_t yMinor = (rect.top + y0) / 2;

    // Tick step: one sample when zoomed in far enough, else five powers of two.
    const uint64_t span = uint64_t(to - from);
    // At most one of p and q is above zero. 1000 pixels for 100000 samples give q = 6 and a step
    // of 5 * 64 = 320 samples, which is 5 pixels at setPow2's scale of 1/64.
    const int p = uint64_t(width) >= span ? floorLog2(uint64_t(width) / span) : 0;
    const int q = uint64_t(width) < span ? floorLog2(span / uint64_t(width)) : 0;
    int64_t step = 1;
    // From 8 pixels a sample (p of 3 or more) the step stays one sample. Capping q at 58 keeps the
    // shifted 5 within int64.
    if (!(std::ldexp(1.0, p - q) > 4.0))
        step = (int64_t(5) << (q < 58 ? q : 58)) >> p;
    if (step < 1)
        step = 1;
    const double tickPixels = scale.factor() * double(step) * 5.0;
    // Major ticks from one label to the next: a 90 pixel label over 25 pixels a major tick gives 3
    // + 1 = 4, so labels sit 100 pixels apart.
    const int64_t spacing = int64_t(double(labelWidth) / tickPixels) + 1;
    const double rate = double(context->sampleRate);

    // phase counts ticks modulo five, 0 or 5 marking a major one, and must match the first
    // multiple of step at or after from. With from 1700 and step 320 that is 1920, tick 6;
    // floorDiv(1699, 320) = 5 gives phase 1, a minor tick.
    int64_t phase = from == 0 ? 0 : (floorDiv(from - 1, step) % 5 + 5) % 5 + 1;
    int64_t a = from;
    const int64_t rest = a - floorDiv(a, step) * step;
    if (rest != 0)
        a += step - rest;

    std::vector<VqG_PointXY> ticks;
    // Two points a tick, at most 16800, stay below the 32768 points and 16384 lines that
    // VqG_AddPolyPolyline keeps.
    ticks.reserve(2 * kTimeRulerMaxTicks);
    int32_t lastLabelEnd = INT32_MIN;
    for (int32_t n = 0; n < kTimeRulerMaxTicks; ++n, a += step) {
        const int32_t x = scale.sampleToX(a);
        if (x >= rect.right)
            break;
        if (phase % 5 != 0) {
            ticks.push_back({x, yMinor});
            ticks.push_back({x, y0});
        } else {
            ticks.push_back({x, rect.top});
            ticks.push_back({x, y0});
            const int64_t every = step * spacing * 5;
            // Multiples of every count from sample 0, so at an unchanged zoom labels keep their
            // positions when from moves.
            if (rate > 0 && a % every == 0 && x - labelWidth / 2 >= lastLabelEnd &&
                x + labelWidth / 2 <= rect.right) {
                char text[24];
                // A position before sample 0 has a negative time, so it gets a tick but no label.
                if (formatRulerTime(double(a) / rate, text, sizeof text) >= 0) {
                    VqG_RecordTextOut(rec, x - labelWidth / 2, rect.bottom - labelHeight, text,
                                      int32_t(std::strlen(text)));
                    const VqG_PointXY marker[] = {{x, y0},         {x - 1, y0},     {x - 1, y0 - 1},
                                                  {x + 1, y0 - 1}, {x + 1, y0 + 1}, {x - 1, y0 + 1}};
                    VqG_AddPolyline(rec, marker, 6);
                    lastLabelEnd = x + labelWidth / 2;
                }
            }
        }
        phase = phase % 5 + 1;
    }
    if (!ticks.empty()) {
        const std::vector<int32_t> counts(ticks.size() / 2, 2);
        VqG_AddPolyPolyline(rec, ticks.data(), counts.data(), int32_t(counts.size()));
    }
    VqG_SelectPen(rec, &previousPen);
}
