// The basic LA trigger program: a sequence of up to 16 stages, each a level
// pattern with edges, held for a duration where it has one; completing a
// stage of the trigger-stage mask fires (after the pass count), any other
// one moves to the next stage in use. A width record instead measures how
// long the stage-0 pattern holds and compares that with T1 and T2.
#include "SceneTrigger.h"

#include <algorithm>

namespace vqsim {

namespace {

constexpr uint32_t kNoDuration = 0xFFFFFFFFu;
constexpr int kWidthCodeNone = 4;

struct Stage {
    int index;
    uint16_t value, mask, rising, falling;
    uint64_t duration; // samples; 0 none
    bool hasEdges() const { return (rising | falling) != 0; }
};

class BasicTrigger : public SceneTrigger {
public:
    BasicTrigger(std::vector<Stage> stages, uint16_t fireMask, uint32_t passCount)
        : m_stages(std::move(stages)), m_fireMask(fireMask), m_passCount(passCount) {}

    void arm() override {
        m_armed = true;
        restart(m_sample);
    }

    bool feed(uint64_t sample, uint32_t value, uint64_t* at) override {
        if (!m_started) {
            // The first value has no edge.
            m_started = true;
            m_sample = sample;
            m_value = value;
            if (m_armed)
                restart(sample);
        } else if (m_armed && !m_fired) {
            holdUntil(sample);
            if (!m_fired)
                change(sample, m_value, value);
        }
        m_sample = sample;
        m_value = value;
        if (m_fired && at)
            *at = m_at;
        return m_fired;
    }

private:
    bool levels(const Stage& s, uint16_t v) const { return ((v ^ s.value) & s.mask) == 0; }

    static bool edges(const Stage& s, uint16_t prev, uint16_t cur) {
        const uint16_t rose = uint16_t(~prev & cur), fell = uint16_t(prev & ~cur);
        for (int k = 0; k < 16; ++k) {
            const uint16_t bit = uint16_t(1u << k);
            const bool r = s.rising & bit, f = s.falling & bit;
            if (!r && !f)
                continue;
            const bool ok = (r && f) ? ((rose | fell) & bit) != 0 : r ? (rose & bit) != 0 : (fell & bit) != 0;
            if (!ok)
                return false;
        }
        return true;
    }

    void restart(uint64_t at) {
        m_stage = 0;
        m_entered = at;
        enterChecks(at, m_value);
    }

    // A stage just entered at `at` with the channels at v: a timed stage
    // needs its pattern now, a plain level stage may complete at once.
    void enterChecks(uint64_t at, uint16_t v) {
        for (int guard = 0; guard < 17 && !m_fired; ++guard) {
            const Stage& s = m_stages[size_t(m_stage)];
            if (s.duration) {
                if (!levels(s, v) && m_stage != 0)
                    restartAtZero(at, v);
                return;
            }
            if (s.hasEdges() || !levels(s, v))
                return;
            if (!complete(at))
                return;
        }
    }

    void restartAtZero(uint64_t at, uint16_t v) {
        m_stage = 0;
        m_entered = at;
        const Stage& s = m_stages[0];
        if (!s.duration && !s.hasEdges() && levels(s, v))
            if (complete(at))
                enterChecks(at, v);
    }

    // The stage completes at `at`; true when a next stage was entered.
    bool complete(uint64_t at) {
        const Stage& s = m_stages[size_t(m_stage)];
        if (m_fireMask & (1u << s.index)) {
            if (m_passes < m_passCount) {
                ++m_passes;
                m_stage = 0;
                m_entered = at;
                return false;
            }
            m_fired = true;
            m_at = at;
            return false;
        }
        if (size_t(m_stage) + 1 >= m_stages.size()) {
            m_stage = 0;
            m_entered = at;
            return false;
        }
        ++m_stage;
        m_entered = at;
        return true;
    }

    // The channels stay at m_value up to `until`: timed stages run out.
    void holdUntil(uint64_t until) {
        for (int guard = 0; guard < 17 && !m_fired; ++guard) {
            const Stage& s = m_stages[size_t(m_stage)];
            if (!s.duration || !levels(s, m_value) || m_entered + s.duration > until)
                return;
            const uint64_t at = m_entered + s.duration;
            if (complete(at))
                enterChecks(at, m_value);
            else
                return;
        }
    }

    void change(uint64_t at, uint16_t prev, uint16_t cur) {
        const Stage& s = m_stages[size_t(m_stage)];
        if (s.duration) {
            if (!levels(s, cur))
                restartAtZero(at, cur);
            return;
        }
        if (!levels(s, cur) || (s.hasEdges() && (prev == cur || !edges(s, prev, cur))))
            return;
        if (complete(at))
            enterChecks(at, cur);
    }

