#pragma once
// The bit level of a two-wire bus (clock and data), which the I2C decoder
// and the protocols layered on it (PMBus, I2C EEPROM) read the same way: one
// cursor over both lines for the changes, one per line for the glitch
// filter, the level of a line in a state mask, the runs of bits and of data
// bytes, and the clock-stretching timeout words.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"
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

// The edges one change of the lines makes.
struct Edges {
    bool clockRise = false, clockFall = false, dataRise = false, dataFall = false;
};

// The edges of the change at p whose sample record is `state`, `following`
// the next change of either line. With a filter an edge that is a glitch is
// left out and its level kept; the levels and the data edges' positions
// follow the others.
inline Edges changeEdges(const uint8_t* state, LineBits lines, int64_t p, int64_t following, int64_t filter,
                         paSampleCursor& clockLine, paSampleCursor& dataLine, int& clock, int& data,
                         int64_t& lastDataRise, int64_t& lastDataFall) {
    Edges e;
    const int newClock = (state[lines.clockByte] & lines.clockMask) != 0;
    const int newData = (state[lines.dataByte] & lines.dataMask) != 0;
    if (newClock != clock && !(filter && isGlitch(clockLine, p, following, filter))) {
        clock = newClock;
        e.clockRise = clock != 0;
        e.clockFall = !e.clockRise;
    }
    if (newData != data && !(filter && isGlitch(dataLine, p, following, filter))) {
        data = newData;
        if (data) {
            e.dataRise = true;
            lastDataRise = p;
        } else {
            e.dataFall = true;
            lastDataFall = p;
        }
    }
    return e;
}

// The decoder's bus variables that shiftBits reads and updates.
struct ShiftState {
    int &clock, &data;
    int& count;     // bits shifted in
    uint32_t& bits; // the bits, the newest lowest
    int64_t &lastRise, &lastDataRise, &lastDataFall;
};

namespace detail {

// What a change of the two lines is, by the levels before and after it
// (clock | data << 1 each): index before << 2 | after.
enum : uint8_t { kRise = 1, kStops = 2, kFall = 4, kDataRise = 8, kDataFall = 16 };
constexpr uint8_t changeKind(int before, int after) {
    const int clockMoved = (before ^ after) & 1, dataMoved = ((before ^ after) >> 1) & 1;
    return uint8_t((clockMoved & (after & 1) ? kRise : 0) | (clockMoved & ~after & 1 ? kFall : 0) |
                   (dataMoved & (clockMoved | before) ? kStops : 0) |
                   (dataMoved & (after >> 1) ? kDataRise : 0) |
                   (dataMoved & ~(after >> 1) & 1 ? kDataFall : 0));
}
constexpr uint8_t kChangeKinds[16] = {changeKind(0, 0), changeKind(0, 1), changeKind(0, 2), changeKind(0, 3),
                                      changeKind(1, 0), changeKind(1, 1), changeKind(1, 2), changeKind(1, 3),
                                      changeKind(2, 0), changeKind(2, 1), changeKind(2, 2), changeKind(2, 3),
                                      changeKind(3, 0), changeKind(3, 1), changeKind(3, 2), changeKind(3, 3)};

// shiftBits' loop; without watchIdle no clock fall of the run can come
// idleLimit after a rise, so that test is left out, and without trackData
// the data edges' positions are not kept. Out of line: inside a decoder's
// loop the compiler has too few registers left for this one's.
template <bool watchIdle, bool trackData>
__attribute__((noinline)) int shiftRun(const int64_t* positions, const uint8_t (*states)[16], int k,
                                       int count, LineBits lines, int limit, int64_t filter,
                                       int64_t idleLimit, const ShiftState& bus) {
    const uint8_t clockMask = lines.clockMask, dataMask = lines.dataMask;
    const ptrdiff_t dataOffset = lines.dataByte - lines.clockByte;
    unsigned levels = unsigned(bus.clock | bus.data << 1);
    int left = limit - bus.count;
    uint32_t bits = bus.bits;
    int64_t lastRise = bus.lastRise, dataRise = bus.lastDataRise, dataFall = bus.lastDataFall;
    const int64_t *at = positions + k, *const through = positions + count;
    const uint8_t* clock = &states[k][lines.clockByte];
    // The stops are rare, so they are branches; the kind of change is not: a
    // branch on a rise would follow the data and miss often.
    for (; at < through && left > 0; ++at, clock += 16) {
        const int64_t p = at[0];
        const unsigned now =
            unsigned((clock[0] & clockMask) != 0) | unsigned((clock[dataOffset] & dataMask) != 0) << 1;
        const unsigned kind = kChangeKinds[levels << 2 | now];
        if (kind & kStops)
            break;
        if (at[1] - p < filter)
            break;
        if (watchIdle && (kind & kFall) && p - lastRise > idleLimit)
            break;
        const uint32_t rise = kind & kRise;
        bits += (bits + (now >> 1)) & (0u - rise); // a rise shifts the data level in
        left -= int(rise);
        lastRise = rise ? p : lastRise;
        if (trackData) {
            dataRise = kind & kDataRise ? p : dataRise;
            dataFall = kind & kDataFall ? p : dataFall;
        }
        levels = now;
    }
    bus.clock = int(levels & 1);
    bus.data = int(levels >> 1);
    bus.count = limit - left;
    bus.bits = bits;
    bus.lastRise = lastRise;
    bus.lastDataRise = dataRise;
    bus.lastDataFall = dataFall;
    return int(at - positions);
}

} // namespace detail

