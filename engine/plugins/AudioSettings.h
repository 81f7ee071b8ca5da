#pragma once
// The settings rows the audio decoders (PCM, TDM) declare alike: their
// channel rows, the width up-downs, the latch edge and bit order, and the
// "Sound reduction" group with the playback length. The flags word holds
// the same bits for both.
#include "engine/plugins/SettingsDeclaration.h"

namespace vqplugin {

enum : uint16_t { kAudioSettingsValid = 1, kAudioPlayback = 2, kAudioDisplayWave = 4, kAudioSaveWav = 8 };

inline constexpr SettingChoice kAudioLatchEdges[] = {{"Falling", nullptr}, {"Rising", nullptr}};
inline constexpr SettingChoice kAudioPlayLengths[] = {
    {"All", "playAll"}, {"5 sec", "playFive"}, {"3 sec", "playThree"}};

// A stored width the up-down shows: 16 for 0 or above 32.
constexpr int32_t shownAudioWidth(uint32_t stored) {
    return stored == 0 || stored > 32 ? 16 : int32_t(stored);
}

constexpr Setting audioRoleSetting(const char* name, const char* label, const char* text, int role) {
    return withTextName(channelSetting(name, label, role, role), text);
}
constexpr Setting audioClockSetting() {
    return audioRoleSetting("sckChannel", "Clock Channel (SCK)", "sckLabel", 0);
}
constexpr Setting audioDataSetting() {
    return audioRoleSetting("dataChannel", "Data Channel (SD)", "dataLabel", 2);
}
// A width of 8 to 32 bits in steps of 8, " n Bits"; the Default button's
// `defaultBits`, the defaults' own written apart.
constexpr Setting audioWidthSetting(const char* name, const char* label, SettingBits bits,
                                    int32_t defaultBits, int32_t (*read)(const DecodeDataSetting*)) {
    return writtenBy(
        withSpinText(
            readBy(numberSetting(name, label, bits, defaultBits, 8, 32, nullptr, SettingSlot::Left), read),
            " ", " Bits", 8),
        kWrittenByDialog);
}
constexpr Setting audioLatchEdgeSetting(int word) {
    return choiceSetting("latchEdge", "Latch Edge", wordBits(word, 29, 1), 0, kAudioLatchEdges, 2,
                         SettingSlot::Left);
}
constexpr Setting audioLsbFirstSetting(int word) {
    return checkSetting("lsbFirst", "LSB First", wordBits(word, 23, 1), false, SettingSlot::Left);
}
constexpr Setting audioFullScaleSetting(int word, SettingSlot slot) {
    return checkSetting("fullScale", "Enable meet full scale", wordBits(word, 31, 1), false, slot);
}
constexpr Setting audioWaveformSetting(const char* label, SettingSlot slot) {
    return checkSetting("waveform", label, flagBits(2), false, slot);
}
// The "Sound reduction" group's rows, made by the audio dialog.
constexpr Setting audioSaveWavSetting() {
    return checkSetting("saveWav", "Save as WAV file", flagBits(3), false, SettingSlot::Own);
}
constexpr Setting audioAlignSetting(int word) {
    return checkSetting("align", "Align common sampling rate", wordBits(word, 30, 1), false,
                        SettingSlot::Own);
}
constexpr Setting audioPlaybackSetting(bool on) {
    return checkSetting("playback", "Playback: ", flagBits(1), on, SettingSlot::Own);
}
constexpr Setting audioPlayLengthSetting(int word) {
    return radioSetting("Playback: ", wordBits(word, 24, 4), 0, kAudioPlayLengths, 3, SettingSlot::Own);
}

} // namespace vqplugin
