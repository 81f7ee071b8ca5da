#include "plugins/swim/VkSWIM.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>

namespace swimdec {

namespace {
void (*g_noticeHook)(const char*) = nullptr;
} // namespace

void setNoticeHook(void (*hook)(const char* text)) {
    g_noticeHook = hook;
}

const char* settingsErrorText() {
    return "Settings error: the sample rate gives no sample in 3 us (333.334 kHz at least), "
           "no SWIM bit can be timed";
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kRangeWord]) & 0xFFu, start, end);
}

int64_t initialReference(int64_t sampleRate) {
    if (sampleRate <= 0)
        return 0;
    return int64_t(double(sampleRate) / 1e12 * 3e6);
}

} // namespace swimdec

using namespace swimdec;

namespace {

// The bounds of the walk in samples. A time bound compared as "exceeds" or
// "below" on whole sample counts is the floor or the ceiling of its
// floating-point sample count.
struct SwimBounds {
    explicit SwimBounds(int64_t rate) {
        const double s = double(rate) / 1e12;
        reference = int64_t(s * 3e6);
        gap = int64_t(std::floor(s * 4e6));
        ackWindow = int64_t(std::ceil(s * 16e6));
        silence = int64_t(std::floor(s * 100e6));
        const double halves[4] = {250e6, 333e6, 500e6, 666e6}; // ps
        for (int j = 0; j < 4; ++j) {
            const double nominal = s * 2 * halves[j];
            pulseLow[j] = int64_t(std::floor(0.8 * nominal));
            pulseHigh[j] = int64_t(std::ceil(1.2 * nominal));
        }
    }
    int64_t reference, gap, ackWindow, silence;
    // A period q matches frequency j when pulseLow < q < pulseHigh.
    int64_t pulseLow[4], pulseHigh[4];
};

inline uint32_t oddBits(const uint8_t* b, int from, int to) {
    uint32_t n = 0;
    for (int i = from; i <= to; ++i)
        n += b[i];
    return n & 1u;
}

// The walk's state between the batches of changes.
class SwimWalk {
public:
    SwimWalk(VkSWIM* out, const SwimBounds& b, int64_t end)
        : m_out(out), m_b(b), m_reference(b.reference), m_end(end) {}

    // A batch of changes with the hot state in locals: a bit inside a frame
    // and a rising edge too short for an entry pulse take the short path; a
    // frame's first bit, its end and the pulse windows go out of line.
    void run(const int64_t* positions, const uint8_t (*states)[16], int count, int byteIndex, uint8_t mask) {
        int64_t fall = m_fall, rise = m_rise, reference = m_reference;
        int n = m_n, level = m_level;
        const int64_t gap = m_b.gap, quiet = m_b.pulseLow[0];
        for (int i = 0; i < count; ++i) {
            const int now = (states[i][byteIndex] & mask) ? 1 : 0;
            if (now == level)
                continue; // the reset line alone
            level = now;
            const int64_t x = positions[i];
            if (now) {
                const int64_t r0 = rise;
                rise = x;
                if ((x - r0 > quiet || m_pulsing) && fall > 0) {
                    m_n = n;
                    pulseWindows(x, r0);
                    n = m_n;
                }
                continue;
            }
            if (fall > 0) {
                const int64_t low = rise - fall, period = x - fall;
                const bool shorter = period < reference;
                const uint8_t bit = uint8_t(2 * low < (shorter ? period : reference));
                if (shorter && bit)
                    reference = period;
                if (n == 0)
                    m_e[0] = fall;
                m_bits[n] = bit;
                ++n;
                m_e[n] = x;
                if (n >= 2 && n != 11 && !(period > gap && x - rise > gap)) {
                    fall = x;
                    continue;
                }
            }
            m_fall = fall;
            m_rise = rise;
            m_n = n;
            m_reference = reference;
            frameEdge(x);
            fall = x;
            n = m_n;
        }
        m_fall = fall;
        m_rise = rise;
        m_n = n;
        m_reference = reference;
        m_level = level;
    }

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }

