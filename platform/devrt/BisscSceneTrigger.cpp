// The BiSS-C trigger: MA and SLO, a single-cycle frame read at the rising MA
// edges: SLO high, the acknowledge (SLO low), the start bit, the CDS bit, the serial
// data of the command's length and its inverted CRC6 (x^6 + x + 1). A frame
// starts at the first falling MA edge after the line idled for the timeout.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

constexpr int kSettings = 109;
// Simple events: settings byte 5 (start, stop of frame) as it stands, the
// CRC6 error of byte 6 moved up by 8.
constexpr uint32_t kStop = 1u << 5, kStart = 1u << 6, kCrc6Error = 1u << 14;

class BisscTrigger : public ProtocolTrigger {
public:
    BisscTrigger(const uint8_t* c, int ma, int slo)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings + 5] & (kStop | kStart)) |
                                      uint32_t(c[kSettings + 6] & (kCrc6Error >> 8)) << 8),
          m_ma(ma), m_slo(slo), m_timeout(le16(c + kSettings + 2)), m_length(c[kSettings + 4]) {}

protected:
    void decode(uint64_t sample, uint16_t value) override {
        const int ma = (value >> m_ma) & 1, slo = (value >> m_slo) & 1;
        if (!m_started) {
            m_started = true;
            m_clk = ma;
            m_highSince = 0;
            return;
        }
        if (ma == m_clk)
            return;
        m_clk = ma;
        if (ma) {
            m_highSince = sample;
            if (m_phase != Idle)
                bit(sample, slo);
            return;
        }
        if (sample - m_highSince >= m_timeout || m_phase == Done) {
            m_phase = Ack;
            simpleEvent(sample, kStart);
        }
    }

private:
    enum Phase { Idle, Ack, AckLow, Cds, Data, Crc, Done };

    void bit(uint64_t at, int slo) {
        switch (m_phase) {
        case Ack: // SLO still high until the slave acknowledges
            if (!slo)
                m_phase = AckLow;
            return;
        case AckLow:
            if (slo)
                m_phase = Cds; // the start bit
            return;
        case Cds:
            m_count = 0;
            m_crc = 0;
            m_phase = m_length ? Data : Crc;
            return;
        case Data:
            crcBit(slo);
            if (++m_count == m_length) {
                m_count = 0;
                m_got = 0;
                m_phase = Crc;
            }
            return;
        case Crc:
            m_got = uint8_t(m_got << 1 | slo);
            if (++m_count == 6) {
                m_phase = Done;
                simpleEvent(at, kStop);
                if (uint8_t(~m_got & 0x3F) != m_crc)
                    simpleEvent(at, kCrc6Error);
                report(at, 0, true);
            }
            return;
        default:
            return;
        }
    }

    void crcBit(int b) {
        const int top = (m_crc >> 5) & 1;
        m_crc = uint8_t((m_crc << 1) & 0x3F);
        if (top ^ b)
            m_crc ^= 0x03;
    }

    int m_ma, m_slo;
    uint64_t m_timeout;
    int m_length;
    bool m_started = false;
    int m_clk = 1, m_count = 0;
    uint64_t m_highSince = 0;
    Phase m_phase = Idle;
    uint8_t m_crc = 0, m_got = 0;
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeBisscTrigger(const uint8_t* c) {
    const int ma = maskChannel(le16(c)), slo = maskChannel(le16(c + 2));
    if (ma < 0 || slo < 0)
        return nullptr;
    return std::make_unique<BisscTrigger>(c, ma, slo);
}

} // namespace vqsim
