/*
 * Turns captured sample words into a WAV file that is either kept or played once and deleted.
 * Saving and playing share one path: prepare checks the input, filters PDM down to 16-bit words,
 * cuts and scales, and write then builds and stores the image. Both leave their outcome in
 * m_failure and m_file, from which message makes its text, so it describes the latest attempt
 * only. The PDM filter keeps its output in members, which takeResults copies out.
 */
#include "plugins/soundwire/SoundWireAudio.h"

#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"

#include <cstdio>
#include <utility>

namespace {

// The numbers index the filter's state array, and the list's size drives the channel rotation, so
// an empty list or one number out of range rejects the whole list.
bool usableChannels(const std::vector<int>& channels) {
    if (channels.empty())
        return false;
    for (int c : channels)
        if (c < 0 || c >= SoundWireAudio::kChannelStates)
            return false;
    return true;
}

// The value of a raw w-bit word read as two's complement, as the full-scale
// choice reads it.
int64_t signedSample(uint32_t v, int w) {
    // Needs w from 1 to 32. The full-width case is separate because shifting a 32-bit value by 32
    // is undefined. With w = 16, 0xFFFF gives -1 and 0x8000 gives -32768.
    const uint32_t mask = w >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << w) - 1;
    return (v >> (w - 1)) != 0 ? -int64_t(mask & (0u - v)) : int64_t(v);
}

// Scales by the largest magnitude of either sign, over all channels together, so their balance is
// kept. With w = 16 and a peak of 1000, a sample of 500 becomes 500 * 32767 / 1000 = 16383. The
// 64-bit product cannot overflow at 32 bits, and a silent stream skips the division by zero.
void scaleToFull(std::vector<uint32_t>& values, int w) {
    int64_t most = 0, least = 0;
    for (uint32_t v : values) {
        const int64_t s = signedSample(v, w);
        most = s > most ? s : most;
        least = s < least ? s : least;
    }
    const int64_t peak = most > -least ? most : -least;
    const int64_t top = (int64_t(1) << (w - 1)) - 1;
    for (uint32_t& v : values)
        v = peak == 0 ? 0u : uint32_t(signedSample(v, w) * top / peak);
}

} // namespace

// A third-order integrator-comb decimator: three running sums at the PDM rate, then three
// differences at the audio rate. True means the input was usable, not that samples came out: a
// stream with fewer bits than one decimation period yields none.
bool SoundWireAudio::convertPdm(std::vector<uint32_t> values, std::vector<int64_t> positions, int bitsPerWord,
                                uint32_t pdmClockKHz, uint32_t audioRate, std::vector<int> channels) {
    m_outValues.clear();
    m_outPositions.clear();
    if (values.empty() || !usableChannels(channels) || audioRate == 0)
        return false;
    // Input bits per audio sample, fraction dropped: 3072 kHz at 48000 Hz gives 64. A ratio below
    // 1 becomes 0, and the counter test then emits a sample for every bit, as it does for 1.
    const double ratio = pdmClockKHz * 1000.0 / audioRate;
    const int64_t r = ratio >= 9.0e18 ? INT64_MAX : int64_t(ratio);
    const int bits = bitsPerWord < 0 ? 0 : bitsPerWord > 32 ? 32 : bitsPerWord;
    if (r > 0) {
        // Only a reservation to avoid regrowth; a larger estimate is left to the vectors' own
        // growth.
        const double expected = double(values.size()) * bits / double(r) + 1;
        if (expected < 1e8) {
            m_outValues.reserve(size_t(expected));
            m_outPositions.reserve(size_t(expected));
        }
    }

    // The filter's sums wrap at 32 bits, as its integer registers do.
    struct ChannelState {
        uint32_t i1, i2, i3, d1, d2, d3;
        int64_t counter;
    } states[kChannelStates] = {};
    size_t k = 0;
    for (size_t n = 0; n < values.size(); ++n) {
        if (k >= channels.size())
            k = 0;
        // The whole word feeds the channel chosen at its start.
        const int c = channels[k];
        // Worked on as a copy and stored back after the word, so each channel's sums and counter
        // carry over to its next turn.
        ChannelState s = states[c];
        const uint32_t word = values[n];
        const int64_t position = n < positions.size() ? positions[n] : 0;
        for (int b = 0; b < bits; ++b) {
            const uint32_t x = ((word >> b) & 1u) * 2u - 1u; // +1 or -1
            s.i1 += x;
            s.i2 += s.i1;
            s.i3 += s.i2;
            if (++s.counter >= r) {
                s.counter = 0;
                // Each difference needs the previous period's value, so the old one is used before
                // it is overwritten. Unsigned wrap in the sums cancels out here as long as the
                // true result fits 32 bits.
                const uint32_t c1 = s.i3 - s.d1;
                s.d1 = s.i3;
                const uint32_t c2 = c1 - s.d2;
                s.d2 = c1;
                const uint32_t c3 = c2 - s.d3;
                s.d3 = c2;
                // 16-bit offset binary; an output past its range wraps.
                m_outValues.push_back((c3 + 32768u) & 0xFFFFu);
                m_outPositions.push_back(position);
                // The rotation advances per output, not per word: with a ratio of 64 and 32-bit
                // words, two words in a row feed one channel before the next takes over.
                ++k;
            }
        }
        states[c] = s;
    }
    return true;
}

