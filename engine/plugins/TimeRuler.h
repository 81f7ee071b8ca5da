#pragma once
// The time ruler the audio plug-ins draw along the bottom of a decode row of
// at least 60 pixels: minor and major ticks at sample positions and, at spaced
// major ticks, the capture time of the position.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstddef>
#include <cstdint>

// Height of the ruler strip, in pixels.
constexpr int32_t kTimeRulerHeight = 30;
// Ticks drawn at most, whatever the zoom.
constexpr int32_t kTimeRulerMaxTicks = 8400;

// Records the ruler of the samples from..to into the strip rect, at the
// module's x scale (VqG_ModuleScale) the caller has set, in the palette colour
// of the context's label colour. Draws nothing for an empty range or a zero
// scale, and no time labels at a sample rate of 0.
void drawTimeRuler(const DecodeDataSetting* context, VqG_Recorder* rec, const PluginRect& rect, int64_t from,
                   int64_t to);

// "hh:mm:ss:" then tenths and hundredths, "." and thousandths and
// ten-thousandths of a second ("00:00: 1:50.00" for 1.5 s; fields above zero
// blank-padded to two places). Returns the seconds, or -1 (empty text) for a
// negative time or one of 100 hours or more.
double formatRulerTime(double seconds, char* text, size_t size);
