/*
 * Hooks the LIN parameter, decoder, statistics and filter classes into row 110 of the protocol
 * table, and hands each chunk of captured words to the shared chunk routine with two LIN steps:
 * one for closing a capture, one for decoding.
 */
#include "engine/pa/protocols/lin/LINOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/pa/protocols/lin/cLINStat.h"
#include "engine/pa/protocols/lin/cPALIN_FWData.h"

namespace {
using Parts = PAOpsParts<cLINParam, cPALIN_FWData, cLINStat>;
} // namespace

PA_MODULE_ROW_PARTS(lin, LIN, cLINFilter, linColumnTable(), kLINColumnOrder, kLINDeviceConfigSize, false)

int linProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPALIN_FWData* d, cLINStat* s) {
            // The frame still pending is written out before the statistics are closed.
            d->finalFlush();
            s->finishCapture();
        },
        [](cPALIN_FWData* d) { d->decodeWords(); });
}

PAProtocolOps linOpsRow() {
    return paModuleOpsRow(paSharedOpsRow(110), linCreateInstance, linProcessData, linBuildDeviceConfig);
}
