#pragma once
// The settings shape the line-code decoder and encoder share: each declares
// its own code rows, and these add Auto-Detect with the data rate, the data
// channel, the decode range and the defaults' fixed words, with their places
// in the dialog's three boxes. Qt-free.
#include "engine/plugins/SettingsBoxLayout.h"
#include "plugins/linecode/LineCodeCommon.h"

#include <array>
#include <cstddef>

namespace linecode {

// The data-rate entry's reader and text (see parseRate and rateText).
void rateEntryText(int32_t rate, char* text, int size);

constexpr std::size_t kSharedRows = 7;

// `own` followed by the shared rows; `manualRateBit` is the mode word's
// Auto-Detect-off bit.
template <std::size_t N>
constexpr std::array<vqplugin::Setting, N + kSharedRows> lineCodeRows(const vqplugin::Setting (&own)[N],
                                                                      int manualRateBit) {
    using namespace vqplugin;
    const Setting shared[kSharedRows] = {
        checkSetting("autoDetect", "Auto-Detect Data Rate", wordBits(kModeWord, manualRateBit, 1), false),
        // Stored whenever it reads, Auto-Detect or not; a text that does not keeps the stored rate.
        writtenBy(numberSetting("dataRate", "Data Rate", wordBits(kRateWord), 0, 0, 0, nullptr),
                  kWrittenByDefaults | kWrittenByHook),
        channelSetting("channel", "Data Channel", 0, 0),
        rangeFromSetting(kRangeWord, 0, "From", "from"),
        rangeToSetting(kRangeWord, 4, "To", nullptr, "to"),
        fixedSetting(flagBits(0, 16), 1, kWrittenByDefaults),
        fixedSetting(roleCountBits(), 1, kWrittenByDefaults),
    };
    std::array<Setting, N + kSharedRows> rows{};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = own[i];
    for (std::size_t i = 0; i < kSharedRows; ++i)
        rows[N + i] = shared[i];
    return rows;
}

// `own` followed by the shared rows' places; Auto-Detect and the rate from
// row `rateRow` of the code box.
template <std::size_t N>
constexpr std::array<vqplugin::SettingBoxPlace, N + kSharedRows>
lineCodePlaces(const vqplugin::SettingBoxPlace (&own)[N], int rateRow) {
    using namespace vqplugin;
    std::array<SettingBoxPlace, N + kSharedRows> places{};
    for (std::size_t i = 0; i < N; ++i)
        places[i] = own[i];
    const auto at = [](int box, int row, uint16_t flags) {
        SettingBoxPlace p{int8_t(box), 0, nullptr, nullptr, flags};
        p.row = int8_t(row);
        p.cell = 0;
        return p;
    };
    places[N] = at(0, rateRow, kBoxInverted); // checked while Auto-Detect-off is clear
    places[N + 1] = at(0, rateRow + 1, kBoxStoredWhileDisabled);
    places[N + 1].enabledBy = int8_t(-int(N + 1));
    places[N + 1].parse = parseRate;
    places[N + 1].format = rateEntryText;
    places[N + 2] = at(1, 0, kBoxSimpleChannelText);
    places[N + 2].channelTextName = "channelLabel";
    places[N + 3] = at(2, 0, 0);
    places[N + 4] = at(2, 1, 0);
    places[N + 5] = places[N + 6] = at(-1, 0, 0);
    return places;
}

// The boxes under the code box's title and note.
constexpr std::array<vqplugin::SettingBox, 3> lineCodeBoxes(const char* title, const char* note) {
    return {
        {{title, nullptr, 0, note}, {"Channel", nullptr, 0, nullptr}, {"Range", nullptr, 0, "Decode Range"}}};
}

constexpr vqplugin::SettingsDeclaration lineCodeDeclaration(const char* title, const vqplugin::Setting* rows,
                                                            int count) {
    return {title,
            rows,
            count,
            0xFFFF, // the dialog leaves the flags; the defaults write them
            0,
            1u << kRangeWord | 1u << kModeWord,
            vqplugin::flagBits(0, 0), // no bits: the record is always shown
            0,
            {0, 1, 2, 3},
            nullptr};
}

constexpr vqplugin::SettingBoxLayout lineCodeLayout(const vqplugin::SettingBox* boxes,
                                                    const vqplugin::SettingBoxPlace* places, int spacing) {
    vqplugin::SettingBoxLayout l{boxes, 3, places, false, "", spacing};
    l.stacked = true;
    l.noDefaultButton = true;
    return l;
}

// DefaultSettings of either: the declaration's defaults, and the plug-in
// draws its items.
void writeDefaults(const vqplugin::SettingsDeclaration& declaration, DecodeDataSetting* context);

} // namespace linecode
