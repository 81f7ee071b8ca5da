/*
 * Ties the SMBus protocol code to its parameter, settings page, filter and filter panel types in
 * one paRegisterWidgetsRow call, which is also handed registerSMBusOps.
 */
#include "widgets/pa/protocols/smbus/SMBusWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/smbus/SMBusOpsRow.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "widgets/pa/protocols/smbus/SMBusFilterWidget.h"
#include "widgets/pa/protocols/smbus/cSMBusSetDlg.h"

void registerSMBusWidgets() {
    paRegisterWidgetsRow<cSMBusParam, cSMBusSetDlg, cSMBusFilter, SMBusFilterWidget>(kSMBusProtocolCode,
                                                                                     registerSMBusOps);
}
