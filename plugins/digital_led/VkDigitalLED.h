#pragma once
// The digital LED decoder: one data line of a chained digital RGB LED bus
// read as 500-ns bit cells. Runs of equal level are cut into cells, the
// cells collected until a gap of more than 30 cells, and the collection read
// as a downstream frame (instruction, address, 30-bit data, CRC10 where it
// has one) or an upstream frame (address, 15-bit data, CRC5 where it has
// one) by its length. Qt-free; the exports are VqDigitalLED64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace digitalled {

// Settings words (from +1688).
enum Word { kWordRange = 0, kWordColour = 1, kWordMode = 2 };
// rangeWord bits 28-31 once the dialog stored the settings.
constexpr uint32_t kRangeStored = 0x10000000u;
constexpr uint32_t kModeStored = 0x40000000u;
constexpr uint32_t kDefaultColours = 0x23701547u;
constexpr uint32_t kNoReportFlag = 0x200u; // display flag: the host wants no report

// Result codes: the kind in bits 24-27 (downstream data: bit 31), the value below.
enum Code : uint32_t {
    kIdle = 0x40000000u,
    kDownstream = 0x0F000000u,
    kUpstream = 0x0E000000u,
    kFreqSync = 0x0D000000u,
    kInstruction = 0x0C000000u, // + 5 bits
    kAddress = 0x0B000000u,     // + 15 bits
    kDownData = 0x80000000u,    // + 30 bits
    kUpData = 0x08000000u,      // + 15 bits
    kCrc10 = 0x0A000000u,
    kCrc5 = 0x09000000u,
    kEoc = 0x07000000u,
    // No cell to time: a sample rate below 2 MHz, or a Data channel outside
    // the capture. Written alone at the range start.
    kSettingsError = 0x01000000u,
};
const char* settingsErrorText();

// A cell lasts 500 ns; a run of more than this many cells ends a frame.
constexpr int kGapCells = 30;
constexpr int kMaxCells = 86;
// The frame lengths in cells, tried in this order: upstream, upstream with
// CRC5, downstream, downstream with CRC10.
constexpr int kFrameLengths[4] = {56, 61, 76, 86};

// The cell length in samples at the context's rate: 0 below 2 MHz.
int64_t cellSamples(const DecodeDataSetting* context);
// The Data channel: roleChannel once flag bit 1 says so, else rangeWord bits 0-7.
int dataChannel(const DecodeDataSetting* context);
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

// Exports' work.
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();
// The palette index of colourWord's nibble for the item kind (0 Downstream
// .. 7 EOC, in the word's order from its top).
int colourOf(const DecodeDataSetting* context, int slot);

} // namespace digitalled

class VkDigitalLED : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The Analysis count leaves out the closing idle item.
    int64_t closingItems() const override { return 1; }
};
