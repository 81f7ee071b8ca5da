/*
 * Draws the decoded audio samples as one strip per channel, with grid lines, traces, extreme
 * values and a scale at the right edge. drawWaveform() takes the sample width from the draw word
 * and the strip count and scale factor from a small parameter file. showAudio() writes that file
 * under the path drawParamPath() gives, so writer and reader agree on it. Codes are interleaved by
 * channel, and sampleToY() places traces, grid and scale alike, which keeps them aligned.
 */
#include "plugins/soundwire/SoundWireDraw.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "plugins/soundwire/SoundWireSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace soundwire {

namespace {

// The five levels of a scale run down from top by step: 30000, 15000, 0, -15000 and -30000 for 16
// bits. The table's order must match levelIndex().
struct Levels {
    int64_t top, step;
};
constexpr Levels kLevels[4] = {
    {30000, 15000}, {500000, 250000}, {8000000, 4000000}, {2000000000, 1000000000}};
constexpr int kLevelCount = 5;
constexpr uint32_t kGridPen = 0x006000, kTracePen = 0xA8FF30, kLabelText = 0x00FFFF;
constexpr uint32_t kSeparatorPen = 0xC8C8C8, kScalePen = 0xFFFFFF;

int64_t signExtend(uint32_t code, int w) {
    if (w <= 0 || w >= 32)
        return int32_t(code);
    // Bits above the width are dropped first, so a code gives the same result whether or not its
    // sign already fills the upper bits.
    const uint32_t v = code & ((1u << w) - 1);
    return (v >> (w - 1)) & 1 ? int64_t(v) - (int64_t(1) << w) : int64_t(v);
}

int32_t text(VqG_Recorder* rec, int32_t x, int32_t y, const char* t) {
    return VqG_RecordTextOut(rec, x, y, t, int32_t(strlen(t)));
}

// A label value at the samples' scale before the full-scale normalisation.
int64_t shown(int64_t v, double divisor) {
    // A divisor of 0 means no scaling; with a factor of 2, the code 20000 is labelled 10000.
    return divisor != 0 ? int64_t(double(v) / divisor) : v;
}

} // namespace

std::string drawParamPath() {
    char folder[4096];
    vqplugin::tempDirectory(folder, sizeof folder);
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    char working[260] = {};
    vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, working);
    // Only whether the host names a working folder matters here; its text does not enter the path.
    if (working[0]) {
        dir += "Temp/";
        mkdir(dir.c_str(), 0777); // an existing folder is fine
    }
    return dir + "SoundwireDrawWaveParam.tmp";
}

bool readDrawParams(const std::string& path, DrawParams* out) {
    *out = DrawParams();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line, key;
    while (std::getline(in, line)) {
        // The file is read in binary and its lines end in CR LF, so the CR is still there and
        // would spoil the key comparison.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            key = line;
            continue;
        }
        if (key == "[AUDIOINFO.CHCOUNT]") {
            // Of several counts the largest wins.
            out->channelCount = std::max(out->channelCount, atoi(line.c_str()));
        } else if (key == "[SOUNDWIREINFO.ENABLECH]") {
            for (const char* p = line.c_str(); *p;) {
                char* end = nullptr;
                const long c = strtol(p, &end, 10);
                // Any text between the numbers is skipped one character at a time, so "0,2" sets
                // bits 0 and 2, giving a mask of 5.
                if (end == p) {
                    ++p;
                    continue;
                }
                if (c >= 0 && c < 32)
                    out->channelMask |= 1u << c;
                p = end;
            }
        } else if (key == "[SOUNDWIREINFO.FULLSCALE]") {
            out->fullScale = strtod(line.c_str(), nullptr);
        }
        // A header applies to the next line only, even an empty one; further lines are ignored
        // until another header.
        key.clear();
    }
    return true;
}

int levelIndex(int width) {
    return width == 20 ? 1 : width == 24 ? 2 : width == 32 ? 3 : 0;
}