// From change k of a batch on, the changes that only shift bits in: the data
// line moving while the clock is low, and clock edges, a rise taking the data
// level as the next bit. Stops at the first other change (a START or STOP, a
// change that may be a glitch, a clock fall more than idleLimit after the
// last rise) and once `limit` bits are in; returns the index it stopped at
// (`count` when the batch is through). positions[count] is where the next
// sample record begins. The bus stays in registers and each change is sorted
// by a table of level pairs, not by branches: the data make it unpredictable.
// The data edges' positions are kept only when trackData is set.
template <bool trackData>
inline int shiftBits(const int64_t* positions, const uint8_t (*states)[16], int k, int count, LineBits lines,
                     int limit, int64_t filter, int64_t idleLimit, ShiftState bus) {
    // The rises only move on, so the batch's last change bounds every fall's distance.
    if (k < count && positions[count - 1] - bus.lastRise > idleLimit)
        return detail::shiftRun<true, trackData>(positions, states, k, count, lines, limit, filter, idleLimit,
                                                 bus);
    return detail::shiftRun<false, trackData>(positions, states, k, count, lines, limit, filter, idleLimit,
                                              bus);
}

// The bus variables a run to the next rise reads and updates.
struct RiseBus {
    int clock, data;
    int count;     // bits shifted in
    uint32_t bits; // the bits, the newest lowest
    int64_t lastRise;
};

// What a run to the next rise reads and keeps over a decode: the batch
// buffers, where the lines are, the filter and idle limit, and what a change
// makes of the bus, by the levels before it and the byte of its record
// holding the lines: the kind bits of detail::kChangeKinds, the levels after
// it (bits 8, 9) and the data bit a rise shifts in (the top bit, so that one
// shift reads it). When the lines sit in different bytes the index is the
// levels after the change, clock | data << 1, in place of the byte. `rows`
// gives the row a change leaves by that byte alone, so that the next
// change's look-up waits on its own loads, not on this one's.
struct RiseRun {
    const int64_t* positions;
    const uint8_t (*states)[16];
    LineBits lines;
    int64_t filter, idleLimit;
    bool oneByte;
    uint16_t entries[4 * 256];
    uint16_t rows[256];
    RiseRun(const int64_t* p, const uint8_t (*s)[16], LineBits l, int64_t f, int64_t idle)
        : positions(p), states(s), lines(l), filter(f), idleLimit(idle), oneByte(l.clockByte == l.dataByte) {
        const unsigned clockMask = oneByte ? l.clockMask : 1, dataMask = oneByte ? l.dataMask : 2;
        for (unsigned before = 0; before < 4; ++before)
            for (unsigned b = 0; b < 256; ++b) {
                const unsigned now = unsigned((b & clockMask) != 0) | unsigned((b & dataMask) != 0) << 1;
                const unsigned kind = detail::kChangeKinds[before << 2 | now];
                entries[before << 8 | b] =
                    uint16_t(kind | now << 8 | ((kind & detail::kRise) && (now >> 1) ? 0x8000u : 0u));
                rows[b] = uint16_t(now << 8);
            }
    }
};

