/*
 * Registers the settings page and the filter panel for both MCTP protocol codes in one call,
 * handing the shared helper registerMCTPOps as the function for their engine side.
 */
#include "widgets/pa/protocols/mctp/MCTPWidgetsRow.h"

#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/mctp/MCTPFilterWidget.h"
#include "widgets/pa/protocols/mctp/MCTPSetDlg.h"

void registerMCTPWidgets() {
    // Slot 1 is the message list's panel.
    paRegisterTwoReportWidgetsRows<cMCTPParam, MCTPSetDlg, cMCTPFilter, MCTPFilterWidget>(
        {kMCTPOverSMBusCode, kMCTPOverI3CCode}, registerMCTPOps);
}
