#pragma once
// Row 112 ("PROFIBUS") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int profiBusCreateInstance(PAProtocolInstance* instance, int code);
int profiBusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int profiBusBuildDeviceConfig(PAProtocolInstance* instance, void** out);

PAProtocolOps profiBusOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerProfiBusOps();
