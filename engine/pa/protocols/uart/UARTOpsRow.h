#pragma once
// Row 102 ("UART") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int uartCreateInstance(PAProtocolInstance* instance, int code);
int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int uartBuildDeviceConfig(PAProtocolInstance* instance, void** out);
QString uartRecordTypeName(PAProtocolInstance* instance, int type);

constexpr PAProtocolOps uartOpsRow() {
    PAProtocolOps r = paSharedOpsRow(102);
    r.CreateInstance = uartCreateInstance;
    r.ProcessData = uartProcessData;
    r.BuildDeviceConfig = uartBuildDeviceConfig;
    r.GetRecordTypeName = uartRecordTypeName;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUARTOps();
