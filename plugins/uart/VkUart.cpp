#include "VkUart.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>
#include <algorithm>

namespace uart {

double bitTimeOf(int64_t sampleRate, double baud) {
    if (!(baud > 0) || !std::isfinite(baud) || sampleRate <= 0)
        return 0;
    return double(sampleRate * 104) / 1000000.0 * 9600.0 / baud;
}

} // namespace uart

using namespace uart;

namespace {

inline int levelOf(const uint8_t state[16], int channel) {
    return (state[(channel >> 3) & 15] >> (channel & 7)) & 1;
}

inline int roleChannel(const DecodeDataSetting* c, int role) {
    const int ch = c->roleChannels[role];
    return ch >= 0 && ch < 128 ? ch : 0;
}

enum State { IDLE, START, DATA, PARITY, STOP };

// The first n in [0, 2^62] for which pred(n) holds; pred must be monotone.
template <class Pred> int64_t firstHolding(Pred pred) {
    int64_t lo = 0, hi = int64_t(1) << 62;
    if (!pred(hi))
        return INT64_MAX;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The per-direction state of a decode, handed to onLineIdle.
struct Direction {
    State state = IDLE;
    int level = 0;
    int64_t lastEdge = 0, prevEdge = 0, pending = 0;
    int64_t s = 0;
    int64_t midStart = 0, stopPoint = 0;
    // The first stop bit's middle (the stop point when that comes first):
    // from there on the stop level decides.
    int64_t stopMid = 0;
    // First positions past each data bit's sampling point, then the parity
    // bit's point rounded up: integer compares in the per-change loop.
    int64_t after[17] = {};
    int64_t parityPoint = 0;
    int ones = 0, bitIndex = 0, parityBit = 0;
    uint32_t value = 0;
    bool parityError = false, frameDone = false;
    // The start bit is not yet sampled at its middle; where the line stood
    // before its edge, restored when the start turns out false.
    bool startOpen = false;
    int64_t idlePending = 0, idleStop = 0;
};

// The default frame shape on one direction, the common case, frame by frame:
// the state in locals; a frame's sampling points kept relative to its start
// edge, the data bits a change passes estimated by a multiply and set right
// by those points; the bits gathered as they were on the line and inverted
// or reversed once the frame ends. Changes inside a frame that neither end it
// nor follow a long gap take a short loop; the others the whole step. The
// same items and errors as the general walk.
struct LeanFrame {
    int64_t start, end;
    int channel, idle, dataBits;
    bool msbFirst, invert;
    double bitTime, halfBit, frameLen, stopMidBits;
    int64_t gapFrom, gapUntil, lineIdleFrom, shortIdleFrom;
    // The sampling points relative to the start edge fit 30 bits.
    bool fits() const { return (frameLen + 2) * bitTime < double(1 << 30); }
};

// A frame's points from its start edge as the decoder rounds them, the same
// for every frame that starts below `exactBelow`: there adding an offset's
// integer part to the (integer) edge gives what the sum in doubles truncates
// to, as the sum cannot round up past the next integer.
struct FrameGrid {
    int64_t stop = 0, half = 0, stopMid = 0;
    int32_t after[17];
    int64_t exactBelow = 0;
    // From the start edge to the first change that may end the frame or
    // follow a long gap, and to the first start edge that may end it.
    int64_t shortSpan = 0, shortStartSpan = 0;
    // The data bits passed at each distance from the start edge up to the
    // end of the frame's short loop, as the mask of those bits; empty when
    // that would be too long.
    std::vector<uint16_t> passed;

    explicit FrameGrid(const LeanFrame& f) {
        double gap = 1; // the least distance of an offset below its next integer
        auto whole = [&gap](double x) {
            const double t = double(int64_t(x));
            if (x > t && 1 - (x - t) < gap)
                gap = 1 - (x - t);
            return int64_t(t);
        };
        half = whole(f.halfBit);
        stop = whole((f.frameLen - 0.5) * f.bitTime);
        stopMid = std::min(whole(f.stopMidBits * f.bitTime), stop);
        for (int i = 0; i < 17; ++i)
            after[i] = INT32_MAX;
        for (int i = 0; i < f.dataBits; ++i)
            after[i] = int32_t(half + whole((i + 1) * f.bitTime) + 1);
        const double reach = f.halfBit + double(f.dataBits + 2) * f.bitTime + f.frameLen * f.bitTime + 2;
        // Below 2^k the sums are rounded to 2^(k - 53): half of that must stay under the gap.
        for (int k = 53; k > 0; --k)
            if (std::ldexp(1.0, k - 54) < gap) {
                exactBelow = int64_t(std::ldexp(1.0, k) - reach);
                break;
            }
        // No change ends a frame before its stop level is sampled.
        const int64_t span = std::max<int64_t>(after[f.dataBits - 1], stopMid);
        shortSpan = std::min(span, f.gapFrom);
        shortStartSpan = shortSpan;
        if (span >= 0 && span < kMaxTable) {
            passed.resize(size_t(span) + 1);
            int n = 0;
            for (int64_t at = 0; at <= span; ++at) {
                while (n < f.dataBits && at >= after[n])
                    ++n;
                passed[size_t(at)] = uint16_t((1u << n) - 1u);
            }
        } else {
            exactBelow = INT64_MIN; // every frame takes the whole step
        }
    }
    static constexpr int64_t kMaxTable = int64_t(1) << 20;
};

// The bits a grid mask has passed: the mask is the low ones only, so its
// trailing ones count them (a popcount is a library call on the base ISA).
inline int bitsPassed(uint32_t mask) {
    return __builtin_ctz(~mask);
}

inline uint32_t reverseBits(uint32_t v) {
    v = (v >> 1 & 0x55555555u) | (v & 0x55555555u) << 1;
    v = (v >> 2 & 0x33333333u) | (v & 0x33333333u) << 2;
    v = (v >> 4 & 0x0F0F0F0Fu) | (v & 0x0F0F0F0Fu) << 4;
    return __builtin_bswap32(v);
}

// The frame loop of walkLean: frames on the grid that start where the last
// one ended and end at the next start edge, no gap, glitch or framing error
// between, taken change by change with nothing but the frame's start edge,
// its last two changes, the line's level and the xor of the bit masks its
// changes passed; at the next start edge the frame's bits are that xor
// against all ones (every bit it leaves out held the idle level). Out of
// line, so that all of it stays in registers.
struct FrameLoop {
    const uint16_t* passed; // the grid's masks
    uint64_t half, span;    // a change in [half, half + span) after the start edge only adds bits
    int64_t endFrom;        // from there a start edge ends the frame
    int64_t gapFrom, exactBelow, stop, shortIdleFrom;
    uint32_t lineBit, startLine, flip, dataBase;
    int chByte, dataBits;
    bool msbFirst;
};
struct FrameLoopState {
    int64_t from, last, before, idlePending, idleStop;
    uint32_t line, masks;
};

// Takes changes k.. of the batch up to `cut` and items up to `room`; returns
// the change it stopped at (`cut`, or one the steps must take) and moves
// `items` past the items it wrote.
__attribute__((noinline)) int frameLoop(const FrameLoop& L, FrameLoopState& S, const int64_t* batchPos,
                                        const uint8_t (*batchState)[16], int k, int cut, int64_t* outPos,
                                        uint32_t* outCode, int64_t room, int64_t* items) {
    // Few locals in the per-change path: the table read from the start bit's
    // middle, the change before found from the batch when the loop stops.
    const uint16_t* const passed = L.passed + L.half;
    const uint64_t span = L.span;
    const uint32_t lineBit = L.lineBit;
    const uint8_t* const lines = &batchState[0][L.chByte];
    const int first = k;
    int64_t from = S.from, mid = from + int64_t(L.half), last = S.last;
    uint32_t lv = S.line, masks = S.masks;
    int64_t n = 0;
    for (; k < cut; ++k) {
        const uint32_t newLine = lines[16 * k] & lineBit;
        const int64_t pos = batchPos[k];
        if (newLine == lv)
            break;
        const uint64_t rel = uint64_t(pos - mid);
        if (rel < span) {
            masks ^= passed[rel];
            last = pos;
            lv = newLine;
            continue;
        }
        if (newLine != L.startLine || pos - from < L.endFrom || pos - last >= L.gapFrom || pos >= L.exactBelow ||
            room - n < 2)
            break;
        uint32_t value = masks ^ L.flip;
        if (L.msbFirst)
            value = reverseBits(value) >> (32 - L.dataBits);
        const int64_t stopAt = from + L.stop;
        const int64_t idleAt = std::min(stopAt, pos - 1);
        outPos[n] = from;
        outCode[n] = L.dataBase | value << 4;
        outPos[n + 1] = idleAt;
        outCode[n + 1] = pos - stopAt < L.shortIdleFrom ? kShortIdle : kIdle;
        n += 2;
        S.idlePending = idleAt;
        S.idleStop = stopAt;
        from = pos;
        mid = from + int64_t(L.half);
        masks = 0;
        last = pos;
        lv = newLine;
    }
    // Every change the loop took flipped the line: the last two are the batch's.
    if (k - first >= 2)
        S.before = batchPos[k - 2];
    else if (k - first == 1)
        S.before = S.last;
    S.from = from;
    S.last = last;
    S.line = lv;
    S.masks = masks;
    *items += n;
    return k;
}

int walkLean(VkUart& self, DecodeDataSetting* c, paSampleCursor* cursor, Direction& D, const LeanFrame& f) {
    constexpr int32_t kRelMax = INT32_MAX - 1;
    constexpr int kBatch = 256;
    int64_t batchPos[kBatch];
    uint8_t batchState[kBatch][16];
    const FrameGrid grid(f);
    const int64_t start = f.start, end = f.end;
    const int idle = f.idle, dataBits = f.dataBits;
    const int chByte = (f.channel >> 3) & 15, chShift = f.channel & 7;
    const uint32_t flipMask = f.invert ? (1u << dataBits) - 1 : 0u;
    const int64_t gapFrom = f.gapFrom, gapUntil = f.gapUntil, lineIdleFrom = f.lineIdleFrom;
    const uint64_t perBit = uint64_t(4294967296.0 / f.bitTime);
    const int active = 1 - idle; // a line bit is the level xor this
    const int64_t tableSize = int64_t(grid.passed.size());
    paResultArray<uint32_t>& codes = self.codes[0];
    paResultArray<int64_t>& positions = self.positions[0];
    int level = D.level;
    int64_t lastEdge = D.lastEdge, prevEdge = D.prevEdge, pending = D.pending, stopPoint = D.stopPoint;
    int64_t stopMid = D.stopMid;
    int64_t s = D.s;
    bool inFrame = false;
    int bitIndex = 0;
    uint32_t raw = 0;
    int64_t errors = 0;
    // The points of the running frame, and where its short loop ends.
    int32_t ownAfter[17];
    ownAfter[16] = INT32_MAX;
    const int32_t* after = grid.after;
    int64_t shortUntil = INT64_MIN, shortStartUntil = INT64_MIN;
    // The running frame's start bit middle, until a change reaches it; where
    // the line stood before the start edge.
    bool startOpen = false;
    int64_t midStart = 0, idlePending = 0, idleStop = 0;

    auto writeBack = [&] {
        D.state = inFrame ? DATA : IDLE;
        D.level = level;
        D.lastEdge = lastEdge;
        D.prevEdge = prevEdge;
        D.pending = pending;
        D.stopPoint = stopPoint;
        D.stopMid = stopMid;
        D.s = s;
        D.bitIndex = bitIndex;
        D.value = raw;
        self.framingErrors[0] += errors;
        errors = 0;
    };
    auto passedAt = [&](int32_t at) {
        if (after == grid.after && !grid.passed.empty())
            return at < tableSize ? bitsPassed(grid.passed[size_t(at)]) : dataBits;
        const int64_t fromFirst = int64_t(at) - after[0];
        int passed = fromFirst < 0 ? 0 : int(uint64_t(fromFirst) * perBit >> 32) + 1;
        passed = passed < dataBits ? passed : dataBits;
        while (at >= after[passed])
            ++passed;
        while (passed > 0 && at < after[passed - 1])
            --passed;
        return passed;
    };
    auto takeBits = [&](int32_t at, int heldLevel) {
        const int passed = passedAt(at);
        const uint32_t heldBit = uint32_t(idle ? heldLevel : 1 - heldLevel);
        raw |= (((1u << passed) - 1u) ^ ((1u << bitIndex) - 1u)) & (0u - heldBit);
        bitIndex = passed;
    };
    auto lineIdleCheck = [&](int64_t pos, int newLevel) {
        if (lastEdge - prevEdge >= lineIdleFrom) {
            writeBack();
            self.onLineIdle(c, &D, 0, 0);
        }
        prevEdge = lastEdge;
        lastEdge = pos;
        level = newLevel;
    };
    // A change as the general walk takes it; inlined, so that the state
    // stays out of a closure.
    auto step = [&](int64_t pos, int newLevel) __attribute__((always_inline)) {
        const int oldLevel = level;
        const int64_t sinceEdge = pos - lastEdge;
        const bool longGap = sinceEdge >= gapFrom && sinceEdge < gapUntil;
        if (inFrame && startOpen) {
            if (pos < midStart) {
                // A change inside the start bit: the middle decides, so no short steps.
                shortUntil = shortStartUntil = INT64_MIN;
            } else {
                startOpen = false;
                if (oldLevel == idle) {
                    // Back at idle by the middle: a glitch, no frame.
                    codes.dropLast();
                    positions.dropLast();
                    pending = idlePending;
                    stopPoint = idleStop;
                    inFrame = false;
                }
            }
        }
        if (inFrame && !startOpen) {
            const int64_t rel = pos - s;
            takeBits(rel < kRelMax ? int32_t(rel) : kRelMax, oldLevel);
            // From the first stop bit's middle the stop level decides: missing
            // there, or cut short by a start edge before the stop point, it
            // gives the frame its framing error (and the edge opens the next).
            const bool early = pos < stopPoint && oldLevel == idle;
            if (bitIndex >= dataBits && pos >= stopMid && (!early || (newLevel != idle && pos < end))) {
                inFrame = false;
                uint32_t value = raw ^ flipMask;
                if (f.msbFirst) {
                    uint32_t r = 0;
                    for (int i = 0; i < dataBits; ++i)
                        r |= ((value >> i) & 1u) << (dataBits - 1 - i);
                    value = r;
                }
                if (!early && oldLevel == idle) {
                    codes.append(dataCode(dataBits, value, false));
                    positions.append(pending);
                    pending = pos > stopPoint ? stopPoint : pos - 1;
                } else if (early || !(value == 0 && longGap)) {
                    ++errors;
                    if (self.framingErrorItems) {
                        codes.append(dataCode(dataBits, value, false) | kFramingError);
                        positions.append(pending);
                        pending = pos > stopPoint ? stopPoint : pos - 1;
                    }
                }
            }
        }
        if (longGap)
            inFrame = false;
        if (!inFrame && newLevel != idle) {
            codes.append(pos - stopPoint < f.shortIdleFrom ? kShortIdle : kIdle);
            positions.append(pending);
            idlePending = pending;
            idleStop = stopPoint;
            startOpen = true;
            inFrame = true;
            raw = 0;
            bitIndex = 0;
            s = pos;
            pending = pos;
            const bool onGrid = pos < grid.exactBelow;
            if (onGrid) {
                after = grid.after;
                stopPoint = pos + grid.stop;
                stopMid = pos + grid.stopMid;
                midStart = pos + grid.half;
            } else {
                midStart = int64_t(double(pos) + f.halfBit);
                stopPoint = int64_t(double(pos) + (f.frameLen - 0.5) * f.bitTime);
                stopMid = std::min(int64_t(double(pos) + f.stopMidBits * f.bitTime), stopPoint);
                for (int i = 0; i < 16; ++i)
                    ownAfter[i] = i < dataBits
                                      ? int32_t(int64_t(double(midStart) + (i + 1) * f.bitTime) + 1 - pos)
                                      : INT32_MAX;
                after = ownAfter;
            }
            // Short steps while no change can end the frame or follow a long gap.
            shortUntil = onGrid ? pos + grid.shortSpan : INT64_MIN;
            shortStartUntil = onGrid ? pos + grid.shortStartSpan : INT64_MIN;
        }
        if (!inFrame)
            shortUntil = shortStartUntil = INT64_MIN;
        lineIdleCheck(pos, newLevel);
    };

    // Back-to-back frames take the frame loop; the steps the rest, with the
    // state they would have had.
    const uint32_t lineBit = 1u << chShift;
    const uint32_t startLine = active ? lineBit : 0u;
    FrameLoop loop;
    loop.passed = grid.passed.data();
    loop.half = uint64_t(grid.half);
    loop.span = uint64_t(grid.shortSpan - grid.half);
    loop.endFrom = std::max<int64_t>(grid.stop, grid.after[dataBits - 1]);
    loop.gapFrom = gapFrom;
    loop.exactBelow = grid.exactBelow;
    loop.stop = grid.stop;
    loop.shortIdleFrom = f.shortIdleFrom;
    loop.lineBit = lineBit;
    loop.startLine = startLine;
    loop.flip = ((1u << dataBits) - 1u) ^ flipMask;
    loop.dataBase = dataCode(dataBits, 0, false);
    loop.chByte = chByte;
    loop.dataBits = dataBits;
    loop.msbFirst = f.msbFirst;
    // Inside the frame loop no change is due the line-idle hook or a gap.
    const bool loopUsable = !grid.passed.empty() && grid.shortSpan > grid.half && gapFrom <= lineIdleFrom &&
                            grid.shortSpan <= gapFrom;
    bool looping = false;
    FrameLoopState ls{};
    // A frame fresh from its start edge on the grid, no hook due at the next change.
    auto canLoop = [&] {
        return loopUsable && inFrame && startOpen && lastEdge == s && pending == s && raw == 0 &&
               bitIndex == 0 && after == grid.after && shortUntil == s + grid.shortSpan &&
               lastEdge - prevEdge < lineIdleFrom;
    };
    auto enterLoop = [&] {
        looping = true;
        ls = FrameLoopState{s, lastEdge, prevEdge, idlePending, idleStop, level ? lineBit : 0u, 0u};
    };
    auto leaveLoop = [&] {
        looping = false;
        s = ls.from;
        lastEdge = ls.last;
        prevEdge = ls.before;
        idlePending = ls.idlePending;
        idleStop = ls.idleStop;
        pending = s;
        stopPoint = s + grid.stop;
        stopMid = s + grid.stopMid;
        midStart = s + grid.half;
        after = grid.after;
        shortUntil = shortStartUntil = s + grid.shortSpan;
        inFrame = true;
        if (lastEdge != s) {
            const uint32_t reached = grid.passed[size_t(lastEdge - s)];
            raw = (ls.masks ^ (0u - uint32_t(int(ls.line != 0) ^ active))) & reached;
            bitIndex = bitsPassed(reached);
            startOpen = false;
        } else {
            raw = 0;
            bitIndex = 0;
            startOpen = true;
        }
        level = ls.line != 0;
    };
    // The frame loop from change k, its items written straight into the
    // arrays' room (what they hold already: they grow as the appends make them).
    auto runLoop = [&](int k, int cut) {
        const int64_t room = std::min<int64_t>(2 * int64_t(cut - k),
                                               std::min(codes.capacity() - codes.count(),
                                                        positions.capacity() - positions.count()));
        int64_t* const outPos = room > 0 ? positions.room(room) : nullptr;
        uint32_t* const outCode = outPos ? codes.room(room) : nullptr;
        int64_t written = 0;
        const int stopped =
            frameLoop(loop, ls, batchPos, batchState, k, cut, outPos, outCode, outCode ? room : 0, &written);
        if (written) {
            positions.commitTo(outPos + written);
            codes.commitTo(outCode + written);
        }
        return stopped;
    };

    for (;;) {
        const int got = cursor->nextChanges(batchPos, batchState, kBatch);
        // The abort word and the progress once a batch.
        if (got > 0 && !VkUart::reportProgress(c, start, end, batchPos[0], 1, 1, 1)) {
            if (looping)
                leaveLoop();
            writeBack();
            return 0;
        }
        int cut = got;
        while (cut > 0 && batchPos[cut - 1] >= end)
            --cut;
        for (int k = 0; k < cut; ++k) {
            if (!looping && canLoop())
                enterLoop();
            if (looping) {
                k = runLoop(k, cut);
                if (k == cut)
                    break;
                leaveLoop();
            }
            // The short loop with its state in registers; the whole step
            // takes the change it stops at, and the first change after a
            // quiet line (only there can the line-idle hook be due: inside
            // a frame the edges lie closer). Every change here flips the
            // line, so the run's bits are the masks of the bits each change
            // has passed xor-ed together, turned round at the end when the
            // run ended on the level that carries zeros.
            uint32_t lv = level ? lineBit : 0u, masks = 0;
            int64_t last = lastEdge, before = prevEdge;
            const int64_t from = s;
            // A change before the start bit's middle takes the whole step too:
            // it can only be the first after the start edge.
            const bool whole = last - before >= lineIdleFrom || (startOpen && batchPos[k] < midStart);
            const int64_t until = whole ? INT64_MIN : shortUntil;
            const int64_t startUntil = whole ? INT64_MIN : shortStartUntil;
            const uint16_t* const passed = grid.passed.data();
            int64_t pos = 0;
            uint32_t newLine = 0;
            for (; k < cut; ++k) {
                newLine = batchState[k][chByte] & lineBit;
                if (newLine == lv)
                    continue;
                pos = batchPos[k];
                if (pos >= (newLine == startLine ? startUntil : until))
                    break;
                masks ^= passed[pos - from];
                before = last;
                last = pos;
                lv = newLine;
            }
            if (last != lastEdge) {
                const uint32_t reached = passed[last - from];
                const uint32_t run = reached ^ ((1u << bitIndex) - 1u);
                raw |= (masks ^ (0u - uint32_t(int(lv != 0) ^ active))) & run;
                bitIndex = bitsPassed(reached);
                level = lv != 0;
                // The first of them came past the start bit's middle, where the
                // line stood at its active level.
                startOpen = false;
            }
            lastEdge = last;
            prevEdge = before;
            const int newLevel = newLine != 0;
            if (k < cut)
                step(pos, newLevel);
        }
        if (cut < got || got == 0)
            break;
    }
    if (looping)
        leaveLoop();
    if (!VkUart::reportProgress(c, start, end, end, 1, 1, 1)) {
        writeBack();
        return 0;
    }
    // The range end closes the line at its active level.
    step(end, 1 - idle);
    writeBack();
    return 1;
}

} // namespace

VkUart::VkUart() = default;

VkUart::~VkUart() {
    reportMapping.close();
    for (auto* a : {&codes[0], &codes[1], &spare1, &spare2, &spareGroupA[0], &spareGroupA[1], &spareGroupA[2],
                    &spareGroupB[0], &spareGroupB[1], &spareGroupB[2]})
        a->release();
    positions[0].release();
    positions[1].release();
    delete cursor;
}

void VkUart::onLineIdle(DecodeDataSetting*, void*, int, int) {}

void VkUart::rangeBounds(const DecodeDataSetting* c, int64_t* start, int64_t* end) {
    const uint32_t w = uint32_t(c->settingWords[kRangeWord]);
    const unsigned from = (w >> 8) & 15, to = (w >> 12) & 15;
    int64_t s = from && from < VQ_POS_COUNT ? int64_t(c->PositionTable[from]) : 0;
    int64_t e = int64_t(c->PositionTable[to && to < VQ_POS_COUNT ? to : 0]);
    if (s >= e) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

bool VkUart::reportProgress(DecodeDataSetting* c, int64_t start, int64_t end, int64_t pos, int tableIndex,
                            int mult, int div) {
    if (abortRequested(c) || start == end)
        return false;
    static const int64_t T[3] = {250, 5000, 1000};
    if (tableIndex < 0 || tableIndex > 2 || div == 0)
        return true;
    const int64_t p = T[tableIndex] * (pos - start) * mult / div / (end - start);
    if (p > progressWord(c) && p <= VQ_PROGRESS_MAX)
        setProgressWord(c, int32_t(p));
    return true;
}

int VkUart::decodeFrames(DecodeDataSetting* c, const UartFrameParams* fp) {
    const int directions = (c->settingsFlags & kFlagTwoDirections) ? 2 : 1;
    int64_t start, end;
    rangeBounds(c, &start, &end);

    const double bitTime = bitTimeOf(c->sampleRate, fp->baud);
    const int dataBits = int(fp->dataBits);
    const int parity = int(fp->parity);
    const int idle = fp->idleHigh != 0 ? 1 : 0;
    const uint32_t options = uint32_t(c->settingWords[kOptionWord]);
    const bool showSP = options & kShowStartStop;
    const bool invert = options & kInvertData;
    const bool msbFirst = c->settingsFlags & kFlagMsbFirst;
    const double halfBit = 0.5 * bitTime;
    const int parityBits = parity != 0 ? 1 : 0;
    const double bitsBeforeStop = dataBits + 1 + parityBits;
    const double frameLen = bitsBeforeStop + fp->stopBits;
    // A receiver samples the first stop bit at its middle, whatever follows it.
    const double stopMidBits = bitsBeforeStop + 0.5;

    framingErrors[0] = framingErrors[1] = parityErrors[0] = parityErrors[1] = 0;
    if (!cursor)
        return 1;

    // A bit shorter than a sample, or no usable format: a quiet line, no frames.
    if (!(bitTime >= 1.0) || dataBits < 1 || dataBits > 16 || !(fp->stopBits >= 0) ||
        !std::isfinite(frameLen)) {
        for (int d = 0; d < directions; ++d) {
            codes[d].append(kIdle);
            positions[d].append(start);
            codes[d].append(kShortIdle);
            positions[d].append(end);
        }
        return 1;
    }

    cursor->setRange(c, start, end, 0, 0);
    cursor->clearChannels();
    int channel[2] = {roleChannel(c, 0), roleChannel(c, 1)};
    cursor->addChannel(channel[0]);
    if (directions == 2)
        cursor->addChannel(channel[1]);
    uint8_t state[16] = {};
    cursor->seek(start, state);

    Direction dir[2];
    for (int d = 0; d < directions; ++d) {
        dir[d].level = levelOf(state, channel[d]);
        dir[d].lastEdge = dir[d].prevEdge = dir[d].pending = start;
        dir[d].stopPoint = start;
    }

    const double breakBits = 1.5 * frameLen;
    const double lineIdleSamples = 3.15 * frameLen * bitTime;
    const double shortIdleSamples = 30.0 * bitTime;
    const double perSample = 1.0 / bitTime;
    // The gap tests of the per-change loop as integer bounds on the distance,
    // found once from the rounded bit count they stand for. A count past the
    // int range does not count as a gap.
    auto roundedBits = [perSample](int64_t n) { return double(n) * perSample + 0.5; };
    const int64_t gapFrom = firstHolding([&](int64_t n) {
        const double b = roundedBits(n);
        return b >= 2147483648.0 || double(int(b)) >= breakBits;
    });
    const int64_t gapUntil = firstHolding([&](int64_t n) { return roundedBits(n) >= 2147483648.0; });
    const int64_t lineIdleFrom = firstHolding([&](int64_t n) { return double(n) >= lineIdleSamples; });
    // The default frame, without parity and start or stop items.
    const bool leanFrame = parity == 0 && !showSP;
    // The bits whose sampling points this change has passed all hold the
    // level before it. How many they are is the data: counted by compares
    // and set by a mask, not stepped through by a branch.
    auto takeBits = [&](Direction& D, int64_t pos, int heldBit) {
        int passed = 0;
        for (int i = 0; i < 8; ++i)
            passed += pos >= D.after[i];
        if (dataBits > 8)
            for (int i = 8; i < 16; ++i)
                passed += pos >= D.after[i];
        const int first = D.bitIndex, taken = passed - first;
        if (taken > 0) {
            const uint32_t run = (uint32_t(1) << taken) - 1;
            const uint32_t valueBit = uint32_t(invert ? 1 - heldBit : heldBit);
            D.ones += heldBit * taken;
            D.value |= (msbFirst ? run << (dataBits - passed) : run << first) & (0u - valueBit);
            D.bitIndex = passed;
        }
    };
    // The line is back at its idle level at the start bit's middle: a glitch,
    // no frame, as a hardware receiver rejects it. Its idle item goes, so the
    // line reads as if the glitch had not been.
    auto falseStart = [&](Direction& D, int d) {
        codes[d].dropLast();
        positions[d].dropLast();
        D.pending = D.idlePending;
        D.stopPoint = D.idleStop;
        D.startOpen = false;
        D.state = IDLE;
    };
    // A frame whose stop level is missing: counted, and with framingErrorItems
    // still shown, flagged, rather than lost.
    auto framedBadly = [&](Direction& D, int d, int64_t pos) {
        ++framingErrors[d];
        if (!framingErrorItems)
            return;
        codes[d].append(dataCode(dataBits, D.value, false) | kFramingError);
        positions[d].append(D.pending);
        D.pending = pos > D.stopPoint ? D.stopPoint : pos - 1;
    };
    bool endReached = false;
    // A start edge before the stop point ends the frame with a framing error
    // and opens the next: otherwise a short stop level misframes the frames after it.
    auto earlyStart = [&](int oldLevel, int newLevel) {
        return !endReached && oldLevel == idle && newLevel != idle;
    };
    // Changes are taken from the cursor in batches; the decoder walks them here.
    constexpr int kBatch = 256;
    int64_t batchPos[kBatch];
    uint8_t batchState[kBatch][16];
    int batchCount = 0, batchIndex = 0;
    int64_t steps = 0;
    volatile int32_t* const abortWord = c->abortFlag;
    // The walk made once for each direction count and frame shape, so that
    // neither is asked at every change.
    auto walk = [&](auto twoDirections, auto leanShape) -> int {
        constexpr int kDirections = decltype(twoDirections)::value ? 2 : 1;
        constexpr bool lean = decltype(leanShape)::value;
        while (!endReached) {
            int64_t pos;
            if (batchIndex == batchCount) {
                batchCount = cursor->nextChanges(batchPos, batchState, kBatch);
                batchIndex = 0;
            }
            const uint8_t* st = state;
            if (batchIndex == batchCount || batchPos[batchIndex] >= end) {
                endReached = true;
                pos = end;
            } else {
                pos = batchPos[batchIndex];
                st = batchState[batchIndex++];
            }
            // The abort word is read at every change, the progress computed now and then.
            if ((++steps & 1023) == 0 || endReached) {
                if (!reportProgress(c, start, end, pos, 1, 1, 1))
                    return 0;
            } else if (abortWord && __atomic_load_n(abortWord, __ATOMIC_RELAXED) != 0) {
                return 0;
            }
            for (int d = 0; d < kDirections; ++d) {
                Direction& D = dir[d];
                const int oldLevel = D.level;
                const int newLevel = endReached ? 1 - idle : levelOf(st, channel[d]);
                if (oldLevel == newLevel && !endReached)
                    continue;
                const int64_t sinceEdge = pos - D.lastEdge;
                const bool longGap = sinceEdge >= gapFrom && sinceEdge < gapUntil;
                // The level held before this change, as a data bit: an idle-low
                // line carries its bits inverted.
                const int heldBit = idle ? oldLevel : 1 - oldLevel;

                if constexpr (lean) {
                    // A frame stays in one state from its start edge to the change
                    // past its stop point: one branch a change instead of a state
                    // dispatch, the same frames.
                    if (D.state != DATA)
                        goto idleCheck;
                    if (D.startOpen) {
                        if (pos < D.midStart)
                            goto idleCheck;
                        D.startOpen = false;
                        if (oldLevel == idle) {
                            falseStart(D, d);
                            goto idleCheck;
                        }
                    }
                    takeBits(D, pos, heldBit);
                    if (D.bitIndex < dataBits || pos < D.stopMid)
                        goto idleCheck;
                    if (pos < D.stopPoint && oldLevel == idle) {
                        if (!earlyStart(oldLevel, newLevel))
                            goto idleCheck;
                        D.state = IDLE;
                        framedBadly(D, d, pos);
                        goto idleCheck;
                    }
                    D.state = IDLE;
                    if (oldLevel != idle) {
                        if (!(D.value == 0 && longGap))
                            framedBadly(D, d, pos);
                    } else {
                        codes[d].append(dataCode(dataBits, D.value, false));
                        positions[d].append(D.pending);
                        D.pending = pos > D.stopPoint ? D.stopPoint : pos - 1;
                    }
                    goto idleCheck;
                }
                if (D.state == START) {
                    if (pos < D.midStart)
                        goto idleCheck;
                    if (oldLevel == idle) {
                        falseStart(D, d);
                        goto idleCheck;
                    }
                    if (showSP) {
                        codes[d].append(double(pos - D.lastEdge) > bitTime * frameLen ? kBreakStart : kStart);
                        positions[d].append(D.pending);
                        D.pending = int64_t(double(D.s) + bitTime);
                    }
                    D.ones = 0;
                    D.value = 0;
                    D.bitIndex = 0;
                    D.state = DATA;
                }
                if (D.state == DATA) {
                    takeBits(D, pos, heldBit);
                    if (D.bitIndex < dataBits)
                        goto idleCheck;
                    D.state = PARITY;
                }
                if (D.state == PARITY) {
                    D.parityError = false;
                    if (parity != 0) {
                        if (pos < D.parityPoint)
                            goto idleCheck;
                        D.parityBit = heldBit;
                        D.ones += D.parityBit;
                        switch (parity) {
                        case 1:
                            D.parityError = (D.ones & 1) == 0;
                            break;
                        case 2:
                            D.parityError = (D.ones & 1) != 0;
                            break;
                        case 3:
                            D.parityError = D.parityBit == 0;
                            break;
                        case 4:
                            D.parityError = D.parityBit == 1;
                            break;
                        default:
                            break;
                        }
                        if (D.parityError)
                            ++parityErrors[d];
                    }
                    D.state = STOP;
                }
                if (D.state == STOP) {
                    // A start edge before the stop point, or no stop level at
                    // it, is a framing error; a break is none.
                    bool framing;
                    if (pos < D.stopMid)
                        goto idleCheck;
                    if (pos < D.stopPoint && oldLevel == idle) {
                        if (!earlyStart(oldLevel, newLevel))
                            goto idleCheck;
                        framing = true;
                    } else if (oldLevel != idle && D.value == 0 && longGap) {
                        D.state = IDLE;
                        goto idleCheck;
                    } else {
                        framing = oldLevel != idle;
                    }
                    D.state = IDLE;
                    if (framing) {
                        ++framingErrors[d];
                        if (!framingErrorItems)
                            goto idleCheck;
                    }
                    const uint32_t data =
                        dataCode(dataBits, D.value, D.parityError) | (framing ? kFramingError : 0u);
                    codes[d].append(data);
                    positions[d].append(D.pending);
                    if (!showSP) {
                        D.pending = pos > D.stopPoint ? D.stopPoint : pos - 1;
                    } else {
                        D.pending = int64_t(double(D.s) + (dataBits + 1) * bitTime);
                        if (parity != 0) {
                            codes[d].append(parityCode(D.parityBit, D.parityError));
                            positions[d].append(D.pending);
                            D.pending = int64_t(double(D.s) + bitsBeforeStop * bitTime);
                        }
                        codes[d].append(kStop);
                        positions[d].append(D.pending);
                        D.frameDone = true;
                        D.pending = endReached ? int64_t(double(D.s) + frameLen * bitTime) : pos - 1;
                    }
                }
            idleCheck:
                if (longGap)
                    D.state = IDLE;
                if (D.state == IDLE) {
                    D.frameDone = false;
                    if (newLevel != idle) {
                        codes[d].append(double(pos - D.stopPoint) < shortIdleSamples ? kShortIdle : kIdle);
                        positions[d].append(D.pending);
                        D.idlePending = D.pending;
                        D.idleStop = D.stopPoint;
                        D.startOpen = true;
                        D.state = START;
                        if constexpr (lean) {
                            D.state = DATA;
                            D.ones = 0;
                            D.value = 0;
                            D.bitIndex = 0;
                        }
                        D.s = pos;
                        D.pending = pos;
                        D.midStart = int64_t(double(pos) + halfBit);
                        D.stopPoint = int64_t(double(pos) + (frameLen - 0.5) * bitTime);
                        D.stopMid = std::min(int64_t(double(pos) + stopMidBits * bitTime), D.stopPoint);
                        // The points are not negative: truncation is the floor,
                        // without a library call per bit.
                        for (int i = 0; i < dataBits; ++i)
                            D.after[i] = int64_t(double(D.midStart) + (i + 1) * bitTime) + 1;
                        for (int i = dataBits; i < 16; ++i)
                            D.after[i] = INT64_MAX;
                        const double parityAt = double(D.midStart) + (dataBits + 1) * bitTime;
                        D.parityPoint = int64_t(parityAt);
                        if (double(D.parityPoint) < parityAt)
                            ++D.parityPoint;
                    }
                }
                if (D.lastEdge - D.prevEdge >= lineIdleFrom)
                    onLineIdle(c, &D, d, 0);
                D.prevEdge = D.lastEdge;
                D.lastEdge = pos;
                D.level = newLevel;
            }
        }
        return 1;
    };
    LeanFrame lean;
    lean.start = start;
    lean.end = end;
    lean.channel = channel[0];
    lean.idle = idle;
    lean.dataBits = dataBits;
    lean.msbFirst = msbFirst;
    lean.invert = invert;
    lean.bitTime = bitTime;
    lean.halfBit = halfBit;
    lean.frameLen = frameLen;
    lean.stopMidBits = stopMidBits;
    lean.shortIdleFrom = firstHolding([&](int64_t n) { return !(double(n) < shortIdleSamples); });
    lean.gapFrom = gapFrom;
    lean.gapUntil = gapUntil;
    lean.lineIdleFrom = lineIdleFrom;
    using Yes = std::true_type;
    using No = std::false_type;
    const int walked = directions == 2 ? (leanFrame ? walk(Yes(), Yes()) : walk(Yes(), No()))
                       : leanFrame
                           ? (lean.fits() ? walkLean(*this, c, cursor, dir[0], lean) : walk(No(), Yes()))
                           : walk(No(), No());
    if (!walked)
        return 0;
    for (int d = 0; d < directions; ++d) {
        Direction& D = dir[d];
        codes[d].append(kIdle);
        positions[d].append(D.frameDone ? int64_t(double(D.lastEdge) + fp->stopBits * bitTime) : D.pending);
        codes[d].append(kShortIdle);
        positions[d].append(end);
    }
    return 1;
}

void VkUart::trial(DecodeDataSetting* c, int channel, int64_t start, int64_t end, double bitTime,
                   int dataBits, int parity, bool idleHigh, int trialNo, int64_t* framesOut,
                   int64_t* errorsOut, int64_t* parityErrorsOut, int64_t* parityOnesOut) {
    paSampleCursor cur;
    cur.setRange(c, start, end, 0, 0);
    cur.clearChannels();
    cur.addChannel(channel);
    uint8_t state[16] = {};
    cur.seek(start, state);

    const int idle = idleHigh ? 1 : 0;
    const double halfBit = 0.5 * bitTime;
    const double frameLen = dataBits + 1 + (parity ? 1 : 0) + 1.0;
    const double breakBits = 1.5 * frameLen;
    Direction D;
    D.level = levelOf(state, channel);
    D.lastEdge = start;
    int64_t frames = 0, errors = 0, parityErrors = 0, parityOnes = 0;
    for (int edges = 1;; ++edges) {
        int64_t pos;
        if (!cur.nextChange(&pos, state))
            break;
        bool last = false;
        int newLevel = levelOf(state, channel);
        if (pos >= end || edges > 500) {
            last = true;
            newLevel = 1 - D.level;
        }
        if (!reportProgress(c, start, end, pos, 0, trialNo, 30))
            break;
        const int oldLevel = D.level;
        const int bitsSince = int(double(pos - D.lastEdge) / bitTime + 0.5);
        if (oldLevel != newLevel) {
            const int heldBit = idle ? oldLevel : 1 - oldLevel;
            if (D.state == START) {
                if (pos < D.midStart)
                    goto idleCheck;
                if (oldLevel == idle) { // a glitch, as in the decode
                    D.state = IDLE;
                    goto idleCheck;
                }
                D.ones = 0;
                D.value = 0;
                D.bitIndex = 0;
                D.state = DATA;
            }
            if (D.state == DATA) {
                while (D.bitIndex<dataBits&& double(pos)> double(D.midStart) + (D.bitIndex + 1) * bitTime) {
                    D.ones += heldBit;
                    D.value |= uint32_t(heldBit) << D.bitIndex;
                    ++D.bitIndex;
                }
                if (D.bitIndex < dataBits)
                    goto idleCheck;
                ++frames;
                D.state = PARITY;
            }
            if (D.state == PARITY) {
                if (parity != 0) {
                    if (double(pos) < double(D.midStart) + (dataBits + 1) * bitTime)
                        goto idleCheck;
                    D.ones += heldBit;
                    parityOnes += heldBit;
                    if ((parity == 1 && (D.ones & 1) == 0) || (parity == 2 && (D.ones & 1) != 0))
                        ++errors, ++parityErrors;
                }
                D.state = STOP;
            }
            if (D.state == STOP) {
                if (pos < D.stopPoint)
                    goto idleCheck;
                if (oldLevel != idle) {
                    if (D.value != 0) {
                        ++errors;
                        D.state = IDLE;
                    }
                } else {
                    D.state = IDLE;
                }
            }
        idleCheck:
            if (bitsSince >= breakBits)
                D.state = IDLE;
            if (D.state == IDLE && newLevel != idle) {
                D.state = START;
                D.s = pos;
                D.midStart = int64_t(double(pos) + halfBit);
                D.stopPoint = int64_t(double(pos) + (frameLen - 0.2) * bitTime);
            }
            D.lastEdge = pos;
            D.level = newLevel;
        }
        if (last)
            break;
    }
    *framesOut = frames;
    *errorsOut = errors;
    if (parityErrorsOut)
        *parityErrorsOut = parityErrors;
    if (parityOnesOut)
        *parityOnesOut = parityOnes;
}

UartFrameParams* VkUart::detectFrameFormat(UartFrameParams* out, DecodeDataSetting* c, uint8_t role) {
    int64_t start, end;
    rangeBounds(c, &start, &end);
    const int channel = roleChannel(c, role);
    double period;
    int64_t edges = 0;
    {
        paSampleCursor cur;
        cur.setRange(c, start, end, 0, 0);
        cur.clearChannels();
        cur.addChannel(channel);
        period = estimateBitPeriodAtSampleRate(&cur, channel);
        uint8_t state[16];
        int64_t pos;
        cur.seek(start, state);
        // Only whether three edges exist matters: no walk of the whole range.
        while (edges < 3 && cur.nextChange(&pos, state) && pos < end)
            ++edges;
    }
    // A zero period (no estimate) gives no baud rather than an infinite one.
    const double baud = period > 0 ? double(c->sampleRate) / period : 0.0;
    *out = UartFrameParams{baud, 0, 0, 0, 0, kNoScore, 0};
    const double bitTime = bitTimeOf(c->sampleRate, baud);
    if (edges < 3 || !(bitTime > 0))
        return out;

    static const int kDataBits[5] = {8, 9, 7, 10, 6};
    // Every format is tried; the one that explains the line best wins, the
    // first in this order among equals. A parity bit that holds in most
    // frames explains the line better than a data bit more: so the parity
    // errors of such a format are errors of the line, not of the format,
    // and an 8E1 line with a few of them is not taken for 9N1. Among formats
    // that fit alike, a parity that holds while its bit takes both values is
    // no accident of the data: a 7E1 line is not 8N1.
    double best = kNoScore, bestFit = kNoScore;
    bool bestProven = false;
    int trialNo = 0;
    for (int dataBits : kDataBits) {
        for (int parity = 0; parity < 3; ++parity) {
            for (int idleHigh = 1; idleHigh >= 0; --idleHigh) {
                ++trialNo;
                int64_t frames = 0, errors = 0, parityErrors = 0, parityOnes = 0;
                trial(c, channel, start, end, bitTime, dataBits, parity, idleHigh != 0, trialNo, &frames,
                      &errors, &parityErrors, &parityOnes);
                if (frames == 0)
                    continue;
                const double score = double(errors) / double(frames);
                const bool parityHolds = parity != 0 && 4 * parityErrors < frames;
                const double fit = parityHolds ? double(errors - parityErrors) / double(frames) : score;
                const bool proven = parityHolds && parityOnes > 0 && parityOnes < frames;
                if (fit < bestFit || (fit == bestFit && proven && !bestProven)) {
                    bestFit = fit;
                    bestProven = proven;
                    best = score;
                    *out = UartFrameParams{
                        baud, double(idleHigh), double(dataBits), double(parity), 1.0, best, 0};
                }
            }
        }
    }
    return out;
}

void VkUart::autoDetect(DecodeDataSetting* c, UartFrameParams* io, bool enabled) {
    if (!enabled)
        return;
    detectFrameFormat(io, c, 0);
    io->score = io->score > 100 ? 1.0 : 0.0;
    if (io->score == 0.0)
        return;
    detectFrameFormat(io, c, 1);
    io->score = io->score > 100 ? 1.0 : 0.0;
    if (io->score == 0.0)
        return;
    detectFrameFormat(io, c, 0);
}
