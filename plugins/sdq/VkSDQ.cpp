/*
 * Turns one captured single-wire channel into timed items, read either as reset, presence and byte
 * transactions or as a stream of 10 us bit cells. decode sets the range, opens a cursor and picks
 * one of two decoders by the model in the mode word. Both turn the sample rate into sample counts,
 * then walk the line's changes and measure the run that a change ends, keeping their state in
 * locals. Transactions are held back until a long pulse ends them, because their byte codes carry
 * the byte count; the bit stream adds its items as it goes.
 */
#include "plugins/sdq/VkSDQ.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstring>

namespace sdq {

namespace {
void (*g_sdqNoticeHook)(const char*) = nullptr;

// floor(rate * ns / 10^9 + offset), truncated as the bounds are.
int64_t sdqBound(int64_t rate, double ns, double offset) {
    return int64_t(std::trunc(double(rate) * ns / 1e9 + offset));
}
} // namespace

void setNoticeHook(void (*hook)(const char* text)) {
    g_sdqNoticeHook = hook;
}

const char* sampleRateErrorText() {
    return "SDQ: the sample rate is 0, so no pulse can be timed. Set the capture's sample rate and decode "
           "again.";
}

// The margin m is taken off the limits a pulse must exceed and added to the one a 1's low must
// stay under. At 100 MHz the period is 10 ns, so m is 20, reset 48000 - 20 = 47980, presence 5980
// and bit1 1520 samples.
TransactionTiming transactionTiming(int64_t rate) {
    TransactionTiming t{};
    // Twice the sample period in nanoseconds, taken as a number of samples.
    t.m = rate > 0 ? 2 * (1000000000LL / rate) : 0;
    const double m = double(t.m);
    t.reset = sdqBound(rate, 480000, -m);
    t.presenceGap = sdqBound(rate, 15000, -m);
    t.presence = sdqBound(rate, 60000, -m);
    t.bit1 = sdqBound(rate, 15000, m);
    t.tail = sdqBound(rate, 120000, m);
    return t;
}

// The last four bounds are rounded so that integer comparisons agree with the fractional limits.
// At 2.5 MHz t10 is 25 samples: longLow is 33 for 32.5, shortCell 23 for 22.5 and lateCell 27 for
// 27.5.
BitStreamTiming bitStreamTiming(int64_t rate) {
    BitStreamTiming t{};
    t.t5 = sdqBound(rate, 5000, 0);
    t.t10 = sdqBound(rate, 10000, 0);
    t.t70 = sdqBound(rate, 70000, 0);
    const double t10 = double(t.t10);
    // Integer run lengths against the floating-point bounds.
    t.gap = int64_t(std::floor(3 * t10));
    // A break is a low of at least 1.3 t10: at 1 MHz a 13 us break is 13
    // samples, which "more than" would take for a data cell.
    t.longLow = (13 * t.t10 + 9) / 10;
    t.shortCell = int64_t(std::ceil(0.9 * t10));
    t.lateCell = int64_t(std::floor(1.1 * t10));
    return t;
}

} // namespace sdq

using namespace sdq;

namespace {
// Bits beyond this many bytes are ignored, but the long pulse still closes the transaction with
// the bytes it has.
constexpr int kSdqMaxBytes = 32;
} // namespace

// Bits 16 to 23 of the mode word hold two selectors, a nibble each, and a nibble above 6 becomes
// 0. So 0x93 keeps its low 3, loses the 9 and reaches selectorRange as 0x03.
void VkSDQ::setRangeFromSettings(const DecodeDataSetting* context) {
    uint32_t selectors = (uint32_t(context->settingWords[kWordMode]) >> 16) & 0xFF;
    // Selectors past cursor E (6) name the buffer's head or tail.
    if ((selectors & 0xF) > 6)
        selectors &= 0xF0;
    if ((selectors >> 4) > 6)
        selectors &= 0x0F;
    selectorRange(context, selectors, &rangeStart, &rangeEnd);
}

