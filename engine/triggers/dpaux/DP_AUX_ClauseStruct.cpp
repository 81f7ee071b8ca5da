#include "engine/triggers/dpaux/DP_AUX_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QtEndian>

namespace {
constexpr int kHalfBitRateOffset = 128;
constexpr int kPortOffset = 328;
constexpr int kChannelOffset = 329;
constexpr int kHalfBitOffset = 333;
constexpr int kQuarterBitOffset = 335;
constexpr int kTimeoutOffset = 337;
constexpr int kSimpleOffset = 339;
constexpr int kInstrumentBytes = 340; // +340..+343, sent as they stand
constexpr int kInstrumentByteCount = 4;
constexpr quint8 kRecordByte0Kept = 0xFE;

constexpr quint32 kHzPerMHz = 1000000; // the defaults take their counts per MHz

void put16(quint8* b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b + at);
}

// The timing words and time-out of the defaults for rate.
void writeDefaultTiming(quint8* b, quint64 rate) {
    put16(b, kHalfBitOffset, DP_AUX_ClauseStruct::sampleTiming(double(rate), kHzPerMHz, 0.5));
    put16(b, kQuarterBitOffset, DP_AUX_ClauseStruct::sampleTiming(double(rate), kHzPerMHz, 0.25));
    put16(b, kTimeoutOffset, DP_AUX_ClauseStruct::noReplyTimeout(rate));
}

// The default block for the rate it held and the port; the rate is not kept.
quint8* clearForDefaults(TRIG* block, bool dedicatedPort) {
    const quint64 rate = block->sampleRate;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kPortOffset] = dedicatedPort ? 1 : 0;
    writeDefaultTiming(b, rate);
    b[kSimpleOffset] = DP_AUX_ClauseStruct::SofSource;
    return b;
}
} // namespace

quint16 DP_AUX_ClauseStruct::sampleTiming(double rate, quint32 halfBitRate, double factor) {
    return quint16(bitTimingSamples(rate, halfBitRate, factor, 0xFFFF));
}

quint16 DP_AUX_ClauseStruct::noReplyTimeout(quint64 rate) {
    // From this rate on the count no longer fits; tested before the product
    // could overflow.
    constexpr quint64 kFullRate = quint64(0x10000) * 256 * 1000000 / 400;
    if (rate >= kFullRate)
        return 0xFFFF;
    return quint16(double(rate * 400 / 1000000) * (1.0 / 256));
}

void DP_AUX_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        b[kSimpleOffset] =
            quint8((b[kSimpleOffset] & ~kSimpleTriggerBits) | (simpleTriggers & kSimpleTriggerBits));
        // A negative rate from a file counts as no rate.
        const qint64 signedRate = qint64(block().sampleRate);
        const quint64 rate = signedRate > 0 ? quint64(signedRate) : 0;
        put16(b, kHalfBitOffset, sampleTiming(double(rate), halfBitRate, 1.0));
        put16(b, kQuarterBitOffset, sampleTiming(double(rate), halfBitRate, 0.5));
        put16(b, kTimeoutOffset, noReplyTimeout(rate));
        b[kPortOffset] = port;
        qToLittleEndian<quint32>(halfBitRate, b + kHalfBitRateOffset);
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    simpleTriggers = quint8((simpleTriggers & ~kSimpleTriggerBits) | (b[kSimpleOffset] & kSimpleTriggerBits));
    port = b[kPortOffset];
    halfBitRate = qFromLittleEndian<quint32>(b + kHalfBitRateOffset);
}

void DP_AUX_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    carryBits(before,
              {{kSimpleOffset, quint8(~kSimpleTriggerBits)}, {kInstrumentBytes, 0xFF, kInstrumentByteCount}},
              {kDPAuxCondOffset, kDPAuxCondSize, kDPAuxCondCount}, {{0, kRecordByte0Kept}});
}

quint8* DP_AUX_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, isPortMapping(), channels);
}

void DP_AUX_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (block)
        clearForDefaults(block, dedicatedPort);
}

void DP_AUX_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int dedicatedPort,
                                                const void*, int) {
    if (!block)
        return;
    quint8* b = clearForDefaults(block, dedicatedPort != 0);
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kChannelOffset);
}
