#include "pa/protocols/modbus/widgets/MODBUSWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/modbus/MODBUSOpsRow.h"
#include "pa/protocols/modbus/cMODBUSFilter.h"
#include "pa/protocols/modbus/cMODBUSParam.h"
#include "pa/protocols/modbus/widgets/MODBUSFilterWidget.h"
#include "pa/protocols/modbus/widgets/cMODBUSSetDlg.h"

QWidget* modbusCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cMODBUSParam*>(instance->param) : nullptr;
    return p ? new cMODBUSSetDlg(p) : nullptr;
}

QWidget* modbusCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cMODBUSFilter*>(instance->filter) : nullptr;
    return f ? new MODBUSFilterWidget(f) : nullptr;
}

void registerMODBUSWidgets() {
    registerMODBUSOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kMODBUSProtocolCode)) {
        row->CreateSettingDlg = modbusCreateSettingDlg;
        row->CreateFilterWidget = modbusCreateFilterWidget;
    }
}
