#include "plugins/swd/VkSWD.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/swd/SwdRegisters.h"

#include <cstring>

namespace swd {

Options readOptions(const DecodeDataSetting* context) {
    Options o;
    const uint32_t option = uint32_t(context->settingWords[kOptionWord]);
    const auto channel = [](int32_t c, int fallback) { return c >= 0 && c < 128 ? int(c) : fallback; };
    o.clockChannel = channel(context->roleChannels[0], 0);
    o.dataChannel = channel(context->roleChannels[1], 1);
    o.msbFirst = (option >> 8) & 1;
    o.ctrlSel = (option >> 9) & 1;
    o.apBankSel = (option >> 10) & 0xF;
    o.bankKnown = (option >> 14) & 1;
    o.dpBits = (option >> 15) & 1;
    o.apType = int((option >> 16) & 3);
    if (o.apType > kOtherAp)
        o.apType = kOtherAp;
    o.littleEndian = (option >> 18) & 1;
    o.apBits = (option >> 19) & 1;
    o.tarMode = int((option >> 20) & 3);
    o.accessSize = (option >> 23) & 1 ? 32 : (option >> 22) & 1 ? 16 : 8;
    o.byteLanes = (option >> 24) & 1;
    o.filterMask = (uint32_t(context->settingWords[kFilterWord]) >> 12) | ((option >> 25) & 1) << 20;
    o.glitchFilter = (context->settingsFlags & 2) != 0;
    if (o.apType == kOtherAp)
        o.apBits = false; // no AP table to break the data down with
    return o;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    int64_t s = rangeStartPosition(context);
    int64_t e = rangeEndPosition(context);
    const int to = (context->settingWords[kOptionWord] >> 4) & 0xF;
    if (to == 0 || to >= VQ_POS_COUNT)
        e -= 1; // the capture end is the last sample before the tail entry
    if (e < 0)
        e = 0;
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

} // namespace swd

namespace swd {
namespace {

uint32_t reverse32(uint32_t v) {
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    return __builtin_bswap32(v);
}

// The last eight bits a whole request: start, parity, stop and park right.
constexpr bool isRequest(uint64_t header) {
    const uint32_t h = uint32_t(header & 0xFF);
    const uint32_t parity = ((h >> 6) ^ (h >> 5) ^ (h >> 4) ^ (h >> 3)) & 1;
    return h > 0x80 && !(h & 2) && (h & 1) && ((h >> 2) & 1) == parity;
}

// isRequest of each value of the last eight bits.
struct RequestTable {
    uint8_t is[256];
    constexpr RequestTable() : is() {
        for (int h = 0; h < 256; ++h)
            is[h] = isRequest(uint64_t(h));
    }
};
constexpr RequestTable kRequests{};

// One decode: the pending items, the edge list and the protocol state.
struct SwdRun {
    VkSWD* out;
    Options o;

    // Pending items, newest last; withdrawn ones never reach the arrays.
    struct Item {
        int64_t pos;
        uint32_t kind, first, second;
    };
    // Items that left the pending ones wait before head, written to the
    // arrays kFlush at a time: far above 66 pending plus one change's
    // appends plus the waiting ones.
    static constexpr int kRing = 256, kFlush = 64;
    Item ring[kRing];
    int head = 0, size = 0, done = 0;
    int64_t emitted = 0; // position of the newest item that left the pending ones

    // The SWCLK edges items are placed at (nine at most), in a ring of 16
    // that wraps by a mask.
    int64_t edges[16];
    int edgeCount = 0;

    uint32_t flags = 0; // kFlagRead, kFlagEnded, kFlagSelectSeq
    int state = 0;
    uint64_t header = 0, data = 0;
    int bitCount = 0;
    int resetRun = 0;
    uint32_t selectSeq = 0xFFFF;
    int64_t selectRises[16] = {}; // the edges of the last 16 bits the select register took
    unsigned selectBits = 0;
    int64_t resetStart = 0;
    int64_t ackStart = 0, dataStart = 0, savedPos = 0, lastPos = 0;
    uint32_t word = 0;
    bool pause = false, callAtRise = false, selectWrite = false;

