#include "engine/pa/protocols/i2c/I2COpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/i2c/cI2CStat.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <QStringList>

namespace {
using Parts = PAOpsParts<cI2CParam, cPAI2C_FWData, cI2CStat>;
} // namespace

int i2cCreateInstance(PAProtocolInstance* instance, int code) {
    return Parts::create<cI2CFilter>(instance, code, i2cColumnTable(0, false), kI2CColumnOrder);
}

int i2cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAI2C_FWData* d, cI2CParam* p) { d->beginI2CCapture(bytes, p->blob().header.laMode != 0); },
        [](cPAI2C_FWData* d, cI2CStat* s) {
            s->clearCounters();
            if (d->byteCount() > 0) {
                d->emitRecord();
                d->clearByteCount();
            }
            d->runWordHook();
        },
        Parts::eachWord<&cPAI2C_FWData::handleWord>, [](cI2CStat* s) { s->flushCounts(); });
}

int i2cBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kI2CDeviceConfigSize>(instance, out);
}

bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    return Parts::setParamAndColumns(instance, blob, i2cColumnTableFor);
}

QString i2cGetRecordTypeName(PAProtocolInstance*, int type) {
    return i2cRecordTypeName(type);
}

PAProtocolOps i2cOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(100), i2cCreateInstance, i2cProcessData, i2cBuildDeviceConfig);
    r.SetParamBlob = i2cSetParamBlob;
    r.GetRecordTypeName = i2cGetRecordTypeName;
    return r;
}

void registerI2COps() {
    paRegisterModuleOps(i2cOpsRow());
}
