#include "engine/pa/protocols/uart/UARTOpsRow.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAOpsRowParts.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/uart/cUARTStat.h"

namespace {
using Parts = PAOpsParts<cUARTParam, cPAUART_FWData, cUARTStat>;
} // namespace

PA_MODULE_ROW_PARTS(uart, UART, cUARTFilter, uartColumnTable(), kUARTColumnOrder, kUARTDeviceConfigSize,
                    false)

int uartProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    cPAUART_FWData* d = Parts::decoder(instance);
    cUARTParam* param = Parts::param(instance);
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

PAProtocolOps uartOpsRow() {
    PAProtocolOps r =
        paModuleOpsRow(paSharedOpsRow(102), uartCreateInstance, uartProcessData, uartBuildDeviceConfig);
    r.GetRecordTypeName = paRecordTypeNameOf<uartRecordTypeText>;
    return r;
}
