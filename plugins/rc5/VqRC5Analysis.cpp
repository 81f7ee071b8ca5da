// The RC-5 decode: the edges of the one channel in batches, into the
// envelope machine (bit starts tracked from a reference, a bit's value
// flipping where no edge stands between two bits) or the carrier machine
// (pulses counted into half-bit marks, the gaps between them cut into
// half-bit spaces, halves paired into bits).
#include "plugins/rc5/VqRC5Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/plugins/paSelect.h"

#include <cstdint>

namespace rc5 {

int methodOf(uint16_t flags, uint32_t methodWord) {
    const uint32_t value = methodWord & 0xF;
    if (flags & kFlagNewNumbering)
        return value == 0 ? 1 : value == 1 ? 2 : 0;
    return value <= 1 ? 1 : value == 2 ? 2 : 0;
}

Rc5Timing::Rc5Timing(int64_t sampleRate) {
    t = int32_t(sampleRate * 899 / 1000000);
    lo = int32_t(double(t) * 8.5 / 10);
    hi = int32_t(double(t) * 11.5 / 10);
    carrierLo = t * 9 / 10;
    carrierHi = t * 11 / 10;
}

} // namespace rc5

using namespace rc5;

namespace {

// The field a frame's bit count (1..14) closes, 0 for none.
uint32_t rc5FieldOf(int bit) {
    switch (bit) {
    case 1:
        return kS1;
    case 2:
        return kS2;
    case 3:
        return kToggle;
    case 8:
        return kAddress;
    case 14:
        return kCommand;
    default:
        return 0;
    }
}

} // namespace

void VqRC5Analysis::decode(DecodeDataSetting* context) {
    channel = context->roleChannels[0];
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, &rangeStart,
                              &rangeEnd);
    const uint32_t methodWord = uint32_t(context->settingWords[kWordMethod]);
    const int method = methodOf(context->settingsFlags, methodWord);
    if (channel < 0 || channel >= 128 || method == 0 || context->sampleRate <= 0)
        return;
    vqplugin::runInfraredPasses(
        *this, context, channel, rangeStart, rangeEnd, method, kError,
        [&](paSampleCursor& c) { return runEnvelope(c, int(methodWord & 0xF)); },
        [&](paSampleCursor& c, bool invert, int pass) { return runCarrier(c, invert, pass); },
        [&] { return codes.count() > 0; });
}

namespace {

using vqplugin::selectBelow;

// The envelope machine's state and its rare steps (idle, a frame's first
// edge, its end, a gap), out of line; the common step of a frame runs in
// runEnvelope's loop on copies of the fields it touches.
class Rc5EnvelopeWalk {
    VqRC5Analysis& m_out;

public:
    enum State { WaitIdle, FirstEdge, InFrame };

    Rc5EnvelopeWalk(VqRC5Analysis& out, const Rc5Timing& tm, int64_t start)
        : m_out(out), t(tm.t), lo(tm.lo), lo2(2 * lo), lo3(3 * lo), hi2(2 * int64_t(tm.hi)),
          hi3(3 * int64_t(tm.hi)), ref(start), lastSeen(start), prev(start) {}

    const int64_t t, lo, lo2, lo3, hi2, hi3;
    State state = WaitIdle;
    int64_t ref, lastSeen, prev;
    bool noise = false;
    // The frame's bits so far, first bit highest, the current bit's value
    // and where each bit starts (starts[14]: where the frame ends). Items
    // are written when the frame is done or broken, so that the hot path
    // has no branch on the bit that ended.
    int bits = 0;
    uint32_t word = 0, value = 1;
    // The edges the frame's common step took. A spike or any edge off the
    // half-bit grid adds edges that the step passes over; a count that is
    // not the one the frame's bits make breaks the frame (an error item, no
    // fields), at no cost per edge: runEnvelope counts them by the walk's index.
    int edges = 0;
    int64_t starts[16];

