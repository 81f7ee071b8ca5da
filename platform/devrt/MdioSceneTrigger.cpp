// The MDIO trigger: MDC and MDIO, MDIO latched on the chosen MDC edge; a
// preamble of ones, then ST, OP, the PHY and register (or port and device)
// addresses, TA and 16 data bits. Each frame is one event at its last bit.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = kSettings + 3;
constexpr int kRecord = 9;
constexpr int kFrameBits = 32; // from the first ST bit to the last data bit
// Simple events of settings byte 0.
constexpr uint32_t kTaError = 1u << 0, kStop = 1u << 5, kStart = 1u << 6;
constexpr uint8_t kFallingEdge = 0x08;

class MdioTrigger : public ProtocolTrigger {
public:
    MdioTrigger(const uint8_t* c, int mdc, int mdio)
        : ProtocolTrigger(c + 20, c[kSettings] & (kTaError | kStop | kStart)), m_mdc(mdc), m_mdio(mdio),
          m_falling(c[kSettings] & kFallingEdge), m_preamble((c[kSettings + 1] & 0x7F) + 1) {
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int clk = (value >> m_mdc) & 1;
        const bool latch = m_started && clk != m_clk && (m_falling ? clk == 0 : clk == 1);
        m_started = true;
        m_clk = clk;
        if (latch)
            bit(sample, (value >> m_mdio) & 1);
    }

private:
    void bit(uint64_t at, int level) {
        if (m_bits == 0) {
            // Hunting: a run of ones long enough, then the first ST bit (0).
            if (level) {
                ++m_ones;
                return;
            }
            if (m_ones < m_preamble) {
                m_ones = 0;
                return;
            }
            simpleEvent(at, kStart);
        }
        m_frame = m_frame << 1 | uint32_t(level);
        if (++m_bits < kFrameBits)
            return;
        m_bits = 0;
        m_ones = 0;
        frame(at);
    }

    void frame(uint64_t at) {
        const uint32_t f = m_frame;
        if (((f >> 16) & 1) != 0) // the second TA bit is always 0
            simpleEvent(at, kTaError);
        simpleEvent(at, kStop);
        report(at, conditionHits([&](int i) { return holds(m_records[i], f); }), true);
    }

    // The 5-bit fields compare their first field under the second as a
    // mask, bit 7 inverting; a range cannot be told from that in the record.
    static bool field(uint8_t first, uint8_t second, uint32_t value) {
        const bool equal = ((value ^ first) & second & 0x1F) == 0;
        return equal != bool(first & 0x80);
    }

    static bool holds(const uint8_t* r, uint32_t f) {
        const uint32_t st = f >> 30, op = (f >> 28) & 3, phy = (f >> 23) & 0x1F, reg = (f >> 18) & 0x1F;
        const uint16_t data = uint16_t(f);
        if ((r[0] & 0x20) && st != ((r[0] & 0x10) ? 1u : 0u))
            return false;
        if ((r[0] & 0x0F) && !(r[0] & (1u << op)))
            return false;
        if (!field(r[1], r[2], phy) || !field(r[3], r[4], reg))
            return false;
        const uint16_t value = uint16_t(r[5] << 8 | r[6]), mask = uint16_t(r[7] << 8 | r[8]);
        return ((data ^ value) & mask) == 0;
    }

    int m_mdc, m_mdio;
    bool m_falling;
    int m_preamble;
    uint8_t m_records[8][kRecord];
    bool m_started = false;
    int m_clk = 0, m_ones = 0, m_bits = 0;
    uint32_t m_frame = 0;
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeMdioTrigger(const uint8_t* c) {
    const int mdc = maskChannel(le16(c)), mdio = maskChannel(le16(c + 2));
    if (mdc < 0 || mdio < 0)
        return nullptr;
    return std::make_unique<MdioTrigger>(c, mdc, mdio);
}

} // namespace vqsim
