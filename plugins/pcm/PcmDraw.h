#pragma once
// The PCM audio waveform: one lane a slot (one to eight), every slot of a
// frame drawn at the x of the frame's slot-0 word.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>

namespace pcm {

// A value code as the lanes measure and draw it: times the slot's gain
// under full scale (the product's low 32 bits).
uint32_t drawnValue(uint32_t code, bool fullScale, double gain);
// That value as a signed number of w bits (8-bit words stay unsigned).
int64_t signedValue(uint32_t value, int width);

// The lanes of the decode in `codes`/`positions` (`count` words) over
// `rect`, for the visible samples from..to; `gains` one a slot. False only
// when a drawing object could not be recorded.
bool drawWaveform(const DecodeDataSetting* context, const double gains[8], const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to);

} // namespace pcm
