/*
 * Connects the LIN decoder, settings, statistics and filter to the protocol operations table.
 * linCreateInstance builds these objects and stores them in the instance; the other functions
 * fetch what they need through small accessors and forward the call. A missing object gives 0,
 * false or null, except that linMatchRecord then lets the record pass. Captured chunks run through
 * linProcessData, which drives decoder and statistics together.
 */
#include "pa/protocols/lin/LINOpsRow.h"

#include "foundation/vQListRAM.h"
#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/lin/cLINFilter.h"
#include "pa/protocols/lin/cLINParam.h"
#include "pa/protocols/lin/cLINStat.h"
#include "pa/protocols/lin/cPALIN_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
// The cast is not checked at run time, so the slot must hold what linCreateInstance put there.
cLINParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cLINParam*>(i->param) : nullptr;
}
cPALIN_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPALIN_FWData*>(i->decoder) : nullptr;
}
cLINStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cLINStat*>(i->stat) : nullptr;
}
cLINFilter* filterOf(PAProtocolInstance* i) {
    return i ? static_cast<cLINFilter*>(i->filter) : nullptr;
}
} // namespace

int linCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    // The order matters: the decoder takes the column count, the settings and the statistics, and
    // the filter takes the decoder, so each is made after what it uses.
    instance->mainColumns = new PAReportColumns(linColumnTable());
    auto* param = new cLINParam;
    auto* stat = new cLINStat(instance);
    auto* decoder = new cPALIN_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cLINFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    // The array must have room for the whole of kLINColumnOrder, since the copy length is taken
    // from that constant.
    instance->mainColumnOrder = new int[7];
    std::memcpy(instance->mainColumnOrder, kLINColumnOrder, sizeof kLINColumnOrder);
    return 1;
}

void linReleaseInstance(PAProtocolInstance*) {}

int linProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPALIN_FWData* d = decoderOf(instance);
    cLINParam* param = paramOf(instance);
    cLINStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    // Phase 3 re-arms the decoder and phase 0 closes the capture, both before this chunk's words
    // are read.
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        d->finalFlush();
        stat->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    // Results other than a protocol word or kNoWord need no action here, and the loop goes on to
    // the next word.
    for (;;) {
        const int r = d->nextWord();
        if (r == cPAFWData::kProtocolWord)
            d->processWord();
        else if (r == cPAFWData::kNoWord)
            break;
    }
    return d->dataLostCount();
}

int linBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cLINParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kLINDeviceConfigSize;
}

int linGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen) {
    cLINParam* param = paramOf(instance);
    return param ? param->copyBlob(out, maxLen) : 0;
}

bool linSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cLINParam* param = paramOf(instance);
    return param && param->setParam(blob);
}

// Hands out the address of the live settings, not a copy, so a write through it bypasses setParam.
void* linGetParamData(PAProtocolInstance* instance) {
    cLINParam* param = paramOf(instance);
    return param ? &param->blob() : nullptr;
}

bool linGetPortSelection(PAProtocolInstance* instance, char* out, int len) {
    cLINParam* param = paramOf(instance);
    return param && param->getPortSelection(out, len);
}

QList<PTC_STAT>* linGetStatList(PAProtocolInstance* instance, int) {
    cLINStat* stat = statOf(instance);
    return stat ? stat->snapshot(instance) : nullptr;
}

void linAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList) {
    if (cPALIN_FWData* d = decoderOf(instance))
        d->attachOutputs(mainList, store, extra, secondaryList);
}

int linGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int) {
    cLINFilter* f = filterOf(instance);
    return f ? f->getBlob(out, maxLen) : 0;
}

bool linSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cLINFilter* f = filterOf(instance);
    return f && f->setFilter(blob, which);
}

bool linPrepareFilter(PAProtocolInstance*, int) {
    return true;
}

bool linMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cLINFilter* f = filterOf(instance);
    return !f || f->match(recordIndex, which);
}

int linGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                           void* extra) {
    cLINParam* param = paramOf(instance);
    return param ? param->getLADecodeSettings(instance, out, len, nameOut, extra) : 0;
}

cPAFWData* linGetFWData(PAProtocolInstance* instance) {
    return decoderOf(instance);
}

// Drops pending decoder data and rebuilds the statistics; settings, filter and column layout stay
// as they are.
void linResetInstance(PAProtocolInstance* instance) {
    if (cPALIN_FWData* d = decoderOf(instance))
        d->clearPending();
    if (cLINStat* s = statOf(instance))
        s->rebuild();
}

void registerLINOps() {
    PAProtocolOps row = linOpsRow();
    // linOpsRow does not set the widget slots. Copying them from the row already in the table
    // keeps widgets registered earlier from being lost; without such a row there is nothing to
    // carry over.
    if (const PAProtocolOps* old = paBuiltinProtocolRow(row.ProtocolCode)) {
        row.CreateSettingDlg = old->CreateSettingDlg;
        row.CreateFilterWidget = old->CreateFilterWidget;
        row.CreateRuntimeWidget = old->CreateRuntimeWidget;
    }
    paRegisterProtocolOps(row);
}
