// The PCM decode's WAV output: one channel a slot, one sample a word, a
// frame that ends early filled up with zeros so that the channels stay
// aligned.
#include "plugins/pcm/VkPCM.h"

void VkPCM::writeAudio() {
    DecodeDataSetting* context = m_context;
    if (!vqplugin::publishForAudio(*this, context))
        return; // a live host keeps no whole capture to play
    const int64_t n = codes.count();
    if (n < 2 || !(m_play || m_save))
        return;

    const int slots = m_slots;
    const bool unlimited = m_slots > pcm::kMaxSlots;
    int64_t limit = m_play
                        ? vqplugin::audioPlaybackFrames(
                              int(uint32_t(context->settingWords[pcm::kOptionWord]) >> 24 & 0xF), m_frameRate)
                        : 0;
    size_t played = limit < 0 ? SIZE_MAX : 0;
    // The image grows as the zero filling asks: it never writes past its room.
    m_samples.clear();
    m_samples.reserve(size_t(n / 2 + slots));
    auto put = [&](uint32_t x) {
        m_samples.push_back(x);
        if (limit > 0)
            ++played;
    };
    auto frameDone = [&] {
        if (limit > 0)
            --limit;
    };
    bool frameOpen = false;
    int written = 0; // slots of the open frame
    const uint32_t* c = codes.view();
    for (int64_t i = 0; i < n - 1;) {
        const uint32_t h = c[i];
        const int count = pcm::headerCount(h);
        if (pcm::headerKind(h) == int(pcm::kKindBlank)) {
            i += 1 + count;
            continue;
        }
        const int s = pcm::headerSlot(h, unlimited);
        const uint32_t v = count > 0 && i + 1 < n ? c[i + 1] : 0;
        i += 1 + count;
        if (s == slots - 1) {
            put(v);
            frameDone();
            frameOpen = false;
            written = 0;
            continue;
        }
        if (s == 0) {
            if (frameOpen) {
                // The frame before ended early: its missing slots read 0.
                for (int k = written; k < slots; ++k)
                    put(0);
                frameDone();
            }
            frameOpen = true;
            written = 0;
        }
        put(v);
        ++written;
    }

    vqplugin::writeAudioOutput(
        {m_samples.data(), m_samples.size(), played, m_width, slots, m_frameRate, "PCM_", m_save, m_play},
        &m_wavPath, &m_audioProblem);
}
