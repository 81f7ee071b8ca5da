#pragma once
// The HD44780-type character display bus: RS, RW, the enable strobe E and
// eight data lines, or four with every byte as two nibbles. Each transfer is
// latched at the falling edge of E, placed at its rising edge and classified
// as one of eleven kinds. Qt-free; the exports are VqLCD160264.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace lcd1602 {

// Settings words (from +1688).
enum Word { kWordRange = 0, kWordColour = 1, kWordTransferColour = 2 };
// settingsFlags bits.
constexpr uint16_t kFlagStored = 1, kFlagMerge = 2, kFlagFourBit = 4;
enum Role { kRoleRs = 0, kRoleRw = 1, kRoleE = 2, kRoleData = 3 };
constexpr int kRoles8 = 11, kRoles4 = 7;
constexpr int kKinds = 11;
constexpr uint32_t kNoReportFlag = 0x200u; // display flag: the host wants no report

// Result codes: the kind's bit (30 for kind 0 down to 20 for kind 10) and the byte.
constexpr uint32_t kUnknown = 0x80000000u;
constexpr uint32_t kindBit(int kind) { return 1u << (30 - kind); }
// The first kind whose bit is set, or -1.
int kindOf(uint32_t code);
uint32_t classify(int rs, int rw, uint8_t byte);

extern const char* const kKindNames[kKinds];
extern const char* const kRoleNames[kRoles8];
bool fourBit(const DecodeDataSetting* context);
bool merged(const DecodeDataSetting* context);
int kindColour(const DecodeDataSetting* context, int kind);

// The settings: what the defaults write and the dialog shows and stores;
// the indexes of the role count and of the data mode among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingRoleCount, kSettingDataMode;

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
uint32_t* columnWidthTable();

} // namespace lcd1602

class LCD1602_Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    int64_t closingItems() const override { return 1; }
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

private:
    void writePlain(paReportWriter* writer, DecodeDataSetting* context);
    void writeMerged(paReportWriter* writer, DecodeDataSetting* context);
};
