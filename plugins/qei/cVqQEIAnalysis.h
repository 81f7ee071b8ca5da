#pragma once
// The quadrature-encoder decoder: every change of QEA or QEB is one count
// (four a pulse). Without the index channel each accepted count is one period
// code (samples since the previous count); with it, each is an angle code
// (counts since the index zero edge) and a period code at one position. The
// texts, the report and the defaults of the plug-in go with it.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace qei {

// Settings flags (DecodeDataSetting::settingsFlags).
enum : uint16_t { kValid = 1, kIndexMode = 2, kRisingZero = 4, kDrawCurve = 8 };
// Settings words: the range selectors, the colour nibbles, pulses per rotation.
enum { kRangeWord = 0, kColourWord = 1, kPulseWord = 2 };
// The display-flags bit that tells the host the plug-in draws a curve.
constexpr uint32_t kCurveDisplayFlag = 0x8000u;

constexpr uint32_t kStartCode = 0xFFFFFFFFu;
constexpr uint32_t kNoTextCode = 0xFFFFFFFEu;
constexpr uint32_t kIndexCode = 0;
constexpr uint32_t kAngleFlag = 0x80000000u;
// A period longer than the code can say saturates here.
constexpr uint32_t kMaxPeriod = 0x7FFFFFFFu;

inline bool isAngle(uint32_t code) {
    return (code & kAngleFlag) && code != kStartCode && code != kNoTextCode;
}
inline bool isPeriod(uint32_t code) {
    return code != kIndexCode && !(code & kAngleFlag);
}

// The derived values; false (and nothing written) when pulses per rotation or
// the sample rate is 0 or less: a settings error, never a division.
bool speedRpm(const DecodeDataSetting* context, uint32_t period, int32_t* rpm);
bool angleDegrees(const DecodeDataSetting* context, uint32_t counts, double* degrees);
// The text shown in place of a value that cannot be derived.
const char* settingsErrorText(const DecodeDataSetting* context);

// The settings: what the defaults write and the dialog shows and stores;
// the indexes of the index switch and of the role count among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingIndexMode, kSettingRoleCount;

void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrGroup, char* text, int32_t size);
int32_t reportColumns(DecodeDataSetting* context, char* text, int32_t size);
int angleColour(const DecodeDataSetting* context);
int speedColour(const DecodeDataSetting* context);

} // namespace qei

class cVqQEIAnalysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The chart of items [0, n) over [from, to] (QeiPlot), drawn only while
    // this decoder holds results, "Draw Curve" is set and the items are given.
    // False when the recorder took no more.
    bool drawCurve(const DecodeDataSetting* context, const uint32_t* itemCodes, const int64_t* itemPositions,
                   int64_t n, VqG_Recorder* recorder, const PluginRect& rect, int64_t from, int64_t to,
                   const VqG_XScale& scale) const;

    // Whether the last walk ran to its end (an abort or a refused check ends it).
    bool walkSucceeded() const { return m_walkOk; }
    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }

private:
    bool plainWalk(paSampleCursor& cursor);
    bool indexWalk(paSampleCursor& cursor);

    DecodeDataSetting* m_context = nullptr;
    int m_qea = 0, m_qeb = 1, m_indx = 2;
    int64_t m_start = 0;
    int64_t m_end = 0;
    bool m_walkOk = false;
};
