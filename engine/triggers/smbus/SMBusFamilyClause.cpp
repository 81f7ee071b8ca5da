/*
 * Encodes and decodes the settings the SMBus and PMBus triggers share, and builds their command.
 * Default blocks and the clock-stretch word are delegated to the I2C code. Times are kept in
 * nanoseconds in the model but as sample-period ticks in the block, so each conversion to ticks
 * goes through periodOf.
 */
#include "engine/triggers/smbus/SMBusFamilyClause.h"

#include "engine/protocols/i2c/I2CSamplePeriod.h"
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"

#include <QtEndian>

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;
constexpr int kPecOffset = 345;

quint32 periodOf(quint64 rate) {
    // A rate of 0 from a file takes the default rate's period.
    return quint32(blobSamplePeriodNs(rate));
}
} // namespace

SMBusFamilyClause::SMBusFamilyClause(const TRIG* block, int triggerType)
    : I2CFamilyClause(block, triggerType) {}

void SMBusFamilyClause::writeDefaults(TRIG* block, bool dedicatedPort) {
    I2C_ClauseStruct::writeDefaults(block, dedicatedPort);
}

void SMBusFamilyClause::writeProtocolDefaults(TRIG* block, const quint16* channels, bool dedicatedPort) {
    // A null list stands for channels 0 and 1; otherwise both of the first two entries are read.
    const qint16 c[2] = {channels ? qint16(channels[0]) : qint16(0),
                         channels ? qint16(channels[1]) : qint16(1)};
    I2C_ClauseStruct::writeDefaultsFrom(block, c, dedicatedPort);
}

void SMBusFamilyClause::writeDefaultsFrom(TRIG* block, const qint16* channels, bool dedicatedPort) {
    I2C_ClauseStruct::writeDefaultsFrom(block, channels, dedicatedPort);
}

quint32 SMBusFamilyClause::stretchWord(quint32 word, const ClkStretchSettings& c, quint64 rate) {
    return storeClkStretch(word, c, periodOf(rate));
}

void SMBusFamilyClause::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeEvents(&b[kEventsOffset]);
        // The check is bit 7. Bits 0-4 keep their stored value, bits 5 and 6 are written as 0.
        b[kPecOffset] = quint8((b[kPecOffset] & 0x1F) | (fCheckPec ? 0x80 : 0));
        storeI2CClkStretch(b, fClkStretching, clkStretch, periodOf(block().sampleRate));
        b[kPortOffset] = fI2cPort ? 1 : 0;
        return;
    }
    loadEvents(b[kEventsOffset]);
    fCheckPec = b[kPecOffset] & 0x80;
    loadI2CClkStretch(b, &fClkStretching, &clkStretch);
    fI2cPort = b[kPortOffset] != 0;
}

quint8* SMBusFamilyClause::buildCommand(TRIG* callerBlock, QList<int>* channels) const {
    if (!callerBlock)
        return nullptr;
    quint8* b = callerBlock->bytes();
    const quint32 w = qFromLittleEndian<quint32>(b + kI2CStretchWordOffset);
    // Bit 4 of the word is the time-out check and bits 8-31 hold its ticks; without the check the
    // word stays as it is.
    if (w & 0x10) {
        // The rate may have changed since the dialog encoded the tick count.
        const quint32 period = periodOf(block().sampleRate);
        // Compared in nanoseconds, widened to 64 bits so the product cannot overflow: 1000 ticks
        // of 5 ns match a time-out of 5000 ns and nothing is written. A time-out that is no
        // multiple of the period never matches and is converted again. The low byte with the flags
        // is kept.
        if (quint64(w >> 8) * period != clkStretch.uiTimeoutNs)
            qToLittleEndian<quint32>((w & 0xFF) | clkStretchTicks(clkStretch.uiTimeoutNs, period) << 8,
                                     b + kI2CStretchWordOffset);
    }
    return buildFrameCommand(callerBlock, fI2cPort, channels);
}
