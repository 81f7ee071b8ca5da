#pragma once
// The clause model of the UART trigger: eight UART conditions (the clause
// view offers 0..3), two counters and two timers over a copy of the trigger
// block with four full states, the simple frame events, the line format and
// the bit timing the instrument samples with. It also writes the default
// blocks and builds the 388-byte trigger command that the Modbus trigger
// shares.
#include "engine/triggers/cClauseTrig_Virtual.h"

#include <QList>
#include <QStringList>

class UART_TrigObj;

constexpr int kUARTCommandSize = 388;
constexpr int kUARTFullStates = 4;
// Bit and half-bit periods are 21-bit tick counts.
constexpr quint32 kUARTMaxBitTicks = 0x1FFFFF;

class UART_ClauseStruct : public cClauseTrig_Virtual {
public:
    explicit UART_ClauseStruct(const TRIG* block);

    // Signal 0 is Tx (+329), any other Rx (+333).
    void setChannel(int signal, int channel) override;
    int channel(int signal) const override;
    // A clause uses full states 0..3 only: trigger marks of other states are
    // neither written nor read, so none lands in the counter-state records.
    bool encodeProtocol(bool encode) override;

    UART_TrigObj* condition(int i) const;
    bool isPortMapping() const { return fPortMapping; }

    // The 388-byte command of the caller's block (new[], the caller frees
    // it), with the LA channels it uses.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;

    static int commandSize() { return kUARTCommandSize; }
    static QStringList portNames();
    static int channelMapBegin() { return 14; }
    // New: a zeroed block with the defaults at the block's trigger clock:
    // Start of frame, 9600 baud, Tx 0 and Rx 1 (14 and 15 on the dedicated
    // port). From a capture: at 200 MHz, channels[0] Tx and [1] Rx, the line
    // format from the analyzer's UART settings record.
    SXA_TRIG_MODEL_DEFAULTS;
    // The bit timing for the block's rate and baud rate (1 for 0).
    static void recomputeBitTiming(TRIG* block);
    // Bit and half-bit periods in ticks of clock; a baud rate of 0 gives 0,
    // a period beyond 21 bits saturates.
    static void writeBitTiming(TRIG* block, double clock, quint32 baudRate);

    bool fIdleLow = false;
    bool fEndFrame = false;
    bool fStartFrame = false;
    bool fBreakFrame = false;
    bool fParityError = false;
    bool fStopBitError = false;
    int iDataBits = 0; // data bits - 4, 0..12
    int iStopBits = 0; // 0..7: 1, 1.5 ... 4.5 stop bits
    int iParity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    quint32 uBaudRate = 9600;
    bool fPortMapping = false;

protected:
    // A trigger on the UART layout (Modbus) with its own condition objects.
    UART_ClauseStruct(const TRIG* block, UART_TrigObj* (*makeCondition)(int i));
    void encodeProtocolSettings(bool encode) override;
    // The frame events, line format, baud rate and port flag, with the bit
    // timing counted in ticks of clock; the stop-bit error trigger only when
    // the protocol has it.
    void encodeLineSettings(bool encode, double clock, bool withStopBitError);
    // What the defaults of both line triggers write into a zeroed block: Start
    // of frame, 9600 baud with its timing at clock, Tx 0 and Rx 1 (14 and 15
    // on the dedicated port), the rate copy.
    static void writeLineDefaults(TRIG* block, bool dedicatedPort, double clock);
    // The same for a protocol-analyzer capture at 200 MHz; the idle level is
    // read from the analyzer's settings record at polarityOffset when the
    // record holds it. The block's bytes for the protocol's own fields;
    // nothing is written and null comes back without a block.
    static quint8* writeLineProtocolDefaults(TRIG* block, const quint16 channels[2], int baudRate,
                                             quint8 dedicatedPort, const void* paSettings,
                                             int paSettingsLength, int polarityOffset);
    // The bit timing for the block's baud rate (1 for 0) at clock; nothing
    // without a block.
    static void recomputeLineTiming(TRIG* block, double clock);

private:
    void dropMarksBeyondFullStates();
};
