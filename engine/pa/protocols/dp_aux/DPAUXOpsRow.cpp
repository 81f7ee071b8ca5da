#include "engine/pa/protocols/dp_aux/DPAUXOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dp_aux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dp_aux/cDP_AUXParam.h"
#include "engine/pa/protocols/dp_aux/cDP_AUXStat.h"
#include "engine/pa/protocols/dp_aux/cPADP_AUX_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cDP_AUXParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cDP_AUXParam*>(i->param) : nullptr;
}
cPADP_AUX_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPADP_AUX_FWData*>(i->decoder) : nullptr;
}
cDP_AUXStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cDP_AUXStat*>(i->stat) : nullptr;
}
} // namespace

int dpAuxCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(dpAuxColumnTable());
    auto* param = new cDP_AUXParam;
    auto* stat = new cDP_AUXStat(instance);
    instance->decoder = new cPADP_AUX_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cDP_AUXFilter(instance, static_cast<cPADP_AUX_FWData*>(instance->decoder));
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[10];
    std::memcpy(instance->mainColumnOrder, kDPAUXColumnOrder, sizeof kDPAUXColumnOrder);
    return 1;
}

int dpAuxProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPADP_AUX_FWData* d = decoderOf(instance);
    cDP_AUXParam* param = paramOf(instance);
    cDP_AUXStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->finishCapture();
    if (!d->setInput(words, bytes))
        return 0;
    d->decodeChunk();
    return d->dataLostCount();
}

int dpAuxBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cDP_AUXParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kDPAUXDeviceConfigSize;
}

void registerDPAUXOps() {
    paRegisterModuleOps(dpAuxOpsRow());
}
