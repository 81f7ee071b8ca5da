#pragma once
// The clause model of the USB 1.1 (low and full speed) trigger: eight packet
// conditions, two counters and two timers over a copy of the trigger block,
// the bus events and errors, the speed, the samples in one low-speed bit and
// half of it, and the 269-byte trigger command. D+ is signal 0, D- signal 1.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/usb11/USB11_TrigObj.h"

#include <QList>

constexpr int kUSB11CommandSize = 269;

class USB11_ClauseStruct : public cClauseTrigOf<USB11_TrigObj, kUSB11CondCount, kUSB11TriggerType> {
public:
    enum Event : quint16 {
        BitStuffError = 1u << 0,
        BusIdle = 1u << 1,
        CRC5Error = 1u << 2,
        CRC16Error = 1u << 3,
        EndOfFrame = 1u << 4,
        EOPError = 1u << 5,
        IdleState = 1u << 6,
        PIDError = 1u << 7,
        SE0 = 1u << 8,
        StartOfFrame = 1u << 9,
        FullSpeed = 1u << 10, // clear: low speed
    };
    // One low-speed bit; the timing counts samples of it whatever the speed.
    static constexpr quint32 kLowSpeedBitRate = 1500000;

    using cClauseTrigOf::cClauseTrigOf;

    // The 269-byte command of the caller's block (new[], the caller frees
    // it), with the channels of D+ and D-.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;
    static int commandSize() { return kUSB11CommandSize; }
    // New: a cleared block with D+ on channel 0, D- on 1, full speed and
    // Start of frame, timed for the rate the block held. From a capture: D+
    // and D- on channels[0] and [1], full speed above 1.5 Mbit/s.
    SXA_TRIG_MODEL_DEFAULTS;
    // The samples per low-speed bit and half of it for the block's rate.
    static void recomputeBitTiming(TRIG* block);
    // Each count saturates at 255; a rate of 0 or below gives 0.
    static void writeBitTiming(TRIG* block, double rate);

    quint16 eventFlags = 0; // Event bits

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
