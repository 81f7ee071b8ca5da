#include "plugins/iolink/VkIOLink.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace iolink;

namespace iolink {

Mode reportMode(const DecodeDataSetting* c) {
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    for (Mode m : {kOverview, kFrame, kIsdu, kEvent})
        if (w & m)
            return m;
    return kOverview;
}

void rangeBounds(const DecodeDataSetting* c, int64_t* start, int64_t* end) {
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    const unsigned from = (w >> 28) & 15, to = (w >> 24) & 15;
    int64_t s = from && from < VQ_POS_COUNT ? int64_t(c->PositionTable[from]) : 0;
    int64_t e = int64_t(c->PositionTable[to < VQ_POS_COUNT ? to : 0]);
    if (s >= e) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

int transmissionTimeout(const DecodeDataSetting* c) {
    return int(uint32_t(c->settingWords[kTimingWord]) & 0xFF);
}

int responseTime(const DecodeDataSetting* c) {
    return int((uint32_t(c->settingWords[kTimingWord]) >> 16) & 0xFF);
}

uint32_t checksum6(const uint8_t* octets, int count) {
    uint32_t c = 0x52;
    for (int i = 0; i < count; ++i)
        c ^= octets[i];
    auto b = [c](int i) { return (c >> i) & 1u; };
    return (b(7) ^ b(5) ^ b(3) ^ b(1)) << 5 | (b(6) ^ b(4) ^ b(2) ^ b(0)) << 4 | (b(7) ^ b(6)) << 3 |
           (b(5) ^ b(4)) << 2 | (b(3) ^ b(2)) << 1 | (b(1) ^ b(0));
}

const char* comSpeed(double r) {
    const double q = r / 4800;
    if (q > 0.9 && q < 1.1)
        return "COM1";
    if (q > 7.2 && q < 8.8)
        return "COM2";
    if (q > 43.2 && q < 52.8)
        return "COM3";
    return "COMx";
}

} // namespace iolink

VkIOLink::VkIOLink() = default;

VkIOLink::~VkIOLink() {
    ownReport.close();
    for (auto& a : extraCodes)
        a.release();
    for (auto& a : extraPositions)
        a.release();
}

void VkIOLink::detect(DecodeDataSetting* c, UartFrameParams* format) {
    // The UART detection reads its range from its own range word: lend it
    // this decoder's selectors for the time of the search.
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    const int32_t kept = c->settingWords[uart::kRangeWord];
    c->settingWords[uart::kRangeWord] = int32_t(((w >> 28) & 15) << 8 | ((w >> 24) & 15) << 12);
    *format = UartFrameParams{0, 1, 8, 2, 1, uart::kNoScore, 0};
    autoDetect(c, format, true);
    c->settingWords[uart::kRangeWord] = kept;
}

namespace {

enum State { kIdleState, kStartState, kDataState, kParityState, kStopState };

// Rounded half up; a truncation where that is the floor, not a library call.
inline int64_t at(double x) {
    const double y = x + 0.5;
    return y >= 0 ? int64_t(y) : int64_t(std::floor(y));
}

// The least whole sample at or past x (x >= 0).
inline int64_t ceilSample(double x) {
    const int64_t t = int64_t(x);
    return t + (double(t) < x);
}

} // namespace

namespace {

// The character pass's state between transitions, one object so that the
// step reaches every field through one pointer.
struct CharacterWalk {
    paResultArray<uint32_t>* C;
    paResultArray<int64_t>* P;
    // the format
    double T, perBit, half, u, H, tt, rt;
    int64_t steadySamples;
    int dataBits, parity, idle;
    // The data bits a distance from the start edge has passed, for the
    // distances before the last data bit's sample point (then all of them).
    std::vector<uint8_t> passedAt;
    // the state
    State state = kIdleState;
    int level = 1;
    double startEdge = 0, startSample = 0, stopSample = 0, paritySample = 0, prevStop = 0;
    int64_t lastEnd = 0, prevTransition = 0;
    uint32_t data = 0, marks = 0;
    int nbits = 0, ones = 0;
    bool parityError = false, completed = false;

    // Items gather here and go to the arrays a batch at a time, streamed:
    // stored one by one among the walk's reads, they cost the pass most.
    static constexpr int kStage = 8 * 256 + 64;
    int64_t* sp = nullptr;
    uint32_t* sc = nullptr;
    int staged = 0;

