#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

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

} // namespace

void HDQ_Analysis::decode(DecodeDataSetting* context) {
    rateInvalid = false;
    m_pending = 0;
    channel = context->roleChannels[0];
    setRangeFromSettings(context);
    if (context->sampleRate <= 0 || context->sampleRate > 4000000000LL) {
        // Every window is counted in samples of the rate: a settings error.
        rateInvalid = true;
        return;
    }
    if (channel < 0 || channel >= 128)
        return;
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
    const double rateD = double(rate);
    const bool inverse = (uint32_t(context->settingWords[kWordOption]) & kOptionInverse) != 0;
    const int byteIndex = channel >> 3, bitIndex = channel & 7;

    uint8_t state[16];
    cursor.seek(rangeStart, state);
    position(0);
    paProgress progress(context, rangeStart, rangeEnd, 0);

    int64_t F = 0, Fp = 0, Fpp = 0, R = 0, Rp = 0, Rpp = 0;
    bool previousHigh = true;
    State s = State::Hunt;
    int j = 0, n = 0, i = 0;
    uint32_t address = 0, data = 0;
    bool pendingBreak = false;
    int64_t breakStart = 0, breakEnd = 0, recoveryEnd = 0, itemStart = 0, rwStart = 0, dataStart = 0;
    bool any = false; // a code was appended

    int64_t x = 0;
    while (cursor.nextChange(&x, state)) {
        if (!progress.update(x)) {
            // Stopped: the items so far stay, the last one ending where the walk did.
            if (any)
                code(kIdle);
            return false;
        }
        const bool high = (((state[byteIndex] >> bitIndex) & 1) != 0) != inverse;
        if (high == previousHigh)
            continue;
        previousHigh = high;
        const bool rising = high;
        if (rising) {
            const int64_t oldR = R, oldRp = Rp;
            Rpp = Rp;
            Rp = R;
            R = x;
            if (double(x - F) / rateD <= 1e-9) {
                R = oldR;
                Rp = oldRp;
                F = Fp;
                Fp = Fpp;
            } else {
                ++j;
            }
        } else {
            const int64_t oldF = F, oldFp = Fp;
            Fpp = Fp;
            Fp = F;
            F = x;
            if (double(x - R) / rateD <= 1e-9) {
                F = oldF;
                Fp = oldFp;
                R = Rp;
                Rp = Rpp;
            }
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
                position(itemStart);
                any = true;
                if (pendingBreak) {
                    code(kBreak);
                    position(breakEnd);
                    code(kBreakRecovery);
                    position(recoveryEnd);
                    pendingBreak = false;
                }
                code(kCommand + (address & 0x7F));
                n = 7;
                s = State::RwStart;
            }
            break;
        case State::RwStart:
            if (!rising) {
                position(F);
                rwStart = F;
                s = State::Rw;
            }
            break;
        case State::Rw:
            if (!rising) {
                const double period = double(F - Fp);
                if (within(period, t.cyc, t.rspMax)) {
                    code(within(double(R - Fp), t.w1min, t.w1max) ? kWrite : kRead);
                    position(F);
                    dataStart = F;
                    s = State::Data;
                } else {
                    code(kRwError);
                    position(rwStart);
                    s = State::Hunt;
                }
            }
            break;
        case State::Data:
            if (!rising) {
                if (double(F - Fp) < t.dCycMin) {
                    code(kDataError);
                    position(dataStart);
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
                    position(dataStart);
                    s = State::Hunt;
                    break;
                }
                code(kData + (data & 0xFF));
                position(int64_t(double(F) + t.cyc));
                j = 0;
                address = data = 0;
                n = i = 0;
                pendingBreak = false;
                s = State::Idle;
            }
            break;
        }

        if (double(R - F) >= t.cyc) {
            breakStart = F;
            breakEnd = R;
            itemStart = breakStart;
            pendingBreak = true;
            j = 0;
            s = State::Idle;
        }
    }
    code(kIdle);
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
