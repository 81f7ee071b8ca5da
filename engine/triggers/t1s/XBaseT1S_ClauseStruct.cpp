#include "engine/triggers/t1s/XBaseT1S_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QtEndian>

namespace {
constexpr int kChannelOffset = 328;
constexpr int kPortOffset = 332;
constexpr int kEventsOffset = 333; // +333, +334, +335
constexpr int kPreambleOffset = 336;
constexpr int kFirstOffset = 337;
constexpr int kSecondOffset = 338;
constexpr int kPeriodsOffset = 339;
constexpr int kSecondPlusOneOffset = 340;
constexpr int kCarriedOffset = 341; // +341..+343, sent as they stand
constexpr int kCarriedBytes = 3;
// Bits of +333, +334 and +335 that the events take.
constexpr quint8 kEventBits[3] = {0x1F, 0x1F, 0x0F};
constexpr int kProgramOffset = 48;
constexpr int kProgramBytes = 64;
constexpr quint32 kProgramFirstWord = 0x80000001;
constexpr quint64 kPsPerSecond = 1000000000000ull;

quint8 saturated(quint64 v) {
    return quint8(qMin<quint64>(v, 0xFF));
}
} // namespace

quint64 XBaseT1S_ClauseStruct::periodPs(quint64 rate, bool fixedFromHighRates) {
    if (rate == 0)
        return 0;
    if (fixedFromHighRates && rate >= kFixedPeriodRate)
        return kFixedPeriodPs;
    // Past 1 THz a period is under a picosecond: counted as one, so that
    // the position bytes saturate.
    return qMax<quint64>(kPsPerSecond / rate, 1);
}

XBaseT1S_ClauseStruct::Positions XBaseT1S_ClauseStruct::positionsAt(int firstNs, int secondNs, quint64 p) {
    Positions out;
    if (p == 0)
        return out;
    out.first = saturated(quint64(qMax(firstNs, 0)) * 1000 / p);
    out.second = saturated(quint64(qMax(secondNs, 0)) * 1000 / p);
    out.periodsPer100ns = saturated(100000 / p);
    out.secondPlusOne = saturated(quint64(out.second) + 1);
    return out;
}

void XBaseT1S_ClauseStruct::setPositionsNs(int firstNs, int secondNs, quint64 rate) {
    sampleRate = rate;
    positions = positionsAt(firstNs, secondNs, periodPs(rate, true));
}

bool XBaseT1S_ClauseStruct::timesNs(const Positions& stored, quint64 rate, int* firstNs, int* secondNs) {
    // Rounded up: the least whole ns that stores the same byte again, where
    // a cut time would lose a period at every OK at rates whose period is
    // no whole ns.
    const quint64 p = periodPs(rate, true);
    if (p == 0)
        return false;
    *firstNs = int((quint64(stored.first) * p + 999) / 1000);
    *secondNs = int((quint64(stored.second) * p + 999) / 1000);
    return true;
}

bool XBaseT1S_ClauseStruct::positionsNs(int* firstNs, int* secondNs) const {
    // The stored rate, not the block's current one, gives the period the
    // bytes count, so the times survive a change of rate.
    return timesNs(positions, sampleRate, firstNs, secondNs);
}

void XBaseT1S_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (!block || block->sampleRate == block->clause.sampleRateCopy)
        return;
    quint8* b = block->bytes();
    Positions stored;
    stored.first = b[kFirstOffset];
    stored.second = b[kSecondOffset];
    int first = 0, second = 0;
    // A block that never held a rate has no times to carry over.
    if (!timesNs(stored, block->clause.sampleRateCopy, &first, &second))
        return;
    const Positions p = positionsAt(first, second, periodPs(block->sampleRate, true));
    b[kFirstOffset] = p.first;
    b[kSecondOffset] = p.second;
    b[kPeriodsOffset] = p.periodsPer100ns;
    b[kSecondPlusOneOffset] = p.secondPlusOne;
    // The bytes now count the new rate's periods, as after an OK.
    block->clause.sampleRateCopy = block->sampleRate;
}

void XBaseT1S_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        for (int k = 0; k < 3; ++k)
            b[kEventsOffset + k] =
                quint8((b[kEventsOffset + k] & ~kEventBits[k]) | ((eventFlags >> (8 * k)) & kEventBits[k]));
        b[kPreambleOffset] = preamble;
        b[kFirstOffset] = positions.first;
        b[kSecondOffset] = positions.second;
        b[kPeriodsOffset] = positions.periodsPer100ns;
        b[kSecondPlusOneOffset] = positions.secondPlusOne;
        b[kPortOffset] = port;
        block().clause.sampleRateCopy = sampleRate;
        return;
    }
    eventFlags = 0;
    for (int k = 0; k < 3; ++k)
        eventFlags |= quint32(b[kEventsOffset + k] & kEventBits[k]) << (8 * k);
    preamble = b[kPreambleOffset];
    positions.first = b[kFirstOffset];
    positions.second = b[kSecondOffset];
    positions.periodsPer100ns = b[kPeriodsOffset];
    positions.secondPlusOne = b[kSecondPlusOneOffset];
    port = b[kPortOffset];
    sampleRate = block().clause.sampleRateCopy;
}

void XBaseT1S_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    carryBits(before, {{kEventsOffset, quint8(~kEventBits[0])},
                       {kEventsOffset + 1, quint8(~kEventBits[1])},
                       {kEventsOffset + 2, quint8(~kEventBits[2])},
                       {kCarriedOffset, 0xFF, kCarriedBytes}});
}

quint8* XBaseT1S_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, isPortMapping(), channels);
}

void XBaseT1S_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (!block)
        return;
    initTriggerBlockKeepingRate(block);
    quint8* b = block->bytes();
    qToLittleEndian<quint32>(0, b + kChannelOffset);
    b[kPreambleOffset] = kDefaultPreamble;
    // The period the dialog counts (fixed from 250 MHz up), so that a quick
    // set and the dialog's defaults give the same bytes at every rate.
    const Positions p = positionsAt(kDefaultFirstNs, kDefaultSecondNs, periodPs(block->sampleRate, true));
    b[kFirstOffset] = p.first;
    b[kSecondOffset] = p.second;
    b[kPeriodsOffset] = p.periodsPer100ns;
    b[kSecondPlusOneOffset] = p.secondPlusOne;
    // One state: condition 0 fires the trigger, anything else stays.
    TRIG_STATE_MACHINE& sm = block->stateMachine;
    sm.startState = 1;
    sm.states[0].maskA = 1;
    setTrigControlWord(sm.states[0].controlA, kTrigCtlTrigger);
    sm.states[0].elseState = 1;
    std::memset(b + kProgramOffset, 0xFF, kProgramBytes);
    qToLittleEndian<quint32>(kProgramFirstWord, b + kProgramOffset);
    b[kPortOffset] = dedicatedPort ? 1 : 0;
}

void XBaseT1S_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                                  int) {
    if (!block)
        return;
    writeDefaults(block, false);
    qToLittleEndian<quint32>(channels ? channels[0] : 0, block->bytes() + kChannelOffset);
}
