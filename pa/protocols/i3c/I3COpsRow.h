#pragma once
// Row 125 ("I3C") of the protocol operations table. The settings page, the
// filter panel and the record detail fill their slots when their parts of
// the module are registered.
#include "pa/framework/PAProtocolOps.h"

struct PAColumnInfo;

int i3cCreateInstance(PAProtocolInstance* instance, int code);
void i3cReleaseInstance(PAProtocolInstance* instance);
int i3cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int i3cBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int i3cGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool i3cSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* i3cGetParamData(PAProtocolInstance* instance);
bool i3cGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* i3cGetStatList(PAProtocolInstance* instance, int which);
void i3cAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList);
int i3cGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool i3cSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool i3cPrepareFilter(PAProtocolInstance* instance, int which);
bool i3cMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
QString i3cGetRecordTypeName(PAProtocolInstance* instance, int type);
int i3cGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut, void* extra);
cPAFWData* i3cGetFWData(PAProtocolInstance* instance);
void i3cResetInstance(PAProtocolInstance* instance);

// For the MCTP-over-I3C row, which drives an I3C decoder word by word.
void i3cResetWordState(cPAFWData* decoder);
void i3cRunWordHook(cPAFWData* decoder);

// The instance's main layout becomes table, with the I3C column order.
void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table);

constexpr PAProtocolOps i3cOpsRow() {
    PAProtocolOps r{};
    r.ProtocolCode = 125;
    r.CreateInstance = i3cCreateInstance;
    r.ReleaseInstance = i3cReleaseInstance;
    r.ProcessData = i3cProcessData;
    r.BuildDeviceConfig = i3cBuildDeviceConfig;
    r.GetParamBlob = i3cGetParamBlob;
    r.SetParamBlob = i3cSetParamBlob;
    r.GetParamData = i3cGetParamData;
    r.GetPortSelection = i3cGetPortSelection;
    r.GetStatList = i3cGetStatList;
    r.AttachOutputs = i3cAttachOutputs;
    r.GetFilterBlob = i3cGetFilterBlob;
    r.SetFilterBlob = i3cSetFilterBlob;
    r.PrepareFilter = i3cPrepareFilter;
    r.MatchRecord = i3cMatchRecord;
    r.GetRecordTypeName = i3cGetRecordTypeName;
    r.GetLADecodeSettings = i3cGetLADecodeSettings;
    r.GetFWData = i3cGetFWData;
    r.ResetInstance = i3cResetInstance;
    return r;
}

// Puts the row into the built-in table, keeping slots other parts filled.
void registerI3COps();
