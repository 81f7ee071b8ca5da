#include "widgets/pa/protocols/uart/UARTWidgetsRow.h"

#include "widgets/pa/framework/PAWidgetsRow.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "widgets/pa/protocols/uart/UARTFilterWidget.h"
#include "widgets/pa/protocols/uart/cUARTSetDlg.h"

void registerUARTWidgets() {
    paRegisterWidgetsRow<cUARTParam, cUARTSetDlg, cUARTFilter, UARTFilterWidget>(kUARTProtocolCode,
                                                                                 registerUARTOps);
}
