// The I2S trigger: SCK, WS and SD, data latched on the rising SCK edge, the
// word of a channel starting one clock after WS changes (WS low: left). One
// hardware trigger, no state machine: a data pattern, a level edge or a
// glitch (a step between two words of a channel) on the words of the chosen
// audio channel, held for the command's frames; or the timing check of SCK
// and of WS and SD against it.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

// Payload offsets in the command.
constexpr int kPayload = 20;
constexpr uint8_t kDataTrigger = 0x80, kTimingTrigger = 0x20;
enum EdgeKind { kNoEdge = 0, kRisingEdge = 1, kFallingEdge = 2, kGlitch = 3 };
enum Compare { kEqual, kNotEqual, kAtMost, kAtLeast, kInside, kOutside };
constexpr int kLeft = 0, kBoth = 2, kRight = 3;

class I2sTrigger : public SceneTrigger {
public:
    I2sTrigger(const uint8_t* c, int sck, int ws, int sd) : m_sck(sck), m_ws(ws), m_sd(sd) {
        const uint8_t* p = c + kPayload;
        m_bits = (p[3] & 0x1F) + 1;
        m_edge = p[10] & 3;
        m_channel = (p[10] >> 4) & 3;
        m_frames = uint32_t(le16(p + 11)) + 1;
        m_compare = p[13] & 7;
        m_a = int32_t(le32(p + 14));
        m_maskA = le32(p + 18);
        m_b = int32_t(le32(p + 22));
    }

    void arm() override { m_armed = true; }

    bool feed(uint64_t sample, uint32_t value, uint64_t* at) override {
        const int sck = (value >> m_sck) & 1;
        if (!m_fired && m_started && sck && !m_clk)
            rising(sample, (value >> m_ws) & 1, (value >> m_sd) & 1);
        m_started = true;
        m_clk = sck;
        if (m_fired && at)
            *at = m_at;
        return m_fired;
    }

private:
    // The bit of this edge still belongs to the word before a WS change.
    void rising(uint64_t at, int ws, int sd) {
        if (m_inWord && m_count < m_bits) {
            m_word = m_word << 1 | uint32_t(sd);
            if (++m_count == m_bits)
                word(at);
        }
        if (!m_haveWs || ws != m_lastWs) {
            m_inWord = m_haveWs;
            m_count = 0;
            m_word = 0;
            m_wordChannel = ws;
        }
        m_haveWs = true;
        m_lastWs = ws;
    }

    void word(uint64_t at) {
        const bool left = m_wordChannel == 0;
        if ((m_channel == kLeft && !left) || (m_channel == kRight && left))
            return;
        // The sample left-aligned in 32 bits, as the command's values are.
        const int32_t x = int32_t(m_word << (32 - m_bits));
        bool hit;
        if (m_edge != kNoEdge) {
            int32_t& prev = m_previous[left ? 0 : 1];
            bool& have = m_havePrevious[left ? 0 : 1];
            // The glitch: a step of at least A (unsigned, left-aligned).
            const int64_t step = int64_t(x) - prev, least = int64_t(uint32_t(m_a));
            if (m_edge == kGlitch)
                hit = have && (step >= least || -step >= least);
            else
                hit = have && (m_edge == kRisingEdge ? (prev < m_a && x >= m_a) : (prev > m_a && x <= m_a));
            prev = x;
            have = true;
        } else {
            hit = holds(x);
        }
        m_run = hit ? m_run + 1 : 0;
        // A duration of more than one frame asks every word of them to hold.
        const uint32_t needed =
            m_edge == kNoEdge && m_frames > 1 ? m_frames * (m_channel == kBoth ? 2 : 1) : 1;
        if (m_armed && m_run >= needed) {
            m_fired = true;
            m_at = at;
        }
    }

    bool holds(int32_t x) const {
        switch (m_compare) {
        case kEqual:
            return ((uint32_t(x) ^ uint32_t(m_a)) & m_maskA) == 0;
        case kNotEqual:
            return ((uint32_t(x) ^ uint32_t(m_a)) & m_maskA) != 0;
        case kAtMost:
            return x <= m_a;
        case kAtLeast:
            return x >= m_a;
        case kInside:
            return x >= m_a && x <= m_b;
        case kOutside:
            return x < m_a || x > m_b;
        default:
            return false;
        }
    }

