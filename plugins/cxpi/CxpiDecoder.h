#pragma once
// The CXPI decoder: recovers bytes from one channel (pulse-width or NRZ bit
// coding), groups them into frames, checks byte and frame spacing, the
// per-identifier counter and the CRC, and writes one code and one position per
// item. It reaches the capture and the report only through the
// second-generation helper calls, on the context the export adapter made
// current.
#include "engine/plugins/Gen2DecoderCore.h"

#include <cstdint>

namespace cxpi {

// Item types (bits 24-27 of a code).
enum ItemType : uint32_t {
    kPtype = 1,
    kId = 2,
    kFrameInfo = 3,
    kExtDlc = 4,
    kData = 5,
    kCrc = 6,
    kWakeUp = 7,
    kErrorSummary = 8
};
constexpr uint32_t kErrorBit = 0x80000000u;
constexpr uint32_t kIdle = 0xFFFFFFFFu;
constexpr uint32_t kUnknown = 0xFFFFFFFEu;

// Error flags of an error summary item.
enum ErrorFlag : uint32_t {
    kFlagFraming = 0x01,
    kFlagIbs = 0x02,
    kFlagDlc = 0x04,
    kFlagIncomplete = 0x08,
    kFlagIfs = 0x10,
    kFlagCounter = 0x20
};

constexpr double kTolerances[10] = {0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50};
constexpr double kSamplePoints[7] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};

struct Crc8Choice {
    uint8_t polynomial, init, finalXor;
};
constexpr Crc8Choice kCrc8Choices[5] = {
    {0x2F, 0xFF, 0x00}, {0x1D, 0xFF, 0xFF}, {0x07, 0x00, 0x00}, {0x31, 0x00, 0x00}, {0x4D, 0x00, 0x00}};

// The expected parity bit of an identifier byte (odd parity over all eight bits).
inline uint32_t cxpiIdParity(uint32_t byte) {
    uint32_t x = byte & 0x7F;
    x ^= x >> 4;
    x ^= x >> 2;
    x ^= x >> 1;
    return 1u ^ (x & 1u);
}

// The error flag names in text order.
void appendFlagNames(uint32_t flags, char* text, int size);

class CxpiDecoder : public vqplugin::Gen2DecoderCore {
public:
    // One decode run into the arrays (which the caller reset).
    void decode(vqplugin::DecodeParams* params);
    // Text and colour index (-1: none) of one code.
    void dataConv(vqplugin::DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour);
    // The decode report of the items in the arrays (finished by the caller).
    void buildReport(vqplugin::DecodeParams* params);

    // -1 when no detection ran, 0 when it found nothing.
    double detectedBitRate() const { return m_detectedRate; }
    // The measured rate mapped to a standard rate as detection does (0 outside 2000-25000).
    static double matchStandardRate(double measured);
    // Off: every change takes the sampler's exact path (to check the fast one against).
    void setFastSampling(bool on) { m_fastSampling = on; }

private:
    void resetState();
    double detectBitRate();
    void scan();
    struct Sampler;
    void handleByte(uint32_t value, bool stopOk, int64_t c, int64_t d);
    void endFrame(int64_t position, bool incomplete);
    void clearFrame();
    void append(uint32_t code, int64_t position);
    void feedCrc(uint32_t byte);
    uint32_t computedCrc(int width) const;

    // settings
    int m_encoding = 0;
    int m_polarity = 0;
    int m_tolerance = 3;
    int m_samplePoint = 3;
    int m_crc8 = 0;
    int m_crc16 = 0;
    bool m_detectPtype = true;
    bool m_checkCounter = true;

    double m_detectedRate = -1;
    double m_sampleFraction = 0.5;
    double m_tol = 0.2;

    bool m_prevByte = false;
    int64_t m_prevEnd = 0;

    // frame
    bool m_frameOpen = false;
    int m_parse = 0;
    int m_dataLength = 0;
    int m_dataSeen = 0;
    bool m_extended = false;
    bool m_ptypeSeen = false;
    int m_lastId = -1;
    int8_t m_counters[128] = {};
    uint8_t m_crc8Reg = 0;
    uint16_t m_crc16Reg = 0;
    uint32_t m_receivedCrc = 0;
    int m_crcBytes = 0;
    int m_crcExpected = 1;
    int64_t m_crcAt = 0;
    uint32_t m_flags = 0;
    int64_t m_frameEnd = 0;

    int64_t m_lastPos = -1;
    bool m_fastSampling = true;
};

} // namespace cxpi
