// The simulated instrument's LTPI link for protocol-analyzer captures: both
// lanes of a link that trains at 25 MHz SDR (Link Detect, Link Speed,
// Advertise, Configure and Accept frames), announces DDR in a second Link
// Speed frame and then runs at 100 MHz DDR with Default I/O and Default Data
// frames, a lane-0 frame with a symbol error, a lane-0 frame that stalls
// while lane 1 sends three frames, and a lone lane-0 comma that times out.
//
// The module samples at 10 GS/s, more than the read queue's 32-bit sample
// rate holds, so the time words count 100 ps ticks whatever rate the slot
// has. Protocol word: bits 7-0 the lane 0 byte, 8 its K flag, 14 its symbol
// error, 15 lane 0 present; bits 23-16 the lane 1 byte, 24 its K flag; bits
// 31 and 30 are the word tag, so lane 1 is present in every word and carries
// 0x00 where it is idle.
//
// Frames end in a CRC-8 (polynomial 0x07, initial 0) over bytes 1-14, most-
// significant bit first; VQ_SIM_LTPI_CRC=reflected sends the same scene with
// the CRC taken least-significant bit first.
//
// Then the link carries tunnelled traffic in Default I/O frames every
// 13.0208 us (8 frames a bit at 9600 baud): I2C transfers on channels 0 and
// 1, UART characters at 9600 baud 8E1 on both UARTs of both lanes, RTS/CTS
// changes and LL/NL GPIO changes (tunnelScene below).
//
// tests/fixtures/pa/ltpi/sim_link_records*.txt list the frame records the
// training part decodes to (made by the script beside them) and
// sim_tunnel_records.txt the tunnel records; change them together.
#include "PaWordGenerators.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>

namespace vqsim {

namespace {

uint8_t crc8(const uint8_t* data, int n, bool reflected) {
    uint8_t crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) {
            if (reflected)
                crc = uint8_t(crc & 1 ? (crc >> 1) ^ 0xE0 : crc >> 1);
            else
                crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

// The lane parts of the words, by tick.
struct LaneByte {
    bool present = false;
    uint8_t byte = 0;
    bool k = false;
    bool symbolError = false;
};

struct Slot {
    LaneByte lane[2];
};

struct Link {
    bool reflected = false;
    std::map<uint64_t, Slot> slots;

    // A frame of one lane from its first byte's tick, one byte every
    // byteTicks: comma and subtype, the payload (padded with zeros to byte
    // 14) and its CRC; only the first `send` bytes go out.
    void frame(int lane, uint64_t tick, uint64_t byteTicks, uint8_t comma, uint8_t subtype,
               std::initializer_list<uint8_t> payload, int send = 16, int symbolErrorAt = -1) {
        uint8_t f[16] = {comma, subtype};
        int i = 2;
        for (uint8_t b : payload)
            if (i < 15)
                f[i++] = b;
        f[15] = crc8(f + 1, 14, reflected);
        for (int k = 0; k < send && k < 16; ++k) {
            LaneByte& b = slots[tick + uint64_t(k) * byteTicks].lane[lane];
            b.present = true;
            b.byte = f[k];
            b.k = k == 0;
            b.symbolError = k == symbolErrorAt;
        }
    }

    void frameBytes(int lane, uint64_t tick, uint64_t byteTicks, const uint8_t* f15) {
        uint8_t f[16];
        std::memcpy(f, f15, 15);
        f[15] = crc8(f + 1, 14, reflected);
        for (int k = 0; k < 16; ++k) {
            LaneByte& b = slots[tick + uint64_t(k) * byteTicks].lane[lane];
            b.present = true;
            b.byte = f[k];
            b.k = k == 0;
            b.symbolError = false;
        }
    }

    void write(std::vector<uint32_t>* out) const {
        PaTimedWords link{out};
        for (const auto& s : slots) {
            const LaneByte& l0 = s.second.lane[0];
            const LaneByte& l1 = s.second.lane[1];
            uint32_t w = uint32_t(l1.present ? l1.byte : 0) << 16 | (l1.present && l1.k ? 1u << 24 : 0);
            if (l0.present)
                w |= 1u << 15 | l0.byte | (l0.k ? 1u << 8 : 0) | (l0.symbolError ? 1u << 14 : 0);
            link.word(s.first, w);
        }
    }
};

// The scene in 100 ps ticks. Frames go in pairs, lane 1 first and lane 0
// two bytes later, 20 byte times apart.
void scene(Link& l) {
    // Training at 25 MHz SDR: ten bit times of 40 ns a byte.
    uint64_t tb = 4000;
    uint64_t t = 10000;
    const auto pair = [&](uint8_t comma1, uint8_t sub1, std::initializer_list<uint8_t> p1, uint8_t comma0,
                          uint8_t sub0, std::initializer_list<uint8_t> p0) {
        l.frame(1, t, tb, comma1, sub1, p1);
        l.frame(0, t + 2 * tb, tb, comma0, sub0, p0);
        t += 20 * tb;
    };
    pair(0xBC, 0x00, {0x01, 0x00, 0x4C, 0x54}, 0xBC, 0x00, {0x01, 0x00, 0x4C, 0x54});
    pair(0xBC, 0x01, {0x00, 0x03, 0x00, 0x1F}, 0xBC, 0x01, {0x00, 0x03, 0x00, 0x1F});
    pair(0xDC, 0x00, {0x01, 0x0F, 0x04, 0x02}, 0xDC, 0x00, {0x01, 0x0F, 0x04, 0x02});
    pair(0xDC, 0x02, {0x01, 0x0F}, 0xDC, 0x01, {0x01, 0x0F});

    // 100 MHz DDR from here: the Link Speed frames announce it (byte 4
    // bit 7); five ns of a bit, 50 ns a byte.
    tb = 500;
    t = 400000;
    pair(0xBC, 0x01, {0x00, 0x03, 0x80, 0x1F}, 0xBC, 0x01, {0x00, 0x03, 0x80, 0x1F});
    pair(0xFC, 0x00, {0x00, 0x5A, 0x00, 0x11}, 0xFC, 0x00, {0x00, 0xA5, 0x00, 0x22});
    l.frame(1, t, tb, 0xFC, 0x00, {0x01, 0x5A, 0x01, 0x11});
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {0x01, 0xA5, 0x01, 0x22}, 16, 6);
    t += 20 * tb;
    pair(0xFC, 0x01, {0x10, 0x20, 0x30, 0x40}, 0xFC, 0x01, {0x50, 0x60, 0x70, 0x80});
    // Lane 0 stalls after five bytes; lane 1's third frame gives it up.
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {0x02, 0xA5, 0x02}, 5);
    for (uint8_t counter = 2; counter <= 4; ++counter) {
        l.frame(1, t, tb, 0xFC, 0x00, {counter, 0x5A, counter, 0x11});
        t += 20 * tb;
    }
    // A lone lane-0 comma, then 100 us of silence: it times out when lane 0
    // speaks again.
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {}, 1);
    l.frame(1, t, tb, 0xFC, 0x01, {0x11, 0x22, 0x33, 0x44});
    t += 20 * tb + 1000000;
    for (uint8_t counter = 5; counter < 25; ++counter)
        pair(0xFC, 0x00, {counter, 0x5A, counter, 0x11}, 0xFC, 0x00, {counter, 0xA5, counter, 0x22});
    pair(0xFC, 0x01, {0xDE, 0xAD, 0xBE, 0xEF}, 0xFC, 0x01, {0xCA, 0xFE, 0xF0, 0x0D});
}

