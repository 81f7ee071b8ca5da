// The RC-5 decode: the edges of the one channel in batches, into the
// envelope machine (bit starts tracked from a reference, a bit's value
// flipping where no edge stands between two bits) or the carrier machine
// (pulses counted into half-bit marks, the gaps between them cut into
// half-bit spaces, halves paired into bits).
#include "plugins/rc5/VqRC5Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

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

bool VqRC5Analysis::runEnvelope(paSampleCursor& cursor, int methodValue) {
    resetArrays();
    positions.append(rangeStart);
    const Rc5Timing tm(cursor.context()->sampleRate);
    const int64_t t = tm.t, lo = tm.lo, hi = tm.hi;
    const int64_t lo2 = 2 * lo, hi2 = 2 * hi, lo3 = 3 * lo, hi3 = 3 * hi;
    enum { WaitIdle, FirstEdge, InFrame } state = WaitIdle;
    int64_t ref = rangeStart, lastSeen = rangeStart, prev = rangeStart;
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
    // fields), at no cost per edge but the count.
    int edges = 0;
    auto whole = [&] {
        // A mid-bit edge in each bit, one between two equal bits, one after
        // a last 1; the first two edges come before the common step.
        const int unequal = __builtin_popcount((word ^ (word >> 1)) & 0x1FFFu);
        return edges == 25 - unequal + int(word & 1);
    };
    int64_t starts[16];
    auto put = [&](int64_t at, uint32_t code) {
        positions.append(at);
        codes.append(code);
    };
    // The items of the first `n` bits, each closed at the start of the next.
    auto fields = [&](int n) {
        const uint32_t w = word << (14 - n); // as if all 14 bits were in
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
    };
    auto waitIdle = [&](int64_t e) {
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
    };
    auto frameDone = [&] {
        if (whole())
            fields(14);
        else
            put(starts[14], kError);
        lastSeen = starts[14];
        state = WaitIdle;
    };
    // Past three half-bits from the bit's start: a last bit of 0 ends where
    // its half-bits do (no edge marks it); anything else breaks the frame.
    auto longGap = [&](int64_t e) {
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
    };
    const auto progress = [methodValue](int64_t p) { return int32_t(methodValue == 0 ? p / 3 : p); };
    const bool done = vqplugin::walkLineEdges(cursor, channel, progress, [&](bool, int64_t e) {
        const int64_t d = e - ref;
        if (__builtin_expect(state == InFrame && d <= hi3, 1)) {
            // Two half-bits: the next bit starts here with the same value;
            // three: it started a half-bit ago with the other value; one
            // (the middle of a bit) changes nothing.
            const uint32_t in3 = uint64_t(d - lo3 - 1) < uint64_t(hi3 - lo3 - 1);
            const uint32_t in2 = uint64_t(d - lo2 - 1) < uint64_t(hi2 - lo2 - 1);
            const uint32_t ends = in2 | in3;
            const int64_t next = e - (t & -int64_t(in3));
            starts[bits + 1] = next;
            word = word << ends | (value & ends);
            ++edges;
            value ^= in3;
            bits += int(ends);
            ref += (next - ref) & -int64_t(ends);
            if (__builtin_expect(bits == 14, 0))
                frameDone();
        } else if (state == InFrame) {
            longGap(e);
        } else if (state == WaitIdle) {
            waitIdle(e);
        } else {
            const int64_t raw = e - prev;
            if (lo < raw && raw < hi2) {
                if (positions.last() != starts[0]) // not right after an error item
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
        prev = e;
    });
    if (done && state == InFrame) {
        // A last command bit of 0 at the end of the capture has no edge after
        // it either: it ends where its half-bits do, or the command is lost.
        if (bits == 13 && rangeEnd - ref >= 2 * t) {
            starts[14] = ref + 2 * t;
            word = word << 1 | value;
            bits = 14;
            if (whole())
                fields(14);
            else
                put(starts[14], kError);
        } else {
            fields(bits);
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
