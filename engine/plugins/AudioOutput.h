#pragma once
// What the slot-based audio plug-ins (TDM, PCM) do with their decoded
// samples: one WAV image saved as "<prefix><time>.WAV" and/or played from
// memory (the first frames only for a chosen length), a failure told in
// words for the report, and the sample-rate text of their reports.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vqplugin {

// The playback length choice of the audio dialogs: "All", "5 sec", "3 sec".
enum AudioPlayLength { kAudioPlayAll = 0, kAudioPlayFive = 1, kAudioPlayThree = 2 };
// Frames the choice plays at `rate` frames a second; -1 for all of them
// (any other choice too).
int64_t audioPlaybackFrames(int choice, int64_t rate);

struct AudioOutputRequest {
    const uint32_t* samples = nullptr; // frames in time order, stored as they are
    size_t count = 0;
    size_t playCount = SIZE_MAX; // samples played; SIZE_MAX: the whole image
    int width = 16;              // sample width; the container is the next whole byte
    int channels = 1;
    int64_t rate = 0;
    const char* prefix = "";
    bool save = false, play = false;
};
struct AudioOutputResult {
    std::string path;    // the file saved, empty when none
    std::string problem; // why nothing (or not all) was done; empty when all went well
};
// Saves, then plays; a failed save plays nothing. No samples still give a
// header-only file. A rate of 0 or one past 32 bits builds nothing.
void writeAudioOutput(const AudioOutputRequest& request, AudioOutputResult* result);
// The same, the file saved and the problem told into the decoder's own texts.
inline void writeAudioOutput(const AudioOutputRequest& request, std::string* path, std::string* problem) {
    AudioOutputResult result;
    writeAudioOutput(request, &result);
    *path = result.path;
    *problem = result.problem;
}

// "48.00 KHz": the rate scaled to Hz, KHz, MHz or GHz in single precision.
void audioRateText(int64_t rate, char* text, int size);

} // namespace vqplugin
