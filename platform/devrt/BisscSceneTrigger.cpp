// The BiSS-C trigger: MA and SLO, a single-cycle frame read at the rising MA
// edges: SLO high, the acknowledge (SLO low), the start bit, the CDS bit, the serial
// data of the command's length and its inverted CRC6 (x^6 + x + 1). A frame
// starts at the first falling MA edge after the line idled for the timeout.
// Each frame carries one bit of the control communication each way: CDS
// after the start bit, CDM as MA's level inverted once the timeout has
// passed after the last CRC bit (MA held low: 1). Their pairs build the
// control frames, register accesses and commands, which the conditions
// compare; the CRC4 (x^4 + x + 1, sent inverted) guards a control frame's
// header (CTS and the ten bits after it) and each register data byte.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

constexpr int kSettings = 109;
// Simple events: settings byte 5 (start, stop of frame) as it stands, the
// CRC6 error of byte 6 moved up by 8.
constexpr uint32_t kStop = 1u << 5, kStart = 1u << 6, kCrc6Error = 1u << 14;
constexpr uint32_t kCrc4Error = 1u << 13;
constexpr int kConditions = 116;
constexpr int kRecord = 25;
constexpr int kMaxControlBytes = 64; // data bytes of a control frame kept for the comparison

uint8_t biss4Crc(uint32_t bits, int n) {
    uint32_t crc = 0;
    for (int k = n - 1; k >= 0; --k) {
        const uint32_t top = ((crc >> 3) ^ (bits >> k)) & 1;
        crc = (crc << 1) & 0xF;
        if (top)
            crc ^= 0x3;
    }
    return uint8_t(~crc & 0xF);
}

// The control communication: one CDM/CDS pair a frame, counted as the
// protocol analyzer's word decoder counts them.
class BissControl {
public:
    struct Frame {
        int cts = 0;
        uint32_t header = 0; // the ten CDM bits after CTS, the first most significant
        uint8_t idl = 0;
        int count = 0; // data bytes
        uint8_t data[kMaxControlBytes] = {};
    };
    enum Result { None, Crc4Error = 1, Complete = 2 };

    int pair(int cdm, int cds) {
        if (!m_in) {
            if (cdm) {
                m_in = true;
                m_frame = Frame();
                m_dataPhase = m_awaitStart = m_awaitNext = false;
                m_cdmCount = m_cdsCount = 0;
                m_cdmBits = m_cdsBits = 0;
                m_cts = -1;
            }
            return None;
        }
        if (cdm && !cds && ((m_awaitStart && m_cdmCount == 1) || (m_awaitNext && m_cdmCount == 0)))
            return None; // the awaited start of a data byte
        m_awaitStart = m_awaitNext = false;
        ++m_cdmCount;
        ++m_cdsCount;
        m_cdmBits = m_cdmBits << 1 | uint32_t(cdm);
        m_cdsBits = m_cdsBits << 1 | uint32_t(cds);
        int r = m_dataPhase ? dataBit(cdm) : headerBit(cdm);
        if (r & Complete)
            m_in = false;
        return r;
    }
    const Frame& frame() const { return m_frame; }

private:
    int headerBit(int cdm) {
        if (m_cdmCount == 1) {
            m_cts = cdm;
            m_frame.cts = cdm;
            return None;
        }
        int r = None;
        if (m_cdmCount == 11)
            m_frame.header = m_cdmBits & 0x3FF;
        if (m_cdmCount == 15) {
            if (biss4Crc(m_cdmBits >> 4, 11) != (m_cdmBits & 0xF))
                r |= Crc4Error;
            if (m_cts == 0)
                m_dataPhase = true;
        }
        if (m_cdsCount == 8)
            m_frame.idl = uint8_t(m_cdsBits);
        if (m_cts == 1 && m_cdsCount == 18) {
            const uint32_t status = m_cdsBits & 3;
            if (status == 1 || status == 2) {
                m_dataPhase = true;
                m_read = status == 2;
                m_cdmCount = 1;
                m_cdmBits = uint32_t(cdm);
                m_cdsCount = 0;
                m_cdsBits = 0;
                m_awaitStart = true;
            } else {
                r |= Complete;
            }
        }
        return r;
    }

    int dataBit(int cdm) {
        if (m_cts == 0) {
            // A broadcast command ends with 11, an addressed one with
            // 1000000001; a tail that is neither ends at the longer one's end.
            if ((m_cdmCount == 17 && (m_cdmBits & 3) == 3) || m_cdmCount >= 25)
                return Complete;
            return None;
        }
        int r = None;
        if (m_cdsCount == 14) { // the byte's stop position: CDM 1 another byte
            m_cdmBits = m_cdsBits = 0;
            m_cdmCount = m_cdsCount = 0;
            if (!cdm)
                return Complete;
            m_awaitNext = true;
            return None;
        }
        const int count = m_read ? m_cdsCount : m_cdmCount;
        const uint32_t bits = m_read ? m_cdsBits : m_cdmBits;
        if (count == 9 && m_frame.count < kMaxControlBytes)
            m_frame.data[m_frame.count++] = uint8_t(bits);
        if (count == 13 && biss4Crc(bits >> 4, 8) != (bits & 0xF))
            r |= Crc4Error;
        return r;
    }

