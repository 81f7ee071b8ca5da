#pragma once
// The clause model of the SENT trigger: eight SENT conditions, two counters
// and two timers over a copy of the trigger block, the message events and
// errors, the data nibble count, the message format, the clock tick (an
// index into the tick table, in samples in the block) and the 260-byte
// trigger command. +230 and +231 hold the message format and the tick
// index, not enable bits.
#include "engine/protocols/sent/SentVocabulary.h"
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/sent/SENT_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kSENTCommandSize = 260;
constexpr int kSENTTickCount = sent::kTriggerClockTickCount;

class SENT_ClauseStruct : public cClauseTrigOf<SENT_TrigObj, kSENTCondCount, kSENTTriggerType> {
public:
    enum MessageFormat : quint8 { FastChannel = 0, ShortSerial = 1, EnhancedSerial = 2 };

    static constexpr quint8 kDefaultNibbles = 6;

    using cClauseTrigOf::cClauseTrigOf;

    // The message format of a block's format byte (+337); the fourth value,
    // outside the list, reads as the fast channel (the Default choice).
    static quint8 messageFormatOf(const quint8* block);

    // The clock tick of a tick index in microseconds; an index outside the
    // table gives its first entry (the Default choice).
    static double tickMicroseconds(int tickIndex);
    // The tick in samples at a sample rate; 0 for a rate of 0 or below.
    static quint32 tickSamples(int tickIndex, qint64 sampleRate);

    // The 260-byte command of the caller's block (new[], the caller frees
    // it), after +333 was recomputed from tickIndex and the block's rate.
    static quint8* buildCommand(TRIG* callerBlock, int tickIndex, QList<int>* channels = nullptr);
    static int commandSize() { return kSENTCommandSize; }
    static int channelMapBegin() { return 0; }
    // The SENT trigger has no default writer: the block stays as passed.
    SXA_TRIG_MODEL_DEFAULTS;

    quint32 tick = 0; // samples
    quint8 dataNibbles = 6;
    quint8 messageFormat = FastChannel;
    bool fCrcRecommended = true;
    bool fCrcErrorTrigger = false;
    bool fPausePulse = false;
    bool fStartEnhanced = false, fStartShort = false, fStartFast = false;
    bool fSyncError = false, fPeriodError = false;
    bool fEnhancedCrcError = false, fShortCrcError = false, fFastCrcError = false;
    bool fAux = false;
    quint8 versionIndex = 1; // 0 "2008", 1 "2010/2016"
    quint8 tickIndex = 0;

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
