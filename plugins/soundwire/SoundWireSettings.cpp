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
int32_t shownWithin(const DecodeDataSetting* c) {
    const uint32_t mask = Width >= 32 ? 0xFFFFFFFFu : (1u << Width) - 1u;
    const int v = int((uint32_t(c->settingWords[Word]) >> Shift) & mask);
    return (Even && (v & 1)) || v < Lo || v > Hi ? Fallback : v;
}

constexpr vqplugin::Setting number(const char* name, const char* label, vqplugin::SettingBits bits, int32_t value,
                                   int lo, int hi, const char* unit = nullptr) {
    return vqplugin::numberSetting(name, label, bits, value, lo, hi, unit, SettingSlot::Own);
}
constexpr vqplugin::Setting check(const char* name, const char* label, int word, int bit) {
    return vqplugin::checkSetting(name, label, wordBits(word, bit, 1), false, SettingSlot::Own);
}
constexpr vqplugin::Setting list(const char* name, const char* label, vqplugin::SettingBits bits,
                                 int32_t value, const SettingChoice* choices = nullptr, int count = 0) {
    return vqplugin::choiceSetting(name, label, bits, value, choices, count, SettingSlot::Own);
}
// Choices whose indexes are the stored values, in the order of their buttons' bits.
constexpr vqplugin::Setting radios(const char* title, vqplugin::SettingBits bits, int32_t value,
                                   const SettingChoice* choices, int count) {
    return vqplugin::radioSetting(title, bits, value, choices, count, SettingSlot::Own);
}

const SettingChoice kBanks[] = {{"Bank 0", "bank0"}, {"Bank 1", "bank1"}};
const SettingChoice kFileScale[] = {{"Original", "fileOriginal"}, {"Full Scale", "fileFullScale"}};
const SettingChoice kDisplayScale[] = {{"Original", "displayOriginal"}, {"Full Scale", "displayFullScale"}};
const SettingChoice kLengths[] = {{"All", "lengthAll"}, {"3 sec", "length3"}, {"5 sec", "length5"}};
const SettingChoice kTypes[] = {{"PCM", nullptr}, {"PDM", nullptr}};
const SettingChoice kAudioBanks[] = {{"Bank0", nullptr}, {"Bank1", nullptr}};
const SettingChoice kPackings[] = {{"Block-per-Port", nullptr}, {"Block-per-Channel", nullptr}};
const SettingChoice kFlows[] = {{"Normal (isochronous)", nullptr},
                                {"Tx-Controlled", nullptr},
                                {"Rx-Controlled", nullptr},
                                {"Full-Asynchronous", nullptr}};

// What the dialog's Default leaves as it shows it.
constexpr vqplugin::Setting kept(vqplugin::Setting s) {
    return vqplugin::keptByDefault(s);
}

