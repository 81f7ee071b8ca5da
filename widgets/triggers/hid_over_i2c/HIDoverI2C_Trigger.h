#pragma once
// The HID over I2C trigger dialog: the SMBus-family dialog with SCL and SDA,
// without clock stretching and without controls of its own; its eight
// conditions are HID over I2C conditions. It builds the I2C family's
// 279-byte trigger command.
#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"
#include "widgets/triggers/smbus/SMBusFamilyTrigger.h"

class HIDoverI2C_TrigObjWidget;

class HIDoverI2C_Trigger : public SMBusFamilyTriggerOf<HIDoverI2C_ClauseStruct, HIDoverI2C_TrigObjWidget> {
    Q_OBJECT
public:
    HIDoverI2C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the HID over I2C trigger type (29).
    static void install();

protected:
    // The simple trigger events and the port are all the dialog's settings.
    void protocolToModel() override {}
    void protocolFromModel() override {}
    void protocolDefaults() override {}
};
