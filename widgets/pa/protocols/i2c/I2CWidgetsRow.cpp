/*
 * Ties the I2C parameter, settings page, filter and filter panel types to protocol code 100 and
 * passes on the protocol's own registration function.
 */
#include "widgets/pa/protocols/i2c/I2CWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"
#include "widgets/pa/protocols/i2c/cI2CSetDlg.h"

void registerI2CWidgets() {
    paRegisterWidgetsRow<cI2CParam, cI2CSetDlg, cI2CFilter, I2CFilterWidget>(100, registerI2COps);
}
