/*
 * Declares the plugin's settings as one constant table in which a row ties a dialog control, or a
 * value without a control, to a bit field of a settings word. Small helpers build the rows, and
 * marks on them tell whether DefaultSettings, the dialog or both write the value and whether the
 * Default button leaves it alone. Some numbers are read through a range check, so that a stored
 * value the dialog could not offer shows a fallback. kSettings hands the table out, and other code
 * finds certain rows by index, so the order of rows matters and is checked at compile time.
 */
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/soundwire/SoundWireSettings.h"

#include <iterator>

namespace soundwire {

namespace {

using vqplugin::kWrittenByDefaults;
using vqplugin::kWrittenByDialog;
using vqplugin::SettingChoice;
using vqplugin::SettingSlot;
using vqplugin::wordBits;
using vqplugin::writtenBy;

// A stored number shown as `fallback` outside `lo` to `hi` (and, for the
// column counts, when odd).
template <int Word, int Shift, int Width, int Lo, int Hi, int Fallback, bool Even>
int32_t swShownWithin(const DecodeDataSetting* c) {
    // A width of 32 is handled apart because shifting a 32-bit one by 32 is undefined.
    const uint32_t mask = Width >= 32 ? 0xFFFFFFFFu : (1u << Width) - 1u;
    // The field is cut out as unsigned, so no sign bit is dragged in by the shift.
    const int v = int((uint32_t(c->settingWords[Word]) >> Shift) & mask);
    // Only the value shown changes; the settings word stays as it is. For the column fields,
    // limits 2 to 16 and even, a stored 7 or 18 shows as 2 while 16 stays 16.
    return (Even && (v & 1)) || v < Lo || v > Hi ? Fallback : v;
}

// `value` is the default and `lo` to `hi` the limits of the number. The limits do not cover what
// is already stored, which is why several rows add swShownWithin with limits of their own.
constexpr vqplugin::Setting swNumber(const char* name, const char* label, vqplugin::SettingBits bits,
                                     int32_t value, int lo, int hi, const char* unit = nullptr) {
    return vqplugin::numberSetting(name, label, bits, value, lo, hi, unit, SettingSlot::Own);
}
// A check box is one bit of a word and is off by default.
constexpr vqplugin::Setting swCheck(const char* name, const char* label, int word, int bit) {
    return vqplugin::checkSetting(name, label, wordBits(word, bit, 1), false, SettingSlot::Own);
}
// The stored value is the index of the choice. The port, device, HStart and HStop rows pass no
// choices and keep the null and 0.
constexpr vqplugin::Setting swList(const char* name, const char* label, vqplugin::SettingBits bits,
                                   int32_t value, const SettingChoice* choices = nullptr, int count = 0) {
    return vqplugin::choiceSetting(name, label, bits, value, choices, count, SettingSlot::Own);
}
// Choices whose indexes are the stored values, in the order of their buttons' bits.
constexpr vqplugin::Setting swRadios(const char* title, vqplugin::SettingBits bits, int32_t value,
                                     const SettingChoice* choices, int count) {
    // `bits` must be wide enough for the highest index: one bit serves two buttons, while the
    // three playback lengths need at least two.
    return vqplugin::radioSetting(title, bits, value, choices, count, SettingSlot::Own);
}

// In this and the following lists the position is the number stored in the settings, so a new
// choice belongs at the end; moving one would change the meaning of saved settings. Choices used
// as radio buttons carry a second string each, and those of drop-down lists leave it null.
const SettingChoice kSwBanks[] = {{"Bank 0", "bank0"}, {"Bank 1", "bank1"}};
const SettingChoice kSwFileScale[] = {{"Original", "fileOriginal"}, {"Full Scale", "fileFullScale"}};
const SettingChoice kSwDisplayScale[] = {{"Original", "displayOriginal"}, {"Full Scale", "displayFullScale"}};
// The stored values are 0 for All, 1 for 3 sec and 2 for 5 sec; the dialog's default of 1 is
// therefore 3 sec.
const SettingChoice kSwLengths[] = {{"All", "lengthAll"}, {"3 sec", "length3"}, {"5 sec", "length5"}};
const SettingChoice kSwTypes[] = {{"PCM", nullptr}, {"PDM", nullptr}};
const SettingChoice kSwAudioBanks[] = {{"Bank0", nullptr}, {"Bank1", nullptr}};
const SettingChoice kSwPackings[] = {{"Block-per-Port", nullptr}, {"Block-per-Channel", nullptr}};
// Four choices fill the two bits of the field, so a fifth would not fit.
const SettingChoice kSwFlows[] = {{"Normal (isochronous)", nullptr},
                                  {"Tx-Controlled", nullptr},
                                  {"Rx-Controlled", nullptr},
                                  {"Full-Asynchronous", nullptr}};

// What the dialog's Default leaves as it shows it.
constexpr vqplugin::Setting swKept(vqplugin::Setting s) {
    // Wraps a finished row, so it can go around any of the helpers above.
    return vqplugin::keptByDefault(s);
}

// Two rows may share the same bits when their writers differ: bits 24 to 27 of the options become
// 1 from DefaultSettings and 2 from the dialog. The audio rate likewise has 48000 from
// DefaultSettings and 192000 from the dialog, and a stored rate out of range shows 4000. The row
// indexes in SettingRow count every row, fixed ones included, so a row added or removed ahead of
// an indexed one means new numbers there.
constexpr vqplugin::Setting kSoundWireRows[] = {
    // kRowClock, kRowData
    vqplugin::channelSetting("role0", "Clock", 0, 0),
    vqplugin::channelSetting("role1", "Data", 1, 1),
    // options
    vqplugin::rangeFromSetting(kOptions, 16, "Start", "rangeStart"),
    vqplugin::rangeToSetting(kOptions, 20, "End", nullptr, "rangeEnd"),
    swNumber("delay", "Delay:", wordBits(kOptions, 8, 8), 40, 0, 4000, "ns"),
    swKept(swRadios("Bank: ", wordBits(kOptions, 4, 1), 0, kSwBanks, 2)),
    swCheck("ignoreFrameCtrl", "Ignore SCP Frame Ctrl CMD", kOptions, 3),
    swKept(swCheck("hidePing", "Hide all Ping OpCode", kOptions, 2)),
    swCheck("packetTable", "Show Packet Table", kOptions, 6),
    swCheck("payload", "Enable Payload Data", kOptions, 7),
    vqplugin::fixedSetting(wordBits(kOptions, 5, 1), 1),
    vqplugin::fixedSetting(wordBits(kOptions, 24, 4), 1, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(kOptions, 24, 4), 2, kWrittenByDialog),
    // frameShapes
    vqplugin::readBy(swNumber("columns0", "Column", wordBits(kFrameShapes, 27, 5), 2, 2, 16),
                     swShownWithin<kFrameShapes, 27, 5, 2, 16, 2, true>),
    vqplugin::readBy(swNumber("rows0", "Row", wordBits(kFrameShapes, 18, 9), 48, 48, 256),
                     swShownWithin<kFrameShapes, 18, 9, 48, 256, 48, false>),
    vqplugin::readBy(swNumber("columns1", "Column", wordBits(kFrameShapes, 13, 5), 2, 2, 16),
                     swShownWithin<kFrameShapes, 13, 5, 2, 16, 2, true>),
    vqplugin::readBy(swNumber("rows1", "Row", wordBits(kFrameShapes, 4, 9), 48, 48, 256),
                     swShownWithin<kFrameShapes, 4, 9, 48, 256, 48, false>),
    swKept(swCheck("saveWav", "Save as .wav", kFrameShapes, 3)),
    swKept(swRadios("Save as .wav", wordBits(kFrameShapes, 2, 1), 0, kSwFileScale, 2)),
    swKept(swCheck("saveTxt", "Save as Txt file", kFrameShapes, 1)),
    // audioSampleRate: DefaultSettings and the Default button differ
    writtenBy(vqplugin::readBy(swNumber("audioRate", "Audio Sample Rate:", wordBits(kAudioSampleRate), 192000,
                                        4000, 192000, "Hz"),
                               swShownWithin<kAudioSampleRate, 0, 24, 4000, 192000, 4000, false>),
              kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(kAudioSampleRate), 48000, kWrittenByDefaults),
    // pdmRateAndPort
    vqplugin::readBy(
        swNumber("pdmRate", "PDM Sample Rate:", wordBits(kPdmRateAndPort, 0, 16), 4800, 512, 4800, "kHz"),
        swShownWithin<kPdmRateAndPort, 0, 16, 512, 4800, 4800, false>),
    swList("port", "DPn:", wordBits(kPdmRateAndPort, 16, 4), 0),
    vqplugin::fixedSetting(wordBits(kPdmRateAndPort, 20, 12), 0x5CA, kWrittenByDefaults),
    // audioSelection
    swList("type", "Type:", wordBits(kAudioSelection, 20, 4), 0, kSwTypes, 2),
    swKept(swList("audioBank", "Bank:", wordBits(kAudioSelection, 19, 1), 0, kSwAudioBanks, 2)),
    swKept(swList("device", "Device:", wordBits(kAudioSelection, 8, 4), 0)),
    swCheck("displayAudio", "Display Audio", kAudioSelection, 18),
    swRadios("Display Audio", wordBits(kAudioSelection, 16, 1), 0, kSwDisplayScale, 2),
    swCheck("playback", "Playback", kAudioSelection, 17),
    writtenBy(swRadios("Playback", wordBits(kAudioSelection, 12, 4), 1, kSwLengths, 3), kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(kAudioSelection, 24, 8), 0x0C, kWrittenByDefaults),
    // kRowFirstManual on: portTiming and portLayout, zero in DefaultSettings
    writtenBy(swList("hStart", "HStart:", wordBits(kPortTiming, 8, 4), 1), kWrittenByDialog),
    writtenBy(swList("hStop", "HStop:", wordBits(kPortTiming, 4, 4), 1), kWrittenByDialog),
    writtenBy(swList("packing", "Block Packing Mode:", wordBits(kPortTiming, 2, 2), 0, kSwPackings, 2),
              kWrittenByDialog),
    writtenBy(swList("flow", "Port Flow Mode:", wordBits(kPortTiming, 0, 2), 0, kSwFlows, 4),
              kWrittenByDialog),
    writtenBy(swNumber("interval", "Sample Interval:", wordBits(kPortTiming, 12, 16), 96, 0, 65535),
              kWrittenByDialog),
    writtenBy(swNumber("offset1", "Offset 1:", wordBits(kPortLayout, 0, 8), 0, 0, 255), kWrittenByDialog),
    writtenBy(swNumber("offset2", "Offset 2:", wordBits(kPortLayout, 8, 8), 0, 0, 255), kWrittenByDialog),
    writtenBy(swNumber("wordLength", "Word Length:", wordBits(kPortLayout, 24, 6), 0, 0, 63),
              kWrittenByDialog),
    writtenBy(swCheck("ch1", "CH1", kPortLayout, 16), kWrittenByDialog),
    writtenBy(swCheck("ch2", "CH2", kPortLayout, 17), kWrittenByDialog),
    writtenBy(swCheck("ch3", "CH3", kPortLayout, 18), kWrittenByDialog),
    writtenBy(swCheck("ch4", "CH4", kPortLayout, 19), kWrittenByDialog),
    writtenBy(swCheck("ch5", "CH5", kPortLayout, 20), kWrittenByDialog),
    writtenBy(swCheck("ch6", "CH6", kPortLayout, 21), kWrittenByDialog),
    writtenBy(swCheck("ch7", "CH7", kPortLayout, 22), kWrittenByDialog),
    writtenBy(swCheck("ch8", "CH8", kPortLayout, 23), kWrittenByDialog),
    // The host draws the decode as a waveform while the audio is displayed.
    writtenBy(vqplugin::copySetting(kRowDisplayAudio, vqplugin::displayFlagBits(15, 1)), kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, kWrittenByDialog),
};

// These checks stop the build when a row has moved away from its SettingRow index, which would
// otherwise make the dialog read a different control.
static_assert(kSoundWireRows[kRowDisplayAudio].bits.shift == 18, "the Display Audio row");
// The playback length is the only row with three choices.
static_assert(kSoundWireRows[kRowLength].choiceCount == 3, "the length row");
// Tests both ends of the block, from HStart to CH8 at bit 23. One row inserted ahead of it would
// put CH7 with bit 22 at the last index and fail, although the first test alone might still pass.
static_assert(kSoundWireRows[kRowFirstManual].bits.index == kPortTiming &&
                  kSoundWireRows[kRowFirstManual + kManualRows - 1].bits.shift == 23,
              "the manual-port rows");

} // namespace

// Saved: options bit 5, which DefaultSettings sets too; OK sets the flags word to 1.
const vqplugin::SettingsDeclaration kSettings = {"SoundWire Settings",
                                                 kSoundWireRows,
                                                 int(std::size(kSoundWireRows)),
                                                 0,
                                                 1,
                                                 0x7Fu,
                                                 wordBits(kOptions, 5, 1),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

} // namespace soundwire
