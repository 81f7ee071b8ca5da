/*
 * Connects the parameter, settings page, filter and filter panel types from the dp_aux folder to
 * kDPAUXProtocolCode through the shared row template, passing registerDPAUXOps along for the
 * engine side.
 */
#include "widgets/pa/protocols/dp_aux/DPAUXWidgetsRow.h"

#include "engine/pa/protocols/dp_aux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dp_aux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dp_aux/cDP_AUXParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/dp_aux/DP_AUXFilterWidget.h"
#include "widgets/pa/protocols/dp_aux/cDP_AUXSetDlg.h"

void registerDPAUXWidgets() {
    paRegisterWidgetsRow<cDP_AUXParam, cDP_AUXSetDlg, cDP_AUXFilter, DP_AUXFilterWidget>(kDPAUXProtocolCode,
                                                                                         registerDPAUXOps);
}
