#include "engine/triggers/usb_pd/USBPD_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QtEndian>

namespace {
constexpr int kDataRateOffset = 152;
constexpr int kChannelOffset = 329;
constexpr int kHalfBitOffset = 333;
constexpr int kQuarterBitOffset = 335;
constexpr int kGapOffset = 337;
constexpr int kMarksOffset = 338;
constexpr int kErrorsOffset = 339;
constexpr quint16 kTimingBits = USBPD_ClauseStruct::kMaxBitSamples;

constexpr quint8 kDataInUse = 0x80;    // +338 bit 7
constexpr quint8 kDataKindBits = 0x03; // +338 bits 0-1
constexpr quint8 kOrdinaryMessage = 2;
constexpr quint8 kExtendedMessage = 0;

// Record bytes the marks read.
constexpr int kRecordHeaderAt = 6;
constexpr int kRecordHeaderMaskAt = 8;
constexpr int kRecordDataMaskAt = 18;
// Record bits 9-11 and 15 of the position word that no field writes.
constexpr quint16 kRecordCarried = 0x8E00;

constexpr double kGapUs = 25.0;
constexpr double kDefaultGapUs = 12.5;
constexpr quint64 kCaptureRateCopy = 10000000;

using UsbPdModel = USBPD_ClauseStruct;
constexpr TrigEventBit kEventBits[] = {
    {UsbPdModel::StartOfFrame, kMarksOffset, 0x40}, {UsbPdModel::EndOfFrame, kMarksOffset, 0x20},
    {UsbPdModel::Crc32Error, kErrorsOffset, 0x01},  {UsbPdModel::SopError, kErrorsOffset, 0x02},
    {UsbPdModel::EopError, kErrorsOffset, 0x04},    {UsbPdModel::ChunkedBitError, kErrorsOffset, 0x08},
    {UsbPdModel::Carried5, kErrorsOffset, 0x20},    {UsbPdModel::Carried6, kErrorsOffset, 0x40}};
// Only read: the marks say whether a condition compares data.
constexpr TrigEventBit kDataConditionBit[] = {{USBPD_ClauseStruct::DataCondition, kMarksOffset, 0x80}};

// Samples per half bit at rate and data rate; 0 without either.
double halfBitSamples(double rate, quint32 kbps) {
    return kbps && rate > 0 ? rate / (double(kbps) * 2000.0) : 0.0;
}

// half x factor, rounded, into bits 0-9 of the word at offset.
quint16 putTiming(quint8* b, int offset, double half, double factor) {
    const auto v = quint16(bitTimingSamples(half, 1, factor, kTimingBits));
    const quint16 kept = qFromLittleEndian<quint16>(b + offset) & ~kTimingBits;
    qToLittleEndian<quint16>(quint16(kept | v), b + offset);
    return v;
}

// Quarter bits in a gap of us microseconds, cut; 0 without a rate or a
// quarter bit.
quint8 gapQuarterBits(double rate, double us, quint16 quarter) {
    if (!(rate > 0) || quarter == 0)
        return 0;
    const double n = us / (1e6 / rate) / quarter;
    return n >= USBPD_ClauseStruct::kMaxGapQuarterBits ? USBPD_ClauseStruct::kMaxGapQuarterBits : quint8(n);
}

void writeBitTiming(quint8* b, double rate, quint32 kbps, double gapUs) {
    const double half = halfBitSamples(rate, kbps);
    putTiming(b, kHalfBitOffset, half, 1.0);
    b[kGapOffset] = gapQuarterBits(rate, gapUs, putTiming(b, kQuarterBitOffset, half, 0.5));
}

// The first condition with a data pattern says whether its bytes belong to
// an extended message; without one the marks stay.
void writeDataMarks(quint8* b) {
    for (int i = 0; i < kUSBPDCondCount; ++i) {
        const quint8* r = b + kUSBPDCondOffset + kUSBPDCondSize * i;
        if (!qFromLittleEndian<quint32>(r + kRecordDataMaskAt))
            continue;
        const bool extended =
            USBPD_TrigObj::isExtendedPattern(qFromLittleEndian<quint16>(r + kRecordHeaderAt),
                                             qFromLittleEndian<quint16>(r + kRecordHeaderMaskAt));
        b[kMarksOffset] = quint8((b[kMarksOffset] & ~kDataKindBits) | kDataInUse |
                                 (extended ? kExtendedMessage : kOrdinaryMessage));
        return;
    }
}

// A cleared block for the rate it held; the rate itself is not kept.
double clearForDefaults(TRIG* block) {
    const double rate = double(block->sampleRate);
    initTriggerBlock(block);
    qToLittleEndian<quint32>(USBPD_ClauseStruct::kDefaultDataRate, block->bytes() + kDataRateOffset);
    return rate;
}
} // namespace

void USBPD_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeTrigEvents(b, eventFlags, kEventBits);
        writeDataMarks(b);
        writeBitTiming(b, double(block().sampleRate), dataRate, kGapUs);
        qToLittleEndian<quint32>(dataRate, b + kDataRateOffset);
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    eventFlags = quint16(loadTrigEvents(b, kEventBits) | loadTrigEvents(b, kDataConditionBit));
    dataRate = qFromLittleEndian<quint32>(b + kDataRateOffset);
}

void USBPD_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    // +338 bits 0-4 and 7, +339 bits 4 and 7; the event bits are written.
    // The 16-bit words keep their bits in the high byte only.
    constexpr quint8 kTimingCarried = quint8(quint16(~kTimingBits) >> 8);
    carryBits(before,
              {{kMarksOffset, 0x9F},
               {kErrorsOffset, 0x90},
               {kHalfBitOffset + 1, kTimingCarried},
               {kQuarterBitOffset + 1, kTimingCarried}},
              {kUSBPDCondOffset, kUSBPDCondSize, kUSBPDCondCount}, {{1, quint8(kRecordCarried >> 8)}});
}

quint8* USBPD_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) {
    return buildTriggerCommandOfType(callerBlock, kUSBPDTriggerType, false, channels);
}

void USBPD_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (!block)
        return;
    const double rate = clearForDefaults(block);
    quint8* b = block->bytes();
    b[kMarksOffset] = 0x42; // Start of frame, ordinary message
    b[kErrorsOffset] = 0x40;
    writeBitTiming(b, rate, kDefaultDataRate, kDefaultGapUs);
}

void USBPD_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                               int) {
    if (!block)
        return;
    const double rate = clearForDefaults(block);
    quint8* b = block->bytes();
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kChannelOffset);
    b[kMarksOffset] = 0x40; // Start of frame
    block->clause.sampleRateCopy = kCaptureRateCopy;
    writeBitTiming(b, rate, kDefaultDataRate, kGapUs);
}

void USBPD_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (!block)
        return;
    quint8* b = block->bytes();
    const quint32 kbps = qMax<quint32>(qFromLittleEndian<quint32>(b + kDataRateOffset), 1);
    const double half = halfBitSamples(double(qint64(block->sampleRate)), kbps);
    putTiming(b, kHalfBitOffset, half, 1.0);
    putTiming(b, kQuarterBitOffset, half, 0.5);
}
