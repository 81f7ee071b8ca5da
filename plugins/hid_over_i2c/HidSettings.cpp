/*
 * Declares the decoder's settings as one table of rows, each tied to bits of a settings word, with
 * its default and its caption. Two small readers turn the stored mode word back into what the
 * dialog shows, where the stored form differs from the shown one. Compile-time checks tie the
 * table to the row numbers and the default word that are defined elsewhere.
 */
#include "plugins/hid_over_i2c/HidSettings.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"

#include <iterator>

namespace hidi2c {

namespace {

using vqplugin::wordBits;

// A word with no address bit reads as 7-bit.
int32_t hidShownAddressMode(const DecodeDataSetting* c) {
    // Gives the position in kHidAddressItems, not the stored bit: 0x2 gives 1 and 0x4 gives 2. If
    // both bits are set, 8-bit wins.
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    return mode & kMode8Bit ? 1 : mode & kMode10Bit ? 2 : 0;
}
int32_t hidShownFilter(const DecodeDataSetting* c) {
    // The word stores one less than the width, so the default 0x20000009 has 2 in its top four
    // bits and shows as 3.
    return filterWidth(uint32_t(c->settingWords[kWordMode]));
}

// The order must match the numbers hidShownAddressMode returns, and item i stands for bit 1 << i
// of the mode word.
const vqplugin::SettingChoice kHidAddressItems[] = {{"7-bit addressing", "addr7"},
                                                    {"8-bit addressing (Include R/W in Address)", "addr8"},
                                                    {"10-bit addressing", "addr10"}};

// Rows are also found by position through kRowAddressMode and kRowFilter, so a row added or moved
// before those two needs new numbers there. In the mode word bits 0-2 are the address mode, 3 the
// glitch switch, 4 the custom format and 28-31 the filter; a new setting must keep clear of them.
constexpr vqplugin::Setting kHidSettingRows[] = {
    vqplugin::channelSetting("scl", "Clock Channel (SCL)", 0, 0),
    vqplugin::channelSetting("sda", "Data Channel (SDA)", 1, 1),
    vqplugin::channelSetting("attn", "ATTN/Interrupt", 2, 2),
    vqplugin::checkSetting("customFormat", "Custom Format", wordBits(kWordMode, 4, 1), false),
    // stored as its bit: 1, 2 or 4
    vqplugin::radioSetting("Address mode", wordBits(kWordMode, 0, 3), int32_t(kMode7Bit), kHidAddressItems, 3,
                           vqplugin::SettingSlot::Left, hidShownAddressMode),
    vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", wordBits(kWordMode, 3, 1), true,
                           vqplugin::SettingSlot::Left),
    // width - 1 of a width 2..16
    vqplugin::readBy(vqplugin::numberSetting("filter", "Filter pulses with <", wordBits(kWordMode, 28, 4),
                                             int32_t(kDefaultModeWord >> 28), 1, 15, "sample points",
                                             vqplugin::SettingSlot::Left),
                     hidShownFilter),
    // Picker i sets colour role i whatever the caption beside it says.
    vqplugin::colourSetting("colour0", "Start", kWordColours, 0, kDefaultColourWord),
    vqplugin::colourSetting("colour1", "Re-Start", kWordColours, 1, kDefaultColourWord),
    vqplugin::colourSetting("colour2", "Address", kWordColours, 2, kDefaultColourWord),
    vqplugin::colourSetting("colour3", "Data Write", kWordColours, 3, kDefaultColourWord),
    vqplugin::colourSetting("colour4", "Data Read", kWordColours, 4, kDefaultColourWord),
    vqplugin::colourSetting("colour5", "Stop", kWordColours, 5, kDefaultColourWord),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // Roles 6 and 7 have no picker: the defaults give them theirs, OK keeps them.
    vqplugin::fixedSetting(wordBits(kWordColours, 24, 8), int32_t(kDefaultColourWord >> 24),
                           vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

// Stops the build when the table shifts: row 4 must be the one with radio items and row 6 the one
// stored from bit 28.
static_assert(kHidSettingRows[kRowAddressMode].radios && kHidSettingRows[kRowFilter].bits.shift == 28,
              "the dialog's hooked rows");
// The rows spell out their defaults one by one: 1, 8 and 2 << 28 together must give 0x20000009.
static_assert(kDefaultModeWord == (kMode7Bit | kModeIgnoreGlitch | 2u << 28), "the defaults' mode word");

} // namespace

// The row count is taken from the array, so a new row is included without a change here.
const vqplugin::SettingsDeclaration kSettings = {"HID Over I2C Ver. 1.00 Settings",
                                                 kHidSettingRows,
                                                 int(std::size(kHidSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordMode,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

} // namespace hidi2c
