/*
 * Turns one captured channel into a queue of timed item codes. decode() first estimates the
 * half-bit time from the pulse widths, then walks the signal changes in batches. The pulses of
 * ordinary characters are counted directly in its own loop, and the other pulses go through
 * pulse() to CbusLineDecoder, whose verdict selects the item to emit. Both paths must classify a
 * width alike, since they hand word, count, state and previous width back and forth and share
 * line.markers. Finished characters go to onCharacter(); while it holds characters in the rows,
 * line items and unknown items are added to the rows too, so that the order is kept.
 */
#include "plugins/mhl_cbus/VkCBUS.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstring>

using namespace cbus;

// ---- line decoder ----------------------------------------------------------

void CbusLineDecoder::reset() {
    // halfBit, sampleRate and the cached divider are left as they are, so the caller sets the
    // first two after a reset, as decode() does.
    lineState = kWaitStart;
    pulseLevel = 0;
    word = 0;
    halfBitCount = 0;
    std::memset(markers, 0, sizeof markers);
    previousNs = 0;
    longLow = false;
    trainCount = 0;
    firstWakeNs = 0;
    wakeGapNs = 0;
}

// Drops the partial word and waits for a new start. markers[0] keeps the start of the failed
// stretch and markers[1] takes its end, which is where emitUnknown() finds them.
uint32_t CbusLineDecoder::error(int64_t b) {
    word = 0;
    lineState = kWaitStart;
    markers[1] = b;
    return kError;
}

void CbusLineDecoder::prepare() {
    const int64_t hb = halfBit > 0 ? halfBit : 1;
    // The divider is rebuilt only when the half-bit time has changed, because feedPulse() comes
    // through here for every pulse.
    if (m_divider.divisor() != hb)
        m_divider.set(hb);
    if (m_rateFor != sampleRate) {
        // Whole nanoseconds per sample first: above 1 GHz every width is 0 ns.
        m_rateFor = sampleRate;
        m_nsPerSample = sampleRate > 0 ? 100000000000LL / sampleRate / 100 : 0;
    }
}

uint32_t CbusLineDecoder::feedPulse(int64_t a, int64_t b) {
    const int64_t width = b - a;
    prepare();
    // Rounds the width to the nearest whole number of half bits, halves going up. With a half bit
    // of 24 samples, 35 samples give 350/24 = 14, then 19/10 = 1, while 36 samples give 15, then
    // 20/10 = 2. minWidth() is the inverse of this, so the two must change together.
    const int64_t n = (m_divider.quotient(width * 10) + 5) / 10;
    const int64_t ns = m_nsPerSample * width;
    const uint32_t verdict = classify(a, b, n, ns);
    // Stored after classify(), which still needs the width of the pulse before this one.
    previousNs = ns;
    return verdict;
}

