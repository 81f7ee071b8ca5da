/*
 * Ties the CAN settings, decoder and statistics classes to the protocol operations table: each
 * captured chunk goes through the shared chunk routine, which gets callbacks that start a capture,
 * run the word hook and decode the words.
 */
#include "engine/pa/protocols/can/CANOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

namespace {
using Parts = PAOpsParts<cCANParam, cPACAN_FWData, cCANStat>;

QString canRecordTypeName(PAProtocolInstance*, int type) {
    static const char* const kNames[6] = {"Data", "Data(Ext)", "Remote", "Remote(Ext)", "Overload", "Error"};
    // A type outside 0..5 gives a null string instead of reading past the six names.
    return type >= 0 && type < 6 ? QString::fromLatin1(kNames[type]) : QString();
}
} // namespace

PA_MODULE_ROW_PARTS(can, CAN, cCANFilter, kCANColumns, kCANColumnOrder, kCANDeviceConfigSize, false)

int canProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPACAN_FWData* d, cCANParam* p) { d->initCapture(bytes, p->blob().header.laMode != 0); },
        [](cPACAN_FWData* d, cCANStat*) { d->runWordHook(); }, [](cPACAN_FWData* d) { d->decodeWords(); });
}

PAProtocolOps canOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(104), canCreateInstance, canProcessData, canBuildDeviceConfig);
    // The row builder takes only the create, process and set-up functions, so the type names are
    // added to its result.
    r.GetRecordTypeName = canRecordTypeName;
    return r;
}
