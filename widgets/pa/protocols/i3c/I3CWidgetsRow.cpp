#include "widgets/pa/protocols/i3c/I3CWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"
#include "widgets/pa/protocols/i3c/I3CSetDlg.h"

QWidget* i3cCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cI3CParam*>(instance->param) : nullptr;
    return p ? new I3CSetDlg(p, nullptr) : nullptr;
}

QWidget* i3cCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cI3CFilter*>(instance->filter) : nullptr;
    return f ? new I3CFilterWidget(f) : nullptr;
}

void registerI3CWidgets() {
    registerI3COps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kI3CProtocolCode)) {
        row->CreateSettingDlg = i3cCreateSettingDlg;
        row->CreateFilterWidget = i3cCreateFilterWidget;
    }
}
