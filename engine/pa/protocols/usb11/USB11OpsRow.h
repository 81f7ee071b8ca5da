#pragma once
// Row 111 ("USB 1.1") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they come.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int usb11CreateInstance(PAProtocolInstance* instance, int code);
int usb11ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int usb11BuildDeviceConfig(PAProtocolInstance* instance, void** out);
QString usb11RecordTypeName(PAProtocolInstance* instance, int type);

constexpr PAProtocolOps usb11OpsRow() {
    PAProtocolOps r = paSharedOpsRow(111);
    r.CreateInstance = usb11CreateInstance;
    r.ProcessData = usb11ProcessData;
    r.BuildDeviceConfig = usb11BuildDeviceConfig;
    r.GetRecordTypeName = usb11RecordTypeName;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUSB11Ops();
