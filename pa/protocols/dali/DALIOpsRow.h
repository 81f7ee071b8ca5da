/*
 * Declares the DALI entry points and gathers their addresses into one row under protocol code 122.
 * daliOpsRow is constexpr, so the row can be formed at compile time, and registerDALIOps passes it
 * to the framework at run time.
 */
#pragma once
// Row 122 ("DALI") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "pa/framework/PAProtocolHelpers.h"
#include "pa/framework/PAProtocolOps.h"

int daliCreateInstance(PAProtocolInstance* instance, int code);
void daliReleaseInstance(PAProtocolInstance* instance);
// A phase of 3 begins a capture and 0 closes it; with other values the words are simply decoded.
int daliProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
// When 0 is returned, *out has not been written, so it may be used only after a non-zero size.
int daliBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int daliGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool daliSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* daliGetParamData(PAProtocolInstance* instance);
bool daliGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* daliGetStatList(PAProtocolInstance* instance, int which);
void daliAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList);
// The which argument is ignored on reading, while daliSetFilterBlob passes it on to the filter.
int daliGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool daliSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
// There is nothing to prepare, so this reports success even for a null instance.
bool daliPrepareFilter(PAProtocolInstance* instance, int which);
bool daliMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
int daliGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra);
cPAFWData* daliGetFWData(PAProtocolInstance* instance);
void daliResetInstance(PAProtocolInstance* instance);

constexpr PAProtocolOps daliOpsRow() {
    // Value initialisation covers the slots that are not assigned below, among them the widget
    // slots.
    PAProtocolOps r{};
    r.ProtocolCode = 122;
    r.CreateInstance = daliCreateInstance;
    r.ReleaseInstance = daliReleaseInstance;
    r.ProcessData = daliProcessData;
    r.BuildDeviceConfig = daliBuildDeviceConfig;
    r.GetParamBlob = daliGetParamBlob;
    r.SetParamBlob = daliSetParamBlob;
    r.GetParamData = daliGetParamData;
    r.GetPortSelection = daliGetPortSelection;
    r.GetStatList = daliGetStatList;
    r.AttachOutputs = daliAttachOutputs;
    r.GetFilterBlob = daliGetFilterBlob;
    r.SetFilterBlob = daliSetFilterBlob;
    r.PrepareFilter = daliPrepareFilter;
    r.MatchRecord = daliMatchRecord;
    // DALI has no type-name function of its own, so a shared helper takes the slot.
    r.GetRecordTypeName = protocolEmptyTypeName;
    r.GetLADecodeSettings = daliGetLADecodeSettings;
    r.GetFWData = daliGetFWData;
    r.ResetInstance = daliResetInstance;
    r.DeviceMask = 0;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerDALIOps();
