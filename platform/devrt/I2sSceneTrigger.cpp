// The I2S trigger: SCK, WS and SD, data latched on the rising SCK edge, the
// word of a channel starting one clock after WS changes (WS low: left). One
// hardware trigger, no state machine: a data pattern or a level edge on the
// words of the chosen audio channel, held for the command's frames.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

// Payload offsets in the command.
constexpr int kPayload = 20;
constexpr uint8_t kDataTrigger = 0x80;
enum EdgeKind { kNoEdge = 0, kRisingEdge = 1, kFallingEdge = 2 };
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

    bool feed(uint64_t sample, uint16_t value, uint64_t* at) override {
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
        if (m_edge == kRisingEdge || m_edge == kFallingEdge) {
            int32_t& prev = m_previous[left ? 0 : 1];
            bool& have = m_havePrevious[left ? 0 : 1];
            hit = have && (m_edge == kRisingEdge ? (prev < m_a && x >= m_a) : (prev > m_a && x <= m_a));
            prev = x;
            have = true;
        } else {
            hit = holds(x);
        }
        m_run = hit ? m_run + 1 : 0;
        // A duration of more than one frame asks every word of them to hold.
        const uint32_t needed = m_edge == kNoEdge && m_frames > 1 ? m_frames * (m_channel == kBoth ? 2 : 1) : 1;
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

} // namespace

// The data trigger alone: a glitch and the timing-violation trigger are not
// evaluated.
std::unique_ptr<SceneTrigger> makeI2sTrigger(const uint8_t* c) {
    const int sck = maskChannel(le16(c)), ws = maskChannel(le16(c + 2)), sd = maskChannel(le16(c + 4));
    const uint8_t* p = c + kPayload;
    if (sck < 0 || ws < 0 || sd < 0 || !(p[0] & kDataTrigger) || (p[10] & 3) == 3)
        return nullptr;
    return std::make_unique<I2sTrigger>(c, sck, ws, sd);
}

} // namespace vqsim
