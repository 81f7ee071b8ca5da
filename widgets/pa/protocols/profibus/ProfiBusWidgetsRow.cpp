#include "widgets/pa/protocols/profibus/ProfiBusWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "widgets/pa/protocols/profibus/ProfiBusFilterWidget.h"
#include "widgets/pa/protocols/profibus/cProfiBusSetDlg.h"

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
