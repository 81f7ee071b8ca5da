/*
 * Ties the PMBus parameter, settings page, filter and panel types to the PMBus protocol code, and
 * passes the engine's registration function along with them in the same call.
 */
#include "widgets/pa/protocols/pmbus/PMBusWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"
#include "widgets/pa/protocols/pmbus/cPMBusSetDlg.h"

void registerPMBusWidgets() {
    paRegisterWidgetsRow<cPMBusParam, cPMBusSetDlg, cPMBusFilter, PMBusFilterWidget>(kPMBusProtocolCode,
                                                                                     registerPMBusOps);
}