uint32_t CbusLineDecoder::classify(int64_t a, int64_t b, int64_t n, int64_t ns) {
    const int64_t hb = halfBit > 0 ? halfBit : 1;
    auto within = [](int64_t v, int64_t target, int64_t tolerance) {
        return v >= target - tolerance && v <= target + tolerance;
    };
    switch (lineState) {
    case kWaitStart:
        word = 0;
        halfBitCount = 0;
        // A low pulse is judged by its width alone: 3 half bits start a character, 2 are an
        // arbitration low of the sink, 6 to 10 one of the source. 99.5 ms or more is only
        // remembered in longLow, as the possible lead-in of a discovery train. Other widths are
        // errors.
        if (!pulseLevel) {
            longLow = false;
            if (n == 3) {
                markers[0] = a;
                lineState = kSyncLow;
                return kContinue;
            }
            if (n == 2 || (n >= 6 && n <= 10)) {
                markers[0] = a;
                markers[1] = b;
                return n == 2 ? kArbitrationSink : kArbitrationSource;
            }
            if (ns >= 99500000) {
                longLow = true;
                return kContinue;
            }
            markers[0] = a;
            return error(b);
        }
        // A high pulse matters here only after a low of at least 80 µs; otherwise it is the gap
        // between characters. 9.5 to 35.5 ms opens a wake train, and 80 to 120 µs opens a
        // discovery train if the low before it was the long one.
        if (previousNs >= 80000) {
            trainCount = 0;
            if (ns >= 9500000 && ns <= 35500000) {
                firstWakeNs = ns;
                // The middle gap of the wake train is expected to be 41 ms longer than its first
                // pulse, so a first pulse of 20 ms calls for a gap of 61 ms.
                wakeGapNs = ns + 41000000;
                markers[0] = a;
                lineState = kWakeTrain;
            } else if (ns >= 80000 && ns <= 120000 && longLow) {
                markers[0] = a;
                lineState = kDiscoveryTrain;
            }
            longLow = false;
        }
        return kContinue;
    case kSyncLow:
        if (n != 1)
            return error(b);
        markers[1] = b;
        // The leading 1 stands for the SYNC. With the 13 bits that follow, a complete word has 14
        // bits: SYNC in bit 13, header in 12-11, control in 10, data in 9-2, parity in 1 and ACK
        // in 0.
        word = 1;
        lineState = kHeader;
        return kContinue;
    case kHeader:
    case kControl:
    case kData:
        // Two pulses of one half bit make a 1, added on the second of them; one pulse of two half
        // bits makes a 0. A double pulse from an odd count would straddle two bits and is an
        // error. From word 1, the widths 1, 1, 2 give 3 and then 6.
        if (n == 1) {
            if (halfBitCount & 1)
                word = word * 2 + 1;
            halfBitCount += 1;
        } else if (n == 2 && !(halfBitCount & 1)) {
            word *= 2;
            halfBitCount += 2;
        } else {
            return error(b);
        }
        // The count leaves out the SYNC: 2 header bits end at 4, the control bit at 6 and 8 data
        // bits at 22. Each boundary is also the start of the next field's item.
        if (halfBitCount == 4) {
            markers[2] = b;
            lineState = kControl;
        } else if (halfBitCount == 6) {
            markers[3] = b;
            lineState = kData;
        } else if (halfBitCount == 22) {
            markers[4] = b;
            lineState = kParity;
        }
        return kContinue;
    case kParity:
        if (n <= 0)
            return error(b);
        if (halfBitCount == 22) {
            if (n == 1) {
                halfBitCount = 23;
                return kContinue;
            }
            if (n == 2) {
                word *= 2;
                markers[5] = b;
                halfBitCount = 24;
                lineState = kAck;
                return kContinue;
            }
            // Parity 0 and a missing ACK leave no change between them, so one long pulse covers
            // both. Two 0 bits are added, and the two boundaries are computed at 2 and 6 half bits
            // from the pulse's start.
            if (n >= 6) {
                word *= 4;
                markers[5] = a + 2 * hb;
                markers[6] = a + 6 * hb;
                halfBitCount = 28;
                lineState = kWaitStart;
                return kCharacterDone;
            }
            // At 3 to 5 half bits the pulse holds the parity 0 and runs on into the ACK field. The
            // parity's end is computed, and the next change decides the ACK.
            word *= 2;
            markers[5] = a + 2 * hb;
            halfBitCount = 24;
            lineState = kAck;
            return kContinue;
        }
        // Count 23: this pulse begins with the second half of a parity 1 and may continue into the
        // ACK field. From 5 half bits on, that is one for the parity and four for the field, the
        // ACK is missing and the character ends as not acknowledged.
        word = word * 2 + 1;
        markers[5] = a + hb;
        halfBitCount = 24;
        if (n >= 5) {
            word *= 2;
            markers[6] = a + 5 * hb;
            halfBitCount = 28;
            lineState = kWaitStart;
            return kCharacterDone;
        }
        lineState = kAck;
        return kContinue;
    case kAck:
        // The change that ends an ACK must come less than 4 half bits after the parity's end. A
        // character without ACK has already been completed in kParity.
        if (b >= markers[5] + 4 * hb)
            return error(b);
        markers[6] = b;
        word = word * 2 + 1;
        lineState = kWaitStart;
        return kCharacterDone;
    // trainCount numbers the pulses after the first: 0 and 1 match the first width within 4.5 ms,
    // 2 is the long gap within 7.5 ms, and 3 to 5 match the first width again. A first pulse of 20
    // ms thus leads to 20, 20, 61, 20, 20, 20 ms.
    case kWakeTrain:
        if (trainCount > 5)
            return kContinue;
        if (trainCount == 2) {
            if (!within(ns, wakeGapNs, 7500000))
                return error(b);
            trainCount = 3;
            return kContinue;
        }
        if (!within(ns, firstWakeNs, 4500000))
            return error(b);
        if (trainCount == 5) {
            trainCount = 0;
            markers[1] = b;
            lineState = kWaitStart;
            return kWake;
        }
        ++trainCount;
        return kContinue;
    case kDiscoveryTrain:
        // The train has no fixed length: it lasts while pulses stay near 100 µs and ends at the
        // first one that does not. At least three must follow the opening pulse. The item ends at
        // a, the start of the pulse that broke the train, and that pulse is used up here.
        if (ns >= 79500 && ns <= 120500) {
            ++trainCount;
            return kContinue;
        }
        if (trainCount <= 2)
            return error(b);
        markers[1] = a;
        lineState = kWaitStart;
        return kDiscovery;
    default:
        return error(b);
    }
}