    // A falling edge by itself: the line taken as low at the walk's end.
    void falling(int64_t x) {
        if (m_fall > 0) {
            const int64_t low = m_rise - m_fall, period = x - m_fall;
            uint8_t bit;
            if (period < m_reference) {
                bit = 2 * low < period;
                if (bit)
                    m_reference = period;
            } else {
                bit = 2 * low < m_reference;
            }
            if (m_n == 0)
                m_e[0] = m_fall;
            if (m_n < 16)
                m_bits[m_n] = bit;
            ++m_n;
            if (m_n < 16)
                m_e[m_n] = x;
        }
        frameEdge(x);
        m_level = 0;
    }

private:
    // A falling edge after its bit was measured: the frame's end, its
    // acknowledge, the silence; F becomes x.
    __attribute__((noinline)) void frameEdge(int64_t x) {
        const bool gap = (x - m_fall > m_b.gap && x - m_rise > m_b.gap) || m_n == 11;
        const bool ack =
            (m_k >= 1 && m_waiting && x - m_fall < m_b.ackWindow && m_n == 1) || (gap && m_n == 1);
        if (!ack && !gap) {
            m_fall = x;
            return;
        }
        if (ack) {
            if (m_waiting)
                completeWithAck(m_bits[0], m_e[0], x);
        } else {
            frameEnd(x);
        }
        if (x - m_rise > m_b.silence) {
            if (m_waiting) {
                completeWithoutAck(x);
                nextField();
            }
            m_suppressed = false;
        }
        m_n = 0;
        m_fall = x;
    }

    // A rising edge at x whose period from r0 may match an entry frequency,
    // or that ends a train. Bits gathered across a train's pulses are no
    // frame: one open at its second period or its end is dropped.
    __attribute__((noinline)) void pulseWindows(int64_t x, int64_t r0) {
        const int64_t q = x - r0;
        for (int j = 0; j < 4; ++j) {
            if (q > m_b.pulseLow[j] && q < m_b.pulseHigh[j]) {
                if (m_counts[j] == 0)
                    m_trainStart = r0;
                if (++m_counts[j] == 2) {
                    // A frame still waiting ends unanswered where the train began.
                    if (m_waiting)
                        completeWithoutAck(m_trainStart);
                    m_n = 0;
                    // Placed at the train's start, but not before a frame's
                    // closing idle appended since: positions only go on.
                    const int64_t last = m_out->positions.last();
                    m_out->addItem(m_trainStart > last ? m_trainStart : last, kPulseCodes[j]);
                    m_train = true;
                }
            } else {
                m_counts[j] = 0;
            }
        }
        const bool counting = (m_counts[0] | m_counts[1] | m_counts[2] | m_counts[3]) != 0;
        if (m_train && !counting) {
            m_out->addItem(r0, kIdle);
            m_train = false;
            m_n = 0;
        }
        m_pulsing = counting || m_train;
    }

    void nextField() {
        if (m_k < 5)
            ++m_k;
    }

    // A gap (or the eleventh bit) ended the bits gathered at the fall x: a
    // frame by their count.
    void frameEnd(int64_t x) {
        const uint8_t* b = m_bits;
        switch (m_n) {
        case 0:
            break;
        case 5:
        case 6:
            if (m_suppressed) {
                malformed();
                break;
            }
            if (m_waiting)
                completeWithoutAck(m_e[0]);
            m_k = 0;
            m_out->addItem(m_e[0], kKindCommand | kHeader | b[0]);
            {
                const uint32_t v = uint32_t(4 * b[1] + 2 * b[2] + b[3]);
                const uint32_t ok = uint32_t(b[4] == oddBits(b, 1, 3));
                wait(kKindCommand, v, ok, 4);
            }
            if (m_n == 6)
                completeWithAck(b[5], m_e[5], x);
            break;
        case 10:
        case 11: {
            if (m_waiting) {
                // The frame before ends here, unanswered: this one is the field after it.
                completeWithoutAck(m_e[0]);
                nextField();
            }
            const uint32_t kind = kindOf(m_k);
            m_out->addItem(m_e[0], kind | kHeader | b[0]);
            uint32_t v = 0;
            for (int i = 1; i <= 8; ++i)
                v = v << 1 | b[i];
            wait(kind, v, uint32_t(b[9] == oddBits(b, 1, 8)), 9);
            if (m_n == 11)
                completeWithAck(b[10], m_e[10], x);
            break;
        }
        default:
            malformed();
            break;
        }
    }

