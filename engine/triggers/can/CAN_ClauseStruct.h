#pragma once
// The clause model of the CAN trigger: eight CAN conditions (the clause view
// offers 0..3), two counters and two timers over a copy of the trigger
// block, the frame events and errors, the input level, the nominal and
// data-phase bit rates with their bit timing in samples, and the 336-byte
// trigger command.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/can/CAN_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kCANCommandSize = 336;
// Size of the protocol analyzer's CAN settings record that the protocol
// defaults read.
constexpr int kCANParamRecordSize = 152;

class CAN_ClauseStruct : public cClauseTrigOf<CAN_TrigObj, kCANCondCount, kCANTriggerType> {
public:
    // Event flags: frame events in bits 0-5 (as block +333), errors and the
    // input level in bits 8-15 (as block +334).
    enum Event : quint32 {
        OverloadFrame = 1u << 0,
        ErrorFrame = 1u << 1,
        RemoteFrame = 1u << 2,
        DataFrame = 1u << 3,
        EndOfFrame = 1u << 4,
        StartOfFrame = 1u << 5,
        AckError = 1u << 9,
        CrcError = 1u << 10,
        InputCanH = 1u << 15,
    };

    using cClauseTrigOf::cClauseTrigOf;
    bool isPortMapping() const { return fPortMapping; }

    // The 336-byte command of the caller's block (new[], the caller frees
    // it), with the LA channel it uses.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;

    static int commandSize() { return kCANCommandSize; }
    static QStringList portNames();
    static int channelMapBegin() { return 15; }
    // New: a zeroed block (keeping its sample rate) with Start of frame,
    // 400 kbit/s and its timing, on LA channel 0 or the dedicated port (15).
    // From a capture: at 200 MHz, written only from a whole CAN settings
    // record (152 bytes).
    SXA_TRIG_MODEL_DEFAULTS;
    // The bit timing for the block's sample rate and its two bit rates.
    static void recomputeBitTiming(TRIG* block);

    // Samples of rate / bitRate × factor, rounded; a bit rate of 0 (or a
    // rate below 1) gives 0, and a time too long for the 16-bit field
    // saturates at 65535.
    static quint16 timingSamples(double rate, quint32 bitRate, double factor);

    quint32 eventFlags = 0;
    bool fPortMapping = false;
    quint32 nominalBitRate = 500000; // bit/s
    quint32 dataBitRate = 5000000;   // bit/s, CAN FD data phase
    bool fIsoCrc = false;
    quint32 samplePoint = 80; // percent
    bool fCanFd = false;

protected:
    void encodeProtocolSettings(bool encode) override;
};