void VkSDQ::decode(DecodeDataSetting* context) {
    setRangeFromSettings(context);
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const bool bitStream = model(mode) == kBQ2025;
    if (bitStream)
        context->roleCount = 1;
    if (context->sampleRate <= 0) {
        if (g_sdqNoticeHook)
            g_sdqNoticeHook(sampleRateErrorText());
        return;
    }
    const int channel = context->roleChannels[0];
    // The decoders' state buffer is 16 bytes, one bit a channel, so 127 is the last channel it can
    // hold. An empty range leaves without items.
    if (channel < 0 || channel >= 128 || rangeStart >= rangeEnd)
        return;
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    if (bitStream)
        decodeBitStream(cursor, context);
    else
        decodeTransactions(cursor, context);
}

namespace {

// A transaction passes through these in order: a long low, the high after it, the presence low,
// the first byte and the later bytes. A run longer than t.reset leads back to Hunt from any of
// them.
enum class SdqState { Hunt, Reset, PresenceWait, BitsFirst, Bits };

// What a transaction collects until the long pulse that ends it.
struct SdqTransaction {
    int64_t resetStart = 0, presenceStart = 0;
    int64_t eighthStart = -1; // start of the eighth bit of the last byte that reached it
    int64_t bytePos[kSdqMaxBytes + 1] = {};
    uint8_t bytes[kSdqMaxBytes] = {};
};

// The items of a transaction of `count` bytes; `limit` is the next item's
// earliest start, which the closing idle must not pass. Out of line: the
// walk's state stays in registers.
__attribute__((noinline)) void sdqEmit(paBuildReport& out, const SdqTransaction& tr, int count,
                                       int64_t lastEdge, int64_t tail, int64_t limit) {
    // The number of bytes is known only now, and each byte's code needs it. Bits of an unfinished
    // last byte are not in count and give no item.
    out.addItem(tr.resetStart, kReset);
    out.addItem(tr.presenceStart, kPresence);
    for (int k = 0; k < count; ++k)
        out.addItem(tr.bytePos[k], byteCode(count, k, tr.bytes[k]));
    // No byte reached its eighth bit: the transaction closes after its last edge.
    int64_t end = (tr.eighthStart >= 0 ? tr.eighthStart : lastEdge) + tail;
    if (end > limit)
        end = limit;
    out.addItem(end, kIdle);
}

} // namespace

