#include "widgets/pa/protocols/i2c/I2CWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"
#include "widgets/pa/protocols/i2c/cI2CSetDlg.h"

QWidget* i2cCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cI2CParam*>(instance->param) : nullptr;
    return p ? new cI2CSetDlg(p) : nullptr;
}

QWidget* i2cCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cI2CFilter*>(instance->filter) : nullptr;
    return f ? new I2CFilterWidget(f) : nullptr;
}

void registerI2CWidgets() {
    registerI2COps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(100)) {
        row->CreateSettingDlg = i2cCreateSettingDlg;
        row->CreateFilterWidget = i2cCreateFilterWidget;
    }
}
