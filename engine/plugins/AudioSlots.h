#pragma once
// What the slot-based audio decoders (PCM, TDM) do alike around their frame
// steps: the latch edges of the clock with the frame-sync and data levels
// at each, the common frame rates a measured rate snaps to, the bit order
// of a word, a slot's full-scale gain, the progress of a pass and what the
// flags ask of the audio output after a decode.
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>

class paBuildReport;

namespace vqplugin {

// The common audio frame rates, in Hz, ascending.
constexpr int kAudioFrameRateCount = 11;
extern const int64_t kAudioFrameRates[kAudioFrameRateCount];

// The low `width` bits of `value` in the other order.
uint32_t reverseLowBits(uint32_t value, int width);

// The gain that takes a slot's extremes to the full scale of `width` bits,
// the values taken about 0 up to 8 bits and about the middle above; a term
// whose extreme lies on that centre says nothing and is left out (1 when
// neither says anything).
double fullScaleGain(double largest, double smallest, int width);

// Progress of `pass` (0 decode, 1 report) at `position` in [start, end]; an
// empty range stands at the pass's start. False when the host asks to abort.
bool audioPassProgress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t position, int pass);

// After the decode: what the flags ask (playback, a WAV file, the plug-in's
// waveform), a live host's pending flags taken over them; and the clock's
// bit period in whole samples, the cursor left watching the clock alone.
void takeAudioFlags(DecodeDataSetting* context, bool* play, bool* save, bool* waveform);
int64_t clockBitPeriod(paSampleCursor& cursor, int clock, int64_t sampleRate);

// The arrays handed to the host before the audio output reads them; false
// for a live host, which keeps no whole capture to play.
bool publishForAudio(paBuildReport& decoder, DecodeDataSetting* context);

// The latch edges of the clock (the lines' first: the clock, the frame sync,
// the data), the clock low before the first change: `edge(sync, bit, at)` at
// each change that takes the clock to `latch`. `keepOn(at)` is asked once a
// batch with its first position; false stops the walk, which then gives false.
template <class KeepOn, class Edge>
inline bool forEachLatchEdge(paSampleCursor& cursor, const int (&lines)[3], int latch, KeepOn keepOn,
                             Edge edge) {
    const int sckByte = lines[0] >> 3, syncByte = lines[1] >> 3, dataByte = lines[2] >> 3;
    const int sckShift = lines[0] & 7, syncShift = lines[1] & 7, dataShift = lines[2] & 7;
    int previousSck = 0;
    enum { kBatch = 256 };
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (int got; (got = cursor.nextChanges(at, states, kBatch)) > 0;) {
        if (!keepOn(at[0]))
            return false;
        for (int i = 0; i < got; ++i) {
            const int sck = states[i][sckByte] >> sckShift & 1;
            if (sck == previousSck)
                continue;
            previousSck = sck;
            if (sck != latch)
                continue;
            edge(states[i][syncByte] >> syncShift & 1, states[i][dataByte] >> dataShift & 1, at[i]);
        }
    }
    return true;
}

} // namespace vqplugin
