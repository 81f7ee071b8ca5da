/*
 * Builds the I2S row of the protocol operations table. It ties the module's settings, decoder,
 * filter and statistics to the shared chunk processing, and adds the two text functions that turn
 * stored codes and samples into words and hex.
 */
#include "engine/pa/protocols/i2s/I2SOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/i2s/I2SNames.h"
#include "engine/pa/protocols/i2s/cI2SFilter.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "engine/pa/protocols/i2s/cI2SStat.h"
#include "engine/pa/protocols/i2s/cPAI2S_FWData.h"

namespace {
using Parts = PAOpsParts<cI2SParam, cPAI2S_FWData, cI2SStat>;

// A null raw pointer gives an empty text, as does a cell that i2ssample::text does not accept.
QString i2sDescribeRawData(PAProtocolInstance*, const QByteArray* raw) {
    return raw ? i2ssample::text(*raw) : QString();
}
} // namespace

PA_MODULE_ROW_PARTS(i2s, I2S, cI2SFilter, i2sColumnTable(), kI2SColumnOrder, kI2SDeviceConfigSize, false)

int i2sProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    // A sample still being assembled at the end is not reported.
    return Parts::processChunk(
        instance, words, bytes, phase,
        [bytes](cPAI2S_FWData* d, cI2SParam* p) { d->startCapture(bytes, p->blob().header.laMode != 0); },
        [](cPAI2S_FWData* d, cI2SStat*) { d->runWordHook(); }, [](cPAI2S_FWData* d) { d->decodeWords(); });
}

PAProtocolOps i2sOpsRow() {
    // The shared row comes first; the assignments below then replace just the two text entries.
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kI2SProtocolCode), i2sCreateInstance, i2sProcessData,
                                     i2sBuildDeviceConfig);
    r.GetRecordTypeName = paRecordTypeNameOf<i2sRecordTypeName>;
    r.DescribeRawData = i2sDescribeRawData;
    return r;
}
