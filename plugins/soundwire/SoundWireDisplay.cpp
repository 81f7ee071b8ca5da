// The audio display and playback of the selected data port, after the frame
// loop of a decode.
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireAudio.h"
#include "plugins/soundwire/SoundWireDraw.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace soundwire;

namespace {

// A w-bit two's-complement value as a signed number.
int64_t displaySample(uint32_t v, int w) {
    // A shift by 32 is undefined in C++, so a 32-bit value takes this cast, as does a width of 0
    // or less. Below that, bit w - 1 decides the sign: with w = 16, 0x8000 becomes 32768 - 65536 =
    // -32768.
    if (w <= 0 || w >= 32)
        return int32_t(v);
    const uint32_t mask = (1u << w) - 1;
    v &= mask;
    return (v >> (w - 1)) & 1 ? int64_t(v) - (int64_t(1) << w) : int64_t(v);
}

} // namespace

// Turns the recorded port samples into display items, PCM as stored and PDM after decimation. It
// then writes the parameter file and the draw word that drawWaveform() works from, and starts
// playback last if it is chosen.
void VkSoundWire::showAudio(DecodeDataSetting* ctx, int64_t rangeEnd) {
    SoundWirePort record;
    readPortFiles(record);
    int w = record.wordLength;
    std::vector<uint32_t> values;
    std::vector<int64_t> positions;
    if (record.audioFormat == SoundWireAudio::kPcm) {
        values.assign(record.sampleValues.begin(), record.sampleValues.end());
        positions = record.samplePositions;
    } else if (record.audioFormat == SoundWireAudio::kPdm) {
        std::unique_ptr<SoundWireAudio> audio(new SoundWireAudio(ctx));
        const uint32_t pdmKHz = uint32_t(ctx->settingWords[kPdmRateAndPort]) & 0xFFFF;
        const uint32_t rate = uint32_t(ctx->settingWords[kAudioSampleRate]) & 0xFFFFFF;
        std::vector<uint32_t> in(record.sampleValues.begin(), record.sampleValues.end());
        std::vector<int> channels(record.channelList.begin(), record.channelList.end());
        // When the conversion fails, values and positions stay empty and the display gets only the
        // closing idle item.
        if (audio->convertPdm(std::move(in), record.samplePositions, w, pdmKHz, rate, std::move(channels)))
            audio->takeResults(values, positions);
        // Silence comes out as 32768: the display shows it as 0.
        for (uint32_t& v : values)
            v = uint32_t(int32_t(int16_t(uint16_t(v - 32768u))));
        w = 16;
    }
    resetArrays();

    double factor = 1.0;
    const bool fullScale = (uint32_t(ctx->settingWords[kAudioSelection]) >> 16) & 1;
    if (fullScale && w > 0 && w <= 32) {
        int64_t peak = 0;
        for (uint32_t v : values)
            peak = std::max(peak, displaySample(v, w) < 0 ? -displaySample(v, w) : displaySample(v, w));
        // A silent stream keeps the factor 1, which avoids dividing by zero. Otherwise the largest
        // magnitude moves to the top of the range: w = 16 and a peak of 16384 give 32767 / 16384,
        // about 2.
        if (peak != 0)
            factor = double((int64_t(1) << (w - 1)) - 1) / double(peak);
    }
    const size_t n = std::min(values.size(), positions.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t code =
            fullScale ? uint32_t(int64_t(double(displaySample(values[i], w)) * factor)) : values[i];
        addItem(positions[i], code);
    }
    addItem(rangeEnd, kIdleCode);

    std::string text;
    for (const std::string& line : portHeaderLines)
        text += line + "\r\n";
    char t[64];
    // drawWaveform() divides its labels by this factor to show the values before scaling.
    snprintf(t, sizeof t, "[SOUNDWIREINFO.FULLSCALE]\r\n%lf\r\n", factor);
    text += t;
    const std::string path = drawParamPath();
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    uint32_t flags = 0;
    for (int c = 0; c < 8; ++c)
        if (record.channelEnabled[c])
            flags |= 1u << c;
    // The width goes into the top byte and the enabled channels into bits 16 to 23: 16-bit samples
    // on channels 0 and 1 give 0x10030000. drawWaveform() unpacks the same layout.
    lastDrawInfo = uint32_t(w & 0xFF) << 24 | flags << 16;
    ctx->settingWords[kDrawInfo] = int32_t(lastDrawInfo);
    if (uint32_t(ctx->settingWords[kAudioSelection]) & kPlayback)
        playAudio(ctx);
}

// Reads the port files again, because showAudio() may have decimated its values while playWav()
// takes the samples in their recorded format, with both rates.
void VkSoundWire::playAudio(DecodeDataSetting* ctx) {
    SoundWirePort record;
    readPortFiles(record);
    SoundWireAudio audio(ctx);
    std::vector<uint32_t> values(record.sampleValues.begin(), record.sampleValues.end());
    std::vector<int> channels(record.channelList.begin(), record.channelList.end());
    const uint32_t selection = uint32_t(ctx->settingWords[kAudioSelection]);
    audio.playWav(std::move(values), record.samplePositions, record.wordLength,
                  uint32_t(ctx->settingWords[kAudioSampleRate]) & 0xFFFFFF,
                  uint32_t(ctx->settingWords[kPdmRateAndPort]) & 0xFFFF, std::move(channels),
                  record.audioFormat, false, int((selection >> 12) & 15));
}
