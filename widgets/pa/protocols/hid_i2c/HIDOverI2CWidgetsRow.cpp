/*
 * Fills the settings and filter slots of the HID over I2C protocol row with two factories. Each
 * takes its object from the protocol instance and returns null when the instance or that object is
 * missing.
 */
#include "widgets/pa/protocols/hid_i2c/HIDOverI2CWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/hid_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CParam.h"
#include "widgets/pa/protocols/hid_i2c/HIDOverI2CFilterWidget.h"
#include "widgets/pa/protocols/hid_i2c/cHIDOverI2CSetDlg.h"

QWidget* hidOverI2CCreateSettingDlg(PAProtocolInstance* instance) {
    auto* p = instance ? static_cast<cHIDOverI2CParam*>(instance->param) : nullptr;
    return p ? new cHIDOverI2CSetDlg(p) : nullptr;
}

// The cast is not checked at run time, so the instance must belong to this protocol.
QWidget* hidOverI2CCreateFilterWidget(PAProtocolInstance* instance, int) {
    auto* f = instance ? static_cast<cHIDOverI2CFilter*>(instance->filter) : nullptr;
    return f ? new HIDOverI2CFilterWidget(f) : nullptr;
}

void registerHIDOverI2CWidgets() {
    // Runs before the lookup, so the engine's setup is done when the slots are filled.
    registerHIDOverI2COps();
    if (PAProtocolOps* row = paBuiltinProtocolRow(kHIDOverI2CProtocolCode)) {
        row->CreateSettingDlg = hidOverI2CCreateSettingDlg;
        row->CreateFilterWidget = hidOverI2CCreateFilterWidget;
    }
}
