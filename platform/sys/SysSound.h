#pragma once
// The system's wave player: plays a WAV file or a WAV image in memory and
// returns when the sound has ended. It runs ALSA's aplay with an argument
// list (never through a shell); without aplay or a sound device it stays
// silent. VQ_AUDIO=off, or a hook set by tests, records the request instead.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vqsys {

// The player's flags, with the values callers pass.
constexpr uint32_t kSndAsync = 0x0001u;     // not honoured: the player always blocks
constexpr uint32_t kSndNoDefault = 0x0002u; // no fallback sound (there never is one)
constexpr uint32_t kSndMemory = 0x0004u;    // `sound` is a whole WAV image
constexpr uint32_t kSndFilename = 0x20000u; // `sound` is a UTF-8 path

// Plays `sound` as its flags say. An image's length is `imageBytes`, or its
// RIFF size + 8 when that is negative (an image without "RIFF" is refused).
// True when the sound was played or recorded; false when nothing could play
// it, which is silence and no error.
bool playSound(const void* sound, uint32_t flags, int64_t imageBytes = -1);

struct SoundRequest {
    uint32_t flags = 0;
    QString path;     // kSndFilename
    QByteArray image; // kSndMemory
};
// Tests: every request goes to the hook instead of the player (an empty
// function removes it).
void setSoundHook(std::function<void(const SoundRequest&)> hook);
// The requests recorded under VQ_AUDIO=off, the last 32 of them.
QList<SoundRequest> recordedSounds();
void clearRecordedSounds();

} // namespace vqsys
