#pragma once
// Row 110 ("LIN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"

int linCreateInstance(PAProtocolInstance* instance, int code);
int linProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int linBuildDeviceConfig(PAProtocolInstance* instance, void** out);

constexpr PAProtocolOps linOpsRow() {
    PAProtocolOps r = paSharedOpsRow(110);
    r.CreateInstance = linCreateInstance;
    r.ProcessData = linProcessData;
    r.BuildDeviceConfig = linBuildDeviceConfig;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerLINOps();
