// The DALI trigger: Manchester frames at 1200 bit/s on one line, idle high;
// a start bit, then 8 (backward), 16 or 24 (forward) bits MSB first, ended
// by the line staying high for a whole bit. Each frame is one event.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kFlags = kSettings + 6;
constexpr int kConditions = kSettings + 7;
constexpr int kRecord = 7;
constexpr double kBitRate = 1200.0;
// Simple events of the flags byte; the others are not evaluated.
constexpr uint32_t kEndOfFrame = 1u << 5, kStartOfFrame = 1u << 6;
// Option bits of a condition's byte 0.
constexpr uint8_t kDataNot = 0x02, kBackFrame = 0x08;

class DaliTrigger : public ProtocolTrigger {
public:
    DaliTrigger(const uint8_t* c, int channel, double period)
        : ProtocolTrigger(c + 20, c[kFlags] & (kStartOfFrame | kEndOfFrame)), m_channel(channel),
          m_period(period) {
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int level = (value >> m_channel) & 1;
        if (firstReading(m_started, m_level, level))
            return;
        // Each bit is read at a quarter and three quarters of it.
        while (m_inFrame && point(m_half) < double(sample) && !fired())
            take();
        if (level != m_level) {
            m_level = level;
            if (!m_inFrame && level == 0) {
                m_inFrame = true;
                m_start = sample;
                m_half = 0;
                m_bits = 0;
                m_data = 0;
                simpleEvent(sample, kStartOfFrame);
            }
        }
    }

private:
    double point(int half) const { return double(m_start) + (0.25 + 0.5 * half) * m_period; }

    void take() {
        const int h = m_half++;
        if (!(h & 1)) {
            m_first = m_level;
            return;
        }
        const int bit = h / 2;
        if (m_first == 1 && m_level == 1) { // a whole bit high: the stop condition
            m_inFrame = false;
            frame(uint64_t(point(h)));
            return;
        }
        if (m_first == m_level || (bit == 0 && m_level != 1) || m_bits >= 32) {
            m_inFrame = false; // not Manchester, or not a frame
            return;
        }
        if (bit > 0) {
            m_data = m_data << 1 | uint32_t(m_level);
            ++m_bits;
        }
    }

    void frame(uint64_t at) {
        if (m_bits != 8 && m_bits != 16 && m_bits != 24)
            return;
        simpleEvent(at, kEndOfFrame);
        const int n = m_bits / 8;
        uint8_t bytes[3] = {};
        for (int k = 0; k < n; ++k)
            bytes[k] = uint8_t(m_data >> (8 * (n - 1 - k)));
        report(at, conditionHits([&](int i) { return holds(m_records[i], bytes, n); }), true);
    }

    // A backward-frame condition takes the 8-bit frames, the others the
    // forward ones; an opcode under its mask needs a 24-bit frame.
    static bool holds(const uint8_t* r, const uint8_t* b, int n) {
        const bool back = r[0] & kBackFrame;
        if (back != (n == 1))
            return false;
        if ((b[0] ^ r[1]) & r[2])
            return false;
        if (back)
            return true;
        const bool dataEqual = ((b[1] ^ r[3]) & r[4]) == 0;
        if (dataEqual == bool(r[0] & kDataNot))
            return false;
        if (r[6] && (n != 3 || ((b[2] ^ r[5]) & r[6])))
            return false;
        return true;
    }

    int m_channel;
    double m_period;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inFrame = false;
    int m_level = 1, m_first = 1, m_half = 0, m_bits = 0;
    uint64_t m_start = 0;
    uint32_t m_data = 0;
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeDaliTrigger(const uint8_t* c, uint64_t rate) {
    const int channel = oneLineChannel(c);
    if (channel < 0 || rate == 0)
        return nullptr;
    return std::make_unique<DaliTrigger>(c, channel, double(rate) / kBitRate);
}

} // namespace vqsim
