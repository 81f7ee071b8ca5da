#pragma once
// The A/D converter bus decoder: 4 to 32 data lines on consecutive capture
// channels read as one number at every bus change (unclocked), at every
// active clock edge, or at every active clock edge while the chip select is
// active (with an idle entry where it ended). Qt-free.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
} // namespace vqplugin
class paSampleCursor;
struct PluginRect;
struct VqG_Recorder;
struct VqG_XScale;

namespace adc {

// Settings words (indexes of the settings words block).
enum Word { kWordWidth = 0, kWordInput = 1, kWordRange = 2, kWordTop = 3, kWordBottom = 4 };

// The input and display word.
constexpr uint32_t kClock = 1u << 0;
constexpr uint32_t kChipSelect = 1u << 1;
constexpr uint32_t kMsbFirst = 1u << 2;
constexpr uint32_t kCurve = 1u << 3;
constexpr uint32_t kDataBounds = 1u << 12;
// The range and mode word.
constexpr uint32_t kRising = 1u << 9;
constexpr uint32_t kActiveHigh = 1u << 10;
constexpr uint32_t kSigned = 1u << 11;
constexpr uint32_t kEnteredBounds = 1u << 12;
constexpr uint32_t kRamp = 1u << 15;
// Settings flag: the Ramp/Step choice is valid.
constexpr uint16_t kRampStepValid = 1u << 4;

constexpr uint32_t kDefaultInput = 0x0C53u;
constexpr uint32_t kDefaultRange = 0xE000u;

// Every setting once: what DefaultSettings writes and the dialog stores (the
// width, the roles, the radio buttons' bits and the bounds through the
// dialog's hooks).
extern const vqplugin::SettingsDeclaration kSettings;
// The settings the dialog's hooks store, by their place in kSettings.
enum SettingRow : int {
    kAdcRowRoleCount = 10,
    kAdcRowWidth,
    kAdcRowCurve = 15,
    kAdcRowRising = 21,
    kAdcRowActiveHigh,
    kAdcRowSigned,
    kAdcRowActiveLow = 25,
    kAdcRowFalling,
    kAdcRowRamp,
    kAdcRowTop,
    kAdcRowBottom
};

constexpr uint32_t kIdleUnsigned = 0xFFFFFFFFu;
constexpr uint32_t kIdleSigned = 0x7FFFFFFFu;

// What the settings words say.
struct Settings {
    int width = 8;
    uint32_t input = kDefaultInput;
    uint32_t range = kDefaultRange;
    int mode() const { return int(input & 3u); }
    bool msbFirst() const { return (input & kMsbFirst) != 0; }
    bool isSigned() const { return (range & kSigned) != 0; }
    uint32_t idleCode() const { return isSigned() ? kIdleSigned : kIdleUnsigned; }
    int dataColour() const { return int((input >> 4) & 0xFu); }
    int curveColour() const { return int((input >> 8) & 0xFu); }
};
Settings settingsOf(const DecodeDataSetting* context);

// The bus value of `width` lines from `first` in a 16-byte channel state:
// MSB or LSB first, two's complement sign-extended when signed.
uint32_t busValue(const uint8_t state[16], int first, int width, bool msbFirst, bool isSigned);

// The exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidths();
// Item text and colours; rewrites an ASCII or unknown display radix to hex.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
// The value as its report and item text.
void valueText(const DecodeDataSetting* context, const Settings& s, uint32_t code, char* text, int size);

// The value curve of the items (codes, positions) over [first, last].
bool drawCurves(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
                const VqG_XScale& scale);

} // namespace adc

class CVqADCAnalysis : public paBuildReport {
public:
    // The unclocked mode's own pair, used in stream mode (streams 3 and 4);
    // otherwise every mode writes the framework's pair, which Analysis hands over.
    paCodeArray unclockedCodes;
    paPositionArray unclockedPositions;

    void decode(DecodeDataSetting* context) override;
    // 1 when the walk completed, 0 when the host stopped it or the settings
    // are refused.
    int decodeRun(DecodeDataSetting* context);
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

private:
    int walk();
    void sampleBus(int64_t position, const uint8_t state[16]);
    void latchBus(int64_t position, const uint8_t state[16]);
    uint32_t readBus(const uint8_t state[16]) const;
    paCodeArray& pairCodes();
    paPositionArray& pairPositions();

    DecodeDataSetting* m_context = nullptr;
    adc::Settings m_settings;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_rangeStart = 0, m_rangeEnd = 0;
    int32_t m_roles[64] = {};
    int m_firstData = 0;
    uint32_t m_lastValue = 0xFFFFFFFFu;
    bool m_hasLastValue = false;
};
