#pragma once
// The settings block declared once: what DefaultSettings and the dialog's
// "Default" write, and what the dialog shows and stores. Safe on a thread
// without widgets.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/DeclaredParams.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

namespace hidi2c {

extern const vqplugin::SettingsDeclaration kSettings;
// The settings the dialog's hooks store: the address mode (one bit of three)
// and the glitch filter (width - 1), by their place in kSettings.
enum SettingRow : int { kRowAddressMode = 4, kRowFilter = 6 };

// Channels 0, 1 and 2 (SCL, SDA, ATTN), the whole buffer, the default colours
// and 7-bit addressing with a glitch filter of 3 samples.
inline void writeDefaultSettings(vqplugin::DecodeParams* b) {
    vqplugin::loadDeclaredDefaults(kSettings, b);
}

// The glitch filter width in the mode word: bits 28-31 hold width - 1.
constexpr int filterWidth(uint32_t mode) {
    return int(mode >> 28) + 1;
}

} // namespace hidi2c
