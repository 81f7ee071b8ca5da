// The SENT trigger: the fast-channel messages of one line, each nibble the
// time between two falling edges (12 + value ticks), a message a sync pulse
// of 56 ticks, the status nibble, the data nibbles and the CRC nibble. A
// message is one event where the falling edge after its CRC nibble shows.
// The short serial message runs over 16 of them: bit 3 of the status marks
// the first, bit 2 carries the message's bits (ID, data byte, CRC, first
// bit most significant); with that format it is the event instead. The
// enhanced serial message runs over 18: bit 3 reads six 1s, then 0 in
// messages 7, 13 and 18, message 8 telling the configuration (an 8-bit ID
// and 12-bit data, or a 4-bit ID and 16-bit data); bit 2 carries the CRC-6
// in messages 1 to 6 and the low 12 data bits after it.
#include "SceneTrigger.h"

#include <cmath>
#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = kSettings + 7;
constexpr int kRecord = 18;
// Simple events: the start of a fast-channel message (option byte bit 7),
// its CRC error (error byte bit 7, moved up by 8).
constexpr uint32_t kStartShort = 1u << 6, kStartFast = 1u << 7, kShortCrcError = 1u << 14,
                   kFastCrcError = 1u << 15;
constexpr uint32_t kStartEnhanced = 1u << 5, kEnhancedCrcError = 1u << 13;
constexpr uint8_t kCrcRecommended = 0x04;
// The pulse errors of the error byte (bit 3 sync pulse, bit 4 pulse period),
// moved up by 8, and the pause pulse of the option byte.
constexpr uint32_t kSyncPulseError = 1u << 11, kPulsePeriodError = 1u << 12;
constexpr uint8_t kPausePulse = 0x10;
constexpr int kShortSerial = 1, kEnhancedSerial = 2;
constexpr int kEnhancedFrames = 18;
// Bit 3 of the 18 messages, the first in bit 17: 1s in 1 to 6, 0s in 7, 13
// and 18.
constexpr uint32_t kEnhancedMarkMask = 0x3F821, kEnhancedMark = 0x3F000;

// The CRC nibble of n nibbles from seed 5; the recommended form ends with
// a nibble of zero.
uint8_t sentCrc(const uint8_t* nibbles, int n, bool recommended) {
    static const uint8_t table[16] = {0, 13, 7, 10, 14, 3, 9, 4, 1, 12, 6, 11, 15, 2, 8, 5};
    uint8_t crc = 5;
    for (int k = 0; k < n; ++k)
        crc = uint8_t(nibbles[k] ^ table[crc]);
    return recommended ? table[crc] : crc;
}

// The CRC-6 (x^6 + x^4 + x^3 + 1, seed 15h) of an enhanced serial message
// over its 24 bits, ended by six zero bits.
uint8_t sentCrc6(uint32_t word24) {
    uint32_t crc = 0x15;
    for (int k = 29; k >= 0; --k) {
        crc = crc << 1 | (k >= 6 ? (word24 >> (k - 6)) & 1 : 0);
        if (crc & 0x40)
            crc ^= 0x59;
    }
    return uint8_t(crc);
}

// The starts of the option byte as they stand, the CRC errors of the error
// byte moved up by 8.
uint32_t sentSimpleMask(const uint8_t* s) {
    constexpr uint32_t starts = kStartFast | kStartShort | kStartEnhanced;
    constexpr uint32_t errors = kFastCrcError | kShortCrcError | kEnhancedCrcError;
    return (s[5] & starts) | uint32_t(s[6] & (errors >> 8)) << 8 |
           uint32_t(s[6] & ((kSyncPulseError | kPulsePeriodError) >> 8)) << 8;
}

