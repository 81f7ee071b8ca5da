/*
 * Records the curves of one decoded PWM span, with their grid, time labels and value scale.
 * drawView lets chooseView turn the mode and option bits into one view, then runs that view's
 * setup, grid, curve steps and scale in that order; setup fills the row heights, label widths and
 * value ranges that the later steps read. Outside the speed curves the arrays are read in pairs:
 * an even index holds a period's start and frequency code, the odd one after it the duty in
 * thousandths of a percent. Walks leave out points, labels and whole runs of periods that would
 * land on a pixel column already drawn. The chosen time unit lives in VkPWM, so the views share it
 * and here it only moves to finer units.
 */
#include "plugins/pwm/VkPWMViews.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/pwm/VkPWM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace pwm;

namespace {

constexpr uint32_t kGridColour = 0x006000;
constexpr uint32_t kScaleColour = 0xFFFFFF;
constexpr uint32_t kWalkColour = 0xA8FF30;
constexpr uint32_t kMarkerColour = 0x7F7F7F;
constexpr uint32_t kCarrierColour = 0x00FFFF;
constexpr uint32_t kZeroColour = 0x0000FF;
// The 501st stored point of a SourceLine triggers its reduction.
constexpr int32_t kReduceAbove = 500;

constexpr uint32_t kModeSource = 1u << 16;
constexpr uint32_t kOptionZeroHertz = 1u << 8;

// A row applies when the greatest value reaches threshold. The value is divided by divisor for its
// text, and margin widens a range whose ends are equal, in hertz on either side.
struct FreqRow {
    double threshold;
    const char* format;
    double divisor;
    double margin;
};
// The order matters: freqRowOf takes the first row that fits, so the thresholds must fall from row
// to row.
const FreqRow kFreqRows[3] = {
    {1000000, "%.6g MHz", 1000000, 1000}, {1000, "%.6g KHz", 1000, 100}, {1, "%.6g Hz", 1, 1}};

// A maximum of 1500 gives row 1 (KHz). Below 1 no row fits and the result is -1, which the scale
// texts answer with an empty label.
int freqRowOf(double max) {
    for (int r = 0; r < 3; ++r)
        if (kFreqRows[r].threshold <= max)
            return r;
    return -1;
}

// The frequency of a PWM frequency/duty code in hertz.
int64_t viewHertz(uint32_t code) {
    // The number sits in bits 8 to 29. A code of 0x1F400 holds 0x1F4 = 500, which means 500 Hz, or
    // 500000 Hz with kKiloHertz set.
    const int64_t f = (code >> 8) & 0x3FFFFF;
    return code & kKiloHertz ? f * 1000 : f;
}

// Speed codes keep their number in the low 24 bits, so they must not be passed to viewHertz, which
// drops the low byte.
int64_t viewSpeedHertz(uint32_t code) {
    const int64_t f = code & 0xFFFFFF;
    return code & kSpeedKiloHertz ? f * 1000 : f;
}

bool sameValue(double a, double b) {
    return a == b;
}

// Halves go towards the greater number: 2.5 gives 3 and -2.5 gives -2.
int64_t roundHalfUp(double v) {
    return int64_t(std::floor(v + 0.5));
}

bool sameRounded(double a, double b) {
    return roundHalfUp(a) == roundHalfUp(b);
}

int32_t clampInt(double v) {
    // The negated test also catches NaN, which compares false with everything and so ends as
    // INT32_MIN instead of reaching the cast, where it would be undefined.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return int32_t(v);
}

// A polyline of the source view: every point is kept up to kReduceAbove, past
// that only the first of each run of equal x, as reducePoints would leave it
// of the whole line, so a view of millions of periods holds only its columns.
class SourceLine {
public:
    SourceLine(CDrawWfm* view, int64_t capacity) : m_view(view), m_capacity(capacity) {}
    void add(int32_t x, int32_t y) {
        if (m_taken >= m_capacity)
            return; // the last point stays
        // The count goes up even when the point is dropped below, so taken() stays the length of
        // the full, unreduced line and the capacity cuts at the same point either way.
        ++m_taken;
        if (m_reduced && !m_points.empty() && m_points.back().x == x)
            return;
        m_points.push_back({x, y});
        // The reduction runs once over the stored points. From then on the test above does the
        // same job point by point, comparing with the last kept x.
        if (!m_reduced && int32_t(m_points.size()) > kReduceAbove) {
            m_points.resize(size_t(m_view->reducePoints(m_points.data(), int32_t(m_points.size()))));
            m_reduced = true;
        }
    }
    // Whether add would keep a point on x in the line.
    bool keeps(int32_t x) const {
        return m_taken < m_capacity && !(m_reduced && !m_points.empty() && m_points.back().x == x);
    }
    // Points taken that keeps() said would be left out.
    void skip(int64_t count) { m_taken = m_taken + count < m_capacity ? m_taken + count : m_capacity; }
    int64_t taken() const { return m_taken; }
    int64_t capacity() const { return m_capacity; }
    // Past the reduction, a point on lastX() is only counted.
    bool reduced() const { return m_reduced && !m_points.empty(); }
    // Needs at least one stored point, which reduced() guarantees; back() on an empty vector is
    // undefined.
    int32_t lastX() const { return m_points.back().x; }
    const std::vector<VqG_PointXY>& points() const { return m_points; }

private:
    CDrawWfm* m_view;
    int64_t m_capacity;
    int64_t m_taken = 0;
    bool m_reduced = false;
    std::vector<VqG_PointXY> m_points;
};

// The pixel column of positions of a walk that moves forward: the column's
// x and its end are worked out once, and positions inside the column the
// last one fell in are answered from them (the x scale never decreases).
class ColumnX {
public:
    explicit ColumnX(const VqG_XScale& scale)
        : m_s(scale), m_ok(scale.scale > 0 && std::isfinite(scale.scale)) {}
    int32_t operator()(int64_t p) {
        if (p >= m_from && p < m_to)
            return m_x;
        return slow(p);
    }
    // The first position past the column of the last answer.
    int64_t end() const { return m_to; }
    // The positions answered without a new look-up: begin() .. end() - 1.
    int64_t begin() const { return m_from; }
    int32_t x() const { return m_x; }

private:
    // Starts with a range that holds p alone and widens it only when the end of the column is
    // confirmed, so every early return leaves a valid, if narrow, answer.
    int32_t slow(int64_t p) {
        const int32_t x = m_s.sampleToX(p);
        m_x = x;
        m_from = p;
        m_to = p + 1;
        if (!m_ok || x == INT32_MAX || x == INT32_MIN)
            return x;
        // Inverts x = x0 + (p - origin) * scale for the next column. With origin 0, x0 10 and
        // scale 0.25, column 14 ends at (14 + 1 - 10) / 0.25 = 20.
        const double guess = std::ceil(double(m_s.origin) + (double(x) + 1 - double(m_s.x0)) / m_s.scale);
        // Keeps the cast to int64_t in range; NaN fails the test as well.
        if (!(guess < 4e18 && guess > -4e18))
            return x;
        int64_t e = int64_t(guess) > p ? int64_t(guess) : p + 1;
        // Floating point can put the guess a little off, so it is checked against sampleToX itself
        // and moved by at most four positions up, then down. If it is still wrong, the range stays
        // at p alone.
        for (int k = 0; k < 4 && m_s.sampleToX(e) <= x; ++k)
            ++e;
        if (m_s.sampleToX(e) <= x)
            return x;
        for (int k = 0; k < 4 && e - 1 > p && m_s.sampleToX(e - 1) > x; ++k)
            --e;
        if (e - 1 > p && m_s.sampleToX(e - 1) > x)
            return x;
        m_to = e;
        return x;
    }

