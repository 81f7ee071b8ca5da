/*
 * Maps the SPI trigger's settings between model fields and fixed bytes of the trigger block, and
 * prepares new blocks. Encoding merges fields into bytes shared with other bits, and decoding
 * undoes the same split. The static default writers need no model: they fill a caller's block
 * directly, and the mark they leave there is what a later decode looks for.
 */
#include "engine/triggers/spi/SPI_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/spi/SPI_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kClockOffset = 328;
constexpr int kChipSelectOffset = 332;
constexpr int kMosiOffset = 336;
constexpr int kMisoOffset = 340;
constexpr int kLineOffset = 344;
constexpr int kDelayOffset = 345;
constexpr int kGuardLowOffset = 346;
constexpr int kGuardHighOffset = 348;
constexpr int kMarkOffset = 350;
constexpr quint8 kDefaultsMark = 0x08;
constexpr quint8 kWordSizeBits = 0x3F;
constexpr quint8 kDefaultWordSize = 8;
constexpr quint64 kProtocolRateCopy = 200000000;
} // namespace

bool SPI_ClauseStruct::encodeProtocol(bool encode) {
    cClauseTrig_Virtual::encodeProtocol(encode);
    if (!encode) {
        setHeaderWord(qint16(block().headerWord));
        if (block().bytes()[kMarkOffset] & kDefaultsMark) {
            fDefaultsMark = true;
            setClauseSet(false);
        }
    }
    return true;
}

void SPI_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        // Options are split over two bytes: bits 0-2 go to the top of the line byte, and the delay
        // to the low nibble of the next. Options 0x2A (falling edge, delay 5) store 0x40 and 0x05;
        // the other bits of both bytes stay.
        b[kLineOffset] = quint8((b[kLineOffset] & 0x1F) | (options & 0x07) << 5);
        b[kDelayOffset] = quint8((b[kDelayOffset] & 0xF0) | (options & OutputDelayMask) >> OutputDelayShift);
        qToLittleEndian<quint16>(quint16(frameGuardTime), b + kGuardLowOffset);
        // The guard time takes 18 bits: 70000 ns (0x11170) stores 0x1170 in the low two bytes and
        // 1 here.
        b[kGuardHighOffset] = quint8((frameGuardTime >> 16) & 0x03);
        b[kSPIWordSizeOffset] = quint8((b[kSPIWordSizeOffset] & ~kWordSizeBits) | (wordSize & kWordSizeBits));
        return;
    }
    options = quint8((b[kLineOffset] >> 5) & 0x07) | quint8((b[kDelayOffset] & 0x0F) << OutputDelayShift);
    frameGuardTime = quint32(b[kGuardHighOffset]) << 16 | qFromLittleEndian<quint16>(b + kGuardLowOffset);
    // A word holds at most 32 bits, whatever a file says.
    wordSize = qMin<quint8>(b[kSPIWordSizeOffset] & kWordSizeBits, kSPIMaxWordSize);
}

quint8* SPI_ClauseStruct::buildCommand(const TRIG* callerBlock) {
    return buildTriggerCommandOfType(callerBlock, kSPITriggerType, false);
}

void SPI_ClauseStruct::writeDefaults(TRIG* block, bool) {
    if (!block)
        return;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kSPIWordSizeOffset] = kDefaultWordSize;
    // Must follow initTriggerBlock, which zeroes the block and would wipe the mark.
    b[kMarkOffset] |= kDefaultsMark;
    qToLittleEndian<quint32>(1, b + kClockOffset);
    qToLittleEndian<quint32>(0, b + kChipSelectOffset);
    qToLittleEndian<quint32>(2, b + kMosiOffset);
    qToLittleEndian<quint32>(3, b + kMisoOffset);
}

void SPI_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                             int) {
    if (!block)
        return;
    writeDefaults(block, false);
    quint8* b = block->bytes();
    // Without channels the numbers from writeDefaults stay in place.
    if (channels) {
        qToLittleEndian<quint32>(channels[0], b + kChipSelectOffset);
        qToLittleEndian<quint32>(channels[1], b + kMosiOffset);
        qToLittleEndian<quint32>(channels[2], b + kMisoOffset);
        qToLittleEndian<quint32>(channels[3], b + kClockOffset);
    }
    block->clause.sampleRateCopy = kProtocolRateCopy;
}
