#pragma once
// Row 119 ("PMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(pmbus, PMBus);
// Decodes a chunk of device words; phase 3 starts a capture, 0 ends it.
// Returns the data-lost events of the capture so far.
