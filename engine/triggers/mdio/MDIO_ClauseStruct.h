#pragma once
// The clause model of the MDIO trigger: eight frame conditions, two counters
// and two timers over a copy of the trigger block, the simple triggers, the
// MDC edge that latches MDIO, the preamble length and the 184-byte trigger
// command. MDC is signal 0, MDIO signal 1.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/mdio/MDIO_TrigObj.h"

#include <QList>

constexpr int kMDIOCommandSize = 184;

class MDIO_ClauseStruct : public cClauseTrigOf<MDIO_TrigObj, kMDIOCondCount, kMDIOTriggerType> {
public:
    static constexpr int kMaxPreambleBits = 128;

    using cClauseTrigOf::cClauseTrigOf;

    // The 184-byte command of the caller's block (new[], the caller frees
    // it), with the channels of MDC and MDIO.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;
    static int commandSize() { return kMDIOCommandSize; }
    // New: a cleared block with MDC on channel 0, MDIO on 1 and Start of
    // frame. From a capture: MDC and MDIO on channels[0] and [1].
    SXA_TRIG_MODEL_DEFAULTS;

    bool frameStart = false;
    bool frameStop = false;
    bool fallingEdge = false; // MDC edge that latches MDIO
    bool taError = false;
    quint8 preambleMinusOne = 0; // 0..127 for 1..128 bits

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