    bool whole() const {
        // A mid-bit edge in each bit, one between two equal bits, one after
        // a last 1; the first two edges come before the common step.
        // Counted by hand: without the popcnt instruction the builtin is a call.
        uint32_t x = (word ^ (word >> 1)) & 0x1FFFu;
        x -= (x >> 1) & 0x5555u;
        x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
        x = (x + (x >> 4)) & 0x0F0Fu;
        const int unequal = int((x + (x >> 8)) & 0x1Fu);
        return edges == 25 - unequal + int(word & 1);
    }
    void put(int64_t at, uint32_t code) {
        m_out.positions.append(at);
        m_out.codes.append(code);
    }
    // The items of the first `n` bits, each closed at the start of the next.
    void fields(int n) {
        const uint32_t w = word << (14 - n); // as if all 14 bits were in
        if (n == 14) {
            // A whole frame's five straight into the arrays' room.
            int64_t* const at = m_out.positions.room(5);
            uint32_t* const code = at ? m_out.codes.room(5) : nullptr;
            if (code) {
                at[0] = starts[1];
                at[1] = starts[2];
                at[2] = starts[3];
                at[3] = starts[8];
                at[4] = starts[14];
                code[0] = kS1 | 1;
                code[1] = kS2 | ((w >> 12) & 1);
                code[2] = kToggle | ((w >> 11) & 1);
                code[3] = kAddress | ((w >> 6) & 0x1F);
                code[4] = kCommand | (w & 0x3F);
                m_out.positions.commitTo(at + 5);
                m_out.codes.commitTo(code + 5);
                return;
            }
        }
        if (n >= 1)
            put(starts[1], kS1 | 1);
        if (n >= 2)
            put(starts[2], kS2 | ((w >> 12) & 1));
        if (n >= 3)
            put(starts[3], kToggle | ((w >> 11) & 1));
        if (n >= 8)
            put(starts[8], kAddress | ((w >> 6) & 0x1F));
        if (n >= 14)
            put(starts[14], kCommand | (w & 0x3F));
    }
    void waitIdle(int64_t e) {
        if (e - lastSeen <= hi2) {
            lastSeen = e;
            ref = e;
            noise = true;
            return;
        }
        if (noise) {
            put(lastSeen, kError);
            noise = false;
        }
        starts[0] = e - t;
        state = FirstEdge;
    }
    void frameDone() {
        if (whole())
            fields(14);
        else
            put(starts[14], kError);
        lastSeen = starts[14];
        state = WaitIdle;
    }
    // Past three half-bits from the bit's start: a last bit of 0 ends where
    // its half-bits do (no edge marks it); anything else breaks the frame.
    void longGap(int64_t e) {
        if (bits == 13) {
            starts[14] = ref + 2 * t;
            word = word << 1 | value;
            bits = 14;
            frameDone();
            waitIdle(e);
            return;
        }
        // The edge after the gap may begin the next frame: it is looked at
        // as after idle, or that frame would be lost as noise.
        fields(bits);
        put(e - t, kError);
        lastSeen = prev;
        state = WaitIdle;
        waitIdle(e);
    }
    // An edge the common step does not take; `prev` is the edge before it.
    // A frame whose last bit the step took ends first (the step leaves that
    // to the next edge, so that it has no branch on the bit count).
    __attribute__((noinline)) void step(int64_t e) {
        if (bits == 14 && state == InFrame)
            frameDone();
        if (state == InFrame) {
            longGap(e);
        } else if (state == WaitIdle) {
            waitIdle(e);
        } else {
            const int64_t raw = e - prev;
            if (lo < raw && raw < hi2) {
                if (m_out.positions.last() != starts[0]) // not right after an error item
                    put(starts[0], kIdle);
                bits = 0;
                word = 0;
                value = 1;
                edges = 0;
                ref = starts[0];
                state = InFrame;
                const int64_t d0 = e - ref;
                const uint32_t in3 = lo3 < d0 && d0 < hi3, in2 = lo2 < d0 && d0 < hi2;
                if (in2 | in3) {
                    starts[1] = in3 ? e - t : e;
                    word = 1;
                    value ^= in3;
                    bits = 1;
                    ref = starts[1];
                }
            } else {
                lastSeen = e;
                noise = true;
                state = WaitIdle;
            }
        }
    }
};

} // namespace

