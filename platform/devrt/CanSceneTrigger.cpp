// The CAN trigger: frames decoded from one CAN line at the nominal bit time
// and sample point of the command (hard sync at the start of frame, resync
// on every recessive-to-dominant edge, stuff bits removed), compared with
// the eight 27-byte condition records (11- or 29-bit identifier, data bytes
// from an offset), and the frame events and errors of the settings. A CAN FD
// frame (FDF recessive) runs its data phase at the command's data bit time
// from the BRS bit's sample point to the CRC delimiter's, and ends in the
// stuff count (with the ISO CRC) and CRC17 or CRC21 under fixed stuff bits;
// its ESI bit, read in its place after the BRS, takes either level. Between
// frames an overload frame shows as a dominant last bit of the end of frame
// or a dominant edge in the first two bits of the intermission; another may
// follow its delimiter.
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
constexpr uint32_t kOverload = 1u << 0, kError = 1u << 1, kRemote = 1u << 2, kData = 1u << 3, kEnd = 1u << 4,
                   kStart = 1u << 5;
constexpr uint32_t kAckError = 1u << 9, kCrcError = 1u << 10;
constexpr uint8_t kIsoCrc = 0x40;
// The longest CAN FD frame: 29-bit header, 64 data bytes, their stuff bits.
constexpr int kMaxBits = 640;
constexpr int kMaxRaw = 800;
constexpr int kFdLengths[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};
constexpr uint64_t kNoTime = UINT64_MAX;

// The CRC of n bits under a polynomial of `width` bits, from `init`.
uint32_t crcOf(const uint8_t* bits, int n, uint32_t poly, int width, uint32_t init) {
    uint32_t crc = init;
    const uint32_t top = 1u << (width - 1), all = (1u << width) - 1;
    for (int k = 0; k < n; ++k) {
        const bool next = (bits[k] != 0) != ((crc & top) != 0);
        crc = (crc << 1) & all;
        if (next)
            crc ^= poly;
    }
    return crc;
}

class CanTrigger : public ProtocolTrigger {
public:
    CanTrigger(const uint8_t* c, int channel)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings] & 0x3F) | uint32_t(c[kSettings + 1] & 0x06) << 8),
          m_channel(channel) {
        const uint8_t* s = c + kSettings;
        m_canH = s[1] & 0x80;
        m_bitTime = le16(s + 2) ? le16(s + 2) : 1;
        m_samplePoint = le16(s + 4) < m_bitTime ? le16(s + 4) : m_bitTime / 2;
        m_dataBitTime = le16(s + 6) ? le16(s + 6) : m_bitTime;
        m_dataSamplePoint = le16(s + 8) < m_dataBitTime ? le16(s + 8) : m_dataBitTime / 2;
        m_iso = s[10] & kIsoCrc;
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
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
        if (level != 0) {
            // An overload flag ends: its delimiter, then the intermission.
            if (m_space && m_spaceFrom == kNoTime)
                m_spaceFrom = sample + 8 * uint64_t(m_bitTime);
            return;
        }
        if (!m_inFrame && m_space && betweenFrames(sample))
            return;
        if (!m_inFrame) {
            m_inFrame = true;
            m_space = false;
            m_raw = 0;
            m_count = 0;
            m_run = 0;
            m_last = -1;
            m_tail = -1;
            m_fd = m_fast = false;
            m_stuffs = 0;
            m_fixed = -1;
            m_rawCount = 0;
            m_bt = m_bitTime;
            m_sp = m_samplePoint;
            simpleEvent(sample, kStart);
        }
        m_anchor = sample;
        m_anchorBit = m_raw;
    }

