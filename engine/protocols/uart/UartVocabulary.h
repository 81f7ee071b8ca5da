#pragma once
// What a UART line's settings are called, for the plug-in's dialog, the PA
// module's settings page and the trigger dialog alike: the baud-rate presets
// each of them offers (one list, in this order) and the parity names.
// Qt-free.

namespace uart {

struct BaudPreset {
    const char* text;
    int rate;
};
// 110 ... 921600 baud, ended by {"", 0}.
constexpr int kBaudPresetCount = 14;
extern const BaudPreset kBaudPresets[kBaudPresetCount + 1];

// The parities in the order of their stored index: None, Odd, Even, Mark,
// Space.
constexpr int kParityCount = 5;
extern const char* const kParityNames[kParityCount];

} // namespace uart
