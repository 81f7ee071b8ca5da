#include "widgets/pa/protocols/dali/DALIWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/dali/DALIOpsRow.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "widgets/pa/protocols/dali/DALIFilterWidget.h"
#include "widgets/pa/protocols/dali/cDALISetDlg.h"

QWidget* daliCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cDALIParam*>(instance->param) : nullptr;
    return p ? new cDALISetDlg(p) : nullptr;
}

QWidget* daliCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cDALIFilter*>(instance->filter) : nullptr;
    return f ? new DALIFilterWidget(f) : nullptr;
}

void registerDALIWidgets() {
    registerDALIOps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kDALIProtocolCode)) {
        row->CreateSettingDlg = daliCreateSettingDlg;
        row->CreateFilterWidget = daliCreateFilterWidget;
    }
}
