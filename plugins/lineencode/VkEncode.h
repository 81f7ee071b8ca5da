#pragma once
// The line-code encoder: one channel read as plain NRZ data (the level during
// a bit is the bit), cut into bits with an estimated bit time and recorded as
// the level items of one of fourteen line codes, which the plug-in draws
// under its label.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct DecodeDataSetting;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin

namespace linecode {
struct DistanceCount;
}

namespace lineencode {

enum OutputCode {
    kNrziOne = 0,
    kNrziZero = 1,
    kManchesterThomas = 2,
    kManchesterIeee = 3,
    kDiffManchester = 4,
    kAmi = 5,
    kAmiB8zs = 6,
    kAmiHdb3 = 7,
    kPseudoternary = 8,
    kMlt3 = 9,
    kCmi = 10,
    kBiphaseMark = 11,
    kMiller = 12,
    kModifiedMiller = 13,
    kOutputCodes = 14
};

// Mode word: bits 0-7 the output code, bit 8 Auto-Detect off, bits 16-23
// the number of the channel label.
constexpr uint32_t kCodeMask = 0xFF;
constexpr uint32_t kManualRate = 0x100;
constexpr int kLabelShift = 16;
// Symbols a limited encoder emits at most.
constexpr int64_t kSymbolLimit = 256000;

// The settings, declared once, and the dialog's boxes; the index of the
// code list.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
enum SettingIndex { kSetCode = 0, kSetChannel = 3 };
void writeEncodeDefaults(DecodeDataSetting* context);

inline bool threeLevels(int code) {
    return code >= kAmi && code <= kMlt3;
}

// The trace of the items in [first, last]: two levels for the two-level
// codes, zero, positive and negative for the AMI family and MLT-3.
bool drawTrace(int outputCode, const uint32_t* codes, const int64_t* positions, int64_t count,
               VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale);

} // namespace lineencode

class VkEncode : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // The end marker is not counted.
    int64_t closingItems() const override { return 1; }
    // No report.
    void buildReport(DecodeDataSetting*, int64_t) override {}

    // What the last run found, for tests and the benchmark.
    int64_t bitTime() const { return m_p; }
    int64_t transitionCount() const { return m_transitionCount; }
    // The last run had no bit time (a settings error): only the framing items.
    bool bitTimeMissing = false;

private:
    bool collect(paSampleCursor& cursor, linecode::DistanceCount* distances);
    int64_t estimateBitTime(const DecodeDataSetting* context, linecode::DistanceCount* distances) const;
    // The distances collect counted with their counts, as the line-code
    // estimate takes them; once a run, out of line.
    std::vector<std::pair<int32_t, int64_t>> distanceList(const linecode::DistanceCount& distances) const
        __attribute__((cold));
    // An item is never placed before the one before it (a bit rounded to
    // start before the range or the previous transition).
    void put(int64_t position, uint32_t code) {
        if (position < m_lastPosition)
            position = m_lastPosition;
        m_lastPosition = position;
        addItem(position, code);
    }
    // Counts one symbol of a limited encoder; false once the limit is passed.
    bool count() {
        if (m_symbols + 1 > lineencode::kSymbolLimit) {
            m_stopped = true;
            return false;
        }
        ++m_symbols;
        return true;
    }
    // Walks the stretches: encode(d, n, t) for n bits of value d before
    // transition t; stops once the encoder stops.
    template <class Stretch> void stretches(Stretch encode);
    void encode(int code);
    void encodeBiphaseMark();

    void growTransitions(int64_t n);
    void farGap(uint32_t* slot, int64_t d) __attribute__((noinline));

    // The level changes of the range, kept from one run to the next: each as
    // its distance from the one before (the first from the range start), in
    // 32 bits to halve the bytes both passes move. A distance that does not
    // fit is kFarGap there and, in order, in m_far.
    static constexpr uint32_t kFarGap = 0xFFFFFFFFu;
    std::unique_ptr<uint32_t[]> m_gaps;
    std::vector<int64_t> m_far;
    // Auto-Detect's counts of the short distances, one lane per neighbour,
    // the lanes a little more than 4 KiB apart so that the counters of one
    // distance do not share their low address bits.
    static constexpr int64_t kLaneStride = 4096 + 8;
    std::unique_ptr<int64_t[]> m_laneCounts;
    int64_t m_transitionCount = 0, m_transitionCapacity = 0;
    int64_t m_start = 0, m_end = 0, m_last = 0;
    int64_t m_p = 0;
    paDivider m_unit;
    int m_startLevel = 0;
    int64_t m_symbols = 0;
    int64_t m_lastPosition = 0;
    bool m_stopped = false;
};
