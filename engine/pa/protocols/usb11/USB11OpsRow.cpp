#include "engine/pa/protocols/usb11/USB11OpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cUSB11Param* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cUSB11Param*>(i->param) : nullptr;
}
cPAUSB11_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAUSB11_FWData*>(i->decoder) : nullptr;
}
cUSB11Stat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cUSB11Stat*>(i->stat) : nullptr;
}
} // namespace

int usb11CreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(usb11ColumnTable());
    auto* param = new cUSB11Param;
    auto* stat = new cUSB11Stat(instance);
    auto* decoder = new cPAUSB11_FWData(instance, instance->mainColumns->count(), stat);
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cUSB11Filter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[6];
    std::memcpy(instance->mainColumnOrder, kUSB11ColumnOrder, sizeof kUSB11ColumnOrder);
    return 1;
}

int usb11ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAUSB11_FWData* d = decoderOf(instance);
    cUSB11Param* param = paramOf(instance);
    cUSB11Stat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0) {
        // A packet still being assembled is not written.
        d->runWordHook();
        stat->finishCapture();
    }
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->processWord(); });
    return d->dataLostCount();
}

int usb11BuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cUSB11Param* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kUSB11DeviceConfigSize;
}

QString usb11RecordTypeName(PAProtocolInstance*, int type) {
    return usb11RecordTypeText(type);
}

void registerUSB11Ops() {
    paRegisterModuleOps(usb11OpsRow());
}
