/*
 * Fills the HID over I2C row of the operations table by binding shared module templates to this
 * protocol's parameter, decoder and statistics types. What is particular to the protocol goes in
 * as small callables, for capture start, capture end, each word and the flush of the counts.
 */
#include "engine/pa/protocols/hid_over_i2c/HIDOverI2COpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CStat.h"
#include "engine/pa/protocols/hid_over_i2c/cPAHIDOverI2C_FWData.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"

namespace {
using Parts = PAOpsParts<cHIDOverI2CParam, cPAHIDOverI2C_FWData, cHIDOverI2CStat>;
} // namespace

PA_MODULE_ROW_PARTS(hidOverI2C, HIDOverI2C, cHIDOverI2CFilter, hidOverI2CColumnTable(0),
                    kHIDOverI2CColumnOrder, kHIDOverI2CDeviceConfigSize, true)

int hidOverI2CProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    if (bytes < 0 || (bytes > 0 && !words))
        return 0;
    // The start callable captures the byte count by value, since it is handed only the decoder and
    // the parameters.
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAHIDOverI2C_FWData* d, cHIDOverI2CParam* p) {
            d->beginHIDCapture(bytes, p->blob().header.laMode != 0);
        },
        [](cPAHIDOverI2C_FWData* d, cHIDOverI2CStat* s) {
            // A transaction still open at the end gives no record.
            s->clearCounters();
            d->runWordHook();
        },
        Parts::eachWord<&cPAHIDOverI2C_FWData::handleWord>, [](cHIDOverI2CStat* s) { s->flushCounts(); });
}

bool hidOverI2CSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    // The address mode in the settings picks the column table, so the address column's title and
    // width follow it.
    return Parts::setParamAndColumns(
        instance, blob, [](const HIDOverI2CSettingsBlob& s) { return hidOverI2CColumnTable(s.addressMode); });
}

PAProtocolOps hidOverI2COpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(121), hidOverI2CCreateInstance, hidOverI2CProcessData,
                                     hidOverI2CBuildDeviceConfig);
    // Set after the shared row has been copied and filled, so these two entries replace whatever
    // it held in those slots.
    r.SetParamBlob = hidOverI2CSetParamBlob;
    r.GetRecordTypeName = paRecordTypeNameOf<i2cRecordTypeName>;
    return r;
}
