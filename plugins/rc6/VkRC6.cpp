// The RC-6 decode: the edges of the one channel in batches, into the
// envelope machine (bit boundaries tracked from a reference edge, a bit's
// value flipping where no edge stands between two bits) or the carrier
// machine (bursts joined into marks, marks and spaces cut into half-bits).
#include "plugins/rc6/VkRC6.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/plugins/paSelect.h"

#include <algorithm>

namespace rc6 {

int methodOf(uint16_t flags, uint32_t widthWord) {
    const uint32_t value = (widthWord >> 8) & 0xF;
    if (flags & kFlagNewNumbering)
        return value == 0 ? 1 : value == 1 ? 2 : 0;
    return value <= 1 ? 1 : value == 2 ? 2 : 0;
}

int fieldWidthOf(uint32_t widthWord) {
    return (widthWord & 0xF) == 1 ? 16 : 8;
}

Rc6Timing::Rc6Timing(int64_t sampleRate, bool carrierBands) {
    static const int kLengths[8] = {0, 444, 889, 1333, 1777, 2220, 2666, 3108};
    for (int n = 0; n < 8; ++n) {
        t[n] = int32_t(sampleRate * kLengths[n] / 1000000);
        const bool wide = (n == 1 || n == 2) && !carrierBands;
        low[n] = wide ? t[n] * 8 / 10 : t[n] * 9 / 10;
        high[n] = wide ? t[n] * 12 / 10 : t[n] * 11 / 10;
    }
}

} // namespace rc6

using namespace rc6;
using vqplugin::selectBelow;

void VkRC6::decode(DecodeDataSetting* context) {
    channel = context->roleChannels[0];
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, &rangeStart,
                              &rangeEnd);
    const uint32_t widthWord = uint32_t(context->settingWords[kWordWidth]);
    width = fieldWidthOf(widthWord);
    const int method = methodOf(context->settingsFlags, widthWord);
    if (channel < 0 || channel >= 128 || method == 0 || context->sampleRate <= 0)
        return;
    // A pass found a frame where it saw a start bit.
    const auto started = [&] {
        for (int64_t i = 0; i < codes.count(); ++i)
            if (codes.at(i) & kStartBit)
                return true;
        return false;
    };
    vqplugin::runInfraredPasses(
        *this, context, channel, rangeStart, rangeEnd, method, kError,
        [&](paSampleCursor& c) { return runEnvelope(c, int((widthWord >> 8) & 0xF)); },
        [&](paSampleCursor& c, bool invert, int pass) { return runCarrier(c, invert, pass); }, started);
}

