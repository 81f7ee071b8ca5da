#pragma once
// The clause model of the DALI trigger: eight frame conditions, two counters
// and two timers over a copy of the trigger block, seven frame events, the
// data rate the dialog shows, and the 172-byte trigger command. DALI has no
// dedicated port and no bit timing in the block.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/dali/DALI_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kDALICommandSize = 172;

class DALI_ClauseStruct : public cClauseTrigOf<DALI_TrigObj, kDALICondCount, kDALITriggerType> {
public:
    // Simple-trigger flags.
    enum Event : quint16 {
        StartOfFrame = 1u << 0,
        EndOfFrame = 1u << 1,
        TrigData = 1u << 2,
        DaliLow = 1u << 3,
        ChkFrame = 1u << 4,
        ChkIdleF = 1u << 5,
        ChkIdleB = 1u << 6,
    };

    using cClauseTrigOf::cClauseTrigOf;

    // The 172-byte command of the caller's block (new[], the caller frees
    // it), with the LA channel it uses. The block is not changed.
    static quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels = nullptr);
    static int commandSize() { return kDALICommandSize; }
    static int channelMapBegin() { return 14; }
    // New: a cleared block with Start of frame on LA channel 0 and the fixed
    // words; the data rate and the sample rate stay 0, no clause is set.
    // From a capture: the same on channels[0]; nothing else is used.
    SXA_TRIG_MODEL_DEFAULTS;

    quint16 simpleFlags = 0; // Event bits
    quint32 dataRate = 0;    // bit/s, kept for the dialog only

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
