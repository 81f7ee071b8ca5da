#pragma once
// Row 122 ("DALI") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int daliCreateInstance(PAProtocolInstance* instance, int code);
int daliProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int daliBuildDeviceConfig(PAProtocolInstance* instance, void** out);

PAProtocolOps daliOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerDALIOps();
