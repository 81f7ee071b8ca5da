/*
 * Records a plot of decoded speed, and in index mode of angle as well, into a drawing recorder.
 * draw stores its arguments and the layout in members, finds the largest speed, then runs the
 * grid, the curves and, if the rectangle is high enough, the axes, which all read those members.
 * In index mode the angle takes the upper five grid steps and the speed the lower five; otherwise
 * the speed has all ten. The curve pass reduces the codes of each pixel column to a few points, so
 * its cost in points follows the width rather than the capture length. A failed pen, text or
 * polyline clears m_ok, which draw returns.
 */
#include "plugins/qei/QeiPlot.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace qei;

namespace {
constexpr uint32_t kGridColour = 0x006000;
constexpr uint32_t kTickColour = 0xa8ff30;
constexpr uint32_t kAxisColour = 0xffffff;
// Periods 4 .. 0x7FFFFFFF as code - 4, below 0x7FFFFFFC; anything else the largest key.
inline uint32_t periodKey(uint32_t c) {
    // The unsigned subtraction lets one comparison reject both ends: 4 becomes 0 and 0x7FFFFFFF
    // becomes 0x7FFFFFFB, while 3 wraps to 0xFFFFFFFF and 0x80000000 becomes 0x7FFFFFFC, both
    // outside the limit.
    const uint32_t d = c - 4u;
    return d < 0x7FFFFFFCu ? d : 0xFFFFFFFFu;
}

// Returns 0xFFFFFFFF when no code is a period, also for n of 0. With 19 codes the block loop takes
// 16, the second loop the last 3, and then the eight minima are folded in.
uint32_t leastPeriodKey(const uint32_t* codes, int64_t n) {
    // Eight running minima: no chain of dependent selects.
    uint32_t m[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                     0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) {
            const uint32_t d = periodKey(codes[i + k]);
            m[k] = d < m[k] ? d : m[k];
        }
    uint32_t least = 0xFFFFFFFFu;
    for (; i < n; ++i) {
        const uint32_t d = periodKey(codes[i]);
        least = d < least ? d : least;
    }
    for (uint32_t v : m)
        least = v < least ? v : least;
    return least;
}

} // namespace

int32_t QeiPlot::maximumSpeed(const DecodeDataSetting* context, const uint32_t* codes, int64_t n) {
    // The speed falls as the period grows: the shortest period gives the
    // largest. Periods 4 .. 0x7FFFFFFF count.
    const uint32_t least = leastPeriodKey(codes, n);
    // Adds back the 4 that periodKey took off; the largest key is kept as the mark for no period.
    const uint32_t shortest = least == 0xFFFFFFFFu ? 0xFFFFFFFFu : least + 4u;
    int32_t rpm = 0;
    if (shortest == 0xFFFFFFFFu || !speedRpm(context, shortest, &rpm))
        return 0;
    return rpm;
}

// Returns the pen that was current, so a caller can hand it to restorePen and pen changes can
// nest.
QeiPlot::Pen QeiPlot::selectPen(int32_t width, uint32_t colour) {
    const Pen previous = m_pen;
    if (!VqG_RecordPen(m_rec, VQG_PS_SOLID, width, colour))
        m_ok = false;
    m_pen = {width, colour, true};
    return previous;
}

void QeiPlot::restorePen(const Pen& pen) {
    if (pen.set)
        selectPen(pen.width, pen.colour);
    else
        m_pen = pen; // none was selected before: nothing to record
}

void QeiPlot::text(int32_t x, int32_t y, const char* s, int32_t length) {
    if (!VqG_RecordTextOut(m_rec, x, y, s, length))
        m_ok = false;
}

// Maps 0 to y1 - 2 and m_max to y0 + 2, keeping two pixels free at both ends. With y0 0, y1 200
// and m_max 3000, a is 196 and a speed of 1500 lands on y 100.
int32_t QeiPlot::speedY(int32_t speed, int32_t y0, int32_t y1) const {
    // A maximum of 0 puts every point on the bottom line.
    const int32_t a = y1 - y0 - 4;
    // The product is formed in 64 bits because speed times height can exceed 32.
    const int32_t scaled = m_max > 0 ? int32_t(int64_t(speed) * a / m_max) : 0;
    return y0 + 2 + a - scaled;
}

