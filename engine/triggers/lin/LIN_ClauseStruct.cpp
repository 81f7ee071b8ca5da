/*
 * Moves the LIN settings between the model's fields and fixed byte offsets of the trigger block,
 * and fills blocks for a new trigger or for one made from a capture. The bit rate at +112 is the
 * stored setting. The period and half period from +334 on are derived from it and the sample rate,
 * so an encode writes them again and a decode does not read them. The static methods work on a raw
 * block and need no model.
 */
#include "engine/triggers/lin/LIN_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/lin/LIN_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kBitRateOffset = 112;
constexpr int kEventsOffset = 332;
constexpr int kErrorsOffset = 333;
constexpr int kPeriodOffset = 334;
constexpr int kHalfPeriodOffset = 337;
constexpr quint32 kDefaultBitRate = 9600;
constexpr quint32 kProtocolRateCopy = 200000000;
constexpr quint8 kStartOfFrameBit = 0x20;
constexpr quint8 kLin2xBit = 0x20;
// Version index of the protocol analyzer's LIN settings record; 2 is LIN 1.3.
constexpr int kPaVersionOffset = 128;
constexpr qint32 kPaVersionLin13 = 2;

const TrigCmdFrame& frame() {
    return *trigCmdFrameOfType(kLINTriggerType);
}

using LinModel = LIN_ClauseStruct;
// Model bit -> bit of the event byte (+332) or the error byte (+333).
constexpr TrigEventBit kEventBits[] = {
    {LinModel::StartOfFrame, kEventsOffset, 0x20}, {LinModel::EndOfFrame, kEventsOffset, 0x08},
    {LinModel::SyncFrame, kEventsOffset, 0x10},    {LinModel::DataFrame, kEventsOffset, 0x04},
    {LinModel::WakeUpFrame, kEventsOffset, 0x02},  {LinModel::SyncError, kErrorsOffset, 0x10},
    {LinModel::ParityError, kErrorsOffset, 0x08},  {LinModel::ChecksumError, kErrorsOffset, 0x04}};
// The model's bit numbers differ from the block's: optionFlags 3, both options, becomes 0x42 in
// the error byte.
constexpr TrigEventBit kOptionBits[] = {{LinModel::StopBitError, kErrorsOffset, 0x02},
                                        {LinModel::EnhancedChecksum, kErrorsOffset, 0x40}};

// Spreads a 19-bit value over three bytes, low byte first: 200000 (0x30D40) is stored as 40 0D 03.
// Higher bits would be cut off, so callers saturate the value beforehand; the top five bits of the
// third byte become zero.
void put19(quint8* b, int offset, quint32 v) {
    qToLittleEndian<quint16>(quint16(v), b + offset);
    b[offset + 2] = quint8((v >> 16) & 0x07);
}
} // namespace

// The block must not be null here; the public entry points that take a caller's block test it
// first.
void LIN_ClauseStruct::writeBitTiming(TRIG* block, double rate, quint32 bitRate) {
    quint8* b = block->bytes();
    put19(b, kPeriodOffset, bitTimingSamples(rate, bitRate, 1.0, kLINTimingMax));
    put19(b, kHalfPeriodOffset, bitTimingSamples(rate, bitRate, 0.5, kLINTimingMax));
}

void LIN_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        // Bits 0, 6 and 7 of +332 and 0 and 7 of +333 are kept.
        storeTrigEvents(b, eventFlags, kEventBits);
        storeTrigEvents(b, optionFlags, kOptionBits);
        quint8& errors = b[kErrorsOffset];
        // The LIN version shares the error byte but is in neither bit table, so it is set or
        // cleared on its own.
        errors = quint8(fLin2x ? errors | kLin2xBit : errors & ~kLin2xBit);
        writeBitTiming(&block(), double(qint64(block().sampleRate)), bitRate);
        qToLittleEndian<quint32>(bitRate, b + kBitRateOffset);
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    eventFlags = quint8(loadTrigEvents(b, kEventBits));
    optionFlags = quint8(loadTrigEvents(b, kOptionBits));
    fLin2x = b[kErrorsOffset] & kLin2xBit;
    bitRate = qFromLittleEndian<quint32>(b + kBitRateOffset);
}

quint8* LIN_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) {
    return buildTriggerCommandOfType(callerBlock, kLINTriggerType, false, channels);
}

void LIN_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (!block)
        return;
    // The rate has to be read before initTriggerBlock clears the block, or the timing would be
    // computed from zero.
    const double rate = double(qint64(block->sampleRate));
    initTriggerBlock(block);
    writeBitTiming(block, rate, kDefaultBitRate);
    block->bytes()[kEventsOffset] |= kStartOfFrameBit;
}

void LIN_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int bitRate, int,
                                             const void* paSettings, int paSettingsLength) {
    if (!block)
        return;
    const double rate = double(qint64(block->sampleRate));
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kEventsOffset] |= kStartOfFrameBit;
    // A negative rate becomes 0 instead of wrapping to a huge unsigned number.
    const quint32 rateBits = quint32(qMax(bitRate, 0));
    writeBitTiming(block, rate, rateBits);
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + frame().channelOffsets[0]);
    // Without a whole version field the record says nothing; LIN 2.x is the
    // protocol analyzer's own default.
    qint32 version = 0;
    // The field ends at byte 132, so a record of 131 bytes leaves the version at 0 and the block
    // gets the LIN 2.x bit.
    if (paSettings && paSettingsLength >= kPaVersionOffset + 4)
        version = qFromLittleEndian<qint32>(static_cast<const quint8*>(paSettings) + kPaVersionOffset);
    if (version != kPaVersionLin13)
        b[kErrorsOffset] |= kLin2xBit;
    qToLittleEndian<quint32>(rateBits, b + kBitRateOffset);
    block->clause.sampleRateCopy = kProtocolRateCopy;
}

// Brings the derived periods back in step after the sample rate or the bit rate at +112 was
// changed directly in the block.
void LIN_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (!block)
        return;
    writeBitTiming(block, double(qint64(block->sampleRate)),
                   qFromLittleEndian<quint32>(block->bytes() + kBitRateOffset));
}
