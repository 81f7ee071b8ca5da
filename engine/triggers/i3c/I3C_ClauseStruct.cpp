/*
 * Moves the I3C protocol settings between the clause's fields and the trigger block, and builds
 * the device command from a block. encodeProtocolSettings serves both directions over the same
 * offsets, so a setting added to one half needs its counterpart in the other. Timing limits,
 * defaults and the frame come from code shared with the I2C family.
 */
#include "engine/triggers/i3c/I3C_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/triggers/i2c/I2CFamilyRecord.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;    // S0
constexpr int kErrorsOffset = 345;    // S1
constexpr int kSdrErrorsOffset = 346; // S2
constexpr quint8 kHdrModeBit = 0x10;

using I = I3C_ClauseStruct;
// The error byte S1 but for its HDR bit; bits 6 and 7 are cleared.
const TrigFlagBit<I> kErrorBits[] = {
    {&I::fReadDdrNackErr, 0x01}, {&I::fPreambleErr, 0x02},     {&I::fParityErr, 0x04},
    {&I::fCrcErr, 0x08},         {&I::fTimingViolation, 0x20},
};

// True for a CCC condition (kind 2) whose code is 20h to 22h, the three HDR entry codes. The kind
// is checked because an address condition names no CCC.
bool namesHdrCcc(const quint8* record) {
    return (record[0] & 3) == 2 && record[2] >= 0x20 && record[2] <= 0x22;
}
} // namespace

// I3C and both MCTP types share the one I2C-family frame.
int I3C_ClauseStruct::timingDivisor(quint64 rate) {
    return i2cTimingDivisor(rate);
}

void I3C_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    const int divisor = timingDivisor(block().sampleRate);
    if (encode) {
        storeEvents(&b[kEventsOffset]);
        // Reads the records in the block, not the condition objects, so the conditions must
        // already be stored there.
        bool hdr = fReadDdrNackErr;
        for (int i = 0; i < kI3CCondCount; ++i)
            hdr = hdr || namesHdrCcc(b + kI3CCondOffset + kI3CCondSize * i);
        // The HDR bit follows the conditions, not the stored flag.
        b[kErrorsOffset] = hdr ? kHdrModeBit : 0;
        // Has to follow the plain assignment above, which would wipe the error flags.
        storeTrigFlags(*this, b[kErrorsOffset], kErrorBits);
        // Keeps bits 0 and 1 as found; fTE[0] goes to bit 7 and fTE[5] to bit 2.
        quint8 s2 = b[kSdrErrorsOffset] & 0x03;
        for (int k = 0; k < 6; ++k)
            s2 |= fTE[k] ? quint8(0x80 >> k) : 0;
        b[kSdrErrorsOffset] = s2;
        storeI2CTimingLimits(b, i16Timing, divisor);
        b[kPortOffset] = fI2CPort ? 1 : 0;
        return;
    }
    loadEvents(b[kEventsOffset]);
    loadTrigFlags(*this, b[kErrorsOffset], kErrorBits);
    fHdrMode = b[kErrorsOffset] & kHdrModeBit;
    for (int k = 0; k < 6; ++k)
        fTE[k] = b[kSdrErrorsOffset] & (0x80 >> k);
    loadI2CTimingLimits(b, i16Timing, divisor);
    fI2CPort = b[kPortOffset] != 0;
}

quint8* I3C_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    quint8* cmd = buildFrameCommand(callerBlock, fI2CPort, channels);
    // MCTP over SMBus/I2C goes out in the instrument's I2C mode, which reads
    // I2C condition records.
    const TrigCmdFrame* frame = trigCmdFrameOfType(kMCTPOverSMBusTriggerType);
    // Converts the records inside the new command, so the caller's block keeps its I3C form.
    if (cmd && frame && callerBlock && callerBlock->triggerType == kMCTPOverSMBusTriggerType)
        for (int i = 0; i < frame->conditionCount; ++i)
            i3cRecordAsI2C(cmd + kTrigCmdFixedSize + frame->settingsLength + i * frame->conditionStride);
    return cmd;
}

void I3C_ClauseStruct::writeDefaults(TRIG* block, bool port) {
    if (!block)
        return;
    I2C_ClauseStruct::writeDefaults(block, port);
    // Written after the family's defaults so that they cannot overwrite it.
    block->bytes()[kErrorsOffset] = 0x10;
}

void I3C_ClauseStruct::writeDefaultsFrom(TRIG* block, const qint16* channels, bool port) {
    I2C_ClauseStruct::writeDefaultsFrom(block, channels, port);
}
