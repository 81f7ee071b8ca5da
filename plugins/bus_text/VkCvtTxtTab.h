#pragma once
// The bus-value-to-text decoder: a group of up to 16 channels read as a bus,
// cut into the values that stay settled longer than the group's gap time,
// each shown with the text and colour the table file gives it. Qt-free;
// the table is BusTable.h, the exports VqCvtTxtTab64.cpp.
#include "engine/plugins/paBuildReport.h"
#include "plugins/bus_text/BusTable.h"

#include <cstdint>
#include <memory>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace bustext {

// Settings words (from +1688): group and range, palette of slots 0-7 and 8-15.
enum Word { kWordGroup = 0, kWordSlotsLow = 1, kWordSlotsHigh = 2 };
constexpr uint32_t kDefaultGroupWord = 0x08000000u;
constexpr uint32_t kDefaultSlotsLow = 0x65432107u;
constexpr uint32_t kDefaultSlotsHigh = 0xFEDCBA98u;
// What a decode writes over a group word that is no valid block.
constexpr uint32_t kRepairGroupWord = 0x01000100u;
constexpr uint32_t kRepairSlotsLow = 0;
constexpr uint32_t kRepairSlotsHigh = 0x00812365u;

// A block is valid when bits 27-31 of its group word are 00001.
bool validGroupWord(uint32_t word);
int selectedGroup(const DecodeDataSetting* context);
// The palette index of colour slot `slot`; a slot outside 0..15 takes
// slot 0's colour.
int slotPalette(const DecodeDataSetting* context, int32_t slot);
// The gap time in samples, truncated toward zero; the rate must not be 0.
int64_t gapSamples(int32_t value, int unit, int64_t sampleRate);
const char* sampleRateErrorText();

// The settings: the group, the palette of the 16 colour slots and the range.
extern const vqplugin::SettingsDeclaration kSettings;
// The declaration's rows the dialog reads.
enum SettingRow { kRowGroup = 0, kRowSlots = 1, kRowStart = 17, kRowEnd = 18, kRowMark = 19 };

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The plug-in's column widths: all 0 until the first decode with items.
uint32_t* columnWidthTable();

} // namespace bustext

class VkCvtTxtTab : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The entry where the last shown value ends.
    int64_t closingItems() const override { return 1; }

private:
    // The table the last decode read, which its report reads too.
    std::shared_ptr<const bustext::BusTable> m_table;
    int64_t m_start = 0;
    int64_t m_end = 0;
};
