#pragma once
// Row 118 ("SMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(smbus, SMBus);