    void add(int64_t position, uint32_t code) {
        sp[staged] = position;
        sc[staged] = code;
        ++staged;
    }
    // Hands the staged items to the arrays; `all`: none left in the stage.
    void flush(bool all = false) __attribute__((noinline));
    uint32_t bitOf(int lv) const { return uint32_t(idle ? lv : 1 - lv); }

    void transition(int64_t pos, int nl, bool atEnd) {
        const int old = level;
        const double x = double(pos);
        if (state == kStartState && x >= startSample) {
            const bool brk = x - startEdge > H * T;
            const double gap = startEdge - double(lastEnd);
            if (gap > tt)
                marks = kMessageStart;
            else if (gap > rt)
                marks = kResponse;
            else
                marks &= kResponse;
            add(at(startEdge), (brk ? kBreakStart : kStart) | marks);
            state = kDataState;
        }
        if (state == kDataState) {
            // Bit k (1 ..) is sampled at start + half + k T: those before pos
            // hold the level before this transition.
            const int64_t d = pos - int64_t(startEdge);
            int passed;
            if (d >= 0 && d < int64_t(passedAt.size())) {
                passed = passedAt[size_t(d)];
            } else {
                passed = int(std::ceil((x - startEdge - half) * perBit)) - 1;
                passed = passed < 0 ? 0 : passed > dataBits ? dataBits : passed;
            }
            if (passed > nbits) {
                const uint32_t v = bitOf(old);
                const int count = passed - nbits;
                data |= (v ? ((1u << count) - 1) : 0u) << nbits;
                ones += int(v) * count;
                nbits = passed;
            }
            if (nbits == dataBits) {
                state = parity ? kParityState : kStopState;
                paritySample = startEdge + half + (dataBits + 1) * T;
            }
        }
        if (state == kParityState && paritySample < x) {
            const uint32_t v = bitOf(old);
            ones += int(v);
            parityError = (parity == 1 && ones % 2 == 0) || (parity == 2 && ones % 2 == 1) ||
                          (parity == 3 && v == 0) || (parity == 4 && v == 1);
            state = kStopState;
        }
        if (state == kStopState && x >= stopSample) {
            const int there = stopSample < x ? old : nl;
            // A stop bit cut by the range end counts as good.
            const uint32_t stopError = !atEnd && there != idle ? uint32_t(kStopError) : 0u;
            if (!(stopError && data == 0)) {
                add(at(startEdge + T), kData | (data & 0xFFFFu) << 4 | uint32_t(dataBits - 4) << 20 |
                                           uint32_t(parityError) << 1 | stopError | marks);
                if (parity)
                    add(at(startEdge + (dataBits + 1) * T), kParity | uint32_t(parityError) << 1 | marks);
                add(at(startEdge + u * T), kStop | stopError | marks);
            }
            lastEnd = at(stopSample) >= pos ? pos - 1 : at(stopSample);
            prevStop = stopSample;
            completed = true;
            state = kIdleState;
        }
        if (!atEnd && (pos - prevTransition >= steadySamples || state == kIdleState)) {
            state = kIdleState;
            if (nl != idle) {
                add(lastEnd, (x - prevStop < 30 * T ? uint32_t(kIdleShort) : uint32_t(kIdleLong)) | marks);
                startEdge = x;
                startSample = x + half;
                stopSample = x + H * T;
                data = 0;
                nbits = ones = 0;
                parityError = false;
                state = kStartState;
            }
        }
        level = nl;
        prevTransition = pos;
    }
};

// Copies n elements without reading the destination's lines in first.
template <typename T> void streamOut(T* dst, const T* src, int n) {
    int i = 0;
#ifdef __SSE2__
    constexpr int kPer = int(16 / sizeof(T));
    while (i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0) {
        dst[i] = src[i];
        ++i;
    }
    for (; i + kPer <= n; i += kPer)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
    for (; i < n; ++i)
        dst[i] = src[i];
}

void CharacterWalk::flush(bool all) {
    const int n = staged;
    if (n == 0) {
#ifdef __SSE2__
        if (all)
            _mm_sfence(); // what earlier batches streamed is ordered before the host reads it
#endif
        return;
    }
    staged = 0;
    if (!P->isStream() && !C->isStream()) {
        int64_t* p = P->room(n);
        uint32_t* q = p ? C->room(n) : nullptr;
        if (q) {
            // Whole lines only: the next batch would read back a line left
            // half written, so the rest waits in the stage for it.
            int out = n;
            if (!all) {
                out = n - int((reinterpret_cast<uintptr_t>(q + n) & 63) / sizeof *q);
                if (out <= 0 || (reinterpret_cast<uintptr_t>(p + out) & 63) != 0)
                    out = n;
            }
            streamOut(p, sp, out);
            streamOut(q, sc, out);
            P->commitTo(p + out);
            C->commitTo(q + out);
#ifdef __SSE2__
            if (all)
                _mm_sfence(); // streamed stores are ordered by no lock
#endif
            if (out < n) {
                memmove(sp, sp + out, size_t(n - out) * sizeof *sp);
                memmove(sc, sc + out, size_t(n - out) * sizeof *sc);
                staged = n - out;
            }
            return;
        }
    }
    const int64_t* ps = sp;
    const uint32_t* cs = sc;
    appendItems(
        *P, *C, n, [ps](int64_t i) { return ps[i]; }, [cs](int64_t i) { return cs[i]; });
}

} // namespace

namespace {

// What the common change needs from a start edge on, by distance: the
// sampling points passed (the data bits low, the parity bit at bit 31),
// read straight from the distance where the frame's points fall as the walk's
// own sums put them.
struct FastGrid {
    std::vector<uint32_t> mask;
    int64_t length = 0;     // distances tabled
    int64_t breakFrom = 0;  // a first change this far out: a break
    int64_t parityFrom = 0; // parity passed from here, for an edge at 0
    uint32_t dataMask = 0, full = 0;
    bool usable = false;
    // Below this start edge the walk's sums of the edge and an offset are
    // exact, so that its points lie at fixed distances, given here.
    int64_t exactBelow = 0;
    int64_t startAt = 0, until = 0, dataAt = 0, parityAt = 0, stopAt = 0, stopEnd = 0;
    double HT = 0;

