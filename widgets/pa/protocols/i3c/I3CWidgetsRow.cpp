/*
 * Ties the I3C parameter, page, filter and panel classes to kI3CProtocolCode in one call that is
 * also handed registerI3COps.
 */
#include "widgets/pa/protocols/i3c/I3CWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"
#include "widgets/pa/protocols/i3c/I3CSetDlg.h"

void registerI3CWidgets() {
    paRegisterWidgetsRow<cI3CParam, I3CSetDlg, cI3CFilter, I3CFilterWidget>(kI3CProtocolCode, registerI3COps);
}