namespace detail {

template <bool watchIdle, bool oneByte>
__attribute__((noinline)) int shiftRunToRise(const RiseRun& run, int k, int count, int limit, RiseBus& bus) {
    const uint8_t clockMask = run.lines.clockMask, dataMask = run.lines.dataMask;
    const ptrdiff_t dataOffset = run.lines.dataByte - run.lines.clockByte;
    const uint16_t* const entries = run.entries;
    const uint16_t* const rows = run.rows;
    const int64_t filter = run.filter, idleLimit = run.idleLimit;
    unsigned row = unsigned(bus.clock | bus.data << 1) << 8;
    int left = limit - bus.count;
    uint32_t bits = bus.bits;
    int64_t lastRise = bus.lastRise;
    const int64_t *at = run.positions + k, *const through = run.positions + count;
    const uint8_t* clock = &run.states[k][run.lines.clockByte];
    for (; at < through; ++at, clock += 16) {
        const int64_t p = at[0];
        const unsigned now = oneByte ? unsigned(clock[0])
                                     : unsigned((clock[0] & clockMask) != 0) |
                                           unsigned((clock[dataOffset] & dataMask) != 0) << 1;
        const uint32_t e = entries[row | now];
        if (e & kStops)
            break;
        if (at[1] - p < filter)
            break;
        if (watchIdle && (e & kFall) && p - lastRise > idleLimit)
            break;
        const int rise = int(e & kRise);
        if (rise > left) // a rise once the bits are in
            break;
        bits += (bits & (0u - uint32_t(rise))) + (e >> 15);
        left -= rise;
        lastRise = rise ? p : lastRise;
        row = oneByte ? rows[now] : now << 8; // e & 0x300, without waiting for e
    }
    bus.clock = int(row >> 8 & 1);
    bus.data = int(row >> 9);
    bus.count = limit - left;
    bus.bits = bits;
    bus.lastRise = lastRise;
    return int(at - run.positions);
}

} // namespace detail

// As shiftBits over the run's buffers without the data edges' positions,
// and then on past the limit to the next rise, stopping before it: the
// changes between only move the levels, so the caller sees only the rises
// its state machine acts on.
inline int shiftToRise(const RiseRun& run, int k, int count, int limit, RiseBus& bus) {
    const bool watchIdle = k < count && run.positions[count - 1] - bus.lastRise > run.idleLimit;
    if (run.oneByte)
        return watchIdle ? detail::shiftRunToRise<true, true>(run, k, count, limit, bus)
                         : detail::shiftRunToRise<false, true>(run, k, count, limit, bus);
    return watchIdle ? detail::shiftRunToRise<true, false>(run, k, count, limit, bus)
                     : detail::shiftRunToRise<false, false>(run, k, count, limit, bus);
}

// What the data bytes' run keeps of the frame besides the bus.
struct ByteRun {
    int64_t itemStart;
    uint32_t kind;      // the data items' kind, as Codes reads it
    uint32_t dataIndex; // the bytes so far
    int ack;
    bool inAck; // the acknowledge bit is in: the next rise ends it
};

