/*
 * Picks the device's trigger clock for a sample rate and writes the starting contents of trigger
 * blocks and basic trigger programs. Each initializer clears its whole record before setting the
 * few nonzero fields. The rate-keeping and manual variants run the plain one first, then patch one
 * field.
 */
#include "engine/triggerblock/TriggerBlock.h"

#include <QtEndian>
#include <cstring>
#include <limits>

qint64 triggerClockFromSampleRate(qint64 rate) {
    if (rate <= 200000000)
        return rate <= 0 ? 10000 : rate;
    if (rate >= 10000000000LL)
        return 333000000;
    // The order decides for rates that divide by both: 1.5 GHz gives 250 MHz, not 300 MHz.
    if (rate % 250000000 == 0)
        return 250000000;
    if (rate % 300000000 == 0)
        return 300000000;
    return 333000000;
}

qint64 triggerClockOfBlockRate(quint64 rate) {
    // Capped before the cast, since a value past the signed range would turn negative and yield 10
    // kHz instead of 333 MHz.
    return triggerClockFromSampleRate(rate > quint64(std::numeric_limits<qint64>::max())
                                          ? std::numeric_limits<qint64>::max()
                                          : qint64(rate));
}

void initTriggerBlock(TRIG* block) {
    if (!block)
        return;
    std::memset(block, 0, sizeof *block);
    block->blockSize = kTrigBlockSize;
    block->headerWord = kTrigDefaultHeader;
}

void initTriggerBlockKeepingRate(TRIG* block) {
    if (!block)
        return;
    const quint64 rate = block->sampleRate;
    initTriggerBlock(block);
    block->sampleRate = rate;
}

quint16 trigControlWord(const quint8* word) {
    return qFromLittleEndian<quint16>(word);
}

void setTrigControlWord(quint8* word, quint16 value) {
    qToLittleEndian<quint16>(value, word);
}

void fillDefaultTriggerBlock(LA_TRIG_SETTING* setting) {
    if (!setting)
        return;
    uchar* b = reinterpret_cast<uchar*>(setting->words);
    std::memset(b, 0, sizeof(LA_TRIG_SETTING));
    // Stored little-endian, so bit 63 lands as 0x80 in byte 11.
    qToLittleEndian<quint64>(quint64(1) << 63, b + 4);
    for (int i = 0; i < 16; ++i)
        qToLittleEndian<quint16>(quint16(1u << i), b + 20 + 2 * i);
    std::memset(b + 52, 0xFF, 64);
    qToLittleEndian<quint16>(1, b + 118);
    qToLittleEndian<quint16>(0xFFFF, b + 122);
}

void initManualTriggerProgram(LA_TRIG_SETTING* setting) {
    if (!setting)
        return;
    fillDefaultTriggerBlock(setting);
    // Must follow the fill, which sets these two bytes to 0xFFFF.
    qToLittleEndian<quint16>(0, reinterpret_cast<uchar*>(setting->words) + 122);
}
