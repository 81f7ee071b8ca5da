#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "engine/pa/protocols/profibus/cProfiBusStat.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cProfiBusParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cProfiBusParam*>(i->param) : nullptr;
}
cPAProfiBus_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAProfiBus_FWData*>(i->decoder) : nullptr;
}
cProfiBusStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cProfiBusStat*>(i->stat) : nullptr;
}
} // namespace

int profiBusCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(profiBusColumnTable());
    auto* stat = new cProfiBusStat(instance);
    auto* param = new cProfiBusParam;
    instance->decoder = new cPAProfiBus_FWData(instance, instance->mainColumns->count(), stat);
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cProfiBusFilter(instance, instance->decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[4];
    std::memcpy(instance->mainColumnOrder, kProfiBusColumnOrder, sizeof kProfiBusColumnOrder);
    return 1;
}

int profiBusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAProfiBus_FWData* d = decoderOf(instance);
    cProfiBusParam* param = paramOf(instance);
    cProfiBusStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        d->runWordHook();
        // A telegram still being collected is not written.
        stat->clearCounters();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int profiBusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cProfiBusParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kProfiBusDeviceConfigSize;
}

void registerProfiBusOps() {
    paRegisterModuleOps(profiBusOpsRow());
}
