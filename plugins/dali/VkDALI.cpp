#include "plugins/dali/VkDALI.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstring>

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

// The walk's timing and what it keeps of the open frame for the items: its
// bytes, where they end, and the backward frame's answer. The bit state
// itself the walk keeps in locals.
struct VkDALI::Walk {
    double T = 0, T11 = 0, T09 = 0; // the bit time, 1.1 and 0.9 of it, in samples
    int64_t last = 0;               // the capture's last sample
    uint32_t b1 = 0, b2 = 0, b3 = 0;
    int64_t byte1Start = 0, end1 = 0, end2 = 0, end3 = 0, lastBoundary = 0;
    uint32_t response = 0;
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

void VkDALI::emitFrame(Walk& w, int n, int64_t lastPosition, int64_t limit) {
    const uint32_t v8 = w.b1, v16 = (w.b1 << 8) | w.b2, v24 = (w.b1 << 16) | (w.b2 << 8) | w.b3;
    if (n <= 16) {
        append(kStart + v8, w.byte1Start, limit);
        append(kBackward + ((w.response & 0xFFFu) << 8) + v8, lastPosition, limit);
    } else if (n <= 24) {
        append(kStart + v16, w.byte1Start, limit);
        append(kByte1 + v16, w.end1, limit);
        append(kByte2 + v16, lastPosition, limit);
    } else {
        append(kStart + v24, w.byte1Start, limit);
        append(kByte1 + v24, w.end1, limit);
        append(kByte2 + v24, w.end2, limit);
        append(kByte3 + v24, lastPosition, limit);
    }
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
    auto at = [&](int64_t from, double bits) { return int64_t(double(from) + bits * w.T); };

    // The thresholds as whole samples: a distance d in samples is more than
    // T11 exactly when it is more than floor(T11), and a position reaches
    // e + T09 exactly when it reaches the ceiling of that sum.
    const int64_t high11 = int64_t(std::floor(w.T11)), high22 = int64_t(std::floor(T22));
    auto dueAfter = [&](int64_t e) {
        const double t = double(e) + w.T09;
        const int64_t whole = int64_t(t); // toward zero: the ceiling unless t > 0 has a fraction
        return whole + int64_t(double(whole) < t);
    };

    paProgress progress(c, m_start, m_end, 0);
    enum { kBatch = 256 };
    int64_t pos[kBatch];
    uint8_t states[kBatch][16];
    int64_t prev = m_start;
    const int byte = m_byte, shift = m_shift;
    const int64_t last = w.last;
    int64_t e = 0, due = dueAfter(e), R1 = 0, R0 = 0, F1 = 0, F0 = 0;
    bool synced = false;
    int taken = 0; // bits of the open frame, its start bit included
    uint32_t g = 0;
    for (int got; (got = m_cursor->nextChanges(pos, states, kBatch)) > 0;) {
        // The host is asked for a stop once a batch.
        if (!progress.update(pos[got - 1])) {
            // Aborted: nothing of the walk is kept.
            resetArrays();
            return false;
        }
        for (int i = 0; i < got; ++i) {
            const int64_t p = pos[i];
            const int next = (states[i][byte] >> shift) & 1;
            if (next == level)
                continue;
            level = next;
            if (next) {
                R0 = R1;
                R1 = p;
            } else {
                F0 = F1;
                F1 = p;
            }
            const bool atLast = p == last;
            if ((synced && p >= due) || atLast) {
                // At the capture's last sample the bit is read as after the walk.
                const uint32_t bit = atLast ? (F0 < R0) : (R0 < F0);
                ++taken;
                if (taken <= 25) {
                    const int64_t d = p - e;
                    if (d <= high11)
                        e = p;
                    else if (d <= high22)
                        e = (prev + p) / 2;
                    else
                        e = at(e, 1);
                    due = dueAfter(e);
                }
                if (taken == 1) {
                    w.byte1Start = e;
                    g = w.b1 = w.b2 = w.b3 = 0;
                } else {
                    g = ((g << 1) | bit) & 0xFFu;
                    if (taken == 9 || taken == 17 || taken == 25) {
                        (taken == 9 ? w.b1 : taken == 17 ? w.b2 : w.b3) = g;
                        (taken == 9 ? w.end1 : taken == 17 ? w.end2 : w.end3) = e;
                        w.lastBoundary = e;
                    }
                }
            }
            if (F1 - R1 > high11 || atLast) {
                if (taken > 0) {
                    if (taken < 9) {
                        // Too short for a byte: its positions come from its own bits.
                        w.end1 = e;
                        w.lastBoundary = e;
                    }
                    const int64_t lastEnd = taken <= 16 ? w.end1 : taken <= 24 ? w.end2 : w.end3;
                    emitFrame(w, taken, lastEnd, p);
                    w.response = responseIndexAfter(w.b1, w.b2);
                    append(kStop1, at(w.lastBoundary, 1), p);
                    append(kStop2, at(w.lastBoundary, 2), p);
                }
                e = p;
                due = dueAfter(e);
                taken = 0;
                append(kIdle, p, p);
                synced = true;
            }
            prev = p;
        }
    }
    m_previous = prev;
    m_current = prev;

    // The bit no later change has ended.
    const uint32_t bit = F0 < R0;
    g = ((g << 1) | bit) & 0xFFu;
    const int n = taken + 1;
    if (n >= 9) {
        const bool completes = n == 9 || n == 17 || n == 25;
        int64_t lastEnd;
        if (completes) {
            (n == 9 ? w.b1 : n == 17 ? w.b2 : w.b3) = g;
            w.lastBoundary = e;
            lastEnd = at(e, 1);
            (n == 9 ? w.end1 : n == 17 ? w.end2 : w.end3) = lastEnd;
        } else {
            lastEnd = n <= 16 ? w.end1 : n <= 24 ? w.end2 : w.end3;
        }
        emitFrame(w, n, lastEnd, m_end);
        const int x = completes ? 1 : 0;
        const uint32_t tail[3] = {kStop1, kStop2, kIdle};
        for (int k = 0; k < 3; ++k) {
            const int64_t end = at(w.lastBoundary, double(x + 1 + k));
            if (end < m_end)
                append(tail[k], end, m_end);
        }
    }
    append(kIdle, m_end, m_end);
    addItem(m_end, kIdle);
    return true;
}
