// The USB Power Delivery trigger: the CC line in BMC (a transition at every
// bit start, a 1 with one in its middle too), read by the time between
// transitions against the command's quarter bit; after a preamble the
// ordered set of four K-codes, then for an SOP* the header, the data objects
// and the CRC32 as 4b5b symbols, each sent from its bit 0, and the EOP. Each
// message is one event where it ends; the eight 22-byte records compare the
// ordered set, the header, the extended header and a data object or four
// data bytes at an offset.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 116;
constexpr int kRecord = 22;
// Simple events: byte +114 (start, end of frame) as it stands, the errors of
// +115 moved up by 8.
constexpr uint32_t kEnd = 1u << 5, kStart = 1u << 6;
constexpr uint32_t kCrcError = 1u << 8, kSopError = 1u << 9, kEopError = 1u << 10;
// Alternating bits before a K-code that make a preamble.
constexpr int kPreambleBits = 16;
constexpr uint16_t kDataObjectKind = 4, kDataBytesKind = 1;
constexpr uint16_t kExtendedBit = 0x8000;

// 4b5b data symbols; K-codes Sync-1, Sync-2, Sync-3, RST-1, RST-2 (their
// numbers in an ordered-set code) and EOP.
constexpr uint8_t kSymbols[16] = {0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F,
                                  0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D};
constexpr uint8_t kKCodes[5] = {0x18, 0x11, 0x06, 0x07, 0x19};
constexpr uint8_t kEop = 0x0D;
// Ordered sets: SOP, SOP', SOP'', SOP'_Debug, SOP''_Debug carry a message;
// Hard Reset and Cable Reset are the whole of theirs.
constexpr uint16_t kMessageSets[5] = {0x0001, 0x0022, 0x0202, 0x0442, 0x0421};
constexpr uint16_t kResetSets[2] = {0x3334, 0x3032};

int kCodeOf(uint8_t symbol) {
    for (int k = 0; k < 5; ++k)
        if (kKCodes[k] == symbol)
            return k;
    return -1;
}
int nibbleOf(uint8_t symbol) {
    for (int k = 0; k < 16; ++k)
        if (kSymbols[k] == symbol)
            return k;
    return -1;
}

class UsbPdTrigger : public ProtocolTrigger {
public:
    UsbPdTrigger(const uint8_t* c, int channel)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings + 5] & (kEnd | kStart)) |
                                      uint32_t(c[kSettings + 6] & 0x07) << 8),
          m_channel(channel) {
        const uint32_t quarter = le16(c + kSettings + 2) & 0x3FF;
        m_quarter = quarter ? quarter : 1;
        const uint32_t gap = c[kSettings + 4];
        m_gap = gap ? uint64_t(gap) * m_quarter : 8 * uint64_t(m_quarter);
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int level = (value >> m_channel) & 1;
        if (firstReading(m_started, m_level, level)) {
            m_edge = sample;
            return;
        }
        if (level == m_level)
            return;
        m_level = level;
        const uint64_t d = sample - m_edge;
        m_edge = sample;
        if (d > m_gap || d > 10 * uint64_t(m_quarter)) { // the line rested: a new message may start
            hunt();
            m_half = false;
            return;
        }
        if (d >= 3 * uint64_t(m_quarter)) {
            m_half = false;
            bit(sample, 0);
        } else if (m_half) {
            m_half = false;
            bit(sample, 1);
        } else {
            m_half = true;
        }
    }

