#include "plugins/rt_swi/VkRT_SWI.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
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
} // namespace

bool VkRT_SWI::walk(paSampleCursor& cursor) {
    DecodeDataSetting* c = m_context;
    positions.append(0);
    if (c->sampleRate <= 0) {
        // Every pulse would be a long line: said once, nothing decoded.
        vqplugin::showDecodeMessage("RT_SWI", sampleRateErrorText());
        return true;
    }
    const Timing t = timingAt(c->sampleRate);
    const int64_t captureEnd = int64_t(c->PositionTable[0]);
    const int byteIndex = m_channel >> 3, shift = m_channel & 7;
    uint8_t first[16];
    cursor.seek(0, first);

    int s = kBits;
    const TimingSet* v = &t.set[0];
    int u = 0;         // bits counted in the byte
    uint32_t l = 0;    // byte index in the frame
    uint32_t bits = 0; // b[0] in bit 7 .. b[7] in bit 0, kept from byte to byte
    bool pending = false, idled = false;
    int64_t previousInterval = 0, p = 0;

    auto item = [this](uint32_t code, int64_t end) {
        codes.append(code);
        positions.append(end);
    };
    auto nextIndex = [](uint32_t index) { return index < kMaxIdleIndex ? index + 1 : index; };
    // A byte that no later falling edge ends stops mid-way into the bit-high
    // window, never past `limit`.
    auto closeByte = [&](int64_t limit) {
        int64_t end = int64_t(std::floor(double(p) + v->midHigh));
        int64_t stop = int64_t(std::floor(double(p) + v->midHigh + 1));
        end = end < limit ? end : limit;
        stop = stop < limit ? stop : limit;
        item(byteCode(l, bits), end);
        item(kStop, stop);
    };

    paProgress progress(c, m_start, m_end, 0);
    enum { kBatch = 256 };
    int64_t pos[kBatch];
    uint8_t states[kBatch][16];
    for (int got; (got = cursor.nextChanges(pos, states, kBatch)) > 0;) {
        for (int i = 0; i < got; ++i) {
            const int64_t x = pos[i];
            const int64_t interval = x - p;
            if (!progress.update(x))
                return true; // what was found stays, without the closing idle
            const double d = double(interval);
            if (d > t.longLine) {
                if (u == 7)
                    closeByte(x);
                item(idleCode(l), x);
                u = 0;
                l = 0;
                s = kBits;
                idled = true;
            } else {
                if ((states[i][byteIndex] >> shift) & 1) {
                    // Rising edge: `interval` was low.
                    if (l != 2) {
                        for (int k = 0; k < 2; ++k) {
                            if (t.set[k].breakLow.holds(interval)) {
                                if (!idled)
                                    item(kIdle, p);
                                item(kBreak, x);
                                s = kBreakSeen;
                                v = &t.set[k];
                                break;
                            }
                        }
                    }
                    const uint32_t mask = 0x80u >> u;
                    if (s == kBits) {
                        if (v->oneLow.holds(interval))
                            bits |= mask;
                        else if (v->zeroLow.holds(interval))
                            bits &= ~mask;
                        else
                            s = u == 0 ? kAltStart : kError;
                        pending = true;
                    } else if (s == kAltBits) {
                        bits = d < v->altLimit ? bits | mask : bits & ~mask;
                        pending = true;
                    }
                } else {
                    // Falling edge: `interval` was high.
                    switch (s) {
                    case kError:
                        if (d > t.errorExit)
                            s = kWait;
                        break;
                    case kBreakSeen:
                        if (v->recoveryHigh.holds(interval)) {
                            item(kRecovery, x);
                            u = 0;
                            l = 0;
                            s = kBits;
                        } else {
                            s = kError;
                        }
                        break;
                    case kBits:
                        if (!pending)
                            break;
                        pending = false;
                        if (u == 7) {
                            const double mid = double(p) + v->midHigh;
                            item(byteCode(l, bits), mid > double(x) ? x : int64_t(std::floor(mid)));
                            l = nextIndex(l);
                            u = 0;
                        } else if (v->bitHigh.holds(interval)) {
                            ++u;
                        } else {
                            u = 0; // the frame restarts silently
                            l = 0;
                        }
                        break;
                    case kAltStart:
                        item(kIdle, x);
                        s = kAltBits;
                        break;
                    case kAltBits: {
                        if (!pending)
                            break;
                        pending = false;
                        const double period = double(previousInterval) + d;
                        if (u == 7 && period > v->altOnePeriod) {
                            const double mid = double(p) + v->midHigh;
                            item(byteCode(l, bits), mid > double(x) ? x : int64_t(std::floor(mid)));
                            l = nextIndex(l);
                            u = 0;
                        } else if (u < 7 &&
                                   period > ((bits & (0x80u >> u)) ? v->altOnePeriod : v->altZeroPeriod)) {
                            ++u;
                        } else {
                            u = 0;
                            l = 0;
                            s = kBits;
                        }
                        break;
                    }
                    default:
                        break;
                    }
                }
                idled = false;
            }
            previousInterval = interval;
            p = x;
        }
    }
    if (u == 7)
        closeByte(captureEnd);
    item(idleCode(l), captureEnd);
    return true;
}
