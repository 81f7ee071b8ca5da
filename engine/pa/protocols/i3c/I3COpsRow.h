#pragma once
// Row 125 ("I3C") of the protocol operations table. The settings page, the
// filter panel and the record detail fill their slots when their parts of
// the module are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

struct PAColumnInfo;

int i3cCreateInstance(PAProtocolInstance* instance, int code);
int i3cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int i3cBuildDeviceConfig(PAProtocolInstance* instance, void** out);
bool i3cSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString i3cGetRecordTypeName(PAProtocolInstance* instance, int type);
bool i3cGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                        const QModelIndex* index, QString* out);

// For the MCTP-over-I3C row, which drives an I3C decoder word by word.
void i3cResetWordState(cPAFWData* decoder);
void i3cRunWordHook(cPAFWData* decoder);

// The instance's main layout becomes table, with the I3C column order.
void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table);

constexpr PAProtocolOps i3cOpsRow() {
    PAProtocolOps r = paSharedOpsRow(125);
    r.CreateInstance = i3cCreateInstance;
    r.ProcessData = i3cProcessData;
    r.BuildDeviceConfig = i3cBuildDeviceConfig;
    r.SetParamBlob = i3cSetParamBlob;
    r.GetRecordTypeName = i3cGetRecordTypeName;
    r.GetRecordDetail = i3cGetRecordDetail;
    return r;
}

// Puts the row into the built-in table, keeping slots other parts filled.
void registerI3COps();
