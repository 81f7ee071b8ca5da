// The simulated instrument's I2C bus for protocol-analyzer captures: a fixed
// scene of transfers turned into device words at the capture's sample rate.
// Each protocol word follows a time word that carries the ticks since the
// previous one, so a decoder sees every condition at its bus time.
//
// Protocol word: bit 0 NACK, bits 1-8 the byte, 9 STOP, 10 repeated START,
// 11 START, 12 byte valid, 13-16 clock-stretching event (12 position
// violation, 13 stretching, 14 timeout). Clock-stretching events follow the
// set-up block: byte 112 bit 5 stretch detect, bits 4/6 timeout check, bytes
// 113-115 the timeout in samples. In LA mode every word carries the SCL and
// SDA levels on their channels (bits 17-27), and words with levels alone
// mark the edges between the conditions: START and STOP with SCL high, each
// bit set while SCL is low and clocked by a high pulse.
//
// tests/fixtures/pa/i2c/sim_bus_records.txt lists the records the scene
// decodes to; change both together.
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint64_t kBitNs = 10000; // 100 kHz clock
constexpr uint64_t kByteNs = 9 * kBitNs;

struct Builder {
    uint64_t rate;
    bool stretchDetect = false;
    bool timeoutCheck = false;
    uint64_t timeoutSamples = 0;
    uint64_t nowNs = 0;
    std::vector<uint32_t> words;
    PaTimedWords line{&words};

    // LA mode: the channels of SCL and SDA (-1: no levels) and their levels.
    int sclBit = -1, sdaBit = -1;
    bool scl = true, sda = true;

    uint64_t ticksAt(uint64_t ns) const { return ns * rate / 1000000000ull; }

    uint32_t levels() const {
        if (sclBit < 0)
            return 0;
        return ((scl ? 1u : 0u) << sclBit | (sda ? 1u : 0u) << sdaBit) << kPaLevelShift;
    }
    void wordAt(uint64_t ns, uint32_t bits) { line.word(ticksAt(ns), bits | levels()); }
    void word(uint32_t bits) { wordAt(nowNs, bits); }
    // A level-only word when a line changes.
    void lines(uint64_t ns, bool clock, bool data) {
        if (sclBit < 0 || (clock == scl && data == sda))
            return;
        scl = clock;
        sda = data;
        wordAt(ns, 0);
    }
    void start(uint64_t atNs) {
        nowNs = atNs;
        lines(nowNs - kBitNs / 2, true, true);
        sda = false;
        word(1u << 11);
        lines(nowNs + kBitNs / 16, false, false);
    }
    void restart() {
        nowNs += kBitNs;
        lines(nowNs - kBitNs * 3 / 4, false, true);
        lines(nowNs - kBitNs / 2, true, true);
        sda = false;
        word(1u << 10);
        lines(nowNs + kBitNs / 16, false, false);
    }
    void stop() {
        nowNs += kBitNs;
        lines(nowNs - kBitNs * 3 / 4, false, false);
        lines(nowNs - kBitNs / 2, true, false);
        sda = true;
        word(1u << 9);
    }
    // The nine clock pulses of a byte and its acknowledge from bitsNs on.
    void clockBits(uint64_t bitsNs, int b, bool nack) {
        for (int k = 0; k < 9; ++k) {
            const bool bit = k < 8 ? ((b >> (7 - k)) & 1) != 0 : nack;
            const uint64_t t = bitsNs + uint64_t(k) * kBitNs;
            lines(t + kBitNs / 8, false, bit);
            lines(t + kBitNs / 2, true, bit);
            lines(t + kBitNs * 7 / 8, false, bit);
        }
    }
    // A byte whose clock the device held low for stretchNs first.
    void byte(int b, bool nack, uint64_t stretchNs = 0) {
        if (sclBit >= 0)
            clockBits(nowNs + stretchNs, b, nack);
        nowNs += kByteNs + stretchNs;
        if (stretchNs) {
            if (stretchDetect)
                word(13u << 13);
            if (timeoutCheck && ticksAt(stretchNs) > timeoutSamples)
                word(14u << 13);
        }
        word((1u << 12) | uint32_t(b & 0xFF) << 1 | (nack ? 1u : 0u));
    }
};

void buildScene(Builder& g) {
    // Write of two bytes to the EEPROM at 0x50 (register 0x0010).
    g.start(100000);
    for (int b : {0xA0, 0x00, 0x10, 0x48, 0x69})
        g.byte(b, false);
    g.stop();
    // Register read: write the address, repeated START, read four bytes,
    // the last not acknowledged by the master.
    g.start(2000000);
    for (int b : {0xA0, 0x00, 0x10})
        g.byte(b, false);
    g.restart();
    g.byte(0xA1, false);
    for (int b : {0x48, 0x69, 0x21})
        g.byte(b, false);
    g.byte(0x3F, true);
    g.stop();
    // No device at 0x3C.
    g.start(4000000);
    g.byte(0x78, true);
    g.stop();
    // 10-bit device 0x134: write two bytes, repeated START, read two.
    g.start(5000000);
    for (int b : {0xF2, 0x34, 0xAB, 0xCD})
        g.byte(b, false);
    g.restart();
    g.byte(0xF3, false);
    g.byte(0x5A, false);
    g.byte(0xA5, true);
    g.stop();
    // The sensor at 0x48 holds the clock briefly, then for 2 ms.
    g.start(7000000);
    g.byte(0x90, false);
    g.byte(0x01, false);
    g.byte(0x55, false, 50000);
    g.stop();
    g.start(10000000);
    g.byte(0x90, false);
    g.byte(0x02, false);
    g.byte(0x66, false, 2000000);
    g.stop();
    // General call: reset and write the programmable part of the address.
    g.start(13000000);
    g.byte(0x00, false);
    g.byte(0x06, false);
    g.stop();
    // A block write longer than one record holds.
    g.start(14000000);
    g.byte(0xA0, false);
    g.byte(0x00, false);
    g.byte(0x00, false);
    for (int i = 0; i < 65500; ++i)
        g.byte(i & 0xFF, false);
    g.stop();
    // And a read after it.
    g.start(6000000000ull);
    g.byte(0xA1, false);
    g.byte(0x7E, true);
    g.stop();
}

int lowestBit(uint16_t mask) {
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i))
            return i;
    return -1;
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    Builder g;
    g.rate = context.sampleRate;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 117 && s[116] == 0x20) {
        g.stretchDetect = (s[112] & 0x20) != 0;
        g.timeoutCheck = (s[112] & 0x50) != 0;
        g.timeoutSamples = uint64_t(s[113]) | uint64_t(s[114]) << 8 | uint64_t(s[115]) << 16;
    }
    if (context.waveform && s.size() >= 4) {
        const int scl = lowestBit(uint16_t(s[0] | s[1] << 8));
        const int sda = lowestBit(uint16_t(s[2] | s[3] << 8));
        // The protocol port's lines are LA channels 9 and 10; LA channels
        // beyond the eleven level bits carry no levels.
        const bool port = context.dedicatedPort;
        if (port || (scl >= 0 && scl < 11 && sda >= 0 && sda < 11 && scl != sda)) {
            g.sclBit = port ? 9 : scl;
            g.sdaBit = port ? 10 : sda;
            g.wordAt(0, 0); // the idle bus the capture starts on
        }
    }
    buildScene(g);
    return paWordListOf(std::move(g.words));
}

} // namespace

extern const PaWordGenerator kPaI2CWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
