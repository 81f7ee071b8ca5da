// The simulated instrument's Modbus line for protocol-analyzer captures: a
// fixed exchange of requests and responses turned into one device word per
// character at the capture's sample rate, framed as the set-up asks.
//
// Protocol word: bits 0-15 the character (cut to the data bits), 16
// character complete, 20 parity error, 21 line (0 Tx, 1 Rx).
//
// The scene: a read request and its response, a write request with a bad
// check and its echo, a frame of 600 characters, then the read request
// again. Frames are in ASCII (":", hex digits, LRC, CR LF) when the set-up
// asks for 7 data bits, as Modbus ASCII lines run, else RTU. With both
// channel masks equal (Tx and Rx on one LA channel) every frame is on the
// one line, and the decoder tells requests from responses by timing.
#include "PaUARTLine.h"

namespace vqsim {

namespace {

constexpr uint32_t kComplete = 1u << 16;
constexpr int kTx = 0, kRx = 1;
// Idle character times between frames: past the 3.5 that end a frame.
constexpr uint64_t kFrameGapChars = 10;

uint16_t crc16(const std::vector<uint8_t>& b) {
    uint16_t crc = 0xFFFF;
    for (uint8_t v : b) {
        crc ^= v;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

struct Scene : UartLineWords {
    bool ascii = false;
    bool sharedLine = false;
    uint64_t tick = 0; // end of the last character

    // Characters back to back after the idle gap.
    void frame(int line, const std::vector<uint8_t>& chars) {
        tick += kFrameGapChars * frameTicks;
        for (uint8_t c : chars) {
            tick += frameTicks;
            word(tick, kComplete | (uint32_t(c) & dataMask) | uint32_t(sharedLine ? kTx : line) << 21);
        }
    }
    // A message (address, function, data) with its check; badCheck spoils it.
    void message(int line, std::vector<uint8_t> bytes, bool badCheck = false) {
        if (!ascii) {
            const uint16_t crc = crc16(bytes) ^ (badCheck ? 0x0101 : 0);
            bytes.push_back(uint8_t(crc & 0xFF));
            bytes.push_back(uint8_t(crc >> 8));
            frame(line, bytes);
            return;
        }
        static const char hex[] = "0123456789ABCDEF";
        std::vector<uint8_t> chars{':'};
        uint8_t sum = 0;
        for (uint8_t b : bytes) {
            chars.push_back(uint8_t(hex[b >> 4]));
            chars.push_back(uint8_t(hex[b & 15]));
            sum = uint8_t(sum + b);
        }
        const uint8_t lrc = uint8_t(-sum) ^ (badCheck ? 0x01 : 0);
        chars.push_back(uint8_t(hex[lrc >> 4]));
        chars.push_back(uint8_t(hex[lrc & 15]));
        chars.push_back('\r');
        chars.push_back('\n');
        frame(line, chars);
    }
};

void buildScene(Scene& g) {
    const std::vector<uint8_t> read{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    g.message(kTx, read);
    std::vector<uint8_t> answer{0x01, 0x03, 0x14};
    for (uint8_t k = 0; k < 20; ++k)
        answer.push_back(uint8_t(0x30 + k));
    g.message(kRx, answer);
    const std::vector<uint8_t> write{0x11, 0x06, 0x00, 0x01, 0x00, 0x03};
    g.message(kTx, write, true);
    g.message(kRx, write);
    // Past the 512 characters a frame may hold.
    std::vector<uint8_t> longFrame{0x01, 0x10};
    while (longFrame.size() < (g.ascii ? 300u : 598u))
        longFrame.push_back(uint8_t(longFrame.size()));
    g.message(kTx, longFrame);
    g.message(kTx, read);
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    Scene g;
    g.configure(context);
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 130) {
        g.ascii = s[117] == 3;
        g.sharedLine = s[0] == s[2] && s[1] == s[3];
    }
    buildScene(g);
    return paWordListOf(std::move(g.words));
}

} // namespace

extern const PaWordGenerator kPaModbusWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
