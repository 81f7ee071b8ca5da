/*
 * Moves the bus events and the port choice between the model's fields and the trigger block, in
 * the direction given by encode.
 */
#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"

#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;
constexpr int kHighBitsOffset = 345;
} // namespace

void HIDoverI2C_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeEvents(&b[kEventsOffset]);
        // Bits 5-7 are cleared, including the 0x20 that the I2C model uses for timing violations.
        b[kHighBitsOffset] &= 0x1F;
        b[kPortOffset] = fI2cPort ? 1 : 0;
        return;
    }
    loadEvents(b[kEventsOffset]);
    fI2cPort = b[kPortOffset] != 0;
}
