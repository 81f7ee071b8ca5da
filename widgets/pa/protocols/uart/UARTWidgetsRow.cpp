#include "pa/protocols/uart/widgets/UARTWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/uart/UARTOpsRow.h"
#include "pa/protocols/uart/cUARTFilter.h"
#include "pa/protocols/uart/cUARTParam.h"
#include "pa/protocols/uart/widgets/UARTFilterWidget.h"
#include "pa/protocols/uart/widgets/cUARTSetDlg.h"

QWidget* uartCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cUARTParam*>(instance->param) : nullptr;
    return p ? new cUARTSetDlg(p) : nullptr;
}

QWidget* uartCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cUARTFilter*>(instance->filter) : nullptr;
    return f ? new UARTFilterWidget(f) : nullptr;
}

void registerUARTWidgets() {
    registerUARTOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kUARTProtocolCode)) {
        row->CreateSettingDlg = uartCreateSettingDlg;
        row->CreateFilterWidget = uartCreateFilterWidget;
    }
}