// ---- half-bit estimate -----------------------------------------------------

int64_t VkCBUS::estimateHalfBit(paSampleCursor& cursor, int64_t start) {
    // One group of similar widths. mean is a rounded running value used for matching; sum holds
    // ten times the widths, so the final average can be rounded.
    struct Cluster {
        int64_t count, mean, sum;
    } c[8] = {};
    uint8_t st[16];
    int64_t p = start;
    if (cursor.seek(start, st) && cursor.nextChange(&p, st)) {
        // The first change only sets the starting point, so the stretch cut off by the range start
        // is not counted as a pulse.
        int64_t previous = p;
        for (int i = 0; i < 1000 && cursor.nextChange(&p, st); ++i) {
            const int64_t w = p - previous;
            previous = p;
            int k = 0;
            for (; k < 8; ++k) {
                Cluster& x = c[k];
                if (x.count == 0) {
                    x = {1, w, 10 * w};
                    break;
                }
                // A width joins a cluster when it lies within 80 to 120 percent of its mean: for a
                // mean of 24, from 20 to 28 samples.
                if (8 * x.mean <= 10 * w && 10 * w <= 12 * x.mean) {
                    x.mean = ((x.count * x.mean + w) * 10 / (x.count + 1) + 5) / 10;
                    ++x.count;
                    x.sum += 10 * w;
                    // Keeps the clusters in falling order of count, so that c[0] and c[1] are the
                    // two most frequent widths at the end.
                    for (int j = k; j > 0 && c[j].count > c[j - 1].count; --j) {
                        const Cluster t = c[j];
                        c[j] = c[j - 1];
                        c[j - 1] = t;
                    }
                    break;
                }
            }
            // With all eight in use, the new width replaces the last cluster, which has the lowest
            // count.
            if (k == 8)
                c[7] = {1, w, 10 * w};
        }
    }
    auto average = [](const Cluster& x) { return x.count ? (x.sum / x.count + 5) / 10 : 0; };
    const int64_t a = average(c[0]), b = average(c[1]);
    int64_t r;
    // If one of the two common widths is between 0.4 and 0.6 of the other, it is taken as the half
    // bit: for 24 and 48, 192 < 240 < 288 picks 24. Otherwise the smaller is taken. An empty
    // cluster averages 0, so the result is raised to 1 to remain usable as a divisor.
    if (4 * b < 10 * a && 10 * a < 6 * b)
        r = a;
    else if (4 * a < 10 * b && 10 * b < 6 * a)
        r = b;
    else
        r = a < b ? a : b;
    return r > 0 ? r : 1;
}

