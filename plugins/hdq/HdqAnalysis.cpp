#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <atomic>
#include <cstring>

using namespace hdq;

namespace {

enum class State { Hunt, Idle, Command, RwStart, Rw, Data };

// Window bounds in samples: whole sample counts of the period, as doubles.
struct Windows {
    double w1min, w1max, hw0min, w0max, dw1min, dw0min, cyc, rspMax, brMin, dCycMin;
    explicit Windows(int64_t rate) {
        const int64_t period = int64_t(1000000000000LL / rate);
        auto bound = [period](int64_t ps) { return double(ps / period); };
        w1min = bound(5000);
        w1max = bound(50000000);
        hw0min = bound(100000000);
        w0max = bound(145000000);
        dw1min = bound(32000000);
        dw0min = bound(80000000);
        cyc = bound(190000000);
        rspMax = bound(950000000);
        brMin = 0.8 * bound(40000000);
        dCycMin = 0.8 * cyc;
    }
};

bool within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

std::atomic<void (*)(const char*)> g_hdqNoticeHook{nullptr};

void hdqNotice(const char* text) {
    if (auto hook = g_hdqNoticeHook.load())
        hook(text);
}

// The state machine over the line's edges, glitches already taken out.
// Codes start at the position set before them.
struct HdqWalk {
    paBuildReport& out;
    const Windows& t;
    int64_t F = 0, R = 0, Fp = 0;
    State s = State::Hunt;
    int j = 0, n = 0, i = 0;
    uint32_t address = 0, data = 0;
    bool pendingBreak = false;
    bool any = false; // a code was appended
    int64_t pending = 0;
    int64_t breakEnd = 0, recoveryEnd = 0, itemStart = 0, rwStart = 0, dataStart = 0;

    void code(uint32_t c) {
        out.addItem(pending, c);
        any = true;
    }
    void edge(int64_t x, bool rising);
};

void HdqWalk::edge(int64_t x, bool rising) {
    if (rising) {
        R = x;
        ++j;
    } else {
        Fp = F;
        F = x;
    }

    switch (s) {
    case State::Hunt:
        break;
    case State::Idle:
        if (double(F - R) >= t.brMin && j == 0) {
            recoveryEnd = F;
            address = data = 0;
            n = i = 0;
            s = State::Command;
        }
        break;
    case State::Command:
        if (!rising) {
            if (!pendingBreak && n == 0)
                itemStart = Fp;
            const double low = double(R - Fp);
            if (within(low, t.w1min, t.w1max)) {
                address += 1u << n;
                ++n;
            } else if (within(low, t.hw0min, t.w0max)) {
                ++n;
            }
        } else if (n == 6) {
            const double low = double(R - F);
            if (within(low, t.w1min, t.w1max)) {
                address += 64;
            } else if (!within(low, t.hw0min, t.w0max)) {
                s = State::Hunt;
                break;
            }
            code(kIdle);
            pending = itemStart;
            if (pendingBreak) {
                code(kBreak);
                pending = breakEnd;
                code(kBreakRecovery);
                pending = recoveryEnd;
                pendingBreak = false;
            }
            code(kCommand + (address & 0x7F));
            n = 7;
            s = State::RwStart;
        }
        break;
    case State::RwStart:
        if (!rising) {
            pending = F;
            rwStart = F;
            s = State::Rw;
        }
        break;
    case State::Rw:
        if (!rising) {
            const double period = double(F - Fp);
            if (within(period, t.cyc, t.rspMax)) {
                code(within(double(R - Fp), t.w1min, t.w1max) ? kWrite : kRead);
                pending = F;
                dataStart = F;
                s = State::Data;
            } else {
                code(kRwError);
                pending = rwStart;
                s = State::Hunt;
            }
        }
        break;
    case State::Data:
        if (!rising) {
            if (double(F - Fp) < t.dCycMin) {
                code(kDataError);
                pending = dataStart;
                s = State::Hunt;
                break;
            }
            const double low = double(R - Fp);
            if (within(low, t.dw1min, t.w1max)) {
                data += 1u << i;
                ++i;
            } else if (within(low, t.dw0min, t.w0max)) {
                ++i;
            }
        } else if (i == 7) {
            const double low = double(R - F);
            if (within(low, t.dw1min, t.w1max)) {
                data += 128;
            } else if (!within(low, t.dw0min, t.w0max)) {
                code(kDataError);
                pending = dataStart;
                s = State::Hunt;
                break;
            }
            code(kData + (data & 0xFF));
            pending = int64_t(double(F) + t.cyc);
            j = 0;
            address = data = 0;
            n = i = 0;
            pendingBreak = false;
            s = State::Idle;
        }
        break;
    }

    if (double(R - F) >= t.cyc) {
        breakEnd = R;
        itemStart = F; // the break's start
        pendingBreak = true;
        j = 0;
        s = State::Idle;
    }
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

    // An edge is held until the change after it shows whether it began a
    // glitch: both edges of a glitch are dropped before the state machine
    // sees either, so a glitch neither counts as a bit nor moves a bit's timing.
    bool level = true; // the level before the first change is taken as high
    bool held = false, heldHigh = false;
    int64_t heldAt = 0;
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int count = 0;
    while ((count = cursor.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0])) {
            // Stopped: the items so far stay, the last one ending where the walk did.
            if (w.any)
                w.code(kIdle);
            return false;
        }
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
            w.edge(heldAt, heldHigh);
            level = heldHigh;
            heldHigh = high;
            heldAt = positions[k];
        }
    }
    if (held)
        w.edge(heldAt, heldHigh);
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
