#pragma once
// The PMBus decoder: the two-wire bus (SCK role 0, SDA role 1) as START,
// address, R/W, acknowledge, command, data, PEC and STOP items, or with
// "Timeout Check" the clock-low phases longer than the timeout; their texts,
// colours and the per-transaction report.
#include "engine/plugins/paBuildReport.h"
#include "plugins/pmbus/PMBusCommands.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace pmbus {

// Settings words (index into DecodeDataSetting::settingWords).
enum {
    kWordRange = 0,
    kWordColour1 = 1,
    kWordColour2 = 2,
    kWordTimeoutWhole = 3,
    kWordTimeoutFraction = 4,
    kWordTimeoutScale = 5
};

// Bits of the settings flags byte.
enum : uint32_t {
    kFlagValid = 1u << 0,
    kFlagPec = 1u << 1,
    kFlagEightBit = 1u << 2,
    kFlagTimeout = 1u << 3,
    kFlagStretching = 1u << 7
};

// Item types (bits 0-7 of a code; bits 8-15 carry the byte value, 16-23 the
// byte's index in its segment or, on a data acknowledge, the bytes so far).
enum : uint32_t {
    kIdle = 0,
    kStart = 1,
    kRestart = 2,
    kAddr7 = 3,
    kAddr8 = 4,
    kRead = 7,
    kWrite = 8,
    kAck = 9,
    kNak = 10,
    kDataRead = 11,
    kDataWrite = 12,
    kCommand = 13,
    kExtended = 14,
    kPecGood = 15,
    kPecBad = 16,
    kStop = 17,
    kUnknown = 18,
    // Data bytes of an overlong segment that were not kept; bits 8-31 count them.
    kOverlong = 19
};

// Clock-stretching item codes of the "Clock Stretching" display.
constexpr uint32_t kStretchCode0 = 0x40000000u;
constexpr uint32_t kStretchCode1 = 0x40000001u;
// A segment keeps this many data bytes; past it the last byte replaces the one
// before, which is counted as skipped.
constexpr int kSegmentBytes = 256;

struct Colours {
    int start, address, write, read, command, data, pec, restart, stop;
};
Colours colours(const DecodeDataSetting* context);
// The timeout in microseconds (whole + fraction x 10^-scale, scale held to 0..30).
double timeoutMicroseconds(const DecodeDataSetting* context);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores;
// where among them the timeout switch, the filter and the first timeout word are.
extern const vqplugin::SettingsDeclaration kSettings;
struct PmbusSettingIndexes {
    int timeoutCheck, filter, timeoutWords;
};
extern const PmbusSettingIndexes kSettingIndexes;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

} // namespace pmbus

class AnalysisPM : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
};
