// The CAN settings declared once. DefaultSettings writes the older layout on
// purpose (line bits 0, no current-layout bit): the first decode rewrites it
// to the current one with automatic bit rate. The dialog's Default and OK
// write the current layout.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/can/VkCan.h"

#include <iterator>

namespace can {

namespace {

using vqplugin::flagBits;
using vqplugin::kWrittenByDefaults;
using vqplugin::kWrittenByDialog;
using vqplugin::wordBits;

// Nibbles 0..12 palette index n, 13 (Error State) index 14.
constexpr uint32_t kCanColoursLow = 0x76543210u, kCanColoursHigh = 0xECBA98u;

// The oscilloscope pair (line 0) opens as CAN_H; OK stores the list's index + 1.
int32_t canShownLine(const DecodeDataSetting* c) {
    const int32_t line = int32_t((c->settingsFlags & kFlagLineBits) >> 1);
    return line == 0 ? 0 : line - 1;
}
int32_t canShownSamplePoint(const DecodeDataSetting* c) {
    return samplePointFromSetting(uint32_t(c->settingWords[3]));
}

const vqplugin::SettingChoice kCanLineItems[] = {{"CAN_H", nullptr}, {"CAN_L(Rx)", nullptr}, {"Tx", nullptr}};
const vqplugin::SettingChoice kCanCrcItems[] = {{"ISO-CRC", "isoCrc"}, {"Non ISO-CRC", "nonIsoCrc"}};
const vqplugin::SettingChoice kCanReportItems[] = {
    {"8-Byte", nullptr}, {"16-Byte", nullptr}, {"32-Byte", nullptr}};

constexpr vqplugin::Setting canColour(const char* name, const char* caption, int n) {
    return n < 8 ? vqplugin::colourSetting(name, caption, 1, n, kCanColoursLow)
                 : vqplugin::colourSetting(name, caption, 2, n - 8, kCanColoursHigh);
}

constexpr vqplugin::Setting kCanSettingRows[] = {
    vqplugin::writtenBy(
        vqplugin::readBy(vqplugin::choiceSetting("line", "Line", flagBits(1, 2), 0, kCanLineItems, 3),
                         canShownLine),
        kWrittenByDialog),
    vqplugin::channelSetting("channel1", "CAN_H", 0, 0),
    vqplugin::channelSetting("channel2", "CAN_L", 1, 1),
    vqplugin::checkSetting("autoRate", "Auto detect Data Rate", flagBits(3), true,
                           vqplugin::SettingSlot::Left),
    // kbit/s, entered as text
    vqplugin::writtenBy(vqplugin::numberSetting("rate", "Rate", wordBits(0, 16, 12), 125, 5, 1000, "Kbps"),
                        kWrittenByDialog),
    vqplugin::checkSetting("showScale", "Show scale in the waveform", flagBits(4), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("canFd", "CAN FD", flagBits(7), false, vqplugin::SettingSlot::Left),
    vqplugin::radioSetting("CRC", flagBits(8), 0, kCanCrcItems, 2),
    // (rate - 250) / 250 of the data-phase rate entered in kbit/s
    vqplugin::writtenBy(vqplugin::numberSetting("dataPhase", "Data phase", flagBits(9, 6), 3, 0, 39, "Kbps"),
                        kWrittenByDialog),
    vqplugin::writtenBy(vqplugin::readBy(vqplugin::numberSetting("samplePoint", "Sample Point",
                                                                 wordBits(3, 0, 8), 80, 70, 80, "%"),
                                         canShownSamplePoint),
                        kWrittenByDialog),
    vqplugin::checkSetting("dataFilter", "Data Filter", wordBits(3, 16, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::numberSetting("filterCount", "Data Filter", wordBits(3, 17, 7), 0, 8, 63, nullptr,
                            vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("reportData", "Report Data", wordBits(3, 8, 8), 0, kCanReportItems, 3,
                            vqplugin::SettingSlot::Left),
    canColour("colour0", "Start of Frame", 0),
    canColour("colour1", "Identifier", 1),
    canColour("colour2", "Data length code", 2),
    canColour("colour3", "Data", 3),
    canColour("colour4", "CRC", 4),
    canColour("colour5", "ACK Slot", 5),
    canColour("colour6", "End of Frame", 6),
    canColour("colour7", "RTR bit", 7),
    canColour("colour8", "SRR bit", 8),
    canColour("colour9", "IDE bit", 9),
    canColour("colour10", "Reserved bit", 10),
    canColour("colour11", "Delimiter bit", 11),
    canColour("colour12", "Error Frame", 12),
    canColour("colour13", "Error State", 13),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    // OK: the current layout, the data-phase rate in 250 kbit/s steps, the
    // options word's top byte clear.
    vqplugin::fixedSetting(flagBits(5), 1, kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(0, 12, 1), 1, kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(3, 24, 8), 0, kWrittenByDialog),
    // The defaults: the flags and range word whole, the colour words'
    // unused nibbles clear; the options word keeps its sample point and top byte.
    vqplugin::fixedSetting(flagBits(6), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(flagBits(15), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(0, 8, 8), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(0, 16, 16), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(2, 24, 8), 0, kWrittenByDefaults),
};

static_assert(kCanSettingRows[kRowLine].bits.shift == 1 && kCanSettingRows[kRowRate].bits.shift == 16 &&
                  kCanSettingRows[kRowDataPhase].bits.shift == 9 &&
                  kCanSettingRows[kRowSamplePoint].bits.index == 3,
              "the dialog's rows");

} // namespace

// OK keeps the flags' bits 6 and 15 (no setting's), the defaults clear them.
const vqplugin::SettingsDeclaration kSettings = {"CAN Settings",
                                                 kCanSettingRows,
                                                 int(std::size(kCanSettingRows)),
                                                 (1u << 6) | (1u << 15),
                                                 kFlagValid,
                                                 0,
                                                 flagBits(0),
                                                 1,
                                                 {0, 1, 3, 12},
                                                 "Setting"};

} // namespace can
