#include "plugins/rt_swi/VkRT_SWI.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>

namespace rt_swi {

namespace {

// Lower bounds take 0.9 of their nominal time, upper ones 1.1. The rate is
// multiplied before the division by 10^12, so that whole microseconds at
// whole megahertz give whole sample counts.
double rtSwiSamples(double rate, double us, double factor) {
    return rate * (us * 1e6) * factor / 1e12;
}

Window rtSwiWindow(double rate, double lowUs, double highUs) {
    return {rtSwiSamples(rate, lowUs, 0.9), rtSwiSamples(rate, highUs, 1.1)};
}

TimingSet rtSwiSet(double rate, const double (&us)[13]) {
    TimingSet s;
    s.breakLow = rtSwiWindow(rate, us[0], us[1]);
    s.recoveryHigh = rtSwiWindow(rate, us[2], us[3]);
    s.oneLow = rtSwiWindow(rate, us[4], us[5]);
    s.zeroLow = rtSwiWindow(rate, us[6], us[7]);
    s.bitHigh = rtSwiWindow(rate, us[8], us[9]);
    s.midHigh = (s.bitHigh.low + s.bitHigh.high) / 2;
    s.altLimit = rtSwiSamples(rate, us[10], 1.0);
    s.altOnePeriod = rtSwiSamples(rate, us[11], 0.9);
    s.altZeroPeriod = rtSwiSamples(rate, us[12], 0.9);
    return s;
}

// Break, recovery, 1 low, 0 low, bit high (each low and high nominal), then
// the alternative decoding's 1/0 limit and its 1 and 0 periods, in us.
constexpr double kSlowSet[13] = {100, 120, 50, 60, 30, 50, 60, 80, 30, 1000, 60, 52, 82};
constexpr double kFastSet[13] = {30, 40, 15, 20, 2, 12, 16, 26, 2, 1000, 17, 14, 28};

uint32_t g_rtSwiWidths[kColumnCount + 1] = {};

} // namespace

Timing timingAt(int64_t sampleRate) {
    const double rate = double(sampleRate);
    Timing t;
    t.set[0] = rtSwiSet(rate, kSlowSet);
    t.set[1] = rtSwiSet(rate, kFastSet);
    t.longLine = rtSwiSamples(rate, 1000, 1.0);
    t.errorExit = rtSwiSamples(rate, 120, 1.1);
    return t;
}

const char* sampleRateErrorText() {
    return "Settings error: the sample rate is 0, no RT_SWI pulse can be timed";
}

uint32_t* columnWidths() {
    return g_rtSwiWidths;
}

} // namespace rt_swi

using namespace rt_swi;

VkRT_SWI::VkRT_SWI() = default;
VkRT_SWI::~VkRT_SWI() = default;

void VkRT_SWI::updateColumnWidths(DecodeDataSetting*) {
    uint32_t* w = columnWidths();
    for (int i = 0; i < kColumnCount; ++i)
        w[i] = 50;
    w[kColumnCount] = 0;
}

namespace {

enum RtSwiState { kWait, kBreakSeen, kBits, kAltStart, kAltBits, kError };

// A window in whole samples: low < interval < high is
// floor(low) + 1 <= interval <= ceil(high) - 1, one unsigned compare.
struct RtSwiSpan {
    uint64_t from = 1, width = 0;
    bool holds(int64_t interval) const { return uint64_t(interval) - from < width; }
};

// The least whole interval above `bound` (bounds far beyond any capture
// are clamped).
int64_t rtSwiAbove(double bound) {
    const double b = std::floor(bound) + 1;
    return b < 1 ? 1 : b > 4e18 ? int64_t(4e18) : int64_t(b);
}

RtSwiSpan rtSwiSpan(const Window& w) {
    RtSwiSpan s;
    const int64_t lo = rtSwiAbove(w.low);
    const double hiBound = std::ceil(w.high) - 1;
    const int64_t hi = hiBound > 4e18 ? int64_t(4e18) : int64_t(hiBound);
    if (hi >= lo) {
        s.from = uint64_t(lo);
        s.width = uint64_t(hi - lo) + 1;
    }
    return s;
}

struct RtSwiSetSpans {
    RtSwiSpan breakLow, recoveryHigh, oneLow, zeroLow, bitHigh;
    int64_t altOneBelow; // alternative decoding: a low below it is a 1
    int64_t altOneMin, altZeroMin;
    double midHigh;
};

RtSwiSetSpans rtSwiSpans(const TimingSet& t) {
    RtSwiSetSpans s;
    s.breakLow = rtSwiSpan(t.breakLow);
    s.recoveryHigh = rtSwiSpan(t.recoveryHigh);
    s.oneLow = rtSwiSpan(t.oneLow);
    s.zeroLow = rtSwiSpan(t.zeroLow);
    s.bitHigh = rtSwiSpan(t.bitHigh);
    const double below = std::ceil(t.altLimit);
    s.altOneBelow = below > 4e18 ? int64_t(4e18) : int64_t(below);
    s.altOneMin = rtSwiAbove(t.altOnePeriod);
    s.altZeroMin = rtSwiAbove(t.altZeroPeriod);
    s.midHigh = t.midHigh;
    return s;
}

uint32_t rtSwiNextIndex(uint32_t index) {
    return index < kMaxIdleIndex ? index + 1 : index;
}

// Where a byte a falling edge `interval` after its last rise at `p` ends:
// at that edge, or mid-way into the bit-high window when that comes first.
int64_t rtSwiByteEnd(int64_t p, int64_t interval, double midHigh) {
    return midHigh > double(interval) ? p + interval : int64_t(std::floor(double(p) + midHigh));
}

} // namespace