    explicit FastGrid(const CharacterWalk& w) {
        HT = w.H * w.T;
        if (!(HT < double(1 << 22)))
            return;
        length = int64_t(HT) + 3;
        breakFrom = int64_t(HT) + 1;
        parityFrom = w.parity ? int64_t(w.half + (w.dataBits + 1) * w.T) + 1 : length;
        dataMask = (1u << w.dataBits) - 1;
        full = dataMask | (w.parity ? 1u << 31 : 0u);
        // A frame whose last change lies a steady time from the one before
        // takes the whole step.
        if (length > w.steadySamples)
            return;
        mask.resize(size_t(length));
        for (int64_t d = 0; d < length; ++d) {
            int passed = int(std::ceil((double(d) - w.half) * w.perBit)) - 1;
            passed = passed < 0 ? 0 : passed > w.dataBits ? w.dataBits : passed;
            uint32_t m = (1u << passed) - 1;
            if (d >= parityFrom) {
                if (passed != w.dataBits)
                    return;
                m |= 1u << 31;
            }
            mask[size_t(d)] = m;
        }
        usable = true;
        const double PT = (w.dataBits + 1) * w.T, UT = w.u * w.T;
        startAt = ceilSample(w.half);
        until = ceilSample(HT);
        dataAt = at(w.T);
        parityAt = at(PT);
        stopAt = at(UT);
        stopEnd = at(HT);
        // A sum is exact while it stays below 2^53 in units of its finest
        // fractional bit (a half at least, for the rounding's 0.5).
        exactBelow = int64_t(1) << 52;
        auto exactWith = [this](double offset, double fine) {
            int q = 1;
            for (double a = offset, b = fine; q < 53 && (a != std::floor(a) || b != std::floor(b)); ++q)
                a *= 2, b *= 2;
            const double limit = std::ldexp(1.0, 52 - q) - offset - 2;
            exactBelow = std::min(exactBelow, limit > 0 ? int64_t(limit) : int64_t(0));
        };
        exactWith(w.half, w.half);
        exactWith(HT, HT);
        exactWith(w.T, w.T);
        exactWith(PT, PT);
        exactWith(UT, UT);
        exactWith(w.half + PT, PT);
        exactWith(w.half + PT, w.half);
        if (until >= length || until > breakFrom || (w.parity && int64_t(w.half + PT) + 1 != parityFrom))
            exactBelow = 0;
    }
};

// A frame's changes between its start sample and its stop sample: the bits
// each passes take the level before it, gathered as masks (every change
// flips the line), the state copied into locals for the loop. Returns
// where it stopped: the end of the batch, or a change outside the window
// (before the start sample or from the stop sample on).
struct FrameBits {
    int level;
    int64_t last;
    uint32_t data, passed;
};

inline __attribute__((always_inline)) int gatherBits(const int64_t* batch, const uint8_t (*states)[16],
                                                     int byte, int bit, int k, int cut, int64_t from,
                                                     int64_t first, uint64_t window, const uint32_t* mask,
                                                     int active, FrameBits& f) {
    int lv = f.level;
    int64_t lp = f.last;
    uint32_t dt = f.data, ps = f.passed;
    uint32_t vm = (lv ^ active) ? ~0u : 0u;
    for (; k < cut; ++k) {
        const int nl = (states[k][byte] >> bit) & 1;
        if (nl == lv)
            continue;
        const int64_t pos = batch[k];
        if (uint64_t(pos - first) >= window)
            break;
        const uint32_t m = mask[pos - from];
        dt |= m & ~ps & vm;
        ps = m;
        vm = ~vm;
        lv = nl;
        lp = pos;
    }
    f.level = lv;
    f.last = lp;
    f.data = dt;
    f.passed = ps;
    return k;
}

// The character pass over a batch: a frame whose sampling points fall as the
// grid has them runs on locals, its bits gathered by gatherBits, its items
// written together at its end; a frame with a change inside the first half
// of its start bit, or one the grid does not fit, takes CharacterWalk's step
// until the line is idle or the next frame begins.
struct FastWalk {
    enum Mode { kLineIdle, kInFrame, kByStep };
    CharacterWalk& w;
    const FastGrid& g;
    Mode mode;
    FrameBits f;
    // The running frame: its start edge, its first change from the start
    // sample on, its stop sample as a whole sample and as the walk's sum.
    int64_t s = 0, startAt = 0, until = 0;
    double stopSample = 0;
    bool onGrid = false; // its points at the grid's distances
    // Its idle item (not yet written) and the marks its start item sets.
    bool idlePending = false;
    int64_t idleAt = 0;
    uint32_t idleCode = 0, frameMarks = 0;
    const int idle, active;
    const int64_t messageGap, responseGap; // a gap longer than these, in samples

