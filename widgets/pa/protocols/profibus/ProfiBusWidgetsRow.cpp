/*
 * Ties the PROFIBUS parameter, settings page, filter and panel types to the PROFIBUS protocol
 * code, and passes the engine's registration function along in the same call.
 */
#include "widgets/pa/protocols/profibus/ProfiBusWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "widgets/pa/protocols/profibus/ProfiBusFilterWidget.h"
#include "widgets/pa/protocols/profibus/cProfiBusSetDlg.h"

void registerProfiBusWidgets() {
    paRegisterWidgetsRow<cProfiBusParam, cProfiBusSetDlg, cProfiBusFilter, ProfiBusFilterWidget>(
        kProfiBusProtocolCode, registerProfiBusOps);
}
