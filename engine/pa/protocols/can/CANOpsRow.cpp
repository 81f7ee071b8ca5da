#include "engine/pa/protocols/can/CANOpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cCANParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cCANParam*>(i->param) : nullptr;
}
cPACAN_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPACAN_FWData*>(i->decoder) : nullptr;
}
cCANStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cCANStat*>(i->stat) : nullptr;
}
} // namespace

int canCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(kCANColumns);
    auto* param = new cCANParam;
    auto* stat = new cCANStat(instance);
    auto* decoder = new cPACAN_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cCANFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[6];
    std::memcpy(instance->mainColumnOrder, kCANColumnOrder, sizeof kCANColumnOrder);
    return 1;
}

int canProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    if (!instance)
        return 0;
    cPACAN_FWData* d = decoderOf(instance);
    cCANStat* stat = statOf(instance);
    cCANParam* param = paramOf(instance);
    if (!d || !stat || !param)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->initCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->runWordHook();
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->handleWord(); });
    d->flushDataBytes();
    return d->dataLostCount();
}

int canBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cCANParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kCANDeviceConfigSize;
}

QString canRecordTypeName(PAProtocolInstance*, int type) {
    static const char* const kNames[6] = {"Data", "Data(Ext)", "Remote", "Remote(Ext)", "Overload", "Error"};
    return type >= 0 && type < 6 ? QString::fromLatin1(kNames[type]) : QString();
}

void registerCANOps() {
    paRegisterModuleOps(canOpsRow());
}
