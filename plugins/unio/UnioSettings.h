#pragma once
// Where the UNI/O plug-in keeps its settings in the DecodeDataSetting, its
// result codes and the texts and colours DataConv gives for them.
#include "engine/plugins/PluginInterface.h"

#include <cstdint>

namespace vqplugin {
struct SettingsDeclaration;
}

namespace unio {

// Settings words (index into DecodeDataSetting::settingWords).
enum { kRangeWord = 0, kColourWord = 1, kColourToleranceWord = 2 };

// settingsFlags bits.
constexpr uint16_t kTwelveBitAddress = 1u << 0;
constexpr uint16_t kSettingsValid = 1u << 1;

constexpr uint16_t kDefaultFlags = kSettingsValid;
constexpr uint32_t kDefaultColourWord = 0xA835Cu;
constexpr uint32_t kDefaultColourToleranceWord = 0x570D69Bu;

// Result codes.
constexpr uint32_t kUnknown = 0x10000000u;
constexpr uint32_t kIdle = 0x20000000u;
constexpr uint32_t kStandby = 0x40000000u;
constexpr uint32_t kStartHeader = 0x80000000u;
constexpr uint32_t kMak = 0x01000000u;
constexpr uint32_t kNoMak = 0x02000000u;
constexpr uint32_t kSak = 0x04000000u;
constexpr uint32_t kNoSak = 0x08000000u;
constexpr uint32_t kHold = 0x00200000u;
constexpr uint32_t kFamily = 0x00400000u;
constexpr uint32_t kDevice = 0x00010000u;
constexpr uint32_t kAddressMsb = 0x00020000u;
constexpr uint32_t kAddressLsb = 0x00040000u;
constexpr uint32_t kData = 0x00080000u;

// Commands and the fields that follow them: 1 word address then data, 2 data,
// 3 nothing (the frame ends at the next byte).
struct Command {
    uint8_t value;
    uint8_t cls;
    const char* name;
};
constexpr Command kCommands[] = {{0x03, 1, "READ"},  {0x05, 2, "RDSR"}, {0x06, 2, "CRRD"},
                                 {0x67, 3, "SETAL"}, {0x6C, 1, "WRITE"}, {0x6D, 3, "ERAL"},
                                 {0x6E, 2, "WRSR"},  {0x91, 3, "WRDI"}, {0x96, 3, "WREN"}};
// The entry of a command byte, or null.
const Command* findCommand(uint32_t value);

// Data bit k is the second half of Manchester bit k: pattern bit 2k.
inline uint32_t halfBitsToByte(uint32_t pattern) {
    uint32_t b = 0;
    for (int k = 0; k < 8; ++k)
        b |= ((pattern >> (2 * k)) & 1u) << k;
    return b;
}

inline bool twelveBitAddress(const DecodeDataSetting* c) {
    return (c->settingsFlags & kTwelveBitAddress) != 0;
}
inline uint32_t settingWord(const DecodeDataSetting* c, int i) {
    return uint32_t(c->settingWords[i]);
}
// Tolerances as fractions of a bit period.
inline double inputTolerance(const DecodeDataSetting* c) {
    uint32_t i = settingWord(c, kColourToleranceWord) >> 20 & 0xF;
    return 0.03 + 0.01 * (i > 12 ? 12 : i);
}
inline double outputTolerance(const DecodeDataSetting* c) {
    uint32_t j = settingWord(c, kColourToleranceWord) >> 24 & 0xF;
    return 0.20 + 0.01 * (j > 10 ? 10 : j);
}
inline bool sixteenColumns(const DecodeDataSetting* c) {
    return (settingWord(c, kRangeWord) >> 8 & 0xF) != 0;
}

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
// The report columns after "Clock" of column mode 0 or 1, null-terminated.
const char* const* reportColumnNames(int mode);
// Rewrites the width table for the report column mode (other modes leave it).
void updateColumnWidths(uint32_t mode);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The text of one code; false (nothing written) for idle and codes of no row.
// `colour` gets the palette index of the item.
bool codeText(const DecodeDataSetting* context, uint32_t code, char* text, int size, int* colour);

} // namespace unio