void VkRT_SWI::closeByte(uint32_t index, uint32_t bits, int64_t p, double midHigh, int64_t limit) {
    int64_t end = int64_t(std::floor(double(p) + midHigh));
    int64_t stop = int64_t(std::floor(double(p) + midHigh + 1));
    end = end < limit ? end : limit;
    stop = stop < limit ? stop : limit;
    item(byteCode(index, bits), end);
    item(kStop, stop);
}

bool VkRT_SWI::walk(paSampleCursor& cursor) {
    DecodeDataSetting* c = m_context;
    positions.append(0);
    if (c->sampleRate <= 0) {
        // Every pulse would be a long line: said once, nothing decoded.
        vqplugin::showDecodeMessage("RT_SWI", sampleRateErrorText());
        return true;
    }
    const Timing t = timingAt(c->sampleRate);
    const RtSwiSetSpans sets[2] = {rtSwiSpans(t.set[0]), rtSwiSpans(t.set[1])};
    const int64_t longMin = rtSwiAbove(t.longLine), errorMin = rtSwiAbove(t.errorExit);
    const int64_t captureEnd = int64_t(c->PositionTable[0]);
    uint8_t first[16];
    cursor.seek(0, first);

    int s = kBits;
    const RtSwiSetSpans* v = &sets[0];
    uint32_t bit = 0x80; // the byte's next bit: b[0] at 0x80, its last at 1
    uint32_t l = 0;    // byte index in the frame
    uint32_t bits = 0; // b[0] in bit 7 .. b[7] in bit 0, kept from byte to byte
    bool pending = false, idled = false;
    int64_t previousInterval = 0, p = 0;

    paProgress progress(c, m_start, m_end, 0);
    const auto change = [&](bool rising, int64_t x) {
        const int64_t interval = x - p;
        if (interval >= longMin) {
            if (bit == 1)
                closeByte(l, bits, p, v->midHigh, x);
            item(idleCode(l), x);
            bit = 0x80;
            l = 0;
            s = kBits;
            idled = true;
        } else if (rising) {
            // Rising edge: `interval` was low.
            const bool slowBreak = sets[0].breakLow.holds(interval);
            if (l != 2 && (slowBreak || sets[1].breakLow.holds(interval))) {
                if (!idled)
                    item(kIdle, p);
                item(kBreak, x);
                s = kBreakSeen;
                v = &sets[slowBreak ? 0 : 1];
            } else if (s == kBits) {
                // The bit's value is the data's: taken by masks, not a branch.
                const uint32_t one = uint32_t(v->oneLow.holds(interval));
                const uint32_t known = one | uint32_t(v->zeroLow.holds(interval));
                bits = (bits & ~(bit & (0u - known))) | (bit & (0u - one));
                if (!known)
                    s = bit == 0x80 ? kAltStart : kError;
                pending = true;
            } else if (s == kAltBits) {
                bits = (bits & ~bit) | (interval < v->altOneBelow ? bit : 0u);
                pending = true;
            }
            idled = false;
        } else {
            // Falling edge: `interval` was high. Inside a frame's bytes
            // first, the others by state.
            if (s == kBits) {
                if (pending) {
                    pending = false;
                    if (bit == 1) {
                        item(byteCode(l, bits), rtSwiByteEnd(p, interval, v->midHigh));
                        l = rtSwiNextIndex(l);
                        bit = 0x80;
                    } else if (v->bitHigh.holds(interval)) {
                        bit >>= 1;
                    } else {
                        bit = 0x80; // the frame restarts silently
                        l = 0;
                    }
                }
            } else {
                switch (s) {
                case kError:
                    if (interval >= errorMin)
                        s = kWait;
                    break;
                case kBreakSeen:
                    if (v->recoveryHigh.holds(interval)) {
                        item(kRecovery, x);
                        bit = 0x80;
                        l = 0;
                        s = kBits;
                    } else {
                        s = kError;
                    }
                    break;
                case kAltStart:
                    item(kIdle, x);
                    s = kAltBits;
                    break;
                case kAltBits:
                    if (pending) {
                        pending = false;
                        const int64_t period = previousInterval + interval;
                        if (bit == 1 && period >= v->altOneMin) {
                            item(byteCode(l, bits), rtSwiByteEnd(p, interval, v->midHigh));
                            l = rtSwiNextIndex(l);
                            bit = 0x80;
                        } else if (bit != 1 && period >= ((bits & bit) ? v->altOneMin : v->altZeroMin)) {
                            bit >>= 1;
                        } else {
                            bit = 0x80;
                            l = 0;
                            s = kBits;
                        }
                    }
                    break;
                default:
                    break;
                }
            }
            idled = false;
        }
        previousInterval = interval;
        p = x;
    };
    // Asked once a batch: what was found before an abort stays, without the
    // closing idle.
    if (!vqplugin::walkLineChanges(cursor, m_channel, progress, false, change))
        return true;
    if (bit == 1)
        closeByte(l, bits, p, v->midHigh, captureEnd);
    item(idleCode(l), captureEnd);
    return true;
}
