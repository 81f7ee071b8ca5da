#pragma once
// The LED controller decoder: the one-wire, pulse-width-coded stream of a
// chain of RGB/RGBW LED driver chips on the Data channel, as 8-bit colour
// bytes (24- and 32-bit words, the 32-bit frames opening with the C1 and C2
// current words) or as 4-bit gain and 12-bit output fields (48-bit words); its
// item texts and colours and its report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
} // namespace vqplugin

namespace ledctrl {

// Settings words (index into DecodeDataSetting::settingWords).
enum { kRangeWord = 0, kColourWord = 1, kChipWord = 2 };

// Result code kinds (bits 28-31).
enum : uint32_t {
    kKindError = 0xA, // the settings give no pulse timing at this sample rate
    kKindField48 = 0xB,
    kKindIdle = 0xC,
    kKindData = 0xD,
    kKindC2 = 0xE,
    kKindC1 = 0xF
};
constexpr uint32_t kIdleCode = 0xC0000000u;
constexpr uint32_t kErrorCode = 0xA0000000u;

// chipWord bits.
enum : uint32_t { kChip48Bit = 1u << 28, kChip32Bit = 1u << 29, kChipPresent = 1u << 30 };
// colourWord bit 4: one item per word in the LED's own colour.
constexpr uint32_t kColourDisplay = 1u << 4;
// rangeWord bit 25: values as percentages; bits 16-19 hold 1 once the dialog stored.
constexpr uint32_t kPercentDisplay = 1u << 25;
constexpr uint32_t kRangeStored = 0x00010000u;

constexpr uint32_t kDefaultRangeWord = 0x00010000u;
constexpr uint32_t kDefaultColourWord = 0x035A9000u;
constexpr uint32_t kDefaultChipWord = 0x4044442Fu;

// Every setting once: what DefaultSettings writes and the dialog shows and
// stores (the chip's times and bit size through the dialog's hooks).
extern const vqplugin::SettingsDeclaration kSettings;
// The settings the dialog's hooks show and store, by their place in kSettings.
enum SettingRow : int {
    kRowChannel = 0,
    kRowFrom = 2,
    kRowTo,
    kRowOrder = 5,
    kRowDisplay,
    kRowWaveform,
    kRowModel,
    kRowColours, // four
    kRowBitSize = 14,
    kRowT0Min,
    kRowT0Max,
    kRowT1Min,
    kRowT1Max,
    kRowResetLevel,
    kRowResetTime
};

enum WordMode { k24Bit = 0, k32Bit = 1, k48Bit = 2 };
WordMode wordMode(uint32_t chipWord);
// Fields per word: 3, 4 or 6.
int fieldCount(WordMode mode);

// Pulse times of chipWord codes: 200 + 100 x code ns, reset 50 + 10 x code us.
inline int timeOfCode(uint32_t code) {
    return 200 + 100 * int(code & 0x1F);
}
inline int resetOfCode(uint32_t code) {
    return 50 + 10 * int(code & 0x1F);
}

// The decode range of rangeWord's selectors (bits 8-11 and 12-15), put in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);
// The Data channel: roleChannel once the dialog stored it (flag bit 1), else rangeWord bits 0-7.
int dataChannel(const DecodeDataSetting* context);

// The sample counts the decoder times its pulses with. False (a settings
// error) when the sample rate is 0 or beyond 1 THz, or when the bit threshold
// or the reset time rounds to 0 samples.
struct Timing {
    double resetLimit; // a segment longer than this is a reset
    double threshold;  // a high pulse longer than this is a 1
};
bool timing(const DecodeDataSetting* context, Timing* out);

// Colour orders: the k-th letter names the component of the k-th byte received.
const char* colourOrderText(WordMode mode, uint32_t order);
int colourOrderCount(WordMode mode);

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The report's column names of the context's mode and order; returns their count.
int columnNames(const DecodeDataSetting* context, const char* names[8]);
const char* settingsErrorText();

} // namespace ledctrl

class VkLED_Ctrl : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The Analysis count leaves out the closing entry at the range end.
    int64_t closingItems() const override { return 1; }

private:
    void writeValueReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeColourReport(paReportWriter* writer, DecodeDataSetting* context);
};
