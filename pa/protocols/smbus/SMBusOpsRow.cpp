#include "pa/protocols/smbus/SMBusOpsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/protocols/i2c/I2CVocabulary.h"
#include "pa/protocols/smbus/cPASMBus_FWData.h"
#include "pa/protocols/smbus/cSMBusFilter.h"
#include "pa/protocols/smbus/cSMBusParam.h"
#include "pa/protocols/smbus/cSMBusStat.h"

#include <cstring>

namespace {
cSMBusParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cSMBusParam*>(i->param) : nullptr;
}
} // namespace

int smbusCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(smbusColumnTable(0));
    auto* param = new cSMBusParam;
    auto* stat = new cSMBusStat(instance);
    stat->rebuild();
    auto* decoder = new cPASMBus_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->param = param;
    instance->stat = stat;
    instance->decoder = decoder;
    instance->filter = new cSMBusFilter(instance, decoder, param);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[8];
    std::memcpy(instance->mainColumnOrder, kSMBusColumnOrder, sizeof kSMBusColumnOrder);
    return 1;
}

int smbusBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cSMBusParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = nullptr;
    *out = param->buildDeviceConfig();
    return kSMBusDeviceSetupSize;
}

void smbusSelectColumns(PAProtocolInstance* instance, int mode) {
    if (!instance || !instance->mainColumns)
        return;
    auto* columns = new PAReportColumns(smbusColumnTable(mode));
    delete instance->mainColumns;
    instance->mainColumns = columns;
}

bool smbusSetParamBlob(PAProtocolInstance* instance, const void* blob) {
    cSMBusParam* param = paramOf(instance);
    if (!param || !param->setParam(blob))
        return false;
    smbusSelectColumns(instance, param->blob().addressMode);
    return true;
}

QString smbusRecordTypeName(PAProtocolInstance*, int type) {
    return i2cRecordTypeName(type);
}

void registerSMBusOps() {
    paRegisterModuleOps(smbusOpsRow());
}
