/*
 * Gives the slot-based audio decoders their shared arithmetic on words and gains, and the steps
 * around a decode: progress while it runs, then the flags, the clock period and the result arrays
 * for the audio output. The functions keep no state of their own; what they change lies in the
 * context, the cursor or the decoder passed in.
 */
#include "engine/plugins/AudioSlots.h"

#include "engine/plugins/AudioSettings.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"

#include <algorithm>
#include <cmath>

namespace vqplugin {

const int64_t kAudioFrameRates[kAudioFrameRateCount] = {8000,  16000, 24000,  32000,  44100, 48000,
                                                        88200, 96000, 192000, 384000, 768000};

uint32_t reverseLowBits(uint32_t value, int width) {
    uint32_t r = 0;
    // Bits leave `value` at the low end and enter `r` there, so the first one ends highest: 6
    // (110) at width 3 gives 3 (011). Bits above the width are dropped.
    for (int i = 0; i < width; ++i, value >>= 1)
        r = r << 1 | (value & 1);
    return r;
}

double fullScaleGain(double largest, double smallest, int width) {
    const double half = std::ldexp(1.0, width - 1);
    const double centre = width <= 8 ? 0 : half, top = half - 1;
    const double d1 = largest - centre, d2 = smallest - centre;
    // The smaller factor wins, so that neither extreme passes full scale. At width 16, extremes of
    // 49152 and 16384 lie 16384 either side of the centre; 32767/16384 is below 2 and is returned.
    if (d1 != 0 && d2 != 0)
        return std::min(std::fabs(top / d1), std::fabs((top + 1) / d2));
    if (d1 != 0)
        return std::fabs(top / d1);
    if (d2 != 0)
        return std::fabs((top + 1) / d2);
    return 1.0;
}

bool audioPassProgress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t position, int pass) {
    if (::abortRequested(context))
        return false;
    // An empty range is set directly, 0 for pass 0 and 500 for pass 1.
    if (end == start) {
        setProgressWord(context, 500 * pass);
        return true;
    }
    return ::updateProgress(context, start, end, position, pass);
}

void takeAudioFlags(DecodeDataSetting* context, bool* play, bool* save, bool* waveform) {
    *play = context->settingsFlags & kAudioPlayback;
    *save = context->settingsFlags & kAudioSaveWav;
    *waveform = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    // Comes last, because it may replace the three values just read.
    takePendingFlags(context, play, save, waveform);
}

int64_t clockBitPeriod(paSampleCursor& cursor, int clock, int64_t sampleRate) {
    cursor.clearChannels();
    cursor.addChannel(clock);
    return int64_t(estimateBitPeriod(&cursor, clock, sampleRate));
}

bool publishForAudio(paBuildReport& decoder, DecodeDataSetting* context) {
    if (!context || context->streamWord != 0)
        return false;
    // Both arrays are finished before their views are taken.
    decoder.codes.finish();
    decoder.positions.finish();
    context->resultCodes = decoder.codes.view();
    context->resultPositions = decoder.positions.view();
    return true;
}

} // namespace vqplugin