// ---- the decode ------------------------------------------------------------

void VkCBUS::beginItems() {
    transactionState = 0;
    chosenRow = kRawRow;
    rowCount = 0;
    m_codeQueue.clear();
    m_positionQueue.clear();
}

void VkCBUS::drain(bool all) {
    // The newest entries stay queued: a bad pulse may take back the last item.
    const size_t keep = all ? 0 : size_t(kLookBehind);
    // The two queues may drain by different amounts: codes held in the rows are not queued yet,
    // while their positions already are. They match by order, not by index within the queues.
    m_positionQueue.passOlder(keep, [this](const int64_t* p, size_t n) { positions.append(p, int64_t(n)); });
    m_codeQueue.passOlder(keep, [this](const uint32_t* c, size_t n) { codes.append(c, int64_t(n)); });
}

void VkCBUS::endItems() {
    // Characters still held at the end are written from the raw row, without an interpretation.
    for (int i = 0; i < rowCount; ++i)
        emitCharacter(rows[kRawRow][i]);
    rowCount = 0;
    drain(true);
}

namespace {

// A character's bits as the line decoder counts them, between calls of takeBits.
struct BitRun {
    // Carries a character that is cut by the end of a batch over to the next call.
    int64_t previous; // the last change taken
    uint32_t word;
    int32_t count;             // half bits
    int64_t controlAt, dataAt; // the changes that brought counts 4 and 6
};

// The widths of one half bit and of two: from `one`, spans of each.
struct HalfBitWidths {
    int64_t one;
    uint64_t oneSpan, twoSpan;
};

// Takes the changes from p on while each is one half bit, or two from an
// even count, up to the parity field (22 half bits); the first change not
// taken. Field by field: each field's start is the change that brings its
// count (4, 6, 22), which no change passes. Out of line: inside the decode's
// loop it would be short of registers.
__attribute__((noinline)) const int64_t* takeBits(const int64_t* p, const int64_t* end, BitRun& r,
                                                  const HalfBitWidths& widths) {
    const int64_t one = widths.one;
    const uint64_t oneSpan = widths.oneSpan, twoSpan = widths.twoSpan;
    int64_t previous = r.previous;
    uint32_t word = r.word;
    uint32_t count = uint32_t(r.count);
    bool broken = false;
    auto field = [&](uint32_t until) {
        for (; p != end && count < until; ++p) {
            const int64_t b = *p;
            // A width below `one` wraps to a huge unsigned value, so a single comparison checks
            // both limits. With a half bit of 24, `one` is 12 and both spans are 24: a width of 40
            // gives d = 28, which is not below 24, and 28 - 24 = 4 marks it as two.
            const uint64_t d = uint64_t(b - previous - one);
            const uint32_t isOne = d < oneSpan;
            const uint32_t isTwo = d - oneSpan < twoSpan;
            const uint32_t odd = count & 1;
            if (__builtin_expect(!(isOne | (isTwo & ~odd)), 0)) {
                broken = true;
                return false;
            }
            // Does without branches what the line decoder does in its bit states: the first half
            // of a 1 leaves the word alone, the second half shifts in a 1, and a double pulse
            // shifts in a 0.
            word = (word << (isTwo | odd)) | odd;
            count += 1 + isTwo;
            previous = b;
        }
        // False also when the changes run out inside the field; the count in BitRun then lets the
        // next call resume there. The limits are even and a double pulse needs an even count, so a
        // limit cannot be jumped over.
        return count == until;
    };
    if (count < 4 && field(4))
        r.controlAt = previous;
    if (!broken && count >= 4 && count < 6 && field(6))
        r.dataAt = previous;
    if (!broken && count >= 6)
        field(22);
    r.previous = previous;
    r.word = word;
    r.count = int32_t(count);
    return p;
}

} // namespace

