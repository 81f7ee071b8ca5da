// The simulated instrument's USB 1.1 bus for protocol-analyzer captures: a
// fixed scene of three frames (control transfers with their setup, data and
// status stages, SOF packets, NAK and STALL, zero-length data packets, an
// unknown PID, and packets with CRC5, CRC16, bit-stuffing and EOP error
// codes) turned into device words at the capture's sample rate. The speed
// and the bit time come from the set-up block (byte 111 bit 1: full speed;
// byte 109: samples per 1.5 Mbit/s bit); without one: full speed.
//
// Protocol word: one per packet byte; bits 7-0 the byte, 8 end of packet
// (on the last byte), 9 start of packet (on the PID), 10 byte valid, 13-11
// error code (1 PID, 2 CRC5, 3 CRC16, 4 EOP, 5 bit stuffing) on the byte
// where the error shows. Each word comes when its byte's eight bits are over
// (bit stuffing left out of the timing).
//
// tests/fixtures/pa/usb11/sim_packets_*.txt list the records the scene
// decodes to; change them together.
#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {

constexpr uint32_t kEop = 1u << 8;
constexpr uint32_t kSop = 1u << 9;
constexpr uint32_t kValid = 1u << 10;

enum Pid : uint8_t {
    kOut = 0xE1,
    kIn = 0x69,
    kSof = 0xA5,
    kSetup = 0x2D,
    kData0 = 0xC3,
    kData1 = 0x4B,
    kAck = 0xD2,
    kNak = 0x5A,
    kStall = 0x1E,
    kPing = 0xB4, // a USB 2.0 PID: unknown to USB 1.1
};

// CRC5 of the 11 bits of a token, sent LSB first (x^5 + x^2 + 1, all ones
// in and out); the register is kept reflected, so it goes on the wire from
// its bit 0.
uint32_t crc5(uint32_t value) {
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i) {
        const uint32_t bit = (value >> i) & 1;
        crc = ((crc ^ bit) & 1) ? (crc >> 1) ^ 0x14 : crc >> 1;
    }
    return crc ^ 0x1F;
}

// CRC16 of a data field (x^16 + x^15 + x^2 + 1, all ones in and out),
// reflected; its low byte goes first.
uint32_t crc16(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc ^ 0xFFFF;
}

struct Packet {
    std::vector<uint8_t> bytes;
    int errorAt = -1; // byte index of the error code, -1 none
    uint32_t error = 0;
    int error2At = -1; // a second error, after the first
    uint32_t error2 = 0;
};

Packet field11(uint8_t pid, uint32_t value) {
    const uint32_t crc = crc5(value & 0x7FF);
    return {{pid, uint8_t(value), uint8_t(((value >> 8) & 7) | crc << 3)}};
}
Packet token(uint8_t pid, int address, int endpoint) {
    return field11(pid, uint32_t(address & 0x7F) | uint32_t(endpoint & 0x0F) << 7);
}
Packet sof(int frame) {
    return field11(kSof, uint32_t(frame));
}
Packet data(uint8_t pid, std::vector<uint8_t> payload) {
    const uint32_t crc = crc16(payload);
    payload.insert(payload.begin(), pid);
    payload.push_back(uint8_t(crc));
    payload.push_back(uint8_t(crc >> 8));
    return {payload};
}
Packet handshake(uint8_t pid) {
    return {{pid}};
}
Packet withError(Packet p, int at, uint32_t code) {
    p.errorAt = at < 0 ? int(p.bytes.size()) + at : at;
    p.error = code;
    return p;
}

std::vector<std::vector<Packet>> scene() {
    const std::vector<uint8_t> deviceDescriptor = {0x12, 0x01, 0x10, 0x01, 0x00, 0x00, 0x00, 0x40, 0x34,
                                                   0x12, 0x78, 0x56, 0x00, 0x01, 0x01, 0x02, 0x00, 0x01};
    Packet badCrc5 = token(kIn, 7, 2);
    badCrc5.bytes[2] ^= 0x40;
    Packet badCrc16 = data(kData0, {0x01, 0x02, 0x03, 0x04});
    badCrc16.bytes.back() ^= 0x01;
    Packet stuffed = withError(data(kData1, {0xFF, 0xFF, 0xFF}), 2, 5);
    stuffed.bytes.back() ^= 0x80;
    stuffed.error2At = int(stuffed.bytes.size()) - 1;
    stuffed.error2 = 3;
    return {
        {
            sof(0x123),
            // GET_DESCRIPTOR (device, 18 bytes) at address 0.
            token(kSetup, 0, 0),
            data(kData0, {0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00}),
            handshake(kAck),
            token(kIn, 0, 0),
            handshake(kNak),
            token(kIn, 0, 0),
            data(kData1, deviceDescriptor),
            handshake(kAck),
            token(kOut, 0, 0),
            data(kData1, {}),
            handshake(kAck),
        },
        {
            sof(0x7FF),
            // SET_ADDRESS 7.
            token(kSetup, 0, 0),
            data(kData0, {0x00, 0x05, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}),
            handshake(kAck),
            token(kIn, 0, 0),
            data(kData1, {}),
            handshake(kAck),
        },
        {
            sof(0x000),
            token(kIn, 7, 1),
            handshake(kStall),
            withError(badCrc5, -1, 2),
            token(kOut, 7, 2),
            withError(badCrc16, -1, 3),
            token(kOut, 7, 2),
            stuffed,
            token(kPing, 7, 2),
            withError(handshake(kAck), 0, 4),
        },
    };
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    uint64_t bit15 = context.sampleRate / 1500000; // samples per 1.5 Mbit/s bit
    bool full = true;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 113) {
        if (s[109])
            bit15 = s[109];
        full = (s[111] & 2) != 0;
    }
    bit15 = std::max<uint64_t>(bit15, 1);
    // Eight bits a byte; a full-speed bit is an eighth of a low-speed one.
    const uint64_t byteTicks = full ? bit15 : 8 * bit15;
    const uint64_t frameTicks = std::max<uint64_t>(context.sampleRate / 1000, 64 * byteTicks);
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    uint64_t frameStart = 1000;
    for (const std::vector<Packet>& frame : scene()) {
        uint64_t t = frameStart;
        for (const Packet& p : frame) {
            const int n = int(p.bytes.size());
            for (int i = 0; i < n; ++i) {
                t += byteTicks;
                uint32_t bits = kValid | p.bytes[size_t(i)];
                if (i == 0)
                    bits |= kSop;
                if (i == n - 1)
                    bits |= kEop;
                if (i == p.errorAt)
                    bits |= p.error << 11;
                else if (i == p.error2At)
                    bits |= p.error2 << 11;
                w.word(t, bits);
            }
            t += 4 * byteTicks; // the gap between packets
        }
        frameStart += frameTicks;
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaUSB11WordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
