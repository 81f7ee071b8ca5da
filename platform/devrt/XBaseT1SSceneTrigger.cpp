// The 10BASE-T1S trigger: one line in differential Manchester at 12.5 Mbd
// (a transition at the start of every 80-ns bit, a second one in its middle
// for a 1), each bit read at the command's two reference points and a 1
// where the two readings differ; a bit whose start brings no transition
// within half a bit is silence and ends the stream. From its first bit a
// stream is read in 5-bit code groups, first bit most significant: the 4B/5B
// data nibbles (a byte low nibble first) and the control groups of the
// table below. A run of SYNC groups, the SSD, the frame's bytes, then its
// end-of-stream delimiter; each frame is one event where the delimiter's
// first group is read, and the eight 52-byte records compare its addresses,
// Ethertype/Length and data bytes under their masks.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 120;
constexpr int kRecord = 52;
constexpr int kMaxBytes = 2048;
constexpr int kHeaderBytes = 14, kFcsBytes = 4;
constexpr double kBitNs = 80.0;
// Simple events: settings bytes +0, +1, +2 in bits 0-7, 8-15 and 16-23.
constexpr uint32_t kBeacon = 1u << 0, kSsd = 1u << 1, kCommitSync = 1u << 2, kEndOfFrame = 1u << 3,
                   kStartOfFrame = 1u << 4;
constexpr uint32_t kEsdErr = 1u << 8, kEsdJab = 1u << 9, kEsdBrs = 1u << 10, kEsdHb = 1u << 11,
                   kEsdOk = 1u << 12;
constexpr uint32_t kFcsError = 1u << 16, kFrameError = 1u << 17, kSymbolError = 1u << 18,
                   kPreambleError = 1u << 19;
constexpr uint32_t kSimpleBits = 0x0F1F1F;

// What a 5-bit code group stands for: 0..15 a data nibble, else one of these.
enum Group : int { Sync = 16, Ssd, EsdHb, EsdOk, EsdErr, EsdJab, Beacon, Silence, Invalid };

struct CodeGroup {
    uint8_t bits;
    int group;
};
const CodeGroup kCodeGroups[] = {
    {0x1E, 0x0},     {0x09, 0x1}, {0x14, 0x2}, {0x15, 0x3}, {0x0A, 0x4},  {0x0B, 0x5},
    {0x0E, 0x6},     {0x0F, 0x7}, {0x12, 0x8}, {0x13, 0x9}, {0x16, 0xA},  {0x17, 0xB},
    {0x1A, 0xC},     {0x1B, 0xD}, {0x1C, 0xE}, {0x1D, 0xF}, {0x18, Sync}, // J: SYNC, COMMIT
    {0x11, Ssd},                                                          // K
    {0x0D, EsdHb},                                                        // T: ESD, HB
    {0x07, EsdOk},                                                        // R: ESDOK, ESDBRS
    {0x04, EsdErr},                                                       // H
    {0x19, EsdJab},                                                       // S
    {0x08, Beacon},                                                       // N
    {0x1F, Silence},
};

int groupOf(uint32_t bits) {
    for (const CodeGroup& g : kCodeGroups)
        if (g.bits == bits)
            return g.group;
    return Invalid;
}

class XBaseT1STrigger : public ProtocolTrigger {
public:
    XBaseT1STrigger(const uint8_t* c, int channel, uint64_t rate)
        : ProtocolTrigger(c + 20,
                          (c[kSettings] | c[kSettings + 1] << 8 | c[kSettings + 2] << 16) & kSimpleBits),
          m_channel(channel) {
        const uint8_t* s = c + kSettings;
        m_preambleMax = s[3] >> 4;
        m_preambleMin = s[3] & 0x0F;
        // The positions count periods of 100 ns / s[6] (4 ns from 250 MHz up).
        const double samplesPerNs = double(rate) / 1e9;
        m_bit = kBitNs * samplesPerNs;
        if (s[6]) {
            const double periodNs = 100.0 / s[6];
            m_first = s[4] * periodNs * samplesPerNs;
            m_second = s[5] * periodNs * samplesPerNs;
        }
        if (!(m_first > 0 && m_first < m_second && m_second < m_bit)) {
            m_first = m_bit / 4;
            m_second = 3 * m_bit / 4;
        }
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int level = (value >> m_channel) & 1;
        if (firstReading(m_started, m_level, level))
            return;
        while (m_inStream && point() < double(sample) && !fired())
            readPoint();
        if (level == m_level)
            return;
        m_level = level;
        if (!m_inStream) {
            m_inStream = true;
            m_start = double(sample);
            m_step = 0;
            m_code = 0;
            m_codeBits = 0;
            m_previous = Silence;
            m_syncRun = 0;
        } else if (m_step == 2) { // the next bit's start
            m_start = double(sample);
            m_step = 0;
        }
    }

private:
    // The next reading: the two reference points, then the latest start of
    // the next bit.
    double point() const { return m_start + (m_step == 0 ? m_first : m_step == 1 ? m_second : m_bit * 1.5); }

