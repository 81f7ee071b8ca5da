#pragma once
// The humidity/temperature sensor decoder core: one captured channel read as
// the single-wire, pulse-width-coded bus of AM2120, AM2320, CHTA30 and DHT11
// sensors (or custom timings). A reading is Start, Echo, 40 bits (humidity,
// temperature, checksum) and End; the codes carry the values, texts are made
// when shown.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingChoice;
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin

namespace htsensor {

enum : uint32_t {
    kIdle = 0xB0000000u,
    kStart = 0xA0000000u,
    kEcho = 0x80000000u,
    kHumidity = 0xC0000000u,
    kTemperature = 0xD0000000u,
    kChecksumOk = 0xE0000000u,
    kChecksumError = 0xF0000000u,
    kEnd = 0x90000000u,
    kTimingError = 0x70000000u,
};

// The phase windows, in the order of the model table and the custom words.
enum Phase { kStartLow, kStartHigh, kEchoLow, kEchoHigh, kBitLow, kZeroHigh, kOneHigh, kEndLow, kPhases };

struct Window {
    double max, min;
};
struct HTSensorModel {
    Window windows[kPhases]; // microseconds
    int calculationType;
};
constexpr int kModelRows = 4;
constexpr int kCustomModel = 4;
const HTSensorModel& modelRow(int model); // model 0..3
const char* modelName(int model);         // 0..4

// Settings words (index into DecodeDataSetting::settingWords).
enum { kWordColours = 0, kWordOptions = 1, kWordCustom = 2 };
constexpr uint32_t kDefaultColours = 0x00D90B15u;
constexpr uint32_t kSettingsValid = 1u << 24;
enum Colour { kColourHumidity, kColourTemperature, kColourChecksum, kColourStart, kColourEcho, kColourEnd };
constexpr int kErrorPalette = 14;

inline int unitOf(uint32_t options) {
    return int(options & 3);
}
inline int calculationOf(uint32_t options) {
    return int((options >> 2) & 1);
}
inline int modelOf(uint32_t options) {
    return int((options >> 4) & 0xF);
}
inline int toleranceOf(uint32_t options) {
    return int((options >> 16) & 0xFF);
}

// The defaults of words 0 to 9, written by every decode until the dialog's OK.
void writeDefaultWords(DecodeDataSetting* context);

double temperatureValue(uint32_t raw, int calculationType, int unit);
double humidityValue(uint32_t raw, int calculationType);

constexpr int kWidthSlots = 16;
uint32_t* columnWidthTable();
void fillColumnWidths();

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
// The settings, declared once, and the dialog's boxes; the indexes the
// dialog's hooks and accessors use. DefaultSettings stores nothing: the
// decode writes the defaults until the dialog's OK.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
extern const vqplugin::SettingChoice kModelChoices[kCustomModel + 1];
enum SettingIndex {
    kSetChannel = 0,
    kSetColours = 1, // six
    kSetModel = 7,
    kSetTolerance = 8,
    kSetUnit = 9,
    kSetCalculation = 10,
    kSetFrom = 11,
    kSetTo = 12,
};
void writeDefaults(DecodeDataSetting* context);

extern const char* const kMessageTitle;

} // namespace htsensor

class VkHTSensor : public paBuildReport {
public:
    // The stop check is the framework's; this takes the range, writes the
    // defaults while the settings are not valid, and decodes.
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The range end closes the last item; a reading open at the end takes
    // the separator code itself, so then nothing is left over.
    int64_t closingItems() const override { return 1 - (positions.count() - codes.count()); }

    // The eight windows of the context's model in samples (max, min), with
    // the tolerance factors and P whole picoseconds per sample. False for a
    // model past the table's custom entry.
    static bool buildWindows(const DecodeDataSetting* context, double plus, double minus, int64_t p,
                             htsensor::Window out[htsensor::kPhases]);
    // 0, 1, or 2 for an invalid bit, against windows in samples.
    static int classifyBit(const htsensor::Window w[htsensor::kPhases], int64_t low, int64_t high,
                           bool first);

    void setRangeFromSettings(const DecodeDataSetting* context);
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    void walk(DecodeDataSetting* context, const htsensor::Window w[htsensor::kPhases]);
};
