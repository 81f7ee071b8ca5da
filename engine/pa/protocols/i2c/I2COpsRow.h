#pragma once
// Row 100 ("I2C") of the protocol operations table. Its dialogs come from
// the module's widgets, which fill their slots of the row when registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(i2c, I2C);
bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString i2cGetRecordTypeName(PAProtocolInstance* instance, int type);
