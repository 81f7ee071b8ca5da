#pragma once
// The eight SoundWire settings words (setting words 0-7, offset 1688 on) and
// the frame-shape tables of the frame-control registers.
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdint>

namespace soundwire {

// The channels and the seven settings words, declared once: DefaultSettings
// and the dialog's opening fill a record never saved from it (flags and
// dialog result left alone), the dialog shows and stores through it.
extern const vqplugin::SettingsDeclaration kSettings;
// Rows the dialog's own code reads: the two roles, Display Audio, the
// playback length, and the manual-port rows, which show their defaults
// unless the dialog itself saved them.
enum SettingRow { kRowClock = 0, kRowData = 1, kRowDisplayAudio = 28, kRowLength = 31,
                  kRowFirstManual = 33, kManualRows = 16 };

enum SettingWord { kOptions = 0, kAudioSampleRate, kPdmRateAndPort, kAudioSelection, kFrameShapes,
                   kPortTiming, kPortLayout, kDrawInfo };

// options
constexpr uint32_t kHidePing = 1u << 2;
constexpr uint32_t kIgnoreFrameCtrl = 1u << 3;
constexpr uint32_t kStartBank1 = 1u << 4;
constexpr uint32_t kSavedByDialog = 1u << 5;
constexpr uint32_t kPacketTable = 1u << 6;
constexpr uint32_t kPayload = 1u << 7;
inline uint32_t delayNs(uint32_t options) { return (options >> 8) & 0xFF; }
inline uint32_t rangeSelectors(uint32_t options) { return (options >> 16) & 0xFF; }
inline uint32_t savedMarker(uint32_t options) { return (options >> 24) & 0xF; }

// audioSelection
constexpr uint32_t kPlayback = 1u << 17;
constexpr uint32_t kDisplayAudio = 1u << 18;

// frameShapes
constexpr uint32_t kSaveTxt = 1u << 1;
constexpr uint32_t kWavFullScale = 1u << 2;
constexpr uint32_t kSaveWav = 1u << 3;
inline int bank1Rows(uint32_t w) { return int((w >> 4) & 0x1FF); }
inline int bank1Columns(uint32_t w) { return int((w >> 13) & 0x1F); }
inline int bank0Rows(uint32_t w) { return int((w >> 18) & 0x1FF); }
inline int bank0Columns(uint32_t w) { return int((w >> 27) & 0x1F); }

// Words 0-6 as they stand, the bits no field names included.
constexpr uint32_t kDefaultWords[7] = {0x01002820u, 48000u, 0x5CA012C0u, 0x0C000000u,
                                       0x10C04300u, 0u,     0u};

// Frame control register data: columns from bits 0-2, rows from bits 3-7.
constexpr int kColumnTable[8] = {2, 4, 6, 8, 10, 12, 14, 16};
constexpr int kRowTable[32] = {48,  50,  60,  64,  75,  80, 125, 147, 96, 100, 120,
                               128, 150, 160, 250, 48,  192, 200, 240, 256, 72, 144,
                               90,  180, 48,  48,  48,  48,  48,  48,  48,  48};
// Position of a dynamic sync value in the dynamic sync sequence.
constexpr uint8_t kDynamicSyncIndex[16] = {0, 5, 6, 9, 7, 13, 10, 15, 4, 8, 12, 14, 3, 11, 2, 1};

} // namespace soundwire