    static constexpr uint32_t kFlagRead = 1u << 3, kFlagEnded = 1u << 4, kFlagSelectSeq = 1u << 6;

    Item& newest() { return ring[(head + size - 1) & (kRing - 1)]; }

    __attribute__((noinline)) void append(int64_t p, uint32_t kind, uint32_t first = 1, uint32_t second = 0) {
        push(p, kind, first, second);
    }
    __attribute__((always_inline)) void push(int64_t p, uint32_t kind, uint32_t first, uint32_t second) {
        // The arrays keep their positions in order: nothing goes before what has left.
        if (p < emitted)
            p = emitted;
        if (kind == kIdle || kind == kUnknown) {
            if (size > 0 && newest().kind == kind)
                return;
        } else {
            flags &= ~kFlagSelectSeq;
        }
        while (size > 0 && newest().pos >= p)
            --size;
        ring[(head + size) & (kRing - 1)] = {p, kind, first, second};
        ++size;
    }
    // Withdraws the newest n items; the position of the earliest, or 0 (and
    // nothing left) when fewer are pending.
    int64_t withdraw(int n) {
        if (size < n) {
            size = 0;
            return 0;
        }
        size -= n;
        return ring[(head + size) & (kRing - 1)].pos;
    }
    void emitOldest() {
        emitted = ring[head].pos;
        head = (head + 1) & (kRing - 1);
        --size;
        ++done;
    }
    // The waiting items into the arrays, three codes at one position each.
    __attribute__((noinline)) void flush() {
        const int first = (head - done) & (kRing - 1);
        const Item* r = ring;
        paPositionArray& positions = out->positions;
        paCodeArray& codes = out->codes;
        int64_t* pos = positions.isStream() || codes.isStream() ? nullptr : positions.room(3 * int64_t(done));
        uint32_t* code = pos ? codes.room(3 * int64_t(done)) : nullptr;
        if (code) {
            for (int i = 0, at = first; i < done; ++i, at = (at + 1) & (kRing - 1)) {
                const Item& it = r[at];
                pos[0] = pos[1] = pos[2] = it.pos;
                code[0] = it.kind;
                code[1] = it.first;
                code[2] = it.second;
                pos += 3;
                code += 3;
            }
            positions.commitTo(pos);
            codes.commitTo(code);
            done = 0;
            return;
        }
        // Host streams, or arrays that cannot grow: the appends one by one.
        // Called in order: the item and the code within it step along.
        out->positions.appendEach(3 * int64_t(done), [r, at = first, c = 0](int64_t) mutable {
            const int64_t p = r[at].pos;
            if (++c == 3) {
                c = 0;
                at = (at + 1) & (kRing - 1);
            }
            return p;
        });
        out->codes.appendEach(3 * int64_t(done), [r, at = first, c = 0](int64_t) mutable {
            const Item& it = r[at];
            const uint32_t code = c == 0 ? it.kind : c == 1 ? it.first : it.second;
            if (++c == 3) {
                c = 0;
                at = (at + 1) & (kRing - 1);
            }
            return code;
        });
        done = 0;
    }
    // At least 200 pending codes: move the oldest whole items on.
    void settle() {
        if (__builtin_expect(size >= 67, 0)) {
            while (size * 3 >= 200)
                emitOldest();
            if (done >= kFlush)
                flush();
        }
    }
    void emitAll() {
        while (size > 0)
            emitOldest();
        flush();
    }

    // edgeNext is where the next edge goes.
    int edgeNext = 0;
    void addEdge(int64_t p) {
        edges[edgeNext] = p;
        edgeNext = (edgeNext + 1) & 15;
        if (edgeCount < 9)
            ++edgeCount;
    }
    int64_t edgeAt(int i, int64_t fallback) const {
        if (edgeCount == 0)
            return fallback;
        if (i >= edgeCount)
            i = edgeCount - 1;
        return edges[(edgeNext - edgeCount + i) & 15];
    }
    void clearLine() {
        edgeCount = 0;
        header = data = 0;
        selectWrite = false;
    }

