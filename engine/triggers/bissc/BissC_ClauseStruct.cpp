/*
 * Translates the BiSS-C settings between model fields and the trigger block, and fills blocks with
 * defaults. The base class's encodeProtocol drives it: the conditions and the state machine go
 * first, then encodeProtocolSettings adds the frame flags, error flags, timing, length and data
 * type in bytes 336 and up. Channels bypass that path, as setChannel and channel work on the block
 * copy at once. The static default writers touch only the block they are given.
 */
#include "engine/triggers/bissc/BissC_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace {
constexpr int kMaOffset = 328;
constexpr int kSloOffset = 332;
constexpr int kConstantOffset = 336; // 2000, written by every encode
constexpr int kTwoMicrosOffset = 338;
constexpr int kLengthOffset = 340;
constexpr int kFrameOffset = 341;
constexpr int kErrorOffset = 342;
constexpr quint16 kConstant = 2000;
constexpr quint8 kDefaultLength = 12;
constexpr quint16 kDefaultTwoMicros = 100; // 50 MHz, the rate copy of a new block
constexpr quint64 kDefaultRateCopy = 50000000;
constexpr quint64 kProtocolRate = 200000000;

constexpr quint8 kStopOfFrame = 0x20;
constexpr quint8 kStartOfFrame = 0x40;
constexpr quint8 kFrameBits = kStopOfFrame | kStartOfFrame;
constexpr quint8 kCrc4 = 0x20;
constexpr quint8 kCrc6 = 0x40;
constexpr quint8 kErrorOn = 0x80;
constexpr quint8 kErrorKept = 0x07;

const TrigFlagBit<BissC_ClauseStruct> kFrameFlags[] = {
    {&BissC_ClauseStruct::stopOfFrame, kStopOfFrame},
    {&BissC_ClauseStruct::startOfFrame, kStartOfFrame},
};
const TrigFlagBit<BissC_ClauseStruct> kErrorFlags[] = {
    {&BissC_ClauseStruct::crc4Error, kCrc4},
    {&BissC_ClauseStruct::crc6Error, kCrc6},
};

// The fields both default writers share. Start of frame is ORed in, so the block must have been
// initialised before this, or old frame bits stay set.
void putCommon(quint8* b, quint16 twoMicros) {
    qToLittleEndian<quint16>(kConstant, b + kConstantOffset);
    qToLittleEndian<quint16>(twoMicros, b + kTwoMicrosOffset);
    b[kLengthOffset] = kDefaultLength;
    b[kFrameOffset] |= kStartOfFrame;
}
} // namespace

void BissC_ClauseStruct::setChannel(int signal, int channel) {
    // The channel is kept as 32 bits, so -1 is stored as 0xFFFFFFFF and channel() returns it as -1
    // again.
    qToLittleEndian<quint32>(quint32(channel), block().bytes() + (signal == 0 ? kMaOffset : kSloOffset));
}

int BissC_ClauseStruct::channel(int signal) const {
    return int(qFromLittleEndian<quint32>(block().bytes() + (signal == 0 ? kMaOffset : kSloOffset)));
}

quint16 BissC_ClauseStruct::samplesIn2us(qint64 rate) {
    // Rate times 2 us: 50 MHz gives 100 samples, 200 MHz gives 400. The cap of 0xFFFF keeps the
    // cast to 16 bits from wrapping.
    return quint16(bitTimingSamples(double(rate), 1000000, 2.0, 0xFFFF));
}

bool BissC_ClauseStruct::parseDataLength(const QString& text, qint32* length) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    *length = 0;
    // Text that is no whole number, empty text included, counts as length 0 and is accepted. A
    // number out of range is refused instead: "300" and "-1" both return false, with *length left
    // at 0.
    if (!number.match(text).hasMatch())
        return true;
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // ok is false for digits that overflow 64 bits, which the pattern alone lets through.
    if (!ok || v < 0 || v > 0xFF)
        return false;
    *length = qint32(v);
    return true;
}

