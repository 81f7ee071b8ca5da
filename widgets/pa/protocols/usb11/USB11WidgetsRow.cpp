#include "widgets/pa/protocols/usb11/USB11WidgetsRow.h"

#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/usb11/USB11FilterWidget.h"
#include "widgets/pa/protocols/usb11/cUSB11SetDlg.h"

void registerUSB11Widgets() {
    paRegisterWidgetsRow<cUSB11Param, cUSB11SetDlg, cUSB11Filter, USB11FilterWidget>(kUSB11ProtocolCode,
                                                                                     registerUSB11Ops);
}