void SoundWireAudio::takeResults(std::vector<uint32_t>& values, std::vector<int64_t>& positions) const {
    values = m_outValues;
    positions = m_outPositions;
}

// Rewrites values and width in place; for PDM the width becomes 16 whatever came in. The failure
// starts as kNoAudio, so the plain early returns already carry their reason.
bool SoundWireAudio::prepare(std::vector<uint32_t>& values, std::vector<int64_t>& positions, int& width,
                             uint32_t audioRate, uint32_t pdmClockKHz, const std::vector<int>& channels,
                             int audioFormat, bool fullScale, int lengthChoice) {
    m_failure = kNoAudio;
    m_file.clear();
    // Only the cut lengths divide by microseconds per sample, which would be zero above 1 MHz; a
    // whole stream may have a higher rate.
    const bool cut = lengthChoice == kThreeSeconds || lengthChoice == kFiveSeconds;
    if (audioRate == 0 || (cut && audioRate > 1000000)) {
        // A whole number of microseconds per sample needs a rate of 1 Hz to 1 MHz.
        m_failure = kSettingsError;
        return false;
    }
    if (values.empty() || !usableChannels(channels))
        return false;
    if (audioFormat == kPdm) {
        if (!convertPdm(std::move(values), std::move(positions), width, pdmClockKHz, audioRate, channels))
            return false;
        values = m_outValues;
        for (uint32_t& v : values)
            v = (v - 32768u) & 0xFFFFu; // offset binary to a 16-bit two's complement word
        width = 16;
    } else if (audioFormat != kPcm) {
        return false;
    }
    positions.clear();
    // Has to precede the scaling, whose shifts rely on this range.
    if (width < 1 || width > 32)
        return false;
    if (cut) {
        const uint64_t us = lengthChoice == kThreeSeconds ? 3000000u : 5000000u;
        // The period is truncated first: 48000 Hz gives 20 us, so three seconds allow 150000
        // samples per channel, or 300000 words for two channels.
        const uint64_t allowed = us / (1000000u / audioRate) * channels.size();
        if (values.size() > allowed)
            values.resize(size_t(allowed));
    }
    if (values.empty())
        return false;
    // Scaling follows the cut, so a loud passage beyond the kept part does not lower the level.
    if (fullScale)
        scaleToFull(values, width);
    m_failure = kNoFailure;
    return true;
}

bool SoundWireAudio::write(const std::vector<uint32_t>& values, int width, uint32_t audioRate,
                           int channelCount, const char* prefix) {
    vqplugin::WavImage image;
    if (!image.build(values.data(), values.size(), width, channelCount, audioRate, 0,
                     vqplugin::WavFit::SignExtend)) {
        m_failure = kNoAudio;
        return false;
    }
    char path[4096];
    switch (vqplugin::writeWavFile(image, prefix, path, sizeof path)) {
    case vqplugin::WavWrite::Written:
        m_file = path;
        return true;
    case vqplugin::WavWrite::NameTooLong:
        m_failure = kNameTooLong;
        break;
    case vqplugin::WavWrite::CannotCreate:
        m_failure = kCannotCreate;
        break;
    case vqplugin::WavWrite::NothingToWrite:
        m_failure = kNoAudio;
        break;
    }
    // The path is kept on failure too, because message names the file that could not be made.
    m_file = path;
    return false;
}

bool SoundWireAudio::saveWav(std::vector<uint32_t> values, std::vector<int64_t> positions, int wordLength,
                             uint32_t audioRate, uint32_t pdmClockKHz, std::vector<int> channels,
                             int audioFormat, bool fullScale, int dataPort, int device, int bank) {
    // A local copy, since prepare may change the width and write must use the changed one.
    int width = wordLength;
    if (!prepare(values, positions, width, audioRate, pdmClockKHz, channels, audioFormat, fullScale,
                 kWholeStream))
        return false;
    char prefix[96];
    snprintf(prefix, sizeof prefix, "Soundwire_Bank%d_Device%d_DP%d_", bank, device, dataPort);
    return write(values, width, audioRate, int(channels.size()), prefix);
}

bool SoundWireAudio::playWav(std::vector<uint32_t> values, std::vector<int64_t> positions, int wordLength,
                             uint32_t audioRate, uint32_t pdmClockKHz, std::vector<int> channels,
                             int audioFormat, bool fullScale, int lengthChoice) {
    int width = wordLength;
    if (!prepare(values, positions, width, audioRate, pdmClockKHz, channels, audioFormat, fullScale,
                 lengthChoice))
        return false;
    if (!write(values, width, audioRate, int(channels.size()), "Soundwire_"))
        return false;
    // The file must exist while it is being played, so the deletion has to stay after this call.
    // m_file still holds the path afterwards.
    vqsys::playSound(m_file.c_str(), vqsys::kSndFilename | vqsys::kSndNoDefault);
    vqplugin::deleteFileUtf8(m_file.c_str());
    return true;
}

std::string SoundWireAudio::message() const {
    switch (m_failure) {
    case kNoFailure:
        return std::string();
    case kNoAudio:
        return "No audio to write";
    case kSettingsError:
        return "Audio rate out of range";
    case kNameTooLong:
        return "WAV file name too long: " + m_file;
    case kCannotCreate:
        return "Cannot create WAV file " + m_file;
    }
    return std::string();
}
