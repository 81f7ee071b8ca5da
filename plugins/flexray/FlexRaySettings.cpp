// The FlexRay settings declared once. DefaultSettings takes RxD as the
// source; the dialog's Default shows TxD.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/flexray/cFlexRayDecoder.h"

#include <iterator>

namespace flexray {

namespace {

using vqplugin::flagBits;
using vqplugin::kWrittenByDefaults;
using vqplugin::kWrittenByDialog;
using vqplugin::wordBits;

// Group g in palette index g; the dialog lists CAS/MTS before WUS.
constexpr uint32_t kFlexRayColoursLow = 0x76543210u, kFlexRayColoursHigh = 0x0EDCBA98u;

constexpr vqplugin::Setting flexRayColour(const char* name, const char* caption, int group) {
    return group < 8 ? vqplugin::colourSetting(name, caption, 1, group, kFlexRayColoursLow)
                     : vqplugin::colourSetting(name, caption, 2, group - 8, kFlexRayColoursHigh);
}

const vqplugin::SettingChoice kFlexRaySourceItems[] = {{"Communication Data (TxD)", nullptr},
                                                       {"Communication Data (RxD)", nullptr}};
const vqplugin::SettingChoice kFlexRayChannelItems[] = {{"Channel A", nullptr}, {"Channel B", nullptr}};

constexpr vqplugin::Setting kFlexRaySettingRows[] = {
    // The list's index + 1; no selection (the oscilloscope) stores 0.
    vqplugin::writtenBy(
        vqplugin::choiceSetting("source", "Source", flagBits(1, 2), 0, kFlexRaySourceItems, 2),
        kWrittenByDialog),
    vqplugin::checkSetting("useEnable", "Use RxEN", flagBits(3), false),
    vqplugin::channelSetting("channel1", "RxD", 0, 0),
    vqplugin::channelSetting("channel2", "RxEN", 1, 1),
    vqplugin::checkSetting("autoRate", "Auto detect Data Rate", flagBits(5), true,
                           vqplugin::SettingSlot::Left),
    // 10 kbit/s units, entered in Mbit/s
    vqplugin::writtenBy(vqplugin::numberSetting("rate", "Rate", wordBits(0, 16, 12), 1000, 100, 2000, "Mbps"),
                        kWrittenByDialog),
    vqplugin::choiceSetting("flexrayChannel", "FlexRay Channel", flagBits(4), 0, kFlexRayChannelItems, 2,
                            vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("showScale", "Show scale in the waveform", flagBits(6), false,
                           vqplugin::SettingSlot::Left),
    flexRayColour("colour0", "Indicator Bits", kIndBits),
    flexRayColour("colour1", "Frame ID", kFid),
    flexRayColour("colour2", "Payload Length", 2),
    flexRayColour("colour3", "Header CRC", 3),
    flexRayColour("colour4", "Cycle count", 4),
    flexRayColour("colour5", "Data", 5),
    flexRayColour("colour6", "CRC", 6),
    flexRayColour("colour7", "TSS", kTss),
    flexRayColour("colour8", "FSS", kFss),
    flexRayColour("colour9", "BSS", kBss),
    flexRayColour("colour10", "FES", kFes),
    flexRayColour("colour11", "DTS", kDts),
    flexRayColour("colour13", "CAS/MTS", kCas),
    flexRayColour("colour12", "WUS", kWus),
    flexRayColour("colour14", "Error", kErrorGroup),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    // The dialog's follow the source: 1 role for RxD without RxEN, else 2;
    // the row not expandable for the oscilloscope.
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::displayFlagBits(2, 1), 0),
    // The defaults: RxD, the flags and the range word whole.
    vqplugin::fixedSetting(flagBits(1, 2), kSourceRx, kWrittenByDefaults),
    vqplugin::fixedSetting(flagBits(7, 9), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(0, 8, 24), 0, kWrittenByDefaults),
};

static_assert(kFlexRaySettingRows[kRowSource].bits.shift == 1 &&
                  kFlexRaySettingRows[kRowRate].bits.shift == 16 &&
                  kFlexRaySettingRows[kRowRoleCount].bits.place == vqplugin::SettingPlace::RoleCount &&
                  kFlexRaySettingRows[kRowExpandable].bits.place == vqplugin::SettingPlace::DisplayFlags,
              "the dialog's rows");
static_assert(VQ_DISPLAY_NOT_EXPANDABLE == 1u << 2, "the display flag");

} // namespace

// OK keeps the flags' bits 7 to 15 (no setting's), the defaults clear them.
const vqplugin::SettingsDeclaration kSettings = {"FlexRay Settings",
                                                 kFlexRaySettingRows,
                                                 int(std::size(kFlexRaySettingRows)),
                                                 0xFF80,
                                                 kFlagValid,
                                                 0,
                                                 flagBits(0),
                                                 1,
                                                 {1, 5, 6, 14},
                                                 "Setting"};

} // namespace flexray
