#include "plugins/mini_led/VkMiniLED.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <memory>

namespace miniled {

int wordSize(const DecodeDataSetting* context) {
    const int index = int((uint32_t(context->settingWords[kWordRange]) >> 20) & 0x1F);
    return 8 + (index > 8 ? 8 : index);
}

int displayWidth(const DecodeDataSetting* context) {
    return (wordSize(context) + 3) / 4 * 4;
}

int model(const DecodeDataSetting* context) {
    return int(uint32_t(context->settingWords[kWordColour]) & 0xFF);
}

uint32_t wordValue(const DecodeDataSetting* context, uint32_t code) {
    const int w = wordSize(context);
    const uint32_t word = code & ((1u << w) - 1);
    if (uint32_t(context->settingWords[kWordRange]) & kMsbFirst)
        return word;
    uint32_t out = 0;
    for (int i = 0; i < w; ++i)
        out |= ((word >> i) & 1u) << (w - 1 - i);
    return out;
}

int64_t delaySamples(uint32_t delayWord, int64_t sampleRate) {
    static const uint64_t kUnitNs[] = {1, 1000, 1000000, 1000000000};
    const uint32_t unit = delayWord & 0xF;
    const uint64_t magnitude = (delayWord >> 4) & 0x3FFF;
    if (sampleRate <= 0 || magnitude == 0)
        return 0;
    // In 128 bits: 16383 x 10^9 x the rate passes 64 bits above 1 MHz.
    const unsigned __int128 product =
        (unsigned __int128)(magnitude * kUnitNs[unit < 4 ? unit : 3]) * uint64_t(sampleRate);
    unsigned __int128 samples = (product + 999999999u) / 1000000000u;
    const unsigned __int128 limit = (unsigned __int128)1 << 40; // far past any clock period
    if (samples > limit)
        samples = limit;
    const int64_t d = int64_t(samples);
    return (delayWord & kNegativeDelay) ? -d : d;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, start, end);
}

} // namespace miniled

using namespace miniled;

namespace {

// The levels of the three roles in a cursor state.
struct Roles {
    int byte[3];
    uint8_t bit[3];
    explicit Roles(const DecodeDataSetting* c) {
        for (int r = 0; r < 3; ++r) {
            byte[r] = c->roleChannels[r] / 8;
            bit[r] = uint8_t(1u << (c->roleChannels[r] % 8));
        }
    }
    int level(const uint8_t* state, int role) const { return (state[byte[role]] & bit[role]) != 0; }
};

// Data edges since a window opened, at most 32: later ones are not kept.
struct EdgeList {
    int64_t at[33] = {}; // the slot past the last takes the writes that are not kept
    int count = 0;
    // Written always, kept when `edge`: no branch on the data's levels.
    void add(int64_t p, bool edge) {
        at[count] = p;
        count += int(edge) & int(count < 32);
    }
    // The level at `t`, from the level now: inverted once for each edge after t.
    int levelAt(int64_t t, int now) const {
        int flips = 0;
        if (count <= 4) {
            // The usual few edges without a loop whose length the data sets.
            for (int i = 0; i < 4; ++i)
                flips += int(i < count) & int(at[i] > t);
        } else {
            for (int i = 0; i < count; ++i)
                flips += at[i] > t;
        }
        return now ^ (flips & 1);
    }
};

} // namespace

void VkMiniLED::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    miniled::decodeRange(context, &start, &end);
    const int64_t captureEnd =
        context->captureEnd != 0 ? context->captureEnd : int64_t(context->PositionTable[0]);
    const int channels =
        context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    bool valid = context->sampleRate > 0;
    for (int r = 0; r < 3; ++r)
        valid = valid && context->roleChannels[r] >= 0 && context->roleChannels[r] < channels;
    m_itemStart = 0;
    if (!valid) {
        addItem(start, kSettingsError);
        addItem(captureEnd, kIdle);
        return;
    }
    if (uint32_t(context->settingWords[kWordRange]) & kCommandMode)
        decodeCommands(context, start, end, captureEnd);
    else
        decodeData(context, start, end, captureEnd);
}

