/*
 * Adds the filter panel to the UART row; without a filter object no panel is created.
 */
#include "pa/protocols/uart/widgets/UARTWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/uart/UARTOpsRow.h"
#include "pa/protocols/uart/cUARTFilter.h"
#include "pa/protocols/uart/cUARTParam.h"
#include "pa/protocols/uart/widgets/UARTFilterWidget.h"

QWidget* uartCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cUARTFilter*>(instance->filter) : nullptr;
    return f ? new UARTFilterWidget(f) : nullptr;
}

void registerUARTWidgets() {
    // Must run first: it puts the row in the table, where the lookup below finds it.
    registerUARTOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kUARTProtocolCode))
        row->CreateFilterWidget = uartCreateFilterWidget;
}
