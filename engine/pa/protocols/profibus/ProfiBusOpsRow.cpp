#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "engine/pa/protocols/profibus/cProfiBusStat.h"

namespace {
using Parts = PAOpsParts<cProfiBusParam, cPAProfiBus_FWData, cProfiBusStat>;
} // namespace

int profiBusCreateInstance(PAProtocolInstance* instance, int code) {
    return Parts::create<cProfiBusFilter>(instance, code, profiBusColumnTable(), kProfiBusColumnOrder);
}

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

int profiBusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kProfiBusDeviceConfigSize>(instance, out);
}

PAProtocolOps profiBusOpsRow() {
    return paModuleOpsRow(paSharedOpsRow(112), profiBusCreateInstance, profiBusProcessData,
                          profiBusBuildDeviceConfig);
}

void registerProfiBusOps() {
    paRegisterModuleOps(profiBusOpsRow());
}
