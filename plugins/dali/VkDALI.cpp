#include "plugins/dali/VkDALI.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace dali {

namespace {
uint32_t g_widths[6] = {0, 0, 0, 0, 0, 0};
const uint32_t kWidths[6] = {150, 200, 100, 550, 200, 0};
} // namespace

const char* settingsErrorText() {
    return "Settings error: sample rate 0, no DALI bit can be timed";
}

uint32_t* columnWidths() {
    return g_widths;
}

} // namespace dali

using namespace dali;

// The walk's timing, the bit state between batches, and what it keeps of
// the open frame for the items: each bit count's byte and bit boundary as
// they stood when the bit was taken, and the backward frame's answer.
struct VkDALI::Walk {
    double T = 0, T11 = 0, T09 = 0; // the bit time, 1.1 and 0.9 of it, in samples
    int64_t last = 0;               // the capture's last sample
    int64_t high11 = 0, high22 = 0; // 1.1 and 2.2 bit times as whole samples
    uint32_t response = 0;
    // The line's last edges, kept only for the walk's first changes: once
    // three are behind a change, which of the older two rose follows from
    // the change's own direction.
    int64_t R0 = 0, R1 = 0, F0 = 0, F1 = 0;
    int64_t changes = 0; // changes of the line taken, counted up to kPlain + 1
    int64_t e = 0, due = 0, prev = 0;
    bool synced = false;
    int level = 0;
    int taken = 0; // bits of the open frame, its start bit included
    uint32_t g = 0;
    // Written at every change under the bit count then (capped), so that a
    // count's entry is what its bit left.
    enum { kCounts = 27 };
    uint32_t byteAt[kCounts] = {}; // the bits taken, the newest in bit 0
    int64_t edgeAt[kCounts] = {};
    // The frame's byte that ends at bit count `count`, 0 before it.
    uint32_t byteOf(int count) const { return taken >= count ? byteAt[count] & 0xFFu : 0; }
    enum { kPlain = 4 };
};

VkDALI::VkDALI() = default;
VkDALI::~VkDALI() = default;

void VkDALI::updateColumnWidths(DecodeDataSetting*) {
    memcpy(columnWidths(), kWidths, sizeof kWidths);
}

void VkDALI::append(uint32_t code, int64_t end, int64_t limit) {
    // Segments follow each other: an end is never before the last one, nor
    // past the change the frame was closed at.
    if (end > limit)
        end = limit;
    if (end < m_segmentStart)
        end = m_segmentStart;
    addItem(m_segmentStart, code);
    m_segmentStart = end;
}

bool VkDALI::walk(paSampleCursor& cursor) {
    DecodeDataSetting* context = m_context;
    m_byte = m_channel >> 3;
    m_shift = m_channel & 7;
    m_segmentStart = 0;
    m_current = m_previous = m_start;
    if (context->sampleRate <= 0) {
        // No time base for a bit: said once across the range.
        append(kSettingsError, m_end, m_end);
        addItem(m_end, kIdle);
        return true;
    }
    uint8_t state[16] = {};
    cursor.seek(m_start, state);
    return walkFrom((state[m_byte] >> m_shift) & 1);
}

