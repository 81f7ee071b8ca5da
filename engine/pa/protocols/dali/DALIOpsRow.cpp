/*
 * Ties the DALI settings, decoder, statistics and filter classes into one row of protocol
 * operations. Each chunk of words goes through the shared processChunk, which gets the DALI steps
 * as three callbacks: begin a capture from the settings, run the word hook and then finish the
 * statistics, and decode the words.
 */
#include "engine/pa/protocols/dali/DALIOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "engine/pa/protocols/dali/cDALIStat.h"
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

namespace {
using Parts = PAOpsParts<cDALIParam, cPADALI_FWData, cDALIStat>;
} // namespace

PA_MODULE_ROW_PARTS(dali, DALI, cDALIFilter, daliColumnTable(), kDALIColumnOrder, kDALIDeviceConfigSize,
                    false)

int daliProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPADALI_FWData* d, cDALIParam* p) {
            // The waveform is requested by a nonzero laMode, but beginCapture drops the request
            // when the decoder has no sample store.
            d->beginCapture(bytes, p->blob().header.laMode != 0, p->dataRate());
        },
        [](cPADALI_FWData* d, cDALIStat* s) {
            d->runWordHook();
            s->finishCapture();
        },
        [](cPADALI_FWData* d) { d->decodeWords(); });
}

PAProtocolOps daliOpsRow() {
    return paModuleOpsRow(paSharedOpsRow(122), daliCreateInstance, daliProcessData, daliBuildDeviceConfig);
}
