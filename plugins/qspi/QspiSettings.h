#pragma once
// Where the QSPI plug-in keeps its settings in the 32 settings words: the
// range selectors, the decoding options, the item colours and the format
// block (image parameters and the user-defined format) with its checksum.
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdint>

struct DecodeDataSetting;

namespace qspi {

// The roles, the range, option and colour words, declared once: writeDefaults
// and the dialog's Default and OK go through it. The format block (words 3
// on) is the configuration editors' and written beside it.
extern const vqplugin::SettingsDeclaration kSettings;
// The channel rows (0-9, roles 0-9 by the defaults), which the dialog places
// by whether CS is used, and the format choice's row.
enum : int { kRowFirstChannel = 0, kChannelRows = 10, kRowFormat = 26 };

enum : int {
    kRangeWord = 0,
    kOptionWord = 1,
    kColourWord = 2,
    kBlockMagicWord = 3,
    kImageFlagsWord = 4,
    kImageWidthWord = 5,
    kImageHeightWord = 6,
    kImageCommand1Word = 7,
    kImageCommand2Word = 8,
    kFormatHeaderWord = 9,
    kWordCount = 32
};

constexpr uint32_t kDefaultRangeWord = 0x08000000u;
constexpr uint32_t kDefaultOptionWord = 0x1220u;
constexpr uint32_t kDefaultColourWord = 0x452u;
constexpr uint32_t kBlockMagic = 0x51535001u;
constexpr uint32_t kChecksumSeed = 0x51435049u;

// optionWord fields.
enum LatchEdge : uint32_t { kRising = 0, kFalling = 1, kBoth = 2 };
enum DecodeMode : uint32_t { kCmdAddr = 0, kCmd = 1, kData = 2 };
constexpr uint32_t kDataLsbFirst = 1u << 8;
constexpr uint32_t kUseCS = 1u << 9;
constexpr uint32_t kCsActiveHigh = 1u << 10;
constexpr uint32_t kSixteenColumns = 1u << 11;
constexpr uint32_t kCommandMode = 1u << 12;
constexpr uint32_t kCommandLsbFirst = 1u << 13;
constexpr uint32_t kImageRestoration = 1u << 20;
constexpr uint32_t kUserDefineFormat = 1u << 21;

inline uint32_t latchEdge(uint32_t options) {
    return options & 0xF;
}
// 1, 2, 4 or 8 lines; a stored width past 3 reads as 8 lines.
inline int busLines(uint32_t options) {
    const uint32_t w = (options >> 4) & 0xF;
    return 1 << (w > 3 ? 3 : w);
}
inline uint32_t decodeMode(uint32_t options) {
    return (options >> 16) & 0xF;
}
uint32_t optionWord(const DecodeDataSetting* context);

// Item kinds (bits 28-31) and the idle marker.
enum : uint32_t { kKindAddress = 0xC, kKindCommand = 0xD, kKindData = 0xE, kKindIdle = 0xF, kKindDisplay = 0xB };
constexpr uint32_t kIdleCode = 0xF0000000u;

// The format block: words 3 up to its checksum word (27, or 31 with bit 30 of
// the format header).
int checksumIndex(const uint32_t* words);
uint32_t blockChecksum(const uint32_t* words, int checksumWord);
bool blockValid(const uint32_t* words);
// Words 3..31 of the built-in block (words 28..31 zero).
void writeBuiltInBlock(uint32_t* words);

// The decode range of rangeWord's selectors (bits 16-19 from, 20-23 to):
// 1..6 pick a marker, anything else the buffer head or tail; clamped to
// 0 .. PositionTable[0] and put in order.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

} // namespace qspi