// What each lane sends in each Default I/O frame of the tunnel part.
struct Tunnels {
    static constexpr int kSteps = 4100;
    uint8_t code[2][2][kSteps]; // [I2C channel][lane]
    uint8_t uart[2][2][kSteps]; // [lane][uart] line level
    uint8_t rts[2][2][kSteps];  // [lane][uart]
    uint16_t ll[2][kSteps];
    uint16_t nl[2][kSteps];

    Tunnels() {
        std::memset(code, 0, sizeof code);
        std::memset(uart, 1, sizeof uart);
        std::memset(rts, 0, sizeof rts);
        for (int k = 0; k < kSteps; ++k) {
            ll[0][k] = 0x0001;
            ll[1][k] = 0x0000;
            nl[0][k] = 0x0022; // the slices' values of the training part
            nl[1][k] = 0x0011;
        }
    }
};

// An I2C channel's code pairs, lane 0 (controller) and lane 1 (target): a
// bit is (6 or 7, 5) from the controller or (5, 6 or 7) from the target,
// followed by (5, 5) so that the next bit counts.
struct I2cTrack {
    Tunnels& t;
    int channel;
    int at;
    void pair(int a, int b) {
        t.code[channel][0][at] = uint8_t(a);
        t.code[channel][1][at] = uint8_t(b);
        ++at;
    }
    void bit(bool controller, int v) {
        if (controller)
            pair(v ? 7 : 6, 5);
        else
            pair(5, v ? 7 : 6);
        pair(5, 5);
    }
    void byte(bool controller, int v, int bits = 8) {
        for (int i = bits - 1; i >= 0; --i)
            bit(controller, (v >> i) & 1);
    }
    void start() { pair(1, 2); }
    void stop() {
        pair(3, 4);
        pair(0, 0);
    }
    void address(int a, bool read, bool nack = false) {
        byte(true, a, 7);
        bit(true, read);
        bit(false, nack);
    }
    void write(int v, bool nack = false) {
        byte(true, v);
        bit(false, nack);
    }
    void read(int v, bool nack = false) {
        byte(false, v);
        bit(true, nack);
    }
    void idle(int n) { at += n; }
};