void BissC_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeTrigFlags(*this, b[kFrameOffset], kFrameFlags);
        // Keeps bits 0-2, sets bit 7 and clears the rest, so 0x5F becomes 0x87. The CRC flags have
        // to be stored after this, or it would wipe them.
        b[kErrorOffset] = quint8((b[kErrorOffset] & kErrorKept) | kErrorOn);
        storeTrigFlags(*this, b[kErrorOffset], kErrorFlags);
        qToLittleEndian<quint16>(samplesIn2us(qint64(block().sampleRate)), b + kTwoMicrosOffset);
        qToLittleEndian<quint16>(kConstant, b + kConstantOffset);
        // The cast keeps the low 8 bits: 300 would be stored as 44. parseDataLength refuses such
        // values beforehand.
        b[kLengthOffset] = quint8(serialDataLength);
        // BissC_TrigObj::storeRecord writes this shared byte too. encodeProtocol runs this step
        // after the conditions, so the model's type is the one that stays.
        b[kBissCDataTypeOffset] = dataType;
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    loadTrigFlags(*this, b[kFrameOffset], kFrameFlags);
    loadTrigFlags(*this, b[kErrorOffset], kErrorFlags);
    serialDataLength = b[kLengthOffset];
    // A byte other than DataCDS is read as CDM, the same rule as BissC_TrigObj::setDataType.
    dataType = b[kBissCDataTypeOffset] == BissC_TrigObj::DataCDS ? BissC_TrigObj::DataCDS : BissC_TrigObj::DataCDM;
}

// Called by clearCollectArea once the area is zeroed. Offsets 2 and 4 are the high bytes of the
// little-endian frame words, where mask 0x7C covers word bits 10-14. A frame byte of 0xE5 comes
// back as 0x85, without the two flags the model sets itself.
void BissC_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    // Record bits that no control sets: byte 0 bits 0-5, bits 10-14 of both
    // frame words, bits 4-6 of the size byte.
    carryBits(before, {{kFrameOffset, quint8(~kFrameBits)}, {kErrorOffset, kErrorKept}},
              {kBissCCondOffset, kBissCCondSize, kBissCCondCount},
              {{0, 0x3F}, {2, 0x7C}, {4, 0x7C}, {8, 0x70}});
}

// Works from callerBlock, not from the model's copy: edits show up only after encodeProtocol(true)
// and copyTrigOut have brought them there.
quint8* BissC_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, false, channels);
}

void BissC_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (!block)
        return;
    initTriggerBlockKeepingRate(block);
    quint8* b = block->bytes();
    putCommon(b, kDefaultTwoMicros);
    b[kErrorOffset] |= kErrorOn;
    qToLittleEndian<quint32>(0, b + kMaOffset);
    qToLittleEndian<quint32>(1, b + kSloOffset);
    // Matches the 100 samples written by putCommon. The next encode recomputes that count from the
    // block's own sampleRate.
    block->clause.sampleRateCopy = kDefaultRateCopy;
}

void BissC_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                               int) {
    if (!block)
        return;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    block->sampleRate = kProtocolRate;
    block->clause.sampleRateCopy = kProtocolRate;
    putCommon(b, samplesIn2us(qint64(kProtocolRate)));
    // A channel array that is given must have at least two entries; null means channels 0 and 1.
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kMaOffset);
    qToLittleEndian<quint32>(channels ? channels[1] : 1, b + kSloOffset);
}

void BissC_ClauseStruct::writeDefaultsFrom(TRIG* block, const qint16* channels, bool) {
    // The list ends at the first -1: nothing after it is read.
    quint16 line[2] = {0, 1};
    // A short list leaves the remaining defaults in place: 5, -1 gives MA on 5 and SLO on 1.
    for (int s = 0; channels && s < 2 && channels[s] >= 0; ++s)
        line[s] = quint16(channels[s]);
    writeProtocolDefaults(block, line, 0, 0, nullptr, 0);
}
