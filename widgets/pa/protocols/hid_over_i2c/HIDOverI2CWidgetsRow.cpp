/*
 * Ties the HID over I2C parameter, settings page, filter and filter panel types together in one
 * template call, which also receives the protocol code and the protocol's own registration
 * function.
 */
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/hid_over_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CFilterWidget.h"
#include "widgets/pa/protocols/hid_over_i2c/cHIDOverI2CSetDlg.h"

void registerHIDOverI2CWidgets() {
    paRegisterWidgetsRow<cHIDOverI2CParam, cHIDOverI2CSetDlg, cHIDOverI2CFilter, HIDOverI2CFilterWidget>(
        kHIDOverI2CProtocolCode, registerHIDOverI2COps);
}
