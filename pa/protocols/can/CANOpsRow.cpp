/*
 * Connects the CAN parameters, decoder, statistics and filter to the generic protocol instance
 * through free functions. canCreateInstance hangs the concrete objects on the instance's base
 * pointers, and the other functions get them back through small cast helpers. Captured words enter
 * through canProcessData, which drives the decoder while holding the statistics' mutex.
 * registerCANOps puts the finished row into the protocol table.
 */
#include "pa/protocols/can/CANOpsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/protocols/can/cCANFilter.h"
#include "pa/protocols/can/cCANParam.h"
#include "pa/protocols/can/cCANStat.h"
#include "pa/protocols/can/cPACAN_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
// The casts in these helpers are not checked at run time, so the instance must have been filled by
// canCreateInstance. A null instance or member gives null, which the callers test for.
cCANParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cCANParam*>(i->param) : nullptr;
}
cPACAN_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPACAN_FWData*>(i->decoder) : nullptr;
}
cCANStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cCANStat*>(i->stat) : nullptr;
}
cCANFilter* filterOf(PAProtocolInstance* i) {
    return i ? static_cast<cCANFilter*>(i->filter) : nullptr;
}
} // namespace

int canCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    // The order matters: the decoder takes the column count, the parameters and the statistics,
    // and the filter takes the decoder.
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

void canReleaseInstance(PAProtocolInstance*) {}

// Decodes one chunk, whose length is given in bytes and not in words, and returns the decoder's
// count of lost data. It returns 0 as well when an object is absent or the input is refused.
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
    // Phase 3 sets up the capture before the word state is reset, and phase 0 runs the hook after
    // that reset.
    if (phase == 3)
        d->initCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->runWordHook();
    if (!d->setInput(words, bytes))
        return 0;
    // A result that is neither a protocol word nor the end of input just moves on to the next
    // word.
    for (;;) {
        const int r = d->nextWord();
        if (r == cPAFWData::kProtocolWord)
            d->handleWord();
        else if (r == cPAFWData::kNoWord)
            break;
    }
    // Runs after the last word of the chunk and still under the lock, before the lost count is
    // read.
    d->flushDataBytes();
    return d->dataLostCount();
}

// Returns the size of the configuration, or 0 with out left untouched.
int canBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cCANParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kCANDeviceConfigSize;
}

int canGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen) {
    cCANParam* param = paramOf(instance);
    return param ? param->copyBlob(out, maxLen) : 0;
}

bool canSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cCANParam* param = paramOf(instance);
    return param && param->setParam(blob);
}

// Gives the address of the live block and not a copy, so writing through it changes the instance's
// parameters.
void* canGetParamData(PAProtocolInstance* instance) {
    cCANParam* param = paramOf(instance);
    return param ? &param->blob() : nullptr;
}

bool canGetPortSelection(PAProtocolInstance* instance, char* out, int len) {
    cCANParam* param = paramOf(instance);
    return param && param->getPortSelection(out, len);
}

QList<PTC_STAT>* canGetStatList(PAProtocolInstance* instance, int) {
    cCANStat* stat = statOf(instance);
    return stat ? stat->snapshot(instance) : nullptr;
}

void canAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList) {
    if (cPACAN_FWData* d = decoderOf(instance))
        d->attachOutputs(mainList, store, extra, secondaryList);
}

int canGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int) {
    cCANFilter* f = filterOf(instance);
    return f ? f->getBlob(out, maxLen) : 0;
}

bool canSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cCANFilter* f = filterOf(instance);
    return f && f->setFilter(blob, which);
}

bool canPrepareFilter(PAProtocolInstance*, int) {
    return true;
}

// Without a filter every record passes.
bool canMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cCANFilter* f = filterOf(instance);
    return !f || f->match(recordIndex, which);
}

// The type is the index into the names: 2 gives "Remote", and a value outside 0 to 5 gives an
// empty string.
QString canRecordTypeName(PAProtocolInstance*, int type) {
    static const char* const kNames[6] = {"Data", "Data(Ext)", "Remote", "Remote(Ext)", "Overload", "Error"};
    return type >= 0 && type < 6 ? QString::fromLatin1(kNames[type]) : QString();
}

int canGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                           void* extra) {
    cCANParam* param = paramOf(instance);
    return param ? param->getLADecodeSettings(instance, out, len, nameOut, extra) : 0;
}

cPAFWData* canGetFWData(PAProtocolInstance* instance) {
    return decoderOf(instance);
}

// Drops what the decoder still holds pending before the statistics are rebuilt; either step is
// skipped when its object is absent.
void canResetInstance(PAProtocolInstance* instance) {
    if (cPACAN_FWData* d = decoderOf(instance))
        d->clearPending();
    if (cCANStat* s = statOf(instance))
        s->rebuild();
}

void registerCANOps() {
    PAProtocolOps row = canOpsRow();
    // Registers a row that keeps the three widget factories of the built-in row with the same
    // protocol code. Without these assignments the row would carry the factories from canOpsRow()
    // instead, as it does when no built-in row is found.
    if (const PAProtocolOps* old = paBuiltinProtocolRow(row.ProtocolCode)) {
        row.CreateSettingDlg = old->CreateSettingDlg;
        row.CreateFilterWidget = old->CreateFilterWidget;
        row.CreateRuntimeWidget = old->CreateRuntimeWidget;
    }
    paRegisterProtocolOps(row);
}