    bool m_in = false, m_dataPhase = false, m_awaitStart = false, m_awaitNext = false, m_read = false;
    int m_cts = -1, m_cdmCount = 0, m_cdsCount = 0;
    uint32_t m_cdmBits = 0, m_cdsBits = 0;
    Frame m_frame;
};

// A condition record against a control frame: CTS when cared for, the ten
// header bits and the IDL under their masks, then the data bytes of the
// record's size after the bypassed ones, read or written alike.
bool bissHolds(const uint8_t* r, const BissControl::Frame& f) {
    const uint16_t value = le16(r + 1), mask = le16(r + 3);
    if ((mask & 0x8000) && f.cts != ((value >> 15) & 1))
        return false;
    if ((f.header ^ value) & mask & 0x3FF)
        return false;
    if ((f.idl ^ r[5]) & r[6])
        return false;
    const int bypass = (r[8] & 0x80) ? r[7] : 0;
    const int size = (r[8] & 0x0F) > 8 ? 8 : r[8] & 0x0F;
    if (size && bypass + size > f.count)
        return false;
    for (int j = 0; j < size; ++j)
        if ((f.data[bypass + j] ^ r[9 + j]) & r[17 + j])
            return false;
    return true;
}

class BisscTrigger : public ProtocolTrigger {
public:
    BisscTrigger(const uint8_t* c, int ma, int slo)
        : ProtocolTrigger(c + 20, uint32_t(c[kSettings + 5] & (kStop | kStart)) |
                                      uint32_t(c[kSettings + 6] & ((kCrc6Error | kCrc4Error) >> 8)) << 8),
          m_ma(ma), m_slo(slo), m_timeout(le16(c + kSettings + 2)), m_length(c[kSettings + 4]) {
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < kRecord; ++k)
                m_records[i][k] = c[kConditions + kRecord * i + k];
    }

protected:
    void decode(uint64_t sample, uint32_t value) override {
        const int ma = (value >> m_ma) & 1, slo = (value >> m_slo) & 1;
        if (!m_started) {
            m_started = true;
            m_clk = ma;
            m_highSince = 0;
            return;
        }
        if (m_phase == Cdm && sample >= m_cdmAt) {
            m_phase = Ready;
            controlPair(m_cdmAt, !m_clk);
        }
        if (ma == m_clk)
            return;
        m_clk = ma;
        if (ma) {
            m_highSince = sample;
            if (m_phase != Idle)
                bit(sample, slo);
            return;
        }
        // MA falling before the CDM is read holds that CDM.
        if (m_phase == Ready || (m_phase != Cdm && sample - m_highSince >= m_timeout)) {
            m_phase = Ack;
            simpleEvent(sample, kStart);
        }
    }

private:
    enum Phase { Idle, Ack, AckLow, Cds, Data, Crc, Cdm, Ready };

    void bit(uint64_t at, int slo) {
        switch (m_phase) {
        case Ack: // SLO still high until the slave acknowledges
            if (!slo)
                m_phase = AckLow;
            return;
        case AckLow:
            if (slo)
                m_phase = Cds; // the start bit
            return;
        case Cds:
            m_cds = slo;
            m_count = 0;
            m_crc = 0;
            m_phase = m_length ? Data : Crc;
            return;
        case Data:
            crcBit(slo);
            if (++m_count == m_length) {
                m_count = 0;
                m_got = 0;
                m_phase = Crc;
            }
            return;
        case Crc:
            m_got = uint8_t(m_got << 1 | slo);
            if (++m_count == 6) {
                m_phase = Cdm;
                m_cdmAt = at + m_timeout;
                simpleEvent(at, kStop);
                if (uint8_t(~m_got & 0x3F) != m_crc)
                    simpleEvent(at, kCrc6Error);
            }
            return;
        default:
            return;
        }
    }

    // A control frame is one event where its last pair is read.
    void controlPair(uint64_t at, int cdm) {
        const int r = m_control.pair(cdm, m_cds);
        if (r & BissControl::Crc4Error)
            simpleEvent(at, kCrc4Error);
        if (r & BissControl::Complete)
            report(at, conditionHits([&](int i) { return bissHolds(m_records[i], m_control.frame()); }),
                   true);
    }

    void crcBit(int b) {
        const int top = (m_crc >> 5) & 1;
        m_crc = uint8_t((m_crc << 1) & 0x3F);
        if (top ^ b)
            m_crc ^= 0x03;
    }

    int m_ma, m_slo;
    uint64_t m_timeout;
    int m_length;
    bool m_started = false;
    int m_clk = 1, m_count = 0;
    uint64_t m_highSince = 0;
    Phase m_phase = Idle;
    uint8_t m_crc = 0, m_got = 0;
    int m_cds = 0;
    uint64_t m_cdmAt = 0; // where the frame's CDM is read
    BissControl m_control;
    uint8_t m_records[8][kRecord];
};

} // namespace

std::unique_ptr<ProtocolTrigger> makeBisscTrigger(const uint8_t* c) {
    const int ma = maskChannel(le16(c)), slo = maskChannel(le16(c + 2));
    if (ma < 0 || slo < 0)
        return nullptr;
    return std::make_unique<BisscTrigger>(c, ma, slo);
}

} // namespace vqsim
