/*
 * Connects the Modbus decoder, statistics and settings to the protocol operations table.
 * modbusOpsRow starts from shared row 117, adds the module's entry points and then its two
 * record-text functions; modbusProcessData hands each chunk to the shared chunk routine with the
 * steps particular to Modbus.
 */
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

namespace {
using Parts = PAOpsParts<cMODBUSParam, cPAMODBUS_FWData, cMODBUSStat>;
} // namespace

PA_MODULE_ROW_PARTS(modbus, MODBUS, cMODBUSFilter, modbusColumnTable(), kMODBUSColumnOrder,
                    kMODBUSDeviceConfigSize, false)

int modbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPAMODBUS_FWData* d, cMODBUSStat* s) {
            // The decoder flushes its frames before finishCapture, so the statistics are closed
            // only after that.
            d->runWordHook();
            d->flushFrames();
            s->finishCapture();
        },
        [](cPAMODBUS_FWData* d) { d->decodeWords(); });
}

QString modbusRecordTypeName(PAProtocolInstance*, int type) {
    return modbusRecordTypeText(type);
}

QString modbusRecordDetailText(const QByteArray& data) {
    // formatRawBytes writes every captured byte of its ASCII column as a
    // character reference, so no byte reaches the markup as markup.
    return monospaceHtml(formatRawBytes(data, 8, 0, QStringLiteral("[Data Block]"), true, -1));
}

// The text depends on the data bytes alone; list, record number and index are ignored. Without an
// out pointer nothing is built and the result is false.
bool modbusGetRecordDetail(PAProtocolInstance*, PARecordList*, int, const QByteArray& data,
                           const QModelIndex*, QString* out) {
    if (!out)
        return false;
    *out = modbusRecordDetailText(data);
    return true;
}

PAProtocolOps modbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(117), modbusCreateInstance, modbusProcessData, modbusBuildDeviceConfig);
    // Set on the local copy after paModuleOpsRow has filled it, so these two assignments reach
    // only the returned row.
    r.GetRecordTypeName = modbusRecordTypeName;
    r.GetRecordDetail = modbusGetRecordDetail;
    return r;
}