namespace {

// The position e + T09 first reaches (its ceiling), as the walk reads it in
// doubles.
inline int64_t dueAfter(int64_t e, double T09) {
    const double t = double(e) + T09;
    const int64_t whole = int64_t(t); // toward zero: the ceiling unless t > 0 has a fraction
    return whole + int64_t(double(whole) < t);
}

// The e below which e + dueStep is dueAfter(e): the sum's
// rounding keeps a fraction of T09 only while half a unit in the last
// place is smaller than it.
int64_t wholeDueLimit(double T09, int64_t dueStep) {
    const double whole = std::floor(T09), fraction = T09 - whole;
    int top = 53;
    if (fraction > 0)
        while (top > 1 && !(fraction > std::ldexp(1.0, top - 54)))
            --top;
    const int64_t limit = (int64_t(1) << top) - dueStep - 2;
    return limit > 0 ? limit : 0;
}

// d >= lim ? a : b, and d <= lim ? a : b, by a compare and a conditional
// move, never a branch: which changes are bits is the data's.
inline int64_t pickAtLeast(int64_t d, int64_t lim, int64_t a, int64_t b) {
#if defined(__x86_64__)
    asm("cmp %[lim], %[d]\n\tcmovge %[a], %[b]" : [b] "+r"(b) : [d] "r"(d), [lim] "r"(lim), [a] "r"(a) : "cc");
    return b;
#else
    return d >= lim ? a : b;
#endif
}
inline int64_t pickAtMost(int64_t d, int64_t lim, int64_t a, int64_t b) {
#if defined(__x86_64__)
    asm("cmp %[lim], %[d]\n\tcmovle %[a], %[b]" : [b] "+r"(b) : [d] "r"(d), [lim] "r"(lim), [a] "r"(a) : "cc");
    return b;
#else
    return d <= lim ? a : b;
#endif
}

} // namespace

template <class Put>
void VkDALI::frameItems(const Walk& w, int n, uint32_t b1, uint32_t b2, uint32_t b3, int64_t lastPosition,
                        Put&& put) {
    const uint32_t v8 = b1, v16 = (b1 << 8) | b2, v24 = (b1 << 16) | (b2 << 8) | b3;
    const int64_t byte1Start = w.edgeAt[1], end1 = w.edgeAt[9], end2 = w.edgeAt[17];
    if (n <= 16) {
        put(kStart + v8, byte1Start);
        put(kBackward + ((w.response & 0xFFFu) << 8) + v8, lastPosition);
    } else if (n <= 24) {
        put(kStart + v16, byte1Start);
        put(kByte1 + v16, end1);
        put(kByte2 + v16, lastPosition);
    } else {
        put(kStart + v24, byte1Start);
        put(kByte1 + v24, end1);
        put(kByte2 + v24, end2);
        put(kByte3 + v24, lastPosition);
    }
}

template <class Put> void VkDALI::frameEnd(Walk& w, int64_t p, Put&& put) {
    const int taken = w.taken;
    if (taken > 0) {
        const uint32_t b1 = w.byteOf(9), b2 = w.byteOf(17), b3 = w.byteOf(25);
        // Too short for a byte: its positions come from its own bits.
        const int64_t lastBoundary = taken >= 25   ? w.edgeAt[25]
                                     : taken >= 17 ? w.edgeAt[17]
                                     : taken >= 9  ? w.edgeAt[9]
                                                   : w.e;
        const int64_t lastEnd = taken <= 16 ? (taken >= 9 ? w.edgeAt[9] : w.e)
                                : taken <= 24 ? w.edgeAt[17]
                                              : w.edgeAt[25];
        frameItems(w, taken, b1, b2, b3, lastEnd, put);
        w.response = responseIndexAfter(b1, b2);
        put(kStop1, int64_t(double(lastBoundary) + w.T));
        put(kStop2, int64_t(double(lastBoundary) + 2 * w.T));
    }
    put(kIdle, p);
}

void VkDALI::closeFrame(Walk& w, int64_t p) {
    // A frame's items written in place where the arrays have room (a host
    // stream has none), its segments held between the last end and p.
    enum { kMost = 7 };
    int64_t* at = positions.room(kMost);
    uint32_t* code = at ? codes.room(kMost) : nullptr;
    if (code) {
        int64_t start = m_segmentStart;
        frameEnd(w, p, [&](uint32_t c, int64_t end) {
            end = end > p ? p : end;
            end = end < start ? start : end;
            *at++ = start;
            *code++ = c;
            start = end;
        });
        positions.commitTo(at);
        codes.commitTo(code);
        m_segmentStart = start;
    } else {
        frameEnd(w, p, [&](uint32_t c, int64_t end) { append(c, end, p); });
    }
    w.e = p;
    w.due = dueAfter(p, w.T09);
    w.taken = 0;
    w.synced = true;
}

