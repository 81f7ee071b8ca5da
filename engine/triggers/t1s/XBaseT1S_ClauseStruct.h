#pragma once
// The clause model of the 10BASE-T1S trigger: eight frame conditions, two
// counters and two timers over a copy of the trigger block, the port (the
// instrument's dedicated 10BASE-T1S port or one LA channel), the fourteen
// frame events, the preamble count and the two reference points in sample
// periods, and the 536-byte trigger command.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kT1STriggerType = 48;
constexpr int kT1SCommandSize = 536;

class XBaseT1S_ClauseStruct : public cClauseTrigOf<XBaseT1S_TrigObj, kT1SCondCount, kT1STriggerType> {
public:
    // Event flags: bits 0-4 as block +333, 8-12 as +334, 16-19 as +335.
    enum Event : quint32 {
        Beacon = 1u << 0,
        SSD = 1u << 1,
        CommitSync = 1u << 2,
        EndOfFrame = 1u << 3,
        StartOfFrame = 1u << 4,
        EsdErr = 1u << 8,
        EsdJab = 1u << 9,
        EsdBrs = 1u << 10,
        EsdHb = 1u << 11,
        EsdOk = 1u << 12,
        FcsError = 1u << 16,
        FrameError = 1u << 17,
        SymbolError = 1u << 18,
        PreambleError = 1u << 19,
    };
    // From this rate up the instrument samples the port in 4000-ps periods.
    static constexpr quint64 kFixedPeriodRate = 250000000;
    static constexpr quint64 kFixedPeriodPs = 4000;
    static constexpr int kDefaultFirstNs = 20;
    static constexpr int kDefaultSecondNs = 60;
    static constexpr quint8 kDefaultPreamble = 0x61; // maximum 6, minimum 1

    using cClauseTrigOf::cClauseTrigOf;

    // The sample period in picoseconds at rate, cut to an integer; with
    // fixedFromHighRates the 4000-ps period from 250 MHz up. 0 for a rate of
    // 0 (a block that never held one).
    static quint64 periodPs(quint64 rate, bool fixedFromHighRates);
    // The position bytes of two reference points in ns at a period: each
    // byte that the period overflows saturates at 255; a period of 0 gives
    // position bytes of 0.
    struct Positions {
        quint8 first = 0;
        quint8 second = 0;
        quint8 periodsPer100ns = 0;
        quint8 secondPlusOne = 1;
    };
    static Positions positionsAt(int firstNs, int secondNs, quint64 periodPs);
    // The reference points in ns: written for rate with the dialog's period,
    // or read back with the period and rate they were stored with, rounded
    // up to the least whole ns that stores the same bytes again (false when
    // no rate was stored).
    void setPositionsNs(int firstNs, int secondNs, quint64 rate);
    bool positionsNs(int* firstNs, int* secondNs) const;
    static bool timesNs(const Positions& stored, quint64 rate, int* firstNs, int* secondNs);
    // A stored block whose rate changed since it was written (+32 against
    // +232): the reference points kept in ns, their bytes counted at the new
    // rate, the rate copy brought up to it.
    static void recomputeBitTiming(TRIG* block);

    bool isPortMapping() const { return port != 0; }
    // The 536-byte command of the caller's block (new[], the caller frees
    // it), with the channel it watches: 15 on the dedicated port.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;
    static int commandSize() { return kT1SCommandSize; }
    static QStringList portNames() { return {}; }
    static int channelMapBegin() { return 15; }
    // New: a cleared block (keeping its sample rate) on LA channel 0 or the
    // dedicated port, preamble 6 ~ 1, the reference points 20 ns and 60 ns at
    // the block's rate and one state that fires on condition 0. From a
    // capture: the same on the LA port with channels[0].
    SXA_TRIG_MODEL_DEFAULTS;

    quint64 sampleRate = 0; // Hz the positions were computed for
    quint8 port = 0;        // 1 dedicated port, 0 LA channel
    quint32 eventFlags = 0; // Event bits
    quint8 preamble = kDefaultPreamble;
    Positions positions;

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