// In the walk, high is the level after the change at x, so w is the length of the opposite level
// that has just ended. Bits gather in cur, lowest first. An early stop returns false without the
// closing idle.
bool VkSDQ::decodeTransactions(paSampleCursor& cursor, DecodeDataSetting* context) {
    const TransactionTiming t = transactionTiming(context->sampleRate);
    uint8_t state[16];
    const int64_t start = rangeStart;
    cursor.seek(start, state);
    addItem(start, kIdle);
    paProgress progress(context, rangeStart, rangeEnd, 0);

    SdqTransaction tr;
    SdqState s = SdqState::Hunt;
    int bitIndex = 0, byteCount = 0;
    bool haveFall = false;
    int64_t fall = 0, p = start;

    uint32_t cur = 0; // the bits of the byte being read

    const bool walked = vqplugin::walkLineChanges(
        cursor, context->roleChannels[0], progress, true, [&](bool high, int64_t x) {
            const int64_t w = x - p;
            // A long run of either level ends the transaction. A long low is also the next reset:
            // the state is back at Hunt before the switch looks at the same run. The closing idle
            // must then not pass p, where that reset begins.
            if (w > t.reset) {
                if (s == SdqState::BitsFirst || s == SdqState::Bits)
                    sdqEmit(*this, tr, byteCount, p, t.tail, high ? p : x);
                bitIndex = 0;
                byteCount = 0;
                cur = 0;
                s = SdqState::Hunt;
            }
            if (high) {
                switch (s) {
                case SdqState::Hunt:
                    tr.resetStart = p;
                    if (w > t.reset)
                        s = SdqState::Reset;
                    break;
                case SdqState::PresenceWait:
                    if (w > t.presence) {
                        s = SdqState::BitsFirst;
                        bitIndex = 0;
                        cur = 0;
                        haveFall = false;
                    }
                    break;
                // After the first byte the low alone decides a bit, at its rising edge. At 100 MHz
                // a low of 500 samples is under bit1 (1520) and gives a 1, a low of 3000 gives a
                // 0.
                case SdqState::Bits:
                    if (byteCount < kSdqMaxBytes) {
                        cur |= uint32_t(w < t.bit1) << bitIndex;
                        if (++bitIndex == 8) {
                            tr.bytes[byteCount++] = uint8_t(cur);
                            cur = 0;
                            bitIndex = 0;
                        }
                    }
                    break;
                default:
                    break;
                }
            } else {
                switch (s) {
                // The presence item includes the high before the presence low, so it starts at p,
                // where the reset's low ended. Too short a high keeps the state, and the next
                // falling edge tries again.
                case SdqState::Reset:
                    memset(tr.bytes, 0, sizeof tr.bytes);
                    memset(tr.bytePos, 0, sizeof tr.bytePos);
                    tr.eighthStart = -1;
                    cur = 0;
                    tr.presenceStart = p;
                    if (w > t.presenceGap)
                        s = SdqState::PresenceWait;
                    break;
                case SdqState::BitsFirst:
                    if (byteCount < kSdqMaxBytes) {
                        // The host's bit: a 1 is high for longer than it was low.
                        if (haveFall) {
                            cur |= uint32_t(w > p - fall) << bitIndex;
                            if (++bitIndex == 8) {
                                tr.bytes[byteCount++] = uint8_t(cur);
                                cur = 0;
                                bitIndex = 0;
                                s = SdqState::Bits;
                            }
                        }
                        // This edge ends one bit and begins the next, so p - fall will be the new
                        // bit's low time. The first edge after the presence has no bit behind it,
                        // which haveFall marks.
                        fall = x;
                        haveFall = true;
                        if (bitIndex == 0)
                            tr.bytePos[byteCount] = x;
                    }
                    break;
                case SdqState::Bits:
                    if (byteCount < kSdqMaxBytes && bitIndex == 0)
                        tr.bytePos[byteCount] = x;
                    break;
                default:
                    break;
                }
                // Of the bits' starts only the eighth's is ever read.
                if (byteCount < kSdqMaxBytes && bitIndex == 7)
                    tr.eighthStart = x;
            }
            p = x;
        });
    if (!walked || abortRequested(context))
        return false;
    // No change comes after a quiet end, so the rest of the range stands in for the long pulse. If
    // it is no longer than t.reset, the open transaction gives no items.
    if (rangeEnd - p > t.reset && (s == SdqState::BitsFirst || s == SdqState::Bits))
        sdqEmit(*this, tr, byteCount, p, t.tail, rangeEnd);
    addItem(int64_t(context->PositionTable[0]), kIdle);
    return true;
}

