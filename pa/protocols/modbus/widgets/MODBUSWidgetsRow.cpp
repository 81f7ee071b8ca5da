#include "pa/protocols/modbus/widgets/MODBUSWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/modbus/MODBUSOpsRow.h"
#include "pa/protocols/modbus/cMODBUSFilter.h"
#include "pa/protocols/modbus/cMODBUSParam.h"
#include "pa/protocols/modbus/widgets/MODBUSFilterWidget.h"

QWidget* modbusCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cMODBUSFilter*>(instance->filter) : nullptr;
    return f ? new MODBUSFilterWidget(f) : nullptr;
}

void registerMODBUSWidgets() {
    registerMODBUSOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kMODBUSProtocolCode))
        row->CreateFilterWidget = modbusCreateFilterWidget;
}
