/*
 * Translates the bus events, the speed and the bit timing of the USB 1.1 trigger to and from bytes
 * of the trigger block, and fills in default blocks. Encoding also derives values that no field
 * here holds: the data-in-use flag comes from the condition records and the timing from the
 * block's rate. Decoding takes the events and the speed and leaves the derived values alone. Bits
 * without a field are carried over from the earlier block in a separate step, whose masks must
 * match the bits the encoder leaves unwritten.
 */
#include "engine/triggers/usb11/USB11_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QtEndian>

namespace {
constexpr int kPeriodOffset = 337;
constexpr int kHalfPeriodOffset = 338;
constexpr int kSpeedOffset = 339;
constexpr int kEventsOffset = 340;
constexpr int kErrorsOffset = 341;
constexpr int kCarriedOffset = 342; // +342..+344, sent as they stand
constexpr int kCarriedBytes = 3;
constexpr quint8 kLowSpeedBit = 0x01;
constexpr quint8 kFullSpeedBit = 0x02;
constexpr quint8 kStartOfFrameBit = 0x40;
constexpr quint8 kDataMaskInUse = 0x80; // +340 bit 7
constexpr quint8 kTimingMax = 0xFF;
constexpr quint64 kProtocolRateCopy = 200000000;
// Bits an encode does not write: +339 bits 2-7, +340 bits 0 and 5, +341
// bits 5-7; in each record byte 0, bits 11-15 of both frame words and
// bits 3-6 of the data control byte.
constexpr quint8 kSpeedCarried = 0xFC;
constexpr quint8 kEventsCarried = 0x21;
constexpr quint8 kErrorsCarried = 0xE0;
constexpr int kRecordDataMaskAt = 15;

// FullSpeed has no row because the speed is a pair of bits, one for low and one for full, which
// setSpeed writes together.
constexpr TrigEventBit kEventBits[] = {
    {USB11_ClauseStruct::BitStuffError, kErrorsOffset, 0x01},
    {USB11_ClauseStruct::BusIdle, kEventsOffset, 0x04},
    {USB11_ClauseStruct::CRC5Error, kErrorsOffset, 0x08},
    {USB11_ClauseStruct::CRC16Error, kErrorsOffset, 0x04},
    {USB11_ClauseStruct::EndOfFrame, kEventsOffset, 0x10},
    {USB11_ClauseStruct::EOPError, kErrorsOffset, 0x02},
    {USB11_ClauseStruct::IdleState, kEventsOffset, 0x02},
    {USB11_ClauseStruct::PIDError, kErrorsOffset, 0x10},
    {USB11_ClauseStruct::SE0, kEventsOffset, 0x08},
    {USB11_ClauseStruct::StartOfFrame, kEventsOffset, 0x40},
};

quint8 speedBits(bool fullSpeed) {
    return fullSpeed ? kFullSpeedBit : kLowSpeedBit;
}

// Both speed bits are replaced at once, so exactly one is set afterwards: 0x81 becomes 0x82 for
// full speed.
void setSpeed(quint8* b, bool fullSpeed) {
    b[kSpeedOffset] = quint8((b[kSpeedOffset] & kSpeedCarried) | speedBits(fullSpeed));
}

void putChannel(quint8* b, int signal, quint32 channel) {
    qToLittleEndian<quint32>(channel, b + trigCmdFrameOfType(kUSB11TriggerType)->channelOffsets[signal]);
}

// Both writers: R read before the block is cleared, +32 left 0.
quint64 clearedKeepingRateAside(TRIG* block) {
    const quint64 rate = block->sampleRate;
    initTriggerBlock(block);
    return rate;
}
} // namespace

void USB11_ClauseStruct::writeBitTiming(TRIG* block, double rate) {
    quint8* b = block->bytes();
    // At 200 MHz a bit lasts about 133 samples and half a bit about 67. At 500 MHz the full bit
    // would need 333 and is held at 255, while the half bit still fits.
    b[kPeriodOffset] = quint8(bitTimingSamples(rate, kLowSpeedBitRate, 1.0, kTimingMax));
    b[kHalfPeriodOffset] = quint8(bitTimingSamples(rate, kLowSpeedBitRate, 0.5, kTimingMax));
}

void USB11_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeTrigEvents(b, eventFlags, kEventBits);
        setSpeed(b, eventFlags & FullSpeed);
        // This tests the mask bytes in the encoded records, not the condition objects, so it sees
        // only what has already been stored in the block. One non-zero mask byte in one condition
        // is enough to set the flag.
        for (int i = 0; i < kUSB11CondCount; ++i)
            if (qFromLittleEndian<quint32>(b + kUSB11CondOffset + kUSB11CondSize * i + kRecordDataMaskAt))
                b[kEventsOffset] |= kDataMaskInUse;
        // Through qint64 a rate with its top bit set turns negative and gives counts of 0 instead
        // of saturated ones.
        writeBitTiming(&block(), double(qint64(block().sampleRate)));
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    // Only the full-speed bit is consulted, so a byte with neither speed bit set reads as low
    // speed.
    eventFlags = quint16(((b[kSpeedOffset] & kFullSpeedBit) ? FullSpeed : 0) | loadTrigEvents(b, kEventBits));
}

void USB11_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    // The frame words are little-endian at record bytes 3 and 5, so their bits 11-15 are the 0xF8
    // of bytes 4 and 6.
    carryBits(before,
              {{kSpeedOffset, kSpeedCarried},
               {kEventsOffset, kEventsCarried},
               {kErrorsOffset, kErrorsCarried},
               {kCarriedOffset, 0xFF, kCarriedBytes}},
              {kUSB11CondOffset, kUSB11CondSize, kUSB11CondCount},
              {{0, 0xFF}, {4, 0xF8}, {6, 0xF8}, {10, 0x78}});
}

quint8* USB11_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, false, channels);
}

void USB11_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (!block)
        return;
    const quint64 rate = clearedKeepingRateAside(block);
    quint8* b = block->bytes();
    putChannel(b, 0, 0);
    putChannel(b, 1, 1);
    setSpeed(b, true);
    b[kEventsOffset] = kStartOfFrameBit;
    // The rate set aside earlier is used because the cleared block no longer holds it;
    // recomputeBitTiming at this point would count 0 samples.
    writeBitTiming(block, double(rate));
}

// A bit rate of exactly 1500000 is low speed and 12000000 is full speed. Without a channel list D+
// and D- fall back to channels 0 and 1.
void USB11_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int bitRate, int,
                                               const void*, int) {
    if (!block)
        return;
    const quint64 rate = clearedKeepingRateAside(block);
    quint8* b = block->bytes();
    putChannel(b, 0, channels ? channels[0] : 0);
    putChannel(b, 1, channels ? channels[1] : 1);
    // Low speed gets its own bit, as every encode writes it.
    setSpeed(b, bitRate > int(kLowSpeedBitRate));
    b[kEventsOffset] = kStartOfFrameBit;
    block->clause.sampleRateCopy = kProtocolRateCopy;
    writeBitTiming(block, double(rate));
}

void USB11_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (block)
        writeBitTiming(block, double(qint64(block->sampleRate)));
}
