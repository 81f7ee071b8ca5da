#pragma once
// The clause model of the HID over I2C trigger: eight HID over I2C
// conditions, two counters and two timers over a copy of the trigger block,
// the simple trigger events and the dedicated-port choice. It is the I2C
// family's model without clock stretching, timing limits or PEC, and builds
// the family's 279-byte trigger command with the same port operations.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"
#include "engine/triggers/smbus/SMBusFamilyClause.h"

class HIDoverI2C_ClauseStruct
    : public cClauseTrigOf<HIDoverI2C_TrigObj, kI2CCondCount, kHIDoverI2CTriggerType, SMBusFamilyClause> {
public:
    using cClauseTrigOf::cClauseTrigOf;

protected:
    // Only the simple-trigger bits, the high bits of +345 and the port flag:
    // +113..+136 belong to the conditions, the clock-stretch and timing words
    // are never written.
    void encodeProtocolSettings(bool encode) override;
};