// The data bytes of a frame and their acknowledges, from change k of the
// batch on, as the state machine gives them: the eight bits of a byte, its
// item at the ninth rise and the acknowledge's at the rise after. It stops
// where shiftToRise does but for a rise (a START or STOP, a change that may
// be a glitch, a clock fall more than idleLimit after the last rise, the
// batch end) and returns the index it stopped at; bus.count is the byte's
// bits then, unless b.inAck. Items go straight to the arrays, so that the
// state machine sees no change of a run of bytes. The batch end needs no
// test of its own: behind the last change the caller puts a next position
// equal to the one before it, which reads as a change within the filter.
// The items' codes are Codes::data(b, byte) and Codes::ack(level).
template <class Codes, bool watchIdle, bool oneByte>
__attribute__((noinline)) int dataBytes(paBuildReport& out, const RiseRun& run, int k, RiseBus& bus,
                                        ByteRun& b) {
    const uint8_t clockMask = run.lines.clockMask, dataMask = run.lines.dataMask;
    const ptrdiff_t dataOffset = run.lines.dataByte - run.lines.clockByte;
    const uint16_t* const entries = run.entries;
    const uint16_t* const rows = run.rows;
    // Changes lie a sample apart at least: a filter of 1 drops none and still sees the batch end.
    const int64_t filter = run.filter > 0 ? run.filter : 1, idleLimit = run.idleLimit;
    const unsigned firstRow = unsigned(bus.clock | bus.data << 1) << 8;
    unsigned row = firstRow;
    int left = b.inAck ? 0 : 8 - bus.count; // rises before the next item
    uint32_t bits = bus.bits;
    int64_t lastRise = bus.lastRise;
    const int64_t* at = run.positions + k;
    const uint8_t* clock = &run.states[k][run.lines.clockByte];
    auto levels = [&](const uint8_t* c) __attribute__((always_inline)) {
        return oneByte ? unsigned(c[0])
                       : unsigned((c[0] & clockMask) != 0) | unsigned((c[dataOffset] & dataMask) != 0) << 1;
    };
    // The change at *at is a glitch candidate when the next one lies before
    // `near`, its position plus the filter.
    int64_t near = *at + filter;
    for (;; ++at, clock += 16) {
        const unsigned now = levels(clock);
        const uint32_t e = entries[row | now];
        if (e & detail::kStops)
            break;
        const int64_t next = at[1];
        if (next < near)
            break;
        const int64_t p = at[0];
        if (watchIdle && (e & detail::kFall) && p - lastRise > idleLimit)
            break;
        near = next + filter;
        const unsigned rise = e & detail::kRise;
        row = oneByte ? rows[now] : now << 8; // e & 0x300, without waiting for e
        if (watchIdle)
            lastRise = rise ? p : lastRise;
        if ((left -= int(rise)) >= 0) {
            bits = bits << rise | e >> 15;
            continue;
        }
        if (!b.inAck) { // the ninth rise, the acknowledge bit's: the byte is in
            out.addItem(b.itemStart, Codes::data(b, bits & 0xFF));
            b.ack = int(e >> 15);
            ++b.dataIndex;
            left = 0;
        } else { // the next byte's first bit
            out.addItem(b.itemStart, Codes::ack(b.ack));
            bits = e >> 15;
            left = 7;
        }
        b.inAck = !b.inAck;
        b.itemStart = p;
    }
    const int end = int(at - run.positions);
    if (!watchIdle) {
        // The run's last rise, read back from the levels: a clock high after a clock low.
        auto clockHigh = [&](int i) { return (run.states[i][run.lines.clockByte] & clockMask) != 0; };
        for (int i = end - 1; i >= k; --i)
            if (clockHigh(i) && !(i > k ? clockHigh(i - 1) : (firstRow >> 8 & 1) != 0)) {
                lastRise = run.positions[i];
                break;
            }
    }
    bus.clock = int(row >> 8 & 1);
    bus.data = int(row >> 9);
    bus.count = 8 - left;
    bus.bits = bits;
    bus.lastRise = lastRise;
    return end;
}

template <class Codes>
int runDataBytes(paBuildReport& out, const RiseRun& run, int k, int count, RiseBus& bus, ByteRun& b) {
    // The rises only move on, so the batch's last change bounds every fall's distance.
    const bool watchIdle = k < count && run.positions[count - 1] - bus.lastRise > run.idleLimit;
    if (run.oneByte)
        return watchIdle ? dataBytes<Codes, true, true>(out, run, k, bus, b)
                         : dataBytes<Codes, false, true>(out, run, k, bus, b);
    return watchIdle ? dataBytes<Codes, true, false>(out, run, k, bus, b)
                     : dataBytes<Codes, false, false>(out, run, k, bus, b);
}

// The timeout in microseconds from settings words 3 to 5: whole part,
// fraction as an integer and its digit count (held to 0..30).
double timeoutWordsMicroseconds(const DecodeDataSetting* context);

} // namespace i2c
