// The basic LA trigger program: a sequence of up to 16 stages, each a level
// pattern with edges, held for a duration where it has one; completing a
// stage of the trigger-stage mask fires (after the pass count), any other
// one moves to the next stage in use.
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

    bool feed(uint64_t sample, uint16_t value, uint64_t* at) override {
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

} // namespace

std::unique_ptr<SceneTrigger> makeBasicTrigger(const uint8_t* p, uint64_t rate, uint32_t passCount) {
    auto word = [&](int k) { return le16(p + 2 * k); };
    const uint64_t width = uint64_t(le32(p + 4)) | uint64_t(le32(p + 8)) << 32;
    const uint16_t fireMask = word(61);
    // Width comparisons and the manual trigger (no stage fires) are not
    // evaluated: the capture triggers where it was asked to.
    if (int(width >> 61) != kWidthCodeNone || fireMask == 0)
        return nullptr;
    const uint64_t clock = triggerClock(rate);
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
