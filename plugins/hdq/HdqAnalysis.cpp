#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

using namespace hdq;

namespace {

enum class State { Hunt, Idle, Command, RwStart, Rw, Data };

// Window bounds in whole samples of the period. The shortest recovery and
// data cycle are 0.8 of a whole count: a distance in samples reaches them
// from their ceiling on.
struct Windows {
    int64_t w1min, w1max, hw0min, w0max, dw1min, dw0min, cyc, rspMax, brMin, dCycMin;
    explicit Windows(int64_t rate) {
        const int64_t period = int64_t(1000000000000LL / rate);
        auto bound = [period](int64_t ps) { return ps / period; };
        w1min = bound(5000);
        w1max = bound(50000000);
        hw0min = bound(100000000);
        w0max = bound(145000000);
        dw1min = bound(32000000);
        dw0min = bound(80000000);
        cyc = bound(190000000);
        rspMax = bound(950000000);
        brMin = int64_t(std::ceil(0.8 * double(bound(40000000))));
        dCycMin = int64_t(std::ceil(0.8 * double(cyc)));
    }
};

// 1 when lo <= v <= hi (lo <= hi), without a branch.
inline uint32_t inWindow(int64_t v, int64_t lo, int64_t hi) {
    return uint32_t(uint64_t(v - lo) <= uint64_t(hi - lo));
}

std::atomic<void (*)(const char*)> g_hdqNoticeHook{nullptr};

void hdqNotice(const char* text) {
    if (auto hook = g_hdqNoticeHook.load())
        hook(text);
}

constexpr int64_t kNoCycle = INT64_MIN;
constexpr uint32_t kNoTarget = 99;

// The state machine over the line's edges, glitches already taken out; the
// edges alternate. Codes start at the position set before them.
//
// The command's address bits and the data bits are one run: a falling edge
// ends the bit that began at the fall before it, judged by the run's own
// windows (host timing for the command, device timing for the data) with
// selects, for a bit's value follows the data and a branch on it would
// miss; the rising edge of the run's last bit and every other state take
// the rare path.
struct HdqWalk {
    paBuildReport& out;
    const Windows t;
    int64_t F = 0, R = 0, Fp = 0;
    State s = State::Hunt;
    bool inRun = false;     // Command or Data
    bool markStart = false; // the command's first bit starts its item
    uint32_t bits = 0, target = kNoTarget, acc = 0, j = 0;
    int64_t oneLo = 0, oneHi = 0, zeroLo = 0, zeroHi = 0, cycMin = kNoCycle;
    bool pendingBreak = false;
    bool any = false; // a code was appended
    int64_t pending = 0;
    int64_t breakEnd = 0, recoveryEnd = 0, itemStart = 0, rwStart = 0, dataStart = 0;

    void code(uint32_t c) {
        out.addItem(pending, c);
        any = true;
    }
    void enter(State next) {
        s = next;
        inRun = false;
        target = kNoTarget;
    }
    void fall(int64_t x) {
        Fp = F;
        F = x;
        if (__builtin_expect(!inRun, 0)) {
            otherFall();
            return;
        }
        if (__builtin_expect(F - Fp < cycMin, 0)) {
            dataError();
            return;
        }
        const int64_t low = R - Fp;
        itemStart = markStart && bits == 0 ? Fp : itemStart;
        const uint32_t one = inWindow(low, oneLo, oneHi);
        acc |= one << bits;
        bits += one | inWindow(low, zeroLo, zeroHi);
    }
    void rise(int64_t x) {
        R = x;
        ++j;
        if (__builtin_expect(bits == target, 0))
            lastBit();
        if (__builtin_expect(R - F >= t.cyc, 0))
            lineBreak();
    }
    void __attribute__((noinline)) otherFall();
    void __attribute__((noinline)) lastBit();
    void __attribute__((noinline)) lineBreak();
    void __attribute__((noinline)) dataError();
};

void HdqWalk::otherFall() {
    if (s == State::Idle) {
        if (F - R >= t.brMin && j == 0) {
            recoveryEnd = F;
            s = State::Command;
            inRun = true;
            markStart = !pendingBreak;
            bits = acc = 0;
            target = 6;
            oneLo = t.w1min;
            oneHi = t.w1max;
            zeroLo = t.hw0min;
            zeroHi = t.w0max;
            cycMin = kNoCycle;
        }
    } else if (s == State::RwStart) {
        pending = F;
        rwStart = F;
        s = State::Rw;
    } else if (s == State::Rw) {
        if (inWindow(F - Fp, t.cyc, t.rspMax)) {
            code(inWindow(R - Fp, t.w1min, t.w1max) ? kWrite : kRead);
            pending = F;
            dataStart = F;
            s = State::Data;
            inRun = true;
            markStart = false;
            bits = acc = 0;
            target = 7;
            oneLo = t.dw1min;
            oneHi = t.w1max;
            zeroLo = t.dw0min;
            zeroHi = t.w0max;
            cycMin = t.dCycMin;
        } else {
            code(kRwError);
            pending = rwStart;
            enter(State::Hunt);
        }
    }
}

void HdqWalk::dataError() {
    code(kDataError);
    pending = dataStart;
    enter(State::Hunt);
}

// The rise of the command's seventh bit or the byte's eighth.
void HdqWalk::lastBit() {
    const int64_t low = R - F;
    const uint32_t one = inWindow(low, oneLo, oneHi);
    if (!one && !inWindow(low, zeroLo, zeroHi)) {
        // A command in no window is dropped; a byte is an error.
        if (s == State::Data)
            dataError();
        else
            enter(State::Hunt);
        return;
    }
    acc |= one << bits;
    if (s == State::Command) {
        code(kIdle);
        pending = itemStart;
        if (pendingBreak) {
            code(kBreak);
            pending = breakEnd;
            code(kBreakRecovery);
            pending = recoveryEnd;
            pendingBreak = false;
        }
        code(kCommand + (acc & 0x7F));
        enter(State::RwStart);
    } else {
        code(kData + (acc & 0xFF));
        pending = F + t.cyc;
        j = 0;
        pendingBreak = false;
        enter(State::Idle);
    }
}

// The line was low a break's length up to this rise: whatever was open ends.
void HdqWalk::lineBreak() {
    breakEnd = R;
    itemStart = F; // the break's start
    pendingBreak = true;
    j = 0;
    enter(State::Idle);
}

} // namespace

