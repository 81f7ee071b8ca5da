#pragma once
// The clause model of the DisplayPort AUX trigger: eight AUX conditions, two
// counters and two timers over a copy of the trigger block, where the AUX
// signal comes from (the instrument's DP AUX port or one LA channel, signal
// 0), the AUX data rate with the sample timing and no-reply time-out it
// gives, the five simple triggers, and the 456-byte trigger command.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kDPAuxCommandSize = 456;

class DP_AUX_ClauseStruct : public cClauseTrigOf<DP_AUX_TrigObj, kDPAuxCondCount, kDPAuxTriggerType> {
public:
    // Bits of the simple-trigger flags, as block +339. Bits 1 and 2 are not
    // the editor's; bit 7 has no control and is carried.
    enum SimpleTrigger : quint8 {
        NoReply = 1u << 0,
        EofSink = 1u << 3,
        SofSink = 1u << 4,
        EofSource = 1u << 5,
        SofSource = 1u << 6,
        Carried7 = 1u << 7,
    };
    static constexpr quint8 kSimpleTriggerBits = 0xF9;
    static constexpr quint32 kDefaultHalfBitRate = 2000000; // 1000 kbit/s
    static constexpr quint32 kHalfBitRatePerKbps = 2000;
    static constexpr int kPortChannel = 15;

    using cClauseTrigOf::cClauseTrigOf;

    // Set by every encode; a decode takes it from the block. The dialog
    // starts from its defaults while it is false.
    bool isApplied() const { return isClauseSet(); }
    bool isPortMapping() const { return port != 0; }
    static QStringList portNames() { return {QStringLiteral("DP Aux")}; }
    static int channelMapBegin() { return kPortChannel; }

    // The 456-byte command of the caller's block (new[], the caller frees
    // it); channels gets [15] on the dedicated port, else [AUX channel].
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;
    static int commandSize() { return kDPAuxCommandSize; }
    // New: a cleared block (its sample rate not kept) with SOF(Source) and
    // the timing of 1000 kbit/s for the rate the block held, on LA channel 0
    // or the dedicated port. From a capture: the same on channels[0]; the bit
    // rate and the analyzer's settings are not read.
    SXA_TRIG_MODEL_DEFAULTS;

    // Samples of rate / halfBitRate x factor, rounded, for a 16-bit timing
    // word: 0 for a half-bit rate of 0 or a rate of 0 or below, saturated at
    // 0xFFFF.
    static quint16 sampleTiming(double rate, quint32 halfBitRate, double factor);
    // The samples in 400 us at rate, in units of 256 samples, cut; saturated
    // at 0xFFFF.
    static quint16 noReplyTimeout(quint64 rate);

    quint8 simpleTriggers = 0;                 // SimpleTrigger bits
    quint32 halfBitRate = kDefaultHalfBitRate; // Hz: kbit/s x 2000
    quint8 port = 0;                           // 1: the dedicated DP AUX port, 0: an LA channel

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