private:
    enum Phase { Hunt, Ordered, Body };

    void hunt() {
        if (m_phase == Body)
            report(m_edge, 0, true);
        m_phase = Hunt;
        m_alternating = 0;
        m_preamble = false;
        m_window = 0;
    }

    // One bit, known at `at` where it ends.
    void bit(uint64_t at, int b) {
        m_window = uint8_t((m_window >> 1) | b << 4);
        if (m_phase == Hunt) {
            const bool alternates = m_alternating == 0 || b != m_lastBit;
            m_lastBit = b;
            m_alternating = alternates ? m_alternating + 1 : 1;
            if (m_alternating >= kPreambleBits)
                m_preamble = true;
            // The first K-code of an ordered set ends the preamble.
            if (m_preamble && (m_window == kKCodes[0] || m_window == kKCodes[3])) {
                m_phase = Ordered;
                m_preamble = false;
                m_set = uint16_t(kCodeOf(m_window));
                m_symbols = 1;
                m_bits = 0;
            }
            return;
        }
        if (++m_bits < 5)
            return;
        m_bits = 0;
        if (m_phase == Ordered)
            return orderedSymbol(at);
        bodySymbol(at);
    }

    void orderedSymbol(uint64_t at) {
        const int k = kCodeOf(m_window);
        m_set = uint16_t(m_set << 4 | (k < 0 ? 0xF : k));
        if (++m_symbols < 4)
            return;
        for (uint16_t s : kResetSets)
            if (m_set == s) {
                simpleEvent(at, kStart);
                simpleEvent(at, kEnd);
                m_count = 0;
                message(at);
                m_phase = Hunt;
                m_alternating = 0;
                return;
            }
        for (uint16_t s : kMessageSets)
            if (m_set == s) {
                simpleEvent(at, kStart);
                m_phase = Body;
                m_count = 0;
                m_nibbles = 0;
                return;
            }
        simpleEvent(at, kSopError);
        m_phase = Hunt;
        m_alternating = 0;
    }

    int expected() const { return m_count < 2 ? 2 : 2 + 4 * ((m_bytes[1] >> 4) & 7) + 4; }

    void bodySymbol(uint64_t at) {
        if (m_count == expected()) { // the EOP's place
            if (m_window != kEop)
                simpleEvent(at, kEopError);
            else
                simpleEvent(at, kEnd);
            const int n = m_count - 4;
            uint32_t got = 0;
            for (int k = 3; k >= 0; --k)
                got = got << 8 | m_bytes[n + k];
            if (crc32(m_bytes, n) != got)
                simpleEvent(at, kCrcError);
            m_count = n;
            message(at);
            m_phase = Hunt;
            m_alternating = 0;
            return;
        }
        const int v = nibbleOf(m_window);
        if (v < 0) { // a message cut short
            simpleEvent(at, kEopError);
            report(at, 0, true);
            m_phase = Hunt;
            m_alternating = 0;
            return;
        }
        if (m_nibbles++ & 1)
            m_bytes[m_count++] |= uint8_t(v << 4);
        else
            m_bytes[m_count] = uint8_t(v);
    }

    void message(uint64_t at) {
        report(at, conditionHits([&](int i) { return holds(m_records[i]); }), true);
    }

    // The payload byte k after the header; -1 past the message.
    int payload(int k) const { return k >= 0 && 2 + k < m_count ? m_bytes[2 + k] : -1; }

    bool holds(const uint8_t* r) const {
        if ((m_set ^ le16(r + 2)) & le16(r + 4))
            return false;
        const uint16_t header = m_count >= 2 ? uint16_t(m_bytes[0] | m_bytes[1] << 8) : 0;
        const uint16_t headerMask = le16(r + 8), extMask = le16(r + 12);
        if ((headerMask || extMask) && m_count < 2)
            return false;
        if ((header ^ le16(r + 6)) & headerMask)
            return false;
        const bool extended = header & kExtendedBit;
        if (extMask) {
            if (!extended || payload(1) < 0)
                return false;
            if ((uint16_t(payload(0) | payload(1) << 8) ^ le16(r + 10)) & extMask)
                return false;
        }
        const uint32_t value = uint32_t(r[14]) << 24 | r[15] << 16 | r[16] << 8 | r[17];
        const uint32_t mask = uint32_t(r[18]) << 24 | r[19] << 16 | r[20] << 8 | r[21];
        if (!mask)
            return true;
        const uint16_t position = le16(r);
        const int offset = position & 0x1FF, kind = (position >> 12) & 7;
        // A data object is a little-endian word; data bytes follow the
        // extended header, the first in bits 24-31.
        const int from = kind == kDataBytesKind && extended ? offset + 2 : offset;
        if (kind != kDataObjectKind && kind != kDataBytesKind)
            return false;
        for (int k = 0; k < 4; ++k) {
            const int shift = kind == kDataObjectKind ? 8 * k : 24 - 8 * k;
            const uint32_t m = (mask >> shift) & 0xFF;
            if (!m)
                continue;
            const int b = payload(from + k);
            if (b < 0 || ((uint32_t(b) ^ (value >> shift)) & m))
                return false;
        }
        return true;
    }

    int m_channel;
    uint32_t m_quarter = 1;
    uint64_t m_gap = 8;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_half = false, m_preamble = false;
    int m_level = 0, m_lastBit = 0;
    uint64_t m_edge = 0;
    Phase m_phase = Hunt;
    int m_alternating = 0, m_bits = 0, m_symbols = 0, m_nibbles = 0, m_count = 0;
    uint8_t m_window = 0;
    uint16_t m_set = 0;
    uint8_t m_bytes[2 + 7 * 4 + 4] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeUsbPdTrigger(const uint8_t* c) {
    return makeOnOneLine<UsbPdTrigger>(c);
}

} // namespace vqsim
