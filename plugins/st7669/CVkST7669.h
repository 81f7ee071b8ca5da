#pragma once
// The ST7669 display controller decoder: its serial host interface in four
// types (8-bit with A0, 9-bit with a data/command bit before each byte, each
// with or without the read-back line LCD SI), commands named from the
// controller's table and the answers of read commands; its item texts and
// report. Qt-free; the exports are VqST766964.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace st7669 {

// Settings words (from +1688).
enum Word { kWordRange = 0, kWordColour = 1, kWordUnused = 2 };
constexpr uint16_t kFlagStored = 0x1000;
constexpr uint32_t kNoReportFlag = 0x200u;

enum Type { k8Bit = 0, k8BitRead = 1, k9Bit = 2, k9BitRead = 3 };
// The stored type; one above 3 works as the plain 9-bit type.
Type interfaceType(const DecodeDataSetting* context);
bool nineBit(Type t);
bool readBack(Type t);
// Roles of a type: /CS, SCL, MPU SI, then LCD SI and A0 as it has them.
int roleCountOf(Type t);
int lcdSiRole(Type t); // -1 without read-back
int a0Role(Type t);    // -1 for the 9-bit types
enum { kRoleCs = 0, kRoleScl = 1, kRoleMpuSi = 2 };

// The settings: what the defaults write and the dialog shows and stores;
// where among them the type, LCD SI, A0, roles 3 and 4 and the role count are.
extern const vqplugin::SettingsDeclaration kSettings;
struct SettingIndexes {
    int type, lcdSi, a0, role3, role4, roleCount;
};
extern const SettingIndexes kSettingIndexes;

// Result codes; bits 0-7 hold the byte where there is one.
constexpr uint32_t kCodeRead = 0x80000000u;
constexpr uint32_t kCodeCommand = 0x40000000u;
constexpr uint32_t kCodeData = 0x20000000u;
constexpr uint32_t kCodeIdle = 0x10000000u;
constexpr uint32_t kCodeDcCommand = 0x08000000u;
constexpr uint32_t kCodeDcData = 0x04000000u;
// A role on a channel outside the capture: written alone at the range start.
constexpr uint32_t kCodeSettingsError = 0x02000000u;
constexpr uint32_t kCodeCut = 0x01000000u;
const char* settingsErrorText();

// The command table's name of a code; null for a code not in it.
const char* commandName(uint32_t code);
// Bytes read back after a read command; 0 for any other code.
int answerLength(uint32_t code);

// The decode range of rangeWord's selectors, in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
uint32_t* columnWidthTable();
// The report's two columns after the time: 8-bit or 9-bit.
const char* const* columnNames(bool nine);

} // namespace st7669

class CVkST7669 : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The last stored item is not counted.
    int64_t closingItems() const override { return 1; }
};
