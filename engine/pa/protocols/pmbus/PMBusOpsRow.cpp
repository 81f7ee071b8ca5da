#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/pmbus/PMBusDetail.h"
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "engine/pa/protocols/pmbus/cPMBusStat.h"

#include <QModelIndex>
#include <QMutexLocker>

namespace {
using Parts = PAOpsParts<cPMBusParam, cPAPMBus_FWData, cPMBusStat>;

int pmbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kPMBusDeviceSetupSize>(instance, out);
}

void pmbusSelectColumns(PAProtocolInstance* instance, int mode) {
    paReplaceMainColumns(instance, pmbusColumnTable(mode));
}

bool pmbusSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cPMBusParam* param = Parts::param(instance);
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
    cPAPMBus_FWData* d = Parts::decoder(instance);
    PAReportRecord record, previous;
    if (!paCopyRecord(d, list, index->row(), &record))
        return false;
    const bool hasPrevious = paCopyRecord(d, list, index->row() - 1, &previous);
    pmbusCommandDetail(record, hasPrevious ? &previous : nullptr, index->column() - 1, quint32(id), out);
    return true;
}
} // namespace

int pmbusCreateInstance(PAProtocolInstance* instance, int code) {
    return Parts::create<cPMBusFilter>(instance, code, pmbusColumnTable(0), kPMBusColumnOrder, true);
}

int pmbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAPMBus_FWData* d = Parts::decoder(instance);
    cPMBusParam* param = Parts::param(instance);
    cPMBusStat* stat = Parts::stat(instance);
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

PAProtocolOps pmbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(119), pmbusCreateInstance, pmbusProcessData, pmbusBuildDeviceConfig);
    r.SetParamBlob = pmbusSetParamBlob;
    r.GetRecordTypeName = pmbusRecordTypeName;
    r.GetRecordDetail = pmbusRecordDetail;
    return r;
}

void registerPMBusOps() {
    paRegisterModuleOps(pmbusOpsRow());
}
