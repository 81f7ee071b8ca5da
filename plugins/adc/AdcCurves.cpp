// The value curve of the ADC entries in the decode row: value over time with
// a grid, a value scale at the right edge and time labels, recorded as
// drawing primitives. Four curve classes: unsigned or two's complement
// values, joined by ramps or drawn as steps.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/adc/AdcCurves.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace adc {

namespace {

// The shift is done in 64 bits, so a width of 32 gives 4294967295 without overflow; 12 gives 4095.
int64_t adcFullTop(int width) {
    return (int64_t(1) << width) - 1;
}

// A line of the bounds file: optional blanks, an optional sign, digits.
int64_t adcBoundValue(const char* p, const char* end) {
    // Parsing stops at the first character that is no digit, so "-12x" gives -12 and a text
    // without digits gives 0.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t v = 0;
    // Once v has reached 2^40 further digits are passed over, which keeps a long string of them
    // from overflowing 64 bits.
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        v = v < (int64_t(1) << 40) ? v * 10 + (*p - '0') : v;
    return negative ? -v : v;
}

// The time of `t` samples in the unit the rate calls for.
double adcSecondsValue(int64_t t, int64_t rate, const char** unit) {
    // The rate alone picks the unit, so the labels of one capture share it: 50 samples at 20000000
    // per second are 2.5 us. A rate of exactly 10000000 still gives ms.
    if (rate > 10000000) {
        *unit = "us";
        return double(t) * 1000000.0 / double(rate);
    }
    if (rate > 10000) {
        *unit = "ms";
        return double(t) * 1000.0 / double(rate);
    }
    *unit = "s";
    return rate > 0 ? double(t) / double(rate) : 0.0;
}

// Characters formatSeconds writes at least: the blanks, the sign, the whole
// digits, four decimals and the unit.
int32_t adcSecondsLength(int64_t t, int64_t rate) {
    const char* unit = "s";
    const double v = adcSecondsValue(t, rate, &unit);
    double a = v < 0 ? -v : v;
    // Counts the whole digits by dividing by ten. 123.4 in ms gives 2 + 0 + 3 + 5 + 2 = 12, the
    // length of " 123.4000ms ". Rounding can add a digit, as 9.99999 prints as 10.0000, so the sum
    // is a lower limit.
    int32_t digits = 1;
    while (a >= 10 && digits < 30) {
        a /= 10;
        ++digits;
    }
    return 2 + (v < 0 ? 1 : 0) + digits + 5 + int32_t(strlen(unit));
}

// One drawing of the curve. attach has to run first: it fills the settings, pointers and bounds
// that the draw methods read. Context, codes, positions, recorder and scale are borrowed, not
// copied, so they must outlive the object's use. Subclasses choose the bounds in attach, and ramp
// or step and the label style through the flags of curveWith and scaleWith.
class CDrawCurveCls {
public:
    virtual ~CDrawCurveCls() = default;
    virtual void attach(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                        int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t first, int64_t last,
                        const VqG_XScale& scale);
    virtual void drawGrid();
    virtual void drawCurve() = 0;
    virtual void drawScale() = 0;
    // Keeps the first point of each run of equal x; the number kept.
    virtual int compactPoints(int count, VqG_PointXY* points);

protected:
    bool isIdle(uint32_t code) const { return code == m_settings.idleCode(); }
    // The width plays no part here: a signed code must already be extended to 32 bits, so -1 is
    // 0xFFFFFFFF at any width. Unsigned, the same code is 4294967295.
    int64_t valueOf(uint32_t code) const {
        return m_settings.isSigned() ? int64_t(int32_t(code)) : int64_t(code);
    }
    void dataBounds();
    void enteredBounds();
    void fullBounds();
    int32_t yOf(int64_t v, int32_t h) const;
    void curveWith(bool step);
    void timeLabels(bool relative);
    // The scale; `rounded` rounds labels half away from zero, else (f * 10 + 5) / 10.
    void scaleWith(bool rounded, bool plainDecimal);
    void labelText(int64_t value, bool plainDecimal, char* text, int size) const;
    int64_t firstEntry() const;

