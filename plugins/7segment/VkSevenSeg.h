#pragma once
// The 7-segment display decoder: the seven segment lines A to G of a LED
// display, and its decimal point DP where one is wired, read as the
// hexadecimal digit every steady combination of lit segments shows. Common
// cathode lights a segment high, common anode low. Qt-free; the exports are
// Vq7Segment64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace sevenseg {

// Settings words (from +1688).
enum Word { kWordPolarity = 0, kWordRange = 1, kWordColour = 2 };
// settingsFlags bits.
constexpr uint16_t kFlagStored = 1, kFlagDp = 2;
constexpr int kSegments = 7;
constexpr int kRoles = 8; // A .. G, DP
constexpr int kDpRole = 7;
constexpr uint32_t kNoReportFlag = 0x200u; // display flag: the host wants no report

// Result codes: the pattern index, + 16 with DP lit; kUnknown for a
// combination that is no digit and for the closing item.
constexpr uint32_t kDpLit = 16;
constexpr uint32_t kLastDigitCode = 31;
constexpr uint32_t kUnknown = 0x80000000u;
// A segment channel outside the capture: written alone at the range start.
constexpr uint32_t kSettingsError = 0x40000000u;
const char* settingsErrorText();

// Bit j set: segment j (A = 0 .. G = 6) lit in pattern i; tested in this order.
extern const uint8_t kPatterns[16];
// The digit a pattern reads as.
char patternCharacter(uint32_t index);

// Only a polarity of 1 is common anode; any other value decodes as cathode.
bool commonAnode(const DecodeDataSetting* context);
bool dpInUse(const DecodeDataSetting* context);
// The decode range of rangeWord's selectors, put in order: the head (or
// the tail less one) for 0 and for a selector past the position table.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
// Their rows the dialog's hook finds (the declaration's order).
enum SettingRow { kRowDpChannel = 7, kRowDpInUse = 8, kRowRoleCount = 14 };

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
extern const char* const kRoleNames[kRoles];

} // namespace sevenseg

class VkSevenSeg : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
};
