#pragma once
// Row 118 ("SMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int smbusCreateInstance(PAProtocolInstance* instance, int code);
// Decodes a chunk of device words; phase 3 starts a capture, 0 ends it.
// Returns the data-lost events of the capture so far.
int smbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int smbusBuildDeviceConfig(PAProtocolInstance* instance, void** out);
bool smbusSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString smbusRecordTypeName(PAProtocolInstance* instance, int type);
// Only for an instance that has a main layout: the 8-bit layout for mode 1,
// else the 7-bit one, replacing the old layout.
void smbusSelectColumns(PAProtocolInstance* instance, int mode);

constexpr PAProtocolOps smbusOpsRow() {
    PAProtocolOps r = paSharedOpsRow(118);
    r.CreateInstance = smbusCreateInstance;
    r.ProcessData = smbusProcessData;
    r.BuildDeviceConfig = smbusBuildDeviceConfig;
    r.SetParamBlob = smbusSetParamBlob;
    r.GetRecordTypeName = smbusRecordTypeName;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerSMBusOps();