    const DecodeDataSetting* m_context = nullptr;
    Settings m_settings;
    const uint32_t* m_codes = nullptr;
    const int64_t* m_positions = nullptr;
    int64_t m_count = 0;
    VqG_Recorder* m_rec = nullptr;
    PluginRect m_rect = {};
    int64_t m_first = 0, m_last = 0;
    const VqG_XScale* m_scale = nullptr;
    int32_t m_plotHeight = 0, m_plotTop = 0;
    bool m_scaleVisible = false;
    int64_t m_top = 0, m_bottom = 0;
    int64_t m_rate = 0;
    bool m_symmetric = false;
    VqG_CPen m_gridPen = {}, m_curvePen = {}, m_scalePen = {};
};

void CDrawCurveCls::attach(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                           int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t first,
                           int64_t last, const VqG_XScale& scale) {
    m_context = context;
    m_settings = settingsOf(context);
    m_codes = codes;
    m_positions = positions;
    // Without both lists the count is 0, so the loops over the entries end at once and neither
    // pointer is read.
    m_count = codes && positions ? count : 0;
    m_rec = rec;
    m_rect = rect;
    m_first = first;
    m_last = last;
    m_scale = &scale;
    m_rate = context->sampleRate;
    const int32_t height = rect.bottom - rect.top;
    // The lowest 20 pixels are left to the time labels.
    m_plotHeight = height - 20;
    m_plotTop = rect.top;
    m_scaleVisible = height > 21;
    VqG_SetPen(&m_gridPen, VQG_PS_SOLID, 1, 0x006000u);
    VqG_SetPen(&m_curvePen, VQG_PS_SOLID, 2, vqplugin::backgroundColour(m_settings.curveColour()));
    VqG_SetPen(&m_scalePen, VQG_PS_SOLID, 1, 0xFFFFFFu);
}

void CDrawCurveCls::fullBounds() {
    if (m_settings.isSigned()) {
        const int64_t m = adcFullTop(m_settings.width - 1);
        m_top = m;
        m_bottom = -(m + 1);
        m_symmetric = true;
    } else {
        m_top = adcFullTop(m_settings.width);
        m_bottom = 0;
    }
}

void CDrawCurveCls::dataBounds() {
    // Every entry of the decode, not only the visible ones.
    bool any = false;
    int64_t hi = 0, lo = 0;
    for (int64_t i = 0; i < m_count; ++i) {
        if (isIdle(m_codes[i]))
            continue;
        const int64_t v = valueOf(m_codes[i]);
        // The first value sets both bounds; starting from 0 alone would pull 0 into a range such
        // as 500 to 600. Without a single value both stay 0.
        hi = any && hi > v ? hi : v;
        lo = any && lo < v ? lo : v;
        any = true;
    }
    m_top = hi;
    m_bottom = lo;
    // Signed data that reaches the positive full scale gets the negative one as its lower bound,
    // whatever its lowest value: at 8 bits a highest value of 127 sets -128.
    if (m_settings.isSigned() && any && hi == adcFullTop(m_settings.width - 1)) {
        m_bottom = -(hi + 1);
        m_symmetric = true;
    }
}

void CDrawCurveCls::enteredBounds() {
    const int64_t top = m_context->settingWords[kWordTop];
    const int64_t bottom = m_context->settingWords[kWordBottom];
    // Equal bounds are accepted, as yOf handles a zero span; reversed ones give way to the
    // unsigned full scale.
    if (top >= bottom) {
        m_top = top;
        m_bottom = bottom;
    } else {
        m_top = adcFullTop(m_settings.width);
        m_bottom = 0;
    }
}

int32_t CDrawCurveCls::yOf(int64_t v, int32_t h) const {
    // A zero span puts every value on the middle line.
    if (m_top == m_bottom)
        return h / 2 + m_rect.top + 2;
    // y grows downwards and the top value lands 2 pixels below the rect's top. With bounds 100 and
    // 0, h 200 and the rect at 0, the values 100, 25 and 0 give 2, 152 and 202.
    const double y = double(h) - double(v - m_bottom) * double(h) / double(m_top - m_bottom) + m_rect.top + 2;
    return int32_t(y);
}

void CDrawCurveCls::drawGrid() {
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_gridPen);
    for (int k = 0; k <= 10; ++k) {
        // The spacing is a whole number of pixels: a plot height of 105 gives 10, with the last
        // line at 100. scaleWith divides the same way, so its ticks meet the grid lines.
        const int32_t y = m_plotTop + k * (m_plotHeight / 10);
        VqG_RecordLine(m_rec, m_rect.left, y, m_rect.right, y);
    }
    VqG_SelectPen(m_rec, &previous);
}

