#pragma once
// The parameter block of second-generation decoders: the fields of a
// DecodeDataSetting a decoder may use, copied in before each export and back
// after it, so a decoder never reaches the rest of the host's record.
#include <cstddef>
#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {

struct DecodeParams {
    uint32_t size; // 1256
    int32_t channelCount;
    uint64_t positions[7];
    uint32_t displayRadix;
    int32_t roleCount;
    uint64_t word168;
    uint32_t displayFlags;
    int32_t dialogAccepted; // non-zero: the settings dialog was left with OK
    int64_t sampleRate;
    int32_t word252;
    uint16_t settingsFlags;
    uint8_t reserved102[2];
    int32_t roles[256]; // 128 pairs
    int32_t settingWords[32];
};

constexpr uint32_t kDecodeParamsSize = 1256;
static_assert(sizeof(DecodeParams) == kDecodeParamsSize, "DecodeParams size");
static_assert(offsetof(DecodeParams, channelCount) == 4, "offset");
static_assert(offsetof(DecodeParams, positions) == 8, "offset");
static_assert(offsetof(DecodeParams, displayRadix) == 64, "offset");
static_assert(offsetof(DecodeParams, roleCount) == 68, "offset");
static_assert(offsetof(DecodeParams, word168) == 72, "offset");
static_assert(offsetof(DecodeParams, displayFlags) == 80, "offset");
static_assert(offsetof(DecodeParams, dialogAccepted) == 84, "offset");
static_assert(offsetof(DecodeParams, sampleRate) == 88, "offset");
static_assert(offsetof(DecodeParams, word252) == 96, "offset");
static_assert(offsetof(DecodeParams, settingsFlags) == 100, "offset");
static_assert(offsetof(DecodeParams, roles) == 104, "offset");
static_assert(offsetof(DecodeParams, settingWords) == 1128, "offset");
static_assert(offsetof(DecodeParams, reserved102) == 102, "offset");

// Zero-fills the block, sets its size and copies the fields in. The dialog
// flag is set when the context's dialog result says accepted.
void fromContext(const DecodeDataSetting* context, DecodeParams* block);
// Copies every field back; the dialog flag becomes the result 1 (accepted) or
// 2 (cancelled).
void toContext(const DecodeParams* block, DecodeDataSetting* context);

// The decode range's end selector: bits 4-7 of settings word 0.
void setRangeEnd(DecodeParams* block, int index);
// Colour index i (0-15) of the decoder: a nibble of settings word 1 (i < 8) or
// 2, at bits 4 * (i mod 8). An index outside 0-15 is ignored (get gives 0).
void setColourIndex(DecodeParams* block, int i, int paletteIndex);
int getColourIndex(const DecodeParams* block, int i);
// Both colour words cleared, then colour i set to colours[i] for the first `count`.
void setColourIndexes(DecodeParams* block, const int* colours, int count);

} // namespace vqplugin