    const VqG_XScale& m_s;
    bool m_ok;
    int32_t m_x = 0;
    // An empty range, so the first call goes to slow() whatever its position.
    int64_t m_from = 1, m_to = 0;
};

// Points gathered in the column they fall in before they go to the list,
// which keeps of them what addPoint keeps of each: first, highest, lowest
// and last y.
class ColumnGather {
public:
    explicit ColumnGather(VqG_PointList& list) : m_list(list) {}
    void add(int32_t x, int32_t y) {
        if (m_open && x == m_x) {
            // y grows downwards, so m_hi is the greatest y and the lowest place on the screen.
            m_hi = y > m_hi ? y : m_hi;
            m_lo = y < m_lo ? y : m_lo;
            m_last = y;
            return;
        }
        flush();
        m_open = true;
        m_x = x;
        m_first = m_hi = m_lo = m_last = y;
    }
    // Points of the open column's x with these extremes, the last one last.
    void mergeRun(int32_t hi, int32_t lo, int32_t last) {
        // Relies on a column being open: without an add() before it, the values would mix with
        // those of the last flushed column and the next add() would overwrite them.
        m_hi = hi > m_hi ? hi : m_hi;
        m_lo = lo < m_lo ? lo : m_lo;
        m_last = last;
    }
    // Must be called once after the last add(), or the final column never reaches the list. A
    // second call does nothing, because m_open is cleared.
    void flush() {
        if (!m_open)
            return;
        m_list.addPoint(m_x, m_first);
        m_list.addPoint(m_x, m_hi);
        m_list.addPoint(m_x, m_lo);
        m_list.addPoint(m_x, m_last);
        m_open = false;
    }

private:
    VqG_PointList& m_list;
    bool m_open = false;
    int32_t m_x = 0, m_first = 0, m_hi = 0, m_lo = 0, m_last = 0;
};

// x is in sample units and 64 bits wide, since it can lie far outside the rectangle; y is already
// a pixel row.
struct SamplePoint {
    int64_t x;
    int32_t y;
};

// A point of the rebuilt signal: at x on the carrier segment A-B, its y
// worked out when first asked for.
struct SignalPoint {
    int64_t x;
    SamplePoint A, B;
    int32_t y;
    // While this is false, y holds nothing usable; signalY fills it in and sets this flag.
    bool known;
};

// The first pair from k (before end) that is not quiet: one whose next
// period start (and so its duty edge, which lies between) leaves lo .. hi,
// or that is idle or has a duty past 100.
template <bool DutyFromFine>
int64_t pwmQuietPairsEnd(const uint32_t* cd, const int64_t* ps, int64_t k, int64_t end, int64_t lo,
                         int64_t hi) {
    // With the unsigned span, one comparison below tests both ends: a position under lo wraps
    // round to a huge number and exceeds it.
    const uint64_t span = uint64_t(hi) - uint64_t(lo);
    for (; k < end; k += 2) {
        const uint32_t code = cd[k];
        // Fine codes up to 100999 still divide down to 100, so this limit agrees with the test
        // "duty / 1000 > 100" of the plain walk.
        const bool badDuty = DutyFromFine ? cd[k + 1] > 100999u : (code & 0xFFu) > 100u;
        // Reads the start of the following pair, so end may be at most two less than the number of
        // entries. The parts are joined with | so that all are evaluated without a branch for
        // each.
        if (bool(code & kIdle) | badDuty | (uint64_t(ps[k + 2]) - uint64_t(lo) > span))
            break;
    }
    return k;
}

} // namespace

// The view bits count only when exactly one is set. None gives the bare source or the duty view,
// and two or three give the duty view even with the source bit set.
ViewKind pwm::chooseView(uint32_t mode, uint32_t options) {
    const bool speed = options & kOptionSpeed, source = mode & kModeSource;
    const bool duty = mode & kModeDutyView, freq = mode & kModeFreqView, rpm = mode & kModeRpmView;
    const int radios = int(duty) + int(freq) + int(rpm);
    // Speed data has a single view of its own: frequency alone, without the source. Any other
    // choice falls back to duty.
    if (speed) {
        if (!source && radios == 1 && freq)
            return ViewKind::Speed;
        return ViewKind::Duty;
    }
    if (radios == 0)
        return source ? ViewKind::Source : ViewKind::Duty;
    if (radios > 1)
        return ViewKind::Duty;
    if (duty)
        return source ? ViewKind::SourceDuty : ViewKind::Duty;
    if (freq)
        return source ? ViewKind::SourceFrequency : ViewKind::Frequency;
    return source ? ViewKind::SourceRpm : ViewKind::Rpm;
}

// --- the base ---

void CDrawWfm::setup(const ViewArgs& args) {
    a = args;
    const PluginRect& r = a.rect;
    // The 20 pixels left at the bottom take the ticks and texts of the time labels.
    m_height = r.bottom - r.top - 20;
    // Whole pixels per row, so the last grid line can lie up to nine pixels above the end of
    // m_height. A rectangle from 0 to 225 gives height 205, step 20 and the last line at 200.
    m_step = m_height / 10;
    for (int i = 0; i <= 10; ++i)
        m_y[i] = r.top + i * m_step;
    // Leaves two pixels free at both ends. In the same example m_plot is 196, and yOf gives 2 for
    // the maximum and 198 for the minimum.
    m_plot = m_y[10] - r.top - 4;
    m_labelled = false;
    const uint8_t* g = a.recorder->glyphWidths;
    m_narrowDigit = g['0'];
    for (int c = '1'; c <= '9'; ++c)
        m_narrowDigit = g[c] < m_narrowDigit ? g[c] : m_narrowDigit;
    m_nullWidth = VqG_TextWidth(a.recorder, "NULL", 4);
    // A distance of 0 has one whole digit and no minus sign, so this is the least width a label of
    // the row can have.
    for (int row = 0; row < 4; ++row)
        m_shortestLabel[row] = labelWidthAtLeast(row, 0);
}

uint32_t CDrawWfm::word(int w) const {
    return uint32_t(a.context->settingWords[w]);
}

void CDrawWfm::pen(int32_t style, int32_t width, uint32_t colour) {
    VqG_CPen p;
    VqG_SetPen(&p, style, width, colour);
    VqG_SelectPen(a.recorder, &p);
}

void CDrawWfm::gridLines() {
    pen(VQG_PS_SOLID, 1, kGridColour);
    for (int i = 0; i <= 10; ++i)
        VqG_RecordLine(a.recorder, a.rect.left, m_y[i], a.rect.right, m_y[i]);
}