int CDrawCurveCls::compactPoints(int count, VqG_PointXY* points) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (kept == 0 || points[i].x != points[kept - 1].x)
            points[kept++] = points[i];
    return kept;
}

// Binary search for the first entry at or after m_first, so the positions must ascend. The result
// is m_count when all entries lie before it.
int64_t CDrawCurveCls::firstEntry() const {
    int64_t lo = 0, hi = m_count;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (m_positions[mid] < m_first)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void CDrawCurveCls::curveWith(bool step) {
    if (m_first == m_last || m_count <= 0)
        return;
    const int32_t height = m_rect.bottom - m_rect.top;
    // A height of 100 leaves 76: 2 pixels are free above, through yOf, 2 below, and 20 go to the
    // time labels. Under 40 pixels the curve takes the label band as well.
    const int32_t h = height - 4 - (height >= 40 ? 20 : 0);
    const int32_t width = m_rect.right > m_rect.left ? m_rect.right - m_rect.left : 0;
    std::unique_ptr<VqG_PointList> points(new VqG_PointList);
    if (!points->init(2 * width))
        return;
    const int64_t e = firstEntry();
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_curvePen);
    bool hasPrevious = false;
    int32_t previousY = 0;
    // Ends the current polyline and starts an empty list, so nothing is joined across a gap. A
    // lone point between two gaps records no line.
    auto flush = [&] {
        if (points->count() > 1)
            VqG_AddPolyline(m_rec, points->points(), points->count());
        points.reset(new VqG_PointList);
        points->init(2 * width);
        hasPrevious = false;
    };
    for (int64_t i = e; i < m_count && m_positions[i] <= m_last; ++i) {
        const uint32_t code = m_codes[i];
        const int64_t v = valueOf(code);
        // A value outside the bounds breaks the line just as an idle entry does; it is not clamped
        // to the edge.
        if (isIdle(code) || v < m_bottom || v > m_top) {
            flush();
            continue;
        }
        const int32_t x = m_scale->sampleToX(m_positions[i]);
        const int32_t y = yOf(v, h);
        // A step runs level to the new x before it goes up or down: points (10, 50) and (20, 30)
        // become (10, 50), (20, 50), (20, 30). After a gap there is no previous level, so the run
        // begins with one point.
        if (step && hasPrevious)
            points->addPoint(x, previousY);
        points->addPoint(x, y);
        hasPrevious = step;
        previousY = y;
    }
    if (points->count() > 1)
        VqG_AddPolyline(m_rec, points->points(), points->count());
    // Step curves count time from the trigger, ramps from sample 0. The curve pen is still
    // selected, so the label ticks are recorded with it.
    timeLabels(step);
    VqG_SelectPen(m_rec, &previous);
}

void CDrawCurveCls::timeLabels(bool relative) {
    if (m_rate <= 0)
        return; // no time without a sample rate
    int32_t lastLeft = 0, lastWidth = 0;
    char text[64];
    // A label is at least as wide as its characters at the narrowest glyph:
    // one whose x lies within half of that of the last one's end overlaps it,
    // whatever its digits, and needs no text.
    int32_t narrowest = 255;
    for (const char* c = " 0123456789.-ums"; *c; ++c)
        narrowest = m_rec->glyphWidths[uint8_t(*c)] < narrowest ? m_rec->glyphWidths[uint8_t(*c)] : narrowest;
    for (int64_t i = firstEntry(); i < m_count && m_positions[i] <= m_last; ++i) {
        const int32_t x = m_scale->sampleToX(m_positions[i]);
        const int64_t t = relative ? m_positions[i] - m_context->triggerTime : m_positions[i];
        // Spares the formatting. With 12 characters, a narrowest glyph of 6 and the last label
        // ending at 100, a label centred on x 130 would begin at 94 or further left and is
        // skipped.
        if (x - adcSecondsLength(t, m_rate) * narrowest / 2 <= lastLeft + lastWidth)
            continue;
        formatSeconds(t, text, sizeof text, m_rate);
        const int32_t length = int32_t(strlen(text));
        const int32_t w = VqG_TextWidth(m_rec, text, length);
        const int32_t half = w / 2;
        if (lastLeft + lastWidth >= x - half)
            continue;
        VqG_RecordLine(m_rec, x, m_rect.bottom - 13, x, m_rect.bottom - 20);
        VqG_RecordTextOut(m_rec, x - half, m_rect.bottom - 13, text, length);
        lastLeft = x - half;
        lastWidth = w;
    }
}