bool VkRC6::runEnvelope(paSampleCursor& cursor, int methodValue) {
    resetArrays();
    positions.append(rangeStart);
    const Rc6Timing tm(cursor.context()->sampleRate);
    const int64_t t1 = tm.t[1], t2 = tm.t[2], hi2 = tm.high[2], hi6 = tm.high[6];
    const double longGap = 1.2 * double(hi6);
    const int w = width;
    enum { Idle, LeaderMark, LeaderSpace, Bits, Broken } state = Idle;
    int64_t ref = rangeStart, prev = rangeStart;
    int i = 0, miss = 0, polarity = 1;
    uint32_t value = 0, weight = 1;
    auto put = [&](int64_t at, uint32_t code) {
        positions.append(at);
        codes.append(code);
    };
    auto fits = [&](int64_t raw) {
        for (int n = 1; n <= 6; ++n)
            if (tm.low[n] <= raw && raw <= tm.high[n])
                return true;
        return raw == tm.low[7];
    };
    // The error state from this edge on: the reference follows the edges
    // until one comes later than T6 after it (this one perhaps already),
    // which closes the error stretch and is looked at as idle.
    auto broken = [&](int64_t e) {
        state = Broken;
        if (e - ref <= hi6) {
            ref = e;
            return;
        }
        put(ref, kError);
        if (e - ref > hi2) {
            put(e, kIdle);
            ref = e;
            state = LeaderMark;
        } else {
            ref = e;
        }
    };
    auto idleStep = [&](int64_t e) {
        if (e - ref > hi2) {
            put(e, kIdle);
            ref = e;
            state = LeaderMark;
        } else {
            broken(e);
        }
    };
    // The common step: a bit of the start, control or information fields
    // but the last, after an interval of one or two half-bits (no other
    // length ends or breaks such a bit, unless the long gap falls below them
    // at some odd rate). No error is counted in these bits.
    const uint64_t fastBits =
        double(tm.high[2]) <= longGap ? (uint64_t(1) << (2 * w + 4)) - (uint64_t(1) << 5) + 7 : 0;
    const uint64_t fieldEnds = uint64_t(1) << 1 | uint64_t(1) << (w + 5); // start, control
    const int64_t from1 = tm.low[1], from2 = tm.low[2];
    const uint64_t span1 = uint64_t(tm.high[1] - from1), span2 = uint64_t(tm.high[2] - from2);
    const int64_t in2From = tm.low[2] + 1, in3From = tm.low[3] + 1;
    const uint64_t in2Span = uint64_t(std::max<int64_t>(tm.high[2] - in2From, 0));
    const uint64_t in3Span = uint64_t(std::max<int64_t>(tm.high[3] - in3From, 0));
    const auto progress = [methodValue](int64_t p) { return int32_t(methodValue == 0 ? p / 3 : p); };
    const bool done = vqplugin::walkLineEdges(cursor, channel, progress, [&](bool, int64_t e) {
        const int64_t raw = e - prev, d = e - ref;
        prev = e;
        const bool shortRaw = (uint64_t(raw - from1) <= span1) | (uint64_t(raw - from2) <= span2);
        if (__builtin_expect(state == Bits && ((fastBits >> i) & 1) && shortRaw, 1)) {
            // Two half-bits: the next bit starts here; three: it started a
            // half-bit ago with the other value; else the bit's middle.
            const uint64_t u2 = uint64_t(d - in2From), u3 = uint64_t(d - in3From);
            const uint32_t in2 = u2 < in2Span;
            const uint32_t in3 = (u3 < in3Span) & (in2 ^ 1);
            const uint32_t ends = in2 | in3;
            value += (weight & -uint32_t(polarity)) & -ends;
            weight >>= ends;
            i += int(ends);
            ref = selectBelow(u2, in2Span, e, selectBelow(u3, in3Span, e - t1, ref));
            polarity ^= int(in3);
            uint64_t closes = (fieldEnds >> i) & ends;
            asm("" : "+r"(closes)); // a branch on `ends` would go wrong every other bit
            if (__builtin_expect(closes != 0, 0)) {
                put(ref, (i == 1 ? kStartBit : kControl) | value);
                value = 0;
                weight = i == 1 ? 4 : 1u << (w - 1);
            }
            return;
        }
        if (state == Broken) {
            broken(e);
            return;
        }
        if (state == Idle) {
            idleStep(e);
            return;
        }
        // The last information bit may end in the idle line: its completion
        // comes before the interval check, which no idle line passes.
        const bool lastBitIdle = state == Bits && i == 2 * w + 4 && d > hi2;
        if (!lastBitIdle && !fits(raw)) {
            broken(e);
            return;
        }
        if (state == LeaderMark) {
            if (tm.in(6, d))
                ref = e, state = LeaderSpace;
            else
                broken(e);
            return;
        }
        if (state == LeaderSpace) {
            if (tm.in(2, d)) {
                put(e, kLeader);
                ref = e;
                i = 0;
                value = 0;
                weight = 1;
                polarity = 1;
                miss = 0;
                state = Bits;
            } else {
                broken(e);
            }
            return;
        }
        // A bit ends when the next boundary or the next bit's centre shows.
        const int before = i;
        bool flip = false, onEdge = false;
        if (i == 3) {
            if (tm.in(2, d))
                ref = e, i = 4;
            else if (tm.in(4, d))
                i = 4, ref = e - t2, flip = true;
            else
                ++miss;
        } else if (i == 4) {
            if (tm.in(4, d))
                ref = e, i = 5;
            else if (tm.in(5, d))
                i = 5, ref = e - t1, flip = true;
            else
                ++miss;
        } else if (i == 2 * w + 4) {
            if (tm.in(2, d))
                ref = e, ++i, onEdge = true;
            else if (d > hi2)
                ++i, ref += t2, flip = true;
            else
                ++miss;
        } else {
            if (tm.in(2, d)) {
                ref = e, ++i;
            } else if (tm.in(3, d)) {
                ++i, ref = e - t1, flip = true;
            } else if (double(raw) > longGap) {
                if (i == 2 * w + 5) {
                    ++miss;
                } else {
                    broken(e);
                    return;
                }
            }
        }
        if (i != before) {
            value += weight * uint32_t(polarity);
            weight /= 2;
            uint32_t field = 0;
            if (i == 1) {
                field = kStartBit;
                weight = 4;
            } else if (i == 4) {
                field = kMode;
                weight = 1;
            } else if (i == 5) {
                field = kToggle;
                weight = 1u << (w - 1);
            } else if (i == w + 5) {
                field = kControl;
                weight = 1u << (w - 1);
            } else if (i == 2 * w + 5) {
                field = kInformation;
            }
            if (field) {
                put(ref, field | value);
                value = 0;
                miss = 0;
            }
            if (flip)
                polarity ^= 1;
            if (field == kInformation) {
                // Ended on this edge: idle is looked for from the next one.
                state = Idle;
                if (!onEdge)
                    idleStep(e);
                return;
            }
        }
        if (miss > 2)
            broken(e);
    });
    // A last information bit of 1 runs into the idle line, and at the end of
    // a capture no edge comes after it: it completes at the range end.
    if (done && state == Bits && i == 2 * w + 4 && rangeEnd - ref > hi2) {
        ref += t2;
        value += weight * uint32_t(polarity);
        put(ref, kInformation | value);
        state = Idle;
    }
    return done;
}

