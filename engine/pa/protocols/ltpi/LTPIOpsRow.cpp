/*
 * Connects LTPI to the protocol operations table: it creates an instance's objects, feeds captured
 * words to the decoder and forwards text requests to the LTPI formatters. ltpiCreateInstance must
 * have run before the other entries find a decoder and parameters; ltpiProcessData and
 * ltpiBuildDeviceConfig return 0 without them. One decoder serves both reports, while columns,
 * filter and statistics exist once for each. registerLTPIOps puts the finished row into the table.
 */
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/LTPIRecordDetail.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace {
using Parts = PAOpsParts<cLTPIParam, cPALTPI_FWData, cLTPIStat>;

QString ltpiDescribeRawDataOp(PAProtocolInstance*, const QByteArray* raw) {
    return ltpiDescribeRawData(raw);
}

bool ltpiGetRecordDetailOp(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                           const QModelIndex* index, QString* out) {
    return ltpiGetRecordDetail(instance, list, quint32(id), &data, index, out);
}
} // namespace

// Order matters: the decoder needs the main column count, and both filters need the decoder. The
// objects are handed to the instance as raw pointers and are not freed here.
int ltpiCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(ltpiMainColumnTable());
    setReportColumns(instance->mainColumns, 0);
    auto* decoder = new cPALTPI_FWData(instance, instance->mainColumns->count());
    instance->decoder = decoder;
    auto* param = new cLTPIParam;
    instance->param = param;
    instance->stat = new cLTPIStat(instance);
    instance->filter = new cLTPIFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = paNewColumnOrder(kLTPIMainColumnOrder);
    instance->secondaryColumnOrder = paNewColumnOrder(kLTPISecondaryColumnOrder);
    instance->secondaryColumns = new PAReportColumns(ltpiSecondaryColumnTable());
    setReportColumns(instance->secondaryColumns, 1);
    instance->stat2 = new cLTPIStat(instance);
    auto* second = new cLTPIFilter(instance, decoder);
    // Reset like the first; its blob names report 0 until its next reset.
    second->setReport(1);
    instance->filter2 = second;
    return 2;
}

// Phase 3 starts a capture and phase 0 ends it; other values only decode. Word state and settings
// are renewed on each call, after ltpiBeginCapture.
int ltpiProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPALTPI_FWData* d = Parts::decoder(instance);
    cLTPIParam* param = Parts::param(instance);
    if (!d || !param || !instance->stat)
        return 0;
    if (phase == 3)
        ltpiBeginCapture(d, bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    d->takeSettings();
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(instance->stat->mutex());
    // Taken after the first mutex; code that needs both must keep this order to avoid a deadlock.
    // A null mutex is allowed and makes the locker do nothing.
    QMutexLocker lock2(instance->stat2 ? instance->stat2->mutex() : nullptr);
    // A final call's own words are decoded before the window is emptied, so
    // that none of them stays behind in it.
    const bool any = d->setInput(words, bytes);
    if (any)
        d->decodeWords();
    // Runs even when the final call brings no words, and with both statistics mutexes still held.
    if (phase == 0) {
        d->finishCapture();
        // The final call runs on the capture thread: the view takes the
        // position on its own thread.
        if (param->blob().header.laMode != 0 && d->waveformView())
            QMetaObject::invokeMethod(d->waveformView(), "onTrigCursorPosChanged", Qt::QueuedConnection,
                                      Q_ARG(qulonglong, qulonglong(d->triggerPosition())), Q_ARG(bool, true));
    }
    // Losses are reported only for calls that supplied input.
    return any ? d->dataLostCount() : 0;
}

int ltpiBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cLTPIParam* param = Parts::param(instance);
    return param && out ? param->buildDeviceConfig(out) : 0;
}

// A missing decoder is passed on as null, which ltpiFormatDetail accepts.
bool ltpiGetRecordDetail(PAProtocolInstance* instance, PARecordList* records, quint32 key,
                         const QByteArray* payload, const QModelIndex* index, QString* text) {
    return ltpiFormatDetail(Parts::decoder(instance), records, key, payload, index, text);
}

QString ltpiGetRecordTypeName(PAProtocolInstance*, int code) {
    return ltpiCodeText(code);
}

PAProtocolOps ltpiOpsRow() {
    // The shared two-report row is the base, and the module's create, process and config functions
    // are applied to it. The three text entries are set last, on the resulting row.
    PAProtocolOps r = paModuleOpsRow(paSharedPairOpsRow(0x0110060E), ltpiCreateInstance, ltpiProcessData,
                                     ltpiBuildDeviceConfig);
    r.GetRecordTypeName = ltpiGetRecordTypeName;
    r.DescribeRawData = ltpiDescribeRawDataOp;
    r.GetRecordDetail = ltpiGetRecordDetailOp;
    return r;
}

void registerLTPIOps() {
    paRegisterModuleOps(ltpiOpsRow());
}
