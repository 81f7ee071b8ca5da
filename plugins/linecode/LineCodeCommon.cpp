// What the line-code decoder and encoder share: their settings words and
// defaults, the data-rate texts, the unit interval from a rate or from the
// distances between transitions, the decode range and the two-level trace.
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/linecode/LineCodeSettings.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Draw.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace linecode {

void writeDefaults(const vqplugin::SettingsDeclaration& declaration, DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(declaration, context);
    context->displayFlags = kPluginDraws;
}

void rateEntryText(int32_t rate, char* text, int size) {
    snprintf(text, size_t(size), "%s", rateText(rate).c_str());
}

std::string rateText(int32_t r) {
    char text[32];
    if (r <= 0)
        return "1 MHz";
    if (r >= 1000000) {
        if (r % 1000000 == 0)
            snprintf(text, sizeof text, "%d MHz", r / 1000000);
        else if (r % 10000 == 0)
            snprintf(text, sizeof text, "%.2f MHz", r / 1e6);
        else
            snprintf(text, sizeof text, "%d Hz", r);
    } else if (r >= 1000) {
        if (r % 1000 == 0)
            snprintf(text, sizeof text, "%d KHz", r / 1000);
        else if (r % 10 == 0)
            snprintf(text, sizeof text, "%.2f KHz", r / 1e3);
        else
            snprintf(text, sizeof text, "%d Hz", r);
    } else {
        snprintf(text, sizeof text, "%d Hz", r);
    }
    return text;
}

bool parseRate(const char* text, int32_t* rate) {
    if (!text || !rate)
        return false;
    // The number at the start, in the C locale whatever the user's is.
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* digits = p;
    if (*p == '+')
        ++p;
    std::string number;
    bool any = false;
    while ((*p >= '0' && *p <= '9') || *p == '.') {
        any = any || *p != '.';
        number += *p++;
    }
    if (!any)
        return false;
    (void)digits;
    double value = 0;
    if (sscanf(number.c_str(), "%lf", &value) != 1)
        return false;
    double multiplier = 1;
    if (strchr(text, 'M') || strchr(text, 'm'))
        multiplier = 1e6;
    else if (strchr(text, 'K') || strchr(text, 'k'))
        multiplier = 1e3;
    const double r = value * multiplier;
    if (!(r >= 1) || r > double(INT32_MAX))
        return false;
    *rate = int32_t(r);
    return true;
}

int32_t manualUnitInterval(int64_t sampleRate, int32_t rate) {
    if (rate <= 0 || sampleRate <= 0)
        return 0;
    const int64_t p = sampleRate / rate;
    return p > 0 && p <= INT32_MAX ? int32_t(p) : 0;
}

int64_t traceStart(const uint32_t* cd, const int64_t* ps, int64_t count, int64_t first, uint32_t* opening) {
    // The first item at or after the first sample, stepped back to the one covering it.
    int64_t lo = 0, hi = count;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (ps[mid] < first)
            lo = mid + 1;
        else
            hi = mid;
    }
    int64_t f = lo;
    if (f == count)
        return -1;
    if (ps[f] > first && f > 0)
        --f;
    *opening = first != 0 && f > 0 ? cd[f - 1] : cd[0];
    return f;
}

int32_t dataChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const int32_t channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d %s", channel, "Data");
    return 1;
}

bool drawTrace(const uint32_t* cd, const int64_t* ps, int64_t count, VqG_Recorder* recorder,
               const PluginRect& r, int64_t first, int64_t last, const VqG_XScale& scale, bool fromLeftEdge) {
    if (!cd || !ps || count <= 0)
        return true;
    uint32_t startCode = 0;
    const int64_t f = traceStart(cd, ps, count, first, &startCode);
    if (f < 0)
        return true; // the span lies after the last item
    if (f == 0 && ps[0] > last)
        return true; // the span lies before the first item
    VqG_PointList points;
    if (!points.init(r.right > r.left ? r.right - r.left : 0))
        return false;
    int32_t y = startCode == 1 ? r.top : r.bottom;
    if (fromLeftEdge)
        points.addPoint(r.left, y);
    for (int64_t i = f; i < count; ++i) {
        int32_t x = scale.sampleToX(ps[i]);
        if (x < r.left)
            continue;
        if (x < 0)
            x = 0;
        if (cd[i] == 1) {
            if (y != r.top)
                points.addPoint(x, r.bottom);
            y = r.top;
        } else {
            if (y != r.bottom)
                points.addPoint(x, r.top);
            y = r.bottom;
        }
        points.addPoint(x, y);
        if (ps[i] > last)
            break;
    }
    if (points.count() > 0)
        VqG_AddPolyline(recorder, points.points(), points.count());
    return true;
}

void DistanceCount::addRare(int64_t d, int64_t lane) {
    if (uint64_t(d) < uint64_t(kDirect)) {
        seen[size_t(d)] = 1;
        order.push_back(d);
        ++counts[size_t((lane & (kLanes - 1)) * kDirect + d)];
        return;
    }
    if (d > INT32_MAX)
        return;
    const auto it = far.emplace(d, 0);
    if (it.second)
        order.push_back(d);
    ++it.first->second;
}

std::vector<std::pair<int32_t, int64_t>> DistanceCount::list() const {
    std::vector<std::pair<int32_t, int64_t>> out;
    out.reserve(order.size());
    for (const int64_t d : order) {
        int64_t n = 0;
        if (uint64_t(d) < uint64_t(kDirect)) {
            for (int l = 0; l < kLanes; ++l)
                n += counts[size_t(l * kDirect + d)];
        } else {
            n = far.at(d);
        }
        out.emplace_back(int32_t(d), n);
    }
    return out;
}

void DistanceCount::clear() {
    counts.assign(size_t(kLanes * kDirect), 0);
    seen.assign(size_t(kDirect), 0);
    order.clear();
    far.clear();
}

int32_t mostFrequentDistance(const std::vector<std::pair<int32_t, int64_t>>& list, int32_t none,
                             int64_t* count) {
    int32_t best = none;
    int64_t bestCount = 0;
    for (const auto& e : list)
        if (e.second > bestCount) {
            best = e.first;
            bestCount = e.second;
        }
    *count = bestCount;
    return best;
}

int32_t mostFrequentUnit(const std::vector<std::pair<int32_t, int64_t>>& list, int64_t transitions) {
    int64_t bestCount = 0;
    const int32_t best = mostFrequentDistance(list, 1, &bestCount);
    int32_t divisor = 1;
    if (bestCount > (transitions >> 3))
        for (const auto& e : list)
            if (e.second > (bestCount >> 3) && e.first != 0) {
                const int32_t q = best / e.first;
                if (q * e.first != 0 && q > divisor)
                    divisor = q;
            }
    return best / divisor;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end, int64_t* last) {
    *last = int64_t(context->PositionTable[VQ_POS_BUFFER_TAIL]) - 1;
    const uint32_t range = uint32_t(context->settingWords[kRangeWord]);
    const int from = int(range & 0xF), to = int((range >> 4) & 0xF);
    *start = from > 0 && from < VQ_POS_COUNT ? int64_t(context->PositionTable[from]) : 0;
    *end = to > 0 && to < VQ_POS_COUNT ? int64_t(context->PositionTable[to]) : *last;
    if (*start > *end) {
        const int64_t s = *start;
        *start = *end;
        *end = s;
    }
}

} // namespace linecode
