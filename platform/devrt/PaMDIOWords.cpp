// The simulated instrument's MDIO bus for protocol-analyzer captures: a
// fixed scene of Clause 22 and Clause 45 frames of every OP to several PHYs
// and devices, a turnaround error, a short frame, two overlong ones (one
// past the decoder's 1024 bytes) and a frame with ST 2, turned into device
// words at the capture's sample rate with MDC at 2.5 MHz and the preamble
// length of the set-up block (byte 110 + 1, 32 without a set-up).
//
// Protocol word: bits 7-0 a frame byte, 8 end of frame, 9 start of frame
// (after the preamble), 10 byte valid, 11 turnaround error; with LA mode,
// bits 27-12 the levels (MDIO idle high on its channel). Byte 0 holds ST,
// OP and PHY address bits 4-1, byte 1 PHY bit 0, the register or device
// address and the turnaround bits, bytes 2-3 the data word.
//
// tests/fixtures/pa/mdio/sim_frames.txt lists the scene and
// sim_bus_records.txt the records it decodes to; change them together.
#include "PaWordGenerators.h"

#include <string>

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kStart = 1u << 9;
constexpr uint32_t kByte = 1u << 10;
constexpr uint32_t kTaError = 1u << 11;
constexpr int kLevelShift = 12;

struct Frame {
    uint64_t at; // first preamble bit, in MDC periods
    int st, op, phy, reg, data;
    std::string kind; // "", "ta", "short3", "long6", "long1030"
};

std::vector<Frame> scene() {
    return {
        {100, 1, 2, 0x01, 0x02, 0x0141, ""},       {200, 1, 1, 0x01, 0x00, 0x1140, ""},
        {300, 1, 2, 0x03, 0x01, 0x796D, ""},       {400, 0, 0, 0x02, 0x01, 0x0000, ""},
        {500, 0, 1, 0x02, 0x01, 0x2040, ""},       {600, 0, 0, 0x02, 0x03, 0x0017, ""},
        {700, 0, 3, 0x02, 0x03, 0x1234, ""},       {800, 0, 2, 0x04, 0x07, 0xABCD, ""},
        {900, 0, 0, 0x04, 0x00, 0x0000, ""},       {1000, 0, 0, 0x04, 0x1E, 0x9000, ""},
        {1100, 1, 2, 0x05, 0x04, 0xFFFF, "ta"},    {1200, 1, 2, 0x06, 0x05, 0x0000, "short3"},
        {1300, 1, 1, 0x07, 0x09, 0xBEEF, "long6"}, {1400, 1, 2, 0x01, 0x03, 0x0C20, "long1030"},
        {10000, 2, 1, 0x08, 0x03, 0x5555, ""},     {10100, 1, 2, 0x01, 0x03, 0x0C20, ""},
    };
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    const std::vector<uint8_t>& s = context.setupBlock;
    int preamble = 32;
    if (s.size() > 110 && s[110] >= 2 && s[110] <= 31)
        preamble = s[110] + 1;
    int mdio = 1;
    if (s.size() >= 4) {
        const uint32_t mask = uint32_t(s[2]) | uint32_t(s[3]) << 8;
        for (int c = 0; c < 16; ++c)
            if (mask & (1u << c)) {
                mdio = c;
                break;
            }
    }
    const uint32_t levels = context.waveform ? 1u << (kLevelShift + mdio) : 0;
    const uint64_t bitTicks = context.sampleRate >= 5000000 ? context.sampleRate / 2500000 : 1;
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    for (const Frame& f : scene()) {
        const bool write = f.op == 1 || (f.st == 0 && f.op == 0);
        std::vector<uint8_t> bytes = {
            uint8_t(f.st << 6 | f.op << 4 | f.phy >> 1),
            uint8_t((f.phy & 1) << 7 | f.reg << 2 | (write ? 2 : 0)),
            uint8_t(f.data >> 8),
            uint8_t(f.data),
        };
        if (f.kind == "short3")
            bytes.resize(3);
        else if (f.kind == "long6")
            bytes.insert(bytes.end(), {0x12, 0x34});
        else if (f.kind == "long1030")
            for (int i = 0; bytes.size() < 1030; ++i)
                bytes.push_back(uint8_t(i));
        uint64_t t = (f.at + uint64_t(preamble)) * bitTicks;
        w.word(t, kStart | levels);
        for (size_t i = 0; i < bytes.size(); ++i) {
            t += 8 * bitTicks;
            w.word(t, kByte | bytes[i] | levels);
            if (f.kind == "ta" && i == 1) {
                // The bad turnaround, then the frame's bytes once more.
                w.word(t, kTaError | levels);
                for (int k = 0; k < 4; ++k)
                    w.word(t, kByte | bytes[size_t(k)] | levels);
                i = 3;
            }
        }
        w.word(t + bitTicks, kEnd | levels);
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaMDIOWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
