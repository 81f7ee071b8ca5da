#include "pa/protocols/dali/widgets/DALIWidgetsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/dali/DALIOpsRow.h"
#include "pa/protocols/dali/cDALIFilter.h"
#include "pa/protocols/dali/cDALIParam.h"
#include "pa/protocols/dali/widgets/DALIFilterWidget.h"
#include "pa/protocols/dali/widgets/cDALISetDlg.h"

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
