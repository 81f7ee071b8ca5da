#pragma once
// The PSI5 decoder: Manchester-coded sensor frames on one channel, one bit at
// every mid-bit transition: two start bits, 8 to 28 data bits (least
// significant first), a parity bit, a 3-bit CRC or no check, the data
// optionally cut into payload regions. It reaches the capture and the report
// only through the second-generation helper calls.
#include "engine/plugins/Gen2DecoderCore.h"
#include "plugins/psi5/Psi5Settings.h"

#include <cstdint>

namespace psi5 {

enum ItemType : uint32_t { kStart = 1, kData = 2, kCrc = 3, kParity = 4, kRegionItem = 5 };
constexpr uint32_t kErrorBit = 0x80000000u;
constexpr uint32_t kIdle = 0xFFFFFFFFu;
constexpr uint32_t kUnknown = 0xFFFFFFFEu;

constexpr double kTolerances[10] = {0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50};

// The PSI5 3-bit CRC (x^3 + x + 1, seed 010) over `bits` data bits from bit 0 up.
inline uint32_t psi5Crc3(uint32_t data, int bits) {
    uint32_t reg = 2;
    for (int i = 0; i < bits; ++i) {
        const uint32_t feedback = ((reg >> 2) ^ (data >> i)) & 1;
        reg = ((reg << 1) & 7) ^ (feedback * 3);
    }
    return reg;
}

class Psi5Decoder : public vqplugin::Gen2DecoderCore {
public:
    Psi5Decoder();

    void decode(vqplugin::DecodeParams* params);
    void dataConv(vqplugin::DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour);
    void buildReport(vqplugin::DecodeParams* params);

    // The report's column widths, ending with 0; each decode rewrites them.
    uint32_t columnWidths[8];

private:
    void scan();
    // A frame's bits, the first highest.
    void emitFrame(uint64_t frame);
    int64_t at(double bits) const;

    int m_dataBits = 10;
    int m_check = 0;
    int m_checkBits = 1;
    int m_frameBits = 13;
    RegionLayout m_regions{}; // of the run, read once and not per frame

    double m_frameStart = 0;
};

} // namespace psi5