    FastWalk(CharacterWalk& walk, const FastGrid& grid)
        : w(walk), g(grid), mode(grid.usable ? kLineIdle : kByStep), f{walk.level, walk.prevTransition, 0, 0},
          idle(walk.idle), active(1 - walk.idle), messageGap(int64_t(std::floor(walk.tt))),
          responseGap(int64_t(std::floor(walk.rt))) {}

    // A start edge at pos, the line now at its active level; `withIdle`: the
    // idle item before it is this walk's to write.
    void begin(int64_t pos, bool withIdle) {
        const double x = double(pos);
        idlePending = withIdle;
        if (withIdle) {
            const bool shortIdle = x - w.prevStop < 30 * w.T;
            idleAt = w.lastEnd;
            idleCode = (shortIdle ? uint32_t(kIdleShort) : uint32_t(kIdleLong)) | w.marks;
        }
        s = pos;
        stopSample = x + g.HT;
        f.data = f.passed = 0;
        onGrid = pos < g.exactBelow;
        // Whole samples apart, so the difference is exact.
        const int64_t gap = pos - w.lastEnd;
        frameMarks = gap > messageGap    ? uint32_t(kMessageStart)
                     : gap > responseGap ? uint32_t(kResponse)
                                         : w.marks & kResponse;
        mode = kInFrame;
        if (onGrid) {
            startAt = pos + g.startAt;
            until = pos + g.until;
            return;
        }
        startAt = ceilSample(x + w.half);
        until = ceilSample(stopSample);
        const double paritySample = x + w.half + (w.dataBits + 1) * w.T;
        const bool fits = until - pos < g.length && until - pos <= g.breakFrom &&
                          (!w.parity || int64_t(paritySample) + 1 - pos == g.parityFrom);
        if (!fits)
            toWalk();
    }