void VkDALI::takeChange(Walk& w, int64_t p, int next) {
    w.level = next;
    const bool atLast = p == w.last;
    // At the capture's last sample the bit is read as after the walk.
    bool bit, frameEnd;
    if (w.changes < Walk::kPlain) {
        ++w.changes;
        if (next) {
            w.R0 = w.R1;
            w.R1 = p;
        } else {
            w.F0 = w.F1;
            w.F1 = p;
        }
        bit = atLast ? (w.F0 < w.R0) : (w.R0 < w.F0);
        frameEnd = w.F1 - w.R1 > w.high11;
    } else {
        w.changes = Walk::kPlain + 1;
        bit = atLast ? next : !next;
        frameEnd = !next && p - w.prev > w.high11;
    }
    if ((w.synced && p >= w.due) || atLast) {
        ++w.taken;
        if (w.taken <= 25) {
            const int64_t d = p - w.e;
            if (d <= w.high11)
                w.e = p;
            else if (d <= w.high22)
                w.e = (w.prev + p) / 2;
            else
                w.e = int64_t(double(w.e) + w.T);
            w.due = dueAfter(w.e, w.T09);
        }
        w.g = ((w.g << 1) | uint32_t(bit)) & 0xFFu;
    }
    const int k = w.taken < Walk::kCounts - 1 ? w.taken : Walk::kCounts - 1;
    w.byteAt[k] = w.g;
    w.edgeAt[k] = w.e;
    if (frameEnd || atLast)
        closeFrame(w, p);
    w.prev = p;
}

// A batch where the general step reduces to the plain one: three edges
// behind every change, e + dueStep the due position, no change at the last
// sample. A change is a bit's when it is dueStep past the boundary e; the
// bit is its own direction, and a fall after more than 1.1 bit times high
// ends the frame. e is the chain from change to change: a subtraction, two
// compares and two conditional moves. A function of its own, aligned, so
// that the loop's place in the code (and its speed) does not move with the
// code around it.
__attribute__((noinline, aligned(64))) void VkDALI::plainBatch(Walk& w, const int64_t* pos,
                                                               const uint8_t (*states)[16], int got, int byte,
                                                               int shift, int64_t dueStep) {
    const int64_t high11 = w.high11, high22 = w.high22;
    const double T = w.T;
    int64_t e = w.e, prev = w.prev;
    int lv = w.level, taken = w.taken;
    uint32_t g = w.g;
    uint32_t* const byteAt = w.byteAt;
    int64_t* const edgeAt = w.edgeAt;
    int64_t lim = w.synced ? dueStep : std::numeric_limits<int64_t>::max();
    for (int i = 0; i < got; ++i) {
        const int64_t p = pos[i];
        const int next = (states[i][byte] >> shift) & 1;
        if (next == lv)
            continue;
        lv = next;
        const int64_t d = p - e;
        const bool sample = d >= lim;
        int k;
        if (__builtin_expect(taken < 25, 1)) {
            if (__builtin_expect(d > high22, 0) && sample) {
                // No edge for more than 2.2 bit times: the boundary a bit on.
                e = int64_t(double(e) + T);
            } else {
                const int64_t at = pickAtMost(d, high11, p, (prev + p) >> 1);
                e = pickAtLeast(d, lim, at, e);
            }
            taken += sample;
            k = taken;
        } else {
            // Past a 24-bit frame the boundary stays.
            taken += sample;
            k = taken < Walk::kCounts - 1 ? taken : Walk::kCounts - 1;
        }
        // The byte is the low 8 bits; a bit shifts in only where one is taken.
        const uint32_t take = uint32_t(sample);
        g = (g + (g & -take)) | (take & uint32_t(next ^ 1));
        byteAt[k] = g;
        edgeAt[k] = e;
        if (__builtin_expect((p - prev > high11) & (next == 0), 0)) {
            w.e = e;
            w.taken = taken;
            closeFrame(w, p);
            e = p;
            taken = 0;
            lim = dueStep;
        }
        prev = p;
    }
    if (prev != w.prev)
        w.changes = Walk::kPlain + 1;
    w.e = e;
    w.prev = prev;
    w.level = lv;
    w.taken = taken;
    w.g = g;
    if (w.synced)
        w.due = e + dueStep;
}

