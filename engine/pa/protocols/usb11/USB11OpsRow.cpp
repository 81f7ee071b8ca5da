#include "engine/pa/protocols/usb11/USB11OpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

namespace {
using Parts = PAOpsParts<cUSB11Param, cPAUSB11_FWData, cUSB11Stat>;

int usb11BuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kUSB11DeviceConfigSize>(instance, out);
}

QString usb11RecordTypeName(PAProtocolInstance*, int type) {
    return usb11RecordTypeText(type);
}
} // namespace

int usb11CreateInstance(PAProtocolInstance* instance, int code) {
    return Parts::create<cUSB11Filter>(instance, code, usb11ColumnTable(), kUSB11ColumnOrder);
}

int usb11ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAUSB11_FWData* d, cUSB11Param* p) { d->beginCapture(bytes, p->blob().header.laMode != 0); },
        [](cPAUSB11_FWData* d, cUSB11Stat* s) {
            // A packet still being assembled is not written.
            d->runWordHook();
            s->finishCapture();
        },
        [](cPAUSB11_FWData* d) { d->forEachProtocolWord([d] { d->processWord(); }); });
}

PAProtocolOps usb11OpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(111), usb11CreateInstance, usb11ProcessData, usb11BuildDeviceConfig);
    r.GetRecordTypeName = usb11RecordTypeName;
    return r;
}

void registerUSB11Ops() {
    paRegisterModuleOps(usb11OpsRow());
}
