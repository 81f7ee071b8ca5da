#include "widgets/pa/protocols/ltpi/LTPIWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "widgets/pa/protocols/ltpi/LTPIFilterWidget.h"
#include "widgets/pa/protocols/ltpi/LTPISetDlg.h"

void registerLTPIWidgets() {
    registerLTPIOps();
    PAProtocolOps* row = paBuiltinProtocolRow(kLTPIProtocolCode);
    if (!row)
        return;
    // Which 1 is the tunnel report's panel.
    row->CreateFilterWidget = [](PAProtocolInstance* instance, int which) -> QWidget* {
        if (!instance)
            return nullptr;
        auto* f = static_cast<cLTPIFilter*>(which == 1 ? instance->filter2 : instance->filter);
        return f ? new LTPIFilterWidget(f) : nullptr;
    };
    row->CreateSettingDlg = [](PAProtocolInstance* instance) -> QWidget* {
        auto* p = instance ? static_cast<cLTPIParam*>(instance->param) : nullptr;
        return p ? new LTPISetDlg(p) : nullptr;
    };
}
