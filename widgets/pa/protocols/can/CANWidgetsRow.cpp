/*
 * Ties the CAN parameter, settings page, filter and filter panel types together under the
 * protocol's code in one registration call, along with the engine's registerCANOps function.
 */
#include "widgets/pa/protocols/can/CANWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "widgets/pa/protocols/can/CANFilterWidget.h"
#include "widgets/pa/protocols/can/cCANSetDlg.h"

void registerCANWidgets() {
    paRegisterWidgetsRow<cCANParam, cCANSetDlg, cCANFilter, CANFilterWidget>(kCANProtocolCode,
                                                                             registerCANOps);
}
