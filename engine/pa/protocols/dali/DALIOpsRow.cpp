#include "engine/pa/protocols/dali/DALIOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "engine/pa/protocols/dali/cDALIStat.h"
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cDALIParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cDALIParam*>(i->param) : nullptr;
}
cPADALI_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPADALI_FWData*>(i->decoder) : nullptr;
}
cDALIStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cDALIStat*>(i->stat) : nullptr;
}
} // namespace

int daliCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(daliColumnTable());
    auto* stat = new cDALIStat(instance);
    auto* decoder = new cPADALI_FWData(instance, instance->mainColumns->count(), stat);
    auto* param = new cDALIParam;
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cDALIFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[7];
    std::memcpy(instance->mainColumnOrder, kDALIColumnOrder, sizeof kDALIColumnOrder);
    return 1;
}

int daliProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPADALI_FWData* d = decoderOf(instance);
    cDALIParam* param = paramOf(instance);
    cDALIStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0, param->dataRate());
    d->resetWordState();
    if (phase == 0) {
        d->runWordHook();
        stat->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int daliBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cDALIParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kDALIDeviceConfigSize;
}

void registerDALIOps() {
    paRegisterModuleOps(daliOpsRow());
}