    // The frame's end at a change from the stop sample on.
    void end(int64_t pos, int nl) {
        const double x = double(pos), edge = double(s);
        const uint32_t data = f.data | (g.full & ~f.passed & ((f.level ^ active) ? ~0u : 0u));
        const uint32_t bits = data & g.dataMask;
        uint32_t parityError = 0;
        if (w.parity) {
            const uint32_t v = data >> 31;
            const uint32_t ones = uint32_t(__builtin_parity(bits)) ^ v;
            parityError = ((w.parity <= 2 ? ones : v) ^ uint32_t(w.parity & 1)) & 1u;
        }
        const int there = (onGrid ? pos - s >= g.breakFrom : stopSample < x) ? f.level : nl;
        const uint32_t stopError = there != idle ? uint32_t(kStopError) : 0u;
        const uint32_t marks = frameMarks;
        // No change since the start edge: the frame's first change decides a break.
        const uint32_t startCode = (f.last == s && pos - s >= g.breakFrom ? kBreakStart : kStart) | marks;
        int64_t* at_ = w.sp + w.staged;
        uint32_t* code = w.sc + w.staged;
        at_[0] = idleAt;
        code[0] = idleCode;
        int n = idlePending ? 1 : 0;
        at_[n] = s;
        code[n++] = startCode;
        if (!(stopError && bits == 0)) {
            at_[n] = onGrid ? s + g.dataAt : at(edge + w.T);
            code[n++] =
                kData | bits << 4 | uint32_t(w.dataBits - 4) << 20 | parityError << 1 | stopError | marks;
            if (w.parity) {
                at_[n] = onGrid ? s + g.parityAt : at(edge + (w.dataBits + 1) * w.T);
                code[n++] = kParity | parityError << 1 | marks;
            }
            at_[n] = onGrid ? s + g.stopAt : at(edge + w.u * w.T);
            code[n++] = kStop | stopError | marks;
        }
        w.staged += n;
        idlePending = false;
        w.marks = marks;
        const int64_t stopAt = onGrid ? s + g.stopEnd : at(stopSample);
        w.lastEnd = stopAt >= pos ? pos - 1 : stopAt;
        w.prevStop = stopSample;
        w.completed = true;
        f.level = nl;
        f.last = pos;
        if (nl != idle)
            begin(pos, true);
        else
            mode = kLineIdle;
    }

    // The walk's state as CharacterWalk keeps it, the rest of the frame (or
    // of a line the grid does not fit) by whole steps.
    void toWalk() {
        if (idlePending)
            w.add(idleAt, idleCode);
        idlePending = false;
        if (mode == kInFrame) {
            const double x = double(s);
            w.startEdge = x;
            w.startSample = x + w.half;
            w.stopSample = x + w.H * w.T;
            w.data = 0;
            w.nbits = w.ones = 0;
            w.parityError = false;
            w.state = kStartState;
        } else if (mode == kLineIdle) {
            w.state = kIdleState;
        }
        mode = kByStep;
        w.level = f.level;
        w.prevTransition = f.last;
    }

    // A whole step; back on locals once the line is idle or a frame begins.
    __attribute__((noinline)) void step(int64_t pos, int nl) {
        w.transition(pos, nl, false);
        if (!g.usable)
            return;
        if (w.state == kIdleState) {
            mode = kLineIdle;
            f.level = w.level;
            f.last = w.prevTransition;
        } else if (w.state == kStartState && w.startEdge == double(pos)) {
            f.level = w.level;
            f.last = w.prevTransition;
            begin(pos, false);
        }
    }

    void run(const int64_t* batch, const uint8_t (*states)[16], int byte, int bit, int cut) {
        int k = 0;
        while (k < cut) {
            if (mode == kInFrame) {
                k = gatherBits(batch, states, byte, bit, k, cut, s, startAt, uint64_t(until - startAt),
                               g.mask.data(), active, f);
                if (k == cut)
                    break;
                const int64_t pos = batch[k];
                const int nl = 1 - f.level;
                ++k;
                if (pos >= until) {
                    end(pos, nl);
                } else {
                    toWalk();
                    step(pos, nl);
                }
                continue;
            }
            const int nl = (states[k][byte] >> bit) & 1;
            const int64_t pos = batch[k];
            ++k;
            if (mode == kByStep) {
                if (nl != w.level)
                    step(pos, nl);
                continue;
            }
            if (nl == f.level)
                continue;
            f.level = nl;
            f.last = pos;
            if (nl != idle)
                begin(pos, true);
        }
    }