void CDrawCurveCls::labelText(int64_t value, bool plainDecimal, char* text, int size) const {
    const uint32_t radix = m_context->displayRadix;
    // A negative label in decimal reads as itself, not as its 32-bit pattern.
    if (plainDecimal || radix > 3 || (radix == VQ_RADIX_DEC && value < 0))
        snprintf(text, size_t(size), "%lld", (long long)value);
    else
        vqplugin::formatValue(m_context->displayFlags, uint32_t(value), radix, m_settings.width, text, size,
                              nullptr);
}

void CDrawCurveCls::scaleWith(bool rounded, bool plainDecimal) {
    if (!m_scaleVisible)
        return;
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_scalePen);
    const int32_t s = m_plotHeight / 10, q = m_plotHeight / 50, r = m_rect.right;
    const int32_t th = m_rec->fontHeight;
    const int32_t y10 = m_rect.top + 10 * s;
    char text[64];
    auto label = [&](int64_t value, int32_t y) {
        labelText(value, plainDecimal, text, sizeof text);
        const int32_t length = int32_t(strlen(text));
        const int32_t w = VqG_TextWidth(m_rec, text, length);
        VqG_RecordTextOut(m_rec, r - w - 8, y - 5, text, length);
    };
    const int64_t span = m_top - m_bottom;
    // Ten divisions need a span of at least 10 for their labels to differ. A smaller span, or one
    // of INT32_MAX and more such as the full 32 bits, gets labels at its two ends only.
    if (span >= 10 && span < INT32_MAX) {
        int32_t lastY = 0;
        double previousF = 0;
        for (int i = 0; i < 10; ++i) {
            const int32_t y = m_rect.top + i * s;
            const double f = double(m_top) - double(span) / 10 * i;
            int64_t value = rounded ? int64_t(std::llround(f)) : int64_t((f * 10 + 5) / 10);
            // With 2047 and -2048, f is -0.5 on the middle line, and rounding away from zero would
            // label it -1.
            if (rounded && m_symmetric && i == 5)
                value = 0;
            VqG_RecordLine(m_rec, r, y, r - 8, y);
            for (int k = 1; k <= 4; ++k)
                VqG_RecordLine(m_rec, r, y + k * q, r - 4, y + k * q);
            // A label needs more than the font's height between it and the last one, so on a low
            // plot some ticks stay bare.
            if (lastY < y - th || i == 0) {
                if (f != previousF)
                    label(value, y);
                lastY = y;
            }
            previousF = f;
        }
        VqG_RecordLine(m_rec, r, y10, r - 8, y10);
        if (lastY < y10 - th)
            label(m_bottom, y10);
    } else {
        VqG_RecordLine(m_rec, r, m_rect.top, r - 8, m_rect.top);
        label(m_top, m_rect.top);
        VqG_RecordLine(m_rec, r, y10, r - 8, y10);
        label(m_bottom, y10);
    }
    VqG_SelectPen(m_rec, &previous);
}

class CDigitalValueCurve : public CDrawCurveCls {
public:
    void attach(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t first, int64_t last,
                const VqG_XScale& scale) override {
        // The base goes first, as the bounds are worked out from the settings and lists it stores.
        // Bounds from the data win over entered ones, and the full scale is the fallback.
        CDrawCurveCls::attach(context, codes, positions, count, rec, rect, first, last, scale);
        if (m_settings.input & kDataBounds)
            dataBounds();
        else if (m_settings.range & kEnteredBounds)
            enteredBounds();
        else
            fullBounds();
    }
    void drawCurve() override { curveWith(false); }
    void drawScale() override { scaleWith(false, false); }
};

class C2ComplementCurve : public CDigitalValueCurve {
public:
    void drawScale() override { scaleWith(true, true); }
};

