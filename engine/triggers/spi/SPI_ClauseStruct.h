#pragma once
// The clause model of the SPI trigger: eight SPI word-sequence conditions,
// two counters and two timers over a copy of the trigger block, the clock,
// chip-select, MOSI and MISO channels, the line options, the frame guard
// time and the word size, and the 396-byte trigger command. The SPI trigger
// has no bit timing and no dedicated port.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/spi/SPI_TrigObj.h"

#include <QStringList>

constexpr int kSPICommandSize = 396;

class SPI_ClauseStruct : public cClauseTrigOf<SPI_TrigObj, kSPICondCount, kSPITriggerType> {
public:
    // Option flags.
    enum : quint8 {
        NoChipSelect = 0x01,
        FallingEdge = 0x02,
        ChipSelectActiveHigh = 0x04,
        OutputDelayShift = 3, // bits 3-6: data output delay in 5 ns steps
        OutputDelayMask = 0x78,
    };

    using cClauseTrigOf::cClauseTrigOf;

    // Decoding a block that carries the defaults mark sets the model's mark
    // and leaves the clause unset, so the dialog applies its defaults.
    bool encodeProtocol(bool encode) override;

    // The 396-byte command of the caller's block (new[], the caller frees it).
    static quint8* buildCommand(const TRIG* callerBlock);
    static int commandSize() { return kSPICommandSize; }
    // New: a zeroed block (its sample rate too) with the defaults mark, 8-bit
    // words, clock 1, chip select 0, MOSI 2 and MISO 3; SPI has no dedicated
    // port. From a capture: the same with the analyzer's channels, given in
    // the order chip select, MOSI, MISO, clock; the caller sets the sample
    // rate.
    SXA_TRIG_MODEL_DEFAULTS;

    quint8 options = 0;
    quint32 frameGuardTime = 0; // ns
    quint8 wordSize = 0;        // bits, 1..32; 0 not set
    bool fDefaultsMark = false;

protected:
    void encodeProtocolSettings(bool encode) override;
};
