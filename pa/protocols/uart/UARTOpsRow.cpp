/*
 * Implements the UART entries of the protocol operations table as free functions over a
 * PAProtocolInstance. uartCreateInstance fills the instance's slots with the UART parameter,
 * decoder, statistics and filter objects; the other functions fetch the object they need through a
 * typed helper and forward the call. The helpers return null for a null instance or an empty slot,
 * and the callers turn that into a neutral result. Captured words enter through uartProcessData,
 * which drives the decoder.
 */
#include "pa/protocols/uart/UARTOpsRow.h"

#include "foundation/vQListRAM.h"
#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/uart/cPAUART_FWData.h"
#include "pa/protocols/uart/cUARTFilter.h"
#include "pa/protocols/uart/cUARTParam.h"
#include "pa/protocols/uart/cUARTStat.h"

#include <cstring>

namespace {
// The four helpers downcast without a check. That holds only for instances filled by
// uartCreateInstance; one made for another protocol must not be passed in.
cUARTParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cUARTParam*>(i->param) : nullptr;
}
cPAUART_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAUART_FWData*>(i->decoder) : nullptr;
}
cUARTStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cUARTStat*>(i->stat) : nullptr;
}
cUARTFilter* filterOf(PAProtocolInstance* i) {
    return i ? static_cast<cUARTFilter*>(i->filter) : nullptr;
}
} // namespace

// Returns 1 on success and 0 for a null instance. The columns, param and stat come before the
// decoder because its constructor takes all three. The statistics object gets the instance while
// its decoder and param slots are not yet set here, whereas the filter gets it with them filled.
int uartCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(uartColumnTable());
    auto* param = new cUARTParam;
    auto* stat = new cUARTStat(instance);
    instance->decoder = new cPAUART_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cUARTFilter(instance);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[8];
    // The copy length is that of the source table, so kUARTColumnOrder may hold at most the 8 ints
    // allocated above.
    std::memcpy(instance->mainColumnOrder, kUARTColumnOrder, sizeof kUARTColumnOrder);
    return 1;
}

void uartReleaseInstance(PAProtocolInstance*) {}

// Decodes one block of words and returns the decoder's count of lost data. A 0 can also mean that
// the decoder or param is missing or that the input was refused.
int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAUART_FWData* d = decoderOf(instance);
    cUARTParam* param = paramOf(instance);
    if (!d || !param)
        return 0;
    // Phase 3 begins a capture and phase 0 finishes one, both before this call's words are read.
    // The word state is reset on every call, whatever the phase.
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->finishCapture();
    if (!d->setInput(words, bytes))
        return 0;
    // Runs until the decoder reports kNoWord. Results other than kProtocolWord are skipped without
    // ending the loop.
    for (;;) {
        const int r = d->nextWord();
        if (r == cPAFWData::kProtocolWord)
            d->handleWord();
        else if (r == cPAFWData::kNoWord)
            break;
    }
    return d->dataLostCount();
}

// Leaves *out untouched when it returns 0.
int uartBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cUARTParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kUARTDeviceConfigSize;
}

int uartGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen) {
    cUARTParam* param = paramOf(instance);
    return param ? param->copyBlob(out, maxLen) : 0;
}

bool uartSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cUARTParam* param = paramOf(instance);
    return param && param->setParam(blob);
}

// Gives access to the live blob, not a copy, so writes through the pointer change the settings at
// once.
void* uartGetParamData(PAProtocolInstance* instance) {
    cUARTParam* param = paramOf(instance);
    return param ? &param->blob() : nullptr;
}

bool uartGetPortSelection(PAProtocolInstance* instance, char* out, int len) {
    // Cleared first, so the caller gets an empty string even when there is no param to ask.
    if (out && len > 0)
        std::memset(out, 0, size_t(len));
    cUARTParam* param = paramOf(instance);
    return param && param->getPortSelection(out, len);
}

QList<PTC_STAT>* uartGetStatList(PAProtocolInstance* instance, int) {
    cUARTStat* stat = statOf(instance);
    return stat ? stat->snapshot(instance) : nullptr;
}

void uartAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList) {
    if (cPAUART_FWData* d = decoderOf(instance))
        d->attachOutputs(mainList, store, extra, secondaryList);
}

int uartGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int) {
    cUARTFilter* f = filterOf(instance);
    return f ? f->getBlob(out, maxLen) : 0;
}

bool uartSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cUARTFilter* f = filterOf(instance);
    return f && f->setFilter(blob, which);
}

// A missing filter counts as ready here and as a match in uartMatchRecord, so records stay visible
// without one. The blob functions above report failure instead.
bool uartPrepareFilter(PAProtocolInstance* instance, int which) {
    cUARTFilter* f = filterOf(instance);
    return !f || f->prepare(which);
}

bool uartMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cUARTFilter* f = filterOf(instance);
    return !f || f->match(recordIndex, which);
}

QString uartRecordTypeName(PAProtocolInstance*, int type) {
    return uartRecordTypeText(type);
}

int uartGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra) {
    cUARTParam* param = paramOf(instance);
    return param ? param->getLADecodeSettings(instance, out, len, nameOut, extra) : 0;
}

cPAFWData* uartGetFWData(PAProtocolInstance* instance) {
    return decoderOf(instance);
}

// Drops the decoder's pending state before the statistics are rebuilt; either step is skipped if
// its object is absent.
void uartResetInstance(PAProtocolInstance* instance) {
    if (cPAFWData* d = decoderOf(instance))
        d->clearPending();
    if (cUARTStat* s = statOf(instance))
        s->rebuild();
}

// uartOpsRow leaves the three widget slots null, so they are carried over from the row already in
// the table. Without that, registering a second time would lose the filter panel set by
// registerUARTWidgets.
void registerUARTOps() {
    PAProtocolOps row = uartOpsRow();
    if (const PAProtocolOps* old = paBuiltinProtocolRow(row.ProtocolCode)) {
        row.CreateSettingDlg = old->CreateSettingDlg;
        row.CreateFilterWidget = old->CreateFilterWidget;
        row.CreateRuntimeWidget = old->CreateRuntimeWidget;
    }
    paRegisterProtocolOps(row);
}
