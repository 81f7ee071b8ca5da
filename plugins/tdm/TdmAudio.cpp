// The TDM decode's outputs beside its items: the WAV image of the complete
// frames, saved and/or played, and one text file of raw slot values per
// channel.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/tdm/VkTDM.h"

#include <cstring>
#include <ctime>

namespace tdm {

int64_t playbackFrameLimit(int length, int64_t rate) {
    if (length != kPlayFive && length != kPlayThree)
        return -1;
    return (length == kPlayFive ? 5 : 3) * (rate > 0 ? rate : 0);
}

bool valueFileName(const char* folder, int channel, int64_t msSinceEpoch, char* out, int size) {
    if (!out || size <= 0)
        return false;
    const time_t seconds = time_t(msSinceEpoch / 1000);
    struct tm t;
    localtime_r(&seconds, &t);
    const int n = snprintf(out, size_t(size), "%sTDM_CH%d_%d%02d%02d_%02d%02d%02d_%d.csv",
                           folder ? folder : "", channel, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                           t.tm_hour, t.tm_min, t.tm_sec, int(msSinceEpoch % 1000));
    // Longer paths than the 255 characters the name field holds open nothing.
    if (n < 0 || n >= size || n > 255) {
        out[0] = 0;
        return false;
    }
    return true;
}

} // namespace tdm

void VkTDM::openValueFiles() {
    closeValueFiles();
    char folder[4096];
    vqplugin::tempDirectory(folder, sizeof folder);
    const int64_t now = vqplugin::wavClockNow();
    const int n = std::min(m_set.channels, kValueFileCount);
    for (int i = 0; i < n; ++i) {
        char path[512];
        if (!tdm::valueFileName(folder, i + 1, now, path, sizeof path))
            continue;
        FILE* f = nullptr;
        if (vqplugin::openFileUtf8(&f, path, "w") == 0)
            m_valueFiles[i] = f; // a file that cannot be opened stays closed
    }
}

void VkTDM::closeValueFiles() {
    for (FILE*& f : m_valueFiles)
        if (f) {
            fclose(f);
            f = nullptr;
        }
}

void VkTDM::writeCsvLine(int channel, uint32_t value) {
    char line[12];
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, value >>= 4)
        line[i] = kHex[value & 0xF];
    line[8] = '\n';
    fwrite(line, 1, 9, m_valueFiles[channel]);
}

bool VkTDM::writeAudio() {
    DecodeDataSetting* context = m_context;
    if (!context || context->streamWord != 0)
        return true; // a live host keeps no whole capture to play
    codes.finish();
    positions.finish();
    context->resultCodes = codes.view();
    context->resultPositions = positions.view();
    if (codes.count() == 0 || !(m_playback || m_saveWav) || m_audio.empty())
        return false;

    const int n = m_set.channels, a = m_set.audioWidth;
    if (m_rate <= 0 || m_rate > 0xFFFFFFFFll) {
        m_audioProblem = "No WAV file: the audio sample rate is unknown";
        return false;
    }
    // Incomplete frames stay out; the values go in as decoded, neither
    // sign-extended nor scaled.
    std::vector<uint32_t> values;
    values.reserve(m_audio.size());
    int64_t limit = m_playback
                        ? tdm::playbackFrameLimit(
                              tdm::playbackLength(uint32_t(context->settingWords[tdm::kOptionWord])), m_rate)
                        : 0;
    const bool wholePlayback = limit < 0;
    size_t played = 0;
    for (const tdm::AudioSample& s : m_audio) {
        if (s.header & tdm::kIncomplete)
            continue;
        values.push_back(s.value);
        if (limit > 0) {
            ++played;
            if (tdm::headerChannel(s.header) == n - 1)
                --limit;
        }
    }
    vqplugin::WavImage whole;
    const bool built = values.empty() ? whole.buildHeader(a, n, uint32_t(m_rate), 0)
                                      : whole.build(values.data(), values.size(), a, n, uint32_t(m_rate), 0,
                                                    vqplugin::WavFit::AsIs);
    if (!built) {
        m_audioProblem = "No WAV file: out of memory";
        return false;
    }
    if (m_saveWav) {
        char path[4096];
        const vqplugin::WavWrite w = vqplugin::writeWavFile(whole, "TDM_", path, sizeof path);
        if (w != vqplugin::WavWrite::Written) {
            // Nothing is played after a failed save, but the user is told.
            m_audioProblem = (w == vqplugin::WavWrite::NameTooLong ? "WAV file name too long: "
                                                                   : "Cannot create WAV file ") +
                             std::string(path);
            return true;
        }
        m_wavPath = path;
    }
    if (m_playback) {
        if (wholePlayback) {
            vqsys::playSound(whole.bytes(), vqsys::kSndMemory | vqsys::kSndNoDefault, whole.size());
        } else {
            vqplugin::WavImage part;
            const bool ok = played == 0 ? part.buildHeader(a, n, uint32_t(m_rate), 0)
                                        : part.build(values.data(), played, a, n, uint32_t(m_rate), 0,
                                                     vqplugin::WavFit::AsIs);
            if (ok)
                vqsys::playSound(part.bytes(), vqsys::kSndMemory | vqsys::kSndNoDefault, part.size());
        }
    }
    return true;
}
