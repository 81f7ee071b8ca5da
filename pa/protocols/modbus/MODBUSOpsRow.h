#pragma once
// Row 117 ("Modbus") of the protocol operations table. Its settings page
// and filter panel fill their slots of the row when they are registered.
#include "pa/framework/PAProtocolOps.h"

class QByteArray;

int modbusCreateInstance(PAProtocolInstance* instance, int code);
void modbusReleaseInstance(PAProtocolInstance* instance);
int modbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int modbusBuildDeviceConfig(PAProtocolInstance* instance, void** out);
int modbusGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool modbusSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* modbusGetParamData(PAProtocolInstance* instance);
bool modbusGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* modbusGetStatList(PAProtocolInstance* instance, int which);
void modbusAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store,
                         void* extra, PARecordList* secondaryList);
int modbusGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool modbusSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool modbusPrepareFilter(PAProtocolInstance* instance, int which);
bool modbusMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
QString modbusRecordTypeName(PAProtocolInstance* instance, int type);
int modbusGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                              void* extra);
cPAFWData* modbusGetFWData(PAProtocolInstance* instance);
bool modbusGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                           const QModelIndex* index, QString* out);
void modbusResetInstance(PAProtocolInstance* instance);

// The Detail text of a data block: "[Data Block]" and its hex dump, eight
// bytes a line, as markup (the captured bytes escaped).
QString modbusRecordDetailText(const QByteArray& data);

constexpr PAProtocolOps modbusOpsRow() {
    PAProtocolOps r{};
    r.ProtocolCode = 117;
    r.CreateInstance = modbusCreateInstance;
    r.ReleaseInstance = modbusReleaseInstance;
    r.ProcessData = modbusProcessData;
    r.BuildDeviceConfig = modbusBuildDeviceConfig;
    r.GetParamBlob = modbusGetParamBlob;
    r.SetParamBlob = modbusSetParamBlob;
    r.GetParamData = modbusGetParamData;
    r.GetPortSelection = modbusGetPortSelection;
    r.GetStatList = modbusGetStatList;
    r.AttachOutputs = modbusAttachOutputs;
    r.GetFilterBlob = modbusGetFilterBlob;
    r.SetFilterBlob = modbusSetFilterBlob;
    r.PrepareFilter = modbusPrepareFilter;
    r.MatchRecord = modbusMatchRecord;
    r.GetRecordTypeName = modbusRecordTypeName;
    r.GetLADecodeSettings = modbusGetLADecodeSettings;
    r.GetFWData = modbusGetFWData;
    r.GetRecordDetail = modbusGetRecordDetail;
    r.ResetInstance = modbusResetInstance;
    return r;
}

// Puts the row into the built-in table, keeping widget slots already filled.
void registerMODBUSOps();