    __attribute__((noinline)) void accept(int64_t p) {
        const uint32_t h = uint32_t(header & 0xFF);
        const uint32_t ap = (h >> 6) & 1, rnw = (h >> 5) & 1, a2 = (h >> 4) & 1, a3 = (h >> 3) & 1;
        const uint32_t offset = o.msbFirst ? a2 * 8 + a3 * 4 : a3 * 8 + a2 * 4;
        int64_t e[8];
        for (int i = 0; i < 8; ++i)
            e[i] = edgeAt(i, p);
        push(e[0], kStart, 1, (h >> 7) & 1);
        push(e[1], kSelect, 1, ap);
        push(e[2], kMode, 1, rnw);
        const uint32_t first = ap ? (o.bankKnown ? uint32_t(-2) : uint32_t(-1)) : offset == 4 ? o.ctrlSel : rnw;
        push(e[3], kAddr, first, offset | o.apBankSel << 4);
        push(e[5], kParity, 1, (h >> 2) & 1);
        push(e[6], kStop, 1, (h >> 1) & 1);
        push(e[7], kPark, 1, h & 1);
        if (!ap && !rnw && offset == 8)
            selectWrite = true;
        flags = rnw ? flags | kFlagRead : flags & ~kFlagRead;
        push(p, kTurn, 1, 1);
        state = 2;
        bitCount = 0;
    }

    __attribute__((noinline)) void storeData(uint32_t received, uint32_t parityBit, int64_t parityPos) {
        const uint32_t w = o.msbFirst ? received : reverse32(received);
        append(dataStart, kData, w >> 16, w & 0xFFFF);
        const uint32_t computed = uint32_t(__builtin_popcount(w) & 1);
        append(parityPos, kDataParity, 1, computed == parityBit ? parityBit : 2);
        if (selectWrite) {
            o.apBankSel = (w >> 4) & 0xF;
            o.ctrlSel = w & 1;
            selectWrite = false;
            o.bankKnown = true;
        }
    }

    __attribute__((always_inline)) void handler(int64_t p, uint32_t dio) {
        switch (state) {
        case 0:
            if (isRequest(header))
                accept(p);
            break;
        case 2:
            if (++bitCount == 1)
                ackStart = p;
            if (bitCount == 3) {
                const uint32_t ack = uint32_t(data & 7);
                append(ackStart, kAck, 1, ack);
                if (ack == 2 || ack == 1) {
                    selectWrite = false;
                    state = 5;
                } else if (ack == 4) {
                    bitCount = 0;
                    state = (flags & kFlagRead) ? 4 : 3;
                } else {
                    append(withdraw(9), kUnknown, 1, 0);
                    selectWrite = false;
                    state = 0;
                }
            }
            break;
        case 3:
            append(p, kTurn, 1, 1);
            state = 4;
            break;
        case 4:
            if (bitCount == 0) {
                dataStart = p;
                edgeCount = 0;
                header = 0;
                data = dio;
            }
            ++bitCount;
            if (flags & kFlagRead) {
                if (bitCount == 32)
                    word = uint32_t(data);
                else if (bitCount == 33) {
                    storeData(word, uint32_t(data & 1), p);
                    state = 5;
                }
            } else if (bitCount == 33) {
                word = uint32_t(header);
                savedPos = p;
                callAtRise = true;
            } else if (bitCount == 34) {
                storeData(word, uint32_t(header & 1), savedPos);
                flags |= kFlagEnded;
                state = 0;
                append(p, kIdle, 1, 0);
            }
            break;
        case 5:
            flags |= kFlagEnded;
            state = 0;
            append(p, kTurn, 1, 1);
            break;
        default:
            state = 0;
            break;
        }
    }

