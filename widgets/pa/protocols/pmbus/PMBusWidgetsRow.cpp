#include "pa/protocols/pmbus/widgets/PMBusWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/pmbus/PMBusOpsRow.h"
#include "pa/protocols/pmbus/cPMBusFilter.h"
#include "pa/protocols/pmbus/cPMBusParam.h"
#include "pa/protocols/pmbus/widgets/PMBusFilterWidget.h"
#include "pa/protocols/pmbus/widgets/cPMBusSetDlg.h"

QWidget* pmbusCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cPMBusParam*>(instance->param) : nullptr;
    return p ? new cPMBusSetDlg(p) : nullptr;
}

QWidget* pmbusCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cPMBusFilter*>(instance->filter) : nullptr;
    return f ? new PMBusFilterWidget(f) : nullptr;
}

void registerPMBusWidgets() {
    registerPMBusOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kPMBusProtocolCode)) {
        row->CreateSettingDlg = pmbusCreateSettingDlg;
        row->CreateFilterWidget = pmbusCreateFilterWidget;
    }
}
