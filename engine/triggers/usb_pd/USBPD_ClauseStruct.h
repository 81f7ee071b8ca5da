#pragma once
// The clause model of the USB Power Delivery trigger: eight USB PD
// conditions, two counters and two timers over a copy of the trigger block,
// the frame events and errors, the data rate of the CC line with its bit
// timing in samples, and the 292-byte trigger command. The trigger watches
// one LA channel, the CC line (signal 0).
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/usb_pd/USBPD_TrigObj.h"

#include <QList>

constexpr int kUSBPDCommandSize = 292;

class USBPD_ClauseStruct : public cClauseTrigOf<USBPD_TrigObj, kUSBPDCondCount, kUSBPDTriggerType> {
public:
    enum Event : quint16 {
        StartOfFrame = 1u << 0,
        EndOfFrame = 1u << 1,
        DataCondition = 1u << 2, // read only: a condition compares data
        Crc32Error = 1u << 3,
        SopError = 1u << 4,
        EopError = 1u << 5,
        ChunkedBitError = 1u << 6,
        // No control: block +339 bits 5 and 6, carried from the block read
        // back.
        Carried5 = 1u << 7,
        Carried6 = 1u << 8,
    };
    static constexpr quint32 kDefaultDataRate = 300; // kbit/s
    // The widest counts the bit-timing fields hold; longer ones saturate.
    static constexpr quint16 kMaxBitSamples = 0x03FF;
    static constexpr quint8 kMaxGapQuarterBits = 0xFF;

    using cClauseTrigOf::cClauseTrigOf;

    // Set by every encode and by a decode of a block that holds a USB PD
    // trigger; the dialog starts from its defaults while it is false.
    bool isLoaded() const { return isClauseSet(); }

    // The 292-byte command of the caller's block (new[], the caller frees
    // it), with the CC channel. The block is not changed.
    static quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels = nullptr);
    static int commandSize() { return kUSBPDCommandSize; }
    // New: a cleared block on LA channel 0 with Start of frame, 300 kbit/s
    // and its timing for the block's sample rate, the gap counting 12.5 µs.
    // From a capture: the same on channels[0] with a 25 µs gap and the rate
    // copy 10 MHz. Neither keeps the sample rate.
    SXA_TRIG_MODEL_DEFAULTS;
    // The half- and quarter-bit counts for the block's sample rate and data
    // rate (a data rate of 0 taken as 1); the gap is kept.
    static void recomputeBitTiming(TRIG* block);

    quint16 eventFlags = 0;              // Event bits
    quint32 dataRate = kDefaultDataRate; // kbit/s as typed; 0 leaves the timing 0

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
