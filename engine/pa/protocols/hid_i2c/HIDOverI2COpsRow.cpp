/*
 * Builds, feeds and configures a HID over I2C protocol instance. Creation hangs the parameter,
 * statistics, decoder and filter objects on the instance, and the later calls fetch back the ones
 * they need and return 0 or false if one is missing. Device words reach the decoder a chunk at a
 * time under the statistics mutex, with phase 3 opening a capture and phase 0 closing it. Taking
 * new settings can also replace the column table.
 */
#include "engine/pa/protocols/hid_i2c/HIDOverI2COpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CParam.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CStat.h"
#include "engine/pa/protocols/hid_i2c/cPAHIDOverI2C_FWData.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cHIDOverI2CParam* paramOf(PAProtocolInstance* i) {
    // The cast is unchecked: it relies on hidOverI2CCreateInstance having stored this very type in
    // the slot.
    return i ? static_cast<cHIDOverI2CParam*>(i->param) : nullptr;
}
cPAHIDOverI2C_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAHIDOverI2C_FWData*>(i->decoder) : nullptr;
}
cHIDOverI2CStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cHIDOverI2CStat*>(i->stat) : nullptr;
}
} // namespace

int hidOverI2CCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(hidOverI2CColumnTable(0));
    auto* param = new cHIDOverI2CParam;
    auto* stat = new cHIDOverI2CStat(instance);
    stat->rebuild();
    // The decoder needs the column count, the parameters and the statistics, and the filter below
    // needs the decoder, so this order of construction matters.
    auto* decoder = new cPAHIDOverI2C_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cHIDOverI2CFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[6];
    // The source table sets the number of bytes copied, so the array allocated above must stay at
    // least as long as that table.
    std::memcpy(instance->mainColumnOrder, kHIDOverI2CColumnOrder, sizeof kHIDOverI2CColumnOrder);
    return 1;
}

int hidOverI2CProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAHIDOverI2C_FWData* d = decoderOf(instance);
    cHIDOverI2CStat* stat = statOf(instance);
    cHIDOverI2CParam* param = paramOf(instance);
    // Null words are accepted with a byte count of 0, so an empty chunk can still start or end a
    // capture.
    if (!d || !stat || !param || bytes < 0 || (bytes > 0 && !words))
        return 0;
    // The statistics change only under their mutex; one lock per chunk keeps
    // the per-byte counting cheap.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginHIDCapture(bytes, param->blob().header.laMode != 0);
    // Runs for every chunk, and for phase 3 only after the capture has been set up.
    d->resetWordState();
    if (phase == 0) {
        // A transaction still open at the end gives no record.
        stat->clearCounters();
        d->runWordHook();
    }
    // A refused chunk still flushes the counts, and its result of 0 looks the same as a capture
    // with no lost data.
    if (!d->setInput(words, bytes)) {
        stat->flushCounts();
        return 0;
    }
    d->forEachProtocolWord([d] { d->handleWord(); });
    stat->flushCounts();
    return d->dataLostCount();
}

int hidOverI2CBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cHIDOverI2CParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kHIDOverI2CDeviceConfigSize;
}

bool hidOverI2CSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cHIDOverI2CParam* param = paramOf(instance);
    if (!param)
        return false;
    // The layout follows the settings actually taken, so a refused blob
    // leaves both as they were.
    const bool taken = param->setParam(blob);
    if (taken && blob && instance->mainColumns) {
        delete instance->mainColumns;
        // The address mode is read back from the parameter object after it took the blob. Pointers
        // to the previous column object are dead from here on.
        instance->mainColumns = new PAReportColumns(hidOverI2CColumnTable(param->blob().addressMode));
    }
    return taken;
}

QString hidOverI2CRecordTypeName(PAProtocolInstance*, int type) {
    return i2cRecordTypeName(type);
}

void registerHIDOverI2COps() {
    paRegisterModuleOps(hidOverI2COpsRow());
}
