/*
 * Converts the MDIO frame settings to and from the two block bytes at +336 and +337, and prepares
 * blocks with their MDC and MDIO channels. Both kinds of defaults go through writeCleared and
 * differ in the channels and the sample rate copy.
 */
#include "engine/triggers/mdio/MDIO_ClauseStruct.h"

#include <QtEndian>

namespace {
constexpr int kMdcOffset = 328;
constexpr int kMdioOffset = 332;
constexpr int kSettingsOffset = 336;
constexpr int kPreambleOffset = 337;
constexpr int kReservedOffset = 338; // not ours; sent as it stands
constexpr quint8 kFrameStartBit = 0x40;
constexpr quint8 kFrameStopBit = 0x20;
constexpr quint8 kFallingEdgeBit = 0x08;
constexpr quint8 kTAErrorBit = 0x01;
constexpr quint8 kPreambleBits = 0x7F;
constexpr quint64 kProtocolRateCopy = 200000000;
// Bits an encode does not write: +336 bits 1, 2, 4, 7, +337 bit 7; in each
// record byte 1 and 3 bit 5 and bytes 2 and 4 bits 5-7.
constexpr quint8 kSettingsCarried = 0x96;
constexpr quint8 kPreambleCarried = 0x80;

void writeCleared(TRIG* block, quint32 mdc, quint32 mdio) {
    initTriggerBlock(block); // +0 reads 0x006504F0: size 1264, header 101
    quint8* b = block->bytes();
    qToLittleEndian<quint32>(mdc, b + kMdcOffset);
    qToLittleEndian<quint32>(mdio, b + kMdioOffset);
    b[kSettingsOffset] = kFrameStartBit;
}
} // namespace

void MDIO_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        quint8& s = b[kSettingsOffset];
        // Bit numbers 6, 5, 3 and 0 here must match the masks 0x40, 0x20, 0x08 and 0x01 that the
        // decode below tests.
        setTrigBit(s, 6, frameStart);
        setTrigBit(s, 5, frameStop);
        setTrigBit(s, 3, fallingEdge);
        setTrigBit(s, 0, taError);
        // Saturates instead of masking: 200 is stored as 127, where a plain mask would leave 72.
        // Bit 7 keeps its old value.
        b[kPreambleOffset] =
            quint8((b[kPreambleOffset] & kPreambleCarried) | (qMin<quint8>(preambleMinusOne, kPreambleBits)));
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    const quint8 s = b[kSettingsOffset];
    frameStart = s & kFrameStartBit;
    frameStop = s & kFrameStopBit;
    fallingEdge = s & kFallingEdgeBit;
    taError = s & kTAErrorBit;
    preambleMinusOne = b[kPreambleOffset] & kPreambleBits;
}

// The masks name the bits this model does not own and are the complement of what an encode writes:
// the four settings bits add up to 0x69, which leaves 0x96. A newly encoded bit must therefore be
// removed from its mask here.
void MDIO_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    carryBits(
        before,
        {{kSettingsOffset, kSettingsCarried}, {kPreambleOffset, kPreambleCarried}, {kReservedOffset, 0xFF}},
        {kMDIOCondOffset, kMDIOCondSize, kMDIOCondCount}, {{1, 0x20}, {2, 0xE0}, {3, 0x20}, {4, 0xE0}});
}

quint8* MDIO_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, false, channels);
}

void MDIO_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (block)
        writeCleared(block, 0, 1);
}

void MDIO_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                              int) {
    if (!block)
        return;
    // A given channels array needs two entries; null falls back to the channels of a new trigger.
    writeCleared(block, channels ? channels[0] : 0, channels ? channels[1] : 1);
    block->clause.sampleRateCopy = kProtocolRateCopy;
}
