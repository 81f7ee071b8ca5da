#pragma once
// The codec SSI decoder: the two-wire control interface of an audio codec, a
// clock and one bidirectional data line. A transaction is a start bit, a
// read/write bit, a 9-bit register address and a data byte, a read with a
// turnaround before its data. Codes carry the values; texts come when shown.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace codec_ssi {

// Result codes: the top nibble is the kind.
enum : uint32_t {
    kMarker = 0x90000000u,  // decode start, each transaction's start, the range end
    kSync = 0xF0000000u,    // the read/write bit, a read's first data edge
    kRead = 0xE0000000u,    // a read's first address edge
    kWrite = 0xD0000000u,   // a write's first address edge
    kAddress = 0xB0000000u, // + the 9-bit address
    kTurnaround = 0xC0000000u,
    kData = 0xA0000000u, // + the data byte
};

// Settings words: the range word, a word kept at 0, the colour word.
enum { kWordRange = 0, kWordZero = 1, kWordColour = 2 };
constexpr uint32_t kDefaultRange = 0x1000000u;
constexpr uint32_t kDefaultColours = 0x812365u;
// Colour nibbles of the colour word.
enum { kColourData = 0, kColourZ, kColourAddress, kColourWrite, kColourRead, kColourSync };

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
// What the settings dialog's defaults write, with or without a window.
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
uint32_t* columnWidthTable();

} // namespace codec_ssi

class VkCODEC_SSI : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // Nothing when the display flags ask for no report.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The decode range of the range word's selectors, in order.
    void setRangeFromSettings(const DecodeDataSetting* context);
    int64_t rangeStart = 0, rangeEnd = 0;
};
