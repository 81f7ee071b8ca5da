/*
 * Prepares trace and ruler geometry and hands it to the recorder. VqG_PointList thins a trace to
 * four points a pixel column, VqG_XScale maps sample positions to x, and the polyline functions
 * drop repeated points and cap the size before recording. The scale is one object shared through
 * VqG_ModuleScale, so it has to be set before a drawing reads it; the setter that ran last also
 * decides which palette drawTimeRuler takes. The current pen lives packed in the recorder's
 * pluginData, which lets VqG_SelectPen return the old pen for restoring.
 */
#include "engine/plugins/VqG_Draw.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

bool VqG_PointList::init(int32_t n) {
    // A list can be initialised again, so the old buffer goes first. If malloc fails, pointer and
    // capacity stay empty and addPoint ignores its points.
    destroy();
    if (n < 0)
        n = 0;
    const int64_t capacity = 4 * int64_t(n) + 16;
    m_points = static_cast<VqG_PointXY*>(std::malloc(size_t(capacity) * sizeof(VqG_PointXY)));
    if (!m_points)
        return false;
    m_capacity = int32_t(capacity);
    return true;
}

void VqG_PointList::destroy() {
    std::free(m_points);
    m_points = nullptr;
    m_count = m_capacity = 0;
}

void VqG_PointList::addPoint(int32_t x, int32_t y) {
    if (!m_points)
        return;
    // The four slots hold the first, largest, smallest and last y: adding 5, 2, 7, 9, 4 at one x
    // leaves 5, 9, 2, 4. Only the newest column is compared, so going back to an earlier x opens
    // another one.
    if (m_count >= 4 && m_points[m_count - 4].x == x) {
        VqG_PointXY* c = m_points + m_count - 4;
        if (y > c[1].y)
            c[1].y = y;
        if (y < c[2].y)
            c[2].y = y;
        c[3].y = y;
        return;
    }
    // Merging above needs no room, so a full list still updates its newest column.
    if (m_count + 4 > m_capacity)
        return;
    for (int i = 0; i < 4; ++i)
        m_points[m_count++] = {x, y};
}

void VqG_XScale::set(int64_t first, int64_t last, int32_t left, int32_t width) {
    // An empty span keeps the scale of the drawing before.
    if (first != last)
        scale = double(width) / double(uint64_t(last - first));
    // These three are taken even for an empty span.
    origin = first;
    x0 = left;
    linear = true;
}

int32_t VqG_XScale::setPow2(int64_t first, int64_t last, int32_t left, int32_t width) {
    if (first == last) {
        // With a scale of 0, drawTimeRuler returns without drawing.
        scale = 0;
        origin = 0;
        x0 = 0;
        linear = false;
        return width;
    }
    const uint64_t span = uint64_t(last - first);
    const uint64_t w = width > 0 ? uint64_t(width) : 0;
    const uint64_t d = w / span;
    int32_t result = 1;
    if (d >= 1) {
        // Rounds down to a power of two: 1000 pixels for 100 samples give d = 10, k = 3 and 8
        // pixels a sample.
        int k = 63 - __builtin_clzll(d);
        scale = std::ldexp(1.0, k);
        result = int32_t(1) << (k < 30 ? k : 30);
    } else {
        // A width of 0 takes the whole span as q, avoiding a division by zero. 1000 pixels for
        // 100000 samples give q = 100, e = 6 and a scale of 1/64, so the span reaches to about
        // pixel 1562; drawTimeRuler stops at its right edge by itself.
        const uint64_t q = w ? span / w : span;
        const int e = q ? 63 - __builtin_clzll(q) : 0;
        scale = std::ldexp(1.0, -e);
    }
    origin = first;
    x0 = left;
    linear = false;
    return result;
}

namespace {

constexpr int32_t kMaxPolyPoints = 32768;
constexpr int32_t kMaxPolyLines = 16384;

// Appends the points of one line that differ from the point kept before them.
int32_t keepDistinct(const VqG_PointXY* points, int32_t count, std::vector<VqG_PointXY>& kept) {
    // Starts afresh for each line, so a line beginning where the one before ended keeps that
    // point. The size limit counts kept, which VqG_AddPolyPolyline shares between its lines.
    VqG_PointXY last = {-1, -1};
    int32_t n = 0;
    for (int32_t i = 0; i < count && int32_t(kept.size()) < kMaxPolyPoints; ++i) {
        if (points[i].x == last.x && points[i].y == last.y)
            continue;
        last = points[i];
        kept.push_back(last);
        ++n;
    }
    return n;
}

const uint32_t kHostPalette[16] = {0xFFFFFF, 0x9B9B9B, 0x241CED, 0x277FFF, 0x00F2FF, 0x02EA18,
                                   0xE8A200, 0x973CFF, 0xA449A3, 0xC9AEFF, 0x0EC9FF, 0xB0E4EF,
                                   0x1DE6B5, 0xEAD999, 0xBE9270, 0xE7BFC8};
const uint32_t kDevicePalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

} // namespace

