#include "widgets/pa/protocols/usb_pd/USBPDWidgetsRow.h"

#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/usb_pd/cUSB_PDFilterWidget.h"
#include "widgets/pa/protocols/usb_pd/cUSB_PDSetDlg.h"

void registerUSBPDWidgets() {
    paRegisterWidgetsRow<cUSB_PDParam, cUSB_PDSetDlg, cUSB_PDFilter, cUSB_PDFilterWidget>(kUSBPDProtocolCode,
                                                                                          registerUSBPDOps);
}
