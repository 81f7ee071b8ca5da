/*
 * Connects the SPI decoder, statistics, filter and settings to the shared protocol framework,
 * mostly by instantiating its templates and macros with the SPI types.
 */
#include "engine/pa/protocols/spi/SPIOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/spi/cPASPI_FWData.h"
#include "engine/pa/protocols/spi/cSPIFilter.h"
#include "engine/pa/protocols/spi/cSPIParam.h"
#include "engine/pa/protocols/spi/cSPIStat.h"

namespace {
using Parts = PAOpsParts<cSPIParam, cPASPI_FWData, cSPIStat>;
} // namespace

PA_MODULE_ROW_PARTS(spi, SPI, cSPIFilter, spiColumnTable(), kSPIColumnOrder, kSPIDeviceConfigSize, false)

QString spiRecordTypeName(int type) {
    return type == kSPISdi ? QStringLiteral("SDI") : type == kSPISdo ? QStringLiteral("SDO") : QString();
}

// The first callback ends a capture by writing what is still pending, the second decodes a chunk's
// words.
int spiProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPASPI_FWData* d, cSPIStat*) { d->finalFlush(); }, [](cPASPI_FWData* d) { d->decodeWords(); });
}

// Starts from the shared row for the SPI code, adds the module's own functions, then sets the
// record type names.
PAProtocolOps spiOpsRow() {
    PAProtocolOps r = paModuleOpsRow(paSharedOpsRow(kSPIProtocolCode), spiCreateInstance, spiProcessData,
                                     spiBuildDeviceConfig);
    r.GetRecordTypeName = paRecordTypeNameOf<spiRecordTypeName>;
    return r;
}
