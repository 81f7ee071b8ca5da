#pragma once
// The SWP decoder: S1 pulse-width bits towards the UICC and the S2 answer
// pulses inside their high phases, stuffing removed, start and end flags,
// bytes and the CRC-16 of each frame, one code and one position per item; the
// item texts and the MAC and LLC reports with their LPDU descriptions.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace swpdec {

// Settings words (index into DecodeDataSetting::settingWords): +1688, +1692.
enum { kRangeWord = 0, kColourWord = 1 };
constexpr uint32_t kRangeMac = 0x100u; // clear: LLC
constexpr uint32_t kDefaultColourWord = 0x210u;
// The colour word's three indexes, from the low nibble up.
enum Colour { kColourFrame, kColourPayload, kColourCrc };
inline int colourIndex(uint32_t word, int c) {
    return int((word >> (4 * c)) & 0xFu);
}

constexpr uint32_t kS1Start = 0x80000000u, kS2Start = 0x40000000u, kS1Data = 0x20000000u,
                   kS2Data = 0x01000000u, kCrcFirst = 0x04000100u, kCrcSecond = 0x04000000u,
                   kCrcError = 0x00800000u, kEndOfFrame = 0x10000000u, kEndMark = 0x08000000u,
                   kErrorCode = 0x02000000u;
inline bool isData(uint32_t code) {
    return (code & 0xFF000000u) == kS1Data || (code & 0xFF000000u) == kS2Data;
}
inline bool isCrc(uint32_t code) {
    return (code & 0xFF000000u) == 0x04000000u;
}

// 0 invalid, 1 a one bit, 2 a zero bit from the high and low times of a bit
// and the bit period, all in samples.
int classifyBit(int64_t high, int64_t low, int64_t period);
// Whether a bit's length falls in its window, with the window's bounds worked
// out once: 7 and 13 periods.
inline bool inBitWindow(int64_t high, int64_t low, int64_t lo7, int64_t hi13) {
    const int64_t sum10 = 10 * (high + low);
    return (high > 0) & (low > 0) & (sum10 <= hi13) & (sum10 > lo7);
}
// CRC-16 (0x1021, from 0, unreflected) of `count` bits, most significant first
// in `bits` (one a byte), against the 16 bits that follow them.
bool checkCrc(const uint8_t* bits, int count, const uint8_t* crcBits);
// The same register over whole bytes.
uint16_t crcUpdate(uint16_t crc, uint8_t byte);

// The settings: what the defaults write and the dialog shows and stores. The
// layer's choices: MAC sets kRangeMac; the defaults store LLC.
enum { kLayerMac = 0, kLayerLlc = 1 };
enum { kSettingS2Used = 1, kSettingS2 = 2, kSettingLayer = 3, kSettingRoleCount = 9 };
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
extern const char* const kReportColumns[5]; // the 4 names and a null

} // namespace swpdec

class VkSWP : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    void writeMacReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeLlcReport(paReportWriter* writer, DecodeDataSetting* context);
    // The description rows of one frame of `count` stored data codes.
    void describeLpdu(paReportWriter* writer, int count, int column, const uint32_t* codes, int64_t time);

    int64_t rangeStart = 0, rangeEnd = 0;
    // LLC state that runs from frame to frame.
    int windowSize = 4;
    int pendingWindowSize = 0;
    bool pendingReset = false;
};
