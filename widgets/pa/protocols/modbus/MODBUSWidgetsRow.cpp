/*
 * Ties the Modbus parameter, settings page, filter and panel types to the Modbus protocol code,
 * and passes the engine's own registration function along so that one call covers both sides.
 */
#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "widgets/pa/protocols/modbus/MODBUSFilterWidget.h"
#include "widgets/pa/protocols/modbus/cMODBUSSetDlg.h"

void registerMODBUSWidgets() {
    paRegisterWidgetsRow<cMODBUSParam, cMODBUSSetDlg, cMODBUSFilter, MODBUSFilterWidget>(kMODBUSProtocolCode,
                                                                                         registerMODBUSOps);
}
