#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "widgets/pa/protocols/modbus/MODBUSFilterWidget.h"
#include "widgets/pa/protocols/modbus/cMODBUSSetDlg.h"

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
