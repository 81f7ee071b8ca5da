#include "engine/pa/protocols/uart/UARTOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/uart/cUARTStat.h"

#include <cstring>

namespace {
cUARTParam* paramOf(PAProtocolInstance* i) {
    return i ? static_cast<cUARTParam*>(i->param) : nullptr;
}
cPAUART_FWData* decoderOf(PAProtocolInstance* i) {
    return i ? static_cast<cPAUART_FWData*>(i->decoder) : nullptr;
}
} // namespace

int uartCreateInstance(PAProtocolInstance* instance, int code) {
    if (!instance)
        return 0;
    instance->mainColumns = new PAReportColumns(uartColumnTable());
    auto* param = new cUARTParam;
    auto* stat = new cUARTStat(instance);
    auto* decoder = new cPAUART_FWData(instance, instance->mainColumns->count(), param, stat);
    instance->decoder = decoder;
    instance->param = param;
    instance->stat = stat;
    instance->filter = new cUARTFilter(instance, decoder);
    param->blob().header.protocolCode = code;
    instance->mainColumnOrder = new int[8];
    std::memcpy(instance->mainColumnOrder, kUARTColumnOrder, sizeof kUARTColumnOrder);
    return 1;
}

int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAUART_FWData* d = decoderOf(instance);
    cUARTParam* param = paramOf(instance);
    if (!d || !param)
        return 0;
    if (phase == 3)
        d->beginCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->finishCapture();
    if (!d->setInput(words, bytes))
        return 0;
    d->forEachProtocolWord([d] { d->handleWord(); });
    return d->dataLostCount();
}

int uartBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    cUARTParam* param = paramOf(instance);
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kUARTDeviceConfigSize;
}

QString uartRecordTypeName(PAProtocolInstance*, int type) {
    return uartRecordTypeText(type);
}

void registerUARTOps() {
    paRegisterModuleOps(uartOpsRow());
}
