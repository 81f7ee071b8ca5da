#include "pa/window/PAProtocolModules.h"

#include "pa/protocols/can/widgets/CANWidgetsRow.h"
#include "pa/protocols/dali/widgets/DALIWidgetsRow.h"
#include "pa/protocols/i2c/widgets/I2CWidgetsRow.h"
#include "pa/protocols/ltpi/LTPIOpsRow.h"
#include "pa/protocols/lin/LINOpsRow.h"
#include "pa/protocols/modbus/MODBUSOpsRow.h"
#include "pa/protocols/smbus/widgets/SMBusWidgetsRow.h"
#include "pa/protocols/uart/widgets/UARTWidgetsRow.h"
#include "pa/protocols/usb11/USB11OpsRow.h"

#include <mutex>

// Once per process: every PA window asks for the rows, and a capture thread
// may be reading the table while a later window opens.
void paRegisterProtocolModules() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerI2CWidgets();
        registerUARTWidgets();
        registerMODBUSOps();
        registerDALIWidgets();
        registerLTPIOps();
        registerCANWidgets();
        registerLINOps();
        registerSMBusWidgets();
        registerUSB11Ops();
    });
}
