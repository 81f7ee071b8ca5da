/*
 * Connects the UART settings, decoder and statistics to row 102 of the operations table. Each
 * chunk of words goes through processChunk, which is handed one step that finishes the capture and
 * one that decodes the words.
 */
#include "engine/pa/protocols/uart/UARTOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/uart/cUARTStat.h"

namespace {
using Parts = PAOpsParts<cUARTParam, cPAUART_FWData, cUARTStat>;
} // namespace

PA_MODULE_ROW_PARTS(uart, UART, cUARTFilter, uartColumnTable(), kUARTColumnOrder, kUARTDeviceConfigSize,
                    false)

int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    // One statistics lock per chunk, not one per line.
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPAUART_FWData* d, cUARTStat*) { d->finishCapture(); },
        [](cPAUART_FWData* d) { d->decodeWords(); });
}

// The row is put together on each call and returned by value, so a change to one result does not
// reach another caller's.
PAProtocolOps uartOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(102), uartCreateInstance, uartProcessData, uartBuildDeviceConfig);
    r.GetRecordTypeName = paRecordTypeNameOf<uartRecordTypeText>;
    return r;
}