// A cell is a low and the high after it, complete at the next falling edge, and a low shorter than
// t5 is a 1. A short cell or a break inside a byte counts as an error; one is tolerated, two stop
// the output until a run longer than t.gap.
bool VkSDQ::decodeBitStream(paSampleCursor& cursor, DecodeDataSetting* context) {
    const BitStreamTiming t = bitStreamTiming(context->sampleRate);
    const bool bitDisplay = (uint32_t(context->settingWords[kWordMode]) & kBitDisplay) != 0;
    const int byteIndex = context->roleChannels[0] >> 3;
    const uint8_t mask = uint8_t(1u << (context->roleChannels[0] & 7));
    uint8_t state[16];
    const int64_t start = rangeStart;
    cursor.seek(start, state);
    paProgress progress(context, rangeStart, rangeEnd, 0);

    // Codes start at the position given before them.
    int64_t pending = start;
    auto code = [&](uint32_t c) { addItem(pending, c); };

    int64_t p = start, p2 = start, low = 0;
    int bits = 0, errors = 0;
    // tag follows bit 0 of the last command and is carried into the data codes after it: command
    // 0x25 gives 0xFE000025, and data 0x40 behind it gives 0xEE000040.
    uint32_t value = 0, tag = kTagEven, kind = kCommand;
    bool longLow = false, firstByte = true;
    bool cellLow = false; // the last change ended a cell's low
    bool high = (state[byteIndex] & mask) != 0;

    // The last byte of a command, whose eighth cell's high ran into a gap,
    // takes that cell's bit from its low time; in bit display that cell
    // gives its bit alike. The item ends with the nominal cell.
    auto closeCommand = [&](bool rising, int64_t w) {
        if (errors >= 2)
            return false;
        // At 1 MHz, let the eighth low run from 500 to 503 and the high after it outlast the gap.
        // The low of 3 is under t5 (5), so bit 7 is set, and pending becomes 500 + 10 = 510, where
        // the caller's idle begins.
        if (!bitDisplay && bits == 7) {
            const int64_t eighthLow = rising ? w : low;
            const uint32_t b = value | (uint32_t(eighthLow < t.t5) << 7);
            if (kind == kCommand)
                tag = (b & 1) ? kTagOdd : kTagEven;
            code(kind + (tag << 24) + b);
        } else if (bitDisplay && cellLow && !rising) {
            code(kBit + (low < t.t5 ? 1u : 0u));
        } else {
            return false;
        }
        pending = p2 + t.t10;
        return true;
    };

    const bool walked = vqplugin::walkLineChanges(
        cursor, context->roleChannels[0], progress, true, [&](bool rising, int64_t x) {
            const int64_t w = x - p;
            bool cells = true;
            // closeCommand must run before the clearing below, as it reads bits, value and errors.
            // In byte display fewer than seven collected bits are lost with the gap.
            if (w > t.gap) {
                firstByte = true;
                if (closeCommand(rising, w)) {
                    code(kIdle);
                    pending = x;
                }
                bits = 0;
                value = 0;
                errors = 0;
                longLow = false;
                kind = kCommand;
                // A falling edge after a gap begins a cell; it ends none.
                cells = rising;
            } else if (errors >= 2) {
                cells = false;
            }
            const bool endedCellLow = cells && rising && w < t.longLow;
            if (cells) {
                if (rising) {
                    low = w;
                    // The break is noted here and handled at the next falling edge, so the high
                    // behind it counts as part of the break and not as a cell.
                    if (w >= t.longLow)
                        longLow = true;
                } else if (longLow) {
                    kind = kCommand;
                    if (bits > 0)
                        ++errors;
                    code(kIdle);
                    pending = x;
                    bits = 0;
                    value = 0;
                    longLow = false;
                } else {
                    const int64_t c = w + low;
                    if (c < t.shortCell)
                        ++errors;
                    const uint32_t one = low < t.t5 ? 1u : 0u;
                    if (!bitDisplay) {
                        value |= one << bits;
                        if (++bits == 8) {
                            if (errors < 2) {
                                if (kind == kCommand)
                                    tag = (value & 1) ? kTagOdd : kTagEven;
                                if (firstByte) {
                                    kind = kCommand;
                                    firstByte = false;
                                }
                                code(kind + (tag << 24) + value);
                                kind = kData;
                                // A late cell ends its item at the nominal length and the rest is
                                // idle. At 1 MHz a low from 500 to 503 and a high up to 523 make c
                                // = 23, above 11: the idle starts at 510, the next item at 523.
                                if (c > t.lateCell) {
                                    pending = p - low + t.t10;
                                    code(kIdle);
                                }
                                pending = x;
                            }
                            bits = 0;
                            value = 0;
                        }
                    } else if (errors < 2) {
                        code(kBit + one);
                        if (c > t.lateCell) {
                            pending = p - low + t.t10;
                            code(kIdle);
                        }
                        pending = x;
                    }
                }
            }
            // Here the stretch since pending becomes idle even if closeCommand had nothing to
            // close.
            if (w > t.t70) {
                code(kIdle);
                pending = x;
                kind = kCommand;
                bits = 0;
                value = 0;
                errors = 0;
            }
            // Updated last, like p2 and p, because closeCommand needs them as the previous change
            // left them.
            cellLow = endedCellLow;
            high = rising;
            p2 = p;
            p = x;
        });
    if (!walked || abortRequested(context))
        return false;
    const int64_t end = int64_t(context->PositionTable[0]);
    // A command the line's quiet end closes keeps its last byte too.
    if (rangeEnd - p > t.gap)
        closeCommand(!high, rangeEnd - p);
    code(kEndMarker);
    // The idle starts one sample before the capture end, or at pending if that is later, so that
    // positions do not run backwards.
    if (end - 1 > pending)
        pending = end - 1;
    code(kIdle);
    addItem(end, kIdle);
    return true;
}

void VkSDQ::updateColumnWidths(DecodeDataSetting* context) {
    fillColumnWidths(context);
}