bool QeiPlot::draw(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                   int64_t n, VqG_Recorder* recorder, const PluginRect& rect, int64_t from, int64_t to,
                   const VqG_XScale& scale) {
    // The arrays, the context and the scale are borrowed, not copied, so they must stay valid
    // until draw returns.
    m_context = context;
    m_codes = codes;
    m_positions = positions;
    m_n = n;
    m_rec = recorder;
    m_scale = &scale;
    m_left = rect.left;
    m_right = rect.right;
    m_top = rect.top;
    m_bottom = rect.bottom;
    m_from = from;
    m_to = to;
    m_height = (rect.bottom - rect.top) - 20;
    m_axes = rect.bottom - rect.top > 21;
    m_step = m_height / 10;
    m_y0 = m_top;
    m_y5 = m_top + 5 * m_step;
    m_y10 = m_top + 10 * m_step;
    m_index = (context->settingsFlags & kIndexMode) != 0;
    m_angleColour = angleColour(context);
    m_speedColour = speedColour(context);
    // Taken over all codes, not just the visible span, so the speed axis keeps its scale while the
    // view is moved.
    m_max = maximumSpeed(context, codes, n);
    // An empty or inverted rectangle still gives the point lists a width of 1. If either list
    // cannot be set up, nothing has been recorded yet.
    const int32_t width = std::max(rect.right - rect.left, 1);
    if (!m_angle.init(width) || !m_speed.init(width))
        return false;
    drawGrid();
    drawCurves();
    if (m_axes)
        drawAxes();
    return m_ok;
}

void QeiPlot::drawGrid() {
    const Pen previous = selectPen(1, kGridColour);
    for (int i = 0; i <= 10; ++i)
        VqG_RecordLine(m_rec, m_left, m_top + i * m_step, m_right, m_top + i * m_step);
    // The line between the angle and speed halves lies on the sixth grid line, so it is recorded
    // after the grid to stay visible.
    if (m_index) {
        selectPen(1, kTickColour);
        VqG_RecordLine(m_rec, m_left, m_y5, m_right, m_y5);
    }
    restorePen(previous);
}

int64_t QeiPlot::columnEnd(int64_t p, int32_t x) const {
    // The first position right of column x, from the scale's inverse and
    // checked against sampleToX itself, so rounding cannot move a point.
    const double scale = m_scale->scale;
    // Without a positive scale there is no inverse, and x + 1 would overflow at INT32_MAX; the
    // caller then advances by one position at a time.
    if (!(scale > 0) || x == INT32_MAX)
        return p + 1;
    // For origin 1000, x0 0 and scale 0.01, column 5 ends near 1000 + 6 / 0.01 = 1600.
    const double estimate = double(m_scale->origin) + (double(x + 1) - double(m_scale->x0)) / scale;
    // Keeps the conversion to int64_t below its upper limit; written negated so that a NaN also
    // leaves here.
    if (!(estimate < 9.0e18))
        return INT64_MAX;
    int64_t q = int64_t(estimate);
    // The result is greater than p, so the caller takes in at least the item it stands on and its
    // loop moves forward.
    if (q <= p)
        q = p + 1;
    while (q > p + 1 && m_scale->sampleToX(q - 1) > x)
        --q;
    while (q < INT64_MAX && m_scale->sampleToX(q) <= x)
        ++q;
    return q;
}

