/*
 * Declares the I2C entry points and gathers their addresses into one row under protocol code 100.
 * The functions are free functions with the instance as first argument, because the table stores
 * plain function pointers and one row serves every I2C instance. i2cOpsRow only assembles the
 * value and has no side effects; registerI2COps is the step that changes the table.
 */
#pragma once
// Row 100 ("I2C") of the protocol operations table. Its dialogs come from
// the module's widgets, which fill their slots of the row when registered.
#include "pa/framework/PAProtocolOps.h"

int i2cCreateInstance(PAProtocolInstance* instance, int code);
void i2cReleaseInstance(PAProtocolInstance* instance);
int i2cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int i2cBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int i2cGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* i2cGetParamData(PAProtocolInstance* instance);
bool i2cGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* i2cGetStatList(PAProtocolInstance* instance, int which);
void i2cAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList);
int i2cGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool i2cSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool i2cPrepareFilter(PAProtocolInstance* instance, int which);
bool i2cMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
QString i2cGetRecordTypeName(PAProtocolInstance* instance, int type);
int i2cGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut, void* extra);
cPAFWData* i2cGetFWData(PAProtocolInstance* instance);
void i2cResetInstance(PAProtocolInstance* instance);

// Being constexpr, this can form the row at compile time. Each function must keep the exact
// signature of its slot, or the assignment no longer compiles.
constexpr PAProtocolOps i2cOpsRow() {
    // Value initialisation matters because the widget slots and DeviceMask are not assigned below;
    // without it they would hold no defined value.
    PAProtocolOps r{};
    r.ProtocolCode = 100;
    r.CreateInstance = i2cCreateInstance;
    r.ReleaseInstance = i2cReleaseInstance;
    r.ProcessData = i2cProcessData;
    r.BuildDeviceConfig = i2cBuildDeviceConfig;
    r.GetParamBlob = i2cGetParamBlob;
    r.SetParamBlob = i2cSetParamBlob;
    r.GetParamData = i2cGetParamData;
    r.GetPortSelection = i2cGetPortSelection;
    r.GetStatList = i2cGetStatList;
    r.AttachOutputs = i2cAttachOutputs;
    r.GetFilterBlob = i2cGetFilterBlob;
    r.SetFilterBlob = i2cSetFilterBlob;
    r.PrepareFilter = i2cPrepareFilter;
    r.MatchRecord = i2cMatchRecord;
    // Unlike the DALI row, which uses a shared helper here, I2C supplies its own type names.
    r.GetRecordTypeName = i2cGetRecordTypeName;
    r.GetLADecodeSettings = i2cGetLADecodeSettings;
    r.GetFWData = i2cGetFWData;
    r.ResetInstance = i2cResetInstance;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerI2COps();
