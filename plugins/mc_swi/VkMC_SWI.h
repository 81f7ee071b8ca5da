#pragma once
// The MC single-wire decoder: the tokens of the SWI channel in two timing
// sets, bytes least significant bit first, packets by their I/O flag with the
// command row and the CRC check; its item texts and colours and its report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace mcswi {

// Settings words (index into DecodeDataSetting::settingWords): +1688, +1692, +1696.
enum { kModeWord = 0, kSpareWord = 1, kColourWord = 2 };
// modeWord bit 27: the dialog stored the settings.
constexpr uint32_t kModeStored = 0x08000000u;
constexpr uint32_t kDefaultColourWord = 0x52u;

constexpr uint32_t kSet0 = 0x80000000u;
constexpr uint32_t kSet1 = 0x40000000u;
constexpr uint32_t kIdleCode = 0x0F000000u;
// A rate of 0 or a channel the capture cannot have: one item that says so, in colour 14.
constexpr uint32_t kSettingsErrorCode = 0x01000E00u;

// The decode range of modeWord's selectors (bits 16-19 and 20-23), in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);
// Nanoseconds as whole samples at `rate` Hz, truncated.
int64_t samplesOf(int64_t ns, int64_t rate);

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
extern const char* const kReportColumns[15]; // the 14 names and a null
const char* settingsErrorText();

} // namespace mcswi

class VkMC_SWI : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing idle at the range end is not counted.
    int64_t closingItems() const override { return 1; }
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
};
