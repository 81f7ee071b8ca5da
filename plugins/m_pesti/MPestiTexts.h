#pragma once
// What the host shows of the M-PESTI items: item texts and colours, the label
// text, the report column names and widths.
#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace mpesti {

// "Detail Report" in the colour word.
constexpr uint32_t kDetailReport = 1u << 24;

// The colour nibble n of the colour word.
int colourNibble(const DecodeDataSetting* c, int n);

// The byte of an item code as two hex digits after the display flags' Gray conversions.
void valueText(const DecodeDataSetting* c, uint32_t code, char* text, int size);
// The DataConv export: 0 for idle and hidden items, else 1.
int32_t dataConv(DecodeDataSetting* c, uint64_t code, char* text, int32_t size);
// The ChannelName export: "<channel label> M-PESTI".
int32_t channelName(DecodeDataSetting* c, int32_t role, char* text, int32_t size);
// The GetReportColumnStr export.
int32_t reportColumnText(DecodeDataSetting* c, char* text, int32_t size);
// The column-width table the plug-in information points to, and its rewrite
// for the current "Detail Report" choice.
uint32_t* columnWidthTable();
// The settings: the channel, six colours with "Detail Report", the decode
// range and the virtual-wire start-up byte counts.
extern const vqplugin::SettingsDeclaration kSettings;
// The defaults: settings valid, one role on channel 0, colours Initiator 4,
// Target 6, Header 5, End Point 2, Dst. Wire 1, Padding 3 with "Detail
// Report", the whole capture and one virtual-wire byte each way.
void writeDefaults(DecodeDataSetting* c);
void updateColumnWidths(const DecodeDataSetting* c);

} // namespace mpesti
