#pragma once
// Colour items whose palette indexes run through two settings words: items
// 0-7 the nibbles of the first, items 8-15 those of the next.
#include "engine/plugins/SettingsDeclaration.h"

namespace vqplugin {

// Colour item `item` with `word` the first word; the defaults are the
// nibbles of `defaults` (items 0-7) and `moreDefaults` (items 8-15).
constexpr Setting colourOfWords(const char* name, const char* label, int word, int item, uint32_t defaults,
                                uint32_t moreDefaults) {
    return item < 8 ? colourSetting(name, label, word, item, defaults)
                    : colourSetting(name, label, word + 1, item - 8, moreDefaults);
}

} // namespace vqplugin
