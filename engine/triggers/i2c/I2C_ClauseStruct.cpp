/*
 * Holds the I2C trigger's settings and moves them to and from the trigger block, scaling times by
 * the block's sample rate. Encoding turns the timing limits and the clock-stretch time-out into
 * rate-dependent units, and decoding reverses the limits while reading the time-out in ns.
 * Building a command checks the stretch ticks against the current rate before framing the block.
 * Two static functions write default blocks without needing a model.
 */
#include "engine/triggers/i2c/I2C_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;
constexpr int kViolationOffset = 345;
} // namespace

quint32 I2C_ClauseStruct::stretchPeriodNs(quint64 rate) {
    if (rate == 0)
        return 5;
    // Whole nanoseconds, rounded down: 100 MHz gives 10 and 150 MHz gives 6. Faster rates than 200
    // MHz share the fixed 4.
    return rate <= 200000000 ? quint32(1000000000 / rate) : 4;
}

int I2C_ClauseStruct::timingDivisor(quint64 rate) {
    return i2cTimingDivisor(rate);
}

bool I2C_ClauseStruct::encodeProtocol(bool encode) {
    if (encode && block().sampleRate < 1)
        block().sampleRate = 200000000;
    return cClauseTrig_Virtual::encodeProtocol(encode);
}

void I2C_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    I2CFamilyClause::restoreCarriedBits(before);
    quint8* b = block().bytes();
    b[kViolationOffset] = before.bytes()[kViolationOffset];
    std::memcpy(b + kI2CStretchWordOffset, before.bytes() + kI2CStretchWordOffset, 4);
}

void I2C_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    const quint64 rate = block().sampleRate;
    const int divisor = timingDivisor(rate);
    if (encode) {
        storeEvents(&b[kEventsOffset]);
        // Bits 0-4 are carried, bit 5 holds the violation check, and bits 6 and 7 are cleared.
        b[kViolationOffset] = quint8((b[kViolationOffset] & 0x1F) | (fTimingViolation ? 0x20 : 0));
        storeI2CTimingLimits(b, i16Timing, divisor);
        storeI2CClkStretch(b, fClkStretching, clkStretch, stretchPeriodNs(rate));
        b[kPortOffset] = fI2CPort ? 1 : 0;
        return;
    }
    loadEvents(b[kEventsOffset]);
    fTimingViolation = b[kViolationOffset] & 0x20;
    loadI2CTimingLimits(b, i16Timing, divisor);
    loadI2CClkStretch(b, &fClkStretching, &clkStretch);
    // Blocks come from files: a time-out beyond the range the dialog takes is cut.
    clkStretch.uiTimeoutNs = qMin(clkStretch.uiTimeoutNs, kI2CMaxTimeoutNs);
    fI2CPort = b[kPortOffset] != 0;
}

quint8* I2C_ClauseStruct::buildCommand(TRIG* callerBlock, QList<int>* channels) const {
    if (!callerBlock)
        return nullptr;
    quint8* b = callerBlock->bytes();
    quint32 w = qFromLittleEndian<quint32>(b + kI2CStretchWordOffset);
    if (w & 0x10) {
        // The rate may have changed since the dialog encoded the tick count.
        const quint32 period = stretchPeriodNs(block().sampleRate);
        const quint32 ticks = clkStretchTicks(clkStretch.uiTimeoutNs, period);
        // A 1000 ns time-out is 200 ticks at 5 ns; at a 10 ns period those ticks would mean 2000
        // ns, so they are recomputed. The second test avoids a rewrite when the time-out is no
        // exact multiple of the period but the ticks are already right. The product is 64-bit
        // because 24 bits of ticks times the period can exceed 32 bits.
        if (quint64(w >> 8) * period != clkStretch.uiTimeoutNs && (w >> 8) != ticks) {
            // The low byte holds the flags, among them the 0x10 tested above, and must survive the
            // new tick count.
            w = (w & 0xFF) | ticks << 8;
            qToLittleEndian<quint32>(w, b + kI2CStretchWordOffset);
        }
    }
    return buildFrameCommand(callerBlock, fI2CPort, channels);
}

void I2C_ClauseStruct::writeDefaults(TRIG* block, bool port) {
    if (!block)
        return;
    initTriggerBlock(block);
    // The start event is set after the block is initialised, so that the initialisation cannot
    // undo it.
    block->bytes()[kEventsOffset] |= 0x20;
    block->bytes()[kPortOffset] = port ? 1 : 0;
    qToLittleEndian<quint32>(0, block->bytes() + 329);
    qToLittleEndian<quint32>(1, block->bytes() + 333);
    block->bytes()[kI2CClkStretchingOffset] = 0;
}

void I2C_ClauseStruct::writeDefaultsFrom(TRIG* block, const qint16* channels, bool port) {
    if (!block)
        return;
    initTriggerBlock(block);
    block->bytes()[kEventsOffset] |= 0x20;
    block->bytes()[kPortOffset] = port ? 1 : 0;
    block->clause.sampleRateCopy = 200000000;
    // The list ends at the first -1: nothing after it is read.
    quint32 line[2] = {0, 1};
    // The null test precedes any read, and a negative entry stops the loop: {7, -1} gives SCL 7
    // and SDA 1, while a null list keeps 0 and 1.
    for (int s = 0; channels && s < 2 && channels[s] >= 0; ++s)
        line[s] = quint32(channels[s]);
    qToLittleEndian<quint32>(line[0], block->bytes() + 329);
    qToLittleEndian<quint32>(line[1], block->bytes() + 333);
}
