#pragma once
// The I2C decoder: frames of a two-wire bus (SCL role 0, SDA role 1) as items,
// or in duration mode the clock-low phases longer than a timeout; their texts,
// colours and the report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace i2c {

// Settings words (index into DecodeDataSetting::settingWords).
enum {
    kWordRange = 0,
    kWordColours = 1,
    kWordOptions = 2,
    kWordTimeoutInt = 3,
    kWordTimeoutFrac = 4,
    kWordTimeoutDigits = 5
};

// Settings flags (low byte at offset 404).
enum : uint32_t {
    kFlagWritten = 1u << 0,
    kFlagShowNack = 1u << 1,
    kFlagDuration = 1u << 3,
    kFlagAscii = 1u << 4
};

// Bits of the range word (offset 1688).
enum : uint32_t {
    kRangeShowNack = 1u << 8,
    kRangeTenBitColumns = 1u << 29,
    kRangeEightBit = 1u << 30,
    kRangeSevenBit = 1u << 31
};

// Item kinds (top four bits of a code).
enum : uint32_t {
    kDebug = 0x1,
    kUnknown = 0x2,
    kTenBitLow = 0x5,
    kTenBitHigh = 0x6,
    kAddr8 = 0x7,
    kStop = 0x8,
    kDataWrite = 0x9,
    kDataRead = 0xA,
    kAck = 0xB,
    kReadWrite = 0xC,
    kAddr7 = 0xD,
    kStart = 0xE,
    kIdle = 0xF
};
constexpr uint32_t kIdleCode = 0xF0000000u;
constexpr uint32_t kLongestDuration = 0xFFFFFFFFu;

// Palette indexes of the colour word (offset 1692).
struct Colours {
    int address, dataWrite, dataRead, start, restart, stop;
};
Colours colours(const DecodeDataSetting* context);

bool durationMode(const DecodeDataSetting* context);
// 16 data columns per report row instead of 8.
bool sixteenColumns(const DecodeDataSetting* context);
// Clock-stretching timeout in microseconds from its three words.
double timeoutMicroseconds(const DecodeDataSetting* context);
// "12.00 us": a duration of `samples` samples at `sampleRate` hertz.
void durationText(uint64_t samples, int64_t sampleRate, char* text, int size);

// The exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
// The timeout words are the dialog's own (kept while clock stretching is off).
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

} // namespace i2c

class VkI2C : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    void writeFrameReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeDurationReport(paReportWriter* writer, DecodeDataSetting* context);
};
