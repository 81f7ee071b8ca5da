#pragma once
// Row 113 ("I2S") of the protocol operations table: audio samples of an
// I2S-style serial bus in four framings, one record per sample, with the
// sample values counted per channel.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(i2s, I2S);
