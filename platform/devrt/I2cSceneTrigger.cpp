// The I2C-family trigger: START, repeated START, STOP and the bytes with
// their acknowledge decoded from SCL and SDA, compared with the eight 18-byte
// condition records (I2C: address kind, 10-bit addresses, inverted
// comparisons; SMBus and PMBus: address, command and extended command; I3C
// SDR: the address with its acknowledge, a CCC with its T bit, data bytes
// with theirs), and
// the bus timing: the eight minimum times of the timing-violation check and
// the clock-low timeout.
#include "SceneTrigger.h"

#include <cstring>

namespace vqsim {

namespace {

constexpr int kSettings = 109;
constexpr int kConditions = 135;
constexpr int kRecord = 18;
constexpr int kMaxBytes = 64; // bytes of a transfer kept for the comparison

// Simple events of settings byte 7.
constexpr uint32_t kNack = 1u << 1, kAck = 1u << 2, kStop = 1u << 3, kRepeatStart = 1u << 4, kStart = 1u << 5;
// The timing checks, simple events of their own.
constexpr uint32_t kTimingViolation = 1u << 16, kClockTimeout = 1u << 17;
constexpr uint8_t kTimingCheck = 0x20;   // settings byte 8
constexpr uint32_t kTimeoutCheck = 0x10; // the clock-stretch word (settings 3..6)
// The minimum times of settings 10..25, in samples.
enum Limit { kSuSta, kHdSta, kSuDat, kHdDat, kSuSto, kBuf, kLow, kHigh };

// I3C SDR errors of settings byte 9 (TE0 in bit 7 down to TE5 in bit 2):
// TE0 an address one bit off 7Eh or 7Eh read (but the one that ENTDAA asks
// for), TE1 a CCC and TE2 a written byte whose T bit breaks odd parity, TE3
// an assigned dynamic address whose parity bit breaks odd parity, TE4 an
// ENTDAA header other than 7Eh read, TE5 a direct CCC's target address of
// the wrong direction.
constexpr uint32_t kTe0 = 1u << 18, kTe1 = 1u << 19, kTe2 = 1u << 20, kTe3 = 1u << 21, kTe4 = 1u << 22,
                   kTe5 = 1u << 23;
constexpr int kEntdaa = 0x07;
// HDR-DDR error triggers of settings byte 8 (bit 3 CRC, bit 2 parity, bit 1
// preamble, bit 0 Read DDR NACK), moved up by 24.
constexpr uint32_t kDdrNack = 1u << 24, kDdrPreambleError = 1u << 25, kDdrParity = 1u << 26,
                   kDdrCrc = 1u << 27;
constexpr uint8_t kDdrErrors = 0x0F;
constexpr int kEnterHdrDdr = 0x20, kEnterHdrTsp = 0x21, kEnterHdrTsl = 0x22;
// ENTHDR3 (HDR-BT) to ENTHDR7: no word of these modes is read.
constexpr int kEnterHdrBt = 0x23, kEnterHdrLast = 0x27;
constexpr int kEntdaaGroups = 8; // of nine bits: PID, BCR, DCR, the address and its parity bit

// The SMBus and PMBus PEC check (settings byte 8 bit 7), a simple event of
// its own; PMBus's Group Command (bit 6) checks each device's part apart.
constexpr uint32_t kPecError = 1u << 30;
constexpr uint8_t kPecCheck = 0x80, kPecGroupCommand = 0x40;

uint32_t pecMask(const uint8_t* s, bool smbus) {
    return smbus && (s[8] & kPecCheck) ? kPecError : 0;
}

// The SMBus packet error code: CRC-8 x^8 + x^2 + x + 1 from 0, most
// significant bit first.
uint8_t smbusPecStep(uint8_t crc, uint8_t byte) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k)
        crc = uint8_t((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    return crc;
}

uint32_t simpleMask(const uint8_t* s, bool i3c) {
    uint32_t m = (s[7] & (kNack | kAck | kStop | kRepeatStart | kStart)) |
                 ((s[8] & kTimingCheck) ? kTimingViolation : 0) |
                 ((le32(s + 3) & kTimeoutCheck) ? kClockTimeout : 0);
    if (i3c)
        for (int k = 0; k < 6; ++k)
            m |= ((s[9] >> (7 - k)) & 1) ? kTe0 << k : 0;
    if (i3c)
        m |= uint32_t(s[8] & kDdrErrors) << 24;
    return m;
}

int bitCount(uint32_t v) {
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

// The direction a direct CCC asks of its target address: 0 write, 1 read,
// -1 either.
int directCccDirection(int ccc) {
    if ((ccc >= 0x80 && ccc <= 0x8A) || ccc == 0x93 || ccc == 0x96 || ccc == 0x98 || ccc == 0x9B ||
        ccc == 0x9C)
        return 0;
    if ((ccc >= 0x8B && ccc <= 0x91) || ccc == 0x94 || ccc == 0x95 || ccc == 0x99)
        return 1;
    return -1;
}

class I2cTrigger : public ProtocolTrigger {
public:
    I2cTrigger(const uint8_t* c, int scl, int sda, bool smbus, bool i3c)
        : ProtocolTrigger(c + 20, simpleMask(c + kSettings, i3c) | pecMask(c + kSettings, smbus)), m_scl(scl),
          m_sda(sda), m_smbus(smbus), m_i3c(i3c), m_pecOn(pecMask(c + kSettings, smbus) != 0),
          m_pecGroups(c[kSettings + 8] & kPecGroupCommand), m_timeout(le32(c + kSettings + 3) >> 8) {
        std::memcpy(m_records, c + kConditions, sizeof m_records);
        for (int k = 0; k < 8; ++k)
            m_limits[k] = le16(c + kSettings + 10 + 2 * k);
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const bool sclWas = (m_value >> m_scl) & 1, sdaWas = (m_value >> m_sda) & 1;
        const bool scl = (value >> m_scl) & 1, sda = (value >> m_sda) & 1;
        m_value = value;
        if (!m_started) {
            m_started = true;
            return;
        }
        if (m_ddr != DdrOff) {
            ddr(sample, sclWas, sdaWas, scl, sda);
            return;
        }
        timing(sample, sclWas, sdaWas, scl, sda);
        if (!sclWas && scl) {
            bit(sample, sda);
        } else if (sclWas && scl && sdaWas != sda) {
            if (!sda)
                start(sample);
            else
                stop(sample);
        }
    }

private:
    // A time shorter than its nonzero limit is a violation where it ends.
    void check(Limit k, uint64_t from, uint64_t to) {
        if (m_limits[k] && to - from < m_limits[k])
            simpleEvent(to, kTimingViolation);
    }

    void timing(uint64_t at, bool sclWas, bool sdaWas, bool scl, bool sda) {
        // SCL low past the timeout: the moment it has been low that long.
        if (!sclWas && m_timeout && m_haveFall && at > m_sclFall + m_timeout)
            simpleEvent(m_sclFall + m_timeout, kClockTimeout);
        if (!sclWas && scl) {
            if (m_inFrame && m_haveFall) {
                check(kLow, m_sclFall, at);
                if (m_sdaChange > m_sclFall)
                    check(kSuDat, m_sdaChange, at);
            }
            m_sclRise = at;
        } else if (sclWas && !scl) {
            if (m_inFrame) {
                check(kHigh, m_sclRise, at);
                if (m_afterStart)
                    check(kHdSta, m_startAt, at);
            }
            m_afterStart = false;
            m_sclFall = at;
            m_haveFall = true;
            m_heldData = false;
        } else if (sdaWas != sda && !scl) {
            if (m_inFrame && m_haveFall && !m_heldData)
                check(kHdDat, m_sclFall, at);
            m_heldData = true;
        } else if (sdaWas != sda && scl && sclWas) {
            if (!sda) { // START or repeated START
                if (m_inFrame)
                    check(kSuSta, m_sclRise, at);
                else if (m_haveStop)
                    check(kBuf, m_stopAt, at);
                m_startAt = at;
                m_afterStart = true;
            } else if (m_inFrame) { // STOP
                check(kSuSto, m_sclRise, at);
                m_stopAt = at;
                m_haveStop = true;
            }
        }
        if (sdaWas != sda)
            m_sdaChange = at;
    }

    void start(uint64_t at) {
        if (m_pecOn)
            pecBoundary(at, m_inFrame && !m_pecGroups);
        if (m_inFrame) {
            simpleEvent(at, kRepeatStart);
            report(at, 0, true);
            // An SMBus transfer goes on after a repeated START; its address
            // byte is not one of the compared bytes. So does an I3C CCC: each
            // target's part after a repeated START is compared as the data
            // of the broadcast address and the CCC.
            if (m_smbus) {
                m_skipByte = true;
            } else if (m_i3c && m_ccc >= 0) {
                m_skipByte = true;
                m_count = 2;
            } else {
                m_count = 0;
            }
        } else {
            simpleEvent(at, kStart);
            m_count = 0;
            m_skipByte = false;
            m_ccc = -1;
        }
        m_inFrame = true;
        m_bits = 0;
        m_byte = 0;
    }

    void stop(uint64_t at) {
        if (m_pecOn && m_inFrame)
            pecBoundary(at, false);
        if (m_inFrame) {
            simpleEvent(at, kStop);
            report(at, 0, true);
        }
        m_inFrame = false;
    }

    void bit(uint64_t at, bool level) {
        if (!m_inFrame)
            return;
        if (m_bits < 8) {
            m_byte = uint8_t(m_byte << 1 | level);
            ++m_bits;
            return;
        }
        // The acknowledge after a byte: 0 ACK, 1 NACK.
        m_bits = 0;
        simpleEvent(at, level ? kNack : kAck);
        if (m_pecOn)
            pecByte(m_byte);
        if (m_i3c)
            sdrErrors(at, level, m_count == 0 || m_skipByte);
        if (m_skipByte) {
            m_skipByte = false;
            return;
        }
        if (m_count >= kMaxBytes)
            return;
        m_bytes[m_count] = m_byte;
        m_nacks[m_count] = level;
        ++m_count;
        const uint8_t hits = conditionHits([&](int i) {
            const uint8_t* r = m_records[i];
            return m_smbus ? smbusHolds(r) : m_i3c ? i3cHolds(r) : i2cHolds(r);
        });
        report(at, hits, false);
    }

    // The PEC covers every byte from the START, the addresses after repeated
    // STARTs too, and is its last byte before the STOP; with Group Command
    // each device's part up to the next repeated START carries its own.
    void pecByte(uint8_t byte) {
        m_pecBefore = m_pecCrc;
        m_pecCrc = smbusPecStep(m_pecCrc, byte);
        m_pecLast = byte;
        ++m_pecBytes;
    }

    // A START, repeated START or STOP: the bytes so far are checked unless
    // the transfer runs on over this repeated START.
    void pecBoundary(uint64_t at, bool runsOn) {
        if (runsOn)
            return;
        if (m_pecBytes >= 2 && m_pecBefore != m_pecLast && m_inFrame)
            simpleEvent(at, kPecError);
        m_pecCrc = m_pecBefore = m_pecLast = 0;
        m_pecBytes = 0;
    }

    // The ninth bit of an I3C byte: after an address the acknowledge, after
    // a written byte its T bit (odd parity). In an ENTDAA answer the bits
    // run on in groups of nine; the last group ends with the assigned
    // address and its parity bit.
    void sdrErrors(uint64_t at, bool ninth, bool isAddress) {
        if (isAddress) {
            const int address = m_byte >> 1;
            const bool afterRestart = m_count != 0;
            m_write = !(m_byte & 1);
            m_broadcast = address == 0x7E && m_write && !afterRestart;
            m_daaAnswer = afterRestart && m_ccc == kEntdaa && m_byte == 0xFD && !ninth;
            const bool daaHeader = afterRestart && m_ccc == kEntdaa;
            if (bitCount(uint32_t(address ^ 0x7E)) == 1 || (m_byte == 0xFD && !daaHeader))
                simpleEvent(at, kTe0);
            if (daaHeader && m_byte != 0xFD)
                simpleEvent(at, kTe4);
            if (afterRestart && m_ccc >= 0x80) {
                const int direction = directCccDirection(m_ccc);
                if (direction >= 0 && (m_byte & 1) != direction)
                    simpleEvent(at, kTe5);
            }
            return;
        }
        if (m_broadcast && m_count == 1) {
            m_ccc = m_byte;
            if (m_ccc >= kEnterHdrDdr && m_ccc <= kEnterHdrLast) {
                m_ddr = DdrEntering; // from the next SCL fall
                m_ternary = m_ccc == kEnterHdrTsp || m_ccc == kEnterHdrTsl;
                m_hdrUnread = m_ccc >= kEnterHdrBt;
            }
        }
        if (m_daaAnswer) {
            if (m_count == 2 + kEntdaaGroups - 1 && ((bitCount(m_byte & 0x7F) + ninth) & 1) == 0)
                simpleEvent(at, kTe3);
            return;
        }
        if (m_write && ((bitCount(m_byte) + ninth) & 1) == 0)
            simpleEvent(at, m_broadcast && m_count == 1 ? kTe1 : kTe2);
    }

    // HDR-DDR: a bit on every SCL edge; a 2-bit preamble, then a word of 16
    // bits and two parity bits (a CRC unit of 10 bits where the preamble
    // announced it). SDA changing four times while SCL is low is the HDR
    // Restart, seven times (then SCL rising over SDA low) the HDR Exit.
    // HDR-TSP and HDR-TSL read a symbol at every change instead.
    void ddr(uint64_t at, bool sclWas, bool sdaWas, bool scl, bool sda) {
        if (m_ddr == DdrEntering) {
            if (sclWas && !scl) {
                m_ddr = DdrOn;
                ddrRestart();
                m_ddrCrc = 0x1F;
            }
            return;
        }
        if (sclWas == scl) {
            if (!scl && sdaWas != sda)
                ++m_ddrToggles;
            if (m_ternary && sdaWas != sda && !m_ddrSkipFall)
                ternarySymbol(at, 2); // SDA alone
            return;
        }
        const int toggles = m_ddrToggles;
        m_ddrToggles = 0;
        if (scl && toggles == 7 && !sda) { // the HDR Exit: a STOP follows
            m_ddr = DdrOff;
            m_ternary = m_hdrUnread = false;
            m_bits = 0;
            report(at, 0, true);
            return;
        }
        if (scl && toggles == 4) {
            ddrRestart();
            m_ddrSkipFall = true;
            report(at, 0, true);
            return;
        }
        if (m_ddrSkipFall) {
            m_ddrSkipFall = scl;
            return;
        }
        // HDR-BT's blocks are not read: its lines are no SDR bytes either.
        if (m_hdrUnread)
            return;
        if (m_ternary) {
            // Both lines at once: 0; SCL alone: 1, but for a fall in HDR-TSL.
            if (sdaWas != sda)
                ternarySymbol(at, 0);
            else if (scl || m_ccc != kEnterHdrTsl)
                ternarySymbol(at, 1);
            return;
        }
        if (m_ddrState == DdrDone)
            return;
        m_ddrUnit = m_ddrUnit << 1 | uint32_t(sda);
        ++m_ddrBits;
        if (m_ddrPreamble < 0) {
            if (m_ddrBits == 2) {
                m_ddrPreamble = int(m_ddrUnit & 3);
                ddrPreamble(at);
                m_ddrUnit = 0;
                m_ddrBits = 0;
            }
            return;
        }
        if (m_ddrState != DdrCrcNext && m_ddrBits == 8)
            ddrByte(at, uint8_t(m_ddrUnit), 0);
        if (m_ddrBits == (m_ddrState == DdrCrcNext ? 10 : 18)) {
            ddrWord(at, m_ddrUnit);
            m_ddrPreamble = -1;
            m_ddrUnit = 0;
            m_ddrBits = 0;
        }
    }

    // HDR-TSP and HDR-TSL: twelve symbols a word, each pair of them three
    // bits (3 x first + second; a pair of 2s makes the word 0), 16 data bits
    // and two parity bits; no parity or CRC is checked.
    void ternarySymbol(uint64_t at, int symbol) {
        m_ddrUnit = m_ddrUnit << 2 | uint32_t(symbol);
        if (++m_ddrBits < 12)
            return;
        uint32_t value = 0;
        for (int k = 5; k >= 0; --k) {
            const uint32_t pair = (m_ddrUnit >> (4 * k)) & 0xF, v = 3 * (pair >> 2) + (pair & 3);
            if (v > 7) {
                value = 0;
                break;
            }
            value = value << 3 | v;
        }
        m_ddrUnit = 0;
        m_ddrBits = 0;
        m_ternaryParity = uint8_t(value & 3);
        m_ddrPreamble = 0;
        m_ddrState = DdrData;
        ddrByte(at, uint8_t(value >> 10), 0);
        ddrByte(at, uint8_t(value >> 2), 1);
    }

    void ddrRestart() {
        m_ddrState = DdrCommand;
        m_ddrPreamble = -1;
        m_ddrUnit = 0;
        m_ddrBits = 0;
        m_count = 2; // the words after ENTHDR0 are the data again
    }

    // The preamble, its first bit the high one: 01 before the command and
    // the CRC word, 10 before a data word; 11 after a read command is the
    // target's NACK. Any other is a preamble error.
    void ddrPreamble(uint64_t at) {
        const int p = m_ddrPreamble;
        const bool allowed = m_ddrState == DdrCommand        ? p == 1
                             : m_ddrState == DdrAfterCommand ? p == 2 || (m_ddrRead && p == 3)
                                                             : p == 2 || p == 1;
        if (!allowed)
            simpleEvent(at, kDdrPreambleError);
        if (m_ddrState == DdrAfterCommand && m_ddrPreamble == 3) {
            if (m_ddrRead)
                simpleEvent(at, kDdrNack);
            m_ddrState = DdrDone;
        } else if (m_ddrState == DdrData && m_ddrPreamble == 1) {
            m_ddrState = DdrCrcNext;
        }
    }

    void ddrWord(uint64_t at, uint32_t unit) {
        if (m_ddrState == DdrCrcNext) { // the token, the CRC-5 in bits 5..1
            if (((unit >> 1) & 0x1F) != m_ddrCrc)
                simpleEvent(at, kDdrCrc);
            m_ddrCrc = 0x1F;
            m_ddrState = DdrDone;
            return;
        }
        const uint32_t word = unit >> 2;
        // PA1 the odd data bits' parity, PA0 the even ones' inverted.
        if (((bitCount(word & 0xAAAA) + (unit >> 1)) & 1) || !((bitCount(word & 0x5555) + unit) & 1))
            simpleEvent(at, kDdrParity);
        for (int k = 15; k >= 0; --k) {
            const uint32_t feedback = ((word >> k) ^ (m_ddrCrc >> 4)) & 1;
            m_ddrCrc = ((m_ddrCrc << 1) & 0x1E) ^ (feedback ? 0x05 : 0);
        }
        if (m_ddrState == DdrCommand)
            m_ddrRead = (word >> 15) & 1;
        m_ddrState = m_ddrState == DdrCommand ? DdrAfterCommand : DdrData;
        ddrByte(at, uint8_t(word), 1);
    }

    // A word's bytes join the transfer as they end, the preamble's second
    // bit in the T slot of the high byte, its first in that of the low one;
    // a condition of one byte (the low byte open) is judged at the high one.
    void ddrByte(uint64_t at, uint8_t byte, int half) {
        if (m_count >= kMaxBytes)
            return;
        m_bytes[m_count] = byte;
        m_nacks[m_count] = (m_ddrPreamble >> half) & 1;
        ++m_count;
        report(at, conditionHits([&](int i) {
                   const uint8_t* r = m_records[i];
                   return (r[8] & 1) == (half == 0) && i3cHolds(r);
               }),
               false);
    }

    // The data part of a record (bytes 8..17) against the data bytes that
    // follow `header` header bytes, as of the last byte received.
    bool dataHolds(const uint8_t* r, int header, bool inverted) const {
        const int last = m_count - 1 - header; // index of the newest data byte
        const int end = r[8];                  // offset + compared bytes
        const bool fixed = r[0] & 0x80;
        if (end == 0)
            return last == -1;
        const int w = end < 4 ? end : 4;
        if (last < w - 1 || (fixed && last != end - 1))
            return false;
        bool values = true;
        for (int j = 0; j < w; ++j) {
            const int back = w - 1 - j; // 0: the newest byte
            const uint8_t b = m_bytes[header + last - back];
            const uint8_t v = r[12 - back], m = r[16 - back];
            if ((b ^ v) & m)
                values = false;
            if ((r[17] >> (4 + back)) & 1)
                if (uint8_t(m_nacks[header + last - back]) != ((r[17] >> back) & 1))
                    return false;
        }
        return values != inverted;
    }

    bool i2cHolds(const uint8_t* r) const {
        const int kind = r[0] & 3;
        if (kind != 1 && kind != 2)
            return false;
        const int header = kind == 2 ? 2 : 1;
        if (m_count < header)
            return false;
        bool addr = ((m_bytes[0] ^ r[1]) & r[4]) == 0;
        if (kind == 2)
            addr = addr && ((m_bytes[1] ^ r[2]) & r[5]) == 0;
        if (addr == bool(r[0] & 0x04))
            return false;
        if (((r[7] >> 4) & 7) && uint8_t(m_nacks[header - 1]) != (r[7] & 7))
            return false;
        return dataHolds(r, header, r[0] & 0x08);
    }

    // I3C: kind 1 the address byte, kind 2 a CCC after it; byte 7 bit 0 the
    // acknowledge after the address, bit 1 the T bit after the CCC (care
    // bits 4, 5); byte 17 bit 3 - j the T bit after data byte j + 1.
    bool i3cHolds(const uint8_t* r) const {
        const int kind = r[0] & 3;
        if (kind != 1 && kind != 2)
            return false;
        const int header = kind == 2 ? 2 : 1;
        if (m_count < header || ((m_bytes[0] ^ r[1]) & r[4]))
            return false;
        if (kind == 2 && ((m_bytes[1] ^ r[2]) & r[5]))
            return false;
        if ((r[7] & 0x10) && uint8_t(m_nacks[0]) != (r[7] & 1))
            return false;
        if (kind == 2 && (r[7] & 0x20) && uint8_t(m_nacks[1]) != ((r[7] >> 1) & 1))
            return false;
        uint8_t plain[kRecord];
        std::memcpy(plain, r, kRecord);
        plain[17] = 0;
        if (!dataHolds(plain, header, false))
            return false;
        // The T bits follow the compared bytes from the first, whereas the
        // values sit right-aligned behind a fixed offset.
        const int end = r[8];
        int w = end < 4 ? end : 4;
        if (r[0] & 0x80) {
            w = 4;
            while (w > 0 && r[17 - w] == 0)
                --w;
        }
        // An HDR word: its low byte open or not.
        if (kind == 2 && r[5] == 0xFF && r[2] >= 0x20 && r[2] <= 0x22 && w > 0)
            w = (end & 1) ? 1 : 2;
        const int first = m_count - w; // the first compared data byte
        for (int j = 0; j < w; ++j)
            if (((r[17] >> (7 - j)) & 1) && uint8_t(m_nacks[first + j]) != ((r[17] >> (3 - j)) & 1))
                return false;
        // A ternary word's parity bits: P1 in slot 0, P0 in slot 1.
        if (m_ternary && kind == 2 && (r[2] == kEnterHdrTsp || r[2] == kEnterHdrTsl))
            for (int k = 0; k < 2; ++k)
                if (((r[17] >> (4 + k)) & 1) && ((m_ternaryParity >> (1 - k)) & 1) != ((r[17] >> k) & 1))
                    return false;
        return true;
    }

    bool smbusHolds(const uint8_t* r) const {
        const int header = r[0] & 3;
        if (header < 2 || m_count < header)
            return false;
        for (int k = 0; k < header; ++k) {
            if ((m_bytes[k] ^ r[1 + k]) & r[4 + k])
                return false;
            if (((r[7] >> (4 + k)) & 1) && uint8_t(m_nacks[k]) != ((r[7] >> k) & 1))
                return false;
        }
        return dataHolds(r, header, false);
    }

    int m_scl, m_sda;
    bool m_smbus, m_i3c;
    bool m_pecOn, m_pecGroups;
    uint8_t m_pecCrc = 0, m_pecBefore = 0, m_pecLast = 0;
    int m_pecBytes = 0;
    bool m_write = false, m_broadcast = false; // I3C: the transfer's address byte
    bool m_daaAnswer = false;                  // an ENTDAA answer follows the address after a repeated START
    int m_ccc = -1;                            // the transfer's CCC, -1 none yet
    enum Ddr { DdrOff, DdrEntering, DdrOn } m_ddr = DdrOff;
    enum DdrState { DdrCommand, DdrAfterCommand, DdrData, DdrCrcNext, DdrDone } m_ddrState = DdrCommand;
    int m_ddrPreamble = -1, m_ddrBits = 0, m_ddrToggles = 0;
    uint32_t m_ddrUnit = 0, m_ddrCrc = 0x1F;
    bool m_ddrSkipFall = false, m_ddrRead = false;
    // HDR-TSP or HDR-TSL rather than HDR-DDR, and its last word's P1 and P0.
    bool m_ternary = false;
    uint8_t m_ternaryParity = 0;
    bool m_hdrUnread = false; // after ENTHDR3 to ENTHDR7: only the Restart and Exit patterns
    uint64_t m_timeout;       // samples; 0 off
    uint32_t m_limits[8] = {};
    uint64_t m_sclFall = 0, m_sclRise = 0, m_sdaChange = 0, m_startAt = 0, m_stopAt = 0;
    bool m_haveFall = false, m_haveStop = false, m_afterStart = false, m_heldData = false;
    uint8_t m_records[8][kRecord];
    uint16_t m_value = 0;
    bool m_started = false, m_inFrame = false, m_skipByte = false;
    int m_bits = 0, m_count = 0;
    uint8_t m_byte = 0;
    uint8_t m_bytes[kMaxBytes] = {};
    bool m_nacks[kMaxBytes] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeI2cTrigger(const uint8_t* c, bool smbus, bool i3c) {
    const int scl = maskChannel(le16(c)), sda = maskChannel(le16(c + 2));
    if (scl < 0 || sda < 0)
        return nullptr;
    return std::make_unique<I2cTrigger>(c, scl, sda, smbus, i3c);
}

} // namespace vqsim
