/*
 * Sets up a HID over I2C trigger model over a trigger block, with one condition object per slot
 * plus counters and timers, and moves the bus events and port choice between fields and block
 * bytes.
 */
#include "engine/triggers/hid_i2c/HIDoverI2C_ClauseStruct.h"

#include "engine/triggers/hid_i2c/HIDoverI2C_TrigObj.h"

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;
constexpr int kHighBitsOffset = 345;
} // namespace

HIDoverI2C_ClauseStruct::HIDoverI2C_ClauseStruct(const TRIG* block)
    : SMBusFamilyClause(block, kHIDoverI2CTriggerType) {
    for (int i = 0; i < kI2CCondCount; ++i)
        setTrigObj(i, new HIDoverI2C_TrigObj(i, i));
    createCounterAndTimerObjects();
}

HIDoverI2C_TrigObj* HIDoverI2C_ClauseStruct::condition(int i) const {
    // The cast relies on the constructor having filled these slots with this type; an index
    // outside them gives null.
    return i >= 0 && i < kI2CCondCount ? static_cast<HIDoverI2C_TrigObj*>(trigObj(i)) : nullptr;
}

void HIDoverI2C_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        // Mask 0x81 carries bits 0 and 7 over and clears the rest, so an unticked event does not
        // linger.
        b[kEventsOffset] = quint8((b[kEventsOffset] & 0x81) | (fNack ? 0x02 : 0) | (fAck ? 0x04 : 0) |
                                  (fStop ? 0x08 : 0) | (fRepeatStart ? 0x10 : 0) | (fStart ? 0x20 : 0));
        b[kHighBitsOffset] &= 0x1F;
        b[kPortOffset] = fI2cPort ? 1 : 0;
        return;
    }
    const quint8 ev = b[kEventsOffset];
    fNack = ev & 0x02;
    fAck = ev & 0x04;
    fStop = ev & 0x08;
    fRepeatStart = ev & 0x10;
    fStart = ev & 0x20;
    fI2cPort = b[kPortOffset] != 0;
}
