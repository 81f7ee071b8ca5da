#include "widgets/pa/protocols/mctp/MCTPWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/protocols/mctp/MCTPFilterWidget.h"
#include "widgets/pa/protocols/mctp/MCTPSetDlg.h"

void registerMCTPWidgets() {
    registerMCTPOps();
    for (int code : {kMCTPOverSMBusCode, kMCTPOverI3CCode}) {
        PAProtocolOps* row = paBuiltinProtocolRow(code);
        if (!row)
            continue;
        // Which 1 is the message list's panel.
        row->CreateFilterWidget = [](PAProtocolInstance* instance, int which) -> QWidget* {
            if (!instance)
                return nullptr;
            auto* f = static_cast<cMCTPFilter*>(which == 1 ? instance->filter2 : instance->filter);
            return f ? new MCTPFilterWidget(f, which == 1 ? 1 : 0) : nullptr;
        };
        row->CreateSettingDlg = [](PAProtocolInstance* instance) -> QWidget* {
            auto* p = instance ? static_cast<cMCTPParam*>(instance->param) : nullptr;
            return p ? new MCTPSetDlg(p) : nullptr;
        };
    }
}
