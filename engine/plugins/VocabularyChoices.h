#pragma once
// The choices of a declared setting made from a protocol vocabulary's rows
// (baud-rate presets, parity names), one choice a row in the rows' order, so
// that a dialog offers what the vocabulary names and its texts stand once.
#include "engine/plugins/SettingsDeclaration.h"

#include <array>
#include <cstddef>

namespace vqplugin {

// The first Count rows that `keep` takes, by their `text`.
template <std::size_t Count, typename Row, std::size_t N, typename Keep>
std::array<SettingChoice, Count> choicesOfRows(const Row (&rows)[N], Keep keep) {
    std::array<SettingChoice, Count> out{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < N && k < Count; ++i)
        if (keep(rows[i]))
            out[k++] = {rows[i].text, nullptr};
    return out;
}
template <std::size_t Count, typename Row, std::size_t N>
std::array<SettingChoice, Count> choicesOfRows(const Row (&rows)[N]) {
    return choicesOfRows<Count>(rows, [](const Row&) { return true; });
}

template <std::size_t N> std::array<SettingChoice, N> choicesOfTexts(const char* const (&texts)[N]) {
    std::array<SettingChoice, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {texts[i], nullptr};
    return out;
}

} // namespace vqplugin
