// The USB 1.1 trigger: D+ and D- read as J, K and SE0 at the command's
// speed (full speed: J is D+ high; low speed: D- high), NRZI bits counted in
// bit times between two changes of the line (a 0 changes it), a 0 after six
// 1s dropped as a stuff bit; a packet from its SYNC to its EOP (SE0, then
// J): the PID with its check nibble, a token's address and endpoint or a
// SOF's frame number with CRC5, a data packet's bytes with CRC16. Each
// packet is one event where its EOP ends; the eight 19-byte records compare
// the PID, the frame number, the address and up to four data bytes.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 117;
constexpr int kRecord = 19;
constexpr uint8_t kFullSpeed = 0x02;
// Simple events: byte +112 (SE0, end and start of frame) as it stands, the
// errors of +113 moved up by 8.
constexpr uint32_t kSe0 = 1u << 3, kEnd = 1u << 4, kStart = 1u << 6;
constexpr uint32_t kStuffError = 1u << 8, kEopError = 1u << 9, kCrc16Error = 1u << 10, kCrc5Error = 1u << 11,
                   kPidError = 1u << 12;
constexpr int kMaxBits = 8 + 8 + 8 * 1026;

enum Line { J, K, SE0, SE1 };

// The register from all ones, sent inverted and its top bit first.
uint32_t usbCrc(const uint8_t* bits, int n, uint32_t poly, int width) {
    const uint32_t all = (1u << width) - 1;
    uint32_t crc = all;
    for (int k = 0; k < n; ++k) {
        const uint32_t top = (crc >> (width - 1)) & 1;
        crc = (crc << 1) & all;
        if (top ^ bits[k])
            crc ^= poly;
    }
    return crc ^ all;
}

class Usb11Trigger : public ProtocolTrigger {
public:
    Usb11Trigger(const uint8_t* c, int dp, int dm)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings + 3] & (kSe0 | kEnd | kStart)) |
                                      uint32_t(c[kSettings + 4] & 0x1F) << 8),
          m_dp(dp), m_dm(dm), m_full(c[kSettings + 2] & kFullSpeed) {
        const double lowBit = c[kSettings] ? double(c[kSettings]) : 8.0;
        m_bit = m_full ? lowBit / 8.0 : lowBit;
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int dp = (value >> m_dp) & 1, dm = (value >> m_dm) & 1;
        Line line = dp && !dm ? J : !dp && dm ? K : dp ? SE1 : SE0;
        if (!m_full && (line == J || line == K))
            line = line == J ? K : J;
        if (!m_started) {
            m_started = true;
            m_line = line;
            return;
        }
        if (line == m_line)
            return;
        const Line was = m_line;
        m_line = line;
        if (line == SE0) {
            simpleEvent(sample, kSe0);
            if (m_inPacket)
                interval(sample);
            m_se0 = sample;
            return;
        }
        if (was == SE0) {
            if (m_inPacket && line == J)
                packetEnd(sample);
            m_inPacket = false;
            return;
        }
        if (line == SE1 || was == SE1) {
            m_inPacket = false;
            return;
        }
        if (!m_inPacket) {
            if (was == J && line == K) { // the first SYNC bit
                m_inPacket = true;
                m_edge = sample;
                m_count = 0;
                m_ones = 0;
                m_bad = false;
            }
            return;
        }
        interval(sample);
        m_edge = sample;
    }

