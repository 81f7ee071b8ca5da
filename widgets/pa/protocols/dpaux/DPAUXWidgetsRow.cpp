/*
 * Gives the shared row template the dpaux folder's parameter, settings page, filter and filter
 * panel types, together with the protocol code and the engine's registration function, in a single
 * call.
 */
#include "widgets/pa/protocols/dpaux/DPAUXWidgetsRow.h"

#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/dpaux/DP_AUXFilterWidget.h"
#include "widgets/pa/protocols/dpaux/cDP_AUXSetDlg.h"

void registerDPAUXWidgets() {
    paRegisterWidgetsRow<cDP_AUXParam, cDP_AUXSetDlg, cDP_AUXFilter, DP_AUXFilterWidget>(kDPAUXProtocolCode,
                                                                                         registerDPAUXOps);
}
