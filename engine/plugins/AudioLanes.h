#pragma once
// The waveform lanes the slot-based audio plug-ins (TDM, PCM) draw: one lane
// a channel, each with its value grid, trace, Max/Min texts and value scale.
// The plug-in walks its own items into the traces and extremes; this lays the
// lanes out and records them.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Draw.h"

#include <cstdint>

struct AudioLanes {
    static constexpr int kMaxLanes = 8;

    int count = 0;                   // lanes, 1 to kMaxLanes
    int width = 16;                  // audio sample width A
    int32_t height = 0;              // lane height: (rectangle height) / count - 4
    int32_t top[kMaxLanes + 1] = {}; // lane i spans top[i] .. top[i + 1]

    // Lays `lanes` lanes out over `rect`; false (no lanes) outside 1 to 8.
    bool layout(const PluginRect& rect, int lanes, int sampleWidth);
    // The y offset of a value inside a lane: the largest positive value at 0,
    // the most negative at height - 2.
    int32_t sampleToY(int64_t value) const;
};

// The value grid of a sample width: its lines from `first` down by `step`.
struct AudioGrid {
    int lines;
    int64_t first, step;
};
const AudioGrid& audioGrid(int sampleWidth);

// What a drawing gives the lanes beside their layout.
struct AudioLaneData {
    VqG_PointList* traces = nullptr; // one a lane
    int64_t largest[AudioLanes::kMaxLanes] = {};
    int64_t smallest[AudioLanes::kMaxLanes] = {};
    // Divisors of the Max and Min texts (0: shown as they are) and of the
    // scale labels.
    double maxDivisor[AudioLanes::kMaxLanes] = {};
    double minDivisor[AudioLanes::kMaxLanes] = {};
    double labelDivisor = 0;
};

// Readies a drawing of the laid-out `lanes`: a trace a lane as wide as
// `rect`, the extremes open, and with `fullScale` the divisors of the Max
// texts (the Min texts' too with `divideMin`) and of the scale labels from
// the lanes' `gains`. False when a trace could not be made.
bool beginAudioLanes(const AudioLanes& lanes, const PluginRect& rect, const double* gains, bool fullScale,
                     bool divideMin, VqG_PointList* traces, AudioLaneData* data);

// Records the grid, the traces (each of more than one point), the Max/Min
// texts, the lane separators and the value scale into `rec`; false when a
// drawing object could not be recorded.
bool drawAudioLanes(VqG_Recorder* rec, const PluginRect& rect, const AudioLanes& lanes,
                    const AudioLaneData& data);
