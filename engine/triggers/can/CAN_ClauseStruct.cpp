/*
 * Keeps the CAN settings of a trigger at fixed byte offsets of the block: event and error flags,
 * bit rates, sample point, port and CAN FD switches. The bit rates and sample point are the
 * source, and four 16-bit timing words are derived from them and the sample rate on each write, so
 * reading skips those words. Two static methods fill a block with defaults, and a third renews the
 * timing words of an existing block in place.
 */
#include "engine/triggers/can/CAN_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/can/CAN_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kPortFlagOffset = 112;
// Three 32-bit fields follow each other from here and end at the CAN FD byte at 133. They start at
// odd offsets, so they go through the endian helpers, which accept unaligned addresses, not
// through a quint32 pointer.
constexpr int kNominalOffset = 121;
constexpr int kDataRateOffset = 125;
constexpr int kSamplePointOffset = 129;
constexpr int kCanFdOffset = 133;
constexpr int kPortDefaultsOffset = 328;
constexpr int kEventsOffset = 333;
constexpr int kErrorsOffset = 334;
constexpr int kNominalBitOffset = 335;
constexpr int kNominalSampleOffset = 337;
constexpr int kDataBitOffset = 339;
constexpr int kDataSampleOffset = 341;
constexpr int kIsoCrcOffset = 343;
constexpr quint8 kIsoCrcBit = 0x40;
constexpr int kPortChannel = 15;
constexpr quint32 kDefaultBitRate = 400000;
constexpr double kProtocolRate = 200000000.0;
// 0x3FE9333333333333, the sample point of a recomputed timing.
constexpr double kRecomputedSamplePoint = 0.7875;

// Fields of the protocol analyzer's CAN settings record.
constexpr int kPaDataRateKbps = 136;
constexpr int kPaIsoCrc = 140;

// The frame table must have an entry for the CAN type, as the result of the lookup is dereferenced
// directly.
const TrigCmdFrame& frame() {
    return *trigCmdFrameOfType(kCANTriggerType);
}

void put16(quint8* b, int offset, quint16 v) {
    qToLittleEndian<quint16>(v, b + offset);
}
void put32(quint8* b, int offset, quint32 v) {
    qToLittleEndian<quint32>(v, b + offset);
}
quint32 get32(const quint8* b, int offset) {
    return qFromLittleEndian<quint32>(b + offset);
}

// The block's sample rate as the signed value the timing rules take.
double blockRate(const TRIG& block) {
    return double(qint64(block.sampleRate));
}

void writeTiming(quint8* b, quint16 nominalBit, quint16 nominalSample, quint16 dataBit, quint16 dataSample) {
    put16(b, kNominalBitOffset, nominalBit);
    put16(b, kNominalSampleOffset, nominalSample);
    put16(b, kDataBitOffset, dataBit);
    put16(b, kDataSampleOffset, dataSample);
}
} // namespace

QStringList CAN_ClauseStruct::portNames() {
    return {QStringLiteral("CAN")};
}

// A factor of 1.0 asks for the whole bit, a fraction for the sample point within it. The limit
// 0xFFFF is the largest value a timing word holds.
quint16 CAN_ClauseStruct::timingSamples(double rate, quint32 bitRate, double factor) {
    return quint16(bitTimingSamples(rate, bitRate, factor, 0xFFFF));
}

