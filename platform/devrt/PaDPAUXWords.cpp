// The simulated instrument's DisplayPort AUX channel for protocol-analyzer
// captures: a fixed scene of a source talking to a sink, turned into device
// words at the capture's sample rate and the bit time of the set-up block
// (bytes 109-110: samples per half bit; 1 Mbit/s without a set-up).
//
// Scene: a hot plug, an AUX_PHY_WAKE pair, native reads and writes answered
// with ACK, DEFER and NACK, an I2C-over-AUX read of the sink's 128-byte EDID
// in 16-byte pieces, then an unplug of 6 ms and an IRQ_HPD pulse of 750 us.
// The HPD line changes whatever the settings say; the decoder shows them
// only when HPD is captured.
//
// Protocol word: bits 7-0 the byte, 8 transaction end, 9 transaction start,
// 10 byte valid, 12 AUX_PHY_WAKE, 13 HPD change, 14 HPD level after it. The
// start word comes after the SYNC pattern, a byte's word after its eight
// bits, the end word after STOP. Time words alone follow the scene.
//
// tests/fixtures/pa/dpaux/sim_records.txt lists the records the scene
// decodes to; change them together.
#include "PaWordGenerators.h"

#include <algorithm>
#include <initializer_list>

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kStart = 1u << 9;
constexpr uint32_t kByte = 1u << 10;
constexpr uint32_t kWake = 1u << 12;
constexpr uint32_t kHpdChange = 1u << 13;
constexpr uint32_t kHpdHigh = 1u << 14;

// The sink's EDID: "SXA" product 1234h, a 1920x1080 at 60 Hz preferred
// timing, range limits, a name and a serial text; checksum filled in.
std::vector<uint8_t> edid() {
    std::vector<uint8_t> e = {
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, // header
        0x4F, 0x01, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, // "SXA", product, serial
        0x01, 0x22, 0x01, 0x04,                         // week 1 of 2024, version 1.4
        0xA5, 0x3C, 0x22, 0x78, 0x26,                   // DisplayPort 8 bpc, 60x34 cm, gamma 2.2, features
        0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54, // sRGB chromaticity
        0x20, 0x00, 0x00,                                           // 640x480 at 60 Hz
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,             // no standard timings
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
        // 1920x1080 at 60 Hz, 148.5 MHz, 600x340 mm
        0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00,
        0x1E,
        // range limits: 56-76 Hz, 30-83 kHz, 170 MHz
        0x00, 0x00, 0x00, 0xFD, 0x00, 0x38, 0x4C, 0x1E, 0x53, 0x11, 0x01, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20,
        0x20,
        // name
        0x00, 0x00, 0x00, 0xFC, 0x00, 'S', 'X', 'A', ' ', 'A', 'U', 'X', ' ', 'D', 'e', 'm', 'o', 0x0A,
        // serial text
        0x00, 0x00, 0x00, 0xFF, 0x00, 'S', 'X', 'A', '0', '0', '0', '1', 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20,
        0x00, // no extension
    };
    unsigned sum = 0;
    for (uint8_t b : e)
        sum += b;
    e.push_back(uint8_t(-sum));
    return e;
}

struct Writer : PaTimedWords {
    double bitTicks = 1;
    double ticksPerUs = 1;

    // A word without bits is time alone.
    void word(uint64_t tick, uint32_t bits) {
        if (bits)
            PaTimedWords::word(tick, bits);
        else
            advance(tick);
    }
    uint64_t at(double us) const { return uint64_t(us * ticksPerUs); }

    // One transaction starting at `us`: the SYNC pattern (16 pulses and the
    // two-bit SYNC END), the bytes, STOP. Returns its end in microseconds.
    double transaction(double us, const std::vector<uint8_t>& bytes) {
        double t = double(at(us)) + 18 * bitTicks;
        word(uint64_t(t), kStart);
        for (uint8_t b : bytes) {
            t += 8 * bitTicks;
            word(uint64_t(t), kByte | b);
        }
        t += 2 * bitTicks;
        word(uint64_t(t), kEnd);
        return t / ticksPerUs;
    }
    // A request and its reply 10 us after it; returns the reply's end.
    double exchange(double us, const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
        return transaction(transaction(us, request) + 10, reply);
    }
};

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    const double ticksPerUs = double(context.sampleRate) / 1e6;
    double bitTicks = ticksPerUs; // 1 Mbit/s
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 117) {
        const uint32_t half = uint32_t(s[109]) | uint32_t(s[110]) << 8;
        if (half)
            bitTicks = 2.0 * half;
    }
    auto* state = new PaWordList;
    Writer w{{&state->words}, bitTicks, ticksPerUs};

    w.word(w.at(100), kHpdChange | kHpdHigh); // plug
    w.word(w.at(300), kWake);
    w.word(w.at(600), kWake);
    // Receiver capabilities 00000h-0000Fh.
    w.exchange(1000, {0x90, 0x00, 0x00, 0x0F},
               {0x00, 0x14, 0x1E, 0xC4, 0x81, 0x01, 0x01, 0x01, 0x00, 0x02, 0x00, 0x06, 0x00, 0x00, 0x00,
                0x00, 0x00});
    // Link configuration 00100h-00101h: deferred once, then taken.
    w.exchange(2000, {0x80, 0x01, 0x00, 0x01, 0x14, 0x84}, {0x20});
    w.exchange(3000, {0x80, 0x01, 0x00, 0x01, 0x14, 0x84}, {0x00});
    // A read the sink refuses.
    w.exchange(4000, {0x90, 0x0F, 0xFF, 0x00}, {0x10});
    // The EDID at I2C address 50h: offset 0, then 16-byte reads, then the stop.
    w.exchange(5000, {0x40, 0x00, 0x50, 0x00, 0x00}, {0x00});
    const std::vector<uint8_t> e = edid();
    for (int k = 0; k < 8; ++k) {
        std::vector<uint8_t> reply = {0x00};
        reply.insert(reply.end(), e.begin() + 16 * k, e.begin() + 16 * (k + 1));
        w.exchange(6000 + 1000 * k, {0x50, 0x00, 0x50, 0x0F}, reply);
    }
    w.exchange(14000, {0x10, 0x00, 0x50}, {0x00});
    // Unplugged for 6 ms, then an IRQ_HPD pulse.
    w.word(w.at(20000), kHpdChange);
    w.word(w.at(26000), kHpdChange | kHpdHigh);
    w.word(w.at(30000), kHpdChange);
    w.word(w.at(30750), kHpdChange | kHpdHigh);
    // The line stays idle; time runs on, so rows one second old reach the
    // report while the capture runs.
    for (int ms = 50; ms <= 1200; ms += 50)
        w.word(w.at(1000.0 * ms), 0);
    return state;
}

} // namespace

extern const PaWordGenerator kPaDPAUXWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
