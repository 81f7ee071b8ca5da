#include "widgets/pa/protocols/can/CANWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "widgets/pa/protocols/can/CANFilterWidget.h"
#include "widgets/pa/protocols/can/cCANSetDlg.h"

QWidget* canCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cCANParam*>(instance->param) : nullptr;
    return p ? new cCANSetDlg(p) : nullptr;
}

QWidget* canCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cCANFilter*>(instance->filter) : nullptr;
    return f ? new CANFilterWidget(f) : nullptr;
}

void registerCANWidgets() {
    registerCANOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kCANProtocolCode)) {
        row->CreateSettingDlg = canCreateSettingDlg;
        row->CreateFilterWidget = canCreateFilterWidget;
    }
}