constexpr vqplugin::Setting kSoundWireRows[] = {
    // kRowClock, kRowData
    vqplugin::channelSetting("role0", "Clock", 0, 0),
    vqplugin::channelSetting("role1", "Data", 1, 1),
    // options
    vqplugin::rangeFromSetting(kOptions, 16, "Start", "rangeStart"),
    vqplugin::rangeToSetting(kOptions, 20, "End", nullptr, "rangeEnd"),
    number("delay", "Delay:", wordBits(kOptions, 8, 8), 40, 0, 4000, "ns"),
    kept(radios("Bank: ", wordBits(kOptions, 4, 1), 0, kBanks, 2)),
    check("ignoreFrameCtrl", "Ignore SCP Frame Ctrl CMD", kOptions, 3),
    kept(check("hidePing", "Hide all Ping OpCode", kOptions, 2)),
    check("packetTable", "Show Packet Table", kOptions, 6),
    check("payload", "Enable Payload Data", kOptions, 7),
    vqplugin::fixedSetting(wordBits(kOptions, 5, 1), 1),
    vqplugin::fixedSetting(wordBits(kOptions, 24, 4), 1, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(kOptions, 24, 4), 2, kWrittenByDialog),
    // frameShapes
    vqplugin::readBy(number("columns0", "Column", wordBits(kFrameShapes, 27, 5), 2, 2, 16),
                     shownWithin<kFrameShapes, 27, 5, 2, 16, 2, true>),
    vqplugin::readBy(number("rows0", "Row", wordBits(kFrameShapes, 18, 9), 48, 48, 256),
                     shownWithin<kFrameShapes, 18, 9, 48, 256, 48, false>),
    vqplugin::readBy(number("columns1", "Column", wordBits(kFrameShapes, 13, 5), 2, 2, 16),
                     shownWithin<kFrameShapes, 13, 5, 2, 16, 2, true>),
    vqplugin::readBy(number("rows1", "Row", wordBits(kFrameShapes, 4, 9), 48, 48, 256),
                     shownWithin<kFrameShapes, 4, 9, 48, 256, 48, false>),
    kept(check("saveWav", "Save as .wav", kFrameShapes, 3)),
    kept(radios("Save as .wav", wordBits(kFrameShapes, 2, 1), 0, kFileScale, 2)),
    kept(check("saveTxt", "Save as Txt file", kFrameShapes, 1)),
    // audioSampleRate: DefaultSettings and the Default button differ
    writtenBy(vqplugin::readBy(number("audioRate", "Audio Sample Rate:", wordBits(kAudioSampleRate), 192000,
                                      4000, 192000, "Hz"),
                               shownWithin<kAudioSampleRate, 0, 24, 4000, 192000, 4000, false>),
              kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(kAudioSampleRate), 48000, kWrittenByDefaults),
    // pdmRateAndPort
    vqplugin::readBy(number("pdmRate", "PDM Sample Rate:", wordBits(kPdmRateAndPort, 0, 16), 4800, 512, 4800,
                            "kHz"),
                     shownWithin<kPdmRateAndPort, 0, 16, 512, 4800, 4800, false>),
    list("port", "DPn:", wordBits(kPdmRateAndPort, 16, 4), 0),
    vqplugin::fixedSetting(wordBits(kPdmRateAndPort, 20, 12), 0x5CA, kWrittenByDefaults),
    // audioSelection
    list("type", "Type:", wordBits(kAudioSelection, 20, 4), 0, kTypes, 2),
    kept(list("audioBank", "Bank:", wordBits(kAudioSelection, 19, 1), 0, kAudioBanks, 2)),
    kept(list("device", "Device:", wordBits(kAudioSelection, 8, 4), 0)),
    check("displayAudio", "Display Audio", kAudioSelection, 18),
    radios("Display Audio", wordBits(kAudioSelection, 16, 1), 0, kDisplayScale, 2),
    check("playback", "Playback", kAudioSelection, 17),
    writtenBy(radios("Playback", wordBits(kAudioSelection, 12, 4), 1, kLengths, 3), kWrittenByDialog),
    vqplugin::fixedSetting(wordBits(kAudioSelection, 24, 8), 0x0C, kWrittenByDefaults),
    // kRowFirstManual on: portTiming and portLayout, zero in DefaultSettings
    writtenBy(list("hStart", "HStart:", wordBits(kPortTiming, 8, 4), 1), kWrittenByDialog),
    writtenBy(list("hStop", "HStop:", wordBits(kPortTiming, 4, 4), 1), kWrittenByDialog),
    writtenBy(list("packing", "Block Packing Mode:", wordBits(kPortTiming, 2, 2), 0, kPackings, 2),
              kWrittenByDialog),
    writtenBy(list("flow", "Port Flow Mode:", wordBits(kPortTiming, 0, 2), 0, kFlows, 4), kWrittenByDialog),
    writtenBy(number("interval", "Sample Interval:", wordBits(kPortTiming, 12, 16), 96, 0, 65535),
              kWrittenByDialog),
    writtenBy(number("offset1", "Offset 1:", wordBits(kPortLayout, 0, 8), 0, 0, 255), kWrittenByDialog),
    writtenBy(number("offset2", "Offset 2:", wordBits(kPortLayout, 8, 8), 0, 0, 255), kWrittenByDialog),
    writtenBy(number("wordLength", "Word Length:", wordBits(kPortLayout, 24, 6), 0, 0, 63), kWrittenByDialog),
    writtenBy(check("ch1", "CH1", kPortLayout, 16), kWrittenByDialog),
    writtenBy(check("ch2", "CH2", kPortLayout, 17), kWrittenByDialog),
    writtenBy(check("ch3", "CH3", kPortLayout, 18), kWrittenByDialog),
    writtenBy(check("ch4", "CH4", kPortLayout, 19), kWrittenByDialog),
    writtenBy(check("ch5", "CH5", kPortLayout, 20), kWrittenByDialog),
    writtenBy(check("ch6", "CH6", kPortLayout, 21), kWrittenByDialog),
    writtenBy(check("ch7", "CH7", kPortLayout, 22), kWrittenByDialog),
    writtenBy(check("ch8", "CH8", kPortLayout, 23), kWrittenByDialog),
    // The host draws the decode as a waveform while the audio is displayed.
    writtenBy(vqplugin::copySetting(kRowDisplayAudio, vqplugin::displayFlagBits(15, 1)), kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, kWrittenByDialog),
};

static_assert(kSoundWireRows[kRowDisplayAudio].bits.shift == 18, "the Display Audio row");
static_assert(kSoundWireRows[kRowLength].choiceCount == 3, "the length row");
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