    int m_sck, m_ws, m_sd;
    int m_bits, m_edge, m_channel, m_compare;
    uint32_t m_frames;
    int32_t m_a, m_b;
    uint32_t m_maskA;
    bool m_started = false, m_armed = false, m_fired = false;
    bool m_inWord = false, m_haveWs = false;
    int m_clk = 0, m_lastWs = 0, m_wordChannel = 0, m_count = 0;
    uint32_t m_word = 0, m_run = 0;
    int32_t m_previous[2] = {};
    bool m_havePrevious[2] = {};
    uint64_t m_at = 0;
};

// The timing check: each limit a count of 5-ns steps less one (255: not
// checked), each broken where it shows: the SCK period below its minimum
// at the rising edge, above its maximum the moment it is; SCK high or low
// shorter than its minimum where it ends; WS or SD changing less than the
// setup time before a rising edge (at the edge) or less than the hold time
// after one (at the change).
class I2sTimingTrigger : public SceneTrigger {
public:
    I2sTimingTrigger(const uint8_t* c, int sck, int ws, int sd, uint64_t rate)
        : m_sck(sck), m_ws(ws), m_sd(sd) {
        const uint8_t* p = c + kPayload;
        // Payload bytes 4..9: hold, setup, period max, period min, high min, low min.
        double* limits[6] = {&m_hold, &m_setup, &m_periodMax, &m_periodMin, &m_highMin, &m_lowMin};
        for (int k = 0; k < 6; ++k)
            *limits[k] = p[4 + k] == 0xFF ? -1.0 : (p[4 + k] + 1) * 5e-9 * double(rate);
    }

    void arm() override { m_armed = true; }

    bool feed(uint64_t sample, uint32_t value, uint64_t* at) override {
        const int sck = (value >> m_sck) & 1;
        const int data = ((value >> m_ws) & 1) | ((value >> m_sd) & 1) << 1;
        if (m_started && !m_fired) {
            const double t = double(sample);
            if (m_rose && m_periodMax >= 0 && t > m_rise + m_periodMax)
                fire(m_rise + m_periodMax);
            if (sck && !m_clk) {
                if (m_rose && below(t - m_rise, m_periodMin))
                    fire(t);
                if (m_fell && below(t - m_fall, m_lowMin))
                    fire(t);
                if (m_changed && below(t - m_change, m_setup))
                    fire(t);
                m_rose = true;
                m_rise = t;
            } else if (!sck && m_clk) {
                if (m_rose && below(t - m_rise, m_highMin))
                    fire(t);
                m_fell = true;
                m_fall = t;
            }
            if (data != m_data) {
                if (m_rose && !(sck && !m_clk) && below(t - m_rise, m_hold))
                    fire(t);
                m_changed = true;
                m_change = t;
            }
        }
        m_started = true;
        m_clk = sck;
        m_data = data;
        if (m_fired && at)
            *at = m_at;
        return m_fired;
    }

private:
    static bool below(double d, double limit) { return limit >= 0 && d < limit; }
    void fire(double t) {
        if (!m_armed || m_fired)
            return;
        m_fired = true;
        m_at = uint64_t(t);
    }

    int m_sck, m_ws, m_sd;
    double m_hold = -1, m_setup = -1, m_periodMax = -1, m_periodMin = -1, m_highMin = -1, m_lowMin = -1;
    bool m_started = false, m_armed = false, m_fired = false, m_rose = false, m_fell = false,
         m_changed = false;
    int m_clk = 0, m_data = 0;
    double m_rise = 0, m_fall = 0, m_change = 0;
    uint64_t m_at = 0;
};

} // namespace

std::unique_ptr<SceneTrigger> makeI2sTrigger(const uint8_t* c, uint64_t rate) {
    const int sck = maskChannel(le16(c)), ws = maskChannel(le16(c + 2)), sd = maskChannel(le16(c + 4));
    const uint8_t* p = c + kPayload;
    if (sck < 0 || ws < 0 || sd < 0)
        return nullptr;
    if (p[0] & kTimingTrigger)
        return std::make_unique<I2sTimingTrigger>(c, sck, ws, sd, rate);
    if (!(p[0] & kDataTrigger))
        return nullptr;
    return std::make_unique<I2sTrigger>(c, sck, ws, sd);
}

} // namespace vqsim
