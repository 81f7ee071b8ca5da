/*
 * Ties the BiSS-C settings, decoder and statistics classes into one operations row, and hands the
 * shared chunk routine the module's own steps for starting a capture, ending it and decoding
 * words.
 */
#include "engine/pa/protocols/bissc/BissCOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/bissc/BissCNames.h"
#include "engine/pa/protocols/bissc/cBissCFilter.h"
#include "engine/pa/protocols/bissc/cBissCParam.h"
#include "engine/pa/protocols/bissc/cBissCStat.h"
#include "engine/pa/protocols/bissc/cPABissC_FWData.h"

namespace {
using Parts = PAOpsParts<cBissCParam, cPABissC_FWData, cBissCStat>;
} // namespace

PA_MODULE_ROW_PARTS(bissc, BissC, cBissCFilter, bisscColumnTable(), kBissCColumnOrder, kBissCDeviceConfigSize,
                    false)

int bisscProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPABissC_FWData* d, cBissCParam* p) { d->startCapture(bytes, p->blob().header.laMode != 0); },
        [](cPABissC_FWData* d, cBissCStat* s) {
            // The flush comes first: writing the open frame's record sets statRecordNumber to the
            // record count, which would undo a reset made before it.
            d->finalFlush();
            s->clearCounters();
        },
        [](cPABissC_FWData* d) { d->decodeWords(); });
}

PAProtocolOps bisscOpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kBissCProtocolCode), bisscCreateInstance,
                                     bisscProcessData, bisscBuildDeviceConfig);
    // This entry also serves stored Information codes, not only statuses.
    r.GetRecordTypeName = paRecordTypeNameOf<bisscRecordTypeName>;
    return r;
}
