/*
 * Ties the I2S parameter, settings page, filter and filter panel types to the I2S protocol code
 * and passes on the protocol's own registration function.
 */
#include "widgets/pa/protocols/i2s/I2SWidgetsRow.h"

#include "engine/pa/protocols/i2s/I2SOpsRow.h"
#include "engine/pa/protocols/i2s/cI2SFilter.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/i2s/I2SFilterWidget.h"
#include "widgets/pa/protocols/i2s/cI2SSetDlg.h"

void registerI2SWidgets() {
    paRegisterWidgetsRow<cI2SParam, cI2SSetDlg, cI2SFilter, I2SFilterWidget>(kI2SProtocolCode,
                                                                             registerI2SOps);
}
