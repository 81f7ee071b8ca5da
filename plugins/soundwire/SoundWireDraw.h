#pragma once
// The SoundWire audio display's drawing: the parameter file the display run
// writes and the drawing reads, and the strips of the displayed port (grid,
// trace, Max and Min labels, separators and value scale).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundwire {

// "Temp/SoundwireDrawWaveParam.tmp" in the working directory (the system's
// temporary folder without one); the Temp folder is made when missing.
std::string drawParamPath();

// What the drawing takes from the parameter file.
struct DrawParams {
    int channelCount = 0;     // the largest "[AUDIOINFO.CHCOUNT]"
    uint32_t channelMask = 0; // "[SOUNDWIREINFO.ENABLECH]" channels 0-31
    double fullScale = 0;     // "[SOUNDWIREINFO.FULLSCALE]", 0 when absent
};
// False, with the fields as initialised, when the file cannot be read.
bool readDrawParams(const std::string& path, DrawParams* out);

// Grid row of the level table for a sample width (20, 24, 32, else 16 bits).
int levelIndex(int width);
// The y offset inside a strip of height h of a w-bit value (largest at 0,
// smallest at h - 2).
int32_t sampleToY(int64_t value, int width, int32_t stripHeight);

// The strips of the displayed port in `rect`, width and channel flags from
// `drawInfo`; false only when a drawing object could not be recorded.
bool drawWaveform(const DecodeDataSetting* context, uint32_t drawInfo, const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to);

} // namespace soundwire
