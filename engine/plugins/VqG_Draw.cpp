#include "engine/plugins/VqG_Draw.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

bool VqG_PointList::init(int32_t n) {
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
    if (m_count >= 4 && m_points[m_count - 4].x == x) {
        VqG_PointXY* c = m_points + m_count - 4;
        if (y > c[1].y)
            c[1].y = y;
        if (y < c[2].y)
            c[2].y = y;
        c[3].y = y;
        return;
    }
    if (m_count + 4 > m_capacity)
        return;
    for (int i = 0; i < 4; ++i)
        m_points[m_count++] = {x, y};
}

void VqG_XScale::set(int64_t first, int64_t last, int32_t left, int32_t width) {
    if (first == last)
        return;
    scale = double(width) / double(uint64_t(last - first));
    origin = first;
    x0 = left;
    linear = true;
}

int32_t VqG_XScale::setPow2(int64_t first, int64_t last, int32_t left, int32_t width) {
    if (first == last) {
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
        int k = 63 - __builtin_clzll(d);
        scale = std::ldexp(1.0, k);
        result = int32_t(1) << (k < 30 ? k : 30);
    } else {
        const uint64_t q = w ? span / w : span;
        const int e = q ? 63 - __builtin_clzll(q) : 0;
        scale = std::ldexp(1.0, -e);
    }
    origin = first;
    x0 = left;
    linear = false;
    return result;
}

int32_t VqG_XScale::sampleToX(int64_t position) const {
    const double x = double(position - origin) * scale + double(x0);
    if (!(x > double(INT32_MIN)))
        return INT32_MIN;
    if (x >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(x); // truncated toward zero
}

int32_t VqG_AddPolyline(VqG_Recorder* rec, const VqG_PointXY* points, int32_t count) {
    constexpr int32_t kMaxPoints = 32768;
    if (!rec || count < 0 || (count > 0 && !points))
        return 0;
    std::vector<VqG_PointXY> kept;
    kept.reserve(size_t(count < kMaxPoints ? count : kMaxPoints));
    for (int32_t i = 0; i < count && int32_t(kept.size()) < kMaxPoints; ++i) {
        if (!kept.empty() && kept.back().x == points[i].x && kept.back().y == points[i].y)
            continue;
        kept.push_back(points[i]);
    }
    return VqG_RecordPolyline(rec, kept.data(), int32_t(kept.size()));
}
