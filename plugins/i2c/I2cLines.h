#pragma once
// The bit level of a two-wire bus (clock and data), which the I2C decoder
// and the protocols layered on it (PMBus) read the same way: one cursor over
// both lines for the changes, one per line for the glitch filter, the level
// of a line in a state mask, and the clock-stretching timeout words.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>
#include <cstring>

namespace i2c {

inline uint32_t word(const DecodeDataSetting* context, int index) {
    return uint32_t(context->settingWords[index]);
}

// A palette index of a colour word.
inline int nibble(uint32_t value, int shift) {
    return int((value >> shift) & 0xF);
}

// Appends to a NUL-terminated text in a buffer of `size` bytes.
struct Appender {
    char* text;
    int size;
    int n;
    Appender(char* t, int s) : text(t), size(s), n(int(strnlen(t, size_t(s - 1)))) { text[n] = 0; }
    void put(const char* s) {
        const int len = int(strlen(s));
        const int room = size - 1 - n;
        const int take = len < room ? len : room;
        memcpy(text + n, s, size_t(take));
        n += take;
        text[n] = 0;
    }
};

struct BusCursors {
    paSampleCursor both, clock, data;
    int64_t start = 0, end = 0;
    // Roles 0 and 1: the clock and data channels.
    int clockChannel = 0, dataChannel = 0;
    // Opens the three over the decode range and reads the two levels at its
    // start; false when the range is empty or a role has no channel.
    bool open(DecodeDataSetting* context, int* clockLevel, int* dataLevel);
};

// Whether the line changes back within `filter` samples after p (seeks `line`).
bool changesBackWithin(paSampleCursor& line, int64_t p, int64_t filter);

// Whether an edge of `line` at p is a glitch. `following` is the next change
// of any watched line: when it is far enough off, no cursor need be asked.
inline bool isGlitch(paSampleCursor& line, int64_t p, int64_t following, int64_t filter) {
    return following - p < filter && changesBackWithin(line, p, filter);
}

// Where a state record holds the clock and the data line.
struct LineBits {
    int clockByte;
    uint8_t clockMask;
    int dataByte;
    uint8_t dataMask;
};

// The decoder's bus variables that shiftBits reads and updates.
struct ShiftState {
    int &clock, &data;
    int& count;     // bits shifted in
    uint32_t& bits; // the bits, the newest lowest
    int64_t &lastRise, &lastDataRise, &lastDataFall;
};

// From change k of a batch on, the changes that only shift bits in: the data
// line moving while the clock is low, and clock edges, a rise taking the data
// level as the next bit. Stops at the first other change (a START or STOP, a
// change that may be a glitch, a clock fall more than idleLimit after the
// last rise) and once `limit` bits are in; returns the index it stopped at
// (`count` when the batch is through). positions[count] is where the next
// sample record begins. The bus stays in registers and the kind of each
// change is taken by selects, not branches: the data make it unpredictable.
inline int shiftBits(const int64_t* positions, const uint8_t (*states)[16], int k, int count, LineBits lines,
                     int limit, int64_t filter, int64_t idleLimit, ShiftState bus) {
    int clock = bus.clock, data = bus.data, n = bus.count;
    uint32_t bits = bus.bits;
    int64_t lastRise = bus.lastRise, dataRise = bus.lastDataRise, dataFall = bus.lastDataFall;
    for (; k < count && n < limit; ++k) {
        const int64_t p = positions[k];
        const int newClock = (states[k][lines.clockByte] & lines.clockMask) != 0;
        const int newData = (states[k][lines.dataByte] & lines.dataMask) != 0;
        const int dataMoved = newData ^ data, clockMoved = newClock ^ clock;
        const int idle = clockMoved & (newClock ^ 1) & int(p - lastRise > idleLimit);
        if ((dataMoved & (clockMoved | clock)) | idle | int(positions[k + 1] - p < filter))
            break;
        const int rise = clockMoved & newClock;
        bits = rise ? (bits << 1) | uint32_t(newData) : bits;
        n += rise;
        lastRise = rise ? p : lastRise;
        dataRise = dataMoved & newData ? p : dataRise;
        dataFall = dataMoved & (newData ^ 1) ? p : dataFall;
        data = newData;
        clock = newClock;
    }
    bus.clock = clock;
    bus.data = data;
    bus.count = n;
    bus.bits = bits;
    bus.lastRise = lastRise;
    bus.lastDataRise = dataRise;
    bus.lastDataFall = dataFall;
    return k;
}

// The timeout in microseconds from settings words 3 to 5: whole part,
// fraction as an integer and its digit count (held to 0..30).
double timeoutWordsMicroseconds(const DecodeDataSetting* context);

} // namespace i2c
