#include "engine/pa/protocols/smbus/SMBusOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"

#include <QMutexLocker>

namespace {
using Parts = PAOpsParts<cSMBusParam, cPASMBus_FWData, cSMBusStat>;

int smbusCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(smbusColumnTable(0));
    auto* param = new cSMBusParam;
    auto* stat = new cSMBusStat(instance);
    stat->rebuild();
    auto* decoder = new cPASMBus_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cSMBusFilter(instance, decoder, param);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = paNewColumnOrder(kSMBusColumnOrder);
    return 1;
}

void smbusSelectColumns(PAProtocolInstance* instance, int mode) {
    paReplaceMainColumns(instance, smbusColumnTable(mode));
}

int smbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPASMBus_FWData* d = Parts::decoder(instance);
    cSMBusParam* param = Parts::param(instance);
    cSMBusStat* stat = Parts::stat(instance);
    if (!d || !param || !stat || bytes < 0 || (bytes > 0 && !words) || phase > 3)
        return 0;
    // The statistics change only under their mutex; one lock per chunk keeps
    // the per-byte counting cheap.
    QMutexLocker lock(stat->mutex());
    if (phase == 3 || (bytes > 0 && !d->started())) {
        d->beginCapture(bytes, param->blob().header.laMode != 0);
        // The window reads the layout: it is replaced only when the
        // addressing mode changed behind SetParamBlob's back.
        if (instance->mainColumns &&
            *instance->mainColumns != PAReportColumns(smbusColumnTable(param->blob().addressMode)))
            smbusSelectColumns(instance, param->blob().addressMode);
    }
    d->resetWordState();
    if (d->setInput(words, bytes))
        d->forEachProtocolWord([d] { d->processWord(); });
    // The window reads and may change the tree once the lock is let go.
    stat->endChunk();
    const int lost = d->dataLostCount();
    if (phase == 0)
        d->finishCapture();
    return lost;
}

int smbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kSMBusDeviceSetupSize>(instance, out);
}

bool smbusSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cSMBusParam* param = Parts::param(instance);
    if (!param || !param->setParam(blob))
        return false;
    smbusSelectColumns(instance, param->blob().addressMode);
    return true;
}

} // namespace

PAProtocolOps smbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(118), smbusCreateInstance, smbusProcessData, smbusBuildDeviceConfig);
    r.SetParamBlob = smbusSetParamBlob;
    r.GetRecordTypeName = paRecordTypeNameOf<i2cRecordTypeName>;
    return r;
}

void registerSMBusOps() {
    paRegisterModuleOps(smbusOpsRow());
}
