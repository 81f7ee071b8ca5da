#include "engine/pa/framework/PAProtocolSharedOps.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <cstring>

namespace {
cProtocolParam* paramOf(PAProtocolInstance* i) {
    return i ? i->param : nullptr;
}
} // namespace

void protocolReleaseInstance(PAProtocolInstance*) {}

int protocolGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen) {
    cProtocolParam* p = paramOf(instance);
    return p ? p->copyBlob(out, maxLen) : 0;
}

bool protocolSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cProtocolParam* p = paramOf(instance);
    return p && p->setParam(blob);
}

void* protocolGetParamData(PAProtocolInstance* instance) {
    cProtocolParam* p = paramOf(instance);
    return p ? p->header() : nullptr;
}

bool protocolGetPortSelection(PAProtocolInstance* instance, char* out, int len) {
    if (out && len > 0)
        std::memset(out, 0, size_t(len));
    cProtocolParam* p = paramOf(instance);
    // The settings object writes two bytes.
    return p && out && len >= 2 && p->getPortSelection(out, len);
}

QList<PTC_STAT>* protocolGetStatList(PAProtocolInstance* instance, int) {
    cProtocolStat* s = instance ? instance->stat : nullptr;
    return s ? s->snapshot(instance) : nullptr;
}

void protocolAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store,
                           void* extra, PARecordList* secondaryList) {
    if (cPAFWData* d = protocolGetFWData(instance))
        d->attachOutputs(mainList, store, extra, secondaryList);
}

int protocolGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int) {
    cProtocolFilter* f = instance ? instance->filter : nullptr;
    return f ? f->getBlob(out, maxLen) : 0;
}

bool protocolSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cProtocolFilter* f = instance ? instance->filter : nullptr;
    return f && f->setFilter(blob, which);
}

bool protocolPrepareFilter(PAProtocolInstance* instance, int which) {
    cProtocolFilter* f = instance ? instance->filter : nullptr;
    return !f || f->prepare(which);
}

bool protocolMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cProtocolFilter* f = instance ? instance->filter : nullptr;
    return !f || f->match(recordIndex, which);
}

int protocolGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                                void* extra) {
    cProtocolParam* p = paramOf(instance);
    return p ? p->getLADecodeSettings(instance, out, len, nameOut, extra) : 0;
}

cPAFWData* protocolGetFWData(PAProtocolInstance* instance) {
    return instance ? instance->decoder : nullptr;
}

void protocolResetInstance(PAProtocolInstance* instance) {
    if (!instance)
        return;
    if (instance->decoder)
        instance->decoder->clearPending();
    if (instance->stat)
        instance->stat->rebuild();
    if (instance->stat2)
        instance->stat2->rebuild();
}

cProtocolFilter* paSelectedFilter(PAProtocolInstance* instance, int which) {
    if (!instance)
        return nullptr;
    return which == 1 && instance->filter2 ? instance->filter2 : instance->filter;
}

cProtocolStat* paSelectedStat(PAProtocolInstance* instance, int which) {
    if (!instance)
        return nullptr;
    return which == 1 && instance->stat2 ? instance->stat2 : instance->stat;
}

QList<PTC_STAT>* pairGetStatList(PAProtocolInstance* instance, int which) {
    cProtocolStat* s = paSelectedStat(instance, which);
    return s ? s->snapshot(instance) : nullptr;
}

void pairAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList) {
    protocolAttachOutputs(instance, mainList, store, extra, secondaryList);
}

int pairGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int which) {
    cProtocolFilter* f = paSelectedFilter(instance, which);
    return f ? f->getBlob(out, maxLen) : 0;
}

bool pairSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cProtocolFilter* f = paSelectedFilter(instance, which);
    return f && f->setFilter(blob, which);
}

bool pairPrepareFilter(PAProtocolInstance* instance, int which) {
    cProtocolFilter* f = paSelectedFilter(instance, which);
    return !f || f->prepare(which);
}

bool pairMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cProtocolFilter* f = paSelectedFilter(instance, which);
    return !f || f->match(recordIndex, which);
}

bool paRegisterModuleOps(const PAProtocolOps& row) {
    PAProtocolOps r = row;
    if (const PAProtocolOps* old = paBuiltinProtocolRow(row.ProtocolCode)) {
// clang-format off
#define SXA_KEEP(slot) if (!r.slot) r.slot = old->slot;
        SXA_KEEP(CreateInstance)
        SXA_KEEP(ReleaseInstance)
        SXA_KEEP(ProcessData)
        SXA_KEEP(BuildDeviceConfig)
        SXA_KEEP(CreateSettingDlg)
        SXA_KEEP(CreateFilterWidget)
        SXA_KEEP(GetParamBlob)
        SXA_KEEP(SetParamBlob)
        SXA_KEEP(GetParamData)
        SXA_KEEP(GetPortSelection)
        SXA_KEEP(GetStatList)
        SXA_KEEP(AttachOutputs)
        SXA_KEEP(GetFilterBlob)
        SXA_KEEP(SetFilterBlob)
        SXA_KEEP(PrepareFilter)
        SXA_KEEP(MatchRecord)
        SXA_KEEP(GetRecordTypeName)
        SXA_KEEP(GetLADecodeSettings)
        SXA_KEEP(GetFWData)
        SXA_KEEP(AttachGraph)
        SXA_KEEP(DescribeRawData)
        SXA_KEEP(GetRecordDetail)
        SXA_KEEP(ResetInstance)
        SXA_KEEP(GetCapabilities)
        SXA_KEEP(CreateRuntimeWidget)
        SXA_KEEP(GetWindowMenuText)
        SXA_KEEP(HandleDetailLink)
#undef SXA_KEEP
        // clang-format on
    }
    return paRegisterProtocolOps(r);
}