namespace hdq {
void setNoticeHook(void (*hook)(const char* text)) {
    g_hdqNoticeHook.store(hook);
}
} // namespace hdq

void HDQ_Analysis::decode(DecodeDataSetting* context) {
    rateInvalid = false;
    channel = context->roleChannels[0];
    setRangeFromSettings(context);
    if (context->sampleRate <= 0 || context->sampleRate > 4000000000LL) {
        // Every window is counted in samples of the rate: a settings error.
        rateInvalid = true;
        hdqNotice(
            context->sampleRate <= 0
                ? "HDQ: the sample rate is 0, so no bit can be timed. Set the capture's sample rate and "
                  "decode again."
                : "HDQ: the sample rate is above 4 GHz, which the decoder cannot time. Capture at 4 GHz "
                  "or less and decode again.");
        return;
    }
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    if (channel < 0 || channel >= limit) {
        hdqNotice(
            "HDQ: the HDQ line is set to a channel the capture does not have. Choose its channel in the "
            "settings and decode again.");
        return;
    }
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    walk(cursor, context);
}

bool HDQ_Analysis::walk(paSampleCursor& cursor, DecodeDataSetting* context) {
    const int64_t rate = context->sampleRate;
    if (rate <= 0 || rate > 4000000000LL)
        return false;
    const Windows t(rate);
    // A pulse of at most 1 ns is a glitch: at 1 GHz and above that is a few samples.
    int64_t glitchMax = int64_t(double(rate) * 1e-9) + 1;
    while (glitchMax > 0 && double(glitchMax) / double(rate) > 1e-9)
        --glitchMax;
    const bool inverse = (uint32_t(context->settingWords[kWordOption]) & kOptionInverse) != 0;
    const int byteIndex = channel >> 3;
    const uint8_t bitMask = uint8_t(1u << (channel & 7));

    uint8_t first[16];
    cursor.seek(rangeStart, first);
    paProgress progress(context, rangeStart, rangeEnd, 0);
    HdqWalk w{*this, t};

    bool level = true; // the level before the first change is taken as high
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int count = 0;
    auto stopped = [&] {
        // The items so far stay, the last one ending where the walk did.
        if (w.any)
            w.code(kIdle);
        return false;
    };
    if (glitchMax == 0) {
        // Below 1 GHz no pulse is that short: every change of the line is an edge.
        while ((count = cursor.nextChanges(positions, states, kBatch)) > 0) {
            if (!progress.update(positions[0]))
                return stopped();
            for (int k = 0; k < count; ++k) {
                const bool high = ((states[k][byteIndex] & bitMask) != 0) != inverse;
                if (high == level)
                    continue;
                level = high;
                if (high)
                    w.rise(positions[k]);
                else
                    w.fall(positions[k]);
            }
        }
    } else {
        // An edge is held until the change after it shows whether it began a
        // glitch: both edges of a glitch are dropped before the state machine
        // sees either, so a glitch neither counts as a bit nor moves a bit's timing.
        bool held = false, heldHigh = false;
        int64_t heldAt = 0;
        while ((count = cursor.nextChanges(positions, states, kBatch)) > 0) {
            if (!progress.update(positions[0]))
                return stopped();
            for (int k = 0; k < count; ++k) {
                const bool high = ((states[k][byteIndex] & bitMask) != 0) != inverse;
                if (!held) {
                    if (high != level) {
                        held = true;
                        heldHigh = high;
                        heldAt = positions[k];
                    }
                    continue;
                }
                if (high == heldHigh)
                    continue;
                if (positions[k] - heldAt <= glitchMax) {
                    held = false;
                    continue;
                }
                if (heldHigh)
                    w.rise(heldAt);
                else
                    w.fall(heldAt);
                level = heldHigh;
                heldHigh = high;
                heldAt = positions[k];
            }
        }
        if (held && heldHigh)
            w.rise(heldAt);
        else if (held)
            w.fall(heldAt);
    }
    w.code(kIdle);
    // The closing terminator at the capture end.
    addItem(int64_t(context->PositionTable[0]), kIdle);
    return true;
}

void HDQ_Analysis::setRangeFromSettings(const DecodeDataSetting* context) {
    uint32_t selectors = uint32_t(context->settingWords[kWordRange]) & 0xFF;
    // Selectors past cursor E (6) name the buffer's head or tail.
    if ((selectors & 0xF) > 6)
        selectors &= 0xF0;
    if ((selectors >> 4) > 6)
        selectors &= 0x0F;
    selectorRange(context, selectors, &rangeStart, &rangeEnd);
}

void HDQ_Analysis::updateColumnWidths(DecodeDataSetting*) {
    useDecodedWidths();
}
