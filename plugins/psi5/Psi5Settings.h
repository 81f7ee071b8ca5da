#pragma once
// Where the PSI5 plug-in keeps its settings in the parameter block: the mode
// word (setting word 0), the colour nibbles (words 1 and 2), the custom bit
// time in ns (word 3) and the payload regions (word 4). Setters clear their
// field first and store the value masked to the field's width.
#include "engine/plugins/DecodeParams.h"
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

inline uint32_t field(const vqplugin::DecodeParams* b, Field f) {
    return vqplugin::packedField(b->settingWords[0], kPlaces[f]);
}

inline void setField(vqplugin::DecodeParams* b, Field f, uint32_t value) {
    vqplugin::setPackedField(&b->settingWords[0], kPlaces[f], value);
}

// The data bits as the decoder uses them: clamped to 8..28.
inline int dataBits(const vqplugin::DecodeParams* b) {
    const int d = int(field(b, kDataBits));
    return d < 8 ? 8 : d > 28 ? 28 : d;
}

// --- payload regions (setting word 4) ---
enum Region : int { kMessaging, kFrameControl, kStatus, kRegionB, kRegionA, kRegionCount };

inline bool splitOn(const vqplugin::DecodeParams* b) {
    return (uint32_t(b->settingWords[4]) & 1u) != 0;
}
inline int messagingBits(const vqplugin::DecodeParams* b) {
    return (uint32_t(b->settingWords[4]) & 2u) ? 2 : 0;
}
inline int frameControlBits(const vqplugin::DecodeParams* b) {
    return int((uint32_t(b->settingWords[4]) >> 2) & 7);
}
inline int statusBits(const vqplugin::DecodeParams* b) {
    return int((uint32_t(b->settingWords[4]) >> 5) & 3);
}
inline int regionBBits(const vqplugin::DecodeParams* b) {
    return int((uint32_t(b->settingWords[4]) >> 7) & 15);
}

inline void setRegionWord(vqplugin::DecodeParams* b, int shift, int width, int value, int highest) {
    value = value < 0 ? 0 : value > highest ? highest : value;
    const uint32_t mask = ((1u << width) - 1) << shift;
    b->settingWords[4] =
        int32_t((uint32_t(b->settingWords[4]) & ~mask) | ((uint32_t(value) << shift) & mask));
}
inline void setSplit(vqplugin::DecodeParams* b, bool on) {
    setRegionWord(b, 0, 1, on ? 1 : 0, 1);
}
inline void setMessaging(vqplugin::DecodeParams* b, int bits) {
    setRegionWord(b, 1, 1, bits >= 2 ? 1 : 0, 1);
}
inline void setFrameControl(vqplugin::DecodeParams* b, int bits) {
    setRegionWord(b, 2, 3, bits, 4);
}
inline void setStatus(vqplugin::DecodeParams* b, int bits) {
    setRegionWord(b, 5, 2, bits, 2);
}
inline void setRegionB(vqplugin::DecodeParams* b, int bits) {
    setRegionWord(b, 7, 4, bits, 12);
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

inline void loadDefaults(vqplugin::DecodeParams* b) {
    b->settingWords[0] = 0;
    setField(b, kDataBits, 10);
    setField(b, kTolerance, 3);
    setField(b, kVersion, 4);
    b->roles[0] = 0;
    b->settingWords[1] = 0;
    b->settingWords[2] = 0;
    for (int i = 0; i < kColourCount; ++i)
        vqplugin::setColourIndex(b, i, i);
    b->settingWords[3] = 0;
    b->settingWords[4] = 1; // split on, no regions
}

} // namespace psi5
