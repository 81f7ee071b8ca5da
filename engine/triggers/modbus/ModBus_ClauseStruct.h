#pragma once
// The clause model of the Modbus trigger: the UART trigger on a Modbus serial
// line (ASCII or RTU framing, 7 to 9 data bits, no, odd or even parity),
// without the stop-bit error trigger. Its bit timing counts periods of the
// sample clock itself, not of the trigger clock; the layout of the block and
// the 388-byte command are the UART trigger's.
#include "engine/triggers/uart/UART_ClauseStruct.h"

class ModBus_TrigObj;

class ModBus_ClauseStruct : public UART_ClauseStruct {
public:
    explicit ModBus_ClauseStruct(const TRIG* block);

    ModBus_TrigObj* condition(int i) const;

    // New: a zeroed block that keeps its sample rate, with Start of frame,
    // 9600 baud, ASCII, Tx 0 and Rx 1 (14 and 15 on the dedicated port).
    // From a capture: at 200 MHz and 7 data bits, channels[0] Tx and [1] Rx;
    // of the analyzer's settings record only the idle polarity is taken.
    SXA_TRIG_MODEL_DEFAULTS;
    // The bit timing for the block's sample rate and baud rate (1 for 0).
    static void recomputeBitTiming(TRIG* block);

    int iMode = 0; // 0 ASCII, 1 RTU
    quint8 fFixedStopBits = 0;

protected:
    void encodeProtocolSettings(bool encode) override;
};
