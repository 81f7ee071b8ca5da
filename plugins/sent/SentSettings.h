#pragma once
// Where the SENT plug-in keeps its settings: the range, clock tick,
// tolerance, nibble count, polarity, version, pause, CRC variant and message
// kind in setting word 0, the six colour nibbles in word 1. A stored index
// outside its table reads as its default.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/Gen2DecoderCore.h"
#include "engine/protocols/sent/SentVocabulary.h"

#include <cstdint>

namespace sent {

enum Field : int {
    kRangeStart,
    kRangeEnd,
    kTick,
    kTolerance,
    kNibbles, // data nibbles - 1
    kPolarity,
    kVersion,
    kPause,
    kCrcVariant,
    kMessage,
    kFieldCount
};

using vqplugin::FieldPlace;
constexpr FieldPlace kPlaces[kFieldCount] = {{0, 4},  {4, 4},  {8, 8},  {16, 4}, {20, 4},
                                             {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 4}};

constexpr auto field = vqplugin::wordField<Field, kPlaces>;
constexpr auto setField = vqplugin::setWordField<Field, kPlaces>;

enum Polarity : int { kIdleLow = 0, kIdleHigh = 1 };
enum Version : int { kVersion2008 = 0, kVersion2010 = 1 };
enum CrcVariant : int { kCrcLegacy = 0, kCrcRecommended = 1 };
enum Message : int { kFastChannel = 0, kShortSerial = 1, kEnhancedSerial = 2 };
enum Colour : int {
    kColourSync,
    kColourStatus,
    kColourId,
    kColourCrc,
    kColourData,
    kColourPause,
    kColourCount
};

// The clock ticks the settings offer: every tick of the vocabulary.
constexpr int kTickCount = kClockTickCount;
constexpr int kToleranceCount = 10; // 5 % .. 50 %

constexpr int kDefaultTick = 0;
constexpr int kDefaultTolerance = 3;
constexpr int kDefaultNibbles = 6;

inline int tickIndex(const vqplugin::DecodeParams* b) {
    const int i = int(field(b, kTick));
    return i < kTickCount ? i : kDefaultTick;
}
inline double tickMicroseconds(const vqplugin::DecodeParams* b) {
    return kClockTicks[tickIndex(b)].tenths / 10.0;
}
inline int toleranceIndex(const vqplugin::DecodeParams* b) {
    const int i = int(field(b, kTolerance));
    return i < kToleranceCount ? i : kDefaultTolerance;
}
inline int tolerancePercent(const vqplugin::DecodeParams* b) {
    return 5 * (toleranceIndex(b) + 1);
}
// 1 .. 8: the frame's nibble store holds eight.
inline int dataNibbles(const vqplugin::DecodeParams* b) {
    const int n = int(field(b, kNibbles)) + 1;
    return n <= 8 ? n : kDefaultNibbles;
}
inline int messageKind(const vqplugin::DecodeParams* b) {
    const int m = int(field(b, kMessage));
    return m <= kEnhancedSerial ? m : kFastChannel;
}

// Every setting once: the dialog's controls, the defaults and what OK stores.
extern const vqplugin::SettingsDeclaration kSettings;

inline void loadDefaults(vqplugin::DecodeParams* b) {
    vqplugin::loadDeclaredDefaults(kSettings, b);
}

} // namespace sent