private:
    uint64_t point() const { return m_anchor + m_sp + uint64_t(m_raw - m_anchorBit) * m_bt; }

    // The bit just sampled at `at` was the last of one phase: the next bit
    // starts where this one's rest of the new phase's length ends.
    void switchPhase(uint64_t at, bool fast) {
        m_fast = fast;
        m_bt = fast ? m_dataBitTime : m_bitTime;
        m_sp = fast ? m_dataSamplePoint : m_samplePoint;
        m_anchor = at + (m_bt - m_sp);
        m_anchorBit = m_raw;
    }

    void abort(uint64_t at) {
        simpleEvent(at, kError);
        report(at, 0, true);
        m_inFrame = false;
        m_space = false;
    }

    // A dominant edge after a frame's end: in the first two bits of the
    // intermission an overload frame, in a delimiter its flag running on,
    // from the third bit a start of frame (false). Half a bit either way.
    bool betweenFrames(uint64_t at) {
        if (m_spaceFrom == kNoTime)
            return true;
        const uint64_t half = m_bitTime / 2;
        if (at + half < m_spaceFrom) {
            m_spaceFrom = kNoTime;
            return true;
        }
        if (at + half < m_spaceFrom + 2 * uint64_t(m_bitTime)) {
            overload(at);
            return true;
        }
        m_space = false;
        return false;
    }

    void overload(uint64_t at) {
        simpleEvent(at, kOverload);
        m_spaceFrom = kNoTime; // until its flag ends
    }

    void bit(uint64_t at, int b) {
        ++m_raw;
        if (m_tail >= 0) { // CRC delimiter, ACK slot and delimiter, end of frame: not stuffed
            if (m_tail == 0 && m_fast)
                switchPhase(at, false);
            if (m_tail == 1 && b != 0)
                simpleEvent(at, kAckError);
            if (++m_tail == 10) {
                simpleEvent(at, kEnd);
                report(at, 0, true);
                m_inFrame = false;
                m_space = true;
                m_spaceFrom = at + (m_bt - m_sp);
                if (b == 0) // a dominant last bit of the end of frame
                    overload(at);
            }
            return;
        }
        if (m_fixed >= 0) // the CRC field of a CAN FD frame
            return fdCrcBit(at, b);
        if (m_run == 5) { // a stuff bit
            if (b == m_last)
                return abort(at);
            m_run = 1;
            m_last = b;
            ++m_stuffs;
            keepRaw(b);
            return;
        }
        m_run = b == m_last ? m_run + 1 : 1;
        m_last = b;
        if (m_count >= kMaxBits)
            return abort(at);
        m_bits[m_count++] = uint8_t(b);
        keepRaw(b);
        field(at);
    }

    void keepRaw(int b) {
        if (m_rawCount < kMaxRaw)
            m_rawBits[m_rawCount++] = uint8_t(b);
    }

    // A fixed stuff bit (the opposite of the bit before it) before every
    // four bits of the stuff count and the CRC.
    void fdCrcBit(uint64_t at, int b) {
        if (m_fixed % 5 == 0) {
            if (b == m_last)
                return abort(at);
        } else {
            m_crcField[m_crcBits++] = uint8_t(b);
        }
        m_last = b;
        ++m_fixed;
        if (m_crcBits < m_crcWidth + (m_iso ? 4 : 0))
            return;
        m_fixed = -1;
        const uint8_t* got = m_crcField;
        bool ok = true;
        int rawEnd = m_rawCount;
        if (m_iso) {
            static const uint8_t kGray[8] = {0, 1, 3, 2, 6, 7, 5, 4};
            const int gray = got[0] << 2 | got[1] << 1 | got[2];
            ok = gray == kGray[m_stuffs % 8] && ((got[0] + got[1] + got[2] + got[3]) & 1) == 0;
            for (int k = 0; k < 4 && m_rawCount < kMaxRaw; ++k)
                m_rawBits[m_rawCount++] = got[k];
            got += 4;
        }
        const bool wide = m_crcWidth == 21;
        const uint32_t init = m_iso ? 1u << (m_crcWidth - 1) : 0;
        const uint32_t crc = crcOf(m_rawBits, m_rawCount, wide ? 0x102899 : 0x1685B, m_crcWidth, init);
        m_rawCount = rawEnd;
        uint32_t v = 0;
        for (int k = 0; k < m_crcWidth; ++k)
            v = v << 1 | got[k];
        if (!ok || crc != v)
            simpleEvent(at, kCrcError);
        m_tail = 0;
    }

    uint32_t bitsAt(int from, int n) const { return msbFirst(m_bits + from, n); }

    // Called after every bit kept; decides by the bits seen so far.
    void field(uint64_t at) {
        if (m_count == 1 && m_bits[0] != 0)
            return abort(at);
        if (m_count < 14)
            return;
        const bool ide = m_bits[13];
        // FDF: r0 of a base frame, r1 of an extended one.
        const int fdfAt = ide ? 33 : 14;
        if (m_count == fdfAt + 1)
            m_fd = m_bits[fdfAt];
        if (m_count <= fdfAt)
            return;
        if (m_fd && m_count == fdfAt + 3 && m_bits[fdfAt + 2]) // BRS
            switchPhase(at, true);
        const int dlcAt = m_fd ? fdfAt + 4 : (ide ? 35 : 15);
        if (m_count < dlcAt + 4)
            return;
        const bool rtr = !m_fd && (ide ? m_bits[32] : m_bits[12]);
        const int dlc = int(bitsAt(dlcAt, 4));
        const int bytes = rtr ? 0 : m_fd ? kFdLengths[dlc] : (dlc > 8 ? 8 : dlc);
        const int dataEnd = dlcAt + 4 + 8 * bytes;
        if (m_count == dataEnd) {
            simpleEvent(at, rtr ? kRemote : kData);
            evaluate(at, ide, bytes, dlcAt + 4);
            if (m_fd) {
                m_fixed = 0;
                m_crcBits = 0;
                m_crcWidth = bytes > 16 ? 21 : 17;
            }
        }
        if (m_fd)
            return;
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
    uint32_t m_bitTime = 1, m_samplePoint = 0, m_dataBitTime = 1, m_dataSamplePoint = 0;
    bool m_iso = false;
    // The current phase: its bit time and sample point; a CAN FD frame and
    // whether it is in its data phase.
    uint32_t m_bt = 1, m_sp = 0;
    bool m_fd = false, m_fast = false;
    // Bits from the start of frame to the end of data, stuff bits included
    // (the CAN FD CRCs cover them); the CRC field as read, -1 outside it.
    uint8_t m_rawBits[kMaxRaw] = {};
    int m_rawCount = 0, m_stuffs = 0, m_fixed = -1, m_crcBits = 0, m_crcWidth = 17;
    uint8_t m_crcField[32] = {};
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inFrame = false;
    // After a frame's end: where its intermission starts, kNoTime while an
    // overload flag holds the line.
    bool m_space = false;
    uint64_t m_spaceFrom = kNoTime;
    int m_level = 1;
    uint64_t m_anchor = 0;
    uint32_t m_raw = 0, m_anchorBit = 0; // bits sampled in the frame, stuff bits included
    int m_count = 0, m_run = 0, m_last = -1, m_tail = -1;
    uint8_t m_bits[kMaxBits] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeCanTrigger(const uint8_t* c) {
    return makeOnOneLine<CanTrigger>(c);
}

} // namespace vqsim