    // One change of SWCLK or SWDIO.
    __attribute__((always_inline)) void change(int64_t p, uint32_t clk, uint32_t dio, uint32_t& prevClk, int64_t pauseLimit) {
        const bool clkChanged = clk != prevClk;
        const int64_t prev = lastPos;
        const bool paused = pauseLimit > 0 && p - prev > pauseLimit;
        prevClk = clk;
        lastPos = p;
        if (__builtin_expect(paused && state == 5, 0)) {
            // A read's turnaround ended as the clock stopped; its bits are
            // no request, and the fall after the pause opens what follows.
            append(prev, kTurn, 1, 1);
            state = 0;
            clearLine();
        }
        if ((flags & kFlagEnded) && clkChanged)
            packetEnded(p, clk);
        if (paused) {
            if (flags & kFlagSelectSeq) {
                append(prev, kIdle, 1, 0);
            } else {
                pause = true;
                if (resetRun < 50)
                    resetRun = 0;
                else
                    append(prev, kIdle, 1, 0);
            }
        }
        if (!clkChanged)
            return;
        if (clk) {
            // A select, not a branch: SWDIO's level is the data's.
            const int low = resetRun >= 50 ? -1 : 0;
            resetRun = dio ? resetRun + 1 : low;
            if (state != 4) {
                selectSeq = ((selectSeq << 1) | dio) & 0xFFFF;
                selectRises[selectBits++ & 15] = p;
                if (selectSeq == 0x79E7 || selectSeq == 0x3CE7) {
                    // At the sequence's first bit (both sequences take 16 bits).
                    append(selectRises[selectBits & 15], kJtagToSwd, 1, selectSeq == 0x79E7 ? 1 : 0);
                    flags |= kFlagSelectSeq;
                    resetRun = 0;
                }
            }
            if (resetRun < 50)
                header = (header << 1) | dio;
            if (pause) {
                addEdge(p);
                pause = false;
            }
            if (callAtRise) {
                callAtRise = false;
                handler(p, dio);
            }
            if (resetRun == 1)
                resetStart = p;
            if (resetRun == 50) {
                append(resetStart, kLineReset, 1, 0);
                selectSeq = 0xFFFF;
                o.bankKnown = false;
                clearLine();
            } else if (resetRun == -1) {
                append(p, kIdle, 1, 0);
                resetRun = 0;
            }
        } else {
            // A fall after a pause opens its own cycle: the rise after it is no start.
            pause = false;
            if (resetRun < 50) {
                data = (data << 1) | dio;
                if (state != 4)
                    addEdge(p);
                handler(p, dio);
            }
        }
    }

    // A rise's step of the reset count and where its run of ones began, by
    // masks: SWDIO's level is the data's.
    static inline void takeRun(uint32_t dio, int64_t p, int& run, int64_t& runStart) {
        run = (run + 1) & -int(dio);
        const int64_t startMask = -int64_t(run == 1);
        runStart = (p & startMask) | (runStart & ~startMask);
    }

    // The handler out of line, for the loop over locals.
    __attribute__((noinline)) void step(int64_t p, uint32_t dio) { handler(p, dio); }

