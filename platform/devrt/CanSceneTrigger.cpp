// The CAN trigger: frames decoded from one CAN line at the nominal bit time
// and sample point of the command (hard sync at the start of frame, resync
// on every recessive-to-dominant edge, stuff bits removed), compared with
// the eight 27-byte condition records (11- or 29-bit identifier, data bytes
// from an offset), and the frame events and errors of the settings.
#include "SceneTrigger.h"
#include "SimScene.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 120;
constexpr int kRecord = 27;
// Simple events: settings byte 0 as it stands, the error bits of byte 1
// moved up by 8.
constexpr uint32_t kError = 1u << 1, kRemote = 1u << 2, kData = 1u << 3, kEnd = 1u << 4, kStart = 1u << 5;
constexpr uint32_t kAckError = 1u << 9, kCrcError = 1u << 10;
constexpr int kMaxBits = 160;

class CanTrigger : public ProtocolTrigger {
public:
    CanTrigger(const uint8_t* c, int channel)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings] & 0x3F) | uint32_t(c[kSettings + 1] & 0x06) << 8),
          m_channel(channel) {
        const uint8_t* s = c + kSettings;
        m_canH = s[1] & 0x80;
        m_bitTime = le16(s + 2) ? le16(s + 2) : 1;
        m_samplePoint = le16(s + 4) < m_bitTime ? le16(s + 4) : m_bitTime / 2;
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint16_t value) override {
        // 0 dominant, 1 recessive: CAN H reads high when dominant.
        const int level = int((value >> m_channel) & 1) ^ (m_canH ? 1 : 0);
        if (!m_started) {
            m_started = true;
            m_level = level;
            return;
        }
        while (m_inFrame && point() < sample && !fired())
            bit(point(), m_level);
        if (level == m_level)
            return;
        m_level = level;
        if (level != 0)
            return;
        if (!m_inFrame) {
            m_inFrame = true;
            m_raw = 0;
            m_count = 0;
            m_run = 0;
            m_last = -1;
            m_tail = -1;
            simpleEvent(sample, kStart);
        }
        m_anchor = sample;
        m_anchorBit = m_raw;
    }

private:
    uint64_t point() const { return m_anchor + m_samplePoint + uint64_t(m_raw - m_anchorBit) * m_bitTime; }

    void abort(uint64_t at) {
        simpleEvent(at, kError);
        report(at, 0, true);
        m_inFrame = false;
    }

    void bit(uint64_t at, int b) {
        ++m_raw;
        if (m_tail >= 0) { // CRC delimiter, ACK slot and delimiter, end of frame: not stuffed
            if (m_tail == 1 && b != 0)
                simpleEvent(at, kAckError);
            if (++m_tail == 10) {
                simpleEvent(at, kEnd);
                report(at, 0, true);
                m_inFrame = false;
            }
            return;
        }
        if (m_run == 5) { // a stuff bit
            if (b == m_last)
                return abort(at);
            m_run = 1;
            m_last = b;
            return;
        }
        m_run = b == m_last ? m_run + 1 : 1;
        m_last = b;
        if (m_count >= kMaxBits)
            return abort(at);
        m_bits[m_count++] = uint8_t(b);
        field(at);
    }

    uint32_t bitsAt(int from, int n) const {
        uint32_t v = 0;
        for (int k = 0; k < n; ++k)
            v = v << 1 | m_bits[from + k];
        return v;
    }

    // Called after every bit kept; decides by the bits seen so far.
    void field(uint64_t at) {
        if (m_count == 1 && m_bits[0] != 0)
            return abort(at);
        if (m_count < 14)
            return;
        const bool ide = m_bits[13];
        const int dlcAt = ide ? 35 : 15;
        if (m_count < dlcAt + 4)
            return;
        const bool rtr = ide ? m_bits[32] : m_bits[12];
        const int dlc = int(bitsAt(dlcAt, 4));
        const int bytes = rtr ? 0 : (dlc > 8 ? 8 : dlc);
        const int dataEnd = dlcAt + 4 + 8 * bytes;
        if (m_count == dataEnd) {
            simpleEvent(at, rtr ? kRemote : kData);
            evaluate(at, ide, bytes, dlcAt + 4);
        }
        if (m_count == dataEnd + 15) {
            if (canCrc15(m_bits, dataEnd) != bitsAt(dataEnd, 15))
                simpleEvent(at, kCrcError);
            m_tail = 0;
        }
    }

    void evaluate(uint64_t at, bool ide, int bytes, int dataAt) {
        const uint32_t base = bitsAt(1, 11);
        const uint32_t id = ide ? base | bitsAt(14, 18) << 11 : base;
        uint8_t hits = 0;
        for (int i = 0; i < 8; ++i) {
            const uint8_t* r = m_records[i];
            const uint16_t w = le16(r + 1);
            const uint64_t q = uint64_t(le32(r + 3)) | uint64_t(le32(r + 7)) << 32;
            const bool idCompared = w & 0x2000, extended = w & 0x4000, dataCompared = w & 0x8000;
            if (!idCompared && !dataCompared)
                continue;
            if (idCompared) {
                uint32_t v = w & 0x7FF, m = uint32_t(q & 0x7FF);
                if (extended) {
                    v |= uint32_t((q >> 16) & 0x3FFFF) << 11;
                    m |= uint32_t((q >> 40) & 0x3FFFF) << 11;
                }
                if (extended != ide || ((id ^ v) & m))
                    continue;
            }
            if (dataCompared) {
                const int offset = int(q >> 58);
                bool ok = true;
                for (int k = 0; k < 8 && ok; ++k) {
                    const uint8_t m = r[19 + k];
                    if (!m)
                        continue;
                    const int at8 = offset + k;
                    ok = at8 < bytes && ((bitsAt(dataAt + 8 * at8, 8) ^ r[11 + k]) & m) == 0;
                }
                if (!ok)
                    continue;
            }
            hits |= uint8_t(1u << i);
        }
        report(at, hits, false);
    }

    int m_channel;
    bool m_canH = false;
    uint32_t m_bitTime = 1, m_samplePoint = 0;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inFrame = false;
    int m_level = 1;
    uint64_t m_anchor = 0;
    uint32_t m_raw = 0, m_anchorBit = 0; // bits sampled in the frame, stuff bits included
    int m_count = 0, m_run = 0, m_last = -1, m_tail = -1;
    uint8_t m_bits[kMaxBits] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeCanTrigger(const uint8_t* c) {
    const int channel = maskChannel(le16(c));
    if (channel < 0)
        return nullptr;
    return std::make_unique<CanTrigger>(c, channel);
}

} // namespace vqsim
