#include "pa/window/PAProtocolModules.h"

#include "pa/protocols/dali/DALIOpsRow.h"
#include "pa/protocols/i2c/widgets/I2CWidgetsRow.h"
#include "pa/protocols/modbus/MODBUSOpsRow.h"
#include "pa/protocols/uart/UARTOpsRow.h"

void paRegisterProtocolModules() {
    registerI2CWidgets();
    registerUARTOps();
    registerMODBUSOps();
    registerDALIOps();
}
