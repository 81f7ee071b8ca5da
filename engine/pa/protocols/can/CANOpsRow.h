#pragma once
// Row 104 ("CAN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
// ProcessData: phase 3 starts a capture, 2 and 1 continue it, 0 is the final
// call; it returns the data-lost count, 0 when there was no word.
// BuildDeviceConfig: the 650-byte capture set-up as new[] bytes the caller
// sends and frees; its size, 0 without CAN settings.
#include "engine/pa/framework/PAModuleRowEntries.h"
#include "engine/pa/framework/PAProtocolOps.h"

#include <QtGlobal>

PA_MODULE_ROW_ENTRIES(can, CAN);
