#include "pa/protocols/smbus/widgets/SMBusWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/smbus/SMBusOpsRow.h"
#include "pa/protocols/smbus/cSMBusFilter.h"
#include "pa/protocols/smbus/cSMBusParam.h"
#include "pa/protocols/smbus/widgets/SMBusFilterWidget.h"
#include "pa/protocols/smbus/widgets/cSMBusSetDlg.h"

QWidget* smbusCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cSMBusParam*>(instance->param) : nullptr;
    return p ? new cSMBusSetDlg(p) : nullptr;
}

QWidget* smbusCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cSMBusFilter*>(instance->filter) : nullptr;
    return f ? new SMBusFilterWidget(f) : nullptr;
}

void registerSMBusWidgets() {
    registerSMBusOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kSMBusProtocolCode)) {
        row->CreateSettingDlg = smbusCreateSettingDlg;
        row->CreateFilterWidget = smbusCreateFilterWidget;
    }
}
