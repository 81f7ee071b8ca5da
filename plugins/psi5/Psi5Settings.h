#pragma once
// Where the PSI5 plug-in keeps its settings in the parameter block: the mode
// word (setting word 0), the colour nibbles (words 1 and 2), the custom bit
// time in ns (word 3) and the payload regions (word 4). Setters clear their
// field first and store the value masked to the field's width.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/Gen2DecoderCore.h"

#include <cstdint>

namespace psi5 {

enum Field : int {
    kRangeStart,
    kRangeEnd,
    kBitRate,
    kDataBits,
    kCheck,
    kPolarity,
    kTolerance,
    kManchester,
    kVersion,
    kFieldCount
};

using vqplugin::FieldPlace;
constexpr FieldPlace kPlaces[kFieldCount] = {{0, 4},  {4, 4},  {8, 2},  {10, 6}, {16, 3},
                                             {19, 1}, {20, 4}, {24, 1}, {25, 3}};

enum Check : int { kEvenParity = 0, kOddParity = 1, kCrc3 = 2, kNoCheck = 3 };
enum Colour : int { kColourStart = 0, kColourData = 1, kColourCheck = 2, kColourCount = 3 };
constexpr int kRateCustom = 2;
constexpr double kDefaultBitNs = 8000;

constexpr auto field = vqplugin::wordField<Field, kPlaces>;
constexpr auto setField = vqplugin::setWordField<Field, kPlaces>;

// The data bits as the decoder uses them: clamped to 8..28.
inline int dataBits(const vqplugin::DecodeParams* b) {
    const int d = int(field(b, kDataBits));
    return d < 8 ? 8 : d > 28 ? 28 : d;
}

// --- payload regions (setting word 4) ---
enum Region : int { kMessaging, kFrameControl, kStatus, kRegionB, kRegionA, kRegionCount };

// Word 4: split (bit 0), messaging (bit 1: 2 bits or none), frame control
// (3 bits from bit 2), status (2 from 5) and region B (4 from 7).
constexpr FieldPlace kSplitPlace = {0, 1}, kMessagingPlace = {1, 1}, kFrameControlPlace = {2, 3},
                     kStatusPlace = {5, 2}, kRegionBPlace = {7, 4};

inline int regionField(const vqplugin::DecodeParams* b, FieldPlace p) {
    return int(vqplugin::packedField(b->settingWords[4], p));
}
inline bool splitOn(const vqplugin::DecodeParams* b) {
    return regionField(b, kSplitPlace) != 0;
}
inline int messagingBits(const vqplugin::DecodeParams* b) {
    return regionField(b, kMessagingPlace) ? 2 : 0;
}
inline int frameControlBits(const vqplugin::DecodeParams* b) {
    return regionField(b, kFrameControlPlace);
}
inline int statusBits(const vqplugin::DecodeParams* b) {
    return regionField(b, kStatusPlace);
}
inline int regionBBits(const vqplugin::DecodeParams* b) {
    return regionField(b, kRegionBPlace);
}

// Stores `value` held to 0..highest.
inline void setRegionField(vqplugin::DecodeParams* b, FieldPlace p, int value, int highest) {
    value = value < 0 ? 0 : value > highest ? highest : value;
    vqplugin::setPackedField(&b->settingWords[4], p, uint32_t(value));
}
inline void setSplit(vqplugin::DecodeParams* b, bool on) {
    setRegionField(b, kSplitPlace, on ? 1 : 0, 1);
}
inline void setMessaging(vqplugin::DecodeParams* b, int bits) {
    setRegionField(b, kMessagingPlace, bits >= 2 ? 1 : 0, 1);
}
inline void setFrameControl(vqplugin::DecodeParams* b, int bits) {
    setRegionField(b, kFrameControlPlace, bits, 4);
}
inline void setStatus(vqplugin::DecodeParams* b, int bits) {
    setRegionField(b, kStatusPlace, bits, 2);
}
inline void setRegionB(vqplugin::DecodeParams* b, int bits) {
    setRegionField(b, kRegionBPlace, bits, 12);
}

struct RegionLayout {
    int size[kRegionCount];
    bool split;
};

// The region sizes of a run: the four stored sizes and region A the rest;
// when they exceed the data bits all four are 0 and nothing is split.
inline RegionLayout psi5Regions(const vqplugin::DecodeParams* b) {
    RegionLayout r{};
    const int d = dataBits(b);
    const int sizes[4] = {messagingBits(b), frameControlBits(b), statusBits(b), regionBBits(b)};
    const int s = sizes[0] + sizes[1] + sizes[2] + sizes[3];
    if (s > d) {
        r.size[kRegionA] = d;
        r.split = false;
        return r;
    }
    for (int i = 0; i < 4; ++i)
        r.size[i] = sizes[i];
    r.size[kRegionA] = d - s;
    r.split = splitOn(b) && s > 0;
    return r;
}

// Every setting once: the dialog's controls, the defaults and what OK stores.
extern const vqplugin::SettingsDeclaration kSettings;

inline void loadDefaults(vqplugin::DecodeParams* b) {
    vqplugin::loadDeclaredDefaults(kSettings, b);
}

} // namespace psi5
