#include "widgets/pa/protocols/ltpi/LTPIWidgetsRow.h"

#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/ltpi/LTPIFilterWidget.h"
#include "widgets/pa/protocols/ltpi/LTPISetDlg.h"

void registerLTPIWidgets() {
    // Slot 1 is the tunnel report's panel.
    paRegisterTwoReportWidgetsRows<cLTPIParam, LTPISetDlg, cLTPIFilter, LTPIFilterWidget>({kLTPIProtocolCode},
                                                                                          registerLTPIOps);
}