void VkMiniLED::decodeCommands(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd) {
    const bool bothEdges = model(context) == kMbi;
    const Roles roles(context);
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int r = 0; r < 3; ++r)
        cursor.addChannel(context->roleChannels[r]);
    uint8_t state[16] = {};
    cursor.seek(start, state);
    int clock = roles.level(state, kRoleClock), latch = roles.level(state, kRoleLatch);
    uint32_t counter = 0;
    bool cleared = true;
    int64_t commandStart = start;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    int n;
    // The host's abort and the progress word are looked at once a batch.
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0 && progress.update(changes[0])) {
        for (int k = 0; k < n; ++k) {
            const int64_t p = changes[k];
            const int c = roles.level(states[k], kRoleClock), l = roles.level(states[k], kRoleLatch);
            const bool clockRise = c && !clock, clockFall = !c && clock;
            const bool latchRise = l && !latch, latchFall = !l && latch;
            clock = c;
            latch = l;
            if (latchRise) {
                counter = 0;
                cleared = true;
                commandStart = p; // a clock edge of this change is not counted
            } else {
                // A rising clock edge at the falling LE is past the command.
                const bool counted = (clockRise && !latchFall) || (bothEdges && clockFall);
                if (counted) {
                    if (cleared)
                        commandStart = p;
                    cleared = false;
                    ++counter;
                }
            }
            if (latchFall) {
                store(kIdle, commandStart);
                store(kCommand | (counter & 0x0FFFFFFFu), p);
            }
        }
    }
    if (n > 0) {
        close(); // aborted: the host takes what is stored
        return;
    }
    store(kIdle, captureEnd);
    close();
}

namespace {

// The sampling of the Data decoder: the word being read and the flags of the
// run. Out of the change loop, so that the loop keeps its few values in
// registers.
struct Sampler {
    int w, e, x, s, firstM, mStep;
    int64_t d;
    int bitCount = 0;
    uint32_t word = 0;
    bool pending = false, firstBit = true, completed = false, stored = false, skipFirst = false;
    int64_t lastSampleEnd = 0; // t(first m) + D of the last processed half period

    // sampleHalf with one point a period and no delay: `bit` is the level at `from`.
    void sampleAtEdge(VkMiniLED& out, int64_t from, int bit) {
        skipFirst = false;
        lastSampleEnd = from;
        if (pending) {
            out.store(kData | word, from);
            pending = false;
            stored = true;
        }
        if (bitCount == 0) {
            word = 0;
            if (!completed) {
                firstBit = false;
                out.store(kIdle, from);
            }
        }
        word |= uint32_t(bit) << (w - 1 - bitCount);
        if (++bitCount == w) {
            pending = true;
            completed = true;
            bitCount = 0;
        }
    }

