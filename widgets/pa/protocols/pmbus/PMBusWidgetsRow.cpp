#include "widgets/pa/protocols/pmbus/PMBusWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"
#include "widgets/pa/protocols/pmbus/cPMBusSetDlg.h"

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