    // Picked changes i to stop - 1, SWCLK edges without a pause (so falls
    // and rises take turns), taken as change() takes them, over locals: a
    // data phase's bits and those between packets in loops of their own,
    // the other edges of a packet one by one with the handler called only
    // where a bit does more than shift in. Left to change() are a line
    // reset's run and a select sequence. Returns the first pick it leaves.
    int frames(const int* picked, int i, int stop, const int64_t* pos, const uint8_t (*states)[16],
               int dioByte, uint8_t dioMask, uint32_t& prevClk) {
        if (pause || resetRun >= 50)
            return i;
        uint64_t d = data, h = header;
        int bits = bitCount, run = resetRun, st = state;
        int64_t runStart = resetStart;
        uint32_t level = prevClk;
        // Mirrors of the flag and the call that only the handler and
        // packetEnded() set or clear.
        bool ended = (flags & kFlagEnded) != 0, atRise = callAtRise;
        // The members the handler reads and writes, around its calls.
        const auto call = [&](int64_t p, uint32_t dio) {
            data = d;
            header = h;
            bitCount = bits;
            state = st;
            step(p, dio);
            d = data;
            h = header;
            bits = bitCount;
            st = state;
            ended = (flags & kFlagEnded) != 0;
            atRise = callAtRise;
        };
        const auto dioAt = [&](int k) { return uint32_t((states[picked[k]][dioByte] & dioMask) != 0); };
        while (i < stop) {
            if (st == 4 && unsigned(bits - 1) < 30u && !atRise) {
                // Bits 2 to 31 of a data phase: up to the fall that takes
                // bit 32, while no rise can bring the reset count to 49.
                const int falls = 31 - bits, first = i;
                const bool riseFirst = level == 0;
                int end = i + 2 * falls + int(riseFirst);
                if (end > stop)
                    end = stop;
                const int rises = (end - i + int(riseFirst)) / 2;
                if (run + rises <= 49) {
                    if (riseFirst)
                        h = (h << 1) | dioAt(i++);
                    for (; i + 1 < end; i += 2) {
                        d = (d << 1) | dioAt(i);
                        h = (h << 1) | dioAt(i + 1);
                    }
                    if (i < end) {
                        d = (d << 1) | dioAt(i++);
                        level = 0;
                    } else {
                        level = 1;
                    }
                    bits += end - first - rises;
                    if (rises > 0) {
                        // The reset count from the rises' bits, the newest
                        // lowest; its run began at the newest one after a 0.
                        const uint64_t all = (uint64_t(1) << rises) - 1, b = h & all;
                        const uint64_t starts = b & ~((b >> 1) | uint64_t(run > 0) << (rises - 1));
                        run = b == all ? run + rises : __builtin_ctzll(~b);
                        if (starts) {
                            const int newest = first + int(!riseFirst) + 2 * (rises - 1);
                            runStart = pos[picked[newest - 2 * __builtin_ctzll(starts)]];
                        }
                    }
                    if (i == stop)
                        break;
                }
            } else if (st == 0 && !ended && !atRise) {
                // Between packets: the edges a request is placed at, the
                // select register and the reset count, up to a request.
                int en = edgeNext, ec = edgeCount;
                uint32_t seq = selectSeq;
                unsigned sb = selectBits;
                for (; i < stop; ++i) {
                    const int64_t p = pos[picked[i]];
                    const uint32_t dio = dioAt(i);
                    if (level) {
                        if (kRequests.is[h & 0xFF])
                            break;
                        d = (d << 1) | dio;
                        edges[en] = p;
                        en = (en + 1) & 15;
                        ec += int(ec < 9);
                    } else {
                        const uint32_t next = ((seq << 1) | dio) & 0xFFFF;
                        if (run >= 49 || next == 0x79E7 || next == 0x3CE7)
                            break;
                        seq = next;
                        selectRises[sb++ & 15] = p;
                        h = (h << 1) | dio;
                        takeRun(dio, p, run, runStart);
                    }
                    level ^= 1;
                }
                edgeNext = en;
                edgeCount = ec;
                selectSeq = seq;
                selectBits = sb;
                if (i == stop)
                    break;
            }
            // One edge as change() takes it.
            const int64_t p = pos[picked[i]];
            const uint32_t dio = dioAt(i);
            // Items appended: the pending ones settle after this change.
            bool moved = false;
            if (level) { // a fall: the host reads the bit
                if (ended) {
                    packetEnded(p, 0);
                    ended = false;
                    d = h = 0;
                    moved = true;
                }
                d = (d << 1) | dio;
                if (st != 4)
                    addEdge(p);
                if (st == 0 && !isRequest(h)) {
                } else if (st == 2 && bits < 2) {
                    if (bits == 0)
                        ackStart = p;
                    ++bits;
                } else if (st == 4 && bits == 0) {
                    dataStart = p;
                    edgeCount = 0;
                    h = 0;
                    d = dio;
                    bits = 1;
                } else if (st == 4 && bits == 31) {
                    if (flags & kFlagRead)
                        word = uint32_t(d);
                    bits = 32;
                } else {
                    call(p, dio);
                    moved = true;
                }
            } else { // a rise: the target reads it
                const uint32_t next = ((selectSeq << 1) | dio) & 0xFFFF;
                if (run >= 49 || (st != 4 && (next == 0x79E7 || next == 0x3CE7)))
                    break;
                if (ended) {
                    packetEnded(p, 1);
                    ended = false;
                    d = h = 0;
                    moved = true;
                }
                if (st != 4) {
                    selectSeq = next;
                    selectRises[selectBits++ & 15] = p;
                }
                h = (h << 1) | dio;
                takeRun(dio, p, run, runStart);
                if (atRise) {
                    callAtRise = false;
                    call(p, dio);
                    moved = true;
                }
            }
            level ^= 1;
            ++i;
            if (moved)
                settle();
        }
        data = d;
        header = h;
        bitCount = bits;
        resetRun = run;
        resetStart = runStart;
        state = st;
        prevClk = level;
        return i;
    }