class SentTrigger : public ProtocolTrigger {
public:
    SentTrigger(const uint8_t* c, int channel, uint32_t tick)
        : ProtocolTrigger(c + 20, sentSimpleMask(c + kSettings)), m_channel(channel), m_tick(double(tick)),
          m_nibbles(c[kSettings + 4] & 0x0F), m_recommended(c[kSettings + 5] & kCrcRecommended),
          m_format((c[kSettings + 4] >> 5) & 3), m_pause(c[kSettings + 5] & kPausePulse) {
        if (m_nibbles < 1 || m_nibbles > 8)
            m_nibbles = 6;
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int level = (value >> m_channel) & 1;
        const bool fell = m_started && m_level == 1 && level == 0;
        m_started = true;
        m_level = level;
        if (!fell)
            return;
        if (m_haveEdge)
            pulse(m_edge, sample);
        m_haveEdge = true;
        m_edge = sample;
    }

private:
    // The time from one falling edge to the next, in whole ticks.
    void pulse(uint64_t from, uint64_t to) {
        const long ticks = std::lround(double(to - from) / m_tick);
        if (pulseDue(ticks, to))
            return;
        if (ticks >= 50 && ticks <= 62) { // a sync pulse, within its tolerance
            if (m_inMessage)
                m_enhancedFrames = 0; // a message cut short breaks the enhanced one
            m_count = 0;
            m_inMessage = true;
            m_due = DueNibble;
            simpleEvent(to, kStartFast); // known once the sync pulse ends
            return;
        }
        if (!m_inMessage)
            return;
        if (ticks < 12 || ticks > 27) {
            m_inMessage = false;
            m_enhancedFrames = 0;
            return;
        }
        m_values[m_count++] = uint8_t(ticks - 12);
        m_due = DueNibble;
        if (m_count == m_nibbles + 2) {
            m_inMessage = false;
            m_due = m_pause ? DuePause : DueSync;
            message(to);
        }
    }

    // The pulse that the messages so far ask for: after a message's CRC
    // nibble its pause pulse (12 to 768 ticks) where the command has one,
    // then the sync pulse; inside a message nibbles of 12 to 27 ticks. A
    // pulse errs where it ends. True for the pause pulse, which is passed
    // over.
    bool pulseDue(long ticks, uint64_t at) {
        const Due due = m_due;
        m_due = DueAny; // until the pulse is decoded
        switch (due) {
        case DuePause:
            if (ticks < 12 || ticks > 768)
                simpleEvent(at, kPulsePeriodError);
            m_due = DueSync;
            return true;
        case DueSync:
            if (ticks < 50 || ticks > 62)
                simpleEvent(at, kSyncPulseError);
            return false;
        case DueNibble:
            if (ticks < 12 || ticks > 27)
                simpleEvent(at, kPulsePeriodError);
            return false;
        case DueAny:
            return false;
        }
        return false;
    }

    void message(uint64_t at) {
        if (sentCrc(m_values + 1, m_nibbles, m_recommended) != m_values[m_nibbles + 1])
            simpleEvent(at, kFastCrcError);
        serialBit(at, m_values[0]);
        enhancedBit(at, m_values[0]);
        if (m_format != kShortSerial && m_format != kEnhancedSerial)
            report(at, conditionHits([&](int i) { return holds(m_records[i]); }), true);
    }

    void serialBit(uint64_t at, uint8_t status) {
        if (status & 8) {
            m_serialBits = 0;
            m_serialWord = 0;
            simpleEvent(at, kStartShort);
        } else if (m_serialBits < 0) {
            return;
        }
        m_serialWord = uint16_t(m_serialWord << 1 | ((status >> 2) & 1));
        if (++m_serialBits < 16)
            return;
        m_serialBits = -1;
        const uint8_t id = uint8_t(m_serialWord >> 12), data = uint8_t(m_serialWord >> 4);
        const uint8_t nibbles[3] = {id, uint8_t(data >> 4), uint8_t(data & 15)};
        if (sentCrc(nibbles, 3, m_recommended) != (m_serialWord & 15))
            simpleEvent(at, kShortCrcError);
        if (m_format == kShortSerial)
            report(at, conditionHits([&](int i) {
                       const uint8_t* r = m_records[i];
                       return ((id ^ r[1]) & r[2]) == 0 && ((data ^ le16(r + 3)) & le16(r + 5)) == 0;
                   }),
                   true);
    }

