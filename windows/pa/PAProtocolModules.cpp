#include "windows/pa/PAProtocolModules.h"

#include "widgets/pa/protocols/can/CANWidgetsRow.h"
#include "widgets/pa/protocols/dali/DALIWidgetsRow.h"
#include "widgets/pa/protocols/dpaux/DPAUXWidgetsRow.h"
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CWidgetsRow.h"
#include "widgets/pa/protocols/i2c/I2CWidgetsRow.h"
#include "widgets/pa/protocols/i3c/I3CWidgetsRow.h"
#include "widgets/pa/protocols/lin/LINWidgetsRow.h"
#include "widgets/pa/protocols/ltpi/LTPIWidgetsRow.h"
#include "widgets/pa/protocols/mctp/MCTPWidgetsRow.h"
#include "widgets/pa/protocols/t1s/XBaseT1SWidgetsRow.h"
#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"
#include "widgets/pa/protocols/pmbus/PMBusWidgetsRow.h"
#include "widgets/pa/protocols/profibus/ProfiBusWidgetsRow.h"
#include "widgets/pa/protocols/pwm/PWMWidgetsRow.h"
#include "widgets/pa/protocols/smbus/SMBusWidgetsRow.h"
#include "widgets/pa/protocols/spi/SPIWidgetsRow.h"
#include "widgets/pa/protocols/i2s/I2SWidgetsRow.h"
#include "widgets/pa/protocols/bissc/BissCWidgetsRow.h"
#include "widgets/pa/protocols/mdio/MDIOWidgetsRow.h"
#include "widgets/pa/protocols/uart/UARTWidgetsRow.h"
#include "widgets/pa/protocols/usb11/USB11WidgetsRow.h"
#include "widgets/pa/protocols/usb_pd/USBPDWidgetsRow.h"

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
        registerLTPIWidgets();
        registerCANWidgets();
        registerLINWidgets();
        registerSMBusWidgets();
        registerUSBPDWidgets();
        registerUSB11Widgets();
        registerMCTPWidgets();
        registerDPAUXWidgets();
        registerProfiBusWidgets();
        registerHIDOverI2CWidgets();
        registerPMBusWidgets();
        registerI3CWidgets();
        registerSPIWidgets();
        registerBissCWidgets();
        registerMDIOWidgets();
        registerXBaseT1SWidgets();
        registerI2SWidgets();
        registerPWMWidgets();
    });
}
