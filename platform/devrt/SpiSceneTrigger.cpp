// The SPI trigger: words of the set word size shifted in on the latch edge
// of the clock inside a chip-select frame (or, without one, a frame the
// guard time of an idle clock delimits), compared with the 128-bit value
// and care fields of the eight condition records (the last word in the low
// bits), at any word or at the fixed bit position of a record. MISO, and the
// lines of dual data referred to it, are read the data output delay after
// the latch edge; dual data carries two bits a clock, MISO's first.
#include "SceneTrigger.h"

#include <cstdint>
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
    SpiTrigger(const uint8_t* c, const int channels[4], uint64_t rate)
        : ProtocolTrigger(c + 20, 0), m_clk(channels[0]), m_cs(channels[1]), m_mosi(channels[2]),
          m_miso(channels[3]) {
        const uint8_t* s = c + kSettings;
        m_noCs = s[0] & 0x20 || m_cs < 0;
        m_falling = s[0] & 0x40;
        m_csHigh = s[0] & 0x80;
        // Both in samples, a part of one counted whole: the line is read
        // no earlier than the delay says.
        const uint64_t delayNs = (s[1] & 0x0F) * 5u;
        m_delay = (delayNs * rate + 999999999) / 1000000000;
        const uint64_t guardNs = le16(s + 2) | uint32_t(s[4] & 0x03) << 16;
        m_guard = (guardNs * rate + 999999999) / 1000000000;
        m_wordBits = s[5] & 0x3F;
        if (m_wordBits == 0)
            m_wordBits = 8;
        for (int i = 0; i < 8; ++i) {
            const uint8_t* r = c + kConditions + kRecord * i;
            Cond& k = m_conds[i];
            k.fixed = r[0] & 0x08;
            k.dual = r[0] & 0x10;
            k.delayed = r[0] & 0x20;
            k.lastBit = le16(r + 1) & 0x0FFF;
            k.value[0] = le64(r + 3);
            k.value[1] = le64(r + 11);
            k.mask[0] = le64(r + 19);
            k.mask[1] = le64(r + 27);
        }
        m_inFrame = m_noCs;
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const uint16_t prev = m_value;
        // Reads due before this change see the level held until now; one
        // due at it sees the new one.
        while (m_pending != m_done && m_edges[m_done % kEdges].readAt <= sample)
            latch(m_edges[m_done % kEdges].readAt < sample ? prev : value);
        m_value = value;
        if (!m_started) {
            m_started = true;
            m_lastClock = sample;
            if (!m_noCs)
                m_inFrame = csActive(value);
            return;
        }
        if (m_noCs && m_guard && (m_bits || m_pending != m_done) && sample - m_lastClock >= m_guard) {
            finishFrame(m_lastClock + m_guard, value);
            m_inFrame = true;
        }
        if (!m_noCs && csActive(prev) != csActive(value)) {
            finishFrame(sample, value);
            m_inFrame = csActive(value);
        }
        const bool clkWas = (prev >> m_clk) & 1, clk = (value >> m_clk) & 1;
        if (clkWas == clk)
            return;
        m_lastClock = sample;
        if (!m_inFrame || clk == m_falling)
            return;
        // Data set up before the latch edge; the delayed lines are read later.
        Edge& e = m_edges[m_pending % kEdges];
        e.readAt = sample + m_delay;
        e.mosi = (prev >> m_mosi) & 1;
        e.miso = m_miso >= 0 ? (prev >> m_miso) & 1 : 0;
        ++m_pending;
        if (m_delay == 0)
            latch(prev);
        else if (m_pending - m_done > kEdges - 1)
            latch(value); // a clock faster than the delay: read what shows now
    }

