#pragma once
// The frame of an audio plug-in's DrawItQ and DrawIt: the context copy, the x
// scale, the split of the row into the waveform and, from 60 pixels on, the
// time ruler along its bottom. The plug-in gives the waveform routine.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>

typedef bool (*AudioWaveformDraw)(const DecodeDataSetting* context, const uint32_t* codes,
                                  const int64_t* positions, int64_t count, VqG_Recorder* rec,
                                  const PluginRect& waveRect, int64_t from, int64_t to);

// Rows this high or higher get the time ruler in their bottom 30 pixels.
constexpr int32_t kAudioRulerMinHeight = 60;

// The waveform's part of the row, and whether the ruler takes the rest.
PluginRect audioWaveRect(const PluginRect& rect, bool* withRuler);

// DrawItQ: with a context, a copy of it with the host's first `itemCount`
// items, the linear scale of from..to over the rectangle, the waveform and the
// ruler into the host's recorder; without one the recorder is only emptied.
// 1, or 0 for a null recorder or rectangle or no memory.
int32_t audioDrawItQ(DecodeDataSetting* context, void* recorder, const PluginRect* rect, int64_t from,
                     int64_t to, int32_t itemCount, AudioWaveformDraw draw);

// DrawIt's drawing into a recorder of the caller's, over the context's own
// views of `count` items, at the power-of-two scale.
bool audioDrawInto(const DecodeDataSetting* context, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                   int64_t from, int64_t to, AudioWaveformDraw draw);