int32_t sampleToY(int64_t value, int width, int32_t stripHeight) {
    const double span = double(stripHeight - 2);
    if (width == 32) {
        // The unsigned wrap makes a raw code and its signed value equal: 4294967295 and -1 both
        // give a distance of 2147483648 from the top.
        const uint32_t d = uint32_t(int64_t(INT32_MAX) - value);
        return int32_t(double(d) * span / 4294967295.0);
    }
    if (width != 20 && width != 24)
        width = 16;
    // The largest value maps to 0 and the smallest to the full span. At 16 bits and a height of
    // 100, 32767 gives 0, 0 gives 48 and -32768 gives 98.
    const int64_t m = (int64_t(1) << width) - 1;
    const int64_t v = signExtend(uint32_t(value), width);
    // Multiplied first, so that the smallest value lands on h - 2 exactly.
    return int32_t(double((m + 1) / 2 - 1 - v) * span / double(m));
}

bool drawWaveform(const DecodeDataSetting* context, uint32_t drawInfo, const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to) {
    // Having nothing to draw counts as success; false is kept for a failed recording or
    // allocation.
    if (!context || !codes || !positions || from == to)
        return true;
    const int w = int(drawInfo >> 24);
    DrawParams params;
    readDrawParams(drawParamPath(), &params);
    const uint32_t mask = params.channelMask | ((drawInfo >> 16) & 0xFF);
    const int n = params.channelCount;
    if (n < 1)
        return true;
    bool ok = true;
    const int32_t h = (rect.bottom - rect.top) / n - 4;
    std::vector<int32_t> start(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        start[size_t(i)] = rect.top + h * i + 2;
    // The extra entry closes the last strip, so start[i + 1] is valid for every strip. A height of
    // 200 from 0 with two strips gives starts at 2 and 98, then 200.
    start[size_t(n)] = rect.bottom;
    const Levels lv = kLevels[levelIndex(w)];

    VqG_CPen pen;
    VqG_SetPen(&pen, VQG_PS_SOLID, 1, kGridPen);
    VqG_SelectPen(rec, &pen);
    for (int l = 0; l < kLevelCount; ++l)
        for (int i = 0; i < n; ++i) {
            const int32_t y = start[size_t(i)] + sampleToY(lv.top - l * lv.step, w, h);
            // The call stands before "&& ok" so that it is still made after an earlier failure.
            ok = VqG_RecordLine(rec, rect.left, y, rect.right, y) && ok;
        }

    // Strips in the order of the enabled channels, whatever their numbers.
    std::vector<int> list;
    for (int c = 0; c < 32; ++c)
        if (mask & (1u << c))
            list.push_back(c);
    if (list.empty())
        return ok;
    const int64_t channels = int64_t(list.size());
    std::vector<int64_t> highest(list.size(), -17000000), lowest(list.size(), 17000000);
    for (int64_t k = 0; k < count; ++k) {
        const size_t j = size_t(k % channels);
        const int64_t v = signExtend(codes[k], w);
        if (v > highest[j])
            highest[j] = v;
        else if (v < lowest[j])
            lowest[j] = v;
    }

    // The strip count and the enabled channels come from different sources and may differ: surplus
    // strips stay without a trace and surplus channels are skipped.
    const int strips = int(std::min<int64_t>(n, channels));
    std::vector<VqG_PointList> lines(static_cast<size_t>(strips));
    const int32_t columns = std::max(1, rect.right - rect.left);
    for (VqG_PointList& pl : lines)
        if (!pl.init(columns))
            return false;
    const VqG_XScale& scale = VqG_ModuleScale();
    // The search needs ascending positions. k remains an index into the whole stream, so k %
    // channels still names the right channel when the view starts in mid-stream.
    int64_t k = std::lower_bound(positions, positions + count, from) - positions;
    for (; k < count && positions[k] <= to; ++k) {
        const int j = int(k % channels);
        if (j >= strips)
            continue;
        lines[size_t(j)].addPoint(scale.sampleToX(positions[k]),
                                  start[size_t(j)] + sampleToY(codes[k], w, h));
    }
    VqG_SetPen(&pen, VQG_PS_SOLID, 1, kTracePen);
    VqG_SelectPen(rec, &pen);
    for (const VqG_PointList& pl : lines)
        if (pl.count() > 1)
            ok = VqG_AddPolyline(rec, pl.points(), pl.count()) && ok;

    const bool fullScale = (uint32_t(context->settingWords[kAudioSelection]) >> 16) & 1;
    // This is the factor showAudio() applied to the codes, and 0 turns the division off in
    // shown().
    const double divisor = fullScale ? params.fullScale : 0;
    ok = VqG_RecordTextColor(rec, kLabelText) && ok;
    char t[96];
    snprintf(t, sizeof t, "Max: %lld(CH%d)", (long long)shown(highest[0], divisor), list[0]);
    ok = text(rec, rect.left, rect.top, t) && ok;
    for (int i = 0; i < strips; ++i) {
        // Labels are left out of strips too low to hold them; the first Max label is recorded
        // regardless.
        if (i > 0 && h > 20) {
            snprintf(t, sizeof t, "Max: %lld(CH%d)", (long long)shown(highest[size_t(i)], divisor),
                     list[size_t(i)]);
            ok = text(rec, rect.left, start[size_t(i)], t) && ok;
        }
        if (h > 35) {
            if (fullScale)
                snprintf(t, sizeof t, "Min: %lld(CH%d)", (long long)shown(lowest[size_t(i)], divisor),
                         list[size_t(i)]);
            else
                snprintf(t, sizeof t, "Min: %lld", (long long)lowest[size_t(i)]);
            ok = text(rec, rect.left, start[size_t(i) + 1] - 15, t) && ok;
        }
    }

    VqG_SetPen(&pen, VQG_PS_SOLID, 1, kSeparatorPen);
    VqG_SelectPen(rec, &pen);
    for (int i = 1; i < n; ++i) {
        const int32_t y = start[size_t(i)];
        ok = VqG_RecordLine(rec, rect.left, y, rect.right, y) && ok;
        ok = VqG_RecordLine(rec, rect.left, y - 1, rect.right, y - 1) && ok;
    }

    VqG_SetPen(&pen, VQG_PS_SOLID, 1, kScalePen);
    VqG_SelectPen(rec, &pen);
    ok = VqG_RecordTextColor(rec, kScalePen) && ok;
    // Kept as a fraction so that rounding does not add up: a spacing of 22 gives 4.4, with minor
    // ticks at 4, 8, 13 and 17.
    const double minor = double(sampleToY(lv.top - lv.step, w, h) - sampleToY(lv.top, w, h)) / 5;
    std::vector<int32_t> labelEnd(size_t(n), INT_MIN);
    for (int l = 0; l < kLevelCount; ++l) {
        const int64_t level = lv.top - l * lv.step;
        snprintf(t, sizeof t, "%lld", (long long)shown(level, divisor));
        const int32_t width = VqG_TextWidth(rec, t, int32_t(strlen(t)));
        const int32_t y0 = sampleToY(level, w, h);
        for (int i = 0; i < n; ++i) {
            const int32_t y = start[size_t(i)] + y0, end = start[size_t(i) + 1];
            ok = VqG_RecordLine(rec, rect.right, y, rect.right - 8, y) && ok;
            for (int m = 1; m <= 4; ++m) {
                const int32_t ym = y + int32_t(m * minor);
                if (ym >= end)
                    break;
                ok = VqG_RecordLine(rec, rect.right, ym, rect.right - 4, ym) && ok;
            }
            // A label is recorded only if it starts below the previous one and ends inside its
            // strip; INT_MIN lets the first pass the overlap test. The tick is drawn either way.
            if (y > labelEnd[size_t(i)] && y + rec->fontHeight <= end) {
                ok = text(rec, rect.right - width - 10, y, t) && ok;
                labelEnd[size_t(i)] = y + rec->fontHeight;
            }
        }
    }
    return ok;
}

} // namespace soundwire
