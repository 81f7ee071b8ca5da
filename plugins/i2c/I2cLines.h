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

// The timeout in microseconds from settings words 3 to 5: whole part,
// fraction as an integer and its digit count (held to 0..30).
double timeoutWordsMicroseconds(const DecodeDataSetting* context);

} // namespace i2c
