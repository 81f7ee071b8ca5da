#pragma once
// Row 119 ("PMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int pmbusCreateInstance(PAProtocolInstance* instance, int code);
// Decodes a chunk of device words; phase 3 starts a capture, 0 ends it.
// Returns the data-lost events of the capture so far.
int pmbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int pmbusBuildDeviceConfig(PAProtocolInstance* instance, void** out);
bool pmbusSetParamBlob(PAProtocolInstance* instance, const void* blob);
// "Start", "Repeat Start", "Rd", "Wr" for 0..3; empty for other values.
QString pmbusRecordTypeName(PAProtocolInstance* instance, int type);
// The Detail of a command data cell: id is the cell's 32-bit header, index
// the record's row and the cell's report column.
bool pmbusRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                       const QModelIndex* index, QString* out);
// Only for an instance that has a main layout: the 8-bit layout for mode 1,
// else the 7-bit one, replacing the old layout.
void pmbusSelectColumns(PAProtocolInstance* instance, int mode);

constexpr PAProtocolOps pmbusOpsRow() {
    PAProtocolOps r = paSharedOpsRow(119);
    r.CreateInstance = pmbusCreateInstance;
    r.ProcessData = pmbusProcessData;
    r.BuildDeviceConfig = pmbusBuildDeviceConfig;
    r.SetParamBlob = pmbusSetParamBlob;
    r.GetRecordTypeName = pmbusRecordTypeName;
    r.GetRecordDetail = pmbusRecordDetail;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerPMBusOps();
