#pragma once
// Row 124 ("USB PD") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they are
// registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int usbPdCreateInstance(PAProtocolInstance* instance, int code);
int usbPdProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int usbPdBuildDeviceConfig(PAProtocolInstance* instance, void** out);
bool usbPdSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString usbPdRecordTypeName(PAProtocolInstance* instance, int code);
// The 13-column layout for a layout version of 32 or more, else the 12-column one.
void usbPdSelectColumns(PAProtocolInstance* instance, int layoutVersion);

constexpr PAProtocolOps usbPdOpsRow() {
    PAProtocolOps r = paSharedOpsRow(124);
    r.CreateInstance = usbPdCreateInstance;
    r.ProcessData = usbPdProcessData;
    r.BuildDeviceConfig = usbPdBuildDeviceConfig;
    r.SetParamBlob = usbPdSetParamBlob;
    r.GetRecordTypeName = usbPdRecordTypeName;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUSBPDOps();
