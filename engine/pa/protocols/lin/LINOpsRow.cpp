#include "engine/pa/protocols/lin/LINOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/pa/protocols/lin/cLINStat.h"
#include "engine/pa/protocols/lin/cPALIN_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cLINParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cLINParam*>(i->param) : nullptr;
}
cPALIN_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPALIN_FWData*>(i->decoder) : nullptr;
}
cLINStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cLINStat*>(i->stat) : nullptr;
}
} // namespace

int linCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(linColumnTable());
    auto* param = new cLINParam;
    auto* stat = new cLINStat(instance);
    auto* decoder = new cPALIN_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cLINFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[7];
    std::memcpy(instance->mainColumnOrder, kLINColumnOrder, sizeof kLINColumnOrder);
    return 1;
}

int linProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPALIN_FWData* d = decoderOf(instance);
    cLINParam* param = paramOf(instance);
    cLINStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        d->finalFlush();
        stat->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int linBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cLINParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kLINDeviceConfigSize;
}

void registerLINOps() {
    paRegisterModuleOps(linOpsRow());
}
