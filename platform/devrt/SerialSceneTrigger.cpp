// The asynchronous-line triggers: UART and Modbus (Tx and Rx, up to 16 data
// items a condition), PROFIBUS telegrams and LIN (break, sync, protected identifier and data bytes),
// both on a line decoder that samples every bit in its middle.
#include "SceneTrigger.h"

#include <algorithm>
#include <cstring>

namespace vqsim {

namespace {

// One asynchronous line: a start bit, data bits LSB first, an optional
// parity bit and the stop bit(s), sampled at the middle of each bit.
class AsyncLine {
public:
    struct Byte {
        uint64_t start, end; // the start edge; the middle of the first stop bit
        uint16_t value;
        bool parityError, stopError;
    };

    AsyncLine(int channel, double period, int dataBits, int parity, bool idleLow)
        : m_channel(channel), m_period(period > 1.0 ? period : 1.0), m_dataBits(dataBits), m_parity(parity),
          m_idle(idleLow ? 0 : 1) {}

    // The line reads `value` from `sample` on; bytes complete on the way.
    template <class F> void feed(uint64_t sample, uint32_t value, F&& onByte) {
        const int level = (value >> m_channel) & 1;
        if (!m_started) {
            m_started = true;
            m_level = level;
            return;
        }
        while (m_inFrame && point(m_bit) < double(sample)) {
            take(m_level, onByte);
        }
        if (level != m_level) {
            m_level = level;
            if (!m_inFrame && level != m_idle) {
                m_inFrame = true;
                m_frameStart = sample;
                m_bit = 0;
                m_data = 0;
                m_ones = 0;
            }
        }
    }
    bool inFrame() const { return m_inFrame; }
    uint64_t frameStart() const { return m_frameStart; }

private:
    double point(int k) const { return double(m_frameStart) + (k + 0.5) * m_period; }

    template <class F> void take(int level, F&& onByte) {
        const int active = 1 - m_idle;
        const int bitValue = level == m_idle ? 1 : 0; // a line idle high reads 1 as idle
        const int parityAt = 1 + m_dataBits, stopAt = parityAt + (m_parity ? 1 : 0);
        if (m_bit == 0) {
            if (level != active) { // a glitch, not a start bit
                m_inFrame = false;
                return;
            }
        } else if (m_bit < parityAt) {
            m_data |= uint16_t(bitValue << (m_bit - 1));
            m_ones += bitValue;
        } else if (m_bit == parityAt && m_parity) {
            m_parityBit = bitValue;
        } else if (m_bit == stopAt) {
            Byte b{m_frameStart, uint64_t(point(m_bit)), m_data, parityWrong(), bitValue != 1};
            m_inFrame = false;
            onByte(b);
            return;
        }
        ++m_bit;
    }

    bool parityWrong() const {
        switch (m_parity) {
        case 1:
            return ((m_ones + m_parityBit) & 1) == 0; // odd
        case 2:
            return ((m_ones + m_parityBit) & 1) != 0; // even
        case 3:
            return m_parityBit != 1; // mark
        case 4:
            return m_parityBit != 0; // space
        default:
            return false;
        }
    }