bool VqRC5Analysis::runEnvelope(paSampleCursor& cursor, int methodValue) {
    resetArrays();
    positions.append(rangeStart);
    const Rc5Timing tm(cursor.context()->sampleRate);
    const int64_t t = tm.t, lo = tm.lo, hi = tm.hi;
    const int64_t lo2 = 2 * lo, hi2 = 2 * hi, lo3 = 3 * lo, hi3 = 3 * hi;
    const uint64_t span2 = uint64_t(hi2 - lo2 - 1), span3 = uint64_t(hi3 - lo3 - 1);
    Rc5EnvelopeWalk w(*this, tm, rangeStart);
    // The fields of the common step in locals; `limit` lets it take an edge
    // within three half-bits of the reference while in a frame, else none.
    int64_t ref = w.ref, limit = INT64_MIN;
    // The slot of the next bit's start: it moves on where a bit ends, and
    // the frame's last bit ends where it reaches `past`.
    int64_t* slot = &w.starts[1];
    int64_t* const past = &w.starts[15];
    // Every edge of a frame after its first is the common step's until the
    // frame ends, so that its count is the edges walked since: the index of
    // an edge less `base`, where the frame's count would have been 0.
    int64_t base = 0;
    // Of each bit the step ends, whether the next one has the other value
    // (newest lowest): the bits' values come from these flips and the value
    // at the last rare step, once the walk needs them.
    uint32_t flips = 0;
    int loaded = 0;
    // The windows' lower ends, negated: an edge's distance from the
    // reference is one addition and a compare from each.
    const int64_t below2 = -(lo2 + 1), below3 = -(lo3 + 1);
    const auto store = [&](int64_t seen) {
        const int bits = int(slot - w.starts) - 1, ended = bits - loaded;
        // Each bit ended since the load has the value then, flipped by the
        // older bits' flips (those above it).
        uint32_t x = flips >> 1;
        x ^= x >> 1;
        x ^= x >> 2;
        x ^= x >> 4;
        x ^= x >> 8;
        const uint32_t mask = (1u << ended) - 1;
        w.word = w.word << ended | ((x ^ (w.value ? mask : 0)) & mask);
        w.value ^= (x ^ flips) & 1;
        w.ref = ref;
        w.bits = bits;
        w.edges = int(seen - base);
    };
    const auto load = [&](int64_t seen) {
        ref = w.ref;
        slot = &w.starts[w.bits + 1];
        loaded = w.bits;
        flips = 0;
        base = seen + 1 - w.edges;
        limit = w.state == Rc5EnvelopeWalk::InFrame ? hi3 : INT64_MIN;
    };
    // The edges in batches, as walkLineEdges gives them, the edge before
    // each at hand for the rare steps.
    DecodeDataSetting* const context = cursor.context();
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    bool done = true;
    uint8_t state[16];
    int64_t batchSeen = 0;
    if (cursor.seek(start, state)) {
        // On whole lines, the states right after the positions, whatever
        // the rest of the frame holds.
        struct {
            alignas(64) int64_t positions[256];
            uint8_t states[256][16];
        } batch;
        int64_t* const positions = batch.positions;
        for (;;) {
            if (abortRequested(context)) {
                done = false;
                break;
            }
            const int n = cursor.nextChanges(positions, batch.states, 256);
            if (n <= 0)
                break;
            const int64_t p = end > start ? (positions[0] - start) * 1000 / (end - start) : 0;
            setProgressWord(context, int32_t(methodValue == 0 ? p / 3 : p));
            for (int64_t i = 0; i < n; ++i) {
                const int64_t e = positions[i];
                const int64_t d = e - ref;
                if (__builtin_expect(d <= limit, 1)) {
                    // Two half-bits: the next bit starts here with the same
                    // value; three: it started a half-bit ago with the other
                    // value; one (the middle of a bit) changes nothing.
                    const uint64_t u3 = uint64_t(d + below3), u2 = uint64_t(d + below2);
                    const uint32_t in3 = u3 < span3, in2 = u2 < span2;
                    const uint32_t ends = in2 | in3;
                    flips = flips << ends | in3;
                    ref = selectBelow(u3, span3, e - t, selectBelow(u2, span2, e, ref));
                    // The next bit's start where a bit ends; else a value that
                    // the edge ending this bit writes over before it is read.
                    *slot = ref;
                    slot += ends;
                    limit = slot == past ? INT64_MIN : limit; // no step past the last bit
                } else {
                    int64_t seen = i;
                    asm("" : "+r"(seen)); // counted here only, not beside i in the loop
                    seen += batchSeen;
                    store(seen);
                    w.prev = i > 0 ? positions[i - 1] : w.prev;
                    w.step(e);
                    // Out of a frame every edge is a rare step: those of the
                    // batch go on here, the frame's state left as it is.
                    const int64_t first = i;
                    while (w.state != Rc5EnvelopeWalk::InFrame && i + 1 < n) {
                        w.prev = positions[i];
                        w.step(positions[++i]);
                    }
                    load(seen + (i - first));
                }
            }
            w.prev = positions[n - 1];
            batchSeen += n;
        }
    }
    store(batchSeen);
    if (w.bits == 14 && w.state == Rc5EnvelopeWalk::InFrame)
        w.frameDone();
    if (done && w.state == Rc5EnvelopeWalk::InFrame) {
        // A last command bit of 0 at the end of the capture has no edge after
        // it either: it ends where its half-bits do, or the command is lost.
        if (w.bits == 13 && rangeEnd - w.ref >= 2 * t) {
            w.starts[14] = w.ref + 2 * t;
            w.word = w.word << 1 | w.value;
            w.bits = 14;
            if (w.whole())
                w.fields(14);
            else
                w.put(w.starts[14], kError);
        } else {
            w.fields(w.bits);
        }
    }
    return done;
}

