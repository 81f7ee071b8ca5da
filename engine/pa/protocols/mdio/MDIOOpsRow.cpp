/*
 * Connects the MDIO settings, decoder, filter and statistics to the operations table. The row is
 * built from the shared one for the protocol code and the module's own entries, then gets its own
 * settings entry, since new settings can also change the report's columns. Captured words go
 * through a common chunk routine that is handed the MDIO steps for starting a capture, decoding
 * words and clearing the counters.
 */
#include "engine/pa/protocols/mdio/MDIOOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/mdio/cMDIOFilter.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "engine/pa/protocols/mdio/cMDIOStat.h"
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"

namespace {
using Parts = PAOpsParts<cMDIOParam, cPAMDIO_FWData, cMDIOStat>;
} // namespace

PA_MODULE_ROW_PARTS(mdio, MDIO, cMDIOFilter, mdioTextColumnTable(), kMDIOColumnOrder, kMDIODeviceConfigSize,
                    false)

bool mdioSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cMDIOParam* p = Parts::param(instance);
    // The columns are chosen from the stored settings, so setParam has to succeed first; an
    // accepted null blob leaves the layout alone.
    if (!p || !p->setParam(blob))
        return false;
    // The window is idle here (the GUI thread sets settings): the layout
    // it reads is replaced in place.
    if (blob)
        paReplaceMainColumns(instance, mdioColumnTableFor(p->blob()));
    return true;
}

int mdioProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAMDIO_FWData* d, cMDIOParam* p) { d->startCapture(bytes, p->blob().header.laMode != 0); },
        [](cPAMDIO_FWData* d, cMDIOStat* s) {
            // A frame still being collected is not written.
            d->runWordHook();
            s->clearCounters();
        },
        [](cPAMDIO_FWData* d) { d->decodeWords(); });
}

PAProtocolOps mdioOpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kMDIOProtocolCode), mdioCreateInstance, mdioProcessData,
                                     mdioBuildDeviceConfig);
    // Assigned after the row is built, so this entry stands whatever the earlier steps put in the
    // slot.
    r.SetParamBlob = mdioSetParamBlob;
    return r;
}
