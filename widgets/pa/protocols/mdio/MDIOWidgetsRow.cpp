/*
 * Registers the MDIO settings page and filter panel under the MDIO protocol code through the
 * shared helper, which is also given registerMDIOOps for the engine side.
 */
#include "widgets/pa/protocols/mdio/MDIOWidgetsRow.h"

#include "engine/pa/protocols/mdio/MDIOOpsRow.h"
#include "engine/pa/protocols/mdio/cMDIOFilter.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/mdio/MDIOFilterWidget.h"
#include "widgets/pa/protocols/mdio/cMDIOSetDlg.h"

void registerMDIOWidgets() {
    paRegisterWidgetsRow<cMDIOParam, cMDIOSetDlg, cMDIOFilter, MDIOFilterWidget>(kMDIOProtocolCode,
                                                                                 registerMDIOOps);
}