    // The half period from `from` to the clock edge at `p`; `v` the Data level at p.
    __attribute__((noinline)) void sampleHalf(VkMiniLED& out, int64_t from, int64_t p, int v, const EdgeList& half,
                                              const EdgeList& full) {
        const int64_t h = p - from;
        const int64_t limit = h >> x; // h / S: h is positive, S a power of 2
        if (d > limit)
            d = limit;
        else if (d < -limit)
            d = -limit;
        if (s <= 2)
            skipFirst = false;
        const int64_t first = from + ((int64_t(firstM) * h) >> x) + d;
        lastSampleEnd = first;
        for (int m = firstM; m < s; m += mStep) {
            if (pending) {
                out.store(kData | word, first);
                pending = false;
                stored = true;
            }
            if (skipFirst) {
                skipFirst = false;
                continue;
            }
            if (bitCount == 0) {
                word = 0;
                if (!completed) {
                    if (d != 0 && firstBit)
                        out.store(d < 0 ? kDelay | 0x10000u | (uint32_t(-d) & 0xFFFF) : kDelay | (uint32_t(d) & 0xFFFF),
                                  first - 1);
                    firstBit = false;
                    out.store(kIdle, first);
                }
            }
            const int64_t t = from + ((int64_t(m) * h) >> x) + d;
            // "Rising": the first half of each group of S bits from the full
            // period's edges; "Falling" the other way round.
            const bool firstHalf = s == 1 || (bitCount % s) < s / 2;
            const EdgeList& list = (firstHalf != (e != 0)) ? full : half;
            word |= uint32_t(list.levelAt(t, v)) << (w - 1 - bitCount);
            if (++bitCount == w) {
                pending = true;
                completed = true;
                bitCount = 0;
            }
        }
    }
};

// What a change of the three lines in one byte of the record makes of the
// one-point sampling, by the levels before it (clock | data << 1 | LE << 2)
// and the byte: whether it moves LE or opens the windows, whether it
// samples, its edges and the data level after it, each in a byte of its own
// so that the run loads them as they are. `rows` gives the levels a byte
// leaves, so that the next look-up waits on its own loads only.
struct OnePointTable {
    enum : uint8_t { kLatchMoved = 1, kReopen = 2 };
    struct Step {
        uint8_t flags, sample, clockEdge, data, dataEdge, unused[3];
    };
    Step steps[8 * 256];
    uint16_t rows[256];
    OnePointTable(uint8_t clockBit, uint8_t dataBit, uint8_t latchBit, int e) {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned c = (b & clockBit) != 0, v = (b & dataBit) != 0, l = (b & latchBit) != 0;
            rows[b] = uint16_t((c | v << 1 | l << 2) << 8);
            for (unsigned before = 0; before < 8; ++before) {
                const unsigned clockEdge = c ^ (before & 1), dataEdge = v ^ (before >> 1 & 1);
                Step& step = steps[before << 8 | b];
                step = Step{};
                step.flags = uint8_t((l ^ (before >> 2)) * kLatchMoved |
                                     (clockEdge & unsigned(e != 0 || !c)) * kReopen);
                step.sample = uint8_t(clockEdge & unsigned(int(c) == e));
                step.clockEdge = uint8_t(clockEdge);
                step.data = uint8_t(v);
                step.dataEdge = uint8_t(dataEdge);
            }
        }
    }
};

// What the one-point run keeps of the bus over a batch.
struct OnePointBus {
    int clock, latch, data;
    int listed, listedAtClock;
    int64_t lastClock;
};

// The changes of a batch from k on while the decoder samples one point a
// period without delay (decoderState 3, the first word in, a clock edge
// seen) and LE stays where it is, its three lines in byte `byte` of the
// record: what the general step makes of each, sorted by the table and
// taken by selects, since whether a change is a data or a clock edge and
// which edge samples follow the data. Only a word's item is a branch. Stops
// before the first change that moves LE or whose data edge the window could
// no longer count (32 kept); returns its index (`count` when the batch is
// through). Out of line, so that the decoder's loop keeps its own registers.
__attribute__((noinline)) int onePointRun(VkMiniLED& out, Sampler& smp, OnePointBus& bus,
                                          const OnePointTable& table, const int64_t* changes,
                                          const uint8_t (*states)[16], int byte, int k, int count) {
    using T = OnePointTable;
    const T::Step* const steps = table.steps;
    const uint16_t* const rows = table.rows;
    unsigned row = unsigned(bus.clock | bus.data << 1 | bus.latch << 2) << 8;
    const int w = smp.w;
    const uint32_t full = 1u << w;
    int listed = bus.listed;
    // The data level the last clock edge left: the level now with the parity
    // of the window's edges since.
    uint32_t atClock = uint32_t(bus.data ^ ((listed - bus.listedAtClock) & 1));
    // The clock edge before a sampling one opens its half period; the
    // general step sets it anew at every clock edge, so the run keeps only
    // the last edge.
    int64_t lastClock = bus.lastClock, lastSampleEnd = smp.lastSampleEnd;
    // The word's bits so far, first in highest, under a marker bit: the
    // word is in when the marker reaches bit w (it never passes it, as the
    // next sample stores the word first).
    uint32_t acc = smp.pending ? full | smp.word : (1u << smp.bitCount) | (smp.word >> (w - smp.bitCount));
    auto opaque = [](uint64_t m) __attribute__((always_inline)) {
        asm("" : "+r"(m));
        return m;
    };
    int i = k;
    while (i < count && listed < 32) {
        // No change before `stop` can bring the window to 32 edges: one edge a change at most.
        const int stop = count - i < 32 - listed ? count : i + (32 - listed);
        for (; i < stop; ++i) {
            const unsigned b = states[i][byte];
            const T::Step& step = steps[row | b];
            if (step.flags & T::kLatchMoved)
                goto done;
            row = rows[b];
            const uint64_t sample = opaque(0 - uint64_t(step.sample));
            uint32_t doubled = acc & uint32_t(sample);
            if (__builtin_expect((doubled & full) != 0, 0)) {
                out.store(kData | (acc & (full - 1)), lastClock);
                acc = 1;
                doubled = 1;
                smp.stored = true;
            }
            acc += doubled + (atClock & uint32_t(sample));
            lastSampleEnd ^= (lastSampleEnd ^ lastClock) & int64_t(sample);
            const uint64_t edge = opaque(0 - uint64_t(step.clockEdge));
            lastClock ^= (lastClock ^ changes[i]) & int64_t(edge);
            atClock ^= (atClock ^ step.data) & uint32_t(edge);
            // The windows close; an edge of this change opens the next ones too.
            listed = (step.flags & T::kReopen) ? int(step.dataEdge) : listed + int(step.dataEdge);
        }
    }
done:
    bus.clock = int(row >> 8 & 1);
    bus.data = int(row >> 9 & 1);
    bus.listed = listed;
    bus.listedAtClock = listed - int((atClock ^ uint32_t(bus.data)) & 1);
    bus.lastClock = lastClock;
    smp.lastSampleEnd = lastSampleEnd;
    if (acc >= full) {
        smp.pending = true;
        smp.word = acc & (full - 1);
        smp.bitCount = 0;
    } else {
        const int bits = 31 - __builtin_clz(acc);
        smp.pending = false;
        smp.word = (acc ^ (1u << bits)) << (w - bits);
        smp.bitCount = bits;
    }
    return i;
}

} // namespace

