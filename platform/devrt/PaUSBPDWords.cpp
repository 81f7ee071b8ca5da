// The simulated instrument's USB Power Delivery CC line for protocol-analyzer
// captures: a fixed scene of packets on SOP, SOP' and SOP'' (capabilities,
// a request, GoodCRCs, a vendor-defined message to the cable and its
// answer, an extended message, a packet with a CRC error, one cut after its
// header, one whose ordered set has a wrong K-code), each turned into one
// device word per 5-bit line symbol at 300 kbit/s and the capture's sample
// rate. The CRC-32 of each packet is the standard one (as zlib's crc32)
// over the header, extended header and data bytes, sent low byte first.
//
// Protocol word: bits 4-0 the symbol, 5 end of packet, 6 start of packet,
// 7 symbol valid, 10-8 error code (1 SOP, 2 EOP, 3 CRC-32, 4 chunked bit).
//
// tests/fixtures/pa/usb_pd/sim_rows.txt lists the rows the scene decodes
// to; change them together.
#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 5;
constexpr uint32_t kStart = 1u << 6;
constexpr uint32_t kValid = 1u << 7;

constexpr int kSync1 = 24, kSync2 = 17, kSync3 = 6, kEop = 13;
const uint8_t kData[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};

enum Sop { kSop, kSopPrime, kSopDoublePrime };

struct Packet {
    double atMicros; // start of the preamble
    Sop sop;
    uint16_t header;
    std::vector<uint32_t> objects;
    std::vector<uint8_t> extended; // extended header (2 bytes) and payload
    int error = 0;
    bool cutAfterHeader = false;
    bool wrongKCode = false;
};

std::vector<Packet> scene() {
    std::vector<Packet> p;
    // Source capabilities from a DFP source (5 V 3 A, 9 V 3 A, a PPS APDO).
    p.push_back({100, kSop, 0x31A1, {0x0801912C, 0x0002D12C, 0xC8DC213C}});
    p.push_back({1500, kSop, 0x0081});                    // GoodCRC, ID 0
    p.push_back({2500, kSop, 0x1282, {0x2304B12C}});      // Request of PDO 2
    p.push_back({4000, kSop, 0x03A1});                    // GoodCRC, ID 1
    p.push_back({5000, kSop, 0x05A3});                    // Accept, ID 2
    p.push_back({6000, kSopPrime, 0x108F, {0xFF008001}}); // Discover Identity to the cable
    p.push_back({7500, kSopPrime, 0x0181});               // GoodCRC from the cable plug
    p.push_back({8500, kSopDoublePrime, 0x008D});         // Soft_Reset to the far plug
    p.push_back({9500, kSop, 0xA1A2, {}, {0x06, 0x80, 0x00, 0x2D, 0x00, 0x00, 0x00, 0x00}}); // Status
    p.push_back({11000, kSop, 0x0281, {}, {}, 3});                 // GoodCRC with a CRC error
    p.push_back({12000, kSop, 0x1482, {0x2304B12C}, {}, 2, true}); // Request cut after its header
    p.push_back({13000, kSop, 0x07A6, {}, {}, 0, false, true});    // PS_RDY, one wrong K-code
    return p;
}

uint32_t crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putNibbles(std::vector<int>& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        s.push_back(kData[(v >> (4 * i)) & 15]);
}

std::vector<int> symbolsOf(const Packet& p) {
    static const int sets[3][4] = {
        {kSync1, kSync1, kSync1, kSync2}, {kSync1, kSync1, kSync3, kSync3}, {kSync1, kSync3, kSync1, kSync3}};
    std::vector<int> s(sets[p.sop], sets[p.sop] + 4);
    if (p.wrongKCode)
        s[2] = kSync3; // Sync-1 Sync-1 Sync-3 Sync-2: still SOP
    std::vector<uint8_t> bytes = {uint8_t(p.header), uint8_t(p.header >> 8)};
    putNibbles(s, p.header, 4);
    if (p.cutAfterHeader)
        return s;
    for (uint8_t b : p.extended) {
        bytes.push_back(b);
        putNibbles(s, b, 2);
    }
    for (uint32_t o : p.objects) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(o >> (8 * k)));
        putNibbles(s, o, 8);
    }
    const uint32_t crc = crc32(bytes) ^ (p.error == 3 ? 0x00FF0000u : 0u);
    putNibbles(s, crc, 8);
    s.push_back(kEop);
    return s;
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    const double ticksPerMicro = double(context.sampleRate) / 1e6;
    const double symbolTicks = ticksPerMicro * 5.0 / 0.3; // 5 bits at 300 kbit/s
    auto* state = new PaWordList;
    PaTimedWords line{&state->words};
    const auto word = [&line](double at, uint32_t bits) { line.word(uint64_t(at), bits); };
    for (const Packet& p : scene()) {
        const std::vector<int> symbols = symbolsOf(p);
        // The 64-bit preamble, then each symbol reported once received.
        double t = p.atMicros * ticksPerMicro + 64 * symbolTicks / 5;
        for (size_t i = 0; i < symbols.size(); ++i) {
            t += symbolTicks;
            uint32_t bits = kValid | uint32_t(symbols[i]);
            if (i == 0)
                bits |= kStart;
            if (i + 1 == symbols.size())
                bits |= kEnd | uint32_t(p.error & 7) << 8;
            word(t, bits);
        }
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaUSBPDWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
