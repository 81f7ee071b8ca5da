#include "pa/protocols/profibus/widgets/ProfiBusWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/profibus/ProfiBusOpsRow.h"
#include "pa/protocols/profibus/cProfiBusFilter.h"
#include "pa/protocols/profibus/cProfiBusParam.h"
#include "pa/protocols/profibus/widgets/ProfiBusFilterWidget.h"
#include "pa/protocols/profibus/widgets/cProfiBusSetDlg.h"

QWidget* profiBusCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cProfiBusParam*>(instance->param) : nullptr;
    return p ? new cProfiBusSetDlg(p) : nullptr;
}

QWidget* profiBusCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cProfiBusFilter*>(instance->filter) : nullptr;
    return f ? new ProfiBusFilterWidget(f) : nullptr;
}

void registerProfiBusWidgets() {
    registerProfiBusOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kProfiBusProtocolCode)) {
        row->CreateSettingDlg = profiBusCreateSettingDlg;
        row->CreateFilterWidget = profiBusCreateFilterWidget;
    }
}
