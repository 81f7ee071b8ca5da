/*
 * Ties the SMBus decoder, settings and statistics types to the steps its protocol family shares,
 * and hands out the operations row built on them. Each chunk goes through smbusProcessData, whose
 * three small functions tell the family step how this decoder begins, decodes and finishes a
 * capture.
 */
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
} // namespace

PA_MODULE_ROW_PARTS(smbus, SMBus, cSMBusFilter, smbusColumnTable(0), kSMBusColumnOrder, kSMBusDeviceSetupSize,
                    true)

int smbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    return smbusFamilyProcessData<Parts>(
        instance, words, bytes, phase, smbusColumnTable,
        [](cPASMBus_FWData* d, int n, bool laMode) { d->beginCapture(n, laMode); },
        [](cPASMBus_FWData* d) { d->decodeWords(); }, [](cPASMBus_FWData* d) { d->finishCapture(); });
}

PAProtocolOps smbusOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(118), smbusCreateInstance, smbusProcessData, smbusBuildDeviceConfig);
    // Assigned after paModuleOpsRow has filled the row, so this entry stands; the columns then
    // follow the addressing mode of accepted settings.
    r.SetParamBlob = smbusFamilySetParamBlob<Parts, smbusColumnTable>;
    r.GetRecordTypeName = paRecordTypeNameOf<i2cRecordTypeName>;
    return r;
}
