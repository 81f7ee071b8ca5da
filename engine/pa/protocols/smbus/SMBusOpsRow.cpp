#include "engine/pa/protocols/smbus/SMBusOpsRow.h"

#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/protocols/i2c/I2CVocabulary.h"
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/pa/protocols/smbus/SMBusFamilyOps.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"

namespace {
using Parts = PAOpsParts<cSMBusParam, cPASMBus_FWData, cSMBusStat>;

int smbusCreateInstance(PAProtocolInstance* instance, int code) {
    return Parts::create<cSMBusFilter>(instance, code, smbusColumnTable(0), kSMBusColumnOrder, true);
}

void smbusSelectColumns(PAProtocolInstance* instance, int mode) {
    paReplaceMainColumns(instance, smbusColumnTable(mode));
}

int smbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return smbusFamilyProcessData<Parts>(
        instance, words, bytes, phase, smbusColumnTable,
        [](cPASMBus_FWData* d, int n, bool laMode) { d->beginCapture(n, laMode); },
        [](cPASMBus_FWData* d) { d->forEachProtocolWord([d] { d->processWord(); }); },
        [](cPASMBus_FWData* d) { d->finishCapture(); });
}

int smbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    return Parts::buildDeviceConfig<kSMBusDeviceSetupSize>(instance, out);
}

bool smbusSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cSMBusParam* param = Parts::param(instance);
    if (!param || !param->setParam(blob))
        return false;
    smbusSelectColumns(instance, param->blob().addressMode);
    return true;
}

} // namespace

PAProtocolOps smbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(118), smbusCreateInstance, smbusProcessData, smbusBuildDeviceConfig);
    r.SetParamBlob = smbusSetParamBlob;
    r.GetRecordTypeName = paRecordTypeNameOf<i2cRecordTypeName>;
    return r;
}

void registerSMBusOps() {
    paRegisterModuleOps(smbusOpsRow());
}
