#include "pa/window/PAProtocolModules.h"

#include "pa/protocols/can/widgets/CANWidgetsRow.h"
#include "pa/protocols/dali/widgets/DALIWidgetsRow.h"
#include "pa/protocols/dp_aux/DPAUXOpsRow.h"
#include "pa/protocols/hid_i2c/widgets/HIDOverI2CWidgetsRow.h"
#include "pa/protocols/i2c/widgets/I2CWidgetsRow.h"
#include "pa/protocols/i3c/widgets/I3CWidgetsRow.h"
#include "pa/protocols/lin/widgets/LINWidgetsRow.h"
#include "pa/protocols/ltpi/LTPIOpsRow.h"
#include "pa/protocols/mctp/MCTPOpsRow.h"
#include "pa/protocols/modbus/widgets/MODBUSWidgetsRow.h"
#include "pa/protocols/pmbus/widgets/PMBusWidgetsRow.h"
#include "pa/protocols/profibus/widgets/ProfiBusWidgetsRow.h"
#include "pa/protocols/smbus/widgets/SMBusWidgetsRow.h"
#include "pa/protocols/uart/widgets/UARTWidgetsRow.h"
#include "pa/protocols/usb11/USB11OpsRow.h"
#include "pa/protocols/usb_pd/USB_PDOpsRow.h"

#include <mutex>

// Once per process: every PA window asks for the rows, and a capture thread
// may be reading the table while a later window opens.
void paRegisterProtocolModules() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerI2CWidgets();
        registerUARTWidgets();
        registerDALIWidgets();
        registerMODBUSWidgets();
        registerLTPIOps();
        registerCANWidgets();
        registerLINWidgets();
        registerSMBusWidgets();
        registerUSBPDOps();
        registerUSB11Ops();
        registerMCTPOps();
        registerDPAUXOps();
        registerProfiBusWidgets();
        registerHIDOverI2CWidgets();
        registerPMBusWidgets();
        registerI3CWidgets();
    });
}
