/*
 * Maps the PROFIBUS settings to the trigger block and prepares default blocks at a 200 MHz sample
 * rate. The event flags are packed across two neighbouring bytes, so encode and decode must use
 * the same split. The bit period fields are derived from the sample rate and bit rate; a decode
 * takes the bit rate from +120 and leaves the periods unread.
 */
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kBitRateOffset = 120;
constexpr int kPortFlagOffset = 124;
constexpr int kPortDefaultsOffset = 328;
constexpr int kChannelOffset = 329;
constexpr int kBitPeriodOffset = 333;
constexpr int kHalfPeriodOffset = 335;
constexpr int kEventsOffset = 337;
constexpr int kErrorsOffset = 338;
constexpr quint8 kStartOfFrameBit = 0x40;
constexpr quint8 kStartBitHighBit = 0x80;
constexpr quint16 kPeriodMask = 0x7FFF;
constexpr quint64 kDefaultsRate = 200000000;
constexpr quint32 kDefaultBitRate = 9600;

// Fields of the protocol analyzer's PROFIBUS settings record.
constexpr int kPaPortFlag = 8;
constexpr int kPaStartBit = 132;

// Replaces the low 15 bits and keeps the top bit of the field, which is not part of the period.
void putPeriod(quint8* at, quint32 samples) {
    const quint16 kept = qFromLittleEndian<quint16>(at) & ~kPeriodMask;
    qToLittleEndian<quint16>(quint16(kept | (samples & kPeriodMask)), at);
}

// The sample rate is set after initTriggerBlock, since the initialization would overwrite an
// earlier value.
void writeCommonDefaults(TRIG* block) {
    initTriggerBlock(block);
    block->sampleRate = kDefaultsRate;
    block->bytes()[kEventsOffset] |= kStartOfFrameBit;
}
} // namespace

void ProfiBus_ClauseStruct::writeBitTiming(TRIG* block, double sampleRate, quint32 bitRate) {
    if (!block)
        return;
    quint8* b = block->bytes();
    // Saturates rather than keeping the low bits of a period the field
    // cannot hold.
    putPeriod(b + kBitPeriodOffset, bitTimingSamples(sampleRate, bitRate, 1.0, kPeriodMask));
    // At 200 MHz a rate of 6000 bit/s needs about 33333 samples, so the full period saturates at
    // 32767 while the half period, about 16667, still fits.
    putPeriod(b + kHalfPeriodOffset, bitTimingSamples(sampleRate, bitRate, 0.5, kPeriodMask));
}

void ProfiBus_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        writeBitTiming(&block(), double(qint64(block().sampleRate)), bitRate);
        // The low three frame flags go to bits 5-7 here and the upper five to bits 0-4 of the next
        // byte, below the three line flags. For example, frameFlags 0x0A stores 0x40 here and 0x01
        // there.
        b[kEventsOffset] = quint8((b[kEventsOffset] & 0x1F) | (frameFlags & 0x07) << 5);
        b[kErrorsOffset] = quint8(frameFlags >> 3 | (lineFlags & 0x07) << 5);
        qToLittleEndian<quint32>(bitRate, b + kBitRateOffset);
        b[kPortFlagOffset] = fPortMapping ? 1 : 0;
        return;
    }
    // Reverses the split above; the start-of-frame bit 0x40 of the defaults comes back as
    // frameFlags 0x02.
    frameFlags = quint8(b[kEventsOffset] >> 5 | (b[kErrorsOffset] & 0x1F) << 3);
    lineFlags = quint8(b[kErrorsOffset] >> 5);
    bitRate = qFromLittleEndian<quint32>(b + kBitRateOffset);
    fPortMapping = b[kPortFlagOffset] != 0;
}

// The port choice passed on is this model's fPortMapping, so the model has to hold the wanted
// setting before the call.
quint8* ProfiBus_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, fPortMapping, channels);
}

void ProfiBus_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (!block)
        return;
    writeCommonDefaults(block);
    quint8* b = block->bytes();
    qToLittleEndian<quint32>(0, b + kChannelOffset);
    writeBitTiming(block, double(kDefaultsRate), kDefaultBitRate);
    b[kPortDefaultsOffset] = b[kPortFlagOffset] = dedicatedPort ? 1 : 0;
}

void ProfiBus_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int bitRate, int,
                                                  const void* paSettings, int paSettingsLength) {
    if (!block)
        return;
    writeCommonDefaults(block);
    quint8* b = block->bytes();
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kChannelOffset);
    const quint32 rate = quint32(qMax(bitRate, 0));
    writeBitTiming(block, double(kDefaultsRate), rate);
    // The record comes from the analyzer's settings or a file: a field past
    // its given size is not read.
    const auto* pa = static_cast<const quint8*>(paSettings);
    // The four-byte field at 132 needs a record of at least 136 bytes, and its lowest bit alone
    // decides. The bit set here is decoded as lineFlags 0x04.
    if (pa && paSettingsLength >= kPaStartBit + 4 && (qFromLittleEndian<quint32>(pa + kPaStartBit) & 1))
        b[kErrorsOffset] |= kStartBitHighBit;
    // A missing or too short record gives 0.
    b[kPortDefaultsOffset] = pa && paSettingsLength > kPaPortFlag && pa[kPaPortFlag] != 0 ? 1 : 0;
    qToLittleEndian<quint32>(rate, b + kBitRateOffset);
    block->clause.sampleRateCopy = kDefaultsRate;
}
