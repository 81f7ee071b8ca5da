#pragma once
// The I2C EEPROM decoder: traffic to serial EEPROMs of the 24 series on a
// two-wire bus (SCL role 0, SDA role 1). The first byte of a segment is split
// by the chosen device-address style, the bytes after a write address become
// word-address bytes (one or two, by the address width) or the device ID of
// the 24LCS61/62, the rest data; their texts, colours and the report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace i2c_eeprom {

// Settings words (index into DecodeDataSetting::settingWords).
enum { kWordRange = 0, kWordColour1 = 1, kWordColour2 = 2 };

// The flags word (settingsFlags).
enum : uint32_t {
    kWidthMask = 0xFu,     // address-width index, see kWidthBits
    kFlag24LCS = 1u << 4,  // " 24LCS61 / 24LCS62"
    kFlagStored = 1u << 8, // set by every OK
    kFlagEightBitHidden = 1u << 9,
    kFlagControlCode = 1u << 10,
    kFlagSevenBit = 1u << 11,
    kFlagStoredToo = 1u << 12, // set by every OK as well
    kFlagEightBit = 1u << 13
};
constexpr uint32_t kGlitchShift = 20; // colour word 2, bits 20-23

// Bits of the word address by width index; an index past the list reads as
// one address byte of 8 bits.
constexpr int kWidthCount = 8;
constexpr int kWidthBits[kWidthCount] = {4, 7, 8, 12, 13, 14, 15, 16};
constexpr int kWidthIndex8 = 2;
bool twoAddressBytes(uint32_t flags);
// The mask of the high word-address byte: 0x0F for 12 bits ... 0xFF for 16.
uint32_t highByteMask(uint32_t flags);

// Item classes (code & ~0xFF); the value is in the low bits.
enum : uint32_t {
    kStop = 0x00000000u,
    kAddr7 = 0x00000200u,
    kWordAddress = 0x00001000u,
    kAddressHigh = 0x00002000u,
    kAddressLow = 0x00004000u,
    kCommandSelect = 0x00010000u,
    kData = 0x00020000u,
    kStopAlso = 0x00040000u,
    kNack = 0x00100000u,
    kChipSelect = 0x00200000u,
    kOutputEnable = 0x00400000u,
    kDeviceId = 0x00800000u,
    kRead = 0x02000000u,
    kAddr8Read = 0x02000100u,
    kWrite = 0x04000000u,
    kAddr8Write = 0x04000100u,
    kAck = 0x08000000u,
    kUnknown = 0x10000000u,
    kIdle = 0x20000000u,
    kStart = 0x40000000u,
    kControlCode = 0x80000000u
};
constexpr uint32_t kClassMask = ~0xFFu;
constexpr uint32_t kReadCode = kRead | 1u;
constexpr uint32_t kNackCode = kNack | 1u;

// The device-address style the flags choose (settings never stored read as
// control-code addressing).
enum class Addressing { ControlCode, SevenBit, EightBit, LCS };
uint32_t effectiveFlags(uint32_t flags);
Addressing addressing(uint32_t flags);

// Colour settings in the order of the report's colour pairs 0-12.
enum Colour {
    kColourStart,
    kColourControl,
    kColourAddress,
    kColourRead,
    kColourWrite,
    kColourAck,
    kColourNack,
    kColourChip,
    kColourOutputEnable,
    kColourDeviceId,
    kColourCommandSelect,
    kColourData,
    kColourStop,
    kColourCount
};
// The palette index of colour setting `c` from the two colour words.
int colourIndex(const DecodeDataSetting* context, Colour c);
constexpr uint32_t kDefaultColour1 = 0x98543216u;
constexpr uint32_t kDefaultColour2 = 0x16DCABu;

// The report's columns for the current flags.
struct Layout {
    const char* names[24];
    uint32_t widths[24];
    int count;
    // Column indexes; -1 where the layout has none.
    int first, second, readWrite, command, deviceId, wordAddress, high, low, data, ascii;
};
Layout layout(const DecodeDataSetting* context);
// The report's command-select text by value; null past the four.
const char* reportCommandText(uint32_t value);

// The exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

} // namespace i2c_eeprom

class CVkI2CEEPROM : public paBuildReport {
public:
    // Nothing with no sample rate (the bus-idle reset has no time base), an
    // empty range or a stop: no items then.
    void decode(DecodeDataSetting* context) override;
    // Skipped under display flag 0x200.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The idle item at the range end is not counted.
    int64_t closingItems() const override { return 1; }
};