private:
    // The bits from the last change to `until`: a 0 where the line changed,
    // then 1s.
    void interval(uint64_t until) {
        const int n = int(double(until - m_edge) / m_bit + 0.5);
        for (int k = 0; k < n && !m_bad; ++k)
            take(k == 0 ? 0 : 1, m_edge + uint64_t((k + 1) * m_bit));
    }

    void take(int b, uint64_t end) {
        if (m_ones == 6) {
            m_ones = 0;
            if (b) {
                simpleEvent(end, kStuffError);
                m_bad = true;
            }
            return;
        }
        m_ones = b ? m_ones + 1 : 0;
        if (m_count >= kMaxBits) {
            m_bad = true;
            return;
        }
        m_bits[m_count++] = uint8_t(b);
        if (m_count == 8) {
            if (field(0, 8) != 0x80) {
                m_bad = true;
                return;
            }
            simpleEvent(end, kStart);
        }
    }

    uint32_t field(int from, int n) const {
        uint32_t v = 0;
        for (int k = 0; k < n; ++k)
            v |= uint32_t(m_bits[from + k]) << k;
        return v;
    }
    uint32_t msbField(int from, int n) const { return msbFirst(m_bits + from, n); }

    void packetEnd(uint64_t at) {
        m_inPacket = false;
        const double se0 = double(at - m_se0) / m_bit;
        if (m_bad || m_count < 16)
            return;
        simpleEvent(at, kEnd);
        const int pidByte = int(field(8, 8));
        m_pid = pidByte & 0x0F;
        if (((pidByte >> 4) ^ m_pid) != 0x0F)
            simpleEvent(at, kPidError);
        const int body = m_count - 16;
        if (se0 < 1.0 || se0 > 3.0 || body % 8)
            simpleEvent(at, kEopError);
        m_token = m_sof = false;
        m_bytes = 0;
        if (m_pid == 1 || m_pid == 9 || m_pid == 13 || m_pid == 5) {
            if (body == 16) {
                if (usbCrc(m_bits + 16, 11, 0x05, 5) != msbField(27, 5))
                    simpleEvent(at, kCrc5Error);
                m_sof = m_pid == 5;
                m_token = !m_sof;
                m_field11 = field(16, 11);
            }
        } else if ((m_pid & 3) == 3 && body >= 16) { // DATA0, DATA1, DATA2, MDATA
            m_bytes = body / 8 - 2;
            if (usbCrc(m_bits + 16, 8 * m_bytes, 0x8005, 16) != msbField(16 + 8 * m_bytes, 16))
                simpleEvent(at, kCrc16Error);
        }
        report(at, conditionHits([&](int i) { return holds(m_records[i]); }), true);
    }

    int byteAt(int k) const { return int(field(16 + 8 * k, 8)); }

    bool holds(const uint8_t* r) const {
        if (r[1] && (r[1] & 0x0F) != m_pid)
            return false;
        const uint16_t frameMask = le16(r + 5) & 0x7FF;
        if (frameMask && (!m_sof || ((m_field11 ^ le16(r + 3)) & frameMask)))
            return false;
        const int value = r[7] & 0x7F, limit = r[8] & 0x7F;
        const bool invert = r[7] & 0x80;
        if (limit || invert) {
            if (!m_token)
                return false;
            const bool equal = ((int(m_field11 & 0x7F) ^ value) & limit) == 0;
            if (equal == invert)
                return false;
        }
        const int count = r[10] & 0x07;
        if (!count)
            return true;
        const int first = (r[10] & 0x80) ? r[9] : 0, last = (r[10] & 0x80) ? r[9] : m_bytes - count;
        for (int at = first; at <= last; ++at) {
            if (at + count > m_bytes)
                return false;
            bool ok = true;
            for (int k = 0; k < count && ok; ++k)
                ok = ((byteAt(at + k) ^ r[11 + k]) & r[15 + k]) == 0;
            if (ok)
                return true;
        }
        return false;
    }

    int m_dp, m_dm;
    bool m_full;
    double m_bit = 1;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inPacket = false, m_bad = false, m_token = false, m_sof = false;
    Line m_line = J;
    uint64_t m_edge = 0, m_se0 = 0;
    int m_count = 0, m_ones = 0, m_pid = 0, m_bytes = 0;
    uint32_t m_field11 = 0;
    uint8_t m_bits[kMaxBits] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeUsb11Trigger(const uint8_t* c) {
    const int dp = maskChannel(le16(c)), dm = maskChannel(le16(c + 2));
    if (dp < 0 || dm < 0)
        return nullptr;
    return std::make_unique<Usb11Trigger>(c, dp, dm);
}

} // namespace vqsim
