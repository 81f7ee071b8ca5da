#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <cstring>

namespace {
cLTPIParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cLTPIParam*>(i->param) : nullptr;
}
cPALTPI_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPALTPI_FWData*>(i->decoder) : nullptr;
}
int* newOrder(const int (&order)[7]) {
    int* copy = new int[7];
    std::memcpy(copy, order, sizeof order);
    return copy;
}
} // namespace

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
    instance->mainColumnOrder = newOrder(kLTPIMainColumnOrder);
    instance->secondaryColumnOrder = newOrder(kLTPISecondaryColumnOrder);
    instance->secondaryColumns = new PAReportColumns(ltpiSecondaryColumnTable());
    setReportColumns(instance->secondaryColumns, 1);
    instance->stat2 = new cLTPIStat(instance);
    auto* second = new cLTPIFilter(instance, decoder);
    // Reset like the first; its blob names report 0 until its next reset.
    second->setReport(1);
    instance->filter2 = second;
    return 2;
}

int ltpiProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPALTPI_FWData* d = decoderOf(instance);
    cLTPIParam* param = paramOf(instance);
    if (!d || !param || !instance->stat)
        return 0;
    if (phase == 3)
        ltpiBeginCapture(d, bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    d->takeSettings();
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(instance->stat->mutex());
    // A final call's own words are decoded before the window is emptied, so
    // that none of them stays behind in it.
    const bool any = d->setInput(words, bytes);
    if (any)
        d->decodeWords();
    if (phase == 0) {
        d->finishCapture();
        // The final call runs on the capture thread: the view takes the
        // position on its own thread.
        if (param->blob().header.laMode != 0 && d->waveformView())
            QMetaObject::invokeMethod(d->waveformView(), "onTrigCursorPosChanged", Qt::QueuedConnection,
                                      Q_ARG(qulonglong, qulonglong(d->triggerPosition())), Q_ARG(bool, true));
    }
    return any ? d->dataLostCount() : 0;
}

int ltpiBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cLTPIParam* param = paramOf(instance);
    return param && out ? param->buildDeviceConfig(out) : 0;
}

QString ltpiGetRecordTypeName(PAProtocolInstance*, int code) {
    return ltpiCodeText(code);
}

QString ltpiDescribeRawDataOp(PAProtocolInstance*, const QByteArray* raw) {
    return ltpiDescribeRawData(raw);
}

void registerLTPIOps() {
    paRegisterModuleOps(ltpiOpsRow());
}
