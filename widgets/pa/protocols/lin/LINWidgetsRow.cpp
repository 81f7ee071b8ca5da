#include "pa/protocols/lin/widgets/LINWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/lin/LINOpsRow.h"
#include "pa/protocols/lin/cLINFilter.h"
#include "pa/protocols/lin/cLINParam.h"
#include "pa/protocols/lin/widgets/LINFilterWidget.h"
#include "pa/protocols/lin/widgets/cLINSetDlg.h"

QWidget* linCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cLINParam*>(instance->param) : nullptr;
    return p ? new cLINSetDlg(p) : nullptr;
}

QWidget* linCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cLINFilter*>(instance->filter) : nullptr;
    return f ? new LINFilterWidget(f) : nullptr;
}

void registerLINWidgets() {
    registerLINOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kLINProtocolCode)) {
        row->CreateSettingDlg = linCreateSettingDlg;
        row->CreateFilterWidget = linCreateFilterWidget;
    }
}
