/*
 * Builds the LIN row at compile time: linOpsRow puts the lin functions into the slots of a
 * PAProtocolOps, and the table finds the row by its protocol code. The functions take the instance
 * they work on, so no state lives here. registerLINOps installs the finished row at run time.
 */
#pragma once
// Row 110 ("LIN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "pa/framework/PAProtocolHelpers.h"
#include "pa/framework/PAProtocolOps.h"

int linCreateInstance(PAProtocolInstance* instance, int code);
void linReleaseInstance(PAProtocolInstance* instance);
// Returns the decoder's count of lost data. The result is also 0 when the instance lacks its
// decoder, settings or statistics, so 0 alone does not prove that words were decoded.
int linProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int linBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int linGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool linSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* linGetParamData(PAProtocolInstance* instance);
bool linGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* linGetStatList(PAProtocolInstance* instance, int which);
void linAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList);
int linGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool linSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool linPrepareFilter(PAProtocolInstance* instance, int which);
bool linMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
int linGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut, void* extra);
cPAFWData* linGetFWData(PAProtocolInstance* instance);
void linResetInstance(PAProtocolInstance* instance);

constexpr PAProtocolOps linOpsRow() {
    // Slots not assigned below keep their empty default, CreateSettingDlg among them, until they
    // are filled elsewhere.
    PAProtocolOps r{};
    r.ProtocolCode = 110;
    r.CreateInstance = linCreateInstance;
    r.ReleaseInstance = linReleaseInstance;
    r.ProcessData = linProcessData;
    r.BuildDeviceConfig = linBuildDeviceConfig;
    r.GetParamBlob = linGetParamBlob;
    r.SetParamBlob = linSetParamBlob;
    r.GetParamData = linGetParamData;
    r.GetPortSelection = linGetPortSelection;
    r.GetStatList = linGetStatList;
    r.AttachOutputs = linAttachOutputs;
    r.GetFilterBlob = linGetFilterBlob;
    r.SetFilterBlob = linSetFilterBlob;
    r.PrepareFilter = linPrepareFilter;
    r.MatchRecord = linMatchRecord;
    // LIN supplies no record type names of its own; a shared helper fills the slot.
    r.GetRecordTypeName = protocolEmptyTypeName;
    r.GetLADecodeSettings = linGetLADecodeSettings;
    r.GetFWData = linGetFWData;
    r.ResetInstance = linResetInstance;
    r.DeviceMask = 0;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerLINOps();
