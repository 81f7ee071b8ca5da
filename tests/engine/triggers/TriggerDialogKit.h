#pragma once
// The protocol trigger dialogs as the capture controller makes them, for the
// tests that open them on a block.
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/TriggerEditor.h"
#include "widgets/triggers/bissc/BissC_Trigger.h"
#include "widgets/triggers/can/CAN_Trigger.h"
#include "widgets/triggers/dali/DALI_Trigger.h"
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_Trigger.h"
#include "widgets/triggers/i2c/I2C_Trigger.h"
#include "widgets/triggers/i2s/I2S_Trigger.h"
#include "widgets/triggers/i3c/I3C_Trigger.h"
#include "widgets/triggers/lin/LIN_Trigger.h"
#include "widgets/triggers/mdio/MDIO_Trigger.h"
#include "widgets/triggers/modbus/ModBus_Trigger.h"
#include "widgets/triggers/pmbus/PMBus_Trigger.h"
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"
#include "widgets/triggers/sent/SENT_Trigger.h"
#include "widgets/triggers/smbus/SMBus_Trigger.h"
#include "widgets/triggers/spi/SPI_Trigger.h"
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "widgets/triggers/usb11/USB11_Trigger.h"
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"
#include "widgets/triggers/VirtualClauseTrig_UI.h"

#include <memory>

inline void installTriggerDialogs() {
    static bool done = false;
    if (done)
        return;
    done = true;
    I2C_Trigger::install();
    HIDoverI2C_Trigger::install();
    I3C_Trigger::install();
    SMBus_Trigger::install();
    PMBus_Trigger::install();
    SPI_Trigger::install();
    CAN_Trigger::install();
    UART_Trigger::install();
    LIN_Trigger::install();
    DALI_Trigger::install();
    SENT_Trigger::install();
    ProfiBus_Trigger::install();
    ModBus_Trigger::install();
    BissC_Trigger::install();
    DP_AUX_Trigger::install();
    MDIO_Trigger::install();
    USB11_Trigger::install();
    USBPD_Trigger::install();
    XBaseT1S_Trigger::install();
    I2S_Trigger::install();
}

inline std::unique_ptr<VirtualClauseTrig_UI> openClauseDialog(int type, TRIG* block) {
    ClauseTriggerEditor* e = createClauseTriggerEditor(type, block, 32, false, nullptr);
    auto* dlg = dynamic_cast<VirtualClauseTrig_UI*>(e);
    if (!dlg)
        delete e;
    return std::unique_ptr<VirtualClauseTrig_UI>(dlg);
}
