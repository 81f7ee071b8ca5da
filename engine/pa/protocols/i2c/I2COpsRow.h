#pragma once
// Row 100 ("I2C") of the protocol operations table. Its dialogs come from
// the module's widgets, which fill their slots of the row when registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int i2cCreateInstance(PAProtocolInstance* instance, int code);
int i2cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int i2cBuildDeviceConfig(PAProtocolInstance* instance, void** out);
bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString i2cGetRecordTypeName(PAProtocolInstance* instance, int type);

PAProtocolOps i2cOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerI2COps();
