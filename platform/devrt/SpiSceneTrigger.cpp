// The SPI trigger: words of the set word size shifted in on the latch edge
// of the clock inside a chip-select frame, compared with the 128-bit value
// and care fields of the eight condition records (the last word in the low
// bits), at any word or at the fixed bit position of a record.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 116;
constexpr int kRecord = 35;

uint64_t le64(const uint8_t* p) {
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

class SpiTrigger : public ProtocolTrigger {
public:
    SpiTrigger(const uint8_t* c, const int channels[4])
        : ProtocolTrigger(c + 20, 0), m_clk(channels[0]), m_cs(channels[1]), m_mosi(channels[2]),
          m_miso(channels[3]) {
        const uint8_t* s = c + kSettings;
        m_noCs = s[0] & 0x20 || m_cs < 0;
        m_falling = s[0] & 0x40;
        m_csHigh = s[0] & 0x80;
        m_wordBits = s[5] & 0x3F;
        if (m_wordBits == 0)
            m_wordBits = 8;
        for (int i = 0; i < 8; ++i) {
            const uint8_t* r = c + kConditions + kRecord * i;
            Cond& k = m_conds[i];
            k.fixed = r[0] & 0x08;
            k.miso = (r[0] & 0x20) && !(r[0] & 0x10);
            k.lastBit = le16(r + 1) & 0x0FFF;
            k.value[0] = le64(r + 3);
            k.value[1] = le64(r + 11);
            k.mask[0] = le64(r + 19);
            k.mask[1] = le64(r + 27);
        }
        m_inFrame = m_noCs;
    }

protected:
    void decode(uint64_t sample, uint16_t value) override {
        const uint16_t prev = m_value;
        m_value = value;
        if (!m_started) {
            m_started = true;
            if (!m_noCs)
                m_inFrame = csActive(value);
            return;
        }
        if (!m_noCs && csActive(prev) != csActive(value)) {
            if (m_inFrame)
                report(sample, 0, true);
            m_inFrame = csActive(value);
            m_bits = 0;
            std::memset(m_reg, 0, sizeof m_reg);
        }
        const bool clkWas = (prev >> m_clk) & 1, clk = (value >> m_clk) & 1;
        if (!m_inFrame || clkWas == clk || clk == m_falling)
            return;
        // Data set up before the latch edge.
        shift(0, (prev >> m_mosi) & 1);
        shift(1, m_miso >= 0 ? (prev >> m_miso) & 1 : 0);
        ++m_bits;
        if (m_bits % m_wordBits == 0)
            word(sample);
    }

private:
    struct Cond {
        bool fixed = false, miso = false;
        unsigned lastBit = 0;
        uint64_t value[2] = {}, mask[2] = {};
    };

    bool csActive(uint16_t v) const { return (((v >> m_cs) & 1) != 0) == m_csHigh; }

    void shift(int line, uint64_t bit) {
        uint64_t* r = m_reg[line];
        r[1] = r[1] << 1 | r[0] >> 63;
        r[0] = r[0] << 1 | bit;
    }

    void word(uint64_t at) {
        uint8_t hits = 0;
        for (int i = 0; i < 8; ++i) {
            const Cond& k = m_conds[i];
            if (!(k.mask[0] | k.mask[1]))
                continue;
            if (k.fixed && m_bits - 1 != uint64_t(k.lastBit))
                continue;
            const uint64_t* r = m_reg[k.miso ? 1 : 0];
            if (((r[0] ^ k.value[0]) & k.mask[0]) == 0 && ((r[1] ^ k.value[1]) & k.mask[1]) == 0)
                hits |= uint8_t(1u << i);
        }
        report(at, hits, true);
    }

    int m_clk, m_cs, m_mosi, m_miso;
    bool m_noCs = false, m_falling = false, m_csHigh = false;
    int m_wordBits = 8;
    Cond m_conds[8];
    uint16_t m_value = 0;
    bool m_started = false, m_inFrame = false;
    uint64_t m_bits = 0;
    uint64_t m_reg[2][2] = {}; // MOSI, MISO: the newest bit in bit 0
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeSpiTrigger(const uint8_t* c) {
    int channels[4];
    for (int k = 0; k < 4; ++k)
        channels[k] = maskChannel(le16(c + 2 * k));
    if (channels[0] < 0 || channels[2] < 0)
        return nullptr;
    return std::make_unique<SpiTrigger>(c, channels);
}

} // namespace vqsim
