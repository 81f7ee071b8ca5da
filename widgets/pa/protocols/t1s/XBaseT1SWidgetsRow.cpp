/*
 * Ties the 10BASE-T1S protocol code to its parameter, settings page, filter and filter panel types
 * in one paRegisterWidgetsRow call, which is also handed registerXBaseT1SOps.
 */
#include "widgets/pa/protocols/t1s/XBaseT1SWidgetsRow.h"

#include "engine/pa/protocols/t1s/XBaseT1SOpsRow.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/t1s/XBaseT1SFilterWidget.h"
#include "widgets/pa/protocols/t1s/cXBaseT1SSetDlg.h"

void registerXBaseT1SWidgets() {
    paRegisterWidgetsRow<cXBaseT1SParam, cXBaseT1SSetDlg, cXBaseT1SFilter, XBaseT1SFilterWidget>(
        kXBaseT1SProtocolCode, registerXBaseT1SOps);
}
