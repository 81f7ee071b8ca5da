#pragma once
// The clause model of the PROFIBUS trigger: eight telegram conditions, two
// counters and two timers over a copy of the trigger block, the telegram
// events and errors, the line's parity and start-bit level, the bit rate
// with its bit timing in samples, and the 371-byte trigger command. The line
// is an LA channel or the dedicated port ("TX").
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"

#include <QList>
#include <QStringList>

constexpr int kProfiBusCommandSize = 371;

class ProfiBus_ClauseStruct
    : public cClauseTrigOf<ProfiBus_TrigObj, kProfiBusCondCount, kProfiBusTriggerType> {
public:
    enum FrameFlag : quint8 {
        EndOfFrame = 1u << 0,
        StartOfFrame = 1u << 1,
        SpareFrame = 1u << 2, // kept from the block, no control sets it
        DaSaError = 1u << 3,
        LeError = 1u << 4,
        EdError = 1u << 5,
        SdError = 1u << 6,
        ChecksumError = 1u << 7,
    };
    enum LineFlag : quint8 { ParityError = 1u << 0, OddParity = 1u << 1, StartBitHigh = 1u << 2 };

    using cClauseTrigOf::cClauseTrigOf;
    bool isPortMapping() const { return fPortMapping; }

    // The 371-byte command of the caller's block (new[], the caller frees
    // it), with the channel it uses (14 on the dedicated port).
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;

    static int commandSize() { return kProfiBusCommandSize; }
    static QStringList portNames() { return {QStringLiteral("TX")}; }
    static int channelMapBegin() { return 14; }
    // New: a cleared block at 200 MHz with Start of frame and the timing of
    // 9600 bit/s, on LA channel 0 or the dedicated port. From a capture: of
    // the analyzer's settings record only its dedicated-port flag and
    // start-bit level are taken.
    SXA_TRIG_MODEL_DEFAULTS;
    // Timing follows the block's sample rate on every encode.
    static void recomputeBitTiming(TRIG*) {}

    // Bit period and half period (bits 0-14 of +333 and +335) for a sample
    // rate and bit rate; bit 15 of both words is carried. A bit rate of 0
    // stores 0, a period too long for 15 bits stores 0x7FFF.
    static void writeBitTiming(TRIG* block, double sampleRate, quint32 bitRate);

    bool fPortMapping = false;
    quint32 bitRate = 0; // bit/s
    quint8 frameFlags = 0;
    quint8 lineFlags = 0;

protected:
    void encodeProtocolSettings(bool encode) override;
};
