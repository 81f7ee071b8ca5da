#include "engine/triggers/sent/SENT_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/sent/SENT_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kVersionOffset = 228;
constexpr int kNibblesOffset = 229;
constexpr int kMessageFormatOffset = 230;
constexpr int kTickIndexOffset = 231;
constexpr int kTickOffset = 333;
constexpr int kFormatOffset = 337;
constexpr int kOptionsOffset = 338;
constexpr int kErrorsOffset = 339;

using S = SENT_ClauseStruct;
// Bits 0-1 of the option byte and 0-2 of the error byte are carried.
const TrigFlagBit<S> kOptionBits[] = {
    {&S::fCrcRecommended, 0x04}, {&S::fCrcErrorTrigger, 0x08}, {&S::fPausePulse, 0x10},
    {&S::fStartEnhanced, 0x20},  {&S::fStartShort, 0x40},      {&S::fStartFast, 0x80},
};
const TrigFlagBit<S> kErrorBits[] = {
    {&S::fSyncError, 0x08},     {&S::fPeriodError, 0x10},  {&S::fEnhancedCrcError, 0x20},
    {&S::fShortCrcError, 0x40}, {&S::fFastCrcError, 0x80},
};
} // namespace

void SENT_ClauseStruct::writeDefaults(TRIG*, bool) {}

void SENT_ClauseStruct::writeProtocolDefaults(TRIG*, const quint16*, int, int, const void*, int) {}

double SENT_ClauseStruct::tickMicroseconds(int tickIndex) {
    return sent::triggerClockTick(tickIndex).tenths / 10.0;
}

quint32 SENT_ClauseStruct::tickSamples(int tickIndex, qint64 sampleRate) {
    if (sampleRate <= 0)
        return 0;
    const double periodNs = 1e9 / double(sampleRate);
    const double v = tickMicroseconds(tickIndex) * 1000.0 / periodNs;
    return v >= 4294967295.0 ? 0xFFFFFFFFu : quint32(v);
}

void SENT_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        // 2008 has neither the CRC error trigger nor the pause pulse.
        if (versionIndex == 0)
            fCrcErrorTrigger = fPausePulse = false;
        qToLittleEndian<quint32>(tick, b + kTickOffset);
        b[kFormatOffset] = quint8((dataNibbles & 0x0F) | 0x10 | (messageFormat & 3) << 5);
        storeTrigFlags(*this, b[kOptionsOffset], kOptionBits);
        storeTrigFlags(*this, b[kErrorsOffset], kErrorBits);
        // Written after the trigger objects: +230 and +231 are the message
        // format and the tick index here, not enable bits.
        b[kVersionOffset] = versionIndex;
        b[kSENTAuxOffset] = fAux ? 1 : 0;
        b[kNibblesOffset] = dataNibbles;
        b[kMessageFormatOffset] = messageFormat;
        b[kTickIndexOffset] = tickIndex;
        return;
    }
    setHeaderWord(qint16(block().headerWord));
    tick = qFromLittleEndian<quint32>(b + kTickOffset);
    // Blocks come from files: an index or count outside its list reads as
    // the Default choice, so the dialog shows it and OK stores it as such.
    messageFormat = messageFormatOf(b);
    loadTrigFlags(*this, b[kOptionsOffset], kOptionBits);
    loadTrigFlags(*this, b[kErrorsOffset], kErrorBits);
    versionIndex = b[kVersionOffset] ? 1 : 0;
    fAux = b[kSENTAuxOffset] != 0;
    const quint8 nibbles = b[kNibblesOffset];
    dataNibbles = nibbles >= 1 && nibbles <= kSENTMaxNibbles ? nibbles : kDefaultNibbles;
    // An index outside the table reads as its first entry.
    tickIndex = b[kTickIndexOffset] < kSENTTickCount ? b[kTickIndexOffset] : 0;
    // +230 holds the format here, not the counter and timer set bits: a
    // counter or timer is set when it holds a value.
    for (int k = 0; k < 2; ++k) {
        trigObj(cTrigObj::kFirstCounter + k)->setSet(block().stateMachine.loopCount[k] != 0);
        trigObj(cTrigObj::kFirstTimer + k)->setSet(block().stateMachine.timerTicks[k] != 0);
    }
}

void SENT_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    // Record byte 0 bits 0-5, and bits 3-6 of both count bytes.
    carryBits(before, {{kOptionsOffset, 0x03}, {kErrorsOffset, 0x07}},
              {kSENTCondOffset, kSENTCondSize, kSENTCondCount}, {{0, 0x3F}, {8, 0x78}, {13, 0x78}});
}

quint8 SENT_ClauseStruct::messageFormatOf(const quint8* block) {
    const int f = (block[kFormatOffset] >> 5) & 3;
    return quint8(f <= EnhancedSerial ? f : FastChannel);
}

quint8* SENT_ClauseStruct::buildCommand(TRIG* callerBlock, int tickIndex, QList<int>* channels) {
    if (!callerBlock)
        return nullptr;
    qToLittleEndian<quint32>(tickSamples(tickIndex, qint64(callerBlock->sampleRate)),
                             callerBlock->bytes() + kTickOffset);
    return buildTriggerCommandOfType(callerBlock, kSENTTriggerType, false, channels);
}