    int m_channel;
    double m_period;
    int m_dataBits, m_parity, m_idle;
    bool m_started = false, m_inFrame = false;
    int m_level = 1, m_bit = 0, m_ones = 0, m_parityBit = 0;
    uint64_t m_frameStart = 0;
    uint16_t m_data = 0;
};

// ---- UART ----

constexpr int kUartSettings = 109;
constexpr int kUartConditions = 120;
constexpr int kUartRecord = 67;
constexpr int kUartRecords = 4;
// Simple events: settings byte 0 as it stands, the error bits of byte 1
// moved up by 8.
constexpr uint32_t kUartEnd = 1u << 3, kUartStart = 1u << 5, kUartBreak = 1u << 6;
constexpr uint32_t kUartStopError = 1u << 10, kUartParityError = 1u << 11;

// Modbus has no stop-bit error trigger.
constexpr uint8_t kModbusErrors = 0x08;

class UartTrigger : public ProtocolTrigger {
public:
    UartTrigger(const uint8_t* c, int tx, int rx, double period, uint8_t errors = 0x0C)
        : ProtocolTrigger(c + 20, uint32_t(c[kUartSettings] & 0x68) | uint32_t(c[kUartSettings + 1] & errors)
                                                                          << 8),
          m_lines{line(c, tx, period), line(c, rx, period)} {
        std::memcpy(m_records, c + kUartConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        for (int l = 0; l < 2 && !fired(); ++l) {
            m_lines[l].feed(sample, value, [&](const AsyncLine::Byte& b) { onByte(l, b); });
            // A start bit right after a stop bit starts a frame too.
            if (m_lines[l].inFrame() && m_lines[l].frameStart() == sample)
                simpleEvent(sample, kUartStart);
        }
    }

private:
    static AsyncLine line(const uint8_t* c, int channel, double period) {
        const uint8_t* s = c + kUartSettings;
        return AsyncLine(channel, period, (s[8] & 0x0F) + 4, s[9] & 7, s[1] & 0x80);
    }

    void onByte(int l, const AsyncLine::Byte& b) {
        uint16_t* h = m_history[l];
        std::memmove(h, h + 1, 15 * sizeof *h);
        h[15] = b.value;
        if (m_seen[l] < 16)
            ++m_seen[l];
        simpleEvent(b.end, kUartEnd);
        countSinceBreak(l, b.stopError && b.value == 0);
        if (b.stopError && b.value == 0)
            simpleEvent(b.end, kUartBreak);
        if (b.stopError)
            simpleEvent(b.end, kUartStopError);
        if (b.parityError)
            simpleEvent(b.end, kUartParityError);
        uint8_t hits = 0;
        for (int i = 0; i < kUartRecords; ++i) {
            const uint8_t* r = m_records[i];
            const int n = r[2] & 0x1F;
            if ((r[0] & 1) != l || n == 0 || n > 16 || n > m_seen[l] || !bypassHolds(l, r, n))
                continue;
            bool ok = true;
            for (int k = 0; k < n && ok; ++k)
                ok = ((h[16 - n + k] ^ le16(r + 3 + 2 * k)) & le16(r + 35 + 2 * k)) == 0;
            if (ok)
                hits |= uint8_t(1u << i);
        }
        report(b.end, hits, true);
    }

    // A condition with the bypass on (record byte 2 bit 7) compares the
    // items that follow the first `byte 1` items after a break on its line,
    // the break not counted, there alone.
    void countSinceBreak(int l, bool isBreak) {
        if (isBreak)
            m_sinceBreak[l] = 0;
        else if (m_sinceBreak[l] >= 0 && m_sinceBreak[l] < 0x10000)
            ++m_sinceBreak[l];
    }
    bool bypassHolds(int l, const uint8_t* r, int n) const {
        return !(r[2] & 0x80) || m_sinceBreak[l] == r[1] + n;
    }

    AsyncLine m_lines[2];
    int m_sinceBreak[2] = {-1, -1}; // items since the last break, -1 none yet
    uint8_t m_records[kUartRecords][kUartRecord];
    uint16_t m_history[2][16] = {};
    int m_seen[2] = {};
};

// ---- LIN ----

constexpr int kLinSettings = 109;
constexpr int kLinConditions = 117;
constexpr int kLinRecord = 19;
// Simple events: settings byte 0 as it stands, the error bits of byte 1
// moved up by 8.
constexpr uint32_t kLinWakeUp = 1u << 1, kLinData = 1u << 2, kLinEnd = 1u << 3, kLinSync = 1u << 4,
                   kLinStart = 1u << 5;
constexpr uint32_t kLinStopError = 1u << 9, kLinChecksumError = 1u << 10, kLinParityError = 1u << 11,
                   kLinSyncError = 1u << 12;
constexpr uint8_t kLinEnhanced = 0x40;

class LinTrigger : public ProtocolTrigger {
public:
    LinTrigger(const uint8_t* c, int channel, double period, uint64_t rate)
        : ProtocolTrigger(c + 20, uint32_t(c[kLinSettings] & 0x3E) | uint32_t(c[kLinSettings + 1] & 0x1E)
                                                                         << 8),
          m_line(channel, period, 8, 0, false), m_channel(channel), m_period(period),
          m_enhanced(c[kLinSettings + 1] & kLinEnhanced), m_wakeMin(double(rate) * 250e-6),
          m_wakeMax(double(rate) * 5e-3) {
        std::memcpy(m_records, c + kLinConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        // The start of frame is the break, known once the line has been
        // dominant for 11 bit times: the moment it is.
        const int level = (value >> m_channel) & 1;
        if (m_lowSince != kNoLow && double(sample) >= double(m_lowSince) + 11 * m_period && !m_breakSeen) {
            m_breakSeen = true;
            simpleEvent(uint64_t(double(m_lowSince) + 11 * m_period), kLinStart);
        }
        // A wake-up: a dominant pulse of 250 us to 5 ms that no sync follows
        // within a byte time, known where that time is up.
        const double wakeAt = double(m_wakeFrom) + 10 * m_period;
        if (m_wakeFrom != kNoLow && (double(sample) > wakeAt || (level == 0 && m_fed))) {
            if (double(sample) > wakeAt)
                simpleEvent(uint64_t(wakeAt), kLinWakeUp);
            m_wakeFrom = kNoLow;
        }
        if (level == 0 && m_lowSince == kNoLow && m_fed) {
            m_lowSince = sample;
            m_breakSeen = false;
        } else if (level == 1 && m_lowSince != kNoLow) {
            const double width = double(sample - m_lowSince);
            if (width >= m_wakeMin && width <= m_wakeMax)
                m_wakeFrom = sample;
            m_lowSince = kNoLow;
        }
        m_fed = true;
        m_line.feed(sample, value, [&](const AsyncLine::Byte& b) { onByte(b); });
        // A frame ends where no byte follows its last one within a byte time
        // (a byte completes only at the change after its stop bit).
        const double next = m_line.inFrame() ? double(m_line.frameStart()) : double(sample);
        if (m_phase == Data && m_count > 0 && next > m_deadline)
            frameEnd(uint64_t(m_deadline));
    }

private:
    // The last byte is the checksum: the inverted sum with carry of the data
    // bytes, with the enhanced checksum of the protected identifier too.
    void frameEnd(uint64_t at) {
        m_phase = Idle;
        simpleEvent(at, kLinEnd);
        unsigned sum = m_enhanced ? m_pid : 0;
        for (int k = 0; k + 1 < m_count; ++k) {
            sum += m_data[k];
            if (sum > 0xFF)
                sum -= 0xFF;
        }
        if (uint8_t(~sum) != m_data[m_count - 1])
            simpleEvent(at, kLinChecksumError);
        report(at, 0, true);
    }

    static bool parityOk(uint8_t pid) {
        auto bit = [pid](int k) { return (pid >> k) & 1; };
        const int p0 = bit(0) ^ bit(1) ^ bit(2) ^ bit(4);
        const int p1 = 1 ^ bit(1) ^ bit(3) ^ bit(4) ^ bit(5);
        return bit(6) == p0 && bit(7) == p1;
    }

    void onByte(const AsyncLine::Byte& b) {
        if (b.stopError && b.value == 0) { // the break of a new frame
            if (m_phase == Data && m_count > 0)
                frameEnd(b.start);
            else if (m_phase != Idle)
                report(b.end, 0, true);
            m_phase = Sync;
            return;
        }
        if (b.stopError)
            simpleEvent(b.end, kLinStopError);
        switch (m_phase) {
        case Idle:
            return;
        case Sync:
            if (b.value != 0x55) {
                simpleEvent(b.end, kLinSyncError);
                m_phase = Idle;
                return;
            }
            simpleEvent(b.end, kLinSync);
            m_phase = Pid;
            return;
        case Pid:
            m_pid = uint8_t(b.value);
            if (!parityOk(m_pid))
                simpleEvent(b.end, kLinParityError);
            m_count = 0;
            m_phase = Data;
            evaluate(b.end);
            return;
        case Data:
            if (m_count == 0) // the frame's response begins
                simpleEvent(b.end, kLinData);
            m_deadline = double(b.end) + 10.5 * m_period;
            if (m_count < 9)
                m_data[m_count++] = uint8_t(b.value);
            evaluate(b.end);
            return;
        }
    }

    void evaluate(uint64_t at) {
        uint8_t hits = 0;
        for (int i = 0; i < 8; ++i) {
            const uint8_t* r = m_records[i];
            const bool pid = r[0] & 1, data = r[0] & 2;
            if (!pid && !data)
                continue;
            if (pid && ((m_pid ^ r[1]) & r[2]))
                continue;
            if (data) {
                const int len = ((r[0] >> 2) & 7) + 1;
                if (m_count != len)
                    continue;
                bool ok = true;
                for (int k = 0; k < len && ok; ++k)
                    ok = ((m_data[k] ^ r[3 + k]) & r[11 + k]) == 0;
                if (!ok)
                    continue;
            } else if (m_count != 0) {
                continue;
            }
            hits |= uint8_t(1u << i);
        }
        report(at, hits, false);
    }

    enum Phase { Idle, Sync, Pid, Data };
    static constexpr uint64_t kNoLow = UINT64_MAX;
    AsyncLine m_line;
    int m_channel;
    double m_period;
    bool m_enhanced;
    double m_wakeMin, m_wakeMax; // samples
    uint64_t m_lowSince = kNoLow, m_wakeFrom = kNoLow;
    bool m_breakSeen = false, m_fed = false;
    double m_deadline = 0;
    uint8_t m_records[8][kLinRecord];
    Phase m_phase = Idle;
    uint8_t m_pid = 0;
    uint8_t m_data[9] = {}; // eight data bytes and the checksum
    int m_count = 0;
};

// ---- PROFIBUS ----

constexpr int kProfiSettings = 109;
constexpr int kProfiConditions = kProfiSettings + 6;
constexpr int kProfiRecord = 32;
// Simple events: frame byte +337 as it stands, the error byte +338 moved up
// by 8.
constexpr uint32_t kProfiEnd = 1u << 5, kProfiStart = 1u << 6;
constexpr uint32_t kProfiChecksumError = 1u << 12, kProfiParityError = 1u << 13;
constexpr uint8_t kProfiEndDelimiter = 0x16;
// The telegram faults of the error byte's bits 0-3, moved up by 8: a
// telegram that breaks off (the line idle for a character time before it is
// whole) or carries a wrong field.
constexpr uint32_t kProfiDaSaError = 1u << 8, kProfiLeError = 1u << 9, kProfiEdError = 1u << 10,
                   kProfiSdError = 1u << 11;
constexpr double kProfiCharacterBits = 11;

uint32_t profiFaultMask(const uint8_t* c) {
    return uint32_t(c[kProfiSettings + 5] & 0x0F) << 8;
}

// A telegram from its start delimiter: SD1 (10h) and SD3 (A2h) carry DA, SA,
// FC (SD3 eight data units), SD2 (68h) LE, LEr and 68h again before its
// body, each ending in FCS and ED; SD4 (DCh) is DA and SA, SC (E5h) alone.
class ProfiTrigger : public ProtocolTrigger {
public:
    ProfiTrigger(const uint8_t* c, int channel, double period)
        : ProtocolTrigger(c + 20, uint32_t(c[kProfiSettings + 4] & 0x60) |
                                      uint32_t(c[kProfiSettings + 5] & 0x30) << 8 | profiFaultMask(c)),
          m_line(channel, period, 8, (c[kProfiSettings + 5] & 0x40) ? 1 : 2, c[kProfiSettings + 5] & 0x80),
          m_period(period) {
        std::memcpy(m_records, c + kProfiConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        m_line.feed(sample, value, [&](const AsyncLine::Byte& b) { onByte(b); });
        // A character completes only at the change after it: until the next
        // start bit the line idles.
        const double next = m_line.inFrame() ? double(m_line.frameStart()) : double(sample);
        if (m_phase != Idle && next > m_deadline)
            breakOff(uint64_t(m_deadline));
    }

private:
    // Skip: the rest of a faulty telegram, up to the line's next idle.
    enum Phase { Idle, Length, Body, Checksum, End, Skip };

    // The characters of a telegram follow one another without a pause; one
    // that has not come a character time after the last stop bit's middle
    // broke the telegram off, in the field that lacks it.
    void breakOff(uint64_t at) {
        const Phase was = m_phase;
        m_phase = Idle;
        if (was == Length)
            simpleEvent(at, kProfiLeError);
        else if (was == Body && m_count < 2)
            simpleEvent(at, kProfiDaSaError);
        else if (was != Skip)
            simpleEvent(at, kProfiEdError);
    }

    void fault(uint64_t at, uint32_t bit) {
        simpleEvent(at, bit);
        m_phase = Skip;
    }

    void onByte(const AsyncLine::Byte& b) {
        const bool joined = double(b.start) <= m_deadline;
        if (m_phase != Idle && !joined)
            breakOff(uint64_t(m_deadline));
        m_deadline = double(b.end) + kProfiCharacterBits * m_period;
        profiCharacter(b, joined);
    }

    void profiCharacter(const AsyncLine::Byte& b, bool joined) {
        if (b.parityError)
            simpleEvent(b.end, kProfiParityError);
        const uint8_t v = uint8_t(b.value);
        switch (m_phase) {
        case Idle:
            m_sd = v;
            m_count = 0;
            m_sum = 0;
            m_header = 0;
            switch (v) {
            case 0x10:
                m_header = 3, m_body = 3;
                break;
            case 0xA2:
                m_header = 3, m_body = 11;
                break;
            case 0xDC:
                m_header = 2, m_body = 2;
                break;
            case 0x68:
                m_header = 5, m_body = -1;
                break;
            case 0xE5:
                m_body = 0;
                break;
            default:
                // The ED that an SD4 telegram may carry right after its SA.
                if (v == kProfiEndDelimiter && joined && m_lastSd == 0xDC) {
                    m_lastSd = 0;
                    return;
                }
                return fault(b.end, kProfiSdError);
            }
            simpleEvent(b.end, kProfiStart);
            if (v == 0xE5)
                return telegram(b.end);
            m_phase = v == 0x68 ? Length : Body;
            return;
        case Length: // LE (4..249), LEr equal to it, then the start delimiter once more
            if (m_count == 0) {
                m_body = v;
                if (v < 4 || v > 249)
                    return fault(b.end, kProfiLeError);
            } else if (m_count == 1 && v != m_body) {
                return fault(b.end, kProfiLeError);
            } else if (m_count == 2 && v != 0x68) {
                return fault(b.end, kProfiSdError);
            }
            if (++m_count == 3) {
                m_count = 0;
                m_header = std::min(m_header, m_body);
                m_phase = Body;
            }
            return;
        case Body:
            if (m_count < int(sizeof m_bytes))
                m_bytes[m_count] = v;
            ++m_count;
            m_sum = uint8_t(m_sum + v);
            // The source address is no station's: 127, the broadcast address.
            if (m_count == 2 && (v & 0x7F) == 0x7F)
                simpleEvent(b.end, kProfiDaSaError);
            if (m_count < m_body)
                return;
            if (m_sd == 0xDC)
                return telegram(b.end);
            m_phase = Checksum;
            return;
        case Checksum:
            if (v != m_sum)
                simpleEvent(b.end, kProfiChecksumError);
            m_phase = End;
            return;
        case End:
            if (v == kProfiEndDelimiter)
                telegram(b.end);
            else
                fault(b.end, kProfiEdError);
            return;
        case Skip:
            return;
        }
    }

    void telegram(uint64_t at) {
        m_phase = Idle;
        m_lastSd = m_sd;
        simpleEvent(at, kProfiEnd);
        report(at, conditionHits([&](int i) { return holds(m_records[i]); }), true);
    }

    // The start delimiter, the header fields under their masks, then the
    // data pattern at its offset or anywhere after it.
    bool holds(const uint8_t* r) const {
        if (r[1] != m_sd)
            return false;
        const int fields = r[3] & 7;
        for (int k = 0; k < fields && k < 5; ++k)
            if (k >= m_header || ((m_bytes[k] ^ r[4 + k]) & r[9 + k]))
                return false;
        const int length = r[15] & 0x0F;
        if (length == 0)
            return true;
        const int units = std::min(m_count, int(sizeof m_bytes)) - m_header;
        const int from = r[14], last = (r[15] & 0x80) ? from : units - length;
        for (int at = from; at <= last; ++at) {
            if (at + length > units)
                return false;
            bool ok = true;
            for (int k = 0; k < length && ok; ++k)
                ok = ((m_bytes[m_header + at + k] ^ r[16 + k]) & r[24 + k]) == 0;
            if (ok)
                return true;
        }
        return false;
    }

    AsyncLine m_line;
    double m_period;
    double m_deadline = 0; // samples: the next character is due by then
    uint8_t m_lastSd = 0;  // of the last whole telegram
    uint8_t m_records[8][kProfiRecord];
    Phase m_phase = Idle;
    uint8_t m_sd = 0, m_sum = 0;
    int m_header = 0, m_body = 0, m_count = 0;
    uint8_t m_bytes[255] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeUartTrigger(const uint8_t* c, uint64_t rate) {
    const int tx = maskChannel(le16(c)), rx = maskChannel(le16(c + 2));
    const uint8_t* s = c + kUartSettings;
    const uint32_t ticks = le16(s + 2) | uint32_t(s[4] & 0x1F) << 16;
    if (tx < 0 || rx < 0 || ticks == 0)
        return nullptr;
    const double period = double(ticks) * double(rate) / double(triggerClock(rate));
    return std::make_unique<UartTrigger>(c, tx, rx, period);
}

// The Modbus line counts its bit period in periods of the sample clock.
std::unique_ptr<ProtocolTrigger> makeModbusTrigger(const uint8_t* c) {
    const int tx = maskChannel(le16(c)), rx = maskChannel(le16(c + 2));
    const uint8_t* s = c + kUartSettings;
    const uint32_t ticks = le16(s + 2) | uint32_t(s[4] & 0x1F) << 16;
    if (tx < 0 || rx < 0 || ticks == 0)
        return nullptr;
    return std::make_unique<UartTrigger>(c, tx, rx, double(ticks), kModbusErrors);
}

std::unique_ptr<ProtocolTrigger> makeProfiBusTrigger(const uint8_t* c) {
    const int channel = oneLineChannel(c);
    const uint32_t period = le16(c + kProfiSettings) & 0x7FFF;
    if (channel < 0 || period == 0)
        return nullptr;
    return std::make_unique<ProfiTrigger>(c, channel, double(period));
}

std::unique_ptr<ProtocolTrigger> makeLinTrigger(const uint8_t* c, uint64_t rate) {
    const int channel = oneLineChannel(c);
    const uint8_t* s = c + kLinSettings;
    const uint32_t period = le16(s + 2) | uint32_t(s[4] & 7) << 16;
    if (channel < 0 || period == 0)
        return nullptr;
    return std::make_unique<LinTrigger>(c, channel, double(period), rate);
}

} // namespace vqsim
