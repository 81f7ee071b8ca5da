/*
 * Ties the DALI settings page and filter panel to their parameter and filter types under the DALI
 * protocol code, handing the engine's registration function to the shared template.
 */
#include "widgets/pa/protocols/dali/DALIWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/dali/DALIOpsRow.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "widgets/pa/protocols/dali/DALIFilterWidget.h"
#include "widgets/pa/protocols/dali/cDALISetDlg.h"

void registerDALIWidgets() {
    paRegisterWidgetsRow<cDALIParam, cDALISetDlg, cDALIFilter, DALIFilterWidget>(kDALIProtocolCode,
                                                                                 registerDALIOps);
}