bool VkRC6::runCarrier(paSampleCursor& cursor, bool invert, int pass) {
    DecodeDataSetting* c = cursor.context();
    const Rc6Timing tm(c->sampleRate, true);
    const int64_t t1 = tm.t[1], hi6 = tm.high[6];
    const int64_t period = c->sampleRate * 27 / 1000000;
    const int64_t burstLow = int64_t(float(period) * 7.5f / 10), burstHigh = period * 15 / 10;
    const int w = width;
    // Half-bit units after the start bit: mode 0-5, toggle 6-9 (halves of
    // two units), control from 10, information from 10 + 2w.
    const int controlUnit = 10, infoUnit = 10 + 2 * w, lastUnit = 10 + 4 * w;
    uint8_t unitLevel[10 + 4 * 16];
    int64_t unitPos[10 + 4 * 16];
    int units = 0;
    enum { NoFrame, StartBit, InFrame } frame = NoFrame;
    bool completed = false, justCompleted = false;
    int64_t infoEnd = 0, lastBurstEnd = 0, fieldStart = 0;
    int fieldUnit = 0; // first unit of the field being filled
    positions.append(rangeStart);
    auto put = [&](int64_t at, uint32_t code) {
        if (codes.count() == 0)
            codes.append(kIdle);
        positions.append(std::max(at, positions.last()));
        codes.append(code);
    };
    auto close = [&] {
        frame = NoFrame;
        units = 0;
    };
    auto fail = [&] {
        put(fieldStart, kError);
        close();
    };
    // The bits of units [first, first + 2 n x half): a mark half first reads 1.
    auto fieldValue = [&](int first, int bits, int half, bool* ok) {
        uint32_t v = 0;
        for (int b = 0; b < bits; ++b) {
            const int u = first + 2 * half * b;
            bool same = true;
            for (int k = 1; k < half; ++k)
                same = same && unitLevel[u + k] == unitLevel[u] &&
                       unitLevel[u + half + k] == unitLevel[u + half];
            if (!same || unitLevel[u] == unitLevel[u + half])
                *ok = false;
            v = v << 1 | unitLevel[u];
        }
        return v;
    };
    // Fields whose units are all at hand.
    auto settle = [&] {
        struct Field {
            int first, bits, half;
            uint32_t kind;
        };
        const Field fields[] = {{0, 3, 1, kMode},
                                {6, 1, 2, kToggle},
                                {controlUnit, w, 1, kControl},
                                {infoUnit, w, 1, kInformation}};
        for (const Field& f : fields) {
            const int end = f.first + 2 * f.bits * f.half;
            if (fieldUnit != f.first || units < end)
                continue;
            bool ok = true;
            const uint32_t v = fieldValue(f.first, f.bits, f.half, &ok);
            fieldStart = unitPos[f.first];
            if (!ok) {
                fail();
                return;
            }
            put(fieldStart, f.kind | v);
            fieldUnit = end;
            if (end < lastUnit)
                fieldStart = unitPos[end < units ? end : units - 1];
            if (f.kind == kInformation) {
                completed = true;
                infoEnd = unitPos[end - 1] + t1;
            }
        }
    };
    // A mark or space of the frame: its half-bit units, or an error.
    auto level = [&](uint8_t mark, int64_t from, int64_t to) {
        const int64_t d = to - from;
        const int n = tm.in(1, d) ? 1 : tm.in(2, d) ? 2 : tm.in(3, d) ? 3 : 0;
        if (n == 0 || units + n > lastUnit) {
            fail();
            return false;
        }
        for (int k = 0; k < n; ++k) {
            unitLevel[units] = mark;
            unitPos[units++] = to - (n - k) * t1;
        }
        settle();
        return frame != NoFrame;
    };
    auto burst = [&](int64_t markStart, int64_t markEnd, int64_t spaceEnd) {
        const int64_t mark = markEnd - markStart, space = spaceEnd - markEnd;
        lastBurstEnd = markEnd;
        const bool wasCompleted = justCompleted;
        justCompleted = false;
        if (frame == NoFrame) {
            if (tm.in(6, mark) && tm.in(2, space)) {
                put(markStart, kLeader);
                frame = StartBit;
                completed = false;
                return;
            }
            if (codes.count() == 0)
                codes.append(kIdle);
            else if (space > hi6 && !wasCompleted)
                put(markEnd, kIdle);
            else
                put(markStart, kError);
            return;
        }
        if (frame == StartBit) {
            fieldStart = markStart;
            if (!tm.in(1, mark) || !(tm.in(1, space) || tm.in(2, space))) {
                fail();
                return;
            }
            put(markStart, kStartBit);
            frame = InFrame;
            units = 0;
            fieldUnit = 0;
            fieldStart = tm.in(1, space) ? spaceEnd : spaceEnd - t1;
            if (tm.in(2, space)) {
                unitLevel[units] = 0;
                unitPos[units++] = spaceEnd - t1;
            }
            return;
        }
        if (!level(1, markStart, markEnd))
            return;
        if (space > hi6) {
            // The idle line: a last half-bit of space ran into it.
            if (!completed && fieldUnit == infoUnit && lastUnit - units <= 2) {
                while (units < lastUnit) {
                    unitLevel[units] = 0;
                    unitPos[units] = units ? unitPos[units - 1] + t1 : markEnd;
                    ++units;
                }
                settle();
            }
            if (frame != NoFrame) {
                put(completed ? infoEnd : lastBurstEnd, kIdle);
                close();
                justCompleted = true;
            }
            return;
        }
        level(0, markEnd, spaceEnd);
    };

    int64_t burstStart = -1, lastRise = -1, lastFall = -1;
    const auto progress = [pass](int64_t p) { return int32_t(500 * (pass - 1) + p / 2); };
    const bool done = vqplugin::walkLineEdges(cursor, channel, progress, [&](bool high, int64_t e) {
        if (high == invert) { // a falling edge (of the inverted levels in pass 2)
            lastFall = e;
            return;
        }
        const int64_t p = lastRise >= 0 ? e - lastRise : -1;
        lastRise = e;
        if (p > burstLow && p < burstHigh)
            return; // the burst goes on
        if (burstStart >= 0 && lastFall > burstStart)
            burst(burstStart, lastFall, e);
        burstStart = e;
    });
    if (done && frame == InFrame && fieldUnit >= infoUnit && burstStart >= 0 && lastFall > burstStart)
        burst(burstStart, lastFall, std::max(rangeEnd, lastFall + hi6 + 1));
    return done;
}