bool VkDALI::walkFrom(int level) {
    DecodeDataSetting* c = m_context;
    const double rate = double(c->sampleRate);
    Walk w;
    w.T = rate * 833333333.0 / 1e12;
    w.T11 = rate * 916666666.0 / 1e12;
    w.T09 = rate * 749999999.0 / 1e12;
    const double T22 = 2.0 * w.T11;
    w.last = c->captureEnd != 0 ? c->captureEnd : int64_t(c->PositionTable[0]);
    // The thresholds as whole samples: a distance d in samples is more than
    // T11 exactly when it is more than floor(T11), and a position reaches
    // e + T09 exactly when it reaches the ceiling of that sum.
    w.high11 = int64_t(std::floor(w.T11));
    w.high22 = int64_t(std::floor(T22));
    w.level = level;
    w.prev = m_start;
    w.due = dueAfter(0, w.T09);
    const int64_t dueStep = int64_t(std::ceil(w.T09));
    // Below it e + dueStep is the due position; the walk's last sample
    // takes the general step.
    const int64_t plainBelow = std::min(wholeDueLimit(w.T09, dueStep), w.last);
    const double T = w.T;

    paProgress progress(c, m_start, m_end, 0);
    enum { kBatch = 256 };
    int64_t pos[kBatch];
    uint8_t states[kBatch][16];
    const int byte = m_byte, shift = m_shift;
    for (int got; (got = m_cursor->nextChanges(pos, states, kBatch)) > 0;) {
        // The host is asked for a stop once a batch.
        if (!progress.update(pos[got - 1])) {
            // Aborted: nothing of the walk is kept.
            resetArrays();
            return false;
        }
        int i = 0;
        for (; i < got && w.changes < Walk::kPlain; ++i) {
            const int next = (states[i][byte] >> shift) & 1;
            if (next != w.level)
                takeChange(w, pos[i], next);
        }
        if (i == got)
            continue;
        if (pos[got - 1] >= plainBelow || w.e < 0 || w.prev < 0) {
            for (; i < got; ++i) {
                const int next = (states[i][byte] >> shift) & 1;
                if (next != w.level)
                    takeChange(w, pos[i], next);
            }
            continue;
        }
        plainBatch(w, pos + i, states + i, got - i, byte, shift, dueStep);
    }
    m_previous = w.prev;
    m_current = w.prev;

    // The bit no later change has ended.
    const bool bit = w.changes <= Walk::kPlain ? w.F0 < w.R0 : w.level != 0;
    const uint32_t g = ((w.g << 1) | uint32_t(bit)) & 0xFFu;
    const int n = w.taken + 1, taken = w.taken;
    if (n >= 9) {
        const bool completes = n == 9 || n == 17 || n == 25;
        uint32_t b[3] = {w.byteOf(9), w.byteOf(17), w.byteOf(25)};
        int64_t lastEnd, lastBoundary;
        if (completes) {
            b[(n - 9) / 8] = g;
            lastBoundary = w.e;
            lastEnd = int64_t(double(w.e) + T);
        } else {
            lastBoundary = taken >= 25 ? w.edgeAt[25] : taken >= 17 ? w.edgeAt[17] : w.edgeAt[9];
            lastEnd = n <= 16 ? w.edgeAt[9] : n <= 24 ? w.edgeAt[17] : w.edgeAt[25];
        }
        frameItems(w, n, b[0], b[1], b[2], lastEnd, [&](uint32_t c, int64_t end) { append(c, end, m_end); });
        const int x = completes ? 1 : 0;
        const uint32_t tail[3] = {kStop1, kStop2, kIdle};
        for (int k = 0; k < 3; ++k) {
            const int64_t end = int64_t(double(lastBoundary) + double(x + 1 + k) * T);
            if (end < m_end)
                append(tail[k], end, m_end);
        }
    }
    append(kIdle, m_end, m_end);
    addItem(m_end, kIdle);
    return true;
}
