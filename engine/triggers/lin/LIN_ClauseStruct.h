#pragma once
// The clause model of the LIN trigger: eight LIN frame conditions, two
// counters and two timers over a copy of the trigger block, the frame events
// and line errors, the LIN version and checksum kind, the bit rate with its
// 19-bit bit timing in samples, and the 269-byte trigger command.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/lin/LIN_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kLINCommandSize = 269;
// The largest value of the 19-bit bit-period fields.
constexpr quint32 kLINTimingMax = 0x7FFFF;

class LIN_ClauseStruct : public cClauseTrigOf<LIN_TrigObj, kLINCondCount, kLINTriggerType> {
public:
    enum Event : quint8 {
        StartOfFrame = 1u << 0,
        EndOfFrame = 1u << 1,
        SyncFrame = 1u << 2,
        DataFrame = 1u << 3,
        WakeUpFrame = 1u << 4,
        SyncError = 1u << 5,
        ParityError = 1u << 6,
        ChecksumError = 1u << 7,
    };
    enum Option : quint8 {
        StopBitError = 1u << 0,
        EnhancedChecksum = 1u << 1,
    };

    using cClauseTrigOf::cClauseTrigOf;

    // The 269-byte command of the caller's block (new[], the caller frees
    // it); channels, when given, gets the LA channel it uses.
    static quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels = nullptr);
    static int commandSize() { return kLINCommandSize; }
    // New: a zeroed block on LA channel 0 with Start of frame and the timing
    // of 9600 bit/s at the rate the block held; LIN has no dedicated port.
    // From a capture: the LIN version from the analyzer's settings record.
    SXA_TRIG_MODEL_DEFAULTS;
    // The bit timing for the block's sample rate and bit rate.
    static void recomputeBitTiming(TRIG* block);
    // Writes the bit period and half bit period of rate / bitRate into
    // +334..+339, each saturated at 19 bits.
    static void writeBitTiming(TRIG* block, double rate, quint32 bitRate);

    quint8 eventFlags = 0;
    quint8 optionFlags = 0;
    quint32 bitRate = 9600; // bit/s
    bool fLin2x = false;

protected:
    void encodeProtocolSettings(bool encode) override;
};
