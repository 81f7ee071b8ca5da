/*
 * Gives the built-in rows of both MCTP protocol codes a factory for their settings page.
 */
#include "widgets/pa/protocols/mctp/MCTPSetDlgRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/protocols/mctp/MCTPSetDlg.h"

void registerMCTPSettingsPage() {
    for (const int code : {kMCTPOverSMBusCode, kMCTPOverI3CCode}) {
        PAProtocolOps* row = paBuiltinProtocolRow(code);
        // A code without a built-in row is passed over, and the other is still set up.
        if (!row)
            continue;
        row->CreateSettingDlg = [](PAProtocolInstance* instance) -> QWidget* {
            // Without an instance or parameters there is no page. The cast is unchecked, so param
            // must point to a cMCTPParam.
            auto* p = instance ? static_cast<cMCTPParam*>(instance->param) : nullptr;
            return p ? new MCTPSetDlg(p) : nullptr;
        };
    }
}
