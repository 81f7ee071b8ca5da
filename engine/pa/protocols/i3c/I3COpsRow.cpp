/*
 * Connects the I3C module to the protocol operations table. registerI3COps hands over a row whose
 * entries create an instance, feed it captured words, take its settings and answer requests for
 * names and detail text. i3cCreateInstance builds the objects that the other entries later fetch
 * from the instance through Parts, so it has to run first. The column table in use is shared
 * rather than kept per instance, and each instance holds its own copy of the layout and its column
 * order.
 */
#include "engine/pa/protocols/i3c/I3COpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/pa/protocols/i3c/I3CRecordDetail.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "engine/pa/protocols/i3c/cI3CStat.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <QModelIndex>

namespace {
// The type number of a Type cell or a command code of a Common Command
// Codes cell (bit 17 set).
constexpr int kCommandBit = 0x20000;

using Parts = PAOpsParts<cI3CParam, cPAI3C_FWData, cI3CStat>;

bool i3cSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cI3CParam* param = Parts::param(instance);
    if (!param)
        return false;
    // The layout follows the settings actually taken: a refused blob leaves
    // both as they were. The marker is read from the taken blob, which an
    // older, shorter blob may not reach on its own.
    const bool taken = param->setParam(blob);
    // With a null blob, or an instance that has no columns yet, the layout step is skipped and the
    // answer is still what setParam returned.
    if (taken && blob && instance->mainColumns) {
        const PAColumnInfo* wanted = i3cColumnsForMarker(param->blob().header.layoutSelector);
        // The shared table is switched first, then this instance is rebuilt from it.
        if (wanted != i3cColumnsInUse()) {
            setI3CColumnsInUse(wanted);
            i3cReplaceColumns(instance, wanted);
        } else if (*instance->mainColumns != PAReportColumns(wanted)) {
            // The shared table already matches, but this instance still holds different columns,
            // for instance when the switch was made through another instance.
            i3cReplaceColumns(instance, wanted);
        }
    }
    return taken;
}

// Example: 0x2009A gives the name of command 9A followed by "(9A)", while 0x0000A gives the type
// name "HDR-DDR". The upper-casing applies to the bracketed code alone, not to the name.
QString i3cGetRecordTypeName(PAProtocolInstance*, int type) {
    const int low = type & 0xFF;
    if (type & kCommandBit)
        return i3cCccName(low) + QStringLiteral("(%1)").arg(low, 2, 16, QLatin1Char('0')).toUpper();
    return i3cTypeName(low);
}

bool i3cGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int, const QByteArray&,
                        const QModelIndex* index, QString* out) {
    if (!out || !index)
        return false;
    return i3cBuildRecordDetail(Parts::decoder(instance), list, index->row(), index->column(), out);
}
} // namespace

void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table) {
    // When the replacement fails, the old column order stays too, so order and columns keep
    // matching.
    if (!table || !paReplaceMainColumns(instance, table))
        return;
    // The instance owns this array; it is released with delete[], so it must come from an array
    // new.
    delete[] instance->mainColumnOrder;
    instance->mainColumnOrder = paNewColumnOrder(kI3CColumnOrder);
}

// The order matters: the decoder takes the column count and the settings, the statistic is made
// next and handed back through setStat, and the filter needs the decoder. Returns 1 on success and
// 0 for a null instance.
int i3cCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(i3cColumnsInUse());
    auto* param = new cI3CParam;
    auto* decoder = new cPAI3C_FWData(instance, instance->mainColumns->count(), param);
    instance->param = param;
    instance->decoder = decoder;
    auto* stat = new cI3CStat(instance);
    instance->stat = stat;
    decoder->setStat(stat);
    instance->filter = new cI3CFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = paNewColumnOrder(kI3CColumnOrder);
    return 1;
}

int i3cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAI3C_FWData* d = Parts::decoder(instance);
    if (!d || !Parts::param(instance))
        return 0;
    // Phase 3 prepares a new capture before any word is read.
    if (phase == 3)
        d->beginI3CCapture(bytes);
    // Runs on every call, whatever the phase.
    d->resetWordState();
    // Phase 0 finishes the capture, and does so before the input of this same call is set and
    // walked.
    if (phase == 0) {
        d->runWordHook();
        d->finishCapture();
    }
    // Refused input returns 0, the same value as a walk that lost no data.
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int i3cBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kI3CDeviceConfigSize>(instance, out);
}

PAProtocolOps i3cOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(125), i3cCreateInstance, i3cProcessData, i3cBuildDeviceConfig);
    // These slots are assigned after paModuleOpsRow has filled the row, so the I3C versions
    // replace whatever it held there.
    r.SetParamBlob = i3cSetParamBlob;
    r.GetRecordTypeName = i3cGetRecordTypeName;
    r.GetRecordDetail = i3cGetRecordDetail;
    return r;
}

void registerI3COps() {
    paRegisterModuleOps(i3cOpsRow());
}
