#include "engine/triggers/i3c/I3C_ClauseStruct.h"

#include "engine/triggers/TriggerCommand.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;    // S0
constexpr int kErrorsOffset = 345;    // S1
constexpr int kSdrErrorsOffset = 346; // S2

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
        bool hdr = fReadDdrNackErr;
        for (int i = 0; i < kI3CCondCount; ++i)
            hdr = hdr || namesHdrCcc(b + kI3CCondOffset + kI3CCondSize * i);
        b[kErrorsOffset] =
            quint8((fReadDdrNackErr ? 0x01 : 0) | (fPreambleErr ? 0x02 : 0) | (fParityErr ? 0x04 : 0) |
                   (fCrcErr ? 0x08 : 0) | (hdr ? 0x10 : 0) | (fTimingViolation ? 0x20 : 0));
        quint8 s2 = b[kSdrErrorsOffset] & 0x03;
        for (int k = 0; k < 6; ++k)
            s2 |= fTE[k] ? quint8(0x80 >> k) : 0;
        b[kSdrErrorsOffset] = s2;
        storeI2CTimingLimits(b, i16Timing, divisor);
        b[kPortOffset] = fI2CPort ? 1 : 0;
        return;
    }
    loadEvents(b[kEventsOffset]);
    const quint8 s1 = b[kErrorsOffset];
    fReadDdrNackErr = s1 & 0x01;
    fPreambleErr = s1 & 0x02;
    fParityErr = s1 & 0x04;
    fCrcErr = s1 & 0x08;
    fHdrMode = s1 & 0x10;
    fTimingViolation = s1 & 0x20;
    for (int k = 0; k < 6; ++k)
        fTE[k] = b[kSdrErrorsOffset] & (0x80 >> k);
    loadI2CTimingLimits(b, i16Timing, divisor);
    fI2CPort = b[kPortOffset] != 0;
}

quint8* I3C_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, fI2CPort, channels);
}

void I3C_ClauseStruct::writeDefaults(TRIG* block, bool port) {
    if (!block)
        return;
    I2C_ClauseStruct::writeDefaults(block, port);
    block->bytes()[kErrorsOffset] = 0x10;
}

void I3C_ClauseStruct::writeDefaultsFrom(TRIG* block, const qint16* channels, bool port) {
    I2C_ClauseStruct::writeDefaultsFrom(block, channels, port);
}
