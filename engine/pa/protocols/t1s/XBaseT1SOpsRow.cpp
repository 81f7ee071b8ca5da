#include "engine/pa/protocols/t1s/XBaseT1SOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"
#include "engine/pa/protocols/t1s/T1SRecordDetail.h"
#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cXBaseT1SParam, cPAXBaseT1S_FWData, cXBaseT1SStat>;

const PAColumnInfo kColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, false},
    {2, 1, "Destination Address", 150, false},
    {2, 1, "Source Address", 150, false},
    {2, 1, "EtherType/Length", 80, false},
    {2, 1, "IP Destination", 120, false},
    {2, 1, "IP Source", 120, false},
    {2, 1, "Protocol", 50, false},
    {2, 1, "Length", 50, false},
    {3, 4, "Data", 250, true},
    {2, 1, "FCS", 80, false},
    {2, 1, "ESD Code", 80, false},
    {2, 1, "Information", 200, false},
    {},
};

// Bit 1: the window offers PCAP/PCAPNG export; bit 0 clear: the filter
// panel keeps its size.
int t1sCapabilities(PAProtocolInstance*) {
    return 2;
}
} // namespace

const int kXBaseT1SColumnOrder[12] = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

const PAColumnInfo* t1sColumnTable() {
    return kColumns;
}

void t1sSelectLayout(PAProtocolInstance*) {
    // The layout always comes from the one static table, so the one in place
    // already is the fresh one. It is kept rather than replaced: this runs on
    // the capture thread too, while the window may be reading the layout.
}

int t1sCreateInstance(PAProtocolInstance* instance, int code) {
    // The statistics tree is first built by the reset.
    return Parts::create<cXBaseT1SFilter>(instance, code, kColumns, kXBaseT1SColumnOrder);
}

int t1sProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    const auto begin = [bytes](cPAXBaseT1S_FWData* d, cXBaseT1SParam* p) {
        const XBaseT1SSettingsBlob& s = p->blob();
        d->startCapture(bytes, s.header.laMode != 0, s.t1sTriggerFlags != 0);
    };
    // A frame still open at the end is not written.
    const auto finish = [](cPAXBaseT1S_FWData* d, cXBaseT1SStat* s) {
        d->runWordHook();
        s->clearCounters();
    };
    return Parts::processChunk(instance, words, bytes, phase, begin, finish,
                               [](cPAXBaseT1S_FWData* d) { d->decodeWords(); });
}

bool t1sGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int, const QByteArray&,
                        const QModelIndex* index, QString* out) {
    cPAXBaseT1S_FWData* d = Parts::decoder(instance);
    PAReportRecord r;
    if (!d || !index || !paCopyRecord(d, list, index->row(), &r))
        return false;
    return t1sFormatDetail(d->etherTypeNames(), r, index->column() - 1, out);
}

int t1sBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cXBaseT1SParam* p = Parts::param(instance);
    if (!p || !out)
        return 0;
    // The caller's marker is the first int of the buffer it hands in; none
    // (the capture worker's null) counts as the worker's own.
    const int marker = *out ? *static_cast<const int*>(*out) : kXBaseT1SWorkerMarker;
    quint8* block = nullptr;
    const int size = p->buildDeviceConfig(marker, &block);
    *out = block;
    t1sSelectLayout(instance);
    return size;
}

bool t1sSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    if (blob)
        t1sSelectLayout(instance);
    return protocolSetParamBlob(instance, blob);
}

QString t1sGetRecordTypeName(PAProtocolInstance*, int) {
    return QStringLiteral("n");
}

PAProtocolOps t1sOpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kXBaseT1SProtocolCode), t1sCreateInstance, t1sProcessData,
                                     t1sBuildDeviceConfig);
    r.SetParamBlob = t1sSetParamBlob;
    r.GetRecordTypeName = t1sGetRecordTypeName;
    r.GetRecordDetail = t1sGetRecordDetail;
    r.GetCapabilities = t1sCapabilities;
    return r;
}

void registerXBaseT1SOps() {
    paRegisterModuleOps(t1sOpsRow());
}
