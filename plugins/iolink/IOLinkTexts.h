#pragma once
// What the IO-Link plug-in answers besides the decode: item texts, channel
// names, the column list and width table of the report mode, the defaults,
// and the order of one Analysis.
#include <cstdint>

struct DecodeDataSetting;
class VkIOLink;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace iolink {

// DataConv: the item text in black on white; 0 for idle items, else 1.
int32_t dataConv(DecodeDataSetting* c, uint64_t code, char* text, int32_t size);
// ChannelName: "<channel> Tx" for role 0, "<channel> Rx" for the others.
int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size);
// GetReportColumnStr: "Clock," and the names of the report mode's columns.
int32_t reportColumnText(DecodeDataSetting* c, char* text, int32_t size);
// The live 40-entry ColumnWidthTable, and the widths of a mode copied into it.
uint32_t* columnWidthTable();
void updateColumnWidths(const DecodeDataSetting* c);
// The settings: the C/Q channel, the timing limits, the report mode, the
// decode range and five colours.
extern const vqplugin::SettingsDeclaration kSettings;
// The report mode's row of the declaration, and the mode word's bits of
// the mode shown at `shownIndex` (Overview, Frame, ISDU, Event).
constexpr int kModeRow = 3;
int32_t storedMode(int32_t shownIndex);
// The dialog's defaults: one role, channel 0, Overview over the whole buffer,
// timeout 30 and response time 10 bit times, colours 4, 2, 3, 6, 8; flags 0.
void writeDefaults(DecodeDataSetting* c);
// One Analysis: detection, character pass, the views, then the report.
int32_t analysis(VkIOLink* d, DecodeDataSetting* c);

} // namespace iolink
