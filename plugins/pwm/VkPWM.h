#pragma once
// The PWM decoder: the frequency and duty of every period of one channel, or
// signed speed curves from up to three pulse/direction channel pairs with an
// optional composed curve behind them. Qt-free; the exports are VqPWM64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace pwm {

// Settings words from +1688.
enum Word {
    kWordMode = 0,
    kWordDutyColours = 1,
    kWordOptions = 2,
    kWordSpeed = 3,
    kWordLines = 4,
    kWordEdge = 5
};

constexpr uint32_t kIdle = 0x80000000u;
constexpr uint32_t kKiloHertz = 1u << 30;      // PWM frequency/duty code
constexpr uint32_t kSpeedKiloHertz = 1u << 25; // speed code
constexpr uint32_t kSpeedStopped = 1u << 24;
constexpr uint32_t kComposed = 0x84000000u;
constexpr uint32_t kCurveMarks[3] = {0x20000000u, 0x10000000u, 0x08000000u};
constexpr uint32_t kPositive = 0x80000000u, kNegative = 0x40000000u;

// Mode and option bits that select the decode and the texts.
constexpr uint32_t kModeExtremes = 1u << 12;
constexpr uint32_t kModeDraw = 1u << 15;
constexpr uint32_t kModeDutyView = 1u << 19;
constexpr uint32_t kModeFreqView = 1u << 20;
constexpr uint32_t kModeRpmView = 1u << 21;
constexpr uint32_t kOptionSpeed = 1u << 9;
constexpr uint32_t kOptionEncoder = 1u << 10;

const char* sampleRateErrorText();

// The settings record: what DefaultSettings writes and the dialog loads and
// stores. The rows the dialog places itself, by their place in kSettings.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow : int {
    kRowChannel = 0,    // roles 1-5 follow: the speed curves' channels
    kRowDutyView = 14,  // then the frequency and speed views
    kRowDutyLow = 19,   // the ten duty colours from 0%~9%
    kRowSpeedWord = 33, // then the encoder lines
    kRowRoleCount = 37
};

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t item, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t columns(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidths();
// The speed text of a speed or composed code.
void formatSpeedValue(uint32_t code, char* text, int size);

} // namespace pwm

class VkPWM : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    uint32_t composedStart() const { return m_composedStart; }

    // Records the trend view the settings choose of `count` result entries
    // (the context's sample rate, trigger and settings) over [from, to].
    bool drawView(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                  int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t from, int64_t to,
                  const VqG_XScale& scale);
    // The time text of a curve point `relative` samples from the trigger with
    // frequency f; the unit never grows past the finest one used before.
    int timeLabel(int64_t relative, double f, int64_t rate, char* text, int size);
    // The unit row timeLabel takes for f (0 us, 1 ms, 2 s, 3 none), kept.
    int timeUnit(double f);
    int timeRow() const { return m_timeRow; }
    // timeUnit of rate / period (truncated), without dividing.
    int timeUnitOfPeriod(int64_t rate, int64_t period);
    // The text of `relative` in unit row `row` (timeLabel without the choice).
    int formatTime(int64_t relative, int row, int64_t rate, char* text, int size);

private:
    int measurePwm();
    int decodeSpeedCurves();
    void addSpeedEntry(int64_t edges, int sense, int64_t end, int64_t start, int dir, uint32_t mark,
                       int64_t falling);
    void addComposedCurve();
    void writePwmReport(paReportWriter* writer);
    void writeSpeedReport(paReportWriter* writer);
    void writeLiveRow(paReportWriter* writer, bool pwmColours);

    DecodeDataSetting* m_context = nullptr;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_curveLast[3] = {0, 0, 0};
    uint32_t m_composedStart = 0;
    int32_t m_channel = 0;
    int32_t m_lastResult = 0;
    int64_t m_start = 0, m_end = 0;
    int64_t m_rate = 0;
    int32_t m_curveChannels[6] = {0, 1, 2, 3, 4, 5};
    bool m_showExtremes = false;
    uint32_t m_lastSpeed = 0;
    int m_timeRow = 4; // none yet
};
