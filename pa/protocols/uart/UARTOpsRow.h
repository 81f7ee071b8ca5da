/*
 * Declares the UART operations and gathers them into one table row. uartOpsRow builds the row from
 * the function pointers, and registerUARTOps installs it. An instance has to pass through
 * uartCreateInstance before the other operations have objects to work on; until then they return
 * 0, false or null, or keep the record.
 */
#pragma once
// Row 102 ("UART") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "pa/framework/PAProtocolOps.h"

// Stores code in the new param's header; returns 1, or 0 for a null instance.
int uartCreateInstance(PAProtocolInstance* instance, int code);
void uartReleaseInstance(PAProtocolInstance* instance);
// bytes is the length of words in bytes, not in words. Phases 3 and 0 mark the start and the
// finish of a capture.
int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
// Returns the size of the configuration placed in *out, or 0 if there is none.
int uartBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int uartGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool uartSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* uartGetParamData(PAProtocolInstance* instance);
bool uartGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* uartGetStatList(PAProtocolInstance* instance, int which);
void uartAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList);
int uartGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool uartSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool uartPrepareFilter(PAProtocolInstance* instance, int which);
// True means the record is shown.
bool uartMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
QString uartRecordTypeName(PAProtocolInstance* instance, int type);
int uartGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra);
cPAFWData* uartGetFWData(PAProtocolInstance* instance);
void uartResetInstance(PAProtocolInstance* instance);

// r{} nulls all slots first, so an operation not assigned below, such as the widget creators,
// stays null. Being constexpr, the row can also initialise a constant table.
constexpr PAProtocolOps uartOpsRow() {
    PAProtocolOps r{};
    r.ProtocolCode = 102;
    r.CreateInstance = uartCreateInstance;
    r.ReleaseInstance = uartReleaseInstance;
    r.ProcessData = uartProcessData;
    r.BuildDeviceConfig = uartBuildDeviceConfig;
    r.GetParamBlob = uartGetParamBlob;
    r.SetParamBlob = uartSetParamBlob;
    r.GetParamData = uartGetParamData;
    r.GetPortSelection = uartGetPortSelection;
    r.GetStatList = uartGetStatList;
    r.AttachOutputs = uartAttachOutputs;
    r.GetFilterBlob = uartGetFilterBlob;
    r.SetFilterBlob = uartSetFilterBlob;
    r.PrepareFilter = uartPrepareFilter;
    r.MatchRecord = uartMatchRecord;
    r.GetRecordTypeName = uartRecordTypeName;
    r.GetLADecodeSettings = uartGetLADecodeSettings;
    r.GetFWData = uartGetFWData;
    r.ResetInstance = uartResetInstance;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUARTOps();
