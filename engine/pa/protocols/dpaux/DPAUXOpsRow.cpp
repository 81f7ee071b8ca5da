/*
 * Builds the operations row of the DP AUX protocol from shared row 126 and the create, process and
 * device-config functions of this module. Captured words go through one shared chunk routine,
 * which is handed two callbacks of the decoder, one to decode a chunk and one to finish the
 * capture.
 */
#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dpaux/DpcdRecordDetail.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cDP_AUXStat.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"

#include <QModelIndex>

namespace {
using Parts = PAOpsParts<cDP_AUXParam, cPADP_AUX_FWData, cDP_AUXStat>;

// The result is true even when no index or output was given and nothing was written.
bool dpAuxRecordDetail(PAProtocolInstance* instance, PARecordList* list, int, const QByteArray& data,
                       const QModelIndex* index, QString* out) {
    if (out && index)
        buildDpcdRecordDetail(Parts::decoder(instance), list, data, index->row(), out);
    return true;
}
} // namespace

PA_MODULE_ROW_PARTS(dpAux, DPAUX, cDP_AUXFilter, dpAuxColumnTable(), kDPAUXColumnOrder,
                    kDPAUXDeviceConfigSize, false)

int dpAuxProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPADP_AUX_FWData* d, cDP_AUXStat*) { d->finishCapture(); },
        [](cPADP_AUX_FWData* d) { d->decodeChunk(); });
}

PAProtocolOps dpAuxOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(126), dpAuxCreateInstance, dpAuxProcessData, dpAuxBuildDeviceConfig);
    // Set on the finished row, because paModuleOpsRow is not handed a detail function.
    r.GetRecordDetail = dpAuxRecordDetail;
    return r;
}