void VkCBUS::decode(DecodeDataSetting* context) {
    rateMissing = false;
    beginItems();
    channel = context->roleChannels[0];
    if (context->sampleRate <= 0) {
        // Every width in time is counted from the sample rate: nothing to decode.
        rateMissing = true;
        return;
    }
    // The limit of 128 channels matches the 16 state bytes of each change, one bit per channel.
    if (channel < 0 || channel >= 128 || !decodeRange(context, &rangeStart, &rangeEnd))
        return;
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    addItem(0, kIdle);
    line.reset();
    halfBit = estimateHalfBit(cursor, rangeStart);
    line.halfBit = halfBit;
    line.sampleRate = context->sampleRate;

    uint8_t st[16];
    // The estimate has moved the cursor on, so it is set back to the range start.
    if (!cursor.seek(rangeStart, st)) {
        endItems();
        return;
    }
    paProgress progress(context, rangeStart, rangeEnd, 0);
    line.prepare();
    // A character's pulses (its SYNC, bits, parity and ACK) are the bulk of
    // the changes: they are taken here, counted in half bits by width as the
    // line decoder counts them; every other pulse goes to it.
    const int64_t hb = line.halfBit > 0 ? line.halfBit : 1;
    // The smallest widths that round to 1, 2 and 3 half bits. Taken after prepare(), they let the
    // loop compare sample counts without a division and still agree with feedPulse().
    const int64_t one = line.minWidth(1), two = line.minWidth(2), three = line.minWidth(3);
    const uint64_t oneSpan = uint64_t(two - one), twoSpan = uint64_t(three - two);
    const HalfBitWidths widths{one, oneSpan, twoSpan};
    const uint64_t threeSpan = uint64_t(line.minWidth(4) - three), upToFour = uint64_t(line.minWidth(5) - one);
    const int64_t nsPerSample = line.nsPerSample();
    BitRun run;
    run.previous = rangeStart;
    run.word = 0;
    run.count = 0;
    run.controlAt = run.dataAt = 0;
    int64_t previousNs = 0;
    uint32_t state = line.lineState;
    // Line states are single bits, so one mask tests all three bit-reading states.
    constexpr uint32_t kBitStates = kHeader | kControl | kData;
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    const int byte = channel >> 3, bit = channel & 7;
    for (;;) {
        const int got = cursor.nextChanges(at, states, kBatch);
        if (got <= 0)
            break;
        if (!progress.update(at[0])) {
            // A stopped decode publishes nothing.
            resetArrays();
            beginItems();
            return;
        }
        for (int i = 0; i < got;) {
            if (state & kBitStates) {
                // takeBits() goes by run.count, not by state, so after a batch break state may
                // still name an earlier field. It is brought up to date below, before the line
                // decoder can see it.
                i = int(takeBits(at + i, at + got, run, widths) - at);
                if (run.count >= 4)
                    line.markers[2] = run.controlAt;
                if (run.count >= 6)
                    line.markers[3] = run.dataAt;
                if (run.count == 22) {
                    line.markers[4] = run.previous;
                    state = kParity;
                    continue;
                }
                if (i == got)
                    break;
                state = run.count < 4 ? kHeader : run.count < 6 ? kControl : kData;
            } else {
                const int64_t b = at[i];
                const int64_t width = b - run.previous;
                bool done = false;
                switch (state) {
                case kWaitStart: {
                    // The states are those after the change, so the pulse that ended there had the
                    // opposite level.
                    const bool level = !((states[i][byte] >> bit) & 1);
                    if (!level && uint64_t(width - three) < threeSpan) {
                        line.longLow = false;
                        line.markers[0] = run.previous;
                        run.word = 0;
                        run.count = 0;
                        state = kSyncLow;
                        done = true;
                    } else if (level && previousNs < 80000) {
                        run.word = 0;
                        run.count = 0;
                        done = true;
                    }
                    break;
                }
                case kSyncLow:
                    if (uint64_t(width - one) < oneSpan) {
                        line.markers[1] = b;
                        run.word = 1;
                        state = kHeader;
                        done = true;
                    }
                    break;
                case kParity:
                    // A pulse of 3 half bits or more at count 22 is not taken here and reaches the
                    // line decoder, as does one of 5 or more at count 23. Those are the cases
                    // where the ACK field is merged into the pulse.
                    if (run.count == 22) {
                        if (uint64_t(width - one) < oneSpan) {
                            run.count = 23;
                            done = true;
                        } else if (uint64_t(width - two) < twoSpan) {
                            run.word *= 2;
                            line.markers[5] = b;
                            run.count = 24;
                            state = kAck;
                            done = true;
                        }
                    } else if (uint64_t(width - one) < upToFour) {
                        run.word = run.word * 2 + 1;
                        line.markers[5] = run.previous + hb;
                        run.count = 24;
                        state = kAck;
                        done = true;
                    }
                    break;
                case kAck:
                    if (b < line.markers[5] + 4 * hb) {
                        line.markers[6] = b;
                        run.word = run.word * 2 + 1;
                        state = kWaitStart;
                        // The word must be in the line decoder before the interpreter runs,
                        // because emitPlainCharacter() reads it from there, along with the
                        // markers.
                        line.word = run.word;
                        line.lineState = state;
                        transactionState = onCharacter(transactionState, run.word);
                        done = true;
                    }
                    break;
                default:
                    break;
                }
                if (done) {
                    previousNs = nsPerSample * width;
                    run.previous = b;
                    ++i;
                    continue;
                }
            }
            // Anything else: the line decoder on its own state.
            line.word = run.word;
            line.halfBitCount = run.count;
            line.lineState = state;
            line.previousNs = previousNs;
            const int64_t b = at[i];
            pulse(run.previous, b, ((states[i][byte] >> bit) & 1) ? 0 : 1);
            run.previous = b;
            state = line.lineState;
            run.word = line.word;
            run.count = line.halfBitCount;
            run.controlAt = line.markers[2];
            run.dataAt = line.markers[3];
            previousNs = line.previousNs;
            ++i;
        }
        drain(false);
    }
    endItems();
}

