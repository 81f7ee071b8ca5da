#include "widgets/pa/protocols/uart/UARTWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "widgets/pa/protocols/uart/UARTFilterWidget.h"
#include "widgets/pa/protocols/uart/cUARTSetDlg.h"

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
