#pragma once
// The SWIM decoder: the SWIM line's entry pulse trains, its bits measured
// between falling edges, command and byte frames with their start, parity
// and acknowledge bits, one code and one position per item; the item texts,
// the report with its register descriptions and the settings words.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace swimdec {

// Settings words (index into DecodeDataSetting::settingWords): +1688, +1692, +1696.
enum { kRangeWord = 0, kColourWord = 1, kModeWord = 2 };
// Bits 28-31 of the range word: the dialog stored the block.
constexpr uint32_t kRangeStored = 0x10000000u;
constexpr uint32_t kModeDetailReport = 0x2u;
// The colour word's eight indexes, from the top nibble down.
enum Colour {
    kColourReset,
    kColourPulse1k,
    kColourPulse2k,
    kColourHeader,
    kColourCommand,
    kColourData,
    kColourParityError,
    kColourNack,
    kColourCount
};
// Reset 0, pulse (1Khz) 13, pulse (2Khz) 12, Header 6, Command 2, Data 4, Parity Error 14, NACK 8.
constexpr uint32_t kDefaultColourWord = 0x0DC624E8;
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The index of colour `c` in a colour word.
inline int colourIndex(uint32_t word, int c) {
    return int((word >> (28 - 4 * c)) & 0xFu);
}

// Field kinds (one a code) and elements (one a code).
constexpr uint32_t kKindCommand = 0x80000000u, kKindLength = 0x40000000u, kKindAddressE = 0x20000000u,
                   kKindAddressH = 0x10000000u, kKindAddressL = 0x08000000u, kKindData = 0x04000000u;
constexpr uint32_t kKindMask = 0xFC000000u;
constexpr uint32_t kIdle = 0x01000000u;
constexpr uint32_t kHeader = 0x800000u, kValue = 0x400000u, kParity = 0x200000u, kAck = 0x100000u;
constexpr uint32_t kElementMask = 0xF00000u;
// Value flags: parity correct, acknowledge bit value, an acknowledge bit came.
constexpr uint32_t kParityOk = 0x100u, kAckBit = 0x200u, kAckSeen = 0x400u;
// Entry pulse trains by frequency: 2, 1.5, 1, 0.75 kHz.
constexpr uint32_t kPulseCodes[4] = {0x80000u, 0x40000u, 0x20000u, 0x10000u};
// The field kind of field index k (0 command ... 5 data).
inline uint32_t kindOf(int k) {
    return kKindCommand >> k;
}

// The decode range of the range word's selectors, in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);
// The shortest bit period the walk starts from, 3 us truncated to samples;
// 0 (a settings error) when the sample rate gives none.
int64_t initialReference(int64_t sampleRate);
const char* settingsErrorText();
// Where a decode that cannot run tells the user (the module installs it).
void setNoticeHook(void (*hook)(const char* text));

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
extern const char* const kReportColumns[15]; // the 14 names and a null

} // namespace swimdec

class VkSWIM : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    int64_t rangeStart = 0, rangeEnd = 0;
};