// Walks the visible items once, recording time labels on the way and collecting points, then
// records both curves after the labels. Each curve has its own list, and the pens are restored
// between them.
void QeiPlot::drawCurves() {
    const Pen previous = selectPen(1, kTickColour);
    const int64_t rate = m_context->sampleRate;
    const int64_t reference = m_context->triggerTime;
    int32_t labelLeft = 0, labelWidth = 0;
    int64_t anglePoints = 0, speedPoints = 0;
    bool firstZero = true;
    int32_t triedColumn = INT32_MIN;
    const int32_t speedTop = m_index ? m_y5 : m_top;
    const int32_t a1 = m_y5 - m_top - 4;
    // Periods repeat from count to count: the speed's y of the last one is kept.
    uint32_t lastPeriod = 0;
    int32_t lastPeriodY = 0;
    auto periodY = [&](uint32_t code) {
        if (code != lastPeriod) {
            int32_t speed = 0;
            speedRpm(m_context, code, &speed);
            lastPeriod = code;
            lastPeriodY = speedY(speed, speedTop, m_y10);
        }
        return lastPeriodY;
    };
    // Whole degrees on the upper half: 360 gives m_top + 2, 0 and the index code give m_y5 - 2.
    // With m_top 0 and m_y5 100, a1 is 96 and 90 degrees lands on 2 + 96 - 24 = 74.
    auto angleY = [&](uint32_t code) {
        double degrees = 0;
        if (code != kIndexCode)
            angleDegrees(m_context, code & ~kAngleFlag, &degrees);
        return m_top + 2 + a1 - int32_t(int64_t(degrees) * a1 / 360);
    };
    // A label can only fit right of the last one, and is tried once a pixel
    // column: the text is made only then.
    auto label = [&](int32_t x, int64_t p) {
        if (rate <= 0 || labelLeft + labelWidth >= x || x == triedColumn)
            return;
        triedColumn = x;
        char text[64];
        // Time relative to the trigger in milliseconds: 500 samples after it at 1000000 samples
        // per second reads 0.5000ms.
        const int len = snprintf(text, sizeof text, " %.4fms", double(p - reference) * 1000.0 / double(rate));
        const int32_t w = VqG_TextWidth(m_rec, text, len);
        // The text is centred on x and must start right of the last one. If that ended at 160, a
        // text 60 wide is refused at x 180, where it would start at 150, and placed at 191.
        if (labelLeft + labelWidth < x - w / 2) {
            VqG_RecordLine(m_rec, x, m_bottom - 13, x, m_bottom - 20);
            this->text(x - w / 2, m_bottom - 13, text, len);
            labelLeft = x - w / 2;
            labelWidth = w;
        }
    };
    // Positions ascend: the first item at or after `from` by a search, so a
    // narrow view of a long capture does not walk what lies before it.
    int64_t i = std::lower_bound(m_positions, m_positions + m_n, m_from) - m_positions;
    // The last entry gets no point of its own. With no entries end is -1 and the loop is not
    // entered.
    const int64_t end = m_n - 1;
    while (i < end) {
        const int64_t p = m_positions[i];
        if (p > m_to)
            break;
        const uint32_t code = m_codes[i];
        const int32_t x = m_scale->sampleToX(p);
        if (code == kStartCode || code == kNoTextCode || code == kIndexCode) {
            // The rare items one by one.
            ++i;
            // An index code in the last entry this loop visits is dropped too; with 10 entries
            // that is entry 8.
            if (i - 1 == m_n - 2 && code == kIndexCode)
                continue;
            if (!m_index) {
                m_speed.addPoint(x, speedY(0, m_top, m_y10)); // the start marker as speed 0
                ++speedPoints;
            } else if (code == kIndexCode) {
                m_angle.addPoint(x, angleY(code));
                ++anglePoints;
                // The first index also starts the speed curve at 0, on the bottom line of the
                // lower half.
                if (firstZero) {
                    m_speed.addPoint(x, m_y10 - 2);
                    ++speedPoints;
                    firstZero = false;
                }
            } else {
                continue; // the start marker: no point, no label
            }
            label(x, p);
            continue;
        }
        // The counts of one pixel column at once: a point list keeps only the
        // first, highest, lowest and last y of a column, and y follows the code
        // monotonically, so the column's first, last, smallest and largest
        // codes give its points.
        label(x, p);
        uint32_t pFirst = 0, pLast = 0, pMin = 0xFFFFFFFFu, pMax = 0;
        uint32_t aFirst = 0, aLast = 0, aMin = 0xFFFFFFFFu, aMax = 0;
        int64_t periods = 0, angles = 0;
        // The column's items by a search over the positions, then their codes alone.
        const int64_t limit = std::min(columnEnd(p, x), m_to + 1);
        const int64_t last = std::lower_bound(m_positions + i, m_positions + end, limit) - m_positions;
        int64_t j = i;
        // Stops at a special code and leaves it to the outer loop. The rest of the column is then
        // taken in a further pass with the same x, and triedColumn keeps its label from being made
        // twice.
        for (; j < last; ++j) {
            const uint32_t c = m_codes[j];
            if (c == kStartCode || c == kNoTextCode || c == kIndexCode)
                break;
            if (c & kAngleFlag) {
                if (!angles++)
                    aFirst = c;
                aLast = c;
                // Both operands carry the angle flag, so comparing them whole orders them by the
                // angle part; angleY strips the flag.
                aMin = c < aMin ? c : aMin;
                aMax = c > aMax ? c : aMax;
            } else {
                if (!periods++)
                    pFirst = c;
                pLast = c;
                pMin = c < pMin ? c : pMin;
                pMax = c > pMax ? c : pMax;
            }
        }
        i = j;
        if (periods) {
            m_speed.addPoint(x, periodY(pFirst));
            m_speed.addPoint(x, periodY(pMin));
            m_speed.addPoint(x, periodY(pMax));
            m_speed.addPoint(x, periodY(pLast));
            // Counts items, not the four points added: a lone period adds four points but counts
            // as 1 and so draws no curve.
            speedPoints += periods;
        }
        if (angles) {
            m_angle.addPoint(x, angleY(aFirst));
            m_angle.addPoint(x, angleY(aMin));
            m_angle.addPoint(x, angleY(aMax));
            m_angle.addPoint(x, angleY(aLast));
            anglePoints += angles;
        }
    }
    restorePen(previous);
    if (anglePoints > 1 && m_angle.count() > 1) {
        const Pen before = selectPen(3, vqplugin::backgroundColour(m_angleColour));
        if (!VqG_AddPolyline(m_rec, m_angle.points(), m_angle.count()))
            m_ok = false;
        restorePen(before);
    }
    if (speedPoints > 1 && m_speed.count() > 1) {
        const Pen before = selectPen(3, vqplugin::backgroundColour(m_speedColour));
        if (!VqG_AddPolyline(m_rec, m_speed.points(), m_speed.count()))
            m_ok = false;
        restorePen(before);
    }
}

