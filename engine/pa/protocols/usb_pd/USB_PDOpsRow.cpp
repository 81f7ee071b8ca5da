#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include <QMutexLocker>
#include <cstring>

namespace {
cUSB_PDParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cUSB_PDParam*>(i->param) : nullptr;
}
cPAUSB_PD_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAUSB_PD_FWData*>(i->decoder) : nullptr;
}
cUSB_PDStat* statOf(PAProtocolInstance* i) {
    return i ? static_cast<cUSB_PDStat*>(i->stat) : nullptr;
}
} // namespace

int usbPdCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(usbPdColumnTable(true));
    auto* param = new cUSB_PDParam;
    auto* stat = new cUSB_PDStat(instance);
    instance->decoder = new cPAUSB_PD_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cUSB_PDFilter(instance, instance->decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[8];
    std::memcpy(instance->mainColumnOrder, kUSBPDColumnOrder, sizeof kUSBPDColumnOrder);
    return 1;
}

int usbPdProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAUSB_PD_FWData* d = decoderOf(instance);
    cUSB_PDParam* param = paramOf(instance);
    cUSB_PDStat* stat = statOf(instance);
    if (!d || !param || !stat)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->startCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->finishCapture();
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->handleWord(); });
    return d->dataLostCount();
}

int usbPdBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cUSB_PDParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kUSBPDDeviceConfigSize;
}

void usbPdSelectColumns(PAProtocolInstance* instance, int layoutVersion) {
    if (!instance || !instance->mainColumns)
        return;
    auto* columns = new PAReportColumns(usbPdColumnTable(layoutVersion >= kUSBPDLayoutVersion));
    delete instance->mainColumns;
    instance->mainColumns = columns;
    if (instance->decoder)
        instance->decoder->setColumnCount(columns->count());
}

bool usbPdSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cUSB_PDParam* param = paramOf(instance);
    if (!param || !param->setParam(blob))
        return false;
    // The layout follows the blob once it is taken: a refused blob leaves it.
    if (blob)
        usbPdSelectColumns(instance, param->blob().header.layoutSelector);
    return true;
}

QString usbPdRecordTypeName(PAProtocolInstance*, int code) {
    return usbPdCodeName(code & 0xFF);
}

void registerUSBPDOps() {
    paRegisterModuleOps(usbPdOpsRow());
}
