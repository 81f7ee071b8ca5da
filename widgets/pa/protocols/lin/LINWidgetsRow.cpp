#include "widgets/pa/protocols/lin/LINWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/lin/LINOpsRow.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "widgets/pa/protocols/lin/LINFilterWidget.h"
#include "widgets/pa/protocols/lin/cLINSetDlg.h"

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
