/*
 * Connects the I2C settings, decoder and statistics classes to the framework through one row of
 * operations. Device words enter through i2cProcessData, which gives the shared chunk helper the
 * callbacks that start a capture, handle a word and flush the counts. i2cOpsRow takes the shared
 * row for code 100, adds the module's entries and then sets two slots of its own.
 */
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

PA_MODULE_ROW_PARTS(i2c, I2C, cI2CFilter, i2cColumnTable(0, false), kI2CColumnOrder, kI2CDeviceConfigSize,
                    false)

int i2cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAI2C_FWData* d, cI2CParam* p) { d->beginI2CCapture(bytes, p->blob().header.laMode != 0); },
        [](cPAI2C_FWData* d, cI2CStat* s) {
            s->clearCounters();
            // Bytes still gathered go out as a record before their count is cleared; clearing
            // first would lose them.
            if (d->byteCount() > 0) {
                d->emitRecord();
                d->clearByteCount();
            }
            d->runWordHook();
        },
        Parts::eachWord<&cPAI2C_FWData::handleWord>, [](cI2CStat* s) { s->flushCounts(); });
}

bool i2cSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    // The module row names the 7-bit layout without an Error column; i2cColumnTableFor lets the
    // blob select another.
    return Parts::setParamAndColumns(instance, blob, i2cColumnTableFor);
}

QString i2cGetRecordTypeName(PAProtocolInstance*, int type) {
    return i2cRecordTypeName(type);
}

PAProtocolOps i2cOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(100), i2cCreateInstance, i2cProcessData, i2cBuildDeviceConfig);
    // Set after paModuleOpsRow, so these two replace whatever it left in the slots.
    r.SetParamBlob = i2cSetParamBlob;
    r.GetRecordTypeName = i2cGetRecordTypeName;
    return r;
}