private:
    struct Cond {
        bool fixed = false, dual = false, delayed = false;
        unsigned lastBit = 0;
        uint64_t value[2] = {}, mask[2] = {};
    };
    struct Edge {
        uint64_t readAt = 0;
        uint8_t mosi = 0, miso = 0;
    };
    static constexpr unsigned kEdges = 8;
    enum Line { Mosi, Miso, Dual, DualDelayed, kLines };

    bool csActive(uint32_t v) const { return (((v >> m_cs) & 1) != 0) == m_csHigh; }
    uint8_t level(uint32_t v, int channel) const { return channel >= 0 ? (v >> channel) & 1 : 0; }

    static void shift(uint64_t* r, uint64_t bit) {
        r[1] = r[1] << 1 | r[0] >> 63;
        r[0] = r[0] << 1 | bit;
    }

    // The oldest edge's bits, its delayed lines read from `v`; a word it
    // ends lies no later than `until`.
    void latch(uint32_t v, uint64_t until = UINT64_MAX) {
        const Edge e = m_edges[m_done % kEdges];
        ++m_done;
        const uint8_t mosiLate = level(v, m_mosi), misoLate = level(v, m_miso);
        shift(m_reg[Mosi], e.mosi);
        shift(m_reg[Miso], misoLate);
        ++m_bits;
        bool dualEnd = false;
        const uint8_t pair[2][2] = {{e.miso, e.mosi}, {misoLate, mosiLate}};
        for (int b = 0; b < 2; ++b) {
            shift(m_reg[Dual], pair[0][b]);
            shift(m_reg[DualDelayed], pair[1][b]);
            if (++m_dualBits % m_wordBits == 0) {
                dualEnd = true;
                std::memcpy(m_dualWord, m_reg[Dual], sizeof m_dualWord);
                m_dualWord[2] = m_reg[DualDelayed][0];
                m_dualWord[3] = m_reg[DualDelayed][1];
                m_dualWordBits = m_dualBits;
            }
        }
        const bool singleEnd = m_bits % m_wordBits == 0;
        if (singleEnd || dualEnd)
            word(e.readAt < until ? e.readAt : until, singleEnd, dualEnd);
    }

    void word(uint64_t at, bool singleEnd, bool dualEnd) {
        uint8_t hits = 0;
        for (int i = 0; i < 8; ++i) {
            const Cond& k = m_conds[i];
            if (!(k.mask[0] | k.mask[1]) || !(k.dual ? dualEnd : singleEnd))
                continue;
            const uint64_t bits = k.dual ? m_dualWordBits : m_bits;
            if (k.fixed && bits - 1 != uint64_t(k.lastBit))
                continue;
            const uint64_t* r = k.dual ? m_dualWord + (k.delayed ? 2 : 0) : m_reg[k.delayed ? Miso : Mosi];
            if (((r[0] ^ k.value[0]) & k.mask[0]) == 0 && ((r[1] ^ k.value[1]) & k.mask[1]) == 0)
                hits |= uint8_t(1u << i);
        }
        report(at, hits, true);
    }

    void finishFrame(uint64_t at, uint32_t v) {
        while (m_pending != m_done)
            latch(v, at); // the frame ended within the delay
        if (m_inFrame)
            report(at, 0, true);
        m_bits = m_dualBits = 0;
        std::memset(m_reg, 0, sizeof m_reg);
    }

    int m_clk, m_cs, m_mosi, m_miso;
    bool m_noCs = false, m_falling = false, m_csHigh = false;
    uint64_t m_delay = 0, m_guard = 0;
    int m_wordBits = 8;
    Cond m_conds[8];
    uint16_t m_value = 0;
    bool m_started = false, m_inFrame = false;
    uint64_t m_lastClock = 0;
    uint64_t m_bits = 0, m_dualBits = 0, m_dualWordBits = 0;
    Edge m_edges[kEdges];
    unsigned m_pending = 0, m_done = 0;
    uint64_t m_reg[kLines][2] = {}; // the newest bit in bit 0
    uint64_t m_dualWord[4] = {};    // dual data at its last word end: at the edge, delayed
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeSpiTrigger(const uint8_t* c, uint64_t rate) {
    int channels[4];
    for (int k = 0; k < 4; ++k)
        channels[k] = maskChannel(le16(c + 2 * k));
    if (channels[0] < 0 || channels[2] < 0)
        return nullptr;
    return std::make_unique<SpiTrigger>(c, channels, rate);
}

} // namespace vqsim