// Titles go at the left edge, ticks and values at the right. In index mode the angle scale is
// drawn here and the speed scale starts at the middle line.
void QeiPlot::drawAxes() {
    const Pen previous = selectPen(1, kAxisColour);
    const int32_t lineHeight = m_rec->fontHeight;
    if (!m_index) {
        text(m_left + 2, m_top + 2, "Speed(RPM)", 10);
        drawSpeedAxis(10, 10, m_step / 5, m_y0);
    } else {
        text(m_left + 2, m_top + 2, "Angle(Degree)", 13);
        // The lower title is left out when the half is too low to keep it a line height away from
        // the upper one.
        if (m_top + 2 < m_y5 + 2 - lineHeight)
            text(m_left + 2, m_y5 + 2, "Speed(RPM)", 10);
        // One value per grid step, 72 degrees apart. The 0 at the middle line is not labelled,
        // since the speed axis puts its maximum there.
        static const int kAngles[5] = {360, 288, 216, 144, 72};
        int32_t placed = 0;
        for (int k = 0; k < 5; ++k) {
            const int32_t y = m_top + k * m_step;
            VqG_RecordLine(m_rec, m_right, y, m_right - 8, y);
            for (int j = 1; j <= 3; ++j)
                VqG_RecordLine(m_rec, m_right, y + j * (m_step / 4), m_right - 4, y + j * (m_step / 4));
            // The top label is placed unconditionally; a later one needs more than a line height
            // from the last placed. With m_top 0, a step of 10 and a line height of 16, y 0, 20
            // and 40 are labelled: 360, 216 and 72.
            if (k == 0 || placed < y - lineHeight) {
                char label[16];
                const int len = snprintf(label, sizeof label, "%d", kAngles[k]);
                const int32_t w = VqG_TextWidth(m_rec, label, len);
                text(m_right - w - 8, y - 2, label, len);
                placed = y;
            }
        }
        drawSpeedAxis(5, 5, m_step / 4, m_y5);
    }
    restorePen(previous);
}

// Draws count main ticks downwards from first, each followed by four short ones, with values
// falling from m_max. The line below the last step gets no value.
void QeiPlot::drawSpeedAxis(int count, int32_t divisor, int32_t minor, int32_t first) {
    const int32_t lineHeight = m_rec->fontHeight;
    // Whole division, so the remainder stays in every label: a maximum of 3005 steps by 300 and
    // ends at 305. A maximum below the divisor gives a step of 0, and the equal values after the
    // first are left out.
    const int32_t down = m_max / divisor;
    int32_t placed = 0, previousValue = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t value = m_max - i * down;
        const int32_t y = first + i * m_step;
        VqG_RecordLine(m_rec, m_right, y, m_right - 8, y);
        for (int j = 1; j <= 4; ++j)
            VqG_RecordLine(m_rec, m_right, y + j * minor, m_right - 4, y + j * minor);
        if (i == 0 || placed < y - lineHeight) {
            placed = y;
            // A maximum of 0 labels the axis 0 once.
            if (i == 0 || value != previousValue) {
                char label[16];
                const int len = snprintf(label, sizeof label, "%d", value);
                const int32_t w = VqG_TextWidth(m_rec, label, len);
                // Right-aligned so that the text ends where the 8 pixel tick begins.
                text(m_right - w - 8, y - 2, label, len);
            }
            previousValue = value;
        }
    }
}
