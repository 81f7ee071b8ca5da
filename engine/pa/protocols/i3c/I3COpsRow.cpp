#include "engine/pa/protocols/i3c/I3COpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/I3CNames.h"
#include "engine/pa/protocols/i3c/I3CRecordDetail.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "engine/pa/protocols/i3c/cI3CStat.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <QModelIndex>
#include <cstring>

namespace {
// The type number of a Type cell or a command code of a Common Command
// Codes cell (bit 17 set).
constexpr int kCommandBit = 0x20000;

cI3CParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cI3CParam*>(i->param) : nullptr;
}
cPAI3C_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAI3C_FWData*>(i->decoder) : nullptr;
}

int* newColumnOrder() {
    int* order = new int[8];
    std::memcpy(order, kI3CColumnOrder, sizeof kI3CColumnOrder);
    return order;
}
} // namespace

void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table) {
    if (!instance || !instance->mainColumns || !table)
        return;
    delete instance->mainColumns;
    instance->mainColumns = new PAReportColumns(table);
    delete[] instance->mainColumnOrder;
    instance->mainColumnOrder = newColumnOrder();
}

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
    instance->mainColumnOrder = newColumnOrder();
    return 1;
}

int i3cProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAI3C_FWData* d = decoderOf(instance);
    if (!d || !paramOf(instance))
        return 0;
    if (phase == 3)
        d->beginI3CCapture(bytes);
    d->resetWordState();
    if (phase == 0) {
        d->runWordHook();
        d->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int i3cBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cI3CParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kI3CDeviceConfigSize;
}

bool i3cSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cI3CParam* param = paramOf(instance);
    if (!param)
        return false;
    // The layout follows the settings actually taken: a refused blob leaves
    // both as they were. The marker is read from the taken blob, which an
    // older, shorter blob may not reach on its own.
    const bool taken = param->setParam(blob);
    if (taken && blob && instance->mainColumns) {
        const PAColumnInfo* wanted = i3cColumnsForMarker(param->blob().header.layoutSelector);
        if (wanted != i3cColumnsInUse()) {
            setI3CColumnsInUse(wanted);
            i3cReplaceColumns(instance, wanted);
        } else if (*instance->mainColumns != PAReportColumns(wanted)) {
            i3cReplaceColumns(instance, wanted);
        }
    }
    return taken;
}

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
    return i3cBuildRecordDetail(decoderOf(instance), list, index->row(), index->column(), out);
}

void i3cResetWordState(cPAFWData* decoder) {
    if (decoder)
        decoder->resetWordState();
}

void i3cRunWordHook(cPAFWData* decoder) {
    if (decoder)
        decoder->runWordHook();
}

void registerI3COps() {
    paRegisterModuleOps(i3cOpsRow());
}