class CStepDigitalValueCurve : public CDigitalValueCurve {
public:
    void drawCurve() override { curveWith(true); }
};

class CStep2ComplementCurve : public CStepDigitalValueCurve {
public:
    void attach(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t first, int64_t last,
                const VqG_XScale& scale) override {
        // Calls the root class directly: CDigitalValueCurve's attach would take entered bounds
        // from the settings words, while this curve reads them from the bounds file, again at each
        // attach.
        CDrawCurveCls::attach(context, codes, positions, count, rec, rect, first, last, scale);
        if (m_settings.input & kDataBounds) {
            dataBounds();
        } else if (m_settings.range & kEnteredBounds) {
            const Bounds b = readBoundsFile(boundsFilePath().c_str(), m_settings.width);
            m_top = b.top;
            m_bottom = b.bottom;
        } else {
            fullBounds();
        }
    }
};

} // namespace

std::string boundsFilePath() {
    char wd[264] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd) || !wd[0])
        return std::string();
    wd[sizeof wd - 1] = 0;
    std::string path(wd);
    if (path.back() != '/')
        path += '/';
    return path + "ADC.txt";
}

Bounds readBoundsFile(const char* path, int width) {
    Bounds b;
    FILE* f = path && path[0] ? fopen(path, "rb") : nullptr;
    if (!f) {
        b.top = adcFullTop(width);
        return b;
    }
    char buf[64];
    // Only the first 64 bytes are looked at, so a line feed beyond them is not seen.
    const size_t n = fread(buf, 1, sizeof buf, f);
    fclose(f);
    const char* end = buf + n;
    const char* lf1 = static_cast<const char*>(memchr(buf, '\n', n));
    if (!lf1)
        return b; // no whole line: neither bound is set
    // A line ends at its line feed, a carriage return before it left out.
    auto lineEnd = [](const char* from, const char* lf) { return lf > from && lf[-1] == '\r' ? lf - 1 : lf; };
    const char* first = buf;
    const char* firstEnd = lineEnd(first, lf1);
    if (firstEnd > first) {
        b.top = adcBoundValue(first, firstEnd);
    } else {
        b.top = adcFullTop(width);
        b.bottom = 0;
    }
    const char* lf2 = static_cast<const char*>(memchr(lf1 + 1, '\n', size_t(end - lf1 - 1)));
    const char* last = lf2 ? lf1 + 1 : first;
    const char* lastEnd = lf2 ? lineEnd(last, lf2) : firstEnd;
    if (lastEnd > last) {
        b.bottom = adcBoundValue(last, lastEnd);
    } else {
        // An empty line here resets the top as well, so the full scale comes as a pair.
        b.top = adcFullTop(width);
        b.bottom = 0;
    }
    return b;
}

void formatSeconds(int64_t t, char* text, int size, int64_t rate) {
    const char* unit = "s";
    const double v = adcSecondsValue(t, rate, &unit);
    snprintf(text, size_t(size), " %.4f%s ", v, unit);
}

bool drawCurves(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
                const VqG_XScale& scale) {
    if (!context || !recorder)
        return false;
    const Settings s = settingsOf(context);
    // False is returned only without a context or a recorder; a curve switched off or a width
    // outside 4 to 32 still returns true.
    if (!(s.input & kCurve))
        return true;
    if (s.width < 4 || s.width > 32)
        return true; // a settings error the decode has shown
    // Steps need kRampStepValid set and kRamp clear; without the flag ramps are drawn.
    const bool step = (context->settingsFlags & kRampStepValid) && !(s.range & kRamp);
    std::unique_ptr<CDrawCurveCls> curve;
    if (s.isSigned())
        curve.reset(step ? static_cast<CDrawCurveCls*>(new CStep2ComplementCurve) : new C2ComplementCurve);
    else
        curve.reset(step ? static_cast<CDrawCurveCls*>(new CStepDigitalValueCurve) : new CDigitalValueCurve);
    // The curve draws from no current pen; the recorder's goes back to what
    // it was.
    const uint64_t pen = recorder->pluginData;
    recorder->pluginData = 0;
    curve->attach(context, codes, positions, count, recorder, rect, first, last, scale);
    curve->drawGrid();
    curve->drawCurve();
    curve->drawScale();
    recorder->pluginData = pen;
    return true;
}

} // namespace adc
