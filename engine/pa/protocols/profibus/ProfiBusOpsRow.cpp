#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "engine/pa/protocols/profibus/cProfiBusStat.h"

namespace {
using Parts = PAOpsParts<cProfiBusParam, cPAProfiBus_FWData, cProfiBusStat>;
} // namespace

PA_MODULE_ROW_PARTS(profiBus, ProfiBus, cProfiBusFilter, profiBusColumnTable(), kProfiBusColumnOrder,
                    kProfiBusDeviceConfigSize, false)

int profiBusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return Parts::processChunk(
        instance, words, bytes, phase, Parts::Begin{bytes},
        [](cPAProfiBus_FWData* d, cProfiBusStat* s) {
            d->runWordHook();
            // A telegram still being collected is not written.
            s->clearCounters();
        },
        Parts::eachWord<&cPAProfiBus_FWData::processWord>);
}

PAProtocolOps profiBusOpsRow() {
    return paModuleOpsRow(paSharedOpsRow(112), profiBusCreateInstance, profiBusProcessData,
                          profiBusBuildDeviceConfig);
}
