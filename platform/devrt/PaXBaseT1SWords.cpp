// The simulated instrument's 10BASE-T1S segment for protocol-analyzer
// captures: beacon runs, an LLDP frame, an IPv4/UDP frame, a runt, a frame
// cut short by the next start, an overlong frame, a frame for each error
// code and two with two codes, and every symbol code, the ESD ones at frame
// ends. One word a byte time (160 ticks); a frame's FCS is the CRC-32 of
// its bytes, sent least-significant byte first.
//
// Word: bits 0-7 the byte, 8 end of frame, 9 start of frame, 10 byte
// valid, 11-13 error code, 14-17 symbol code.
//
// tests/fixtures/pa/t1s/sim_segment_records.txt lists the records the
// segment decodes to (made by the script beside it); change them together.
#include "PaWordGenerators.h"

#include <initializer_list>

namespace vqsim {

namespace {

constexpr uint32_t kEof = 1u << 8, kSof = 1u << 9, kValid = 1u << 10;
constexpr uint64_t kByteTicks = 160, kGapTicks = 2000;
enum Symbol : uint32_t {
    kSilence = 1,
    kSync = 2,
    kEsdErr = 3,
    kEsdHb = 4,
    kEsdOk = 5,
    kSsd = 6,
    kBeacon = 7,
    kEsdJab = 8
};

uint32_t crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

uint32_t symbolBits(uint32_t symbol) {
    return symbol << 14;
}
uint32_t errorBits(uint32_t code) {
    return code << 11;
}

struct Segment {
    PaTimedWords out;
    uint64_t tick = 1000;

    void word(uint32_t bits) {
        out.word(tick, bits);
        tick += kByteTicks;
    }
    void symbols(std::initializer_list<uint32_t> list) {
        for (uint32_t s : list)
            word(symbolBits(s));
    }

    // A frame: its bytes (the first with the start), the FCS when asked,
    // error codes on the bytes at their indexes, the symbols after the
    // bytes, then the end word; without an end the next start cuts it.
    struct Error {
        int at;
        uint32_t code;
    };
    void frame(const std::vector<uint8_t>& head, const std::vector<uint8_t>& payload, bool fcs,
               std::initializer_list<Error> errors, std::initializer_list<uint32_t> esd, bool end = true) {
        std::vector<uint8_t> bytes = head;
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        if (fcs) {
            const uint32_t c = crc32(bytes);
            for (int k = 0; k < 4; ++k)
                bytes.push_back(uint8_t(c >> (8 * k)));
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint32_t w = kValid | bytes[i] | (i == 0 ? kSof : 0);
            for (const Error& e : errors)
                if (size_t(e.at) == i)
                    w |= errorBits(e.code);
            word(w);
        }
        if (!end)
            return;
        for (uint32_t s : esd)
            word(symbolBits(s));
        word(kEof);
        tick += kGapTicks;
    }
};

std::vector<uint8_t> head(std::initializer_list<uint8_t> dst, std::initializer_list<uint8_t> src,
                          uint16_t type) {
    std::vector<uint8_t> h(dst);
    h.insert(h.end(), src);
    h.push_back(uint8_t(type >> 8));
    h.push_back(uint8_t(type));
    return h;
}

std::vector<uint8_t> counting(int n, int step, int first) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(first + i * step));
    return v;
}

void scene(Segment& s) {
    const auto a1 = {uint8_t(0x02), uint8_t(0x00), uint8_t(0x5E),
                     uint8_t(0x00), uint8_t(0x00), uint8_t(0x01)};
    const auto a2 = {uint8_t(0x02), uint8_t(0x00), uint8_t(0x5E),
                     uint8_t(0x00), uint8_t(0x00), uint8_t(0x02)};
    const auto a3 = {uint8_t(0x02), uint8_t(0x00), uint8_t(0x5E),
                     uint8_t(0x00), uint8_t(0x00), uint8_t(0x03)};
    const auto node = {uint8_t(0x00), uint8_t(0x11), uint8_t(0x22),
                       uint8_t(0x33), uint8_t(0x44), uint8_t(0x55)};

    s.symbols({kSilence, kBeacon, kBeacon, kBeacon, kSync, kSsd});
    // LLDP: ESD/HB then ESDOK.
    s.frame(head({0x01, 0x80, 0xC2, 0x00, 0x00, 0x0E}, node, 0x88CC), counting(46, 7, 1), true, {},
            {kEsdHb, kEsdOk});
    s.symbols({kBeacon, kBeacon, kSilence});
    // IPv4/UDP, 60 bytes in all: ESDOK alone (BRS).
    std::vector<uint8_t> ip = {0x45, 0x00, 0x00, 0x3C, 0x00, 0x01, 0x00, 0x00, 0x40, 0x11,
                               0x00, 0x00, 0xC0, 0xA8, 0x01, 0x0A, 0xC0, 0xA8, 0x01, 0x14,
                               0x04, 0xD2, 0x16, 0x2E, 0x00, 0x28, 0x00, 0x00};
    const std::vector<uint8_t> udpData = counting(32, 1, 0x30);
    ip.insert(ip.end(), udpData.begin(), udpData.end());
    s.frame(head(a1, a2, 0x0800), ip, true, {}, {kEsdOk});
    // A runt with an FCS error, two payload bytes and no FCS.
    s.frame(head({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, node, 0x0806), {0xAB, 0xCD}, false, {{15, 4}}, {});
    // A short IPv4 frame cut by the next start.
    s.frame(head(a1, a3, 0x0800), counting(10, 1, 0x45), false, {}, {}, false);
    // Overlong, 2,100 payload bytes: ESDERR.
    s.frame(head(a1, a2, 0x88B5), counting(2100, 1, 0), true, {}, {kEsdErr});
    // Each error code, then two pairs of them; ESDJAB on the FCS one.
    const std::vector<uint8_t> ten = counting(10, 3, 0x10);
    s.frame(head(a2, a1, 0x88B5), ten, true, {{3, 1}}, {});
    s.frame(head(a2, a1, 0x88B5), ten, true, {{20, 2}}, {});
    s.frame(head(a2, a1, 0x88B5), ten, true, {{20, 3}}, {});
    s.frame(head(a2, a1, 0x88B5), ten, true, {{24, 4}}, {kEsdJab});
    s.frame(head(a2, a1, 0x88B5), ten, true, {{2, 1}, {24, 4}}, {});
    s.frame(head(a2, a1, 0x88B5), ten, true, {{16, 2}, {17, 3}}, {});
    // A second frame to the LLDP address, after a beacon run.
    s.symbols({kBeacon, kSilence});
    s.frame(head({0x01, 0x80, 0xC2, 0x00, 0x00, 0x0E}, a3, 0x88CC), counting(46, 5, 2), true, {},
            {kEsdHb, kEsdOk});
    s.symbols({kSilence});
}

void* create(const PaGenContext&) {
    auto* state = new PaWordList;
    Segment s{PaTimedWords{&state->words}};
    scene(s);
    return state;
}

} // namespace

extern const PaWordGenerator kPaXBaseT1SWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
