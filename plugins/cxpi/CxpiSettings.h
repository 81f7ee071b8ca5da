#pragma once
// Where the CXPI plug-in keeps its settings in the parameter block: the mode
// word (setting word 0), the colour nibbles (words 1 and 2) and the custom bit
// rate (word 3). Every setter clears its field first and stores the value
// masked to the field's width.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/DeclaredParams.h"
#include "engine/plugins/Gen2DecoderCore.h"

#include <cstdint>

namespace cxpi {

enum Field : int { // shift, width
    kRangeStart,
    kRangeEnd,
    kBitRate,
    kEncoding,
    kPolarity,
    kTolerance,
    kSamplePoint,
    kCrc8,
    kCrc16,
    kDetectPtype,
    kCheckCounter,
    kDataColumns,
    kFieldCount
};

using vqplugin::FieldPlace;
constexpr FieldPlace kPlaces[kFieldCount] = {{0, 4},  {4, 4},  {8, 4},  {12, 1}, {13, 1}, {14, 4},
                                             {18, 3}, {21, 3}, {24, 2}, {26, 1}, {27, 1}, {28, 1}};

// Colour items (nibbles of words 1 and 2).
enum Colour : int { kColourId = 0, kColourDlc = 1, kColourData = 2, kColourError = 3, kColourCount = 4 };

constexpr int kRateAuto = 7;
constexpr int kRateCustom = 6;
constexpr int32_t kDefaultRate = 20000;
constexpr int32_t kStandardRates[6] = {20000, 19200, 10000, 9600, 4800, 2400};
constexpr int kCrc8None = 5;
constexpr int kCrc16None = 2;

constexpr auto field = vqplugin::wordField<Field, kPlaces>;
constexpr auto setField = vqplugin::setWordField<Field, kPlaces>;

// The custom rate as the decoder uses it: 0 or less counts as 20000.
inline int32_t customRate(const vqplugin::DecodeParams* b) {
    return b->settingWords[3] > 0 ? b->settingWords[3] : kDefaultRate;
}

// The configured bit rate in bps, or 0 for "Auto" (detect).
inline int32_t configuredRate(const vqplugin::DecodeParams* b) {
    uint32_t v = field(b, kBitRate);
    if (v == kRateAuto)
        return 0;
    if (v == kRateCustom)
        return customRate(b);
    if (v > kRateAuto)
        v = 0;
    return kStandardRates[v];
}

inline bool sixteenColumns(const vqplugin::DecodeParams* b) {
    return field(b, kDataColumns) == 1;
}

// Every setting once: the dialog's controls, the defaults and what OK stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The plug-in's defaults: mode word, role 0 on channel 0, colours, custom rate.
inline void loadDefaults(vqplugin::DecodeParams* b) {
    vqplugin::loadDeclaredDefaults(kSettings, b);
}

} // namespace cxpi
