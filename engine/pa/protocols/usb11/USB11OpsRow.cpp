/*
 * Connects the USB 1.1 decoder, settings, filter and statistics to the protocol operations table.
 * Chunks of words pass through the shared chunk routine into the decoder, and a record's stored
 * Data cell passes back out as Detail text. The functions reach the module's objects through the
 * instance they are given and keep no state here.
 */
#include "engine/pa/protocols/usb11/USB11OpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb11/USB11RecordDetail.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "engine/pa/protocols/usb11/cUSB11Stat.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cUSB11Param, cPAUSB11_FWData, cUSB11Stat>;

bool usb11GetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int tag, const QByteArray&,
                          const QModelIndex* index, QString* out) {
    PAReportRecord r;
    // Without an index or a readable record the call still returns true and leaves the output as
    // it was.
    if (!index || !paCopyRecord(Parts::decoder(instance), list, index->row(), &r))
        return true;
    int n = 0;
    QByteArray keep;
    // Cell i is shown in report column i + 1. The six bytes skipped below are the prefix that the
    // decoder's fillData() writes before the packet data.
    const uchar* b = r.cells.bytesOf(index->column() - 1, &n, &keep);
    // A cell under 6 bytes (from a file) holds no data.
    const QByteArray data =
        b && n > 6 ? QByteArray(reinterpret_cast<const char*>(b) + 6, n - 6) : QByteArray();
    usb11DetailMarkup(quint32(tag), data, out);
    return true;
}
} // namespace

PA_MODULE_ROW_PARTS(usb11, USB11, cUSB11Filter, usb11ColumnTable(), kUSB11ColumnOrder, kUSB11DeviceConfigSize,
                    false)

int usb11ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPAUSB11_FWData* d, cUSB11Stat* s) {
            // A packet still being assembled is not written.
            d->runWordHook();
            s->finishCapture();
        },
        Parts::eachWord<&cPAUSB11_FWData::processWord>);
}

PAProtocolOps usb11OpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(111), usb11CreateInstance, usb11ProcessData, usb11BuildDeviceConfig);
    // These slots are set after the row has been built, so they replace what it held there.
    r.GetRecordTypeName = paRecordTypeNameOf<usb11RecordTypeText>;
    r.GetRecordDetail = usb11GetRecordDetail;
    return r;
}
