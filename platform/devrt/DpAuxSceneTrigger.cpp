// The DisplayPort AUX trigger: one line in Manchester II at the command's
// half-bit time (a 1 high in the first half of its bit, a 0 low in it). A
// run of zeros (precharge and SYNC) ends in the SYNC end, two bits high and
// two low; the bytes follow MSB first, each bit read in both halves, until
// the STOP (two bits high, two low) breaks the coding at a byte boundary.
// A transaction that starts within the no-reply time-out after a request
// ends is its reply (the sink's), any other a request (the source's). Each
// transaction is one event where its STOP ends; the eight 42-byte records
// compare its leading bytes under their masks, a record with the I2C-reply
// flag only a reply to an I2C-over-AUX request (bit 7 of its first byte
// clear).
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 120;
constexpr int kRecord = 42;
constexpr int kMaxBytes = 24;
// Simple events: settings byte +115 as it stands (bit 7 has no control).
constexpr uint32_t kNoReply = 1u << 0, kEofSink = 1u << 3, kSofSink = 1u << 4, kEofSource = 1u << 5,
                   kSofSource = 1u << 6;
constexpr uint32_t kSimpleBits = 0x79;
// Record byte 0: the reply answers an I2C-over-AUX request.
constexpr uint8_t kI2cReply = 0x01;
// Zeros before the SYNC end that make a SYNC.
constexpr int kSyncZeros = 8;

class DpAuxTrigger : public ProtocolTrigger {
public:
    DpAuxTrigger(const uint8_t* c, int channel)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings + 6] & kSimpleBits)), m_channel(channel),
          m_half(le16(c + kSettings) ? le16(c + kSettings) : 1),
          m_timeout(uint64_t(le16(c + kSettings + 4)) * 256) {
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int level = (value >> m_channel) & 1;
        if (firstReading(m_started, m_level, level))
            return;
        while (m_inData && point() < sample)
            halfBit();
        settle(sample);
        if (level != m_level) {
            m_level = level;
            edge(sample, level);
        }
        settle(sample);
    }

private:
    uint64_t h() const { return m_half; }
    // The next point read: the middle of the current half bit.
    uint64_t point() const { return m_t0 + 2 * h() * uint64_t(m_bit) + (m_second ? 3 : 1) * h() / 2; }

    // What is due by `now`: a start or end found ahead of the time it is,
    // and the no-reply time-out.
    void settle(uint64_t now) {
        for (Pending& p : m_pending)
            if (p.bits && p.at <= now) {
                for (uint32_t b : {kSofSource, kSofSink, kEofSource, kEofSink})
                    if (p.bits & b)
                        simpleEvent(p.at, b);
                if (p.report)
                    report(p.at, p.hits, true);
                p = Pending{};
            }
        if (m_awaiting && m_deadline <= now) {
            m_awaiting = false;
            simpleEvent(m_deadline, kNoReply);
        }
    }

    void later(uint64_t at, uint32_t bits, bool withReport = false, uint8_t hits = 0) {
        for (Pending& p : m_pending)
            if (!p.bits) {
                p = Pending{at, bits, withReport, hits};
                return;
            }
    }

    void edge(uint64_t at, int level) {
        if (m_inData) {
            // A mid-bit transition near where it is due pulls the bit grid.
            const uint64_t mid = m_t0 + 2 * h() * uint64_t(m_bit) + h();
            const uint64_t off = at > mid ? at - mid : mid - at;
            if (m_second && off < h() / 2)
                m_t0 = at > mid ? m_t0 + off : m_t0 - off;
            return;
        }
        if (level) { // zeros rise in their middle, a bit apart
            const uint64_t d = at - m_lastRise;
            m_zeros = (d + h() / 2 >= 2 * h() && d <= 2 * h() + h() / 2) ? m_zeros + 1 : 1;
            m_lastRise = at;
            return;
        }
        // The SYNC end: the last zero's high half and two bits high.
        if (m_zeros >= kSyncZeros && at - m_lastRise >= 4 * h() + h() / 2) {
            m_inData = true;
            m_t0 = at + 4 * h();
            m_bit = 0;
            m_second = false;
            m_count = 0;
            m_reply = m_awaiting && m_t0 <= m_deadline;
            m_awaiting = false;
            later(m_t0, m_reply ? kSofSink : kSofSource);
            m_zeros = 0;
        } else if (at - m_lastRise > h() + h() / 2) { // high too long for a zero
            m_zeros = 0;
        }
    }

    void halfBit() {
        if (!m_second) {
            m_first = m_level;
            m_second = true;
            return;
        }
        m_second = false;
        if (m_first == m_level) { // no transition in the middle: the STOP, or a fault
            m_inData = false;
            m_zeros = 0;
            if (m_bit == 0 || m_bit % 8 || m_bit / 8 > kMaxBytes)
                return;
            const uint64_t end = m_t0 + 2 * h() * uint64_t(m_bit) + 8 * h();
            const uint8_t hits = conditionHits([&](int i) { return holds(m_records[i]); });
            later(end, m_reply ? kEofSink : kEofSource, true, hits);
            if (!m_reply) {
                m_awaiting = true;
                m_deadline = end + m_timeout;
                m_i2cRequest = !(m_bytes[0] & 0x80);
            }
            return;
        }
        if (m_bit / 8 < kMaxBytes) {
            uint8_t& b = m_bytes[m_bit / 8];
            b = uint8_t((m_bit % 8 ? b << 1 : 0) | m_first);
        }
        ++m_bit;
        m_count = m_bit / 8;
    }

    bool holds(const uint8_t* r) const {
        const int count = r[1] & 0x1F;
        if (bool(r[1] & 0x20) != m_reply || count > m_count || count > 20)
            return false;
        if ((r[0] & kI2cReply) && !(m_reply && m_i2cRequest))
            return false;
        for (int k = 0; k < count; ++k)
            if ((m_bytes[k] ^ r[2 + k]) & r[22 + k])
                return false;
        return true;
    }

    struct Pending {
        uint64_t at = 0;
        uint32_t bits = 0;
        bool report = false;
        uint8_t hits = 0;
    };

    int m_channel;
    uint64_t m_half, m_timeout;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inData = false, m_second = false, m_reply = false, m_awaiting = false;
    bool m_i2cRequest = false; // the last request was I2C-over-AUX
    int m_level = 0, m_first = 0, m_zeros = 0, m_bit = 0, m_count = 0;
    uint64_t m_lastRise = 0, m_t0 = 0, m_deadline = 0;
    uint8_t m_bytes[kMaxBytes] = {};
    Pending m_pending[4];
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeDpAuxTrigger(const uint8_t* c) {
    return makeOnOneLine<DpAuxTrigger>(c);
}

} // namespace vqsim
