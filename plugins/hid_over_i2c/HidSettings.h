#pragma once
// The defaults of the settings block, shared by the DefaultSettings export and
// the dialog's "Default": safe on a thread without widgets.
#include "engine/plugins/DecodeParams.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

namespace hidi2c {

// Channels 0, 1 and 2 (SCL, SDA, ATTN), the whole buffer, the default colours
// and 7-bit addressing with a glitch filter of 3 samples.
inline void writeDefaultSettings(vqplugin::DecodeParams* b) {
    for (int role = 0; role < 3; ++role)
        b->roles[role] = role;
    b->settingWords[kWordRange] = 0;
    for (int role = 0; role < 6; ++role)
        vqplugin::setColourIndex(b, role, role);
    b->settingWords[kWordColours] = int32_t(kDefaultColourWord);
    b->settingWords[kWordMode] = int32_t(kDefaultModeWord);
}

// The glitch filter width in the mode word: bits 28-31 hold width - 1.
constexpr int filterWidth(uint32_t mode) {
    return int(mode >> 28) + 1;
}

} // namespace hidi2c
