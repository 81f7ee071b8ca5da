/*
 * Connects the protocol operations table to the DALI classes through free functions that take the
 * instance first. daliCreateInstance builds the settings, statistics, decoder and filter objects
 * and stores them in the instance; the other entry points fetch them back through the cast helpers
 * and forward the call. Captured words enter at daliProcessData, which drives the decoder while it
 * holds the statistics mutex. When the needed object is absent the answer is neutral (0, null or
 * false), except that record matching then keeps the record.
 */
#include "pa/protocols/dali/DALIOpsRow.h"

#include "foundation/vQListRAM.h"
#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/dali/cDALIFilter.h"
#include "pa/protocols/dali/cDALIParam.h"
#include "pa/protocols/dali/cDALIStat.h"
#include "pa/protocols/dali/cPADALI_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
// The cast is unchecked, here and in the three helpers below, so they suit only instances filled
// by daliCreateInstance. A null instance or an unset pointer comes back as null, which the callers
// test.
cDALIParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cDALIParam*>(i->param) : nullptr;
}
cPADALI_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPADALI_FWData*>(i->decoder) : nullptr;
}
cDALIStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cDALIStat*>(i->stat) : nullptr;
}
cDALIFilter* filterOf(PAProtocolInstance* i) {
    return i ? static_cast<cDALIFilter*>(i->filter) : nullptr;
}
} // namespace

// The build order matters: the decoder takes the column count and the statistics object, and the
// filter takes the decoder, so each has to exist before its user. Returns 1, or 0 for a null
// instance.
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
    // The copy length comes from kDALIColumnOrder, so that table must not outgrow the seven ints
    // allocated above.
    std::memcpy(instance->mainColumnOrder, kDALIColumnOrder, sizeof kDALIColumnOrder);
    return 1;
}

void daliReleaseInstance(PAProtocolInstance*) {}

// Returns the decoder's data-lost count, or 0 when an object is missing or the decoder takes no
// input. Phase 0 runs the word hook and finishes the statistics before it reads the words that
// came with the call.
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
    // Only kProtocolWord is decoded and only kNoWord ends the loop; a word with another result is
    // passed over and reading goes on.
    for (;;) {
        const int r = d->nextWord();
        if (r == cPAFWData::kProtocolWord)
            d->processWord();
        else if (r == cPAFWData::kNoWord)
            break;
    }
    return d->dataLostCount();
}

int daliBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cDALIParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kDALIDeviceConfigSize;
}

int daliGetParamBlob(PAProtocolInstance* instance, void* out, int maxLen) {
    cDALIParam* param = paramOf(instance);
    return param ? param->copyBlob(out, maxLen) : 0;
}

bool daliSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cDALIParam* param = paramOf(instance);
    return param && param->setParam(blob);
}

// Hands out the live blob, not a copy, so a write through the pointer changes the instance's
// settings directly.
void* daliGetParamData(PAProtocolInstance* instance) {
    cDALIParam* param = paramOf(instance);
    return param ? &param->blob() : nullptr;
}

bool daliGetPortSelection(PAProtocolInstance* instance, char* out, int len) {
    cDALIParam* param = paramOf(instance);
    return param && param->getPortSelection(out, len);
}

QList<PTC_STAT>* daliGetStatList(PAProtocolInstance* instance, int) {
    cDALIStat* stat = statOf(instance);
    return stat ? stat->snapshot(instance) : nullptr;
}

void daliAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                       PARecordList* secondaryList) {
    if (cPADALI_FWData* d = decoderOf(instance))
        d->attachOutputs(mainList, store, extra, secondaryList);
}

int daliGetFilterBlob(PAProtocolInstance* instance, void* out, int maxLen, int) {
    cDALIFilter* f = filterOf(instance);
    return f ? f->getBlob(out, maxLen) : 0;
}

bool daliSetFilterBlob(PAProtocolInstance* instance, const void* blob, int which) {
    cDALIFilter* f = filterOf(instance);
    return f && f->setFilter(blob, which);
}

bool daliPrepareFilter(PAProtocolInstance*, int) {
    return true;
}

bool daliMatchRecord(PAProtocolInstance* instance, int recordIndex, int which) {
    cDALIFilter* f = filterOf(instance);
    return !f || f->match(recordIndex, which);
}

int daliGetLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra) {
    cDALIParam* param = paramOf(instance);
    return param ? param->getLADecodeSettings(instance, out, len, nameOut, extra) : 0;
}

cPAFWData* daliGetFWData(PAProtocolInstance* instance) {
    return decoderOf(instance);
}

// Rebuilds the statistics alone; settings, filter and decoder stay as they are.
void daliResetInstance(PAProtocolInstance* instance) {
    if (cDALIStat* s = statOf(instance))
        s->rebuild();
}

void registerDALIOps() {
    PAProtocolOps row = daliOpsRow();
    // The fresh row has its three widget slots unset, so pointers from a row registered earlier
    // are carried over first. Without this, registering the operations after the widgets would
    // pass on a row that lacks them.
    if (const PAProtocolOps* old = paBuiltinProtocolRow(row.ProtocolCode)) {
        row.CreateSettingDlg = old->CreateSettingDlg;
        row.CreateFilterWidget = old->CreateFilterWidget;
        row.CreateRuntimeWidget = old->CreateRuntimeWidget;
    }
    paRegisterProtocolOps(row);
}