void VkCBUS::pulse(int64_t a, int64_t b, int32_t level) {
    line.pulseLevel = level;
    const uint32_t verdict = line.feedPulse(a, b);
    switch (verdict) {
    case kArbitrationSink:
    case kArbitrationSource:
        emitArbitration(verdict);
        break;
    case kCharacterDone:
        transactionState = onCharacter(transactionState, line.word);
        break;
    case kWake:
        emitWake();
        break;
    case kDiscovery:
        emitDiscovery();
        break;
    case kError:
        emitUnknown();
        break;
    default:
        break;
    }
}

// ---- items -----------------------------------------------------------------

namespace {
// Codes that are one item each; every other code is a character of seven.
bool singleItem(uint32_t code) {
    switch (code >> 16) {
    case kUnknown >> 16:
    case kIdle >> 16:
    case kArbSource >> 16:
    case kArbSink >> 16:
    case kWakePulse >> 16:
    case kDiscoveryPulse >> 16:
        return true;
    default:
        return false;
    }
}
int ones(uint32_t v) {
    return __builtin_popcount(v);
}
} // namespace

void VkCBUS::queueCode(uint32_t code) {
    m_codeQueue.push_back(code);
}

void VkCBUS::emitCharacter(uint32_t code) {
    if (singleItem(code)) {
        queueCode(code);
        return;
    }
    // For 0x3143 this gives header 2, control 0, byte 0x50, parity 1 and ACK 1.
    const uint32_t header = (code >> 11) & 3, control = (code >> 10) & 1, byte = (code >> 2) & 0xFF;
    const uint32_t parity = (code >> 1) & 1, ack = code & 1;
    // The upper half holds the kind given by the interpreter; zero means none, and the control bit
    // then selects the raw kind.
    uint32_t value = code & 0xFFFF0000u;
    if (!value)
        value = control ? kRawControl : kRawData;
    // The pointer is good only until the queue grows again, so all seven entries are written
    // before anything else is queued.
    uint32_t* out = m_codeQueue.extend(7);
    out[0] = kSyncCode;
    out[1] = kHeaderCode + header;
    out[2] = kPacketType + control;
    out[3] = value + byte;
    // The character's own bits: a held character is checked against itself,
    // not against the one the line decoder holds now.
    out[4] = (ones(code & 0x1FFE) % 2 == 0 ? kParityGood : kParityError) + parity;
    out[5] = ack ? kAckCode : kNack;
    out[6] = kIdle;
}