    // The walk's state as CharacterWalk keeps it, for the range end.
    void settle() {
        if (mode == kByStep)
            return;
        if (mode == kInFrame && f.last != s) {
            // The start item is out once a change came past the start sample.
            const uint32_t data = f.data, passed = f.passed;
            toWalk();
            w.add(s, kStart | frameMarks);
            w.marks = frameMarks;
            const uint32_t bits = data & g.dataMask;
            w.data = bits;
            w.nbits = __builtin_ctz(~(passed & g.dataMask));
            w.ones = __builtin_popcount(bits);
            w.state = kDataState;
            if (w.nbits == w.dataBits) {
                w.paritySample = w.startEdge + w.half + (w.dataBits + 1) * w.T;
                w.state = kStopState;
                if (w.parity && !(passed >> 31)) {
                    w.state = kParityState;
                } else if (w.parity) {
                    const int v = int(data >> 31);
                    w.ones += v;
                    const int p = w.parity, ones = w.ones;
                    w.parityError = (p == 1 && ones % 2 == 0) || (p == 2 && ones % 2 == 1) ||
                                    (p == 3 && v == 0) || (p == 4 && v == 1);
                }
            }
            return;
        }
        toWalk();
    }
};

} // namespace

int VkIOLink::characterPass(DecodeDataSetting* c, const UartFrameParams* f) {
    int64_t start, end;
    iolink::rangeBounds(c, &start, &end);
    if (end <= start || abortRequested(c))
        return 0;
    CharacterWalk w;
    w.C = &codes[0];
    w.P = &positions[0];
    std::vector<int64_t> stagedAt(CharacterWalk::kStage);
    std::vector<uint32_t> stagedCode(CharacterWalk::kStage);
    w.sp = stagedAt.data();
    w.sc = stagedCode.data();
    const double T = uart::bitTimeOf(c->sampleRate, f->baud);
    w.dataBits = int(f->dataBits);
    w.parity = int(f->parity);
    w.idle = f->idleHigh != 0 ? 1 : 0;
    // No rate found (or none that a sample can hold): a quiet line.
    if (!(T >= 1.0) || w.dataBits < 4 || w.dataBits > 16 || w.parity < 0 || w.parity > 4) {
        w.add(start, kIdleLong);
        w.add(end, kIdleLong);
        w.flush(true);
        return 1;
    }
    w.T = T;
    w.perBit = 1 / T;
    w.tt = (transmissionTimeout(c) + 1) * T;
    w.rt = (responseTime(c) + 1) * T;
    w.half = T / 2;
    w.u = 1 + w.dataBits + (w.parity ? 1 : 0);
    w.H = w.u + 0.5;
    // A level steady for n >= 1.5 H bit times, n the distance in bits rounded
    // half up: as a distance in samples.
    w.steadySamples = int64_t(std::ceil((std::ceil(1.5 * w.H) - 0.5) * T));
    // Start edges fall on whole samples: the bits passed by distance, tabled.
    const double lastSample = w.half + w.dataBits * T;
    if (lastSample < double(1 << 22)) {
        w.passedAt.resize(size_t(lastSample) + 1);
        for (size_t d = 0; d < w.passedAt.size(); ++d) {
            const int passed = int(std::ceil((double(d) - w.half) * w.perBit)) - 1;
            w.passedAt[d] = uint8_t(passed < 0 ? 0 : passed > w.dataBits ? w.dataBits : passed);
        }
    }
    const FastGrid grid(w);
    int ch = c->roleChannels[0];
    if (ch < 0 || ch > 127)
        ch = 0;

    paSampleCursor cur;
    cur.setRange(c, start, end, 0, 0);
    cur.clearChannels();
    cur.addChannel(ch);
    uint8_t st[16] = {};
    cur.seek(start, st);
    w.level = (st[ch >> 3] >> (ch & 7)) & 1;
    w.startEdge = double(start);
    w.prevTransition = start;

    const double span = double(end - start);
    int64_t batch[256];
    uint8_t states[256][16];
    const int byte = ch >> 3, bit = ch & 7;
    FastWalk fw(w, grid);
    for (;;) {
        const int got = cur.nextChanges(batch, states, 256);
        if (got > 0) {
            const int32_t p = int32_t(333 + 500.0 * double(batch[got - 1] - start) / span);
            if (p > progressWord(c) && p <= VQ_PROGRESS_MAX)
                setProgressWord(c, p);
        }
        if (abortRequested(c)) {
            w.flush(true);
            return 0;
        }
        int cut = got;
        while (cut > 0 && batch[cut - 1] >= end)
            --cut;
        fw.run(batch, states, byte, bit, cut);
        w.flush();
        if (got <= 0 || cut < got)
            break;
    }
    fw.settle();
    w.transition(end, 1 - w.level, true);
    w.add(w.state != kIdleState || !w.completed ? at(w.startEdge) : w.lastEnd, kIdleLong | w.marks);
    w.add(end, kIdleLong | w.marks);
    w.flush(true);
    return 1;
}