    // The last 18 messages, oldest first, slide on until their bit 3 reads
    // the mark; its start is known where the 0 after the six 1s shows.
    void enhancedBit(uint64_t at, uint8_t status) {
        constexpr uint32_t keep = (1u << kEnhancedFrames) - 1;
        m_enhanced3 = (m_enhanced3 << 1 | ((status >> 3) & 1)) & keep;
        m_enhanced2 = (m_enhanced2 << 1 | ((status >> 2) & 1)) & keep;
        if (m_enhancedFrames < kEnhancedFrames)
            ++m_enhancedFrames;
        if (m_enhancedFrames >= 7 && (m_enhanced3 & 0x7F) == 0x7E)
            simpleEvent(at, kStartEnhanced);
        if (m_enhancedFrames < kEnhancedFrames || (m_enhanced3 & kEnhancedMarkMask) != kEnhancedMark)
            return;
        m_enhancedFrames = 0;
        uint32_t word = 0; // messages 7 to 18, each bit 2 before bit 3
        for (int k = 11; k >= 0; --k)
            word = word << 2 | ((m_enhanced2 >> k) & 1) << 1 | ((m_enhanced3 >> k) & 1);
        if (sentCrc6(word) != ((m_enhanced2 >> 12) & 0x3F))
            simpleEvent(at, kEnhancedCrcError);
        const uint32_t high = (m_enhanced3 >> 6) & 0xF, low = (m_enhanced3 >> 1) & 0xF;
        const bool fourBitId = (m_enhanced3 >> 10) & 1;
        const uint32_t id = fourBitId ? high : high << 4 | low;
        const uint32_t data = (fourBitId ? low << 12 : 0) | (m_enhanced2 & 0xFFF);
        if (m_format == kEnhancedSerial)
            report(at, conditionHits([&](int i) {
                       const uint8_t* r = m_records[i];
                       return ((id ^ r[1]) & r[2]) == 0 && ((data ^ le16(r + 3)) & le16(r + 5)) == 0;
                   }),
                   true);
    }

    // Group A holds data nibbles 1..4, group B 5..8, each with its first
    // nibble most significant; the not-equal flag inverts the data part.
    bool holds(const uint8_t* r) const {
        if ((m_values[0] ^ r[7]) & (r[7] >> 4) & 0x0F)
            return false;
        bool equal = true;
        for (int g = 0; g < 2; ++g) {
            const uint8_t* p = r + 8 + 5 * g;
            const int first = 1 + 4 * g;
            const int n = p[0] & 7;
            if (n > 4 || first + n - 1 > m_nibbles)
                return false;
            uint16_t got = 0;
            for (int k = 0; k < n; ++k)
                got = uint16_t(got << 4 | m_values[first + k]);
            if ((got ^ le16(p + 1)) & le16(p + 3))
                equal = false;
        }
        return equal != bool(r[8] & 0x80);
    }

    int m_channel;
    double m_tick;
    int m_nibbles;
    bool m_recommended;
    int m_format;
    bool m_pause;
    enum Due { DueAny, DueNibble, DuePause, DueSync } m_due = DueAny;
    int m_serialBits = -1; // -1: no short serial message under way
    uint16_t m_serialWord = 0;
    uint32_t m_enhanced3 = 0, m_enhanced2 = 0; // bits 3 and 2 of the last 18 messages
    int m_enhancedFrames = 0;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_haveEdge = false, m_inMessage = false;
    int m_level = 1, m_count = 0;
    uint64_t m_edge = 0;
    uint8_t m_values[10] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeSentTrigger(const uint8_t* c) {
    const int channel = oneLineChannel(c);
    const uint32_t tick = le32(c + kSettings);
    if (channel < 0 || tick == 0)
        return nullptr;
    return std::make_unique<SentTrigger>(c, channel, tick);
}

} // namespace vqsim