void VkCBUS::pushCharacterPositions() {
    // Markers 0 to 6 are the starts of the seven codes of emitCharacter(), in the same order, the
    // last being the return to idle. They must be copied before later pulses overwrite them.
    std::memcpy(m_positionQueue.extend(7), line.markers, 7 * sizeof line.markers[0]);
}

void VkCBUS::emitPlainCharacter() {
    emitCharacter(line.word & 0xFFFF);
    pushCharacterPositions();
}

void VkCBUS::makeRoom(int entries) {
    if (rowCount + entries > kRowSize)
        commit(chosenRow);
}

// While characters are held, the item goes into every row, so it keeps its place whichever row is
// committed. Rows with more than 250 entries are committed first to leave room for two more, and
// rowCount is then read again. The positions are queued directly in both cases.
void VkCBUS::lineItem(uint32_t code, uint32_t idleCode) {
    if (rowCount) {
        if (rowCount > 250)
            commit(chosenRow);
    }
    if (rowCount) {
        for (int r = 0; r < kRows; ++r) {
            rows[r][rowCount] = code;
            rows[r][rowCount + 1] = idleCode;
        }
        rowCount += 2;
    } else {
        queueCode(code);
        queueCode(idleCode);
    }
    queuePosition(line.markers[0]);
    queuePosition(line.markers[1]);
}

void VkCBUS::emitArbitration(uint32_t verdict) {
    lineItem(verdict == kArbitrationSource ? kArbSource : kArbSink, kIdle);
}

void VkCBUS::emitWake() {
    lineItem(kWakePulse, kIdle);
}

void VkCBUS::emitDiscovery() {
    lineItem(kDiscoveryPulse, kIdle);
}

void VkCBUS::emitUnknown() {
    int k = 0;
    // Finds the latest time belonging to this bad stretch by walking on while the markers do not
    // decrease. Markers left from before the stretch lie earlier and stop the walk: 1000, 1300,
    // 900 gives k = 1, the end that error() stored.
    if (line.markers[0] != 0)
        while (k < 7 && line.markers[k + 1] >= line.markers[k])
            ++k;
    const bool held = rowCount != 0;
    const size_t count = held ? size_t(rowCount) : m_codeQueue.size();
    // Any row would do for this look back, since unknown and idle entries are the same in all of
    // them.
    auto code = [&](size_t i) { return held ? rows[0][i] : m_codeQueue[i]; };
    // An unknown item without an idle after it is still open, so it covers this pulse as well.
    if (count >= 1 && code(count - 1) == kUnknown)
        return;
    if (count >= 2 && code(count - 2) == kUnknown && code(count - 1) == kIdle && !m_positionQueue.empty()) {
        // One unknown item covers consecutive bad pulses.
        if (held)
            --rowCount;
        else
            m_codeQueue.pop_back();
        m_positionQueue.pop_back();
        return;
    }
    // After a bad low pulse the line is high, so an idle item follows. After a bad high pulse the
    // line is low and the next pulse follows directly.
    const bool withIdle = !line.pulseLevel;
    if (held) {
        makeRoom(withIdle ? 2 : 1);
        if (rowCount > 250)
            commit(chosenRow);
    }
    if (rowCount) {
        for (int r = 0; r < kRows; ++r) {
            rows[r][rowCount] = kUnknown;
            if (withIdle)
                rows[r][rowCount + 1] = kIdle;
        }
        rowCount += withIdle ? 2 : 1;
    } else {
        queueCode(kUnknown);
        if (withIdle)
            queueCode(kIdle);
    }
    queuePosition(line.markers[0]);
    if (withIdle)
        queuePosition(line.markers[k]);
}
