#pragma once
// The TDM audio waveform: one lane a channel (at most eight), the frame's
// channels all drawn at the x of its channel-0 sample.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>

namespace tdm {

// The value a lane draws and measures: the word times the channel's gain
// under full scale, its low 32 bits.
uint32_t drawnValue(uint32_t word, bool fullScale, double gain);
// That value as a signed number of A bits, as the Max and Min texts show it.
int64_t signedValue(uint32_t value, int audioWidth);

// The lanes of the decode in `codes`/`positions` (`count` words) over
// `rect`, for the visible samples from..to; `gains` are the decode's
// full-scale gains, one a channel. False only when a drawing object could not
// be recorded.
bool drawWaveform(const DecodeDataSetting* context, const double gains[8], const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to);

} // namespace tdm
