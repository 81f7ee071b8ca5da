#pragma once
// What the line-code decoder and encoder share: their settings words and
// defaults, the data-rate texts, the unit interval from a rate or from the
// distances between transitions, the decode range and the two-level trace.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct DecodeDataSetting;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;

namespace linecode {

// Settings words (index into DecodeDataSetting::settingWords).
enum { kRangeWord = 0, kModeWord = 1, kRateWord = 2 };

constexpr uint32_t kUnknown = 0x80000000u;
constexpr uint32_t kNoData = 0x40000000u;
// The display-flags word while the plug-in draws its items.
constexpr uint32_t kPluginDraws = 0x8000u;

// The data-rate edit's text of a rate word ("1 MHz" for 0 or less).
std::string rateText(int32_t rate);
// The rate word of an edit text: the number at its start times 10^6 with an
// "M" anywhere, 10^3 with a "K", else 1. False when the text opens with no
// number or the rate is not above 0 or does not fit the word.
bool parseRate(const char* text, int32_t* rate);

// The unit interval when Auto-Detect is off; 0 when the rate gives none (a
// rate of 0 or less, or above the sample rate).
int32_t manualUnitInterval(int64_t sampleRate, int32_t rate);

// The distances between neighbouring transitions, in order of first
// appearance with their counts, taken while the transitions are collected:
// short ones through tables, the rest through a map; one beyond 32 bits is
// no unit of any line and counts as none. Neighbouring transitions count
// into different lanes so that a run of equal distances is no chain of
// increments of one counter.
struct DistanceCount {
    static constexpr int64_t kDirect = 4096;
    static constexpr int kLanes = 4;
    std::vector<int64_t> counts = std::vector<int64_t>(size_t(kLanes * kDirect), 0);
    std::vector<uint8_t> seen = std::vector<uint8_t>(size_t(kDirect), 0);
    std::vector<int64_t> order;
    std::unordered_map<int64_t, int64_t> far;

    // A short distance seen before goes into its lane's table (the callers'
    // loops do so through locals); this takes every other one.
    void addRare(int64_t d, int64_t lane) __attribute__((noinline));
    // Counts the distances of t[0..n) from `before` on, each from the one
    // before it; returns the last of them (`before` for none).
    int64_t count(const int64_t* t, int64_t n, int64_t before);
    // (distance, count) in order of first appearance.
    std::vector<std::pair<int32_t, int64_t>> list() const;
    void clear();
};

// The distance counted most often (the first of equals) and its count in
// *count; `none` with a count of 0 when no distance was counted.
int32_t mostFrequentDistance(const std::vector<std::pair<int32_t, int64_t>>& list, int32_t none,
                             int64_t* count);

// The unit of the distances (distance, count) in order of first appearance
// over `transitions` transitions: the most frequent distance divided by the
// largest whole ratio to another distance counted more than an eighth as often.
int32_t mostFrequentUnit(const std::vector<std::pair<int32_t, int64_t>>& list, int64_t transitions);

// The range of the range word's selectors, in order, and the capture's last
// sample index.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end, int64_t* last);

// Where a trace of the items from `first` on starts: the item covering
// `first` (the first at or after it, or the one before that where it lies
// after `first`), -1 when every item lies before `first`; in *opening the
// code the trace opens with (the item's before it, from a `first` past 0).
int64_t traceStart(const uint32_t* codes, const int64_t* positions, int64_t count, int64_t first,
                   uint32_t* opening);

// The ChannelName export of both: "<channel> Data".
int32_t dataChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);

// The two-level trace of the items in [first, last] into the recorder: a 1 is
// high (rect top), every other code low; with `fromLeftEdge` the trace starts
// at the rect's left edge, else at the first visible item. Items must ascend.
bool drawTrace(const uint32_t* codes, const int64_t* positions, int64_t count, VqG_Recorder* recorder,
               const PluginRect& rect, int64_t first, int64_t last, const VqG_XScale& scale,
               bool fromLeftEdge = true);

} // namespace linecode