// A UART line at 8 frames a bit, 8E1, LSB first.
struct UartTrack {
    Tunnels& t;
    int lane, u;
    int at;
    void level(int v, int n) {
        for (int i = 0; i < n; ++i)
            t.uart[lane][u][at++] = uint8_t(v);
    }
    void chars(const char* s, bool goodStop = true, bool goodParity = true) {
        for (; *s; ++s) {
            const int c = uint8_t(*s);
            level(0, 8);
            int ones = 0;
            for (int i = 0; i < 8; ++i) {
                level((c >> i) & 1, 8);
                ones += (c >> i) & 1;
            }
            level((ones & 1) ^ (goodParity ? 0 : 1), 8);
            level(goodStop ? 1 : 0, 8);
        }
    }
    void idle(int n) { at += n; }
};

void tunnelScene(Tunnels& t) {
    I2cTrack i0{t, 0, 20};
    i0.start();
    i0.address(0x50, false);
    i0.write(0x00);
    i0.write(0x12);
    i0.stop();
    i0.idle(10);
    i0.start();
    i0.address(0x50, true);
    i0.read(0xA5);
    i0.read(0x5A, true);
    i0.stop();
    i0.idle(10);
    i0.start();
    i0.address(0x3C, false, true);
    i0.stop();
    i0.idle(10);
    i0.start();
    i0.address(0x51, false);
    i0.write(0x10);
    i0.start(); // repeated START
    i0.address(0x51, true);
    i0.read(0x77, true);
    i0.stop();

    I2cTrack i1{t, 1, 50};
    i1.start();
    i1.address(0x20, false);
    i1.write(0x01, true);
    i1.stop();
    i1.idle(10);
    i1.start(); // still open when the capture ends
    i1.address(0x68, false);
    i1.write(0x3B);

    UartTrack tx0{t, 0, 0, 10};
    tx0.chars("Hello");
    tx0.idle(100);
    tx0.chars("X", false); // framing error: the stop bit is low ...
    tx0.idle(20);          // ... until the line is idle again
    tx0.chars("P", true, false);
    tx0.idle(100);
    tx0.chars("0123456789ABCDEFGHIJKLMNOPQRSTUVWX"); // 32 and 2

    UartTrack rx0{t, 1, 0, 200};
    rx0.chars("ack");
    UartTrack tx1{t, 0, 1, 300};
    tx1.chars("AT");
    UartTrack rx1{t, 1, 1, 100};
    rx1.chars("OK\r\n");
    // RTS/CTS of UART1 on lane 1 rises while "OK" waits in its burst and
    // falls again later.
    for (int k = 300; k < 1000; ++k)
        t.rts[1][1][k] = 1;

    for (int k = 500; k < Tunnels::kSteps; ++k)
        t.ll[0][k] = k < 1500 ? 0x0003 : 0x0002;
    for (int k = 2000; k < Tunnels::kSteps; ++k)
        t.ll[1][k] = 0x01FF;
    for (int k = 1000; k < Tunnels::kSteps; ++k)
        if ((k & 0xFF) == 5)
            t.nl[0][k] = 0x8022;
}

void tunnels(Link& l) {
    std::unique_ptr<Tunnels> keep(new Tunnels);
    Tunnels& t = *keep;
    tunnelScene(t);
    const uint64_t tb = 500, period = 130208, start = 1700000;
    for (int k = 0; k < Tunnels::kSteps; ++k) {
        for (int lane = 1; lane >= 0; --lane) {
            uint8_t f[15] = {0xFC, 0x00, uint8_t(k)};
            f[3] = uint8_t(t.ll[lane][k]);
            f[4] = uint8_t(t.ll[lane][k] >> 8);
            f[5] = uint8_t(t.nl[lane][k]);
            f[6] = uint8_t(t.nl[lane][k] >> 8);
            for (int u = 0; u < 2; ++u)
                f[7] |= uint8_t(((t.uart[lane][u][k] ? 7 : 0) | (t.rts[lane][u][k] ? 8 : 0)) << (4 * u));
            f[8] = uint8_t(t.code[0][lane][k] | t.code[1][lane][k] << 4);
            l.frameBytes(lane, start + uint64_t(k) * period + (lane ? 0 : 2 * tb), tb, f);
        }
    }
}

void* create(const PaGenContext&) {
    Link link;
    const char* order = std::getenv("VQ_SIM_LTPI_CRC");
    link.reflected = order && std::strcmp(order, "reflected") == 0;
    scene(link);
    tunnels(link);
    auto* state = new PaWordList;
    link.write(&state->words);
    return state;
}

} // namespace

extern const PaWordGenerator kPaLTPIWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
