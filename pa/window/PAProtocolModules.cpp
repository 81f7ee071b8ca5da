#include "pa/window/PAProtocolModules.h"

#include "pa/protocols/can/widgets/CANWidgetsRow.h"
#include "pa/protocols/dali/DALIOpsRow.h"
#include "pa/protocols/i2c/widgets/I2CWidgetsRow.h"
#include "pa/protocols/ltpi/LTPIOpsRow.h"
#include "pa/protocols/lin/LINOpsRow.h"
#include "pa/protocols/modbus/MODBUSOpsRow.h"
#include "pa/protocols/smbus/widgets/SMBusWidgetsRow.h"
#include "pa/protocols/uart/UARTOpsRow.h"
#include "pa/protocols/usb_pd/USB_PDOpsRow.h"

#include <mutex>

// Once per process: every PA window asks for the rows, and a capture thread
// may be reading the table while a later window opens.
void paRegisterProtocolModules() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerI2CWidgets();
        registerUARTOps();
        registerMODBUSOps();
        registerDALIOps();
        registerLTPIOps();
        registerCANWidgets();
        registerLINOps();
        registerSMBusWidgets();
        registerUSBPDOps();
    });
}
