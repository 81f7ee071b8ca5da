// The TDM decode's outputs beside its items: the WAV image of the complete
// frames, saved and/or played, and one text file of raw slot values per
// channel.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "plugins/tdm/VkTDM.h"

#include <cstring>
#include <ctime>

namespace tdm {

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
    if (!vqplugin::publishForAudio(*this, context))
        return true; // a live host keeps no whole capture to play
    if (codes.count() == 0 || !(m_playback || m_saveWav) || m_audio.empty())
        return false;

    // Incomplete frames stay out; the values go in as decoded, neither
    // sign-extended nor scaled.
    const int n = m_set.channels;
    std::vector<uint32_t> values;
    values.reserve(m_audio.size());
    int64_t limit = m_playback
                        ? vqplugin::audioPlaybackFrames(
                              tdm::playbackLength(uint32_t(context->settingWords[tdm::kOptionWord])), m_rate)
                        : 0;
    size_t played = limit < 0 ? SIZE_MAX : 0;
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
    vqplugin::writeAudioOutput(
        {values.data(), values.size(), played, m_set.audioWidth, n, m_rate, "TDM_", m_saveWav, m_playback},
        &m_wavPath, &m_audioProblem);
    return true;
}