    void malformed() {
        if (m_waiting)
            completeWithoutAck(m_e[0]);
        m_out->addItem(m_e[0], kIdle);
        m_suppressed = true;
    }

    void wait(uint32_t kind, uint32_t value, uint32_t parityOk, int parityIndex) {
        m_waiting = true;
        m_kind = kind;
        m_valueAt = m_e[1];
        m_valueCode = kind | kValue | value;
        m_parityAt = m_e[parityIndex];
        m_parityCode = kind | kParity | parityOk << 1 | m_bits[parityIndex];
        m_parityOk = parityOk;
        m_duration = m_e[1] - m_e[0];
    }

    // `next`: the fall after the frame, where whatever follows it begins.
    void completeWithAck(uint32_t a, int64_t q, int64_t next) {
        m_out->addItem(m_valueAt, m_valueCode + kAckSeen + (a ? kAckBit : 0) + (m_parityOk ? kParityOk : 0));
        m_out->addItem(m_parityAt, m_parityCode);
        m_out->addItem(q, m_kind | kAck | a);
        m_out->addItem(closing(q + m_duration, next), kIdle);
        nextField();
        m_waiting = false;
    }

    void completeWithoutAck(int64_t next) {
        m_out->addItem(m_valueAt, m_valueCode + (m_parityOk ? kParityOk : 0));
        m_out->addItem(m_parityAt, m_parityCode);
        m_out->addItem(closing(m_parityAt + m_duration, next), kIdle);
        m_waiting = false;
    }

    // A frame's closing idle mark, one bit on, stays inside the range and
    // before the next frame: a target may answer sooner than one host bit
    // after the acknowledge.
    int64_t closing(int64_t at, int64_t next) const {
        const int64_t limit = next < m_end ? next : m_end;
        return at < limit ? at : limit;
    }

    VkSWIM* m_out;
    const SwimBounds& m_b;
    int64_t m_reference;
    int64_t m_end;
    int64_t m_fall = 0, m_rise = 0;
    int m_n = 0;
    uint8_t m_bits[16] = {};
    int64_t m_e[16] = {};
    int m_k = 5;
    bool m_suppressed = false;
    bool m_waiting = false;
    uint32_t m_kind = 0, m_valueCode = 0, m_parityCode = 0, m_parityOk = 0;
    int64_t m_valueAt = 0, m_parityAt = 0, m_duration = 0;
    int m_counts[4] = {};
    int64_t m_trainStart = 0;
    bool m_train = false;
    bool m_pulsing = false; // a counter or the train flag is set
    int m_level = 1;
};

} // namespace

void VkSWIM::decode(DecodeDataSetting* context) {
    swimdec::decodeRange(context, &rangeStart, &rangeEnd);
    const int channel = context->roleChannels[0];
    const int reset = context->roleChannels[1];
    if (initialReference(context->sampleRate) <= 0) {
        // Every bound is a time at the sample rate: said once, nothing decoded.
        if (g_noticeHook)
            g_noticeHook(settingsErrorText());
        return;
    }
    if (channel < 0 || channel >= 128)
        return;
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    if (reset >= 0 && reset < 128)
        cursor.addChannel(reset);
    const int64_t end = cursor.rangeEnd();
    const int byteIndex = channel >> 3;
    const uint8_t mask = uint8_t(1u << (channel & 7));

    uint8_t state[16] = {};
    cursor.seek(1, state);
    const SwimBounds bounds(context->sampleRate);
    SwimWalk walk(this, bounds, end);
    walk.setLevel((state[byteIndex] & mask) ? 1 : 0);
    paProgress progress(context, cursor.rangeStart(), end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int64_t last = cursor.rangeStart();
    int n;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0])) {
            // Stopped: the line taken as low once more where the walk stands.
            if (walk.level())
                walk.falling(last);
            return;
        }
        walk.run(positions, states, n, byteIndex, mask);
        last = positions[n - 1];
    }
    // The capture's end reads as a low level: it ends what the line left open.
    if (walk.level())
        walk.falling(end > last ? end : last);
}
