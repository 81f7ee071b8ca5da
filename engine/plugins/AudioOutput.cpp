/*
 * Turns decoded samples into a WAV image in memory, writes it to disk if asked and then plays all
 * or the first part of it. The image is built before either step, so samples that do not fit are
 * reported for playback alone too. Each failure on the way to the saved file ends the work with a
 * text in the result.
 */
#include "engine/plugins/AudioOutput.h"

#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"

#include <cstdio>

namespace vqplugin {

int64_t audioPlaybackFrames(int choice, int64_t rate) {
    if (choice != kAudioPlayFive && choice != kAudioPlayThree)
        return -1;
    // Counted in frames, whereas a request's playCount is in samples: 5 seconds at 48000 are
    // 240000 frames, or 480000 samples in stereo.
    return (choice == kAudioPlayFive ? 5 : 3) * (rate > 0 ? rate : 0);
}

namespace {
bool buildAudioImage(WavImage& image, const AudioOutputRequest& r, size_t count) {
    // With no samples the pointer is not used, so it may be null.
    return count == 0 ? image.buildHeader(r.width, r.channels, uint32_t(r.rate), 0)
                      : image.build(r.samples, count, r.width, r.channels, uint32_t(r.rate), 0, WavFit::AsIs);
}
} // namespace

void writeAudioOutput(const AudioOutputRequest& r, AudioOutputResult* result) {
    result->path.clear();
    result->problem.clear();
    if (!r.save && !r.play)
        return;
    // The builder casts the rate to 32 bits, so a larger one would be cut without notice.
    if (r.rate <= 0 || r.rate > 0xFFFFFFFFll) {
        result->problem = "No WAV file: the audio sample rate is unknown";
        return;
    }
    WavImage whole;
    if (!buildAudioImage(whole, r, r.count)) {
        result->problem = "No WAV file: the samples do not fit one";
        return;
    }
    if (r.save) {
        char path[4096];
        const WavWrite w = writeWavFile(whole, r.prefix, path, sizeof path);
        if (w != WavWrite::Written) {
            result->problem =
                (w == WavWrite::NameTooLong ? "WAV file name too long: " : "Cannot create WAV file ") +
                std::string(path);
            return;
        }
        result->path = path;
    }
    if (!r.play)
        return;
    // The default SIZE_MAX ends here too, and the image already built is played.
    if (r.playCount >= r.count) {
        vqsys::playSound(whole.bytes(), vqsys::kSndMemory | vqsys::kSndNoDefault, whole.size());
        return;
    }
    WavImage part;
    if (buildAudioImage(part, r, r.playCount))
        vqsys::playSound(part.bytes(), vqsys::kSndMemory | vqsys::kSndNoDefault, part.size());
}

void audioRateText(int64_t rate, char* text, int size) {
    float value = float(rate);
    const char* unit = "Hz";
    // The comparisons are strict: 1000 stays "1000.00 Hz", while 44100 becomes "44.10 KHz".
    if (rate > 1000000000) {
        value = float(rate) / 1e9f;
        unit = "GHz";
    } else if (rate > 1000000) {
        value = float(rate) / 1e6f;
        unit = "MHz";
    } else if (rate > 1000) {
        value = float(rate) / 1000.0f;
        unit = "KHz";
    }
    snprintf(text, size_t(size), "%3.2f %s", double(value), unit);
}

} // namespace vqplugin
