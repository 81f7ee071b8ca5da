#pragma once
// Row 121 ("HID over I2C") of the protocol operations table. The settings
// page and filter panel come from the module's widgets, which fill their
// slots of the row when registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(hidOverI2C, HIDOverI2C);
// Decodes a chunk of device words; phase 3 starts a capture, 0 ends it.
// Returns the data-lost events of the capture so far.
bool hidOverI2CSetParamBlob(PAProtocolInstance* instance, const void* blob);