    // The first SWCLK change after a packet's end. A request may begin in
    // that very cycle (no idle cycle between packets, or a clock stopped
    // after the last one): a rising edge is sampled as any other, and the
    // fall that opened its cycle stays its START position.
    __attribute__((noinline)) void packetEnded(int64_t p, uint32_t clk) {
        flags &= ~kFlagEnded;
        const bool opened = clk && edgeCount > 0;
        const int64_t fall = edgeAt(edgeCount - 1, p);
        clearLine();
        append(p, kIdle, 1, 0);
        if (opened)
            addEdge(fall);
    }

    void finish() {
        if (state == 2)
            append(bitCount > 0 ? ackStart : lastPos, kUnknown, 1, 0);
        else if (state == 4)
            append(bitCount > 0 ? dataStart : lastPos, kUnknown, 1, 0);
        else if (state == 3)
            append(withdraw(9), kUnknown, 1, 0);
        edgeCount = 0;
        emitAll();
    }
};

} // namespace
} // namespace swd

namespace swd {
namespace {

// Whether two neighbours of the n positions lie more than `above` apart.
// Positions only grow: eight steps that span no more hold no such pair.
bool gapAbove(const int64_t* pos, int n, int64_t above) {
    int j = 0;
    for (; j + 8 < n; j += 8)
        if (pos[j + 8] - pos[j] > above)
            for (int k = j; k < j + 8; ++k)
                if (pos[k + 1] - pos[k] > above)
                    return true;
    for (; j + 1 < n; ++j)
        if (pos[j + 1] - pos[j] > above)
            return true;
    return false;
}

} // namespace
} // namespace swd

void VkSWD::decode(DecodeDataSetting* context) {
    using namespace swd;
    int64_t start = 0, end = 0;
    swd::decodeRange(context, &start, &end);
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    SwdRun* run = new SwdRun;
    std::unique_ptr<SwdRun> owner(run);
    run->out = this;
    run->o = readOptions(context);
    const int clkCh = run->o.clockChannel, dioCh = run->o.dataChannel;
    cursor.clearChannels();
    cursor.addChannel(clkCh);
    cursor.addChannel(dioCh);
    cursor.setGlitchFilter(run->o.glitchFilter, clkCh);
    cursor.setGlitchFilter(run->o.glitchFilter, dioCh);
    const bool glitch = run->o.glitchFilter;

    run->append(0, kIdle, 1, 0);
    // The typical distance between SWCLK changes; none known switches the pause rule off.
    const int64_t unit = int64_t(estimateBitPeriodAtSampleRate(&cursor, clkCh));
    const int64_t pauseLimit = unit > 0 ? 10 * unit : 0;
    const int64_t pauseAbove = pauseLimit > 0 ? pauseLimit : INT64_MAX;
    const int64_t divisor = 2 * ((end - start) / 1000);

    const int clkByte = clkCh / 8, dioByte = dioCh / 8;
    const uint8_t clkMask = uint8_t(1u << (clkCh % 8)), dioMask = uint8_t(1u << (dioCh % 8));
    uint8_t state0[16] = {};
    cursor.seek(start, state0);
    uint32_t prevClk = (state0[clkByte] & clkMask) != 0;
    run->lastPos = start;

    constexpr int kBatch = 1024;
    int64_t pos[kBatch + 1];
    uint8_t states[kBatch + 1][16];
    int picked[kBatch + 1];
    int have = 0;
    bool ended = false;
    for (;;) {
        if (!ended) {
            const int n = cursor.nextChanges(pos + have, states + have, kBatch + 1 - have);
            if (n <= 0)
                ended = true;
            else
                have += n;
        }
        if (have == 0)
            break;
        int k = 0;
        if (!glitch) {
            // Only SWCLK edges and pauses do anything; which changes they are
            // is the data's choice, so they are picked out without a branch
            // and then taken in turn.
            const int64_t before = run->lastPos;
            const auto isPause = [&](int j) { return pos[j] - (j ? pos[j - 1] : before) > pauseAbove; };
            const bool anyPause = pauseLimit > 0 && (isPause(0) || gapAbove(pos, have, pauseLimit));
            uint32_t level = prevClk;
            int m = 0;
            if (!anyPause) {
#pragma GCC unroll 4
                for (int j = 0; j < have; ++j) {
                    const uint32_t clk = (states[j][clkByte] & clkMask) != 0;
                    picked[m] = j;
                    m += int(clk ^ level);
                    level = clk;
                }
            } else {
                for (int j = 0; j < have; ++j) {
                    const uint32_t clk = (states[j][clkByte] & clkMask) != 0;
                    picked[m] = j;
                    m += int((clk ^ level) | uint32_t(isPause(j)));
                    level = clk;
                }
            }
            // Pauses are rare: the loop over locals runs up to the next one.
            int stop = anyPause ? 0 : m;
            for (int i = 0; i < m; ++i) {
                if (stop < i + 1 && anyPause) {
                    stop = i;
                    while (stop < m && !isPause(picked[stop]))
                        ++stop;
                }
                i = run->frames(picked, i, stop, pos, states, dioByte, dioMask, prevClk);
                if (i == m)
                    break;
                const int j = picked[i];
                const uint8_t* s = states[j];
                run->lastPos = j ? pos[j - 1] : before;
                run->change(pos[j], (s[clkByte] & clkMask) != 0, (s[dioByte] & dioMask) != 0, prevClk, pauseLimit);
                run->settle();
            }
            run->lastPos = pos[have - 1];
            prevClk = level;
            k = have;
        } else {
            // The newest change waits for the next batch: the glitch rule looks one change ahead.
            const int limit = ended ? have : have - 1;
            for (; k < limit; ++k) {
                if (k + 1 < have && pos[k + 1] == pos[k] + 1)
                    ++k;
                const uint8_t* s = states[k];
                run->change(pos[k], (s[clkByte] & clkMask) != 0, (s[dioByte] & dioMask) != 0, prevClk,
                            pauseLimit);
                run->settle();
            }
        }
        if (k > have)
            k = have;
        if (k > 0 && k < have) {
            memmove(pos, pos + k, sizeof(int64_t) * size_t(have - k));
            memmove(states, states + k, 16 * size_t(have - k));
        }
        have -= k;
        if (abortRequested(context)) {
            resetArrays(); // stopped: no result
            return;
        }
        if (divisor > 0 && run->lastPos > start)
            setProgressWord(context, int32_t((run->lastPos - start) / divisor));
    }
    run->finish();
    setProgressWord(context, 990);
    addItem(end, kIdle);
}

void VkSWD::updateColumnWidths(DecodeDataSetting* context) {
    const swd::Options o = swd::readOptions(context);
    uint32_t* widths = swd::columnWidthTable();
    const bool bits = o.dpBits || o.apBits;
    widths[4] = bits ? 280 : 180;
    widths[5] = bits ? 250 : 1;
    if (!context->reportName[0])
        setProgressWord(context, 1000);
}

void VkSWD::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items);
    setProgressWord(context, 1000);
}