bool VqRC5Analysis::runCarrier(paSampleCursor& cursor, bool invert, int pass) {
    const Rc5Timing tm(cursor.context()->sampleRate);
    const int64_t t = tm.t, lo = tm.carrierLo, hi = tm.carrierHi;
    // A half-bit mark is 32 carrier pulses, give or take a tenth.
    constexpr int kPulsesLo = 29, kPulsesHi = 35;
    positions.append(rangeStart);
    bool open = false;
    uint8_t halfLevel[28];
    int64_t halfPos[28];
    int halves = 0, bits = 0;
    uint32_t address = 0, command = 0;
    int64_t lastFall = rangeStart, markStart = 0;
    int pulses = 0;
    auto put = [&](int64_t at, uint32_t code) {
        positions.append(at);
        codes.append(code);
    };
    auto fail = [&](int64_t at) {
        put(at, kError);
        open = false;
    };
    // Halves [2 (bits), 2 (bits) + 1] held: bits complete, their items.
    auto settle = [&] {
        while (open && halves >= 2 * (bits + 1)) {
            const int h = 2 * bits;
            if (halfLevel[h] == halfLevel[h + 1]) {
                fail(halfPos[h]);
                return;
            }
            const uint32_t v = halfLevel[h + 1];
            ++bits;
            if (bits >= 4 && bits <= 8)
                address = address << 1 | v;
            else if (bits >= 9)
                command = command << 1 | v;
            const int64_t end = halfPos[h + 1] + t;
            const uint32_t field = rc5FieldOf(bits);
            if (field == kS1)
                put(end, kS1 | 1);
            else if (field == kS2 || field == kToggle)
                put(end, field | v);
            else if (field == kAddress)
                put(end, kAddress | address);
            else if (field == kCommand)
                put(end, kCommand | command);
            if (bits == 14)
                open = false;
        }
    };
    auto addHalves = [&](uint8_t level, int n, int64_t first) {
        for (int k = 0; k < n && open; ++k) {
            if (halves == 28) {
                fail(first + k * t);
                return;
            }
            halfLevel[halves] = level;
            halfPos[halves++] = first + k * t;
            settle();
        }
    };
    // The burst since markStart ended at lastFall: its half-bit marks.
    auto endMark = [&] {
        if (!open || pulses == 0)
            return;
        const int n = pulses >= kPulsesLo && pulses <= kPulsesHi           ? 1
                      : pulses >= 2 * kPulsesLo && pulses <= 2 * kPulsesHi ? 2
                                                                           : 0;
        if (n == 0)
            fail(lastFall);
        else
            addHalves(1, n, markStart);
        pulses = 0;
    };
    // The idle line after the last mark: a last bit of 0 ends in it.
    auto finishFrame = [&] {
        endMark();
        if (open && halves == 27)
            addHalves(0, 1, halfPos[26] + t);
    };
    const auto progress = [pass](int64_t p) { return int32_t(333 * (pass - 1) + p * 333 / 1000); };
    const bool done = vqplugin::walkLineEdges(cursor, channel, progress, [&](bool high, int64_t e) {
        if (high == invert) { // a falling edge (of the inverted levels in pass 2)
            lastFall = e;
            return;
        }
        const int64_t gap = e - lastFall;
        if (gap > 2 * hi) {
            finishFrame();
            if (open)
                fail(lastFall);
            put(e - t, kIdle);
            open = true;
            halves = bits = 0;
            address = command = 0;
            halfLevel[0] = 0;
            halfPos[halves++] = e - t;
            markStart = e;
            pulses = 1;
            return;
        }
        if (!open)
            return;
        if (gap < lo) {
            ++pulses;
            return;
        }
        endMark();
        const int n = gap < hi + 1 ? 1 : (gap > 2 * lo && gap < 2 * hi + 1) ? 2 : 0;
        if (n == 0)
            fail(e);
        else
            addHalves(0, n, e - n * t);
        markStart = e;
        pulses = 1;
    });
    if (!done)
        return false;
    finishFrame();
    if (codes.count() > 0)
        codes.append(open ? kError : kIdle);
    return true;
}
