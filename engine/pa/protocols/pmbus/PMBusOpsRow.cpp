#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/pmbus/PMBusDetail.h"
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "engine/pa/protocols/pmbus/cPMBusStat.h"

#include <QModelIndex>
#include <QMutexLocker>
#include <cstring>

namespace {
cPMBusParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cPMBusParam*>(i->param) : nullptr;
}
cPAPMBus_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAPMBus_FWData*>(i->decoder) : nullptr;
}
cPMBusStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cPMBusStat*>(i->stat) : nullptr;
}

// A copy of the record at index, taken under the list's lock when the list
// is the one the decoder fills.
bool recordAt(cPAPMBus_FWData* decoder, PARecordList* list, int index, PAReportRecord* out) {
    if (!list || index < 0)
        return false;
    QMutexLocker lock(decoder && decoder->recordList() == list ? decoder->recordLock() : nullptr);
    if (quint64(index) >= list->size())
        return false;
    *out = *list->at(quint64(index));
    return true;
}
} // namespace

int pmbusCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(pmbusColumnTable(0));
    auto* param = new cPMBusParam;
    auto* stat = new cPMBusStat(instance);
    stat->rebuild();
    auto* decoder = new cPAPMBus_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cPMBusFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[8];
    std::memcpy(instance->mainColumnOrder, kPMBusColumnOrder, sizeof kPMBusColumnOrder);
    return 1;
}

int pmbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAPMBus_FWData* d = decoderOf(instance);
    cPMBusParam* param = paramOf(instance);
    cPMBusStat* stat = statOf(instance);
    if (!d || !param || !stat || bytes < 0 || (bytes > 0 && !words) || phase > 3)
        return 0;
    // The statistics change only under their mutex; one lock per chunk keeps
    // the per-byte counting cheap.
    QMutexLocker lock(stat->mutex());
    if (phase == 3 || (bytes > 0 && !d->started())) {
        d->startCapture(bytes, param->blob().header.laMode != 0);
        // The window reads the layout: it is replaced only when the
        // addressing mode changed behind SetParamBlob's back.
        if (instance->mainColumns &&
            *instance->mainColumns != PAReportColumns(pmbusColumnTable(param->blob().addressMode)))
            pmbusSelectColumns(instance, param->blob().addressMode);
    }
    d->resetWordState();
    if (d->setInput(words, bytes))
        d->decodeWords();
    // The window reads and may change the tree once the lock is let go.
    stat->endChunk();
    // The last call keeps answering the capture's count, not 0.
    const int lost = d->dataLostCount();
    if (phase == 0)
        d->flushFrame();
    return lost;
}

int pmbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cPMBusParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kPMBusDeviceSetupSize;
}

void pmbusSelectColumns(PAProtocolInstance* instance, int mode) {
    if (!instance || !instance->mainColumns)
        return;
    auto* columns = new PAReportColumns(pmbusColumnTable(mode));
    delete instance->mainColumns;
    instance->mainColumns = columns;
}

bool pmbusSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cPMBusParam* param = paramOf(instance);
    if (!param || !param->setParam(blob))
        return false;
    pmbusSelectColumns(instance, param->blob().addressMode);
    return true;
}

QString pmbusRecordTypeName(PAProtocolInstance*, int type) {
    return type >= 0 && type <= 3 ? i2cRecordTypeName(type) : QString();
}

bool pmbusRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray&,
                       const QModelIndex* index, QString* out) {
    if (!out || !index)
        return false;
    cPAPMBus_FWData* d = decoderOf(instance);
    PAReportRecord record, previous;
    if (!recordAt(d, list, index->row(), &record))
        return false;
    const bool hasPrevious = recordAt(d, list, index->row() - 1, &previous);
    pmbusCommandDetail(record, hasPrevious ? &previous : nullptr, index->column() - 1, quint32(id), out);
    return true;
}

void registerPMBusOps() {
    paRegisterModuleOps(pmbusOpsRow());
}
