/*
 * Fills the protocol operations row through which the analyzer framework drives USB Power
 * Delivery. The shared template code does most of the work; the functions here add the choice of
 * column layout, the record detail, the type names and the start and end of a capture. Captured
 * words go one by one to the decoder's handleWord, between startCapture and finishCapture.
 */
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDRecordDetail.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDStat.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cUSB_PDParam, cPAUSB_PD_FWData, cUSB_PDStat>;

// The layout follows the blob once it is taken: a refused blob leaves it.
bool usbPdSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    // A layout selector of 32 or more gets the 13 columns, 31 or less the 12 without the extended
    // header.
    return Parts::setParamAndColumns(instance, blob, [](const USBPDSettingsBlob& s) {
        return usbPdColumnTable(s.header.layoutSelector >= kUSBPDLayoutVersion);
    });
}

bool usbPdGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray&,
                          const QModelIndex* index, QString* out) {
    // Without an index there is no cell to describe: out stays untouched and the call still
    // reports success.
    if (index)
        usbPdRecordDetail(Parts::decoder(instance), list, quint32(id), index->row(), index->column(), out);
    return true;
}

QString usbPdRecordTypeName(PAProtocolInstance*, int code) {
    // Only the low byte is the type code; higher bits are dropped before the lookup.
    return usbPdCodeName(code & 0xFF);
}
} // namespace

PA_MODULE_ROW_PARTS(usbPd, USBPD, cUSB_PDFilter, usbPdColumnTable(true), kUSBPDColumnOrder,
                    kUSBPDDeviceConfigSize, false)

int usbPdProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAUSB_PD_FWData* d, cUSB_PDParam* p) {
            d->startCapture(bytes, p->blob().header.laMode != 0);
        },
        [](cPAUSB_PD_FWData* d, cUSB_PDStat*) { d->finishCapture(); },
        Parts::eachWord<&cPAUSB_PD_FWData::handleWord>);
}

PAProtocolOps usbPdOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(124), usbPdCreateInstance, usbPdProcessData, usbPdBuildDeviceConfig);
    // These slots are set after the row has been built, so they replace whatever it held there.
    r.SetParamBlob = usbPdSetParamBlob;
    r.GetRecordTypeName = usbPdRecordTypeName;
    r.GetRecordDetail = usbPdGetRecordDetail;
    return r;
}
