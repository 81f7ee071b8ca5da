/*
 * Ties the BiSS-C parameter, settings page, filter and filter panel types together under the
 * protocol's code in one registration call, which is also handed the engine's registerBissCOps
 * function.
 */
#include "widgets/pa/protocols/bissc/BissCWidgetsRow.h"

#include "engine/pa/protocols/bissc/BissCOpsRow.h"
#include "engine/pa/protocols/bissc/cBissCFilter.h"
#include "engine/pa/protocols/bissc/cBissCParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/bissc/BissCFilterWidget.h"
#include "widgets/pa/protocols/bissc/cBissCSetDlg.h"

void registerBissCWidgets() {
    paRegisterWidgetsRow<cBissCParam, cBissCSetDlg, cBissCFilter, BissCFilterWidget>(kBissCProtocolCode,
                                                                                     registerBissCOps);
}
