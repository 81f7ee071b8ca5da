/*
 * Ties the LIN classes, in the order parameters, page, filter and panel, to kLINProtocolCode in
 * one call that is also handed registerLINOps.
 */
#include "widgets/pa/protocols/lin/LINWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/lin/LINOpsRow.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "widgets/pa/protocols/lin/LINFilterWidget.h"
#include "widgets/pa/protocols/lin/cLINSetDlg.h"

void registerLINWidgets() {
    paRegisterWidgetsRow<cLINParam, cLINSetDlg, cLINFilter, LINFilterWidget>(kLINProtocolCode,
                                                                             registerLINOps);
}
