#pragma once
// Row 104 ("CAN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "pa/framework/PAProtocolOps.h"

#include <QtGlobal>

int canCreateInstance(PAProtocolInstance* instance, int code);
void canReleaseInstance(PAProtocolInstance* instance);
// Feeds one chunk of device words to the instance's CAN decoder: phase 3
// starts a capture, 2 and 1 continue it, 0 is the final call. Returns the
// data-lost count, 0 when there was no word.
int canProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
// The 650-byte capture set-up as new[] bytes the caller sends and frees;
// returns its size, 0 without CAN settings.
int canBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int canGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool canSetParamBlob(PAProtocolInstance* instance, const void* blob);
// The settings blob from its size field on (header included).
void* canGetParamData(PAProtocolInstance* instance);
bool canGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* canGetStatList(PAProtocolInstance* instance, int which);
void canAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList);
int canGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool canSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool canPrepareFilter(PAProtocolInstance* instance, int which);
bool canMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
// "Data", "Data(Ext)", "Remote", "Remote(Ext)", "Overload", "Error" for the
// frame kinds 0..5; empty for any other type.
QString canRecordTypeName(PAProtocolInstance* instance, int type);
int canGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut, void* extra);
cPAFWData* canGetFWData(PAProtocolInstance* instance);
void canResetInstance(PAProtocolInstance* instance);

constexpr PAProtocolOps canOpsRow() {
    PAProtocolOps r{};
    r.ProtocolCode = 104;
    r.CreateInstance = canCreateInstance;
    r.ReleaseInstance = canReleaseInstance;
    r.ProcessData = canProcessData;
    r.BuildDeviceConfig = canBuildDeviceConfig;
    r.GetParamBlob = canGetParamBlob;
    r.SetParamBlob = canSetParamBlob;
    r.GetParamData = canGetParamData;
    r.GetPortSelection = canGetPortSelection;
    r.GetStatList = canGetStatList;
    r.AttachOutputs = canAttachOutputs;
    r.GetFilterBlob = canGetFilterBlob;
    r.SetFilterBlob = canSetFilterBlob;
    r.PrepareFilter = canPrepareFilter;
    r.MatchRecord = canMatchRecord;
    r.GetRecordTypeName = canRecordTypeName;
    r.GetLADecodeSettings = canGetLADecodeSettings;
    r.GetFWData = canGetFWData;
    r.ResetInstance = canResetInstance;
    r.DeviceMask = 0;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerCANOps();
