#include "pa/protocols/can/widgets/CANWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/can/CANOpsRow.h"
#include "pa/protocols/can/cCANFilter.h"
#include "pa/protocols/can/cCANParam.h"
#include "pa/protocols/can/widgets/CANFilterWidget.h"
#include "pa/protocols/can/widgets/cCANSetDlg.h"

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