    std::vector<Stage> m_stages;
    uint16_t m_fireMask;
    uint32_t m_passCount;
    uint32_t m_passes = 0;
    bool m_started = false, m_armed = false, m_fired = false;
    int m_stage = 0;
    uint64_t m_entered = 0, m_at = 0, m_sample = 0;
    uint16_t m_value = 0;
};

// Width comparison codes as the width dialog produces them; with T1 = T2 the
// range codes compare for equality.
enum WidthCode { kWidthAtMost = 0, kWidthAbove = 1, kWidthInRange = 2, kWidthOutside = 3 };

// A pulse of the stage-0 pattern is judged where it ends, the first moment
// its width is known whatever the comparison; one that already holds as the
// capture starts has no known width and is not judged.
class WidthTrigger : public SceneTrigger {
public:
    WidthTrigger(uint16_t value, uint16_t mask, int code, uint64_t t1, uint64_t t2, uint64_t rate,
                 uint64_t clock, uint32_t passCount)
        : m_value(value), m_mask(mask), m_code(code), m_t1(t1), m_t2(t2), m_rate(rate), m_clock(clock),
          m_passCount(passCount) {}

    void arm() override { m_armed = true; }

    bool feed(uint64_t sample, uint32_t value, uint64_t* at) override {
        const bool holds = ((value ^ m_value) & m_mask) == 0;
        if (!m_started) {
            m_started = true;
            m_inPulse = m_unseen = holds;
        } else if (!m_fired) {
            if (holds && !m_inPulse) {
                m_inPulse = true;
                m_unseen = false;
                m_start = sample;
            } else if (!holds && m_inPulse) {
                m_inPulse = false;
                if (m_armed && !m_unseen && matches(sample - m_start)) {
                    if (m_passes < m_passCount) {
                        ++m_passes;
                    } else {
                        m_fired = true;
                        m_at = sample;
                    }
                }
            }
        }
        if (m_fired && at)
            *at = m_at;
        return m_fired;
    }

private:
    bool matches(uint64_t samples) const {
        const uint64_t w = uint64_t((unsigned __int128)samples * m_clock / (m_rate ? m_rate : 1));
        const bool inRange = m_t1 == m_t2 ? w == m_t1 : (w > m_t1 && w <= m_t2);
        switch (m_code) {
        case kWidthAtMost:
            return w <= m_t1;
        case kWidthAbove:
            return w > m_t1;
        case kWidthInRange:
            return inRange;
        default:
            return !inRange;
        }
    }

    uint16_t m_value, m_mask;
    int m_code;
    uint64_t m_t1, m_t2, m_rate, m_clock;
    uint32_t m_passCount, m_passes = 0;
    bool m_started = false, m_armed = false, m_fired = false, m_inPulse = false, m_unseen = false;
    uint64_t m_start = 0, m_at = 0;
};

} // namespace

std::unique_ptr<SceneTrigger> makeBasicTrigger(const uint8_t* p, uint64_t rate, uint32_t passCount) {
    auto word = [&](int k) { return le16(p + 2 * k); };
    const uint64_t width = uint64_t(le32(p + 4)) | uint64_t(le32(p + 8)) << 32;
    const uint16_t fireMask = word(61);
    const uint64_t clock = triggerClock(rate);
    const int widthCode = int(width >> 61);
    if (widthCode < kWidthCodeNone) {
        if (word(10) == 0)
            return nullptr;
        const uint64_t ticks36 = 0xFFFFFFFFFull;
        const uint64_t t2 = (uint64_t(le32(p + 12)) | uint64_t(le32(p + 16)) << 32) & ticks36;
        return std::make_unique<WidthTrigger>(word(64), word(80), widthCode, width & ticks36, t2, rate, clock,
                                              passCount);
    }
    // The manual trigger (no stage fires) is not evaluated: the capture
    // triggers where it was asked to.
    if (widthCode != kWidthCodeNone || fireMask == 0)
        return nullptr;
    std::vector<Stage> stages;
    for (int s = 0; s < 16; ++s) {
        if (word(10 + s) == 0)
            continue;
        const uint32_t ticks = le32(p + 52 + 4 * s);
        Stage st{s, word(64 + s), word(80 + s), word(96 + s), word(112 + s), 0};
        if (ticks != kNoDuration)
            st.duration = std::max<uint64_t>(1, uint64_t((unsigned __int128)ticks * rate / clock));
        stages.push_back(st);
    }
    if (stages.empty())
        return nullptr;
    // A first stage that fires on anything is the free-run program.
    const Stage& first = stages.front();
    if ((fireMask & (1u << first.index)) && !first.mask && !first.hasEdges() && !first.duration &&
        passCount == 0)
        return nullptr;
    return std::make_unique<BasicTrigger>(std::move(stages), fireMask, passCount);
}

} // namespace vqsim
