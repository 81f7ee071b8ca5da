#include "engine/pa/protocols/i2c/I2COpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/i2c/cI2CStat.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <QMutexLocker>
#include <QStringList>
#include <cstring>

namespace {
cI2CParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cI2CParam*>(i->param) : nullptr;
}
cPAI2C_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAI2C_FWData*>(i->decoder) : nullptr;
}
cI2CStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cI2CStat*>(i->stat) : nullptr;
}

} // namespace

int i2cCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(i2cColumnTable(0, false));
    auto* param = new cI2CParam;
    auto* stat = new cI2CStat(instance);
    auto* decoder = new cPAI2C_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cI2CFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[6];
    std::memcpy(instance->mainColumnOrder, kI2CColumnOrder, sizeof kI2CColumnOrder);
    return 1;
}

int i2cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAI2C_FWData* d = decoderOf(instance);
    cI2CStat* stat = statOf(instance);
    cI2CParam* param = paramOf(instance);
    if (!d || !stat || !param)
        return 0;
    // The statistics change only under their mutex; one lock per chunk keeps
    // the per-byte counting cheap.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginI2CCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        stat->clearCounters();
        if (d->byteCount() > 0) {
            d->emitRecord();
            d->clearByteCount();
        }
        d->runWordHook();
    }
    if (!d->setInput(words, bytes)) {
        stat->flushCounts();
        return 0;
    }
    d->forEachProtocolWord([d] { d->handleWord(); });
    stat->flushCounts();
    return d->dataLostCount();
}

int i2cBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cI2CParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kI2CDeviceConfigSize;
}

bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cI2CParam* param = paramOf(instance);
    if (!param)
        return false;
    // The layout follows the settings actually taken, so a refused blob
    // leaves both as they were.
    const bool taken = param->setParam(blob);
    if (taken && blob && instance->mainColumns) {
        delete instance->mainColumns;
        instance->mainColumns = new PAReportColumns(i2cColumnTableFor(param->blob()));
    }
    return taken;
}

QString i2cGetRecordTypeName(PAProtocolInstance*, int type) {
    return i2cRecordTypeName(type);
}

void registerI2COps() {
    paRegisterModuleOps(i2cOpsRow());
}
