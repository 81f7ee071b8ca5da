#pragma once
// The HDQ decoder core: one captured channel read as the single-wire HDQ bus of
// battery fuel gauges. Low and high times are measured against fixed timing
// windows; breaks, recoveries, 7-bit commands, the R/W bit and data bytes
// become one code each, starting at the position appended before it.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace hdq {

// Item codes: the kind in the top byte, the value in the low byte.
enum : uint32_t {
    kIdle = 0x01000000u,
    kError = 0x02000000u, // + 0 address, 1 R/W bit, 2 data
    kRwError = 0x02000001u,
    kDataError = 0x02000002u,
    kBreakRecovery = 0x04000000u,
    kBreak = 0x08000000u,
    kWrite = 0x10000000u,
    kRead = 0x20000000u,
    kData = 0x40000000u,
    kCommand = 0x80000000u
};

// Settings words: the range selectors, the options, the colours.
enum { kWordRange = 0, kWordOption = 1, kWordColour = 2 };
constexpr uint32_t kOptionBattery = 1u << 0;
constexpr uint32_t kOptionInverse = 1u << 12;
constexpr uint32_t kDefaultColours = 0x653210u;
// Colour nibbles of the colour word.
enum { kColourBreak = 0, kColourRecovery, kColourAddress, kColourRead, kColourWrite, kColourData };

inline uint32_t modelIndex(uint32_t option) {
    return (option >> 1) & 0xF;
}

// The fuel-gauge models in the order of their index (bits 1-4 of the option word).
constexpr int kModelCount = 6;
const char* modelName(int index);

// The battery report form: battery information on for models 0 to 3.
bool batteryForm(uint32_t option);

// Model 4's names (empty where it has none).
const char* model4CommandName(uint32_t address);
const char* model4Unit(uint32_t address);
const char* model4SubcommandName(uint32_t data);

// The register formatter of fuel-gauge `model` (0 to 3): state 0 names the
// register of `address` in `value` (256 bytes); state 1 formats the data byte
// `current` (with `previous` as a 16-bit register's low byte) and sets state 2
// when a value was made. False: `value` is a list of "/"-ended pieces.
bool formatRegister(int model, uint32_t address, uint32_t previous, uint32_t current, char* value, char* unit,
                    uint32_t radix, bool read, int* state);

constexpr int kWidthSlots = 32;
uint32_t* columnWidthTable();
// The second width set, taken at the first decode and kept.
void useDecodedWidths();

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// The settings: the channel, the options, six colours and the decode range.
extern const vqplugin::SettingsDeclaration kSettings;
// DefaultSettings: the declared defaults.
void loadDefaults(DecodeDataSetting* context);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);

// A decode refused for its settings (sample rate, channel) tells the user
// through this hook: the module queues the text to the GUI thread.
void setNoticeHook(void (*hook)(const char* text));

} // namespace hdq

class HDQ_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The battery-information form: each register named, with its value and unit.
    void writeBatteryReport(paReportWriter* writer, DecodeDataSetting* context);
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The terminator at the range end (or where a stopped walk ended).
    int64_t closingItems() const override { return 1; }

    // The decode range of the range word, in order.
    void setRangeFromSettings(const DecodeDataSetting* context);

    // The last decode had a sample rate of 0 or above 4 GHz (nothing decoded).
    bool rateInvalid = false;
    int64_t rangeStart = 0, rangeEnd = 0;
    int channel = 0;

private:
    // The walk over the cursor bound to the range; false when the rate is out
    // of range or the host stopped it.
    bool walk(paSampleCursor& cursor, DecodeDataSetting* context);
};
