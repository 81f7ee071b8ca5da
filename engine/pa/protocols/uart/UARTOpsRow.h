#pragma once
// Row 102 ("UART") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int uartCreateInstance(PAProtocolInstance* instance, int code);
int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int uartBuildDeviceConfig(PAProtocolInstance* instance, void** out);

PAProtocolOps uartOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUARTOps();