    void readPoint() {
        const uint64_t at = uint64_t(point());
        if (m_step == 0) {
            m_firstLevel = m_level;
            m_step = 1;
            return;
        }
        if (m_step == 1) {
            m_step = 2;
            m_code = (m_code << 1 | uint32_t(m_firstLevel != m_level)) & 0x1F;
            if (++m_codeBits == 5) {
                m_codeBits = 0;
                codeGroup(groupOf(m_code), at);
            }
            return;
        }
        m_inStream = false; // silence
        if (m_inFrame)
            endFrame(at, false);
    }

    void codeGroup(int g, uint64_t at) {
        const int previous = m_previous;
        m_previous = g;
        if (g < 16) {
            if (m_inFrame)
                nibble(g, at);
            return;
        }
        if (g == Invalid)
            simpleEvent(at, kSymbolError);
        if (g == Sync) {
            if (previous != Sync)
                simpleEvent(at, kCommitSync);
            ++m_syncRun;
        } else if (g != Ssd) {
            m_syncRun = 0;
        }
        switch (g) {
        case Beacon:
            simpleEvent(at, kBeacon);
            break;
        case EsdHb:
            simpleEvent(at, kEsdHb);
            break;
        case EsdOk: // after an ESD/HB the OK, alone the BRS
            simpleEvent(at, previous == EsdHb ? kEsdOk : kEsdBrs);
            break;
        case EsdErr:
            simpleEvent(at, kEsdErr);
            break;
        case EsdJab:
            simpleEvent(at, kEsdJab);
            break;
        default:
            break;
        }
        if (m_inFrame) {
            endFrame(at, g == EsdHb || g == EsdOk || g == EsdErr || g == EsdJab);
            return;
        }
        if (g == Ssd) {
            simpleEvent(at, kSsd);
            if (m_syncRun < m_preambleMin || m_syncRun > m_preambleMax)
                simpleEvent(at, kPreambleError);
            m_syncRun = 0;
            m_inFrame = true;
            m_count = 0;
            m_half = false;
            m_overrun = false;
        }
    }

    void nibble(int v, uint64_t at) {
        if (!m_half) {
            m_low = v;
            m_half = true;
            return;
        }
        m_half = false;
        if (m_count >= kMaxBytes) {
            m_overrun = true;
            return;
        }
        m_bytes[m_count++] = uint8_t(m_low | v << 4);
        if (m_count == 1)
            simpleEvent(at, kStartOfFrame);
    }

    // The frame ends at its delimiter (`delimited`), or at any other control
    // group or silence, which is a frame error.
    void endFrame(uint64_t at, bool delimited) {
        m_inFrame = false;
        simpleEvent(at, kEndOfFrame);
        const int n = m_count;
        if (!delimited || m_half || m_overrun || n < kHeaderBytes + kFcsBytes)
            simpleEvent(at, kFrameError);
        if (n >= kHeaderBytes + kFcsBytes && !m_overrun &&
            crc32(m_bytes, n - kFcsBytes) != le32(m_bytes + n - kFcsBytes))
            simpleEvent(at, kFcsError);
        if (n < kHeaderBytes) {
            report(at, 0, true);
            return;
        }
        report(at, conditionHits([&](int i) { return holds(m_records[i]); }), true);
    }

    static bool under(const uint8_t* got, const uint8_t* value, const uint8_t* mask, int n) {
        for (int k = 0; k < n; ++k)
            if ((got[k] ^ value[k]) & mask[k])
                return false;
        return true;
    }

    // The data bytes compare the payload (the FCS not included) at the
    // record's offset, or anywhere in it without one.
    bool holds(const uint8_t* r) const {
        if (!under(m_bytes, r + 5, r + 11, 6) || !under(m_bytes + 6, r + 17, r + 23, 6) ||
            !under(m_bytes + 12, r + 29, r + 31, 2))
            return false;
        int length = 0;
        for (int k = 0; k < 8; ++k)
            if (r[44 + k])
                length = k + 1;
        if (!length)
            return true;
        const uint8_t* payload = m_bytes + kHeaderBytes;
        const int size = m_count - kHeaderBytes - (m_count >= kHeaderBytes + kFcsBytes ? kFcsBytes : 0);
        if (r[34] & 0x80) {
            const int offset = r[33] | (r[34] & 0x07) << 8;
            return offset + length <= size && under(payload + offset, r + 36, r + 44, length);
        }
        for (int at = 0; at + length <= size; ++at)
            if (under(payload + at, r + 36, r + 44, length))
                return true;
        return false;
    }

    int m_channel;
    int m_preambleMax = 0, m_preambleMin = 0;
    double m_bit = 1, m_first = 0, m_second = 0;
    uint8_t m_records[8][kRecord];
    bool m_started = false, m_inStream = false, m_inFrame = false, m_half = false, m_overrun = false;
    int m_level = 0, m_firstLevel = 0, m_step = 0, m_codeBits = 0, m_previous = Silence, m_syncRun = 0;
    int m_low = 0, m_count = 0;
    double m_start = 0; // where the current bit started
    uint32_t m_code = 0;
    uint8_t m_bytes[kMaxBytes] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeXBaseT1STrigger(const uint8_t* c, uint64_t rate) {
    const int channel = oneLineChannel(c);
    if (channel < 0 || rate == 0)
        return nullptr;
    return std::make_unique<XBaseT1STrigger>(c, channel, rate);
}

} // namespace vqsim