int32_t VqG_AddPolyline(VqG_Recorder* rec, const VqG_PointXY* points, int32_t count) {
    if (!rec || count < 0 || (count > 0 && !points))
        return 0;
    std::vector<VqG_PointXY> kept;
    kept.reserve(size_t(count < kMaxPolyPoints ? count : kMaxPolyPoints));
    keepDistinct(points, count, kept);
    return VqG_RecordPolyline(rec, kept.data(), int32_t(kept.size()));
}

int32_t VqG_AddPolyPolyline(VqG_Recorder* rec, const VqG_PointXY* points, const int32_t* counts,
                            int32_t lines) {
    if (!rec || lines < 0 || (lines > 0 && !counts))
        return 0;
    int64_t total = 0;
    for (int32_t j = 0; j < lines; ++j) {
        // One negative count refuses the whole call, before anything is recorded. total is 64-bit
        // so that a sum of large counts does not overflow.
        if (counts[j] < 0)
            return 0;
        total += counts[j];
    }
    if (total > 0 && !points)
        return 0;
    const int32_t kept = lines < kMaxPolyLines ? lines : kMaxPolyLines;
    std::vector<VqG_PointXY> keptPoints;
    keptPoints.reserve(size_t(total < kMaxPolyPoints ? total : kMaxPolyPoints));
    std::vector<int32_t> keptCounts(size_t(kept), 0);
    const VqG_PointXY* line = points;
    for (int32_t j = 0; j < kept; ++j) {
        // A line reached after the point limit gets a count of 0, so the counts still add up to
        // keptPoints.size().
        keptCounts[size_t(j)] = keepDistinct(line, counts[j], keptPoints);
        // Advances by the given count, not the kept one, to reach the next line's start.
        line += counts[j];
    }
    return VqG_RecordPolyPolyline(rec, keptPoints.data(), keptCounts.data(), kept);
}

VqG_XScale& VqG_ModuleScale() {
    // Built on the first call, with a factor of 0 until a setter gives it one.
    static VqG_XScale scale;
    return scale;
}

void VqG_SetPen(VqG_CPen* pen, int32_t style, int32_t width, uint32_t colour) {
    if (!pen)
        return;
    *pen = VqG_CPen{};
    pen->base.kind = VQG_PEN;
    pen->style = style;
    pen->width = width;
    // The low byte of the colour is red, the order in which VqG_SelectPen joins the bytes again.
    pen->red = uint8_t(colour);
    pen->green = uint8_t(colour >> 8);
    pen->blue = uint8_t(colour >> 16);
}

namespace {

// The current pen as the recorder's first word holds it: colour in bits 0-23,
// style 24-31, width 32-55, kind 56-62 (0: none). Values too large for a field
// saturate; only a plain pen's values are ever recorded from it.
uint64_t packCurrentPen(const VqG_CPen& pen) {
    // Clamping keeps a negative or oversized value from spilling into the neighbouring fields.
    const auto held = [](int64_t v, int64_t top) { return uint64_t(v < 0 ? 0 : v > top ? top : v); };
    return uint64_t(pen.red) | uint64_t(pen.green) << 8 | uint64_t(pen.blue) << 16 |
           held(pen.style, 0xFF) << 24 | held(pen.width, 0xFFFFFF) << 32 | held(pen.base.kind, 0x7F) << 56;
}

VqG_CPen unpackCurrentPen(uint64_t word) {
    VqG_CPen pen{};
    // A word of 0 unpacks to kind 0, meaning no pen.
    pen.base.kind = int32_t(word >> 56 & 0x7F);
    pen.style = int32_t(word >> 24 & 0xFF);
    pen.width = int32_t(word >> 32 & 0xFFFFFF);
    pen.red = uint8_t(word);
    pen.green = uint8_t(word >> 8);
    pen.blue = uint8_t(word >> 16);
    return pen;
}

} // namespace

VqG_CPen VqG_SelectPen(VqG_Recorder* rec, const VqG_CPen* pen) {
    if (!rec)
        return VqG_CPen{};
    // Read before the word is overwritten below, since the pen's former values are held nowhere
    // else here.
    const VqG_CPen previous = unpackCurrentPen(rec->pluginData);
    if (!pen)
        return previous;
    rec->pluginData = packCurrentPen(*pen);
    if (pen->base.kind == VQG_PEN)
        VqG_RecordPen(rec, pen->style, pen->width,
                      uint32_t(pen->red) | uint32_t(pen->green) << 8 | uint32_t(pen->blue) << 16);
    return previous;
}

uint32_t waveformPaletteColour(int32_t index, bool hostPainterMode) {
    const uint32_t* table = hostPainterMode ? kHostPalette : kDevicePalette;
    return table[index >= 0 && index < 16 ? index : 0];
}
