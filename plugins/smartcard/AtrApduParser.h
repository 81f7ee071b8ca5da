#pragma once
// What each character on a smart card's I/O line means, byte after byte: the
// Answer-To-Reset (TS, T0, the interface groups, historical bytes, TCK), then
// T=0 style command headers with their data and status words. A plain record
// the report feeds in capture order and resets at every card reset.
#include <cstdint>

namespace smartcard {

// The parser states, also the "Init State" choices of the dialog.
enum ParserState {
    kStateReset = 0,
    kStateTs = 1,
    kStateT0 = 2,
    kStateTa = 3,
    kStateTb = 4,
    kStateTc = 5,
    kStateTd = 6,
    kStateHistorical = 7,
    kStateTck = 8,
    kStateCla = 9,
    kStateIns = 10,
    kStateP1 = 11,
    kStateP2 = 12,
    kStateP3 = 13,
    kStateData = 14,
    kStateSw1 = 15,
    kStateSw2 = 16
};

// The state names; null for SW2, which has none.
const char* stateName(int state);

// ISO 7816-3 clock-rate conversion (by FI) and baud-rate adjustment (by DI); RFU entries 0.
extern const int kFiTable[16];
extern const int kDiTable[16];

// The instruction's name and purpose; null for one not listed (or without a purpose).
const char* instructionName(int ins);
const char* instructionPurpose(int ins);
// Whether P3 of the instruction counts command data (Lc) or response data (Le).
bool hasCommandData(int ins);
bool hasResponseData(int ins);

void parameterText(int ins, int n, int value, char* text, int size);
// The meaning of a status word 1 on its own.
const char* statusWord1Meaning(int sw1);
void statusWord2Text(int sw1, int sw2, char* text, int size);

} // namespace smartcard

struct AtrApduParser {
    int state = 0;
    bool inverseConvention = false;
    bool inverseAutoDetected = false;
    int historicalTotal = 0;
    int historicalLeft = 0;
    bool tckExpected = false;
    int group = 0;
    bool taPending = false, tbPending = false, tcPending = false, tdPending = false;
    int cla = 0;
    int ins = 0;
    int p3 = 0;
    int dataLeft = 0; // negative: unknown length
    bool commandData = false;
    int sw1 = 0;

    void reset() { *this = AtrApduParser(); }
    // Starts in state n (0..15) as if the bytes before it had been read;
    // other values leave the record as it is.
    void initialise(int n);
    // Writes the explanation of `byte` (at most size - 1 characters) and advances.
    void describe(uint8_t byte, char* text, int size);

private:
    int pendingState() const;
};
