// The I2C-family trigger: START, repeated START, STOP and the bytes with
// their acknowledge decoded from SCL and SDA, compared with the eight 18-byte
// condition records (I2C: address kind, 10-bit addresses, inverted
// comparisons; SMBus and PMBus: address, command and extended command).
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

class I2cTrigger : public ProtocolTrigger {
public:
    I2cTrigger(const uint8_t* c, int scl, int sda, bool smbus)
        : ProtocolTrigger(c + 20, c[kSettings + 7] & (kNack | kAck | kStop | kRepeatStart | kStart)),
          m_scl(scl), m_sda(sda), m_smbus(smbus) {
        std::memcpy(m_records, c + kConditions, sizeof m_records);
    }

protected:
    void decode(uint64_t sample, uint16_t value) override {
        const bool sclWas = (m_value >> m_scl) & 1, sdaWas = (m_value >> m_sda) & 1;
        const bool scl = (value >> m_scl) & 1, sda = (value >> m_sda) & 1;
        m_value = value;
        if (!m_started) {
            m_started = true;
            return;
        }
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
    void start(uint64_t at) {
        if (m_inFrame) {
            simpleEvent(at, kRepeatStart);
            report(at, 0, true);
            // An SMBus transfer goes on after a repeated START; its address
            // byte is not one of the compared bytes.
            if (m_smbus)
                m_skipByte = true;
            else
                m_count = 0;
        } else {
            simpleEvent(at, kStart);
            m_count = 0;
            m_skipByte = false;
        }
        m_inFrame = true;
        m_bits = 0;
        m_byte = 0;
    }

    void stop(uint64_t at) {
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
        if (m_skipByte) {
            m_skipByte = false;
            return;
        }
        if (m_count >= kMaxBytes)
            return;
        m_bytes[m_count] = m_byte;
        m_nacks[m_count] = level;
        ++m_count;
        uint8_t hits = 0;
        for (int i = 0; i < 8; ++i)
            if (m_smbus ? smbusHolds(m_records[i]) : i2cHolds(m_records[i]))
                hits |= uint8_t(1u << i);
        report(at, hits, false);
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
    bool m_smbus;
    uint8_t m_records[8][kRecord];
    uint16_t m_value = 0;
    bool m_started = false, m_inFrame = false, m_skipByte = false;
    int m_bits = 0, m_count = 0;
    uint8_t m_byte = 0;
    uint8_t m_bytes[kMaxBytes] = {};
    bool m_nacks[kMaxBytes] = {};
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeI2cTrigger(const uint8_t* c, bool smbus) {
    const int scl = maskChannel(le16(c)), sda = maskChannel(le16(c + 2));
    if (scl < 0 || sda < 0)
        return nullptr;
    return std::make_unique<I2cTrigger>(c, scl, sda, smbus);
}

} // namespace vqsim
