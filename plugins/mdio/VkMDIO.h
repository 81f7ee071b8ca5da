#pragma once
// The MDIO decoder: clause 22 and clause 45 management frames of an Ethernet
// PHY from its clock MDC (role 0) and data line MDIO (role 1), sampled at one
// MDC edge, one item per frame field; their texts, colours and the report.
// Qt-free; the exports are VqMDIO64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace mdio {

// Item code: bits 19-16 the kind, bit 20 an error, bit 21 a clause 45
// frame's field, bits 15-0 the field's value.
enum Kind : uint32_t {
    kIdle = 0,
    kPreamble = 1,
    kStart22 = 2,
    kStart45 = 3,
    kOpcode = 4,
    kTurnaround = 5,
    kPhyAddress = 6,
    kRegisterAddress = 7,
    kDeviceType = 8,
    kAddress = 9,
    kData = 10,
    // No sample rate: the preamble pause cannot be timed, nothing is decoded.
    kSettingsError = 11,
    kUnknown = 15
};
constexpr uint32_t kErrorFlag = 1u << 20;
constexpr uint32_t kClause45Flag = 1u << 21;
constexpr uint32_t code(uint32_t kind, uint32_t value, uint32_t flags = 0) {
    return kind << 16 | (value & 0xFFFFu) | flags;
}
constexpr uint32_t kindOf(uint32_t code) {
    return (code >> 16) & 0xFu;
}
const char* settingsErrorText();

// Settings words (from +1688): the range selectors, the field colours, and
// the mode (preamble colour, sampling edge, required preamble length).
enum Word { kWordRange = 0, kWordColour = 1, kWordMode = 2 };
constexpr uint32_t kModeRising = 1u << 4;
constexpr uint32_t kModeFalling = 1u << 5;
constexpr int kModeLengthShift = 6;
constexpr uint32_t kModeLengthMask = 0xFFu << kModeLengthShift;
constexpr uint32_t kModeBitCount = 1u << 14;
// The flags word the dialog writes: its own mark and the length kept as it is.
constexpr uint16_t kFlagsWritten = 0x5000;
constexpr uint16_t kFlagDialog = 1u << 12;
constexpr uint16_t kFlagLengthLess1 = 1u << 13;
constexpr uint16_t kFlagLengthAsIs = 1u << 14;
constexpr int32_t kDefaultColours = 0x65543210;
constexpr int32_t kDefaultMode = 26; // preamble colour 10, rising edge
constexpr int kMinLength = 3, kMaxLength = 32;

// Colour nibbles of the colour word.
enum ColourNibble {
    kColourST,
    kColourOP,
    kColourPhy,
    kColourReg,
    kColourTA,
    kColourDev,
    kColourAddr,
    kColourData
};

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

} // namespace mdio

class VkMDIO : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The idle item at the range end is not shown.
    int64_t closingItems() const override { return 1; }
};