void CAN_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        // The low six event flags go here and the byte's top two bits stay as they were. Flags
        // from bit 8 up go to the error byte: 0x8601 gives 0x01 here and 0x86 there.
        b[kEventsOffset] = quint8((b[kEventsOffset] & 0xC0) | (eventFlags & 0x3F));
        // Bits 0 and 3-6 of the error byte reach the instrument as 0.
        b[kErrorsOffset] = quint8((eventFlags >> 8) & 0x86);
        const double rate = blockRate(block());
        const double point = double(samplePoint) / 100.0;
        const quint16 nominalBit = timingSamples(rate, nominalBitRate, 1.0);
        const quint16 nominalSample = timingSamples(rate, nominalBitRate, point);
        // Without CAN FD the data words repeat the nominal ones. The data rate is still stored
        // below, so it survives switching CAN FD off and on.
        if (fCanFd)
            writeTiming(b, nominalBit, nominalSample, timingSamples(rate, dataBitRate, 1.0),
                        timingSamples(rate, dataBitRate, point));
        else
            writeTiming(b, nominalBit, nominalSample, nominalBit, nominalSample);
        b[kIsoCrcOffset] = quint8(fIsoCrc ? b[kIsoCrcOffset] | kIsoCrcBit : b[kIsoCrcOffset] & ~kIsoCrcBit);
        b[kPortFlagOffset] = fPortMapping ? 1 : 0;
        put32(b, kNominalOffset, nominalBitRate);
        put32(b, kDataRateOffset, dataBitRate);
        put32(b, kSamplePointOffset, samplePoint);
        b[kCanFdOffset] = fCanFd ? 1 : 0;
        return;
    }
    // The error byte is taken whole; bits outside 0x86 stay in eventFlags until the next write
    // drops them.
    eventFlags = quint32(b[kEventsOffset] & 0x3F) | quint32(b[kErrorsOffset]) << 8;
    fIsoCrc = b[kIsoCrcOffset] & kIsoCrcBit;
    fPortMapping = b[kPortFlagOffset] != 0;
    nominalBitRate = get32(b, kNominalOffset);
    dataBitRate = get32(b, kDataRateOffset);
    samplePoint = get32(b, kSamplePointOffset);
    fCanFd = b[kCanFdOffset] != 0;
}

quint8* CAN_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, fPortMapping, channels);
}

void CAN_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (!block)
        return;
    // Has to come first: the fields below are written over the fresh block, and the timing needs
    // the sample rate it keeps.
    initTriggerBlockKeepingRate(block);
    quint8* b = block->bytes();
    b[kEventsOffset] |= quint8(StartOfFrame);
    put32(b, frame().channelOffsets[0], dedicatedPort ? kPortChannel : 0);
    b[kPortDefaultsOffset] = b[kPortFlagOffset] = dedicatedPort ? 1 : 0;
    const double r = blockRate(*block);
    writeTiming(b, timingSamples(r, kDefaultBitRate, 1.0), timingSamples(r, kDefaultBitRate, 0.5), 0, 0);
    put32(b, kNominalOffset, kDefaultBitRate);
}

void CAN_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int bitRate,
                                             int dedicatedPort, const void* paSettings,
                                             int paSettingsLength) {
    // The record must reach through byte 140, the last one read below. On failure the block is
    // left untouched.
    if (!block || !paSettings || paSettingsLength < kCANParamRecordSize)
        return;
    const auto* pa = static_cast<const quint8*>(paSettings);
    initTriggerBlock(block);
    block->sampleRate = quint64(kProtocolRate);
    quint8* b = block->bytes();
    b[kEventsOffset] |= quint8(StartOfFrame);
    // The dedicated port takes precedence over the capture's channels; with neither, channel 0 is
    // used.
    put32(b, frame().channelOffsets[0], dedicatedPort ? kPortChannel : (channels ? channels[0] : 0));
    const quint32 nominal = quint32(qMax(bitRate, 0));
    put32(b, kNominalOffset, nominal);
    b[kPortFlagOffset] = dedicatedPort ? 1 : 0;
    block->clause.sampleRateCopy = quint64(kProtocolRate);
    // kbit/s to bit/s; a rate the field cannot hold saturates.
    const quint32 data = quint32(qMin<quint64>(quint64(get32(pa, kPaDataRateKbps)) * 1000, 0xFFFFFFFFu));
    // 5000 kbit/s is stored as 5000000. The product is formed in 64 bits, so 4294968 kbit/s, just
    // past the field's range, becomes 0xFFFFFFFF instead of wrapping.
    put32(b, kDataRateOffset, data);
    writeTiming(b, timingSamples(kProtocolRate, nominal, 1.0), timingSamples(kProtocolRate, nominal, 0.5),
                timingSamples(kProtocolRate, data, 1.0), timingSamples(kProtocolRate, data, 0.5));
    if (pa[kPaIsoCrc] & 1)
        b[kIsoCrcOffset] |= kIsoCrcBit;
}

// Works from the rates already in the block, so they must be stored before the call. The rates and
// the stored sample point percentage are not changed, and the CAN FD byte is not consulted.
void CAN_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (!block)
        return;
    quint8* b = block->bytes();
    const double r = blockRate(*block);
    const quint32 nominal = get32(b, kNominalOffset), data = get32(b, kDataRateOffset);
    writeTiming(b, timingSamples(r, nominal, 1.0), timingSamples(r, nominal, kRecomputedSamplePoint),
                timingSamples(r, data, 1.0), timingSamples(r, data, kRecomputedSamplePoint));
}
