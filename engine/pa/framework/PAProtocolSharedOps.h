#pragma once
// Row operations that most protocol modules share: they only pass the call
// on to the instance's settings object, decoder, filter or statistics object.
// A module's row starts from paSharedOpsRow() and sets only the entries that
// are its own. Two-report rows (LTPI, the MCTP rows) take the pair* entries,
// which pick the secondary part for which == 1 when the instance has one.
//
// Every operation answers a missing instance or part as "nothing there"
// (0, false, null, keep the record) rather than trusting the caller.
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAProtocolOps.h"

class cProtocolFilter;
class cProtocolStat;

void protocolReleaseInstance(PAProtocolInstance* instance);
int protocolGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen);
bool protocolSetParamBlob(PAProtocolInstance* instance, const void* blob);
void* protocolGetParamData(PAProtocolInstance* instance);
// The whole buffer is zeroed first, then the settings object writes its pair.
bool protocolGetPortSelection(PAProtocolInstance* instance, char* out, int len);
QList<PTC_STAT>* protocolGetStatList(PAProtocolInstance* instance, int which);
void protocolAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store,
                           void* extra, PARecordList* secondaryList);
int protocolGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool protocolSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool protocolPrepareFilter(PAProtocolInstance* instance, int which);
bool protocolMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);
int protocolGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                                void* extra);
cPAFWData* protocolGetFWData(PAProtocolInstance* instance);
// Forgets the decoder's pending packet, then rebuilds the statistics tree
// (both trees of a two-report row).
void protocolResetInstance(PAProtocolInstance* instance);

// The part of the report which selects: the secondary one for which == 1
// when the instance has it, else the main one.
cProtocolFilter* paSelectedFilter(PAProtocolInstance* instance, int which);
cProtocolStat* paSelectedStat(PAProtocolInstance* instance, int which);

QList<PTC_STAT>* pairGetStatList(PAProtocolInstance* instance, int which);
// One decoder feeds both reports: the same hand-over as one-report rows.
void pairAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList);
int pairGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which);
bool pairSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which);
bool pairPrepareFilter(PAProtocolInstance* instance, int which);
bool pairMatchRecord(PAProtocolInstance* instance, int recordIndex, int which);

// A row of code with every shared entry filled (one-report forms), no type
// names and no own operations.
constexpr PAProtocolOps paSharedOpsRow(int code) {
    PAProtocolOps r{};
    r.ProtocolCode = code;
    r.ReleaseInstance = protocolReleaseInstance;
    r.GetParamBlob = protocolGetParamBlob;
    r.SetParamBlob = protocolSetParamBlob;
    r.GetParamData = protocolGetParamData;
    r.GetPortSelection = protocolGetPortSelection;
    r.GetStatList = protocolGetStatList;
    r.AttachOutputs = protocolAttachOutputs;
    r.GetFilterBlob = protocolGetFilterBlob;
    r.SetFilterBlob = protocolSetFilterBlob;
    r.PrepareFilter = protocolPrepareFilter;
    r.MatchRecord = protocolMatchRecord;
    r.GetRecordTypeName = protocolEmptyTypeName;
    r.GetLADecodeSettings = protocolGetLADecodeSettings;
    r.GetFWData = protocolGetFWData;
    r.ResetInstance = protocolResetInstance;
    return r;
}

// The same with the two-report entries.
constexpr PAProtocolOps paSharedPairOpsRow(int code) {
    PAProtocolOps r = paSharedOpsRow(code);
    r.GetStatList = pairGetStatList;
    r.AttachOutputs = pairAttachOutputs;
    r.GetFilterBlob = pairGetFilterBlob;
    r.SetFilterBlob = pairSetFilterBlob;
    r.PrepareFilter = pairPrepareFilter;
    r.MatchRecord = pairMatchRecord;
    return r;
}

// A module's row: a shared row with the three operations every module has.
constexpr PAProtocolOps paModuleOpsRow(PAProtocolOps r,
                                       decltype(PAProtocolOps::CreateInstance) createInstance,
                                       decltype(PAProtocolOps::ProcessData) processData,
                                       decltype(PAProtocolOps::BuildDeviceConfig) buildDeviceConfig) {
    r.CreateInstance = createInstance;
    r.ProcessData = processData;
    r.BuildDeviceConfig = buildDeviceConfig;
    return r;
}

// Puts a module's row into the built-in table. Entries the row leaves null
// keep what an earlier registration put there (a module's widgets fill their
// slots from the widgets layer, before or after the engine row).
bool paRegisterModuleOps(const PAProtocolOps& row);
