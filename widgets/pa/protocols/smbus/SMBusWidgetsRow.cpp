#include "widgets/pa/protocols/smbus/SMBusWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/smbus/SMBusOpsRow.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "widgets/pa/protocols/smbus/SMBusFilterWidget.h"
#include "widgets/pa/protocols/smbus/cSMBusSetDlg.h"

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
