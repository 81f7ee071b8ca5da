#pragma once
// The 1-Wire decoder: every low pulse of the one line measured against the
// user's time windows (reset, presence, slot, write one, write zero) and read
// by one of two chip sets, "Raw Data" (reset, presence, data bytes) or
// "DS2401" (the ROM layer of a serial-number device with its CRC and the
// match sequence after Search ROM); its item texts and colours, its report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace onewire {

// Settings words (index into DecodeDataSetting::settingWords); times in ns.
enum {
    kWriteOneMin = 0,
    kRangeWord = 1, // bits 0-3 from, 4-7 to, 8-11 bytes per report row (0 8, 1 16, 2 32)
    kColourWord = 2, // Reset bits 0-3, Presence 4-7, Data 8-11
    kSlotMin = 3,
    kResetMin = 4,
    kResetMax = 5,
    kPresenceMin = 6,
    kPresenceMax = 7,
    kIntervalMin = 8,
    kIntervalMax = 9,
    kWriteOneMax = 10,
    kWriteZeroMin = 11,
    kWriteZeroMax = 12,
    kSlotMax = 13,
    kChipSetWord = 14 // bits 0-3
};

// settingsFlags: bit 0 stored, bit 2 MSB first, bits 3-7 the timing format.
constexpr uint16_t kFlagStored = 1u << 0;
constexpr uint16_t kFlagMsbFirst = 1u << 2;
constexpr uint16_t kDefaultFlags = 0x0011; // stored, timing format 2
inline int timingFormat(uint16_t flags) {
    return (flags >> 3) & 0x1F;
}

constexpr uint32_t kDefaultColours = 0x630; // Reset 0, Presence 3, Data 6

// Result codes: the kind in bits 28-31.
enum : uint32_t {
    kKindState = 0x9, // DS2401
    kKindUncomplete = 0xA,
    kKindData = 0xB,
    kKindPresence = 0xC,
    kKindReset = 0xD,
    kKindUnknown = 0xE,
    kKindIdle = 0xF
};
constexpr uint32_t kIdleCode = 0xF0000000u;
constexpr uint32_t kUnknownCode = 0xE0000000u;
constexpr uint32_t kUncompleteCode = 0xA0000000u;
constexpr uint32_t kRawReset = 0xD0000000u;
constexpr uint32_t kRawPresence = 0xC0000000u;
constexpr uint32_t kRawData = 0xB0000000u;
// DS2401 items: 0x90000000 + step x 0x100 + value (+ class or ok x 0x10000).
enum : uint32_t {
    kDsReset = 0,
    kDsPresence = 1,
    kDsRomCommand = 2,
    kDsFamily = 3,
    kDsSerial = 4,
    kDsCrc = 5,
    kDsMatch0 = 6,
    kDsMatch1 = 7,
    kDsMatchByte = 8
};
inline uint32_t dsCode(uint32_t step, uint32_t value, uint32_t extra = 0) {
    return 0x90000000u | extra << 16 | step << 8 | (value & 0xFF);
}
inline uint32_t dsStep(uint32_t code) {
    return (code >> 8) & 0xFF;
}

// The chip sets, in combo order.
enum ChipSet { kRawDataSet = 0, kDs2401Set = 1 };
struct ChipSetRow {
    const char* name;
    int bitOrderRule; // 0 LSB first forced, 1 MSB first forced, 2 free
};
// The rows, ended by a row with an empty name.
extern const ChipSetRow kChipSets[3];
constexpr int kChipSetCount = 2;
// The chip set of chipSetWord; an index past the table reads "Raw Data".
ChipSet chipSet(const DecodeDataSetting* context);

// The defaults of the timing words, in ns.
struct DefaultTime {
    int word;
    int32_t ns;
};
extern const DefaultTime kDefaultTimes[12];

// Dallas/Maxim CRC-8 (reflected polynomial 0x8C, initial 0, LSB first).
uint8_t crc8(const uint8_t* bytes, int count);

// The decode range of rangeWord's selectors, in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Told through the decode message hook when a decode cannot run (a sample
// rate of 0); the plug-in shows it to the user on the GUI thread.
const char* sampleRateErrorText();

// The settings: what the defaults write and the dialog shows and stores. The
// time boxes are settings 3 to 14 in the order of kDefaultTimes.
extern const vqplugin::SettingsDeclaration kSettings;
constexpr int kFirstTimeSetting = 3;

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);

} // namespace onewire

class OneWire_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing Idle at the range end is not counted.
    int64_t closingItems() const override { return 1; }

private:
    void writeRawReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeDs2401Report(paReportWriter* writer, DecodeDataSetting* context);
};