void VkMiniLED::decodeData(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd) {
    const uint32_t range = uint32_t(context->settingWords[kWordRange]);
    const int x = int((range >> 8) & 0xFF) % 4 + ((range & kDdr) ? 1 : 0);
    // One point a period without delay (the defaults) is read at the clock
    // edge that opens the half period, so no edge positions are kept.
    if (x == 0 && delaySamples(uint32_t(context->settingWords[kWordDelay]), context->sampleRate) == 0)
        decodeDataLoop<true>(context, start, end, captureEnd);
    else
        decodeDataLoop<false>(context, start, end, captureEnd);
}

template <bool kOnePoint>
void VkMiniLED::decodeDataLoop(DecodeDataSetting* context, int64_t start, int64_t end, int64_t captureEnd) {
    const uint32_t range = uint32_t(context->settingWords[kWordRange]);
    const uint32_t delayWord = uint32_t(context->settingWords[kWordDelay]);
    Sampler smp;
    smp.w = wordSize(context);
    smp.e = (range & kFallingEdge) ? 1 : 0;
    smp.x = int((range >> 8) & 0xFF) % 4 + ((range & kDdr) ? 1 : 0);
    smp.s = 1 << smp.x;
    smp.firstM = smp.x == 0 ? 0 : smp.e;
    smp.mStep = smp.x == 0 ? 1 : 2;
    smp.d = delaySamples(delayWord, context->sampleRate);
    const int e = smp.e;
    const bool everyEdge = !kOnePoint && smp.s > 1;
    const bool skipMode = (delayWord & kSkipDataBit) != 0;
    const int skipCount = int((delayWord >> 20) & 0xFF);

    const Roles roles(context);
    const int clockByte = roles.byte[kRoleClock], latchByte = roles.byte[kRoleLatch], dataByte = roles.byte[kRoleData];
    const uint8_t clockBit = roles.bit[kRoleClock], latchBit = roles.bit[kRoleLatch], dataBit = roles.bit[kRoleData];
    const bool oneByte = clockByte == dataByte && clockByte == latchByte;
    std::unique_ptr<OnePointTable> table;
    if (kOnePoint && oneByte)
        table.reset(new OnePointTable(clockBit, dataBit, latchBit, e));
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int r = 0; r < 3; ++r)
        cursor.addChannel(context->roleChannels[r]);
    uint8_t state[16] = {};
    cursor.seek(start, state);
    int clock = roles.level(state, kRoleClock), latch = roles.level(state, kRoleLatch),
        data = roles.level(state, kRoleData);

    m_itemStart = 0;
    store(kIdle, 0);

    // The clock level that comes before the data edge: low for "Rising".
    const int armLevel = e;
    int decoderState = 1;
    if (clock == armLevel) {
        decoderState = 3;
        smp.skipFirst = e != 0;
    }
    int skipCounter = 0;
    int64_t lastClock = -1, previousClock = -1;
    EdgeList half, full;
    // The one point reads the list "Falling" keeps since each clock edge, or
    // "Rising" since each falling one: what it would hold is its count, at
    // most 32, and the count it had after the last clock edge.
    int listed = 0, listedAtClock = 0;

    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    int n;
    // The host's abort and the progress word are looked at once a batch.
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0 && progress.update(changes[0])) {
        for (int k = 0; k < n; ++k) {
            if constexpr (kOnePoint) {
                // The words of a latch period: the run takes them up to the next LE edge.
                if (oneByte && decoderState == 3 && smp.completed && lastClock >= 0) {
                    OnePointBus bus{clock, latch, data, listed, listedAtClock, lastClock};
                    k = onePointRun(*this, smp, bus, *table, changes, states, clockByte, k, n);
                    clock = bus.clock;
                    data = bus.data;
                    listed = bus.listed;
                    listedAtClock = bus.listedAtClock;
                    lastClock = bus.lastClock;
                    if (k == n)
                        break;
                }
            }
            const int64_t p = changes[k];
            const int c = (states[k][clockByte] & clockBit) != 0, l = (states[k][latchByte] & latchBit) != 0,
                      v = (states[k][dataByte] & dataBit) != 0;
            const bool dataEdge = v != data;
            data = v;
            if constexpr (kOnePoint) {
                listed += int(dataEdge) & int(listed < 32);
            } else {
                half.add(p, dataEdge);
                full.add(p, dataEdge);
            }
            if (c == clock && l == latch)
                continue; // a Data edge alone
            const bool clockEdge = c != clock, clockRise = c && !clock, latchRise = l && !latch;
            clock = c;
            latch = l;
            if (clockEdge) {
                previousClock = lastClock;
                lastClock = p;
            }
            if (skipMode) {
                if (latchRise) {
                    decoderState = 0;
                    skipCounter = -1;
                } else if (!l && decoderState == 0 && clockRise && ++skipCounter >= skipCount) {
                    decoderState = 1;
                    if (smp.stored && smp.bitCount > 0)
                        store(kIdle, p);
                }
            }
            if (decoderState == 1 && c == armLevel) {
                smp.bitCount = 0;
                smp.skipFirst = e != 0;
                decoderState = 3;
            }
            // A half period to sample ends here.
            if (decoderState == 3 && clockEdge && (everyEdge || c == e) && previousClock >= 0) {
                if constexpr (kOnePoint)
                    smp.sampleAtEdge(*this, previousClock, v ^ ((listed - listedAtClock) & 1));
                else
                    smp.sampleHalf(*this, previousClock, p, v, half, full);
            }
            if (clockEdge) {
                if constexpr (kOnePoint) {
                    // The windows close; an edge of this change opens the next ones too.
                    if (e != 0 || !c)
                        listed = int(dataEdge);
                    listedAtClock = listed;
                } else {
                    half.count = 0;
                    half.add(p, dataEdge);
                    if (!c) {
                        full.count = 0;
                        full.add(p, dataEdge);
                    }
                }
            }
        }
    }
    if (n > 0) {
        close(); // aborted: the host takes what is stored
        return;
    }
    if (smp.pending)
        store(kData | smp.word, smp.lastSampleEnd);
    store(kIdle, captureEnd);
    close();
}

void VkMiniLED::updateColumnWidths(DecodeDataSetting* context) {
    uint32_t* table = columnWidthTable();
    int i = 0;
    table[i++] = 150;
    const bool command = (uint32_t(context->settingWords[kWordRange]) & kCommandMode) != 0;
    if (!(command && model(context) == kUserDefined)) {
        for (int k = 0; k < 16; ++k)
            table[i++] = 50;
        table[i++] = 200;
    }
    table[i] = 0;
}
