#pragma once
// Address statistics of a HID over I2C capture: the I2C tree under its own
// root, with the address width in each address caption.
#include "engine/pa/protocols/i2c/cI2CStat.h"

class cHIDOverI2CStat : public cI2CStat {
public:
    explicit cHIDOverI2CStat(PAProtocolInstance* instance) : cI2CStat(instance, "HIDOverI2C Bus", true) {}
    // One data byte more in the current transfer's length.
    void countTransferByte() { countLengthByte(); }
};