// max must differ from min because of the division; the callers return early when their range is
// empty. A greater value gives a smaller y.
int32_t CDrawWfm::yOf(double v, double min, double max) const {
    return clampInt(a.rect.top + 2 + m_plot - (v - min) * m_plot / (max - min));
}

int32_t CDrawWfm::reducePoints(VqG_PointXY*, int32_t count) {
    return count;
}

// A binary search over the period starts, which must ascend. An odd count still has its last start
// searched: 7 entries are 4 pairs. If no start qualifies the result is at or past the count, so
// callers test it before reading.
int64_t CDrawWfm::firstPairAtOrAfter(int64_t position) const {
    int64_t lo = 0, hi = (a.count + 1) / 2;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (a.positions[2 * mid] < position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 2 * lo;
}

// At most the width of the time text of `relative` in `row`: its fixed
// characters and the digits of its whole part, each at the narrowest digit.
int32_t CDrawWfm::labelWidthAtLeast(int row, int64_t relative) const {
    const uint8_t* g = a.recorder->glyphWidths;
    static const char* const kUnits[3] = {"us ", "ms ", "s "};
    if (row >= 3 || a.context->sampleRate <= 0)
        return m_nullWidth;
    static const double kScale[3] = {1000000, 1000, 1};
    // For 1500 samples at a rate of 1000000 in the millisecond row this is 1.5: one whole digit
    // and four decimals, counted as five narrow digits.
    const double v = std::fabs(double(relative) * kScale[row] / double(a.context->sampleRate));
    int digits = 1;
    for (double t = 10; t <= v && digits < 40; t *= 10)
        ++digits;
    int32_t w = g[' '] + g['.'] + (digits + 4) * m_narrowDigit + (relative < 0 ? g['-'] : 0);
    for (const char* u = kUnits[row]; *u; ++u)
        w += g[uint8_t(*u)];
    return w;
}

void CDrawWfm::timeLabel(int64_t p, double f, int32_t x) {
    timeLabelInRow(p, a.owner->timeUnit(f), x);
}

void CDrawWfm::placeTimeLabel(int64_t relative, int row, int32_t x) {
    // The first label of a view is recorded without any test. Later ones must begin right of the
    // previous text, and the tests go from cheap to exact: the stored bound, a new bound, then the
    // measured width.
    if (m_labelled) {
        // A text further from the trigger has at least the digits of one nearer.
        if (row == m_boundRow && m_boundFrom >= 0 && relative >= m_boundFrom &&
            !(m_labelEnd < x - m_bound / 2))
            return;
        // Kept for the next calls: in the same row, a label further past the trigger is at least
        // this wide, so it can be refused without working out its digits.
        m_bound = labelWidthAtLeast(row, relative);
        m_boundRow = row;
        m_boundFrom = relative;
        if (!(m_labelEnd < x - m_bound / 2))
            return;
    }
    char text[64];
    const int n = a.owner->formatTime(relative, row, a.context->sampleRate, text, int(sizeof text));
    const int32_t w = VqG_TextWidth(a.recorder, text, n);
    // With a last text ending at 120 and a new one 40 wide, x must be at least 141, since 120 has
    // to be less than x - 20.
    if (m_labelled && !(m_labelEnd < x - w / 2))
        return;
    const int32_t b = a.rect.bottom;
    VqG_RecordLine(a.recorder, x, b - 13, x, b - 20);
    VqG_RecordTextOut(a.recorder, x - w / 2, b - 13, text, n);
    m_labelEnd = x - w / 2 + w;
    m_labelled = true;
}

void CDrawWfm::scaleAxis(double min, double max, ScaleText text, SameLabel same, bool duty) {
    VqG_Recorder* rec = a.recorder;
    const int32_t right = a.rect.right, height = rec->fontHeight;
    pen(VQG_PS_SOLID, 1, kScaleColour);
    char t[64];
    int32_t lastY = 0, lastWidth = 0;
    double previous = 0;
    for (int i = 0; i < 10; ++i) {
        // Duty rows are exactly 100, 90 .. 10. Other scales fall from max in tenths of the range;
        // the bottom row is handled after the loop.
        const double v = duty ? 100 - 10 * i : max - (max - min) / 10 * i;
        const int n = text(this, v, t, int(sizeof t));
        const int32_t w = n > 0 ? VqG_TextWidth(rec, t, n) : 0;
        lastWidth = w;
        const int32_t y = m_y[i];
        VqG_RecordLine(rec, right, y, right - 8, y);
        // Four short ticks divide each row into fifths; m_height / 50 is rounded down, as the row
        // step is.
        for (int k = 1; k <= 4; ++k)
            VqG_RecordLine(rec, right, y + k * (m_height / 50), right - 4, y + k * (m_height / 50));
        // A row gets a text only when it lies more than a font height below the last one
        // considered, so texts do not overlap on a low rectangle.
        if (i == 0 || lastY < y - height) {
            // Compares with the row just above, whether or not that row got a text, so a value
            // that reads the same is not repeated down the axis.
            if (n > 0 && (i == 0 || !same || !same(v, previous)))
                VqG_RecordTextOut(rec, right - w - (duty ? 6 : 8), y - 2, t, n);
            lastY = y;
        }
        previous = v;
    }
    VqG_RecordLine(rec, right, m_y[10], right - 8, m_y[10]);
    if (lastY < m_y[10] - height) {
        if (duty) {
            // Here lastWidth is the width of the "10%" text of the row above, so "0%" is placed by
            // that width and not by its own.
            VqG_RecordTextOut(rec, right - lastWidth - 2, m_y[10] - 5, "0%", 2);
        } else {
            const int n = text(this, min, t, int(sizeof t));
            if (n > 0)
                VqG_RecordTextOut(rec, right - VqG_TextWidth(rec, t, n) - 8, m_y[10] - 5, t, n);
        }
    }
}

// --- duty ---

void CPWMPercentageWfm::drawDuty() {
    pen(VQG_PS_SOLID, 1, kWalkColour);
    // At most half points are taken; the room of the scan further down is measured against the
    // same limit.
    const int64_t n = a.count, half = n / 2, to = a.to, rate = a.context->sampleRate;
    const uint32_t* cd = a.codes;
    const int64_t* ps = a.positions;
    VqG_PointList list;
    if (!list.init(a.rect.right - a.rect.left))
        return;
    ColumnGather points(list);
    ColumnX column(*a.scale);
    int32_t dutyY[101];
    for (int d = 0; d <= 100; ++d)
        dutyY[d] = yOf(d, 0, 100);
    // The unit row changes only for a period short enough for a finer one.
    VkPWM& owner = *a.owner;
    int row = owner.timeRow();
    // Indexed by the current row: the longest period, in samples, that would move the label unit
    // to a finer one. At a rate of 100000000, row 2 (seconds) gives way at 100000 samples or less.
    // Row 0 cannot get finer, and from row 4 any period picks a row.
    const int64_t finer[5] = {-1, rate / 1000000, rate / 1000, rate, INT64_MAX};
    int64_t taken = 0, c = -1;
    int32_t px = 0, py = 0;
    for (int64_t i = firstPairAtOrAfter(a.from); i < n; i += 2) {
        const int64_t b = ps[i];
        // The last pair has no following start. c then holds the pair's own start, left by the
        // pair before or set here, so its period is zero and its point lies at the start.
        if (i + 2 < n)
            c = ps[i + 2];
        else if (c < 0)
            c = b;
        if (c > to || b > to || taken >= half)
            break;
        const uint32_t code = cd[i];
        if ((code & kIdle) || i + 1 >= n)
            continue;
        const uint32_t d = cd[i + 1] / 1000;
        if (d > 100 || (code & 0x7FFFFF00u) == 0) // no frequency
            continue;
        const int64_t middle = b + (c - b) / 2;
        const int32_t x = column(middle);
        if (x < 0)
            break;
        const int32_t y = dutyY[d];
        // A label is tried only when the point moved; a repeat of the last pixel could add nothing
        // new.
        const bool differs = taken == 0 || x != px || y != py;
        points.add(x, y);
        ++taken;
        px = x;
        py = y;
        if (differs) {
            const int64_t period = c - b;
            if (row == 4 || (period > 0 && period <= finer[row]))
                row = owner.timeUnitOfPeriod(rate, period);
            timeLabelInRow(middle, row, x);
        }
        // Full duty takes a second point at the end of the period, so the line stays level up to
        // the next start. Such pairs are not merged into a run, which counts one point for each
        // pair.
        if (d == 100) {
            px = column(c);
            points.add(px, y);
            ++taken;
            continue;
        }
        // While no label fits on this x in this row, the pairs behind whose
        // middles stay in its column only move the column's y. Where the
        // shortest text would fit, the width bound of the last label tried
        // still blocks the pairs whose middles are at least as far on.
        int64_t boundAt = INT64_MIN;
        if (!labelBlocked(row, x)) {
            if (!(m_labelled && row == m_boundRow && m_boundFrom >= 0 && !(m_labelEnd < x - m_bound / 2)))
                continue;
            // The bound is kept relative to the trigger; adding the trigger time turns it into a
            // position that can be compared with the period starts.
            boundAt = m_boundFrom + a.context->triggerTime;
        }
        const int64_t columnEnd = column.end(), room = half - taken;
        // A period up to this is short enough for a finer row.
        const int64_t finerUpTo = finer[row] > 0 ? finer[row] : 0;
        // If both the start of a period and the next start lie inside the column, so does its
        // middle, and the fast loop need not work the middle out.
        const int64_t lastStart = columnEnd - 1 < to ? columnEnd - 1 : to;
        int64_t j = i + 2, run = 0, lastEnd = c;
        // The y of a duty follows its fine code one way, so the column's
        // extremes come from the least and the greatest code.
        uint32_t least = UINT32_MAX, most = 0, lastFine = 0;
        while (j + 2 < n) {
            // Common pairs: drawn, under 100 %, a period too long for a finer
            // row, the next start still inside the column and the span.
            const int64_t from = j, end = std::min(n - 2, j + 2 * (room - run));
            // The end keeps ps[j + 2] inside the array and the run within the points still
            // allowed.
            for (; j < end; j += 2) {
                const int64_t nb = ps[j], nc = ps[j + 2];
                const uint32_t ncode = cd[j], fine = cd[j + 1];
                // Subtracting one lets a single unsigned test catch both a code with no frequency
                // bits, which wraps round, and one with its top bit set. Testing the start nb
                // against boundAt is stricter than testing the middle; the full check below
                // settles the pairs refused for that reason alone.
                const bool rare = (uint32_t((ncode >> 8) - 1) >= 0x7FFFFFu) | (fine >= 100000u) |
                                  (nc > lastStart) | (nc - nb <= finerUpTo) | (nb < boundAt);
                if (rare)
                    break;
                least = fine < least ? fine : least;
                most = fine > most ? fine : most;
            }
            if (j > from) {
                run += (j - from) / 2;
                // j is now the first pair not passed, so its start ends the last passed period and
                // cd[j - 1] is that period's duty.
                lastEnd = ps[j];
                lastFine = cd[j - 1];
            }
            if (j + 2 >= n)
                break;
            // The pair that stopped the fast loop is judged in full. It may be one that is not
            // drawn, or one whose middle still lies in the column although its end does not; in
            // both cases the scan goes on. Otherwise the outer walk takes it.
            const int64_t nb = ps[j], nc = ps[j + 2];
            if (nc > to || run >= room)
                break;
            lastEnd = nc;
            const uint32_t ncode = cd[j], fine = cd[j + 1];
            const uint32_t nd = fine / 1000;
            // Passed without counting, as the outer walk does with the same pairs.
            if ((ncode & kIdle) || nd > 100 || (ncode & 0x7FFFFF00u) == 0) {
                j += 2;
                continue;
            }
            const int64_t nm = nb + (nc - nb) / 2, period = nc - nb;
            if (nd == 100 || nm >= columnEnd || (period > 0 && period <= finer[row]) || nm < boundAt)
                break;
            least = fine < least ? fine : least;
            most = fine > most ? fine : most;
            lastFine = fine;
            ++run;
            j += 2;
        }
        c = lastEnd;
        if (run) {
            // The smaller y belongs to the greater duty, but the comparison below does not depend
            // on that. Codes 20500 and 79999 use rows 20 and 79 of the table.
            const int32_t a0 = dutyY[least / 1000], a1 = dutyY[most / 1000];
            points.mergeRun(a0 > a1 ? a0 : a1, a0 < a1 ? a0 : a1, dutyY[lastFine / 1000]);
            // px needs no change, because the whole run shares the column of the point before it.
            py = dutyY[lastFine / 1000];
            taken += run;
        }
        // The loop adds 2 again, so the walk resumes at j.
        i = j - 2;
    }
    points.flush();
    if (taken > 1) {
        // The pen colour comes from bits 24 to 27 of the mode word; the rebuilt source signal uses
        // bits 28 to 31, so the two can differ when both are drawn.
        pen(VQG_PS_SOLID, 3, vqplugin::backgroundColour(int((word(kWordMode) >> 24) & 0xF)));
        VqG_AddPolyline(a.recorder, list.points(), list.count());
    }
}

namespace {
int dutyScaleText(const CDrawWfm*, double v, char* text, int size) {
    return snprintf(text, size_t(size), "%d%%", int(v));
}
} // namespace

void CPWMPercentageWfm::drawScale() {
    // Twenty pixels belong to the time labels, so at a height of 21 or less there is at most one
    // pixel left for the axis.
    if (a.rect.bottom - a.rect.top > 21)
        scaleAxis(0, 100, dutyScaleText, nullptr, true);
}

// --- frequency ---

void CPWMFreq::setup(const ViewArgs& args) {
    CDrawWfm::setup(args);
    // Zero stands for "no encoder": scaleText then writes a frequency instead of revolutions.
    m_lines = (word(kWordOptions) & kOptionEncoder) ? int64_t(uint32_t(word(kWordLines))) : 0;
    bool found = false;
    m_min = m_max = 0;
    const int64_t n = a.count;
    // The last pair is left out, as it has no following start to close its period.
    for (int64_t i = 0; i + 2 < n; i += 2) {
        const uint32_t code = a.codes[i];
        if (code & kIdle)
            continue;
        const double f = double(viewHertz(code));
        if (!found) {
            // Zeros before the first real frequency are passed over, while a later one can pull
            // the minimum down to 0.
            if (f == 0)
                continue;
            m_min = m_max = f;
            found = true;
        } else {
            m_min = f < m_min ? f : m_min;
            m_max = f > m_max ? f : m_max;
        }
    }
    // The row is chosen before the margin is added. A steady 999950 Hz stays in KHz, although its
    // widened maximum of 1000050 would reach the MHz row.
    m_row = freqRowOf(m_max);
    // A steady frequency would give an empty range and a division by zero in yOf. At 50000 Hz the
    // axis becomes 49900 to 50100.
    if (m_row >= 0 && m_min == m_max) {
        m_max += kFreqRows[m_row].margin;
        m_min -= kFreqRows[m_row].margin;
    }
}

void CPWMFreq::drawFrequency() {
    // Changes the range setup found, and drawScale reads the changed value, so this step must come
    // before the scale.
    if (word(kWordOptions) & kOptionZeroHertz)
        m_min = 0;
    if (m_max == m_min)
        return; // no axis to put a point on
    pen(VQG_PS_SOLID, 1, kWalkColour);
    const int64_t n = a.count, to = a.to, rate = a.context->sampleRate;
    const VqG_XScale& sc = *a.scale;
    VqG_PointList points;
    if (!points.init(a.rect.right - a.rect.left))
        return;
    // The same pixel row that yOf gives for the minimum.
    const int32_t floorY = m_y[10] - 2;
    int64_t taken = 0;
    int32_t px = 0, py = 0;
    bool previousZero = false;
    auto add = [&](int32_t x, int32_t y) {
        points.addPoint(x, y);
        px = x;
        py = y;
        ++taken;
    };
    int64_t i = firstPairAtOrAfter(a.from);
    // Starts at the second pair at the earliest and needs a following start, so neither the first
    // nor the last pair of the data is drawn.
    for (i = i < 2 ? 2 : i; i + 2 < n; i += 2) {
        const int64_t p = a.positions[i];
        if (p > to)
            break;
        const uint32_t code = a.codes[i];
        const int64_t F = viewHertz(code);
        const uint32_t u = code & 0xFF;
        // Puts the point half a period after the start: at a rate of 1000000 and 500 Hz that is
        // 1000 samples. A zero frequency stays at the start, which also avoids the division.
        const int64_t at = F ? p + rate / (2 * F) : p;
        const int32_t x = sc.sampleToX(at), y = yOf(double(F), m_min, m_max);
        const int64_t before = taken;
        const int32_t bx = px, by = py;
        // After a pair of zero duty the line first runs along the floor to this x. Duties 50, 50,
        // 0, 50 give both heights, a drop at the second x, a floor point at the fourth x and then
        // the rise there.
        if (previousZero)
            add(x, floorY);
        // Once two points are taken, a pair at 100 percent keeps the height of the last point
        // instead of its own.
        if (u != 0)
            add(x, u == 100 && taken >= 2 ? py : y);
        else if (taken < 2)
            add(x, y);
        else if (!previousZero)
            add(px, floorY);
        previousZero = u == 0;
        if (taken > before && (before == 0 || px != bx || py != by))
            timeLabel(at, double(F), x);
    }
    if (taken > 1) {
        pen(VQG_PS_SOLID, 3, vqplugin::backgroundColour(int((word(kWordMode) >> 24) & 0xF)));
        VqG_AddPolyline(a.recorder, points.points(), points.count());
    }
}

int CPWMFreq::scaleText(const CDrawWfm* view, double v, char* text, int size) {
    const auto* self = static_cast<const CPWMFreq*>(view);
    // With 1000 lines, 1000 Hz is written as 1000 * 60 / 1000 = 60.000.
    if (self->m_lines)
        return snprintf(text, size_t(size), "%0.3f", v * 60 / double(self->m_lines));
    if (self->m_row < 0)
        return 0;
    const FreqRow& r = kFreqRows[self->m_row];
    return snprintf(text, size_t(size), r.format, v / r.divisor);
}

void CPWMFreq::drawScale() {
    if (a.rect.bottom - a.rect.top > 21 && m_max != 0 && m_min >= 0)
        scaleAxis(m_min, m_max, scaleText, sameValue, false);
}

// --- RPM ---

void CPWMRpm::setup(const ViewArgs& args) {
    CDrawWfm::setup(args);
    // The four-bit field holds the cycles of a revolution less one, so it gives 1 to 16 and is
    // never zero.
    m_cycles = int((word(kWordMode) >> 8) & 0xF) + 1;
    m_lines = (word(kWordOptions) & kOptionEncoder) ? int64_t(uint32_t(word(kWordLines))) : 0;
    m_max = 0;
    double sum = 0;
    int in = 0;
    for (int64_t i = 0; i + 2 < a.count; i += 2) {
        const uint32_t code = a.codes[i];
        const int64_t F = code & kIdle ? 0 : viewHertz(code);
        if (F == 0)
            continue;
        // Adds up the period lengths in seconds until a revolution is complete. Four cycles at
        // 1000 Hz make 0.004 s, and 60 / 0.004 is 15000 revolutions a minute. Idle and zero pairs
        // do not break the group, and an unfinished last group is dropped.
        sum += 1.0 / double(F);
        if (++in == m_cycles) {
            const double rpm = double(roundHalfUp(60 / sum));
            m_max = rpm > m_max ? rpm : m_max;
            sum = 0;
            in = 0;
        }
    }
}

void CPWMRpm::drawRpm() {
    if (m_max == 0)
        return; // no axis to put a point on
    pen(VQG_PS_SOLID, 1, kWalkColour);
    const int64_t n = a.count, third = n / 3, to = a.to, rate = a.context->sampleRate;
    const VqG_XScale& sc = *a.scale;
    VqG_PointList points;
    if (!points.init(a.rect.right - a.rect.left))
        return;
    int64_t taken = 0;
    double sum = 0;
    int in = 0;
    for (int64_t i = firstPairAtOrAfter(a.from); i + 2 < n; i += 2) {
        const int64_t p = a.positions[i];
        if (p > to || taken >= third)
            break;
        const uint32_t code = a.codes[i];
        const int64_t F = code & kIdle ? 0 : viewHertz(code);
        if (F == 0)
            continue;
        sum += 1.0 / double(F);
        if (++in < m_cycles)
            continue;
        const double rpm = double(roundHalfUp(60 / sum));
        // A revolution of one cycle is placed in the middle of its period, a longer one at the
        // start of its last period.
        const int64_t at = m_cycles == 1 ? p + rate / (2 * F) : p;
        const int32_t x = sc.sampleToX(at), y = yOf(rpm < 0 ? 0 : rpm, 0, m_max);
        points.addPoint(x, y);
        ++taken;
        timeLabel(at, double(F), x);
        sum = 0;
        in = 0;
    }
    if (taken > 1) {
        pen(VQG_PS_SOLID, 3, vqplugin::backgroundColour(int((word(kWordMode) >> 24) & 0xF)));
        VqG_AddPolyline(a.recorder, points.points(), points.count());
    }
}

int CPWMRpm::scaleText(const CDrawWfm* view, double v, char* text, int size) {
    const auto* self = static_cast<const CPWMRpm*>(view);
    if (self->m_lines)
        return snprintf(text, size_t(size), "%0.6f", v / double(self->m_lines));
    return snprintf(text, size_t(size), "%lld", static_cast<long long>(roundHalfUp(v)));
}

void CPWMRpm::drawScale() {
    // The labels are whole numbers, so on a small range neighbours can read alike: with a maximum
    // of 4 the rows 4.0 and 3.6 both give "4", and sameRounded leaves the second out.
    if (a.rect.bottom - a.rect.top > 21 && m_max != 0)
        scaleAxis(0, m_max, scaleText, sameRounded, false);
}

// --- speed curves ---

void CPWMSpeedCurve::setup(const ViewArgs& args) {
    CDrawWfm::setup(args);
    const uint32_t w = word(kWordSpeed);
    // The low four bits of each of the first three bytes select the colours of curves 1 to 3.
    for (int k = 0; k < 3; ++k)
        m_colours[k] = vqplugin::backgroundColour(int((w >> (8 * k)) & 0xF));
    m_colours[3] = vqplugin::backgroundColour(13);
    // Curve 1 is always decoded, whatever its bit says.
    m_enabled[0] = true;
    m_enabled[1] = (w >> 12) & 1;
    m_enabled[2] = (w >> 20) & 1;
    m_enabled[3] = (w >> 24) & 1;
    m_zeroLine = (w >> 25) & 1;
    // Entries from the first one with bit 26 on belong to the composed curve. Without such an
    // entry the index equals the count and there is no composed part.
    m_composed = a.count;
    m_max = 0;
    for (int64_t i = 0; i < a.count; ++i) {
        const uint32_t code = a.codes[i];
        if ((code & (1u << 26)) && m_composed == a.count)
            m_composed = i;
        const double v = double(viewSpeedHertz(code));
        // The maximum covers the composed entries too, since all four curves share one axis from
        // -m_max to m_max.
        m_max = v > m_max ? v : m_max;
    }
    m_row = freqRowOf(m_max);
}

void CPWMSpeedCurve::drawGrid() {
    gridLines();
    if (m_zeroLine) {
        pen(VQG_PS_SOLID, 1, kZeroColour);
        // On that symmetric axis zero falls exactly on this line: top + 2 + (10 * step - 4) / 2 is
        // top + 5 * step.
        VqG_RecordLine(a.recorder, a.rect.left, m_y[5], a.rect.right, m_y[5]);
    }
}

void CPWMSpeedCurve::drawFrequency() {
    if (m_max == 0)
        return; // no axis to put a point on
    pen(VQG_PS_SOLID, 1, kWalkColour);
    const int64_t cs = m_composed, n = a.count, to = a.to, rate = a.context->sampleRate;
    const VqG_XScale& sc = *a.scale;
    VqG_PointList lists[4];
    const int32_t width = a.rect.right - a.rect.left;
    for (VqG_PointList& l : lists)
        if (!l.init(width))
            return;
    int64_t taken[4] = {0, 0, 0, 0};
    int32_t px[4] = {0, 0, 0, 0}, py[4] = {0, 0, 0, 0};
    // Speed entries are not pairs, so the search runs over single entries and stops at the
    // composed part, whose entries are reached by index from here.
    int64_t lo = 0, hi = cs;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (a.positions[mid] < a.from)
            lo = mid + 1;
        else
            hi = mid;
    }
    const bool composed = m_enabled[3] && cs < n;
    int64_t lastComposed = INT64_MIN;
    for (int64_t i = lo; i < cs; ++i) {
        const int64_t g = a.positions[i];
        if (g > to)
            break;
        const uint32_t code = a.codes[i];
        const int k = code & kCurveMarks[0] ? 0 : code & kCurveMarks[1] ? 1 : code & kCurveMarks[2] ? 2 : -1;
        if (k >= 0 && m_enabled[k]) {
            const int64_t mag = viewSpeedHertz(code);
            const int64_t h = code & kPositive ? mag : -mag;
            const int64_t at = mag ? g + rate / (2 * mag) : g;
            int32_t x = sc.sampleToX(at), y = yOf(double(h), -m_max, m_max);
            // A stop drops the curve straight down or up to the zero line at its last x, instead
            // of sloping there.
            if ((code & kSpeedStopped) && taken[k] > 1) {
                x = px[k];
                y = m_y[5];
            }
            const bool differs = taken[k] == 0 || x != px[k] || y != py[k];
            lists[k].addPoint(x, y);
            ++taken[k];
            px[k] = x;
            py[k] = y;
            if (differs)
                timeLabel(at, double(h), x);
        }
        if (composed && cs + i < n) {
            // The composed entry with the same index takes its time from this curve entry.
            const int64_t e = viewSpeedHertz(a.codes[cs + i]);
            // The time used never goes back, even if the entries of different curves are not in
            // order.
            const int64_t gc = g > lastComposed ? g : lastComposed;
            lastComposed = gc;
            const int32_t x = sc.sampleToX(e ? gc + rate / (2 * e) : gc);
            // One point for each pixel column at most, and only to the right of the last. These
            // values carry no sign, so they lie on or above the middle.
            if (taken[3] == 0 || x > px[3]) {
                const int32_t y = yOf(double(e), -m_max, m_max);
                lists[3].addPoint(x, y);
                ++taken[3];
                px[3] = x;
                py[3] = y;
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (taken[k] > 1) {
            pen(VQG_PS_SOLID, 3, m_colours[k]);
            VqG_AddPolyline(a.recorder, lists[k].points(), lists[k].count());
        }
    }
}

int CPWMSpeedCurve::scaleText(const CDrawWfm* view, double v, char* text, int size) {
    const auto* self = static_cast<const CPWMSpeedCurve*>(view);
    if (self->m_row < 0)
        return 0;
    const FreqRow& r = kFreqRows[self->m_row];
    return snprintf(text, size_t(size), r.format, v / r.divisor);
}

void CPWMSpeedCurve::drawScale() {
    if (a.rect.bottom - a.rect.top > 21 && m_max != 0)
        scaleAxis(-m_max, m_max, scaleText, sameValue, false);
}

// --- source reconstruction ---

void CPWMCarrier::setup(const ViewArgs& args) {
    CDrawWfm::setup(args);
}

int32_t CPWMCarrier::reducePoints(VqG_PointXY* points, int32_t count) {
    if (count <= 0)
        return 0;
    int32_t kept = 1;
    // Works in place and compares neighbours, so it drops repeats within a run only: x values 5 5
    // 6 6 5 leave 5 6 5.
    for (int32_t i = 1; i < count; ++i)
        if (points[i].x != points[i - 1].x)
            points[kept++] = points[i];
    return kept;
}

void CPWMCarrier::drawSource() {
    const int64_t n = a.count, from = a.from, to = a.to;
    const uint32_t* cd = a.codes;
    const int64_t* ps = a.positions;
    const VqG_XScale& sc = *a.scale;
    const int64_t lo = firstPairAtOrAfter(from);
    int64_t hi = lo;
    {
        int64_t l = lo / 2, h = (n + 1) / 2;
        while (l < h) {
            const int64_t mid = l + (h - l) / 2;
            if (ps[2 * mid] <= to)
                l = mid + 1;
            else
                h = mid;
        }
        hi = 2 * l;
    }
    // A pair offers at most three signal points and two carrier points; the 64 cover the start and
    // the closing point.
    const int64_t capacity = 3 * ((hi - lo) / 2) + 64;
    const uint32_t mode = word(kWordMode);
    const bool dutyRadio = mode & kModeDutyView;
    // Style 0 is a triangle with its low points in the middle of the high times, 1 a ramp that
    // rises over each period, and 2 and 3 a ramp that falls.
    const int style = int((mode >> 17) & 3);
    const int32_t left = a.rect.left, high = a.rect.top, low = m_y[10];
    const double factor = sc.factor();
    // Sample units x to pixels: left + factor * (x - left).
    VqG_XScale units;
    units.scale = factor;
    units.origin = left;
    units.x0 = left;
    ColumnX markerX(sc), carrierX(units), signalX(units);
    SourceLine carrier(this, capacity), signal(this, capacity);
    int32_t lastMarker = INT32_MIN;
    auto marker = [&](int32_t x) {
        // Only markers are recorded here: one on the pixel of the last is the
        // line the recorder leaves out as a repeat.
        if (x != lastMarker)
            VqG_RecordLine(a.recorder, x, low, x, high);
        lastMarker = x;
    };

    pen(VQG_PS_DOT, 1, kMarkerColour);
    SamplePoint lastCarrier = {0, 0};
    SignalPoint lastSignal = {0, {0, 0}, {0, 0}, 0, true};
    // Where the carrier segment from A to B passes x, within top .. LOW.
    auto signalY = [high, low](SignalPoint& p) {
        if (!p.known) {
            const int64_t dx = p.B.x - p.A.x ? p.B.x - p.A.x : 1;
            // The height of the carrier at the duty edge is the signal value. On a rising ramp
            // from (0, 200) to (1000, 0), an edge at 250 gives 0 + 200 / 1000 * 750 = 150, a
            // quarter of the way up.
            double y = double(p.B.y) - double(p.B.y - p.A.y) / double(dx) * double(p.B.x - p.x);
            y = y < high ? high : y > low ? low : y;
            p.y = int32_t(y);
            p.known = true;
        }
        return p.y;
    };
    auto addCarrier = [&](int64_t x, int32_t y) {
        // Not updated once the line is full, so lastCarrier stays the last point the line
        // accepted.
        if (carrier.taken() < capacity)
            lastCarrier = {x, y};
        carrier.add(carrierX(x), y);
    };
    const int64_t off = left - from;
    // A period's duty edge, as the walk below works it out.
    auto edgeOf = [&](int64_t k) {
        const int64_t s = ps[k];
        // A last entry without a duty beside it gets 101, which the walk skips as out of range.
        const int64_t d = dutyRadio ? (k + 1 < n ? cd[k + 1] / 1000 : 101) : cd[k] & 0xFF;
        return k < n - 2 && ps[k + 2] > s ? s + (ps[k + 2] - s) * d / 100 : s;
    };
    bool first = true, reachedEnd = true;
    int64_t previousEdge = 0, lastStart = 0;
    for (int64_t k = lo; k < n; k += 2) {
        const int64_t s = ps[k];
        if (s > to) {
            reachedEnd = false;
            break;
        }
        const uint32_t code = cd[k];
        // A pair at position 0 takes no part; the quiet scan below keeps to this by starting its
        // range at 1.
        if (s == 0 || (code & kIdle))
            continue;
        const int64_t d = dutyRadio ? (k + 1 < n ? cd[k + 1] / 1000 : 101) : code & 0xFF;
        if (d > 100)
            continue;
        marker(markerX(s));
        int64_t m = s;
        if (k < n - 2 && ps[k + 2] > s) {
            const int64_t e = ps[k + 2];
            // A period from 1000 to 2000 at 25 percent has its edge at 1250.
            m = s + (e - s) * d / 100;
            marker(markerX(m));
        }
        lastStart = s;
        // Sample units from the rectangle's left edge.
        const int64_t us = s + left - from, um = m + left - from;
        if (first) {
            if (style == 0) {
                addCarrier((us + um) / 2, low);
            } else if (style == 1) {
                addCarrier(us, low);
            } else {
                addCarrier(us, low);
                addCarrier(us, high);
            }
            first = false;
        } else {
            const SamplePoint A = lastCarrier;
            SamplePoint B;
            if (style == 0)
                B = {(previousEdge + us) / 2, high};
            else if (style == 1)
                B = {us, high};
            else
                B = {us, low};
            addCarrier(B.x, B.y);
            // The signal point's y is worked out only where a kept point needs
            // it: in a column already drawn it is left out anyway.
            SignalPoint P = {previousEdge, A, B, 0, false};
            if (signal.taken() > 0) {
                // An extra point one sixth of the way back to the last signal point: from 1000
                // back towards 400 it lies at 900. It is added twice, so with the edge itself a
                // pair counts three points.
                const int64_t qx = P.x + (lastSignal.x - P.x) / 6;
                const int32_t qpx = signalX(qx);
                if (signal.keeps(qpx)) {
                    if (style != 0 || (lastSignal.x != 0 && signalY(lastSignal) != 0)) {
                        const int32_t py = signalY(P), qy = py + (signalY(lastSignal) - py) / 6;
                        signal.add(qpx, qy);
                        signal.add(qpx, qy);
                    }
                } else if (style != 0) {
                    // Style 0 counts nothing for these two when they are left out, which is why
                    // stepsSignal below is 1 for it and 3 for the others.
                    signal.skip(2);
                }
            }
            const int32_t ppx = signalX(P.x);
            if (signal.keeps(ppx))
                signal.add(ppx, signalY(P));
            else
                signal.skip(1);
            lastSignal = P;
            if (style == 0)
                addCarrier((us + um) / 2, low);
            else if (style == 1)
                addCarrier(us, low);
            else
                addCarrier(us, high);
        }
        previousEdge = um;
        if (carrier.reduced() && signal.reduced() && k + 2 < n) {
            // Pairs whose edges all fall in the columns the markers, the
            // carrier and the signal last drew in add nothing but counts:
            // they are passed in a bare scan, and the state of the last two
            // is rebuilt from their entries.
            const __int128 o = off;
            // The range is where the three cached columns overlap. Carrier and signal columns are
            // in shifted units, so off is taken away first; 128 bits keep these sums from
            // overflowing.
            const __int128 lo =
                std::max<__int128>({__int128(markerX.begin()), carrierX.begin() - o, signalX.begin() - o, 1});
            const __int128 hi = std::min<__int128>(
                {__int128(markerX.end()) - 1, carrierX.end() - 1 - o, signalX.end() - 1 - o, to});
            const int64_t stepsSignal = style != 0 ? 3 : 1;
            // Limits the scan to the pairs both lines can still count in full, so that skip()
            // never runs into the capacity.
            const int64_t room =
                std::min((capacity - carrier.taken()) / 2, (capacity - signal.taken()) / stepsSignal);
            auto inside = [lo, hi](__int128 p) { return p >= lo && p <= hi; };
            // The caches must describe the columns last drawn, and the last edge and signal point
            // must lie inside too, because the next extra signal point falls between them.
            if (lo <= hi && room > 0 && carrier.lastX() == carrierX.x() && signal.lastX() == signalX.x() &&
                lastMarker == markerX.x() && inside(previousEdge - o) && inside(lastSignal.x - o) &&
                inside(ps[k + 2])) {
                const int64_t end = std::min(n - 2, k + 2 + 2 * room);
                const int64_t j = dutyRadio
                                      ? pwmQuietPairsEnd<true>(cd, ps, k + 2, end, int64_t(lo), int64_t(hi))
                                      : pwmQuietPairsEnd<false>(cd, ps, k + 2, end, int64_t(lo), int64_t(hi));
                const int64_t quiet = (j - (k + 2)) / 2;
                if (quiet > 0) {
                    // L is the last quiet pair and B the one before it, which is pair k itself
                    // when only one was quiet.
                    const int64_t L = j - 2, B = j - 4;
                    const int64_t usB = ps[B] + off, umB = edgeOf(B) + off;
                    const int64_t usL = ps[L] + off, umL = edgeOf(L) + off;
                    const SamplePoint afterB = style == 0   ? SamplePoint{(usB + umB) / 2, low}
                                               : style == 1 ? SamplePoint{usB, low}
                                                            : SamplePoint{usB, high};
                    const SamplePoint startL = style == 0   ? SamplePoint{(umB + usL) / 2, high}
                                               : style == 1 ? SamplePoint{usL, high}
                                                            : SamplePoint{usL, low};
                    // The same state the plain walk would leave after L: the edge of B on the
                    // carrier segment that joins B's last carrier point to L's first. Its y is
                    // left for signalY to work out.
                    lastSignal = {umB, afterB, startL, 0, false};
                    lastCarrier = style == 0   ? SamplePoint{(usL + umL) / 2, low}
                                  : style == 1 ? SamplePoint{usL, low}
                                               : SamplePoint{usL, high};
                    previousEdge = umL;
                    lastStart = ps[L];
                    carrier.skip(2 * quiet);
                    signal.skip(stepsSignal * quiet);
                    // The loop adds 2, so the walk goes on at the first pair that was not quiet.
                    k = L;
                }
            }
        }
    }
    if (carrier.taken() > 1) {
        pen(VQG_PS_DOT, 1, kCarrierColour);
        VqG_AddPolyline(a.recorder, carrier.points().data(), int32_t(carrier.points().size()));
    }
    if (signal.taken() > 1) {
        // When no start lay past the span, the signal is carried on to the last period start that
        // was drawn.
        if (reachedEnd)
            signal.add(units.sampleToX(lastStart + left - from), signalY(lastSignal) + 1);
        pen(VQG_PS_SOLID, 3, vqplugin::backgroundColour(int((mode >> 28) & 0xF)));
        VqG_AddPolyline(a.recorder, signal.points().data(), int32_t(signal.points().size()));
    }
}

// --- the plug-in's side ---

int VkPWM::timeUnit(double f) {
    const double m = std::fabs(f);
    const int found = m >= 1000000 ? 0 : m >= 1000 ? 1 : m >= 1 ? 2 : 3;
    // The row only ever falls here, so labels do not switch back to a coarser unit: after 50000 Hz
    // has chosen milliseconds, a value of 2 Hz keeps them.
    if (found < m_timeRow)
        m_timeRow = found;
    return m_timeRow;
}

int VkPWM::timeUnitOfPeriod(int64_t rate, int64_t period) {
    // rate / period >= t exactly when rate >= t * period (positive integers).
    int found = 3;
    // Gives the same row as timeUnit would for rate / period, but in integers. A period or rate
    // that is not positive counts as row 3, whose text is "NULL".
    if (period > 0 && rate > 0)
        found = rate / 1000000 >= period ? 0 : rate / 1000 >= period ? 1 : rate >= period ? 2 : 3;
    if (found < m_timeRow)
        m_timeRow = found;
    return m_timeRow;
}

int VkPWM::formatTime(int64_t relative, int row, int64_t rate, char* text, int size) {
    static const double kScale[3] = {1000000, 1000, 1};
    static const char* const kFormat[3] = {" %.4fus ", " %.4fms ", " %.4fs "};
    if (!text || size <= 0)
        return 0;
    int n;
    if (row < 0 || row >= 3 || rate <= 0)
        n = snprintf(text, size_t(size), "NULL");
    else
        n = snprintf(text, size_t(size), kFormat[row], double(relative) * kScale[row] / double(rate));
    // snprintf returns the length the full text would have, so a cut text is reported as what
    // fits: size - 1 characters.
    return n < 0 ? 0 : n >= size ? size - 1 : n;
}

int VkPWM::timeLabel(int64_t relative, double f, int64_t rate, char* text, int size) {
    return formatTime(relative, timeUnit(f), rate, text, size);
}

// Returns false only when the view cannot be allocated. Missing or unusable input counts as
// nothing to draw and returns true.
bool VkPWM::drawView(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                     int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t from, int64_t to,
                     const VqG_XScale& scale) {
    if (!context || !recorder || !codes || !positions)
        return true;
    // Every position and frequency of a view is divided by the rate.
    if (context->sampleRate <= 0 || count < 0)
        return true;
    ViewArgs args;
    args.context = context;
    args.codes = codes;
    args.positions = positions;
    args.count = count;
    args.recorder = recorder;
    args.rect = rect;
    args.from = from;
    args.to = to;
    // Only the address is kept, as with the arrays, so the caller's data must outlive the view;
    // the view ends with this call.
    args.scale = &scale;
    args.owner = this;
    std::unique_ptr<CDrawWfm> view;
    switch (chooseView(uint32_t(context->settingWords[kWordMode]),
                       uint32_t(context->settingWords[kWordOptions]))) {
    case ViewKind::Duty:
        view.reset(new (std::nothrow) CPWMPercentageWfm);
        break;
    case ViewKind::Frequency:
        view.reset(new (std::nothrow) CPWMFreq);
        break;
    case ViewKind::Rpm:
        view.reset(new (std::nothrow) CPWMRpm);
        break;
    case ViewKind::Source:
        view.reset(new (std::nothrow) CPWMCarrier);
        break;
    case ViewKind::SourceDuty:
        view.reset(new (std::nothrow) CBoth);
        break;
    case ViewKind::SourceFrequency:
        view.reset(new (std::nothrow) CBoth2);
        break;
    case ViewKind::SourceRpm:
        view.reset(new (std::nothrow) CBoth3);
        break;
    case ViewKind::Speed:
        view.reset(new (std::nothrow) CPWMSpeedCurve);
        break;
    }
    if (!view)
        return false;
    // The grid is recorded before the curves, and the source before the duty, frequency or RPM
    // curve drawn with it. The scale comes last, as drawFrequency may still change its range.
    view->setup(args);
    view->drawGrid();
    view->drawSource();
    view->drawDuty();
    view->drawFrequency();
    view->drawRpm();
    view->drawScale();
    return true;
}
